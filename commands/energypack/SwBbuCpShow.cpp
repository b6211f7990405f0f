// The energy-pack show command: the object check, the one fetch of the
// records, the dispatch to the views, and the capacity and design views.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/ByteOrder.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/energypack/SwBbuCp.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "output/SizeFormat.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

// Runs the energy-pack show command: process calls fetchRecords, which checks the pack and reads
// its records into the object, then runViews, which runs the views the options name. Both return
// false once a reply has gone out, and process then leaves without printing again. An absent pack
// stops the command, while a failed read of design, capacity, manufacturing or property data only
// zeroes that record. Views gather rows in okRows through addRow and addRowNum, and publish stores
// them as a named section and empties the list.
const uint32_t kNoPack1 = 1;
const uint32_t kNoPack34 = 34;
const uint8_t kTypeModule = 6;
const uint16_t kUnavailable = 65535;

// The pattern must hold exactly one conversion, for an unsigned value; with 85, "%u%%" gives
// "85%". Text past 63 characters is cut.
std::string format(const char* pattern, unsigned value) {
    char text[64];
    snprintf(text, sizeof(text), pattern, value);
    return text;
}

// A text field up to its first NUL, never past its width.
std::string field(const char* text, size_t width) {
    return std::string(text, strnlen(text, width));
}

} // namespace

// Status 0 makes buildPropRow fill okRow, which then joins the rows waiting for publish.
void SwBbuCp::addRow(const std::string& property, const std::string& value) {
    buildPropRow(0, property, value, "");
    okRows.Insert(okRow);
}

void SwBbuCp::addRowNum(const std::string& property, uint32_t value) {
    buildPropRowNum(0, property, value, "");
    okRows.Insert(okRow);
}

// An empty list gives no section at all. Clearing okRows afterwards keeps the rows of one view out
// of the next section when several views run for one command.
void SwBbuCp::publish(const char* name) {
    if (!okRows.Empty())
        (*responseObject)[name] = okRows;
    okRows.Clear();
    valueText.clear();
}

std::string SwBbuCp::localTimeText(uint32_t fwTime) {
    static const char* const kDays[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    static const char* const kMonths[12] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
    // The firmware time is added as seconds to midnight of 1 January 2000 in local standard time.
    // A value of 86400 gives "SUN, January 2, 2000 at 00:00:00".
    struct tm start;
    memset(&start, 0, sizeof(start));
    start.tm_year = 100;
    start.tm_mday = 1;
    start.tm_isdst = 0;
    time_t t = mktime(&start) + static_cast<time_t>(fwTime);
    struct tm local;
    localtime_r(&t, &local);
    // In summer localtime_r shows the clock moved forward. Taking the shift off again gives the
    // standard clock reading: noon shown as 13:00 goes back to 12:00.
    if (local.tm_isdst > 0) {
        t -= static_cast<time_t>(getDstOffset());
        localtime_r(&t, &local);
    }
    char text[80];
    snprintf(text, sizeof(text), "%s, %s %d, %d at %.2d:%.2d:%.2d", kDays[local.tm_wday % 7],
             kMonths[local.tm_mon % 12], local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min,
             local.tm_sec);
    return text;
}

int SwBbuCp::process(CommandContext& context) {
    DebugScope scope("SwBbuCp::process");
    // Reset so that a further run of the same object does not carry over the text or the pack kind
    // of the one before.
    messageText.clear();
    isFQ = 0;
    int status = 0;
    if (!fetchRecords(context, &status))
        return scope.exit(status);
    if (!runViews(context, &status))
        return scope.exit(status);
    return scope.exit(handleOuput(status, messageText));
}

// The order matters. ctrlIndex is set first because failure rows carry it. The pack type is
// settled before the remaining records are read, since it decides whether the object named fits
// the pack and whether module pages are wanted.
bool SwBbuCp::fetchRecords(CommandContext& context, int* status) {
    DebugScope scope("SwBbuCp::fetchRecords");
    CpController* controller = context.wrapper;
    Controller* ctrl = context.controller;
    if (ctrl && ctrl->getControllerId())
        ctrlIndex = ctrl->getControllerId()->getIndex();
    if (!context.manager) {
        *status = -1;
        failureReply(*status, "Memory allocation failed");
        return false;
    }
    // Refused before the refresh and before this method sends a command to the controller.
    if (gOemWording) {
        *status = handleOuput(-1, "Unsupported Command");
        return false;
    }
    context.manager->refresh();
    int32_t result = context.getAdapter(&adapter);
    // A result of 0 without an adapter becomes -1, because a status of 0 would make buildPropRow
    // build a good row instead of a failure row.
    if (result != 0 || !adapter) {
        *status = result ? result : -1;
        failureReply(*status, "Failed to Communicate with the Controller");
        return false;
    }
    adapter->getOem(&oemId);
    bool onModule = context.options.count(TOKEN_OBJ_FQ) > 0;

    memset(&bbuStatus, 0, sizeof(bbuStatus));
    uint32_t fetch = sendCmd(HX_DCMD_BBU_GET_STATUS, &bbuStatus, controller, sizeof(bbuStatus));
    // Only these two statuses mean an absent pack. After other failures the record is zeroed and
    // the type reads 0, so a request for the module object stops at the type check below, while
    // the battery object goes on.
    if (fetch == kNoPack1 || fetch == kNoPack34) {
        *status = static_cast<int>(fetch);
        failureReply(*status, onModule ? "Ferrix is absent!" : "Battery is absent!");
        return false;
    }
    if (fetch != 0)
        memset(&bbuStatus, 0, sizeof(bbuStatus));
    if (onModule) {
        if (bbuStatus.batteryType != kTypeModule) {
            *status = -1;
            failureReply(*status, "Ferrix doesn't exist");
            return false;
        }
        // Set only once type 6 is confirmed. From here on it selects the section names, brings in
        // the module pages and bars the battery-only views.
        isFQ = 1;
    } else if (context.options.count(TOKEN_OBJ_BBU) > 0 && bbuStatus.batteryType == kTypeModule) {
        *status = -1;
        failureReply(*status, "use /cx/fq");
        return false;
    }

    memset(&designInfo, 0, sizeof(designInfo));
    // A failure here does not stop the command. The record is cleared a second time so that
    // nothing a failed transfer left in it is shown, and the flag makes handleGetBbuDesignInfo
    // skip its rows.
    if (sendCmd(HX_DCMD_BBU_GET_DESIGN_INFO, &designInfo, controller, sizeof(designInfo)) != 0) {
        memset(&designInfo, 0, sizeof(designInfo));
        stat_hx_bbu_design_info = 0;
    }
    memset(&capacityInfo, 0, sizeof(capacityInfo));
    if (sendCmd(HX_DCMD_BBU_GET_CAPACITY_INFO, &capacityInfo, controller, sizeof(capacityInfo)) != 0) {
        memset(&capacityInfo, 0, sizeof(capacityInfo));
        stat_hx_bbu_capacity_info = 0;
    }
    memset(&mfgInfo2, 0, sizeof(mfgInfo2));
    // No flag goes with this record; its zeroed FRU fields print as N/A in the design view.
    if (sendCmd(HX_DCMD_CTRL_MFC_MFG_2_GET, &mfgInfo2, controller, sizeof(mfgInfo2)) != 0)
        memset(&mfgInfo2, 0, sizeof(mfgInfo2));
    memset(&bbuProperties, 0, sizeof(bbuProperties));
    if (sendCmd(HX_DCMD_BBU_GET_PROPERTIES, &bbuProperties, controller, sizeof(bbuProperties)) != 0) {
        memset(&bbuProperties, 0, sizeof(bbuProperties));
        stat_hx_bbu_properties = 0;
    }
    if (isFQ)
        fetchModulePages(controller);
    return true;
}

// sendCmd cannot serve here because it passes zeros, while this opcode is given the page number, 1
// or 2, right after the opcode. Each page has its own flag, so one can still be shown when the
// other failed.
void SwBbuCp::fetchModulePages(CpController* controller) {
    DebugScope scope("SwBbuCp::fetchModulePages");
    Controller* ctrl = controller ? controller->getController() : nullptr;
    if (!ctrl)
        return;
    HX_BBU_MODULE_INFO* pages[2] = {&moduleInfo1, &moduleInfo2};
    uint8_t* flags[2] = {&moduleInfo1Ok, &moduleInfo2Ok};
    for (uint32_t page = 0; page < 2; ++page) {
        memset(pages[page], 0, sizeof(HX_BBU_MODULE_INFO));
        DcmdQmxDpParams params(HX_DCMD_BBU_MODULE_INFO_GET, page + 1, 0, 0, pages[page],
                               sizeof(HX_BBU_MODULE_INFO), 0, 0);
        params.setBufferSize(sizeof(HX_BBU_MODULE_INFO));
        // The flag is raised on success alone; a failed page is zeroed and its rows are left out
        // of the design view.
        if (ctrl->execute(&params) == 0)
            *flags[page] = 1;
        else
            memset(pages[page], 0, sizeof(HX_BBU_MODULE_INFO));
    }
}

// Each view that runs overwrites *status, so the order of the tests decides which result process
// reports.
bool SwBbuCp::runViews(CommandContext& context, int* status) {
    DebugScope scope("SwBbuCp::runViews");
    CpController* controller = context.wrapper;
    KeyValueView& options = context.options;
    if (options.count(TOKEN_ALL)) {
        handleGetBbuStatus(controller);
        handleGetBbuCapacityInfo();
        handleGetBbuDesignInfo();
        *status = handleGetBbuProperties();
    }
    if (options.count(TOKEN_STATUS))
        *status = handleGetBbuStatus(controller);
    // The summary replaces the whole response object, so it has to come before the views below,
    // which add their sections to it.
    if (options.count(TOKEN_BBU_SHOW)) {
        json::Object summary;
        *status = static_cast<int>(handleBbuShowInfo(context, &summary));
        *responseObject = summary;
    }
    const uint16_t batteryOnly[3] = {TOKEN_BBU_PROP, TOKEN_MODES, TOKEN_BBU_GASGAUGEGEEPDATA};
    for (uint16_t view : batteryOnly) {
        if (!options.count(view))
            continue;
        // On a module these views cannot be asked for by name, though TOKEN_ALL above still runs
        // the properties view for it. Returning false tells process that the reply is already out.
        if (isFQ) {
            failureReply(-1, "Invalid command");
            *status = -1;
            return false;
        }
        if (view == TOKEN_BBU_PROP)
            *status = handleGetBbuProperties();
        else if (view == TOKEN_MODES)
            *status = handleShowAvailableBbuModes(controller);
        else
            *status = handleGetGasGaugeEEPData(controller, options);
    }
    if (options.count(TOKEN_LEARNJOB))
        *status = handleShowBbuLearn();
    return true;
}

int SwBbuCp::handleGetBbuStatus(CpController* controller) {
    DebugScope scope("SwBbuCp::handleGetBbuStatus");
    printBbuStatus(controller);
    return scope.exit(0);
}

// The type decides the rows. Type 6 gets none, so publish adds no section; type 5 gets the charge
// rows only; other types get the three alarm rows as well. printBbuCapInfo has to run before the
// alarm rows are added because it empties okRows.
int SwBbuCp::handleGetBbuCapacityInfo() {
    DebugScope scope("SwBbuCp::handleGetBbuCapacityInfo");
    if (bbuStatus.batteryType != kTypeModule && stat_hx_bbu_capacity_info == 1)
        printBbuCapInfo();
    if (bbuStatus.batteryType != 5 && bbuStatus.batteryType != kTypeModule) {
        addRow("Max Error", format("%u%%", capacityInfo.maxError));
        addRow("Remaining Capacity Alarm", format("%u mAh", capacityInfo.remainingCapacityAlarm));
        addRow("Remaining Time Alarm", format("%u minutes(s)", capacityInfo.remainingTimeAlarm));
    }
    publish(isFQ ? "Capacity_Info" : "BBU_Capacity_Info");
    return scope.exit(0);
}

// A failed design fetch leaves the section out and still returns 0.
int SwBbuCp::handleGetBbuDesignInfo() {
    DebugScope scope("SwBbuCp::handleGetBbuDesignInfo");
    if (stat_hx_bbu_design_info == 1)
        printBbuDesignInfo();
    return scope.exit(0);
}

void SwBbuCp::printBbuCapInfo() {
    DebugScope scope("SwBbuCp::printBbuCapInfo");
    // The OEM is read anew and falls back to 0 on failure, which rules out the special case for
    // OEM 6 below.
    uint32_t oem = 0;
    if (!adapter || adapter->getOem(&oem) != 0)
        oem = 0;
    okRows.Clear();
    // 65535 stands for a time that is not known; 90 gives "90 min".
    auto timeText = [](uint16_t minutes) {
        return minutes == kUnavailable ? std::string("Unavailable") : format("%u min", minutes);
    };
    // A time of 0 reads "N/A " for OEM 6 and "0 min" for the others.
    std::string toFull = timeText(capacityInfo.averageTimeToFull);
    if (capacityInfo.averageTimeToFull == 0 && oem == 6)
        toFull = "N/A ";
    addRow("Relative State of Charge", format("%u%%", capacityInfo.relativeStateOfCharge));
    addRow("Absolute State of charge", format("%u%%", capacityInfo.absoluteStateOfCharge));
    addRow("Remaining Capacity", format("%u mAh", capacityInfo.remainingCapacity));
    addRow("Full Charge Capacity", format("%u mAh", capacityInfo.fullChargeCapacity));
    addRow("Run time to empty", timeText(capacityInfo.runTimeToEmpty));
    addRow("Average time to empty", timeText(capacityInfo.averageTimeToEmpty));
    addRow("Average Time to full", toFull);
    addRow("Cycle Count", format("%u", capacityInfo.cycleCount));
}

void SwBbuCp::addModulePageRows(const HX_BBU_MODULE_INFO& page, const char* prefix) {
    DebugScope scope("SwBbuCp::addModulePageRows");
    std::string p(prefix);
    char text[64];
    // The two characters are printed as they stand, not as a number: '1' and '2' give 0x12, and
    // two NULs give 0x0. The buffer is shared with the rows below, so the result is returned as a
    // string of its own.
    auto version = [&text](const char* chars) {
        uint16_t raw = loadLe16(reinterpret_cast<const uint8_t*>(chars));
        if (raw == 0)
            return std::string("0x0");
        snprintf(text, sizeof(text), "0x%c%c", chars[0], chars[1]);
        return std::string(text);
    };
    // Fixed character counts: a NUL among them ends the visible text.
    auto chars = [](const char* from, size_t count) { return std::string(from, strnlen(from, count)); };
    addRow(p + "BatversionNo", version(page.batVersion));
    // The bytes appear in stored order: 0x0A and 0x1B give 0x0a1b.
    snprintf(text, sizeof(text), "0x%02x%02x", page.serialNo[0], page.serialNo[1]);
    addRow(p + "SerialNo", text);
    // The date is packed: day in bits 0 to 4, month in bits 5 to 8, years since 1980 in the seven
    // bits above. 0x586F holds 15, 3 and 44 and prints as 15/03/2024.
    snprintf(text, sizeof(text), "%02d/%02d/%d", page.mfgDate & 0x1F, (page.mfgDate >> 5) & 0xF,
             1980 + ((page.mfgDate >> 9) & 0x7F));
    addRow(p + " Date of Manufacture", text);
    addRow(p + "PcbAssmNo", chars(page.pcbAssmNo, sizeof(page.pcbAssmNo)));
    addRow(p + "PCBversionNo", version(page.pcbVersion));
    // Both pages show the pack assembly number of the capacitor page.
    addRow(p + "BatPackAssmNo", moduleInfo2Ok
                                    ? chars(moduleInfo2.batPackAssmNo, sizeof(moduleInfo2.batPackAssmNo))
                                    : std::string());
}

void SwBbuCp::printBbuDesignInfo() {
    DebugScope scope("SwBbuCp::printBbuDesignInfo");
    // The length is given because the eight characters need no NUL after them. A leading NUL marks
    // an empty field, which is also what a failed fetch leaves.
    std::string batteryFru = mfgInfo2.batteryFru[0] ? std::string(mfgInfo2.batteryFru, 8) : "N/A";
    std::string zvmFru = mfgInfo2.zvmFru[0] ? std::string(mfgInfo2.zvmFru, 8) : "N/A";
    char date[40];
    // Day and month lie in the same bits as on the module pages, but the bits above them are
    // printed as the year with nothing added.
    snprintf(date, sizeof(date), "%02u/%02u/%u", designInfo.mfgDate & 0x1F, (designInfo.mfgDate >> 5) & 0xF,
             (designInfo.mfgDate >> 9) & 0xFFFF);
    std::string name = field(designInfo.manufactureName, sizeof(designInfo.manufactureName));
    std::string device = field(designInfo.deviceName, sizeof(designInfo.deviceName));
    // Both branches show a design capacity from the same field, in mAh for a battery and in J for
    // a module.
    if (bbuStatus.batteryType != kTypeModule) {
        addRow("Date of Manufacture", date);
        addRow("Design Capacity", format("%u mAh", designInfo.designCapacity));
        addRow("Design Voltage", format("%u mV", designInfo.designVoltage));
        addRowNum("Specification Info", designInfo.specificationInfo);
        addRowNum("Serial Number", designInfo.serialNumber);
        // Printed in hexadecimal without a prefix: 0x1A2B reads 1A2B.
        addRow("Pack Stat Configuration", format("%0X", designInfo.packStatConfiguration));
        addRow("Manufacture Name", name);
        addRow("Device Name", device);
        addRow("Device Chemistry", field(designInfo.deviceChemistry, sizeof(designInfo.deviceChemistry)));
        addRow("Battery FRU", batteryFru);
        addRowNum("Transparent Learn", designInfo.transparentLearn);
        addRowNum("App Data", designInfo.appData);
    } else {
        addRow("Date of Manufacture", date);
        addRowNum("Serial Number", designInfo.serialNumber);
        addRow("Manufacture Name", name);
        addRow("Design Capacity", format("%u J", designInfo.designCapacity));
        addRow("Device Name", device);
        addRow("zvmFru", zvmFru);
        uint64_t unused = 0, flashMb = 0;
        char size[64] = "N/A";
        // The size text stays N/A without an adapter or when the call fails. Otherwise the
        // reported value is multiplied by 1024 for formatSize, so 16 is passed as 16384.
        if (adapter && adapter->adpFlashErase(&unused, 0, &flashMb) == 0)
            formatSize(flashMb * 1024, size);
        addRow("Ferrix Flash Size", size);
        // The prefixes keep the equal labels of the two pages apart, since both go into the same
        // section.
        if (moduleInfo1Ok)
            addModulePageRows(moduleInfo1, "zvm");
        if (moduleInfo2Ok)
            addModulePageRows(moduleInfo2, "scap");
    }
    // Shown for batteries and modules alike, and left out when the field is empty.
    if (designInfo.moduleVersion[0] != 0)
        addRow("Module Version", field(designInfo.moduleVersion, sizeof(designInfo.moduleVersion)));
    publish(isFQ ? "Design_Info" : "BBU_Design_Info");
}
