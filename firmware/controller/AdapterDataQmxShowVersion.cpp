// The "Version" and "Pending Images in Flash" sections of the controller
// report: the running and the waiting flash components, the CPLD and the
// host's controller driver.
#include <cstring>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxRecordBits.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/System.h"

namespace {

// Row labels of component names, by prefix; the first match wins.
struct ComponentLabel {
    const char* name;
    const char* label;
};
const ComponentLabel kComponentLabels[] = {
    {"APP", "Firmware Version"},     {"BIOS", "Bios Version"},       {"BTBL", "Boot Block Version"},
    {"NVDT", "NVDATA Version"},      {"BOOT", "Bootloader Version"}, {"BCON", "Qavu Version"},
    {"CTLR", "Ctrl-R Version"},      {"CTLM", "Ctrl-M Version"},     {"MPT1", "MPT Version"},
    {"PCLI", "Preboot CLI Version"}, {"HIIM", "HII Version"},        {"SBR", "SBR Version"},
    {"PSOC", "PSOC Version"},
};

const char* componentLabel(const HX_FLASH_COMPONENT& entry) {
    for (const ComponentLabel& row : kComponentLabels) {
        size_t n = std::strlen(row.name);
        if (std::memcmp(entry.name, row.name, n) == 0)
            return row.label;
    }
    return nullptr;
}

std::string fieldText(const char* field, size_t width) {
    return std::string(field, hxrec::textLength(field, width));
}

// A record holds eight entries; a larger count is not trusted past them.
uint32_t usedEntries(uint32_t count) {
    return count < 8 ? count : 8;
}

} // namespace

uint32_t AdapterDataQmx::getShowVersion(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowVersion");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!out)
        return kAdpFailure;
    json::Object& rows = *out;
    const HX_CTRL_INFO* info = ctrlInfo;
    const bool dual = hxrec::flag(info, hxinfo::adapterOperations4_supportDualFwImage) != 0;
    if (!dual) {
        std::string package = fieldText(info->packageVersion, sizeof(info->packageVersion));
        rows["Firmware Package Build"] = json::TrivialType_T<std::string>(package);
        rows["Firmware Version"] = json::TrivialType_T<std::string>(package);
    }
    if (hxrec::flag(info, hxinfo::hwPresent_upgradableCpld) &&
        hxrec::flag(info, hxinfo::adapterOperations3_supportCpldUpdate))
        rows["CPLD Version"] =
            json::TrivialType_T<std::string>(fieldText(info->cpldVersion, sizeof(info->cpldVersion)));
    if (!dual) {
        for (uint32_t i = 0; i < usedEntries(info->imageComponentCount); ++i) {
            const HX_FLASH_COMPONENT& entry = info->imageComponent[i];
            const char* label = componentLabel(entry);
            if (label)
                rows[label] =
                    json::TrivialType_T<std::string>(fieldText(entry.version, sizeof(entry.version)));
        }
    }
    debugLog(3, "Entering AdapterDataQmx::getShowVersion - Getting driver version");
    Controller* owner = getController();
    uint8_t id = static_cast<uint8_t>(libraryCtrlId(owner ? owner->getControllerId() : nullptr) & 0xFF);
    System* host = System::getInstance();
    if (!host)
        return kAdpFailure;
    char text[System::kTextOutputSize] = {};
    status = host->getDriverName(text, id);
    if (status != 0)
        return status;
    text[sizeof(text) - 1] = 0;
    rows["Driver Name"] = json::TrivialType_T<std::string>(text);
    status = host->getDriverVersion(text, id);
    if (status != 0)
        return status;
    text[sizeof(text) - 1] = 0;
    rows["Driver Version"] = json::TrivialType_T<std::string>(text);
    return scope.exit(0, "  retcode = ");
}

uint32_t AdapterDataQmx::getShowPendingImages(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowPendingImages");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!out)
        return kAdpFailure;
    json::Object& rows = *out;
    const HX_CTRL_INFO* info = ctrlInfo;
    if (info->pendingImageComponentCount == 0) {
        rows["Image name"] = json::TrivialType_T<std::string>("No pending images");
    } else {
        json::Array details;
        for (uint32_t i = 0; i < usedEntries(info->pendingImageComponentCount); ++i) {
            const HX_FLASH_COMPONENT& entry = info->pendingImageComponent[i];
            json::Object component;
            std::string name = fieldText(entry.name, sizeof(entry.name));
            std::string version = fieldText(entry.version, sizeof(entry.version));
            debugLog(3, "Component-%s version-%s\n", name.c_str(), version.c_str());
            const char* label = componentLabel(entry);
            if (label) {
                component["Name"] = json::TrivialType_T<std::string>(label);
                component["Version"] = json::TrivialType_T<std::string>(version);
            }
            details.Insert(component);
        }
        rows["Details"] = details;
    }
    return scope.exit(0, " retcode = ");
}
