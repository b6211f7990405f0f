// Command parameter objects: one firmware or library command with its buffer.
// The caller builds one, passes it to Controller::execute, reads its buffer and
// deletes it; buffers always stay the caller's. Each RAID-side class builds its
// 64-byte firmware frame at construction.
#pragma once
#include <cstdint>

#include "transport/ControllerId.h"
#include "transport/QmxFrame.h"

// Parameter kinds (DpParams::getType).
enum : uint32_t {
    kParamsDcmd = 0,   // DCMD and private DCMD
    kParamsDcdb = 1,   // SCSI pass-through
    kParamsDriver = 2, // driver command
    kParamsStp = 3,    // SATA pass-through
    kParamsHbaLib = 4, // HBA library record (PellixItDp.h)
    kParamsSmp = 5,    // SMP pass-through
    kParamsNvme = 6,   // NVMe pass-through
};

// Frame command bytes (frame byte 0).
enum : uint8_t {
    kFrameCmdLdScsi = 3, // SCSI command to a virtual drive
    kFrameCmdPdScsi = 4, // SCSI command to a physical drive
    kFrameCmdDcmd = 5,   // DCMD, private DCMD and driver command
    kFrameCmdSmp = 7,
    kFrameCmdStp = 8,
    kFrameCmdNvme = 9,
};

// Direction codes (0..3) as the constructors take them; the flags word holds
// them in bits 3-4, bit 0 set for DCMD, driver, DCDB and STP commands.
enum : uint8_t {
    kDirNone = 0,
    kDirToCtrl = 1,
    kDirFromCtrl = 2,
    kDirBoth = 3,
};
enum : uint16_t {
    kFlagsDcmdBit = 0x01,
    kFlagsDirShift = 3,
};
inline uint16_t makeFlagsWord(bool dcmdBit, uint32_t direction) {
    return static_cast<uint16_t>((dcmdBit ? kFlagsDcmdBit : 0) | ((direction & 3u) << kFlagsDirShift));
}
inline uint8_t flagsDirection(uint16_t flags) {
    return static_cast<uint8_t>((flags >> kFlagsDirShift) & 3u);
}

// The 12-byte DCMD mailbox: bytes 0-3 are word 0 (little-endian), 4-7 word 1, 8-11 word 2.
union HX_DCMD_MBOX {
    uint8_t b[12];
    uint16_t s[6];
    uint32_t w[3];
};
static_assert(sizeof(HX_DCMD_MBOX) == 12, "mailbox size");

class DpParams {
public:
    explicit DpParams(void* buffer)
        : buffer(buffer), controllerId(nullptr), bufferSize(0), fromFirmware(false) {}
    virtual uint32_t getType() = 0;
    virtual ~DpParams() {}
    DpParams(const DpParams&) = delete;
    DpParams& operator=(const DpParams&) = delete;

    void* getBuffer() const { return buffer; }
    void setBuffer(void* value) { buffer = value; }
    // The size of the buffer in bytes, when the caller tells it (0: not told).
    // A DCMD-shaped command whose length exceeds it is refused before it is
    // sent, also when the length is the opcode's default.
    uint32_t getBufferSize() const { return bufferSize; }
    void setBufferSize(uint32_t size) { bufferSize = size; }
    // Set by Controller::execute: the identity of the controller the command goes to.
    ControllerId* getControllerId() const { return controllerId; }
    void setControllerId(ControllerId* id) { controllerId = id; }
    // Set: the command goes to the firmware even when the run keeps a copy of
    // its record (RecordCache.h), for a check that must see the controller
    // answer now. The answer still becomes the run's copy.
    bool isFromFirmware() const { return fromFirmware; }
    void setFromFirmware(bool value) { fromFirmware = value; }

protected:
    void* buffer;
    ControllerId* controllerId;
    uint32_t bufferSize;
    bool fromFirmware;
};

class QmxDpParams : public DpParams {
public:
    QmxDpParams(uint32_t frameCmd, void* buffer);
    ~QmxDpParams() override;
    virtual uint32_t getFrameCmd() { return frameCmd; }
    virtual void buildFrame() = 0;
    virtual uint32_t getDataLength() = 0;
    virtual uint16_t getFlags() = 0;
    virtual uint32_t getClassWord() = 0;
    virtual uint16_t getTimeout() = 0;

    QmxFrame* getFrame() const { return frame; }
    // False when the frame could not be allocated: such an object is never sent.
    bool hasFrame() const { return frame && frame->getFrame(); }

protected:
    // Low 32 bits of an address, as the frame's address fields hold it.
    static uint32_t addressLow(const void* address);

    uint32_t frameCmd;
    QmxFrame* frame;
};

// A direct command to the RAID firmware. A data length of 0 takes the opcode's
// default; direction and length follow the opcode tables (DcmdTables.h).
class DcmdQmxDpParams : public QmxDpParams {
public:
    DcmdQmxDpParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                    uint32_t dataLength, uint16_t timeout = 0, uint32_t classWord = 0);
    DcmdQmxDpParams(uint32_t opcode, const HX_DCMD_MBOX& mbox, void* buffer, uint32_t dataLength,
                    uint16_t timeout = 0, uint32_t classWord = 0);
    ~DcmdQmxDpParams() override {}

    uint32_t getType() override { return kParamsDcmd; }
    void buildFrame() override;
    uint32_t getDataLength() override;
    uint16_t getFlags() override;
    uint32_t getClassWord() override { return classWord; }
    uint16_t getTimeout() override { return timeout; }
    // Forces the opcode's default mailbox byte to 1 (general table).
    virtual void setDefaultMbox();

    uint32_t getOpcode() const { return opcode; }
    uint32_t getMboxWord0() const { return mbox.w[0]; }
    uint32_t getMboxWord1() const { return mbox.w[1]; }
    uint32_t getMboxWord2() const { return mbox.w[2]; }
    const HX_DCMD_MBOX& getMbox() const { return mbox; }
    // The length the caller passed (0: the opcode's default).
    uint32_t getRequestedLength() const { return dataLength; }
    uint16_t getFrameTimeout() const { return 0; }
    // The number of data bytes the library reports it moved, when it reports one.
    enum : uint32_t { kTransferNotReported = 0xFFFFFFFFu };
    uint32_t getTransferredLength() const { return transferred; }
    void setTransferredLength(uint32_t value) { transferred = value; }
    // False when the answer is shorter than a read of `expected` bytes must
    // hold by the transport's rule for the opcode (ReadLengths.h: a list its
    // header and count times its entry, a record of its own length that
    // length, never more than `expected`), a fixed record all of `expected`.
    // True when nothing is expected or the library tells no length.
    bool answerHolds(uint32_t expected);

protected:
    uint32_t opcode;
    HX_DCMD_MBOX mbox;
    uint32_t dataLength;
    uint16_t timeout;
    uint32_t classWord;
    uint32_t transferred = kTransferNotReported;
};

// The same command for the private opcodes: private direction and length
// through the virtual operations; the frame is built with the general tables
// and then gets the private length at offsets 20 and 44.
class DcmdQmxDpPrvParams : public DcmdQmxDpParams {
public:
    DcmdQmxDpPrvParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                       uint32_t dataLength, uint16_t timeout = 0, uint32_t classWord = 0);
    DcmdQmxDpPrvParams(uint32_t opcode, const HX_DCMD_MBOX& mbox, void* buffer, uint32_t dataLength,
                       uint16_t timeout = 0, uint32_t classWord = 0);
    ~DcmdQmxDpPrvParams() override {}

    uint32_t getDataLength() override;
    uint16_t getFlags() override;
    // Private defaults; the constructor does not run them.
    void setDefaultMbox() override;

private:
    void writePrivateLength();
};

// A command to the controller's driver (opcodes 0xF0xxxxxx), sent like a DCMD.
class DriverQmxDPParams : public QmxDpParams {
public:
    DriverQmxDPParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                      uint32_t dataLength, uint16_t timeout = 0, uint32_t classWord = 0);
    ~DriverQmxDPParams() override {}

    uint32_t getType() override { return kParamsDriver; }
    void buildFrame() override;
    uint32_t getDataLength() override;
    uint16_t getFlags() override;
    uint32_t getClassWord() override { return opcode & 0xFFFF0000u; }
    uint16_t getTimeout() override { return 180; }

    uint32_t getOpcode() const { return opcode; }
    uint32_t getMboxWord0() const { return mbox.w[0]; }
    uint32_t getMboxWord1() const { return mbox.w[1]; }
    uint32_t getMboxWord2() const { return mbox.w[2]; }
    uint32_t getRequestedLength() const { return dataLength; }

private:
    uint32_t opcode;
    HX_DCMD_MBOX mbox;
    uint32_t dataLength;
    uint16_t storedTimeout;
    uint32_t storedClassWord;
};

// SCSI pass-through to a virtual drive (frame command 3) or a drive (4).
class DcdbQmxDpParams : public QmxDpParams {
public:
    enum : uint8_t { kMaxCdb = 16 };
    DcdbQmxDpParams(uint32_t frameCmd, uint8_t targetId, uint8_t lun, uint8_t cdbLength, const uint8_t* cdb,
                    uint32_t dataLength, void* buffer, uint32_t direction, uint8_t senseLength,
                    uint32_t senseAddress, uint16_t timeout, uint32_t classWord);
    ~DcdbQmxDpParams() override {}

    uint32_t getType() override { return kParamsDcdb; }
    void buildFrame() override;
    uint32_t getDataLength() override { return dataLength; }
    uint16_t getFlags() override { return flags; }
    uint32_t getClassWord() override { return classWord; }
    uint16_t getTimeout() override { return timeout; }

    uint8_t getCdbLength() const { return cdbLength; }
    const uint8_t* getCdb() const { return cdb; }
    uint8_t getTargetId() const { return targetId; }
    uint8_t getLun() const { return lun; }
    uint16_t getFrameTimeout() const { return 30; }
    // The number of data bytes the library reports it moved (0 before the command is sent).
    uint32_t getTransferredLength() const { return transferred; }
    void setTransferredLength(uint32_t value) { transferred = value; }

private:
    uint32_t transferred = 0;
    uint8_t targetId;
    uint8_t lun;
    uint8_t senseLength;
    uint32_t senseAddress;
    uint32_t dataLength;
    uint16_t flags;
    uint8_t cdbLength;
    uint8_t cdb[kMaxCdb];
    uint16_t timeout;
    uint32_t classWord;
};

// SATA pass-through: a register FIS sent through the SAS controller.
class StpQmxDpParams : public QmxDpParams {
public:
    enum : uint8_t { kMaxFis = 20 };
    StpQmxDpParams(uint32_t frameCmd, uint8_t targetId, uint8_t secondId, const uint8_t* fis,
                   uint32_t fisLength, void* responseFis, uint32_t dataLength, void* buffer,
                   uint32_t direction, uint32_t stpFlags, uint8_t value8, uint32_t value32, uint16_t timeout,
                   uint32_t classWord);
    ~StpQmxDpParams() override {}

    uint32_t getType() override { return kParamsStp; }
    void buildFrame() override;
    uint32_t getDataLength() override { return dataLength; }
    uint16_t getFlags() override { return flags; }
    uint32_t getClassWord() override { return classWord; }
    uint16_t getTimeout() override { return timeout; }

    uint8_t getTarget() const { return targetId; }
    uint32_t getFisLength() const { return fisLength; }
    const uint8_t* getFis() const { return fis; }
    void* getResponseBuffer() const { return responseFis; }
    uint32_t getStpFlags() const { return stpFlags; }

private:
    uint8_t targetId;
    uint8_t secondId;
    uint8_t value8;
    uint32_t value32;
    uint32_t dataLength;
    uint16_t flags;
    uint32_t fisLength;
    void* responseFis;
    uint8_t fis[kMaxFis];
    uint16_t timeout;
    uint32_t classWord;
    uint32_t stpFlags;
};

// SMP pass-through to an expander. The request buffer is also the DpParams buffer.
class SMPQmxDpParams : public QmxDpParams {
public:
    SMPQmxDpParams(uint32_t frameCmd, uint32_t sasAddressLow, uint32_t sasAddressHigh, uint32_t direction,
                   void* requestBuffer, void* responseBuffer, uint32_t requestLength, uint32_t responseLength,
                   uint8_t value1, uint8_t value2, uint8_t value3, uint16_t timeout, uint32_t classWord);
    ~SMPQmxDpParams() override {}

    uint32_t getType() override { return kParamsSmp; }
    void buildFrame() override;
    uint32_t getDataLength() override { return responseLength; }
    uint16_t getFlags() override { return flags; }
    uint32_t getClassWord() override { return classWord; }
    // Always 180 seconds (stored on every call).
    uint16_t getTimeout() override {
        timeout = 180;
        return timeout;
    }

    uint64_t getSasAddress() const { return sasAddress; }
    uint32_t getRequestLength() const { return requestLength; }
    uint32_t getResponseLength() const { return responseLength; }
    void* getRequestBuffer() const { return requestBuffer; }
    void* getResponseBuffer() const { return responseBuffer; }

private:
    uint16_t timeout;
    uint64_t sasAddress;
    uint32_t requestLength;
    uint32_t responseLength;
    void* requestBuffer;
    void* responseBuffer;
    uint32_t classWord;
    uint8_t values[3];
    uint16_t flags;
};

// NVMe pass-through. Bytes 4..67 of the caller's request block are the 64-byte
// submission command.
class NvmeQmxDpParams : public QmxDpParams {
public:
    NvmeQmxDpParams(uint32_t frameCmd, uint8_t targetId, uint32_t requestSize, const void* requestBlock,
                    uint32_t dataLength, void* buffer, uint32_t direction, uint16_t nvmeValue,
                    uint8_t extraId, uint32_t extraWord, uint16_t timeout, uint32_t classWord);
    ~NvmeQmxDpParams() override {}

    uint32_t getType() override { return kParamsNvme; }
    void buildFrame() override;
    uint32_t getDataLength() override { return dataLength; }
    uint16_t getFlags() override { return flags; }
    uint32_t getClassWord() override { return classWord; }
    uint16_t getTimeout() override { return timeout; }

    const void* getRequestBlock() const { return requestBlock; }
    uint32_t getRequestSize() const { return requestSize; }
    uint16_t getNvmeValue() const { return nvmeValue; }
    uint8_t getTargetId() const { return targetId; }

private:
    uint8_t targetId;
    uint8_t extraId;
    uint32_t extraWord;
    uint32_t requestSize;
    uint32_t dataLength;
    uint16_t nvmeValue;
    uint16_t flags;
    const void* requestBlock;
    uint16_t timeout;
    uint32_t classWord;
};
