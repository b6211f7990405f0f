// The energy-pack status view: the pack section, the firmware status flags and
// the gas-gauge and charge readings of the pack's detail layout.
#include <cstdio>
#include <cstring>

#include "commands/energypack/SwBbuCp.h"
#include "firmware/records/HxCtrlInfo.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"

namespace {

const uint8_t kTypeModule = 6;

const char* const kBatteryModels[6] = {"None", "BBU-A", "BBU-B", "BBU-C", "BBU-D", "BBU-E"};

const char* stateWord(uint32_t state) {
    switch (state) {
    case 0:
        return "Missng";
    case 1:
        return "Optimal";
    case 2:
        return "Failed";
    case 3:
        return "Learning";
    case 4:
    case 5:
    case 6:
    case 7:
        return "Dgrd-NdAtn";
    case 255:
        return "Unknown";
    default:
        return "";
    }
}

std::string format(const char* pattern, int value) {
    char text[64];
    snprintf(text, sizeof(text), pattern, value);
    return text;
}

const char* yesNo(uint32_t word, unsigned bit) {
    return (word >> bit) & 1 ? "Yes" : "No";
}

} // namespace

void SwBbuCp::printBbuStatus(CpController* controller) {
    DebugScope scope("SwBbuCp::printBbuStatus");
    valueText.clear();
    HX_CTRL_INFO info;
    memset(&info, 0, sizeof(info));
    if (!adapter || adapter->getControllerInfo(&info) != 0)
        return;
    std::string type;
    if (bbuStatus.batteryType <= 4 || (bbuStatus.batteryType == 5 && bbuStatus.subType == 0))
        type = kBatteryModels[bbuStatus.batteryType];
    else
        type.assign(designInfo.deviceName, strnlen(designInfo.deviceName, sizeof(designInfo.deviceName)));
    addRow("Type", type);
    if (bbuStatus.batteryType == 0)
        return;
    addPackRows(controller);
    publish(isFQ ? "Ferrix_Info" : "BBU_Info");
    addFirmwareStatusRows(isFQ && hxrec::flag(&info, hxinfo::adapterOperations5_reportsNvCacheState));
    publish(isFQ ? "Firmware_Status" : "BBU_Firmware_Status");
    addGaugeRows();
    publish("GasGaugeStatus");
}

void SwBbuCp::addPackRows(CpController* controller) {
    DebugScope scope("SwBbuCp::addPackRows");
    if (!isFQ) {
        addRow("Voltage", format("%d mV", bbuStatus.voltage));
        addRow("Current", format("%d mA", bbuStatus.current));
    }
    addRow("Temperature", format("%d C", bbuStatus.temperature));
    valueText.clear();
    uint32_t state = 0;
    if (adapter->getBatteryState(&state) == 0)
        addRow(isFQ ? "State" : "Battery State", stateWord(state));
    std::string line1, line2;
    if (printBbuDesignMode(controller, line1, line2)) {
        addRow("Design Mode", line1);
        addRow("", line2);
    }
}

void SwBbuCp::addFirmwareStatusRows(bool nvCache) {
    DebugScope scope("SwBbuCp::addFirmwareStatusRows");
    uint32_t fw = bbuStatus.fwStatus;
    if (!isFQ) {
        addRow("Charging Status", (fw & (1u << 3)) ? "Charging" : (fw & (1u << 4)) ? "Discharging" : "None");
        addRow("Voltage", (fw & (1u << 1)) ? "Low" : "OK");
        addRow("Temperature", (fw & (1u << 2)) ? "High" : "OK");
        addRow("Learn Cycle Requested", yesNo(fw, 5));
        addRow("Learn Cycle Active", yesNo(fw, 6));
        addRow("Learn Cycle Status", (fw & (1u << 7)) ? "Failed" : "OK");
        addRow("Learn Cycle Timeout", yesNo(fw, 8));
        addRow("I2C Errors Detected", yesNo(fw, 9));
        addRow("Battery Pack Missing", yesNo(fw, 0));
    } else if (nvCache) {
        addRow("NVCache State", (fw & (1u << 18)) ? "Faulty" : "OK");
    }
    addRow("Replacement required", yesNo(fw, 10));
    if (!isFQ) {
        addRow("Remaining Capacity Low", yesNo(fw, 11));
        addRow("Periodic Learn Required", yesNo(fw, 12));
        addRow("Transparent Learn", yesNo(fw, 13));
    }
    addRow("No space to cache offload", yesNo(fw, 14));
    if (!isFQ)
        addRow("Pack is about to fail & should be replaced", yesNo(fw, 15));
    addRow("Module microcode update required", yesNo(fw, 17));
}

void SwBbuCp::addGaugeRows() {
    DebugScope scope("SwBbuCp::addGaugeRows");
    static const struct {
        const char* name;
        unsigned bit;
    } kFlags[9] = {{"Fully Discharged", 4},  {"Fully Charged", 5},        {"Discharging", 6},
                   {"Initialized", 7},       {"Remaining Time Alarm", 8}, {"Terminate Discharge Alarm", 11},
                   {"Over Temperature", 12}, {"Charging Terminated", 14}, {"Over Charged", 15}};
    uint8_t type = bbuStatus.batteryType;
    uint16_t gauge = bbuStatus.detail.gauge.gasGaugeStatus; // the same word in both battery layouts
    bool rawCode = type == 5 || (type == 2 && bbuStatus.subType != 0);
    bool flagRows = type == 1 || type == 3 || type == 4 || (type == 2 && bbuStatus.subType == 0);
    if (rawCode) {
        char text[16];
        snprintf(text, sizeof(text), "0x%X", gauge);
        addRow("GasGauge StatusCode", text);
    }
    if (rawCode || flagRows)
        for (const auto& flag : kFlags)
            addRow(flag.name, rawCode ? "N/A" : yesNo(gauge, flag.bit));

    if (type == 1 || type == 3 || type == 4 || type == 5) {
        const HX_BBU_GAUGE_DETAIL& d = bbuStatus.detail.gauge;
        addRow("Relative State of Charge",
               format("%d%%", d.relativeStateOfCharge > 100 ? 100 : d.relativeStateOfCharge));
        addRowNum("Charger System State", d.chargerSystemState);
        addRowNum("Charger System Ctrl", d.chargerSystemCtrl);
        addRow("Charging current", format("%d mA", d.chargingCurrent));
        addRow("Absolute state of charge", format("%d%%", d.absoluteStateOfCharge));
        addRow("Max Error", format("%d%%", d.maxError));
    } else if (type == 2) {
        const HX_BBU_TYPE2_DETAIL& d = bbuStatus.detail.type2;
        static const char* const kCharger[3] = {"Off", "Complete", "In Progress"};
        addRow("Relative State of Charge", format("%d%%", d.relativeStateOfCharge));
        addRow("Charger System State", d.chargerStatus < 3 ? kCharger[d.chargerStatus] : "Unknown");
        addRowNum("Remaining Capacity", d.remainingCapacity);
        addRowNum("Full Charge Capacity", d.fullChargeCapacity);
        addRow("Is SOH Good", d.isSohGood ? "Yes" : "No");
    } else if (type == kTypeModule) {
        const HX_BBU_MODULE_DETAIL& d = bbuStatus.detail.module;
        addRow("Pack Energy", format("%d J", d.packEnergyLow + 256 * d.packEnergyHigh));
        addRow("Capacitance", format("%d %%", d.capacitance));
        addRowNum("Remaining Reserve Space", d.remainingReserveSpace);
    }
    if (!isFQ) {
        uint32_t oem = 0;
        getBbuGetOem(&oem);
        uint8_t retention = bbuStatus.detail.gauge.retentionTime; // the same byte in every battery layout
        std::string charge;
        if (oem == 6 && retention == 0)
            charge = "N/A";
        else if (retention > 48)
            charge = "48 hours +";
        else
            charge = format("%d hour(s)", retention);
        addRow("Battery backup charge time", charge);
    }
}
