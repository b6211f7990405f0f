#include "commands/hba/ITSwCtAlCp.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/HbaProcessor.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/SizeFormat.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/ITUtils.h"

namespace {

// Strip-size codes of the controller information.
enum : uint32_t { kCiMinStripSize = 1512, kCiMaxStripSize = 1513 };

// Strip-size code 0 is 512 bytes; code n from 1 up is 2^(n-1) KB. The power
// goes through a 32-bit integer: codes whose power does not fit give the value
// an out-of-range conversion gives on the target (the smallest int).
std::string stripSizeText(uint8_t code) {
    DebugScope scope("stripSizeText");
    if (code == 0)
        return "512Bytes";
    const double power = std::pow(2.0, code - 1);
    const int32_t kb = power < 2147483648.0 ? static_cast<int32_t>(power) : INT32_MIN;
    char text[80];
    formatSize(static_cast<uint64_t>(static_cast<int64_t>(kb)), text);
    return text;
}

} // namespace

hba::CommandRecords& ITSwCtAlCp::recordsOf(uint8_t type, uint32_t ctrlId) {
    records.serve(type, ctrlId);
    return records;
}

uint32_t ITSwCtAlCp::readCtrlInfo(uint8_t type, uint32_t ctrlId, CtrlInfo* info) {
    DebugScope scope("ITSwCtAlCp::readCtrlInfo");
    return scope.exit(static_cast<uint32_t>(recordsOf(type, ctrlId).ctrlInfo(&info->bytes)));
}

ByteReader ITSwCtAlCp::CtrlInfo::reader() const {
    return ByteReader(bytes, hba::kCtrlInfoSize);
}

ITSwCtAlCp::ITSwCtAlCp() : records(0, 0), sortedPd(nullptr), sortedCount(0), pdDetails(0) {
    DebugScope scope("ITSwCtAlCp::ITSwCtAlCp");
}

ITSwCtAlCp::~ITSwCtAlCp() {
    DebugScope scope("ITSwCtAlCp::~ITSwCtAlCp");
    delete[] sortedPd;
}

void ITSwCtAlCp::fillCtrlStatusRow(uint8_t ctrl, uint32_t status, std::string message, json::Object* row) {
    DebugScope scope("ITSwCtAlCp::fillCtrlStatusRow");
    (*row)["Ctrl"] = json::Number(ctrl);
    (*row)["Status"] = json::String(status != 0 ? "Failed" : "Success");
    (*row)["ErrCd"] = json::Number(static_cast<int32_t>(status));
    (*row)["ErrMsg"] = json::String(status != 0 ? message : "-");
}

void ITSwCtAlCp::recordFailure(uint32_t status, const char* fallback) {
    DebugScope scope("ITSwCtAlCp::recordFailure", " status=%u", status);
    std::string text = getfwerrordescription(static_cast<int>(status));
    if (text.empty())
        text = fallback;
    fillCtrlStatusRow(getCtrlIndex(), status, text, &statusRow);
    detailedStatus->Clear();
    detailedStatus->Insert(statusRow);
}

int ITSwCtAlCp::process(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("ITSwCtAlCp::process");
    hba::Adapter adapter;
    if (!hba::adapterOf(context, &adapter))
        return scope.exit(handleOuput(-1, ""));
    const uint8_t type = adapter.libType;
    const uint32_t ctrlId = adapter.libCtrlId;
    const uint8_t index = controller->getController()->getControllerId()->getIndex();

    typedef uint32_t (ITSwCtAlCp::*Builder)(uint8_t, uint32_t, json::Object*);
    struct Step {
        const char* debugLine;
        Builder builder;
        const char* fallback;
        const char* member;
    };
    static const Step kSteps[] = {
        {"ITSwCtAlCp::process - Retreiving basic controller info", &ITSwCtAlCp::getShowBasic,
         "Failed to get Basic Info", "Basics"},
        {"ITSwCtAlCp::process - Retreiving version info", &ITSwCtAlCp::getShowVersion,
         "Failed to get Version Info", "Version"},
        {"ITSwCtAlCp::process - Retreiving controller BUS info", &ITSwCtAlCp::getShowBus,
         "Failed to get BUS Info", "PCI Version"},
        {"ITSwCtAlCp::process - Retreiving pending images info", &ITSwCtAlCp::getShowPendingImages,
         "Failed to get Pending Images Info", "Pending Images in Flash"},
        {"ITSwCtAlCp::process - Retreiving status of the contrller", &ITSwCtAlCp::getShowStatus,
         "Failed to get Status Info", "Status"},
        {"ITSwCtAlCp::process - Retreiving supported adapter operations",
         &ITSwCtAlCp::getShowSupportedAdpOperations, "Failed to get Adapter operations Info",
         "Supported Adapter Operations"},
        {"ITSwCtAlCp::process - Retreiving hardware configuration", &ITSwCtAlCp::getShowHwConfig,
         "Failed to get Hwconfig", "HwCfg"},
        {"ITSwCtAlCp::process - Retreiving controller policies", &ITSwCtAlCp::getShowPolicies,
         "Failed to get Policies", "Policies"},
        {"ITSwCtAlCp::process - Retreiving Boot information", &ITSwCtAlCp::getShowBoot,
         "Failed to get Boot Info", "Boot"},
        {"ITSwCtAlCp::process - Retreiving controller defaults", &ITSwCtAlCp::getShowDefaults,
         "Failed to get Defaults Info", "Defaults"},
    };
    for (const Step& step : kSteps) {
        debugLog(4, "%s", step.debugLine);
        json::Object section;
        if (step.builder == &ITSwCtAlCp::getShowBasic)
            section["Controller"] = json::Number(index);
        uint32_t status = (this->*step.builder)(type, ctrlId, &section);
        if (status != 0)
            recordFailure(status, step.fallback);
        (*responseObject)[step.member] = section;
    }

    // The strip sizes come from a read of their own; a failed one leaves zeros.
    CtrlInfo info;
    uint32_t status = readCtrlInfo(type, ctrlId, &info);
    if (status != 0)
        recordFailure(status, "Failed to get QvCtrlInfo");
    ByteReader ci = info.reader();

    debugLog(4, "ITSwCtAlCp::process - Retreiving controller capabilities");
    json::Object capabilities;
    status = getShowCapabilities(type, ctrlId, &capabilities);
    if (status != 0)
        recordFailure(status, "Failed to get Capabilities");
    capabilities["Min Strip Size"] = json::String(stripSizeText(ci.u8(kCiMinStripSize)));
    capabilities["Max Strip Size"] = json::String(stripSizeText(ci.u8(kCiMaxStripSize)));
    (*responseObject)["Capabilities"] = capabilities;

    (*responseObject)["Scheduled Tasks"] = json::String("NA");

    status = getShowEnclosureInfo(type, ctrlId, responseObject);
    if (status != 0)
        recordFailure(status, "Failed to get Enclosure Info");

    debugLog(4, "ITSwCtAlCp::process - Retreiving drive information");
    json::Object drives;
    status = getShowPdInfo(type, ctrlId, &drives, controller);
    if (status != 0)
        recordFailure(status, "Failed to get PD Info");
    if (pdDetails)
        (*responseObject)["Physical Device Information"] = drives;
    return scope.exit(static_cast<int>(status), " - retCode:");
}
