// What the code both HBA libraries share needs of the library that calls it:
// one MPI2 request block of the same layout in both, and a descriptor of the
// firmware kind (which kind, and its senders). Each library
// implements HbaKind once; shared handlers take it instead of being copied per kind.
#pragma once
#include <cstdint>

// One MPI2 request with its five buffers, as every caller of SendMpiIoctl fills it.
struct HbaMpiRequest {
    uint8_t* pDataWrite;
    uint8_t* pMessageFrame;
    uint8_t* pReplyFrame;
    uint8_t* pDataRead;
    uint8_t* pSenseData;
    uint32_t ctrlId;
    uint32_t timeout;
    uint32_t dataWriteSize;
    uint32_t messageFrameSize;
    uint32_t replyFrameSize;
    uint32_t dataReadSize;
    uint32_t senseDataSize;
};

enum class HbaKindId { It, Ir3 };

// Each library implements it once, as one constant object that lives from
// program start to program end.
class HbaKind {
public:
    virtual HbaKindId id() const = 0;
    virtual const char* name() const = 0; // "IT" or "IR3"
    // The library's MPI2 request and driver request (0 success, else its status).
    virtual uint32_t sendMpi(HbaMpiRequest* request) const = 0;
    virtual uint32_t driverPassThru(uint32_t ctrlId, uint32_t request, void* data, uint32_t size) const = 0;
    // Where the library's debug lines go, each whole: the entry and exit lines
    // of operations, and every other line (hbalib/port/HbaScope.h).
    virtual void traceLine(const char* line) const = 0;
    virtual void debugLine(const char* line) const = 0;
    // The image transfers: the largest FW_UPLOAD piece, and the text of an
    // IOCStatus for the log lines.
    virtual uint32_t uploadPiece() const = 0;
    virtual const char* iocStatusText(uint32_t status) const = 0;
    // Whether the sinks write the lines handed to them now (the debug level);
    // by default always. A line is formatted only then.
    virtual bool writing() const { return true; }

protected:
    // Never deleted through the interface, and trivial: a kind defined
    // constexpr is never destroyed, so the library's end at program exit,
    // which its finaliser runs after the static destructors, still finds it.
    ~HbaKind() = default;
};
