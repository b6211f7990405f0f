// The diagnostic forms of the drive status display: the firmware's error
// counters of a drive and of its slot (also for a slot without a drive), the
// PHY event counters the drive keeps itself (SATA log 0x11, SAS port page
// 0x18), and the raw SMART data of a SATA drive.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "commands/drives/ShowDrvOpStatus.h"
#include "dispatch/CpController.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

const uint32_t kRuleFailure = static_cast<uint32_t>(-1);
const size_t kErrorStatsSize = 516;
const size_t kLogSize = 512;
const size_t kSmartSize = 512;
const uint8_t kIntfSas = 2;
const uint8_t kIntfSata = 3;

struct PhyEventName {
    uint32_t id;
    const char* text;
};

const PhyEventName gSataPhyEventNames[] = {
    {0x002, "Response for data FIS"},
    {0x003, "Response for device-to-host data FIS"},
    {0x004, "Response for host-to-device data FIS"},
    {0x005, "Response for non-data FIS"},
    {0x006, "Response for device-to-host non-data FIS"},
    {0x007, "Response for host-to-device non-data FIS"},
    {0x008, "Device-to-host non-data FIS retries"},
    {0x009, "Transition from drive PHYRDY to drive PHYRDYn"},
    {0x00A, "Signature device-to-host register FISes due to COMRESET"},
    {0x00B, "CRC errors within host-to-device FIS"},
    {0x00D, "Non CRC errors within host-to-device FIS"},
    {0x00F, "Response for host-to-device data FIS, CRC"},
    {0x010, "Response for host-to-device data FIS, non-CRC"},
    {0x012, "Response for host-to-device non-data FIS, CRC"},
    {0x013, "Response for host-to-device non-data FIS, non-CRC"},
    {0xC00, "PM: host-to-device non-data FIS, R_ERR(p) due to collision"},
    {0xC01, "PM: signature register - device-to-host FISes"},
    {0xC02, "PM: corrupts CRC propagation of device-to-host FISes"},
    {0, nullptr},
};

// The decimal text of a little-endian unsigned number of any length.
std::string decimalOf(const uint8_t* bytes, size_t length) {
    std::vector<uint8_t> digits(bytes, bytes + length); // little-endian, divided in place
    std::string text;
    bool nonZero = true;
    while (nonZero) {
        unsigned remainder = 0;
        nonZero = false;
        for (size_t i = digits.size(); i-- > 0;) {
            unsigned value = (remainder << 8) | digits[i];
            digits[i] = static_cast<uint8_t>(value / 10);
            remainder = value % 10;
            nonZero = nonZero || digits[i] != 0;
        }
        text.insert(text.begin(), static_cast<char>('0' + remainder));
    }
    return text;
}

// The SAS port page's descriptor counters (big-endian u32 at these offsets).
const struct {
    const char* name;
    size_t at;
} kSasPhyCounters[] = {
    {"InvalDwdCnt", 32},
    {"RungDispartyErrCnt", 36},
    {"LosOfDwrdSynCnt", 40},
    {"PhyResetPrbCnt", 44},
};
const size_t kSasDescriptorRead = 48; // the bytes of a descriptor that are read
const size_t kSasFirstDescriptor = 12;

uint32_t loadBe32(const uint8_t* at) {
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | at[3];
}

} // namespace

const char* ShowDrvOpStatus::getPhyEventCounterName(uint16_t id) {
    DebugScope scope("ShowDrvOpStatus::getPhyEventCounterName");
    for (const PhyEventName* row = gSataPhyEventNames; row->text; ++row) {
        if (row->id == (id & 0x0FFFu))
            return row->text;
    }
    return nullptr;
}

std::string ShowDrvOpStatus::getPhyErrorCountersLegend() {
    DebugScope scope("ShowDrvOpStatus::getPhyErrorCountersLegend");
    return "PhyNO-Phy Number |InvalDwdCnt-Invalid dword count |\nRungDispartyErrCnt-Running Disparity count "
           "|LosOfDwrdSynCnt-Loss of dword count |\nPhyResetPrbCnt-Phy reset prob count\n";
}

void ShowDrvOpStatus::showEmptySlotCounters(CommandContext& context) {
    DebugScope scope("ShowDrvOpStatus::showEmptySlotCounters");
    const uint8_t count = static_cast<uint8_t>(slots ? slots->getCount() : 0);
    *operationName = "Show Drive/Cable Error Counters";
    const uint8_t ctrl = getCtrlIndex();
    for (uint8_t i = 0; i < count; ++i) {
        const EnclSlotId* entry = slots->get(i);
        const uint16_t encl = entry->getEnclId();
        const uint8_t slot = entry->getSlot();
        char name[64];
        memset(name, 0, sizeof(name));
        formatDriveName(name, sizeof(name), ctrl, encl, slot);
        debugLog(3, "ShowDrvOpStatus::process processing for drive=%s", name);
        uint8_t stats[kErrorStatsSize];
        memset(stats, 0, sizeof(stats));
        HX_DCMD_MBOX mbox;
        memset(&mbox, 0, sizeof(mbox));
        mbox.b[1] = 2; // by slot
        storeLe16(mbox.b + 2, slot);
        storeLe16(mbox.b + 4, encl);
        DcmdQmxDpParams params(HX_DCMD_PD_ERROR_STATS, mbox, stats, sizeof(stats));
        const uint8_t status = static_cast<uint8_t>(context.wrapper->getController()->execute(&params));
        debugLog(3, "ShowDrvOpStatus::process get DCMD_PD_ERROR_STATS=%d", status);
        char message[256];
        memset(message, 0, sizeof(message));
        if (status == 0) {
            snprintf(message, sizeof(message), "-");
            json::Object row;
            row["Drive"] = json::String(name);
            row["Error counter for Drive"] = json::String("-");
            row["Error counter for Slot"] = json::Number(loadLe16(stats + 4 + 2 * slot));
            errorCounters.Insert(row);
        } else {
            getFWErrorMsg(status, message);
            overall = status;
        }
        crtDtldStatusForPdOp(name, message, status);
    }
}

DriveLoopCp::DriveStep ShowDrvOpStatus::showErrorCounters(Drive& drive) {
    DebugScope scope("ShowDrvOpStatus::showErrorCounters");
    uint32_t driveCounter = 0;
    uint32_t slotCounter = 0;
    const uint8_t status =
        static_cast<uint8_t>(drive.pd->getDrvPhyErrorCounters(&driveCounter, &slotCounter));
    if (status == 0) {
        json::Object row;
        row["Drive"] = json::String(drive.name);
        row["Error counter for Drive"] = json::Number(static_cast<long>(driveCounter));
        row["Error counter for Slot"] = json::Number(static_cast<long>(slotCounter));
        errorCounters.Insert(row);
    } else {
        overall = status;
    }
    crtDtldStatusForPdOp(drive.name, "-", status);
    return kNextDrive;
}

DriveLoopCp::DriveStep ShowDrvOpStatus::showPhyErrorCounters(Drive& drive, json::Object& row) {
    DebugScope scope("ShowDrvOpStatus::showPhyErrorCounters");
    uint8_t intf = 0;
    if (drive.pd->getDeviceInterface(&intf) != 0)
        intf = 0;
    if (intf != kIntfSas && intf != kIntfSata) {
        crtDtldStatusForPdOp(drive.name, "phy error counters is not supported for the device", kRuleFailure);
        overall = 0xFF;
        return kNextDrive;
    }
    void* buffer = nullptr;
    const uint8_t status = static_cast<uint8_t>(drive.pd->getDrvErrCounters(&buffer));
    if (status != 0 || !buffer) {
        delete[] static_cast<uint8_t*>(buffer);
        crtDtldStatusForPdOp(drive.name, "failed reading drive phy error counters", status);
        overall = 0xFF;
        return kNextDrive;
    }
    const uint8_t* log = static_cast<const uint8_t*>(buffer);
    if (intf == kIntfSata)
        showSataPhyEvents(drive, log);
    else
        showSasPhyCounters(drive, log, row);
    delete[] static_cast<uint8_t*>(buffer);
    return kNextDrive;
}

void ShowDrvOpStatus::showSataPhyEvents(const Drive& drive, const uint8_t* log) {
    DebugScope scope("ShowDrvOpStatus::showSataPhyEvents");
    json::Object counters;
    json::Array details;
    bool anyDetail = false;
    // Entries: an identifier word (bits 0-11 id, 12-14 value length in words,
    // 15 vendor-specific), then the value; a word of 0 ends the list. An entry
    // that would run past the log ends the walk.
    for (size_t at = 4; at + 2 <= kLogSize;) {
        const uint16_t word = loadLe16(log + at);
        if (word == 0)
            break;
        const size_t length = 2u * ((word >> 12) & 0x7u);
        const uint8_t vendor = static_cast<uint8_t>(word >> 15);
        const uint16_t id = word & 0x0FFFu;
        if (at + 2 + length > kLogSize)
            break;
        const uint8_t* value = log + at + 2;
        const char* name = vendor ? nullptr : getPhyEventCounterName(id);
        if (name) {
            counters[name] = json::String(decimalOf(value, length < 8 ? length : 8));
        } else if (id != 1) {
            anyDetail = true;
            char idText[16];
            snprintf(idText, sizeof(idText), "0x%x", id);
            char valueText[48];
            snprintf(valueText, sizeof(valueText), "%4s", decimalOf(value, length).c_str());
            json::Object detail;
            detail["ID"] = json::String(idText);
            detail["Vendor"] = json::Number(vendor);
            detail["Data Length"] = json::Number(static_cast<long>(length));
            detail["Value"] = json::String(valueText);
            details.Insert(detail);
        }
        at += 2 + length;
    }
    if (anyDetail)
        counters["Details"] = details;
    (*responseObject)[drive.name] = counters;
}

void ShowDrvOpStatus::showSasPhyCounters(const Drive& drive, const uint8_t* page, json::Object& row) {
    DebugScope scope("ShowDrvOpStatus::showSasPhyCounters");
    const uint8_t phys = page[11];
    json::Array list;
    // Descriptors past the page's 512 bytes are not read.
    size_t at = kSasFirstDescriptor;
    for (uint8_t i = 0; i < phys && at + kSasDescriptorRead <= kLogSize; ++i) {
        row["PhyNo"] = json::Number(i);
        // Unsigned 64-bit numbers: a counter of 2^31 or more stays whole in 32-bit builds.
        for (const auto& counter : kSasPhyCounters)
            row[counter.name] = json::Number64(loadBe32(page + at + counter.at));
        list.Insert(row);
        at += 4u + page[at + 3];
    }
    (*responseObject)[drive.name] = list;
    if (list.Size() > 0)
        legend = 1;
}

DriveLoopCp::DriveStep ShowDrvOpStatus::showSmart(Drive& drive) {
    DebugScope scope("ShowDrvOpStatus::showSmart");
    uint8_t smart[kSmartSize + 8];
    memset(smart, 0, sizeof(smart));
    uint8_t intf = 0;
    if (drive.pd->getDeviceInterface(&intf) != 0)
        intf = 0;
    if (intf != kIntfSata) {
        crtDtldStatusForPdOp(drive.name, "Command is supported for SATA drives only", kRuleFailure);
        overall = 0xFF;
        return kNextDrive;
    }
    const std::string title = std::string("Smart Data Info ") + drive.name;
    const uint32_t status = drive.pd->PdSmartInfo(smart, kSmartSize);
    if (status == 0) {
        std::string dump;
        dump.reserve(3 * kSmartSize);
        for (size_t i = 0; i < kSmartSize; ++i) {
            char byte[4];
            snprintf(byte, sizeof(byte), "%02x ", smart[i]);
            dump += byte;
        }
        (*responseObject)[title] = json::String(dump, 1);
    }
    *operationName = "Show Drive Smart Info";
    char message[256];
    memset(message, 0, sizeof(message));
    getFWErrorMsg(status, message);
    crtDtldStatusForPdOp(drive.name, message, status);
    if (status != 0)
        overall = static_cast<uint8_t>(status);
    return kNextDrive;
}

int ShowDrvOpStatus::replyDrives(CommandContext&) {
    DebugScope scope("ShowDrvOpStatus::replyDrives");
    if (errorCounters.Size() > 0)
        (*responseObject)["Error Counters"] = errorCounters;
    if (legend)
        (*responseObject)["Legacy Message"] = json::String(getPhyErrorCountersLegend());
    return scope.exit(handleOuput(overall, ""));
}
