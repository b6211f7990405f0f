// Controller-area opcodes: controller information, OEM information, the
// properties, manufacturing defaults and BIOS settings (read and written back
// into the world), the alarm, the controller clock, the manufacturing data
// and the flash component tables.
#include <ctime>

#include "firmware/records/HxCtrlTime.h"
#include "firmware/records/HxMfgData.h"
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/Sequence.h"
#include "sim/SimStatus.h"
#include "sim/ctrl/CtrlInfoRecord.h"
#include "sim/ctrl/CtrlPropRecord.h"
#include "sim/ctrl/OemInfoRecord.h"

namespace sim {

namespace oeminfo {

std::vector<uint8_t> encode(const Json& controller) {
    std::vector<uint8_t> record(kSize, 0);
    ByteWriter out(record);
    const Json empty = Json::object();
    const Json& oem = controller.contains("oem") ? controller["oem"] : empty;
    out.u8(kOemId, number(oem, "oemId"));
    out.u8(kSasDisable, number(oem, "sasDisable"));
    return record;
}

} // namespace oeminfo

namespace {

// Entries one flash component table may report.
const uint32_t kMaxTableEntries = 64;

const Json& member(const Json& controller, const char* name) {
    static const Json empty = Json::object();
    return controller.contains(name) && controller[name].is_object() ? controller[name] : empty;
}

Json& writableMember(Json& controller, const char* name) {
    if (!controller.contains(name) || !controller[name].is_object())
        controller[name] = Json::object();
    return controller[name];
}

bool hasInfoFlag(const Json& controller, const char* name) {
    const Json& info = member(controller, "info");
    if (!info.contains("flags") || !info["flags"].is_array())
        return false;
    for (const Json& flag : info["flags"]) {
        if (flag.is_string() && flag.get_ref<const std::string&>() == name)
            return true;
    }
    return false;
}

// 0x01010000 HX_DCMD_CTRL_GET_INFO
uint32_t getControllerInfo(DcmdContext& context) {
    context.reply = ctrlinfo::encode(context.controller);
    return kFwSuccess;
}

// 0x010E8481 HX_DCMD_CTRL_OEM_INFO_GET
uint32_t getOemInfo(DcmdContext& context) {
    context.reply = oeminfo::encode(context.controller);
    return kFwSuccess;
}

// 0x01020100 HX_DCMD_CTRL_GET_PROPERTIES
uint32_t getProperties(DcmdContext& context) {
    context.reply = ctrlprop::encode(member(context.controller, "properties"));
    return kFwSuccess;
}

// 0x01020200 HX_DCMD_CTRL_SET_PROPERTIES: accepted only when the record carries
// the current sequence number (it was read after the last change); each
// accepted write advances the number.
uint32_t setProperties(DcmdContext& context) {
    const std::vector<uint8_t>& in = context.request.in;
    if (in.size() < ctrlprop::codec().size)
        return kFwInvalidArguments;
    Json& properties = writableMember(context.controller, "properties");
    uint16_t sent = static_cast<uint16_t>(ByteReader(in.data(), in.size()).u16(0));
    if (sent != sequenceNumber(properties))
        return kFwStaleSequence;
    std::vector<uint8_t> record(in.begin(), in.begin() + ctrlprop::codec().size);
    ctrlprop::codec().decodeInto(record, properties); // its seqNum is the current one
    advanceSequenceNumber(properties, context.world);
    return kFwSuccess;
}

// 0x01030100 HX_DCMD_CTRL_ALARM_GET: 0 off, 1 on; a controller without an alarm
// answers 0x22.
uint32_t getAlarm(DcmdContext& context) {
    if (!hasInfoFlag(context.controller, "hwPresent.alarm"))
        return kFwNoHardware;
    context.reply.assign(
        1, static_cast<uint8_t>(number(member(context.controller, "properties"), "alarmEnable")));
    return kFwSuccess;
}

// The alarm state is a member of the properties: a change of it advances their
// sequence number, so that a properties write read before it is refused as
// stale instead of putting the old state back. Silence (value -1) and a state
// that is already set change nothing.
uint32_t setAlarm(DcmdContext& context, int value) {
    if (!hasInfoFlag(context.controller, "hwPresent.alarm"))
        return kFwNoHardware;
    if (value < 0 ||
        number(member(context.controller, "properties"), "alarmEnable") == static_cast<uint64_t>(value))
        return kFwSuccess;
    Json& properties = writableMember(context.controller, "properties");
    properties["alarmEnable"] = value;
    advanceSequenceNumber(properties, context.world);
    return kFwSuccess;
}
// 0x01030200 HX_DCMD_CTRL_ALARM_ENABLE, 0x01030300 ..._DISABLE, 0x01030400 ..._SILENCE
uint32_t enableAlarm(DcmdContext& context) {
    return setAlarm(context, 1);
}
uint32_t disableAlarm(DcmdContext& context) {
    return setAlarm(context, 0);
}
uint32_t silenceAlarm(DcmdContext& context) {
    return setAlarm(context, -1);
}

// 0x010C0100 HX_DCMD_CTRL_BIOS_DATA_GET
uint32_t getBiosData(DcmdContext& context) {
    context.reply = biosdata::encode(member(context.controller, "bios"));
    return kFwSuccess;
}

// 0x010C0200 HX_DCMD_CTRL_BIOS_DATA_SET: refused unless the bytes sum to 0 mod 256.
uint32_t setBiosData(DcmdContext& context) {
    const std::vector<uint8_t>& in = context.request.in;
    if (in.size() < biosdata::codec().size)
        return kFwInvalidArguments;
    std::vector<uint8_t> record(in.begin(), in.begin() + biosdata::codec().size);
    if (!biosdata::checksumValid(record))
        return kFwInvalidArguments;
    record.back() = 0; // recomputed on every read
    biosdata::codec().decodeInto(record, writableMember(context.controller, "bios"));
    context.world.markChanged();
    return kFwSuccess;
}

// 0x010C0700 HX_DCMD_CTRL_BIOS_WORD_GET: byte 0 the controller's PCI slot number.
uint32_t getBiosWord(DcmdContext& context) {
    context.reply.assign(context.request.length, 0);
    if (!context.reply.empty())
        context.reply[0] = static_cast<uint8_t>(number(member(context.controller, "pci"), "slotNumber"));
    return kFwSuccess;
}

// 0x010E0201 HX_DCMD_CTRL_MFC_DEFAULTS_GET
uint32_t getMfcDefaults(DcmdContext& context) {
    context.reply = mfcdefaults::codec().encode(member(context.controller, "mfc"));
    return kFwSuccess;
}

// 0x010E0202 HX_DCMD_CTRL_MFC_DEFAULTS_SET
uint32_t setMfcDefaults(DcmdContext& context) {
    const std::vector<uint8_t>& in = context.request.in;
    if (in.size() < mfcdefaults::codec().size)
        return kFwInvalidArguments;
    std::vector<uint8_t> record(in.begin(), in.begin() + mfcdefaults::codec().size);
    mfcdefaults::codec().decodeInto(record, writableMember(context.controller, "mfc"));
    context.world.markChanged();
    return kFwSuccess;
}

// 0x010E0204 HX_DCMD_CTRL_MFC_SAS_ADDRESS_SET: mailbox word 0 the high, word 1 the low half.
uint32_t setSasAddress(DcmdContext& context) {
    uint64_t address = (static_cast<uint64_t>(context.request.mbox[0]) << 32) | context.request.mbox[1];
    writableMember(context.controller, "mfc")["sasAddress"] =
        hex32(static_cast<uint32_t>(address >> 32)) + hex32(static_cast<uint32_t>(address)).substr(2);
    context.world.markChanged();
    return kFwSuccess;
}

// A date of the manufacturing data, {"year", "month", "day"}, packed as the record keeps it.
uint16_t packedDate(const Json& mfc, const char* name) {
    const Json& date = member(mfc, name);
    return static_cast<uint16_t>((number(date, "day") & 0x1F) | ((number(date, "month") & 0xF) << 5) |
                                 ((number(date, "year") & 0x7F) << 9));
}

// 0x010E0301 HX_DCMD_CTRL_MFC_MFG_GET: manufacturing and rework dates, serial number, board revision.
uint32_t getMfgData(DcmdContext& context) {
    const Json& mfc = member(context.controller, "mfc");
    std::vector<uint8_t> record(sizeof(HX_MFG_DATA), 0);
    ByteWriter out(record);
    out.u16(offsetof(HX_MFG_DATA, mfgDate), packedDate(mfc, "mfgDate"));
    out.text(offsetof(HX_MFG_DATA, serialNumber), sizeof(HX_MFG_DATA::serialNumber),
             text(mfc, "mfgSerialNumber"));
    out.u16(offsetof(HX_MFG_DATA, reworkDate), packedDate(mfc, "reworkDate"));
    out.text(offsetof(HX_MFG_DATA, revisionNo), sizeof(HX_MFG_DATA::revisionNo), text(mfc, "revisionNo"));
    context.reply = record;
    return kFwSuccess;
}

// 0x01080101 HX_DCMD_CTRL_TIME_GET: the clock of "info.currentFwTime" as calendar fields.
uint32_t getControllerTime(DcmdContext& context) {
    const time_t kEpoch2000 = 946684800;
    time_t when =
        kEpoch2000 + static_cast<time_t>(number(member(context.controller, "info"), "currentFwTime"));
    struct tm parts = {};
    gmtime_r(&when, &parts);
    std::vector<uint8_t> record(sizeof(HX_CTRL_TIME), 0);
    ByteWriter out(record);
    out.u16(offsetof(HX_CTRL_TIME, year), parts.tm_year + 1900);
    out.u8(offsetof(HX_CTRL_TIME, month), parts.tm_mon + 1);
    out.u8(offsetof(HX_CTRL_TIME, day), parts.tm_mday);
    out.u8(offsetof(HX_CTRL_TIME, hour), parts.tm_hour);
    out.u8(offsetof(HX_CTRL_TIME, minute), parts.tm_min);
    out.u8(offsetof(HX_CTRL_TIME, second), parts.tm_sec);
    context.reply = record;
    return kFwSuccess;
}

// 0x010F0500 HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET: mailbox byte 0 picks the
// active (0), pending (1) or backup (2) components. The header holds the
// offered size and the real count; the entries fill what the caller offers.
uint32_t getFlashComponents(DcmdContext& context) {
    static const char* const kLists[] = {"imageComponent", "pendingImageComponent", "backupImageComponent"};
    uint8_t which = context.request.mboxByte(0);
    if (which > 2)
        return kFwInvalidArguments;
    const Json& info = member(context.controller, "info");
    const Json& list = info.contains(kLists[which]) ? info[kLists[which]] : Json::array();
    uint32_t count = 0;
    std::vector<uint8_t> entries = ctrlinfo::encodeComponents(list, kMaxTableEntries, &count);
    std::vector<uint8_t> reply(context.request.length, 0);
    ByteWriter out(reply);
    out.u32(offsetof(HX_FLASH_COMPONENT_TABLE, size), context.request.length);
    out.u32(offsetof(HX_FLASH_COMPONENT_TABLE, count), count);
    out.bytes(offsetof(HX_FLASH_COMPONENT_TABLE, entries), entries);
    context.reply = reply;
    return kFwSuccess;
}

} // namespace

void registerControllerArea(DcmdTable& table) {
    table.add(0x01010000, "HX_DCMD_CTRL_GET_INFO", &getControllerInfo);
    table.add(0x010E8481, "HX_DCMD_CTRL_OEM_INFO_GET", &getOemInfo);
    table.add(0x01020100, "HX_DCMD_CTRL_GET_PROPERTIES", &getProperties);
    table.add(0x01020200, "HX_DCMD_CTRL_SET_PROPERTIES", &setProperties);
    table.add(0x01030100, "HX_DCMD_CTRL_ALARM_GET", &getAlarm);
    table.add(0x01030200, "HX_DCMD_CTRL_ALARM_ENABLE", &enableAlarm);
    table.add(0x01030300, "HX_DCMD_CTRL_ALARM_DISABLE", &disableAlarm);
    table.add(0x01030400, "HX_DCMD_CTRL_ALARM_SILENCE", &silenceAlarm);
    table.add(0x01080101, "HX_DCMD_CTRL_TIME_GET", &getControllerTime);
    table.add(0x010C0100, "HX_DCMD_CTRL_BIOS_DATA_GET", &getBiosData);
    table.add(0x010C0200, "HX_DCMD_CTRL_BIOS_DATA_SET", &setBiosData);
    table.add(0x010C0700, "HX_DCMD_CTRL_BIOS_WORD_GET", &getBiosWord);
    table.add(0x010E0201, "HX_DCMD_CTRL_MFC_DEFAULTS_GET", &getMfcDefaults);
    table.add(0x010E0202, "HX_DCMD_CTRL_MFC_DEFAULTS_SET", &setMfcDefaults);
    table.add(0x010E0204, "HX_DCMD_CTRL_MFC_SAS_ADDRESS_SET", &setSasAddress);
    table.add(0x010E0301, "HX_DCMD_CTRL_MFC_MFG_GET", &getMfgData);
    table.add(0x010F0500, "HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET", &getFlashComponents);
    // Records without secrets: their journal lines carry the bytes written.
    table.journalData(0x01020200);
    table.journalData(0x010C0200);
    table.journalData(0x010E0202);
    registerControllerSettings(table);
    registerControllerData(table);
    registerControllerReadouts(table);
    registerControllerDumps(table);
    registerControllerSetCommands(table);
    registerControllerMaintenance(table);
    registerControllerTermLog(table);
    registerFlashTransfer(table);
}

} // namespace sim
