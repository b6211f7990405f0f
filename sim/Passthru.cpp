// Pass-through answers: fixtures of the world, the built-in table, defaults.
#include "sim/Passthru.h"

#include "sim/DriveIndex.h"
#include "sim/SimStatus.h"
#include "sim/drive/DriveWorld.h"

namespace sim {

namespace {

// A fixture's "path" has to equal one of these names exactly. Nvme has no case of its own and is
// served by the default.
const char* kindName(PassKind kind) {
    switch (kind) {
    case PassKind::Scsi:
        return "scsi";
    case PassKind::Smp:
        return "smp";
    case PassKind::Stp:
        return "stp";
    default:
        return "nvme";
    }
}

// An empty prefix matches any command, and a command shorter than the prefix matches none; the
// size test also keeps the loop inside bytes.
bool startsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& prefix) {
    if (prefix.size() > bytes.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (bytes[i] != prefix[i])
            return false;
    }
    return true;
}

// A fixture applies when its path, target or SAS address and request prefix match.
const Json* findFixture(const Json& controller, const PassRequest& request) {
    auto list = controller.find("fixtures");
    if (list == controller.end() || !list->is_array())
        return nullptr;
    // The first fixture that passes each test wins, so a narrow fixture has to stand before a
    // broader one in the list.
    for (const Json& fixture : *list) {
        if (text(fixture, "path") != kindName(request.kind))
            continue;
        // The keys target, physical and sasAddress narrow a fixture only when present; one left
        // out accepts any value of the request.
        if (fixture.contains("target") && number(fixture, "target") != request.target)
            continue;
        if (fixture.contains("physical") && boolean(fixture, "physical") != request.physical)
            continue;
        if (fixture.contains("sasAddress") && number(fixture, "sasAddress") != request.sasAddress)
            continue;
        if (!startsWith(request.command, hexBytes(text(fixture, "match"))))
            continue;
        return &fixture;
    }
    return nullptr;
}

bool virtualDriveExists(const Json& controller, uint32_t targetId) {
    const Json* config = controller.contains("config") ? &controller["config"] : nullptr;
    if (!config || !config->contains("virtualDrives") || !(*config)["virtualDrives"].is_array())
        return false;
    for (const Json& vd : (*config)["virtualDrives"]) {
        if (number(vd, "targetId", 0xFFFF) == targetId)
            return true;
    }
    return false;
}

} // namespace

// A command too short to hold its code yields 0, which is then looked up like any other code. For
// an STP request starting 27 80 EC the code is 0xEC.
uint8_t passCode(const PassRequest& request) {
    size_t index = 0;
    if (request.kind == PassKind::Smp)
        index = 1;
    else if (request.kind == PassKind::Stp)
        index = 2;
    return index < request.command.size() ? request.command[index] : 0;
}

Json* findDrive(Json& controller, uint32_t deviceId) {
    return indexedDrive(controller, deviceId);
}

const PassTable& passTable() {
    // Built once, on first use. A later registration of the same kind and code replaces the
    // earlier one, so the order of these calls decides such a clash.
    static const PassTable table = [] {
        PassTable t;
        registerIdentityAnswers(t);
        registerDriveAnswers(t);
        registerVdBlockAnswers(t);
        registerEnclosureServicesAnswers(t);
        registerExpanderAnswers(t);
        return t;
    }();
    return table;
}

uint32_t answerPassthru(PassContext& context) {
    const PassRequest& request = context.request;
    // Fixtures come before the existence check, so one can answer for a target that the world does
    // not hold.
    if (const Json* fixture = findFixture(context.controller, request)) {
        context.reply = hexBytes(text(*fixture, "data"));
        context.scsiStatus = static_cast<uint8_t>(number(*fixture, "scsiStatus"));
        if (fixture->contains("claimLength"))
            context.claimLength = static_cast<int64_t>(number(*fixture, "claimLength"));
        return static_cast<uint32_t>(number(*fixture, "status", kFwSuccess));
    }
    bool known = true;
    // A virtual drive is looked up by targetId, other targets by device id. A physical SCSI target
    // may also be an enclosure, and an SMP request skips the check.
    if (request.kind == PassKind::Scsi && !request.physical)
        known = virtualDriveExists(context.controller, request.target);
    else if (request.kind != PassKind::Smp)
        known = findDrive(context.controller, request.target) != nullptr ||
                (request.kind == PassKind::Scsi &&
                 drive::findEnclosureByDeviceId(context.controller, request.target));
    if (!known)
        return kFwDeviceNotFound;
    PassHandler handler = nullptr;
    // A drive's own handler is tried first; only when there is none does the shared SCSI handler
    // answer for the drive.
    if (request.kind == PassKind::Scsi && request.physical)
        handler = passTable().findDrive(passCode(request));
    if (!handler)
        handler = passTable().find(request.kind, passCode(request));
    if (handler)
        return handler(context);
    switch (request.kind) {
    case PassKind::Scsi:
        context.scsiStatus = 2; // CHECK CONDITION: the command is not supported
        return kFwSuccess;
    case PassKind::Smp:
        // SMP response frame: unknown SMP function.
        context.reply = {0x41, passCode(request), 0x01, 0x00};
        return kFwSuccess;
    // STP and NVMe report an unknown command through the returned status, as they have no
    // scsiStatus to carry it.
    default:
        return kFwInvalidCommand;
    }
}

} // namespace sim
