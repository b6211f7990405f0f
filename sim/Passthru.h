// The simulated pass-through paths (SCSI, SMP, STP, NVMe). A request is first
// matched against the controller's "fixtures" (canned answers of the world),
// then against the built-in answers keyed by kind and command code, else it
// gets the kind's default answer.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "sim/JsonUtil.h"
#include "sim/World.h"

namespace sim {

enum class PassKind : uint8_t { Scsi, Smp, Stp, Nvme };

struct PassRequest {
    PassKind kind = PassKind::Scsi;
    uint16_t target = 0;  // SCSI, STP, NVMe
    bool physical = true; // SCSI: a drive (else a virtual drive)
    uint8_t lun = 0;
    uint64_t sasAddress = 0; // SMP
    uint8_t direction = 0;
    std::vector<uint8_t> command; // CDB, SMP request frame, FIS or NVMe command
    std::vector<uint8_t> in;      // data to the device
    uint32_t length = 0;          // room of the data (or response) area
};

struct PassContext {
    World& world;
    Json& controller;
    const PassRequest& request;
    std::vector<uint8_t>& reply; // data (or SMP response) for the caller
    uint8_t scsiStatus = 0;      // SCSI only
    // A fixture's "claimLength": the count written into the payload's length
    // field instead of the bytes delivered (a library that claims too much).
    int64_t claimLength = -1;
};

typedef uint32_t (*PassHandler)(PassContext& context);

// The command code a request is keyed by: CDB byte 0, SMP function (request
// byte 1), FIS command (FIS byte 2), NVMe opcode (command byte 0).
uint8_t passCode(const PassRequest& request);

class PassTable {
public:
    void add(PassKind kind, uint8_t code, PassHandler handler) { handlers[key(kind, code)] = handler; }
    // A SCSI answer for drives only: it comes before the answer of add() for a
    // drive, which then serves virtual drives alone.
    void addDrive(uint8_t code, PassHandler handler) {
        handlers[key(PassKind::Scsi, code) | kDriveOnly] = handler;
    }
    PassHandler findDrive(uint8_t code) const {
        auto it = handlers.find(key(PassKind::Scsi, code) | kDriveOnly);
        return it == handlers.end() ? nullptr : it->second;
    }
    PassHandler find(PassKind kind, uint8_t code) const {
        auto it = handlers.find(key(kind, code));
        return it == handlers.end() ? nullptr : it->second;
    }

private:
    enum : uint32_t { kDriveOnly = 0x10000 };
    static uint32_t key(PassKind kind, uint8_t code) { return (static_cast<uint32_t>(kind) << 8) | code; }
    std::map<uint32_t, PassHandler> handlers;
};

const PassTable& passTable();
void registerIdentityAnswers(PassTable& table);
void registerDriveAnswers(PassTable& table);
void registerDriveMediaAnswers(PassTable& table);
// LOG SENSE pages of a drive's media and links; others go to `fallback`.
uint32_t answerDriveLogSense(PassContext& context, uint32_t (*fallback)(PassContext&));
void registerVdBlockAnswers(PassTable& table);
// RECEIVE DIAGNOSTIC RESULTS pages of enclosures; SMP of the expander model.
void registerEnclosureServicesAnswers(PassTable& table);
void registerExpanderAnswers(PassTable& table);

// Answers one request: fixture, built-in answer or default.
uint32_t answerPassthru(PassContext& context);

// The world drive with this device id, or null.
Json* findDrive(Json& controller, uint32_t deviceId);

} // namespace sim
