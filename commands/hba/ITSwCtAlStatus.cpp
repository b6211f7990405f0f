// Show all on a host bus adapter: the adapter's state and make ("Status",
// "Supported Adapter Operations", "HwCfg") and its enclosures.
#include <cstdio>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/ITShwEncCp.h"
#include "commands/hba/ITSwCtAlCp.h"
#include "output/DebugScope.h"
#include "transport/ITUtils.h"
#include "transport/abi/HxLibRecords.h"

namespace {

// A yes/no or present/absent row: one bit of one byte of the controller information.
struct FlagRow {
    // The key under which the result is stored in the output object.
    const char* member;
    // Counted in bytes from the start of the controller information.
    uint32_t offset;
    // Selects the flag within that byte; neighbouring rows often share an offset and differ only
    // here.
    uint8_t mask;
};

// Tests each row's bit and stores one of two words under the row's name. With 0x14 at offset 1528,
// mask 0x10 gives the set word. rows arrives as a bare pointer, so count must match the real
// length of the table.
void addFlagRows(ByteReader& ci, const FlagRow* rows, size_t count, json::Object* out,
                 const char* set = "Yes", const char* clear = "No") {
    DebugScope scope("addFlagRows");
    for (size_t i = 0; i < count; ++i)
        (*out)[rows[i].member] = json::String((ci.u8(rows[i].offset) & rows[i].mask) ? set : clear);
}

} // namespace

uint32_t ITSwCtAlCp::getShowStatus(uint8_t type, uint32_t ctrlId, json::Object* section) {
    DebugScope scope("ITSwCtAlCp::getShowStatus");
    CtrlInfo info;
    if (uint32_t status = readCtrlInfo(type, ctrlId, &info))
        return scope.exit(status);
    ByteReader ci = info.reader();
    json::Object& out = *section;
    // Not read from a field: getting this far means the controller information was read, and a
    // failed read has already returned its status without writing a row.
    out["Controller Status"] = json::String("OK");
    out["Memory Correctable Errors"] = json::Number(ci.u16(1492));
    out["Memory Uncorrectable Errors"] = json::Number(ci.u16(1494));
    static const FlagRow kRows[] = {{"Bios was not detected during boot", 1528, 0x10},
                                    {"Controller has booted into safe mode", 1529, 0x04}};
    addFlagRows(ci, kRows, sizeof(kRows) / sizeof(kRows[0]), section);
    return scope.exit(0u);
}

// The rows come from three tables and not one, because the middle group depends on a bit of the
// adapter. All are tested against a single read of the controller information.
uint32_t ITSwCtAlCp::getShowSupportedAdpOperations(uint8_t type, uint32_t ctrlId, json::Object* section) {
    DebugScope scope("ITSwCtAlCp::getShowSupportedAdpOperations");
    CtrlInfo info;
    if (uint32_t status = readCtrlInfo(type, ctrlId, &info))
        return scope.exit(status);
    ByteReader ci = info.reader();
    static const FlagRow kBefore[] = {
        {"Alarm Control", 1504, 0x20},
        {"Cluster Support", 1504, 0x40},
        {"Self Diagnostic", 1505, 0x10},
        {"Deny SCSI Passthrough", 1505, 0x80},
        {"Deny SMP Passthrough", 1506, 0x01},
        {"Deny STP Passthrough", 1506, 0x02},
        {"Support more than 8 Phys", 1506, 0x04},
        {"FW and Event Time in GMT", 1506, 0x08},
        {"Support Enclosure Enumeration", 1506, 0x20},
        {"Support Allowed Operations", 1506, 0x40},
        {"Support Multipath", 1507, 0x01},
        {"Support Security", 1507, 0x04},
        {"Support Config Page Model", 1507, 0x08},
        {"Support the OCE without adding drives", 1507, 0x10},
        {"support EKM", 1507, 0x20},
        {"Snapshot Enabled", 1507, 0x40},
        {"Support PI", 1956, 0x01},
    };
    // The protection-information types only when protection information is supported.
    static const FlagRow kPiTypes[] = {
        {"Support LDPI Type1", 1956, 0x02},
        {"Support LDPI Type2", 1956, 0x04},
        {"Support LDPI Type3", 1956, 0x08},
    };
    // Kept apart from kBefore so that these rows are added after the optional protection types.
    // Its first entry shares byte 1956 with them.
    static const FlagRow kAfter[] = {
        {"Support Shield State", 1956, 0x20}, {"Support Set Link Speed", 1957, 0x02},
        {"Support JBOD", 1957, 0x08},         {"Real Time Scheduler", 1957, 0x80},
        {"Support Reset Now", 1958, 0x01},    {"Support Emulated Drives", 1958, 0x02},
    };
    addFlagRows(ci, kBefore, sizeof(kBefore) / sizeof(kBefore[0]), section);
    // The same bit as the "Support PI" row. When it is clear, the three type rows are left out
    // altogether and not shown as "No". A byte of 0x05 gives "Support PI" Yes, Type1 No, Type2 Yes
    // and Type3 No.
    if (ci.u8(1956) & 0x01)
        addFlagRows(ci, kPiTypes, sizeof(kPiTypes) / sizeof(kPiTypes[0]), section);
    addFlagRows(ci, kAfter, sizeof(kAfter) / sizeof(kAfter[0]), section);
    return scope.exit(0u);
}

// Sizes in the text rows carry their unit in the value, while the Cindrel, cache and temperature
// rows are plain numbers with the unit in the member name.
uint32_t ITSwCtAlCp::getShowHwConfig(uint8_t type, uint32_t ctrlId, json::Object* section) {
    DebugScope scope("ITSwCtAlCp::getShowHwConfig");
    CtrlInfo info;
    if (uint32_t status = readCtrlInfo(type, ctrlId, &info))
        return scope.exit(status);
    ByteReader ci = info.reader();
    json::Object& out = *section;
    char text[40];
    // The precision limits the revision to two characters, and the leading space is part of the
    // value shown.
    snprintf(text, sizeof(text), " %.2s", ci.text(10, 2).c_str());
    out["ChipRevision"] = json::String(text);
    out["BatteryFRU"] = json::String("N/A");
    out["Front End Port Count"] = json::Number(ci.u8(39));
    out["Backend Port Count"] = json::Number(ci.u8(111));
    // A table of one row, so that addFlagRows can supply the wording. The count passed below is a
    // literal 1 and has to be raised if a row is added.
    static const FlagRow kDebugger[] = {{"Serial Debugger", 1456, 0x08}};
    addFlagRows(ci, kDebugger, 1, section, "Present", "Absent");
    // The field already counts in the unit printed, so nothing is scaled: 32 shows as "32KB". The
    // two MB rows below work the same way.
    snprintf(text, sizeof(text), "%dKB", ci.u16(1486));
    out["NVRAM Size"] = json::String(text);
    snprintf(text, sizeof(text), "%dMB", ci.u16(1490));
    out["Flash Size"] = json::String(text);
    snprintf(text, sizeof(text), "%dMB", ci.u16(1488));
    out["On Board Memory Size"] = json::String(text);
    // The expander bit shares byte 1456 with the serial debugger bit above; only the mask tells
    // them apart.
    static const FlagRow kPresence[] = {{"On Board Expander", 1456, 0x80},
                                        {"Temperature Sensor for ROC", 1457, 0x04},
                                        {"Temperature Sensor for Controller", 1457, 0x08}};
    addFlagRows(ci, kPresence, sizeof(kPresence) / sizeof(kPresence[0]), section, "Present", "Absent");
    out["Current Size of Cindrel (GB)"] = json::Number(ci.u16(1938));
    out["Current Size of FW Cache (MB)"] = json::Number(ci.u16(1954));
    out["ROC temperature(Degree Celcius)"] = json::Number(ci.u8(1993));
    return scope.exit(0u);
}

// Writes straight into the response and not into a section. An adapter without enclosures is a
// success: the status is 0 and the "Enclosure Information" member is simply absent.
uint32_t ITSwCtAlCp::getShowEnclosureInfo(uint8_t type, uint32_t ctrlId, json::Object* response) {
    DebugScope scope("ITSwCtAlCp::getShowEnclosureInfo");
    // The list lives on the heap and is value-initialised before the library fills it. With
    // std::nothrow a failed allocation gives null, which becomes the kNoRequest status instead of
    // an exception.
    std::unique_ptr<HX_ENCL_LIST> list(new (std::nothrow) HX_ENCL_LIST());
    if (!list)
        return scope.exit(static_cast<uint32_t>(ITUtils::kNoRequest));
    uint32_t status = static_cast<uint32_t>(ITUtils::GetEnclListFunc(type, list.get(), ctrlId));
    if (status != 0)
        return scope.exit(status);
    // The list holds 32 entries; a larger count reads no further.
    const int32_t count = static_cast<int32_t>(list->count);
    json::Array rows;
    // Both bounds are compared as signed numbers. A count of 40 stops after 32 entries, and a
    // count with its top bit set turns negative and yields no rows.
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(HX_ENCL_LIST_MAX_ENTRIES); ++i) {
        // Created anew on each pass, so that a member set for one enclosure cannot show up in the
        // row of the next.
        json::Object row;
        ITShwEncCp::getEnclProperties(recordsOf(type, ctrlId), list->encl[i], &row);
        rows.Insert(row);
    }
    if (!rows.Empty())
        (*response)["Enclosure Information"] = rows;
    return scope.exit(status);
}
