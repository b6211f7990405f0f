// The "HwCfg" section of the controller report: chip revision, energy pack,
// ports, alarm, memory sizes, optional hardware, caches and temperatures.
#include <cstdio>
#include <cstring>
#include <string>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxEnergyPack.h"
#include "firmware/records/HxRecordBits.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"
#include "output/SizeFormat.h"
#include "transport/DcmdOpcodes.h"

namespace {

const uint32_t kMfg2Size = 32;

void setText(json::Object& rows, const char* name, const std::string& value) {
    rows[name] = json::TrivialType_T<std::string>(value);
}

void presence(json::Object& rows, const char* name, uint8_t bit) {
    setText(rows, name, bit ? "Present" : "Absent");
}

const char* alarmWord(uint8_t state) {
    switch (state) {
    case 0:
        return "Disable";
    case 2:
        return "Silent";
    case 3:
        return "Missing";
    default:
        return "On";
    }
}

std::string sizeText(uint64_t kb) {
    char text[48] = {};
    formatSize(kb, text);
    return text;
}

} // namespace

uint32_t AdapterDataQmx::getShowHwConfig(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowHwConfig");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!out)
        return kAdpFailure;
    json::Object& rows = *out;
    const HX_CTRL_INFO* info = ctrlInfo;
    char text[50] = {};

    snprintf(text, sizeof(text), " %.*s", static_cast<int>(hxrec::textLength(info->pci.chipRevision, 2)),
             info->pci.chipRevision);
    setText(rows, "ChipRevision", text);
    std::string fru = "N/A";
    if (hxrec::flag(info, hxinfo::adapterOperations_bbu)) {
        uint8_t mfg2[kMfg2Size] = {};
        if (sendDcmd(HX_DCMD_CTRL_MFC_MFG_2_GET, adpq::mailbox(), mfg2, 0, sizeof(mfg2)) == 0 && mfg2[0] != 0)
            fru.assign(reinterpret_cast<const char*>(mfg2),
                       hxrec::textLength(reinterpret_cast<const char*>(mfg2), sizeof(mfg2)));
    }
    setText(rows, "BatteryFRU", fru);
    rows["Front End Port Count"] = json::Number(info->hostInterface.portCount);
    rows["Backend Port Count"] = json::Number(info->deviceInterface.portCount);
    Resource* terms = Resource::getInstance();
    if (terms && terms->getEdition() == 3) {
        const bool present = getBatteryInfo() == 0 && bbuStatus && (bbuStatus->fwStatus & 1) == 0;
        presence(rows, "Energy Pack", present);
    } else {
        presence(rows, "BBU", hxrec::flag(info, hxinfo::hwPresent_bbu));
    }
    uint8_t alarm = 1; // left unset for an answer the firmware should not give
    setText(rows, "Alarm", getalarmState(&alarm) != 0 ? "Unknown" : alarmWord(alarm));
    presence(rows, "Serial Debugger", hxrec::flag(info, hxinfo::hwPresent_uart));
    snprintf(text, sizeof(text), "%dKB", info->nvramSize);
    setText(rows, "NVRAM Size", text);
    snprintf(text, sizeof(text), "%dMB", info->flashSize);
    setText(rows, "Flash Size", text);
    snprintf(text, sizeof(text), "%dMB", info->memorySize);
    setText(rows, "On Board Memory Size", text);
    uint64_t unused = 0, flashMb = 0;
    if (adpFlashErase(&unused, 0, &flashMb) != 0 || !hxrec::flag(info, hxinfo::hwPresent_bbu))
        setText(rows, "Ferrix Flash Size", "NA");
    else
        setText(rows, "Ferrix Flash Size", sizeText(flashMb * 1024));
    presence(rows, "TPM", hxrec::flag(info, hxinfo::hwPresent_tpm));
    presence(rows, "On Board Expander", hxrec::flag(info, hxinfo::hwPresent_onBoardExpander));
    presence(rows, "Temperature Sensor for ROC", hxrec::flag(info, hxinfo::hwPresent_tempSensorRoc));
    presence(rows, "Temperature Sensor for Controller", hxrec::flag(info, hxinfo::hwPresent_tempSensorCtrl));
    presence(rows, "Upgradable CPLD", hxrec::flag(info, hxinfo::hwPresent_upgradableCpld));
    presence(rows, "Upgradable PSOC", hxrec::flag(info, hxinfo::hwPresent_upgradablePsoc));
    uint64_t sectors = 0;
    getCurrentConfigSSCSize(&sectors);
    if (sectors != 0)
        setText(rows, "Current Size of Cindrel (GB)", sizeText(sectors / 2));
    else
        rows["Current Size of Cindrel (GB)"] = json::Number(info->currentSscSize);
    rows["Current Size of FW Cache (MB)"] = json::Number(info->currentFwCacheSize);
    if (hxrec::flag(info, hxinfo::hwPresent_tempSensorRoc))
        rows["ROC temperature(Degree Celsius)"] = json::Number(info->rocTemperature);
    if (hxrec::flag(info, hxinfo::hwPresent_tempSensorCtrl))
        rows["Ctrl temperature(Degree Celsius)"] = json::Number(info->ctrlTemperature);
    return 0;
}
