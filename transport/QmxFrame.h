// The 64-byte firmware frame of the RAID controller firmware interface. The
// frame starts on a 64 KiB boundary inside its own allocation; setters write
// little-endian values and ignore offsets that are misaligned or past the frame.
#pragma once
#include <cstdint>

class QmxFrame {
public:
    enum : uint32_t {
        kFrameSize = 64,
        kAllocationSize = 0x10400,
        kAlignment = 0x10000,
    };

    QmxFrame();
    virtual ~QmxFrame();
    QmxFrame(const QmxFrame&) = delete;
    QmxFrame& operator=(const QmxFrame&) = delete;

    void setU8(uint32_t offset, uint8_t value);
    void setU16(uint32_t offset, uint16_t value);
    void setU32(uint32_t offset, uint32_t value);
    void setU64(uint32_t offset, uint32_t low, uint32_t high);
    void clear();
    // The frame start; null when the allocation failed (the object must not be sent).
    uint8_t* getFrame() const { return frame; }

    // Little-endian reads of the frame (0 outside it).
    uint8_t getU8(uint32_t offset) const;
    uint16_t getU16(uint32_t offset) const;
    uint32_t getU32(uint32_t offset) const;

private:
    uint8_t* frame;
    uint8_t* allocation;
};
