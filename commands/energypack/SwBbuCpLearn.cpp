// The energy-pack properties, gas-gauge, learn and mode views.
#include <cstdio>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "commands/energypack/SwBbuCp.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "output/DebugScope.h"
#include "output/SizeFormat.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"
#include "transport/ReadLengths.h"

namespace {

// Turns records already held in the object into the properties and learn sections, and sends
// further commands for the gas-gauge and mode views. Rows are gathered with addRow and handed over
// by publish, except in the mode view, which builds its own object from a heap buffer that
// getBBUModeList fills and the view deletes. When the gas-gauge or mode view fails, it leaves its
// text in messageText and returns the status for process to report.
const uint32_t kLastLearnUnknown = 1;
const uint32_t kLastLearnNoTime = 0xFFFFFFFFu;
// The largest list the firmware can describe in one transfer.
const uint32_t kMaxModes = (0xFFFFu - 4) / sizeof(HX_BBU_MODE_ENTRY);

// Hours other than 24 and 48 read as 12+; the caller adds the unit.
const char* retentionWord(uint8_t hours) {
    return hours == 24 ? "24+" : hours == 48 ? "48+" : "12+";
}

const char* serviceLifeWord(uint8_t code) {
    return code == 3 ? "balanced" : code == 5 ? "best" : "moderate";
}

// The transparent flag matters in mode 0 alone. Mode 1 and values above 2 read as Disabled.
const char* learnModeWord(uint8_t mode, bool transparent) {
    if (mode == 0)
        return transparent ? "Transparent" : "Enabled";
    return mode == 2 ? "Warn via Event" : "Disabled";
}

} // namespace

int SwBbuCp::handleGetBbuProperties() {
    DebugScope scope("SwBbuCp::handleGetBbuProperties");
    printBbuProperties();
    return scope.exit(0);
}

// "Completed, ..." text of a last successful learn time that is not 0.
static std::string lastLearnText(uint32_t value, std::string (*local)(uint32_t)) {
    // Both marker values have to be caught before the conversion, which would turn 1 into a time
    // one second past the start of 2000. The conversion comes in as a pointer because
    // localTimeText is a protected member that this free function cannot name.
    if (value == kLastLearnUnknown)
        return "Unknown";
    if (value == kLastLearnNoTime)
        return "Completed, time unknown";
    return "Completed, " + local(value);
}

void SwBbuCp::printBbuProperties() {
    DebugScope scope("SwBbuCp::printBbuProperties");
    // After a failed fetch the record is all zeros, which would print as real settings, so the
    // whole section is left out.
    if (!stat_hx_bbu_properties)
        return;
    uint8_t mode = bbuProperties.autoLearnMode;
    char next[50];
    if (mode == 0 || mode == 2)
        getFwTimeString(bbuProperties.nextLearnTime, next);
    else
        strcpy(next, "None");
    char text[128];
    if (mode == 1) {
        addRow("Auto Learn Period", "None");
    } else {
        // The day count is cut to whole days while the seconds stay exact: 2592000 gives 30d,
        // 100000 gives 1d.
        snprintf(text, sizeof(text), "%ud (%u seconds)", bbuProperties.autoLearnPeriod / 86400,
                 bbuProperties.autoLearnPeriod);
        addRow("Auto Learn Period", text);
    }
    // OEM 2 gets no such row. The time is the plain calendar text of getFwTimeString, while the
    // last learn time below goes through localTimeText.
    if (oemId != 2) {
        if (mode != 1 && bbuProperties.nextLearnTime != 0)
            snprintf(text, sizeof(text), "%s (%u seconds)", next, bbuProperties.nextLearnTime);
        else
            snprintf(text, sizeof(text), "%s ", next);
        addRow("Next Learn time", text);
    }
    snprintf(text, sizeof(text), "%u hour(s)", bbuProperties.learnDelayInterval);
    addRow("Learn Delay Interval", text);
    addRow("Auto-Learn Mode", learnModeWord(mode, designInfo.transparentLearn != 0));
    if (bbuProperties.lastSuccessfulLearnTime != 0)
        addRow("Last Successful Learn Time",
               lastLearnText(bbuProperties.lastSuccessfulLearnTime, &localTimeText));
    // designInfo is zeroed when its fetch fails, so the row is absent then too.
    if (bbuStatus.batteryType == 5 && designInfo.designMode != 0) {
        snprintf(text, sizeof(text), "%u", bbuProperties.bbuMode);
        addRow("BBU Mode", text);
    }
    publish(isFQ ? "Properties" : "BBU_Properties");
}

int SwBbuCp::handleGetGasGaugeEEPData(CpController* controller, KeyValueView& options) {
    DebugScope scope("SwBbuCp::handleGetGasGaugeEEPData");
    return scope.exit(printGaugeEEPData(controller, options));
}

int SwBbuCp::printGaugeEEPData(CpController* controller, KeyValueView& options) {
    DebugScope scope("SwBbuCp::printGaugeEEPData");
    KeyValue* offsetOption = options.get(TOKEN_OFFSET, 0);
    KeyValue* countOption = options.get(TOKEN_NUMBYTES, 0);
    // Only the low 16 bits of the offset are kept: 0x10010 becomes 0x10. A missing offset or byte
    // count is sent as 0.
    uint16_t offset =
        offsetOption ? static_cast<uint16_t>(hexToU64(offsetOption->getValueCStr()) & 0xFFFF) : 0;
    uint32_t count = countOption ? static_cast<uint32_t>(countOption->getIntValue()) : 0;
    uint8_t reply[9];
    memset(reply, 0, sizeof(reply));
    Controller* ctrl = controller ? controller->getController() : nullptr;
    DcmdQmxDpPrvParams params(HX_DCMD_CTRL_GG_EEPROM_GET, 1, offset, count, reply, sizeof(reply), 0, 0);
    params.setBufferSize(sizeof(reply));
    int status = ctrl ? static_cast<int>(ctrl->execute(&params)) : -1;
    // The text is only stored here; process prints it together with the status.
    if (status != 0) {
        messageText = "BBU GasGuage not supported.";
        return scope.exit(status);
    }
    char text[16];
    // The value is the 16-bit little-endian number in the last two of the nine reply bytes: 0x34
    // 0x12 prints as 4660.
    snprintf(text, sizeof(text), " %u", static_cast<unsigned>(loadLe16(reply + 7)));
    addRow("Data Received (in decimal) = ", text);
    publish("GasGauge");
    return scope.exit(0);
}

// Works in two steps: the probe gives the entry count, then a buffer of exactly that size takes
// the whole answer. *list is written on success alone and then belongs to the caller, so a caller
// that deletes it in every case has to start from nullptr.
int SwBbuCp::getBBUModeList(CpController* controller, uint8_t** list) {
    DebugScope scope("SwBbuCp::getBBUModeList");
    HX_BBU_MODE_LIST probe;
    memset(&probe, 0, sizeof(probe));
    uint32_t moved = 0;
    int status = static_cast<int>(sendCmd(HX_DCMD_BBU_MODES_GET, &probe, controller, sizeof(probe), &moved));
    if (status != 0)
        return scope.exit(status);
    if (!modeListHoldsCount(moved))
        return scope.exit(-1); // not even the count came back
    // A count that no transfer can carry is a broken record, not a length to wrap.
    if (probe.count > kMaxModes)
        return scope.exit(-1);
    uint32_t count = probe.count;
    // The limit above is 65531 / 8 = 8191 for 8-byte entries, and 4 + 8 * 8191 = 65532 still fits
    // in 16 bits. A count of 0 is allowed and gives a list of 4 bytes.
    uint32_t length = 4 + 8 * count;
    uint8_t* buffer = new (std::nothrow) uint8_t[length];
    if (!buffer)
        return scope.exit(-1);
    memset(buffer, 0, length);
    Controller* ctrl = controller ? controller->getController() : nullptr;
    DcmdQmxDpParams params(HX_DCMD_BBU_MODES_GET, 0, 0, 0, buffer, length, 0, 0);
    params.setBufferSize(length);
    status = ctrl ? static_cast<int>(ctrl->execute(&params)) : -1;
    const uint32_t claimed = loadLe32(buffer);
    // printBbuModes loops up to the count stored in the list itself, so one larger than the buffer
    // was sized for would take it past the end. A smaller count is accepted.
    if (status == 0 && claimed > count)
        status = -1; // the list now claims more entries than were read
    if (status == 0 && !params.answerHolds(length))
        status = static_cast<int>(kStatusShortRead); // the entries past the cut would read as zeroed modes
    if (status != 0) {
        delete[] buffer;
        return scope.exit(status);
    }
    *list = buffer;
    return scope.exit(0);
}

// Needs a list from getBBUModeList, which has checked the stored count against the buffer; nothing
// else bounds the loop.
void SwBbuCp::printBbuModes(const uint8_t* list) {
    DebugScope scope("SwBbuCp::printBbuModes");
    json::Object modes;
    const uint32_t count = loadLe32(list);
    for (uint32_t i = 0; i < count; ++i) {
        const HX_BBU_MODE_ENTRY* entry = reinterpret_cast<const HX_BBU_MODE_ENTRY*>(list + 4 + 8 * i);
        char name[16], text[160];
        snprintf(name, sizeof(name), "Mode-%d", entry->mode);
        // Retention 48, flag bit 0 set and service life 5 give "48+ Hrs retention with a
        // transparent learn cycle and best service life."
        snprintf(text, sizeof(text), "%s Hrs retention with a %s learn cycle and %s service life.",
                 retentionWord(entry->retention), (entry->flags & 1) ? "transparent" : "non-transparent",
                 serviceLifeWord(entry->serviceLife));
        modes[name] = json::String(text);
    }
    (*responseObject)["Available BBU Modes"] = modes;
}

int SwBbuCp::handleShowAvailableBbuModes(CpController* controller) {
    DebugScope scope("SwBbuCp::handleShowAvailableBbuModes");
    *operationName = "Get BBU Modes";
    // A failed properties fetch leaves the record zeroed and ends here as well.
    if (bbuProperties.bbuMode == 0) {
        messageText = "Undefined BBU Modes.";
        return scope.exit(-1);
    }
    uint8_t* list = nullptr;
    // The mask keeps the low byte, so a -1 becomes 255 and falls into the last branch.
    int status = getBBUModeList(controller, &list) & 0xFF;
    if (status == 2) {
        messageText = "BBU Mode Information not available.";
    } else if (status == 0) {
        printBbuModes(list);
    } else {
        messageText = "Get BBU Mode Failed.";
    }
    // After a failure list is still nullptr, for which delete[] does nothing.
    delete[] list;
    return scope.exit(status);
}

int SwBbuCp::handleShowBbuLearn() {
    DebugScope scope("SwBbuCp::handleShowBbuLearn");
    valueText.clear();
    *operationName = isFQ ? "Get Ferrix Learn" : "Get BBU Learn";
    uint8_t type = bbuStatus.batteryType;
    uint8_t mode = bbuProperties.autoLearnMode;
    bool transparent = designInfo.transparentLearn != 0;
    // The type2 detail is read for type 2 alone. Such a pack without learn mode support gets the
    // row in mode 0 and no row in other modes; the other types get it in any mode.
    if (type != 2 || bbuStatus.detail.type2.autoLearnModeSupport != 0)
        addRow("Auto Learn Mode", learnModeWord(mode, transparent));
    else if (mode == 0)
        addRow("Auto Learn Mode", learnModeWord(0, transparent));
    // No scheduled learn (mode off, or a next-learn time of 0) reads "None", not the epoch.
    if (mode != 0 || bbuProperties.nextLearnTime == 0 || !stat_hx_bbu_properties)
        addRow("Schedule Time", "None");
    else
        addRow("Schedule Time", localTimeText(bbuProperties.nextLearnTime));
    uint32_t period = bbuProperties.autoLearnPeriod;
    char text[64];
    // A period of 2592000 seconds holds 4 full weeks of 604800, and its 30 days modulo 7 leave 2
    // days.
    snprintf(text, sizeof(text), "%u Weeks %u Days", (period / 604800) & 0xFF, (period / 86400) % 7);
    addRow("Interval", text);
    // Bit 6 of the firmware status word tells that a learn cycle is running.
    addRow("Learn Cycle Active", (bbuStatus.fwStatus & (1u << 6)) ? "Yes" : "No");
    if (bbuProperties.lastSuccessfulLearnTime != 0)
        addRow("Last Successful Learn status",
               lastLearnText(bbuProperties.lastSuccessfulLearnTime, &localTimeText));
    publish(isFQ ? "Ferrix Learn" : "BBU Learn");
    return scope.exit(0);
}
