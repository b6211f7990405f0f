// RECEIVE DIAGNOSTIC RESULTS of an enclosure's own device: the configuration
// (1) and status (2) pages as the world gives their bytes, in the
// enclosure's "ses" member: "pages" {"1": hex, "2": hex}, "shortData"
// {"2": n} to deliver at most n bytes of a page. The answer never exceeds the
// CDB's allocation length. Other pages and other devices go to the drive
// area's answer.
#include "sim/Passthru.h"
#include "sim/SimStatus.h"
#include "sim/drive/DriveWorld.h"

namespace sim {

namespace {

enum : uint8_t { kReceiveDiagnostic = 0x1C };

uint32_t receiveEnclosurePage(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    Json* enclosure = drive::findEnclosureByDeviceId(context.controller, context.request.target);
    const Json* pages = nullptr;
    std::string page = cdb.size() >= 6 ? std::to_string(cdb[2]) : "";
    if (enclosure && enclosure->contains("ses") && (*enclosure)["ses"].is_object()) {
        const Json& ses = (*enclosure)["ses"];
        if (ses.contains("pages") && ses["pages"].is_object() && ses["pages"].contains(page))
            pages = &ses["pages"];
    }
    if (!pages || (cdb[1] & 0x01) == 0) {
        PassHandler fallback = passTable().find(PassKind::Scsi, kReceiveDiagnostic);
        return fallback ? fallback(context) : kFwInvalidCommand;
    }
    std::vector<uint8_t> data = hexBytes(text(*pages, page.c_str()));
    size_t allocation = static_cast<size_t>(cdb[3]) << 8 | cdb[4];
    const Json& ses = (*enclosure)["ses"];
    if (ses.contains("shortData") && ses["shortData"].is_object() && ses["shortData"].contains(page)) {
        uint64_t limit = toNumber(ses["shortData"][page]); // any 64 bits, in every build
        if (limit < allocation)
            allocation = static_cast<size_t>(limit);
    }
    if (data.size() > allocation)
        data.resize(allocation);
    context.reply = data;
    return kFwSuccess;
}

} // namespace

void registerEnclosureServicesAnswers(PassTable& table) {
    table.addDrive(kReceiveDiagnostic, &receiveEnclosurePage);
}

} // namespace sim
