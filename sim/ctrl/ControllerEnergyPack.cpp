// The energy pack of a world controller ("energyPack"): status with the detail
// layout of its type, capacity, design, properties (read and written), the
// mode list, the module pages, the second manufacturing block, the gas-gauge
// EEPROM, and the learn, sleep and seal actions, which the pack counts.
#include <algorithm>

#include "firmware/records/HxEnergyPack.h"
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/SimStatus.h"

namespace sim {

namespace {

// Selects the module layout in encodeDetail; every other type starts from the battery layout.
const uint8_t kTypeModule = 6;
// Added to each offset in encodeDetail, because the offsets inside a detail layout count from the
// start of the detail, not of the status record.
const size_t kDetail = offsetof(HX_BBU_STATUS, detail);
// From this byte to the end of the record the properties are kept as raw hex. getBbuProperties and
// setBbuProperties both split the record here, so the two must use the same boundary for a written
// record to read back unchanged.
const size_t kPropertiesTail = offsetof(HX_BBU_PROPERTIES, reserved10);

// The named sub-object, or a shared empty object when it is absent or not an object. Callers can
// therefore read fields from the result without a check, and each lookup falls back to its
// default. The empty object is static because a reference to it is returned.
const Json& member(const Json& object, const char* name) {
    static const Json empty = Json::object();
    return object.contains(name) && object[name].is_object() ? object[name] : empty;
}

// A world without an "energyPack" member has none: the queries answer 0x22.
const Json* energyPack(const Json& controller) {
    // A member of another kind, such as a number or a list, counts as no pack too. The pointer
    // leads into the controller's own data, so it is for reading only; handlers that change the
    // pack use writablePack.
    return controller.contains("energyPack") && controller["energyPack"].is_object()
               ? &controller["energyPack"]
               : nullptr;
}

// Marks the world as changed before handing out the pack, so it is to be called only once a change
// is certain. It does not check that a pack exists: setBbuProperties and countAction ask
// energyPack first, so a refused request leaves the world unmarked.
Json& writablePack(DcmdContext& context) {
    context.world.markChanged();
    return context.controller["energyPack"];
}

// The detail of the status record, laid out by the pack type from "gauge".
void encodeDetail(const Json& pack, ByteWriter& out) {
    // Most values come from "gauge", but the type and the retention time are read from the pack
    // itself.
    const Json& gauge = member(pack, "gauge");
    uint64_t type = number(pack, "type");
    // The module layout takes the place of the battery layout in the same bytes, so this branch
    // returns before any battery field can overwrite it.
    if (type == kTypeModule) {
        uint64_t energy = number(gauge, "packEnergy");
        // The energy is split over two byte fields: 0x1234 gives low 0x34 and high 0x12. Bits
        // above the sixteenth are dropped.
        out.u8(kDetail + offsetof(HX_BBU_MODULE_DETAIL, packEnergyLow), energy & 0xFF);
        out.u8(kDetail + offsetof(HX_BBU_MODULE_DETAIL, packEnergyHigh), (energy >> 8) & 0xFF);
        out.u8(kDetail + offsetof(HX_BBU_MODULE_DETAIL, capacitance), number(gauge, "capacitance"));
        out.u8(kDetail + offsetof(HX_BBU_MODULE_DETAIL, remainingReserveSpace),
               number(gauge, "remainingReserveSpace"));
        return;
    }
    // The retention byte sits at the same place in every battery layout.
    out.u8(kDetail + offsetof(HX_BBU_GAUGE_DETAIL, retentionTime), number(pack, "retentionTime"));
    // Type 2 gets these two fields through the offsets of HX_BBU_GAUGE_DETAIL as well, so both
    // layouts have to agree on their places.
    out.u16(kDetail + offsetof(HX_BBU_GAUGE_DETAIL, gasGaugeStatus), number(gauge, "gasGaugeStatus"));
    out.u16(kDetail + offsetof(HX_BBU_GAUGE_DETAIL, relativeStateOfCharge),
            number(gauge, "relativeStateOfCharge"));
    // Type 2 goes on with its own fields and returns, since the general gauge fields below are
    // laid out for the other batteries.
    if (type == 2) {
        out.u16(kDetail + offsetof(HX_BBU_TYPE2_DETAIL, chargerStatus), number(gauge, "chargerStatus"));
        out.u16(kDetail + offsetof(HX_BBU_TYPE2_DETAIL, remainingCapacity),
                number(gauge, "remainingCapacity"));
        out.u16(kDetail + offsetof(HX_BBU_TYPE2_DETAIL, fullChargeCapacity),
                number(gauge, "fullChargeCapacity"));
        out.u8(kDetail + offsetof(HX_BBU_TYPE2_DETAIL, isSohGood), number(gauge, "isSohGood"));
        out.u8(kDetail + offsetof(HX_BBU_TYPE2_DETAIL, autoLearnModeSupport),
               number(gauge, "autoLearnModeSupport"));
        return;
    }
    // Reached by every type other than 2 and kTypeModule, including numbers with no layout of
    // their own.
    out.u16(kDetail + offsetof(HX_BBU_GAUGE_DETAIL, chargerSystemState), number(gauge, "chargerSystemState"));
    out.u16(kDetail + offsetof(HX_BBU_GAUGE_DETAIL, chargerSystemCtrl), number(gauge, "chargerSystemCtrl"));
    out.u16(kDetail + offsetof(HX_BBU_GAUGE_DETAIL, chargingCurrent), number(gauge, "chargingCurrent"));
    out.u16(kDetail + offsetof(HX_BBU_GAUGE_DETAIL, absoluteStateOfCharge),
            number(gauge, "absoluteStateOfCharge"));
    out.u16(kDetail + offsetof(HX_BBU_GAUGE_DETAIL, maxError), number(gauge, "maxError"));
}

// 0x05010000 HX_DCMD_BBU_GET_STATUS
uint32_t getBbuStatus(DcmdContext& context) {
    const Json* pack = energyPack(context.controller);
    if (!pack)
        return kFwNoHardware;
    // The reply is the whole record whatever length the caller gave. It is zeroed first, so detail
    // bytes that the pack's layout does not write read as 0.
    context.reply.assign(sizeof(HX_BBU_STATUS), 0);
    ByteWriter out(context.reply);
    out.u8(offsetof(HX_BBU_STATUS, batteryType), number(*pack, "type"));
    out.u8(offsetof(HX_BBU_STATUS, subType), number(*pack, "subType"));
    out.u16(offsetof(HX_BBU_STATUS, voltage), number(*pack, "voltage"));
    // Current can be negative, so only its low 16 bits are kept as two's complement: -150 goes out
    // as 0xFF6A.
    out.u16(offsetof(HX_BBU_STATUS, current),
            static_cast<uint16_t>(static_cast<int64_t>(number(*pack, "current"))));
    out.u16(offsetof(HX_BBU_STATUS, temperature), number(*pack, "temperature"));
    out.u32(offsetof(HX_BBU_STATUS, fwStatus), number(*pack, "fwStatus"));
    encodeDetail(*pack, out);
    return kFwSuccess;
}

// 0x05020000 HX_DCMD_BBU_GET_CAPACITY_INFO
uint32_t getBbuCapacity(DcmdContext& context) {
    const Json* pack = energyPack(context.controller);
    if (!pack)
        return kFwNoHardware;
    const Json& capacity = member(*pack, "capacity");
    context.reply.assign(sizeof(HX_BBU_CAPACITY_INFO), 0);
    ByteWriter out(context.reply);
    // Each row ties a key of "capacity" to its place in the record. The loop below writes every
    // row as a u16, so a field of another width cannot simply be added here.
    static const struct {
        const char* name;
        size_t offset;
    } kFields[] = {{"relativeStateOfCharge", offsetof(HX_BBU_CAPACITY_INFO, relativeStateOfCharge)},
                   {"absoluteStateOfCharge", offsetof(HX_BBU_CAPACITY_INFO, absoluteStateOfCharge)},
                   {"remainingCapacity", offsetof(HX_BBU_CAPACITY_INFO, remainingCapacity)},
                   {"fullChargeCapacity", offsetof(HX_BBU_CAPACITY_INFO, fullChargeCapacity)},
                   {"runTimeToEmpty", offsetof(HX_BBU_CAPACITY_INFO, runTimeToEmpty)},
                   {"averageTimeToEmpty", offsetof(HX_BBU_CAPACITY_INFO, averageTimeToEmpty)},
                   {"averageTimeToFull", offsetof(HX_BBU_CAPACITY_INFO, averageTimeToFull)},
                   {"cycleCount", offsetof(HX_BBU_CAPACITY_INFO, cycleCount)},
                   {"maxError", offsetof(HX_BBU_CAPACITY_INFO, maxError)},
                   {"remainingCapacityAlarm", offsetof(HX_BBU_CAPACITY_INFO, remainingCapacityAlarm)},
                   {"remainingTimeAlarm", offsetof(HX_BBU_CAPACITY_INFO, remainingTimeAlarm)}};
    for (const auto& f : kFields)
        out.u16(f.offset, number(capacity, f.name));
    return kFwSuccess;
}

// 0x05030000 HX_DCMD_BBU_GET_DESIGN_INFO
uint32_t getBbuDesign(DcmdContext& context) {
    const Json* pack = energyPack(context.controller);
    if (!pack)
        return kFwNoHardware;
    const Json& design = member(*pack, "design");
    context.reply.assign(sizeof(HX_BBU_DESIGN_INFO), 0);
    ByteWriter out(context.reply);
    // Day in bits 0-4, month in bits 5-8, year from bit 9 on, with the year stored in full and no
    // base year taken off. 2021-03-15 gives 2021 << 9 | 3 << 5 | 15 = 0xFCA6F. The masks keep an
    // oversized value out of its neighbour: day 33 becomes 1 and leaves the month alone. A 16-bit
    // year needs 25 bits in all, hence the u32.
    uint64_t mfgDate = (number(design, "mfgYear") & 0xFFFF) << 9 | (number(design, "mfgMonth") & 0xF) << 5 |
                       (number(design, "mfgDay") & 0x1F);
    out.u32(offsetof(HX_BBU_DESIGN_INFO, mfgDate), static_cast<uint32_t>(mfgDate));
    out.u16(offsetof(HX_BBU_DESIGN_INFO, designCapacity), number(design, "designCapacity"));
    out.u16(offsetof(HX_BBU_DESIGN_INFO, designVoltage), number(design, "designVoltage"));
    out.u16(offsetof(HX_BBU_DESIGN_INFO, specificationInfo), number(design, "specificationInfo"));
    out.u16(offsetof(HX_BBU_DESIGN_INFO, serialNumber), number(design, "serialNumber"));
    out.u16(offsetof(HX_BBU_DESIGN_INFO, packStatConfiguration), number(design, "packStatConfiguration"));
    out.text(offsetof(HX_BBU_DESIGN_INFO, manufactureName), sizeof(HX_BBU_DESIGN_INFO::manufactureName),
             text(design, "manufactureName"));
    out.text(offsetof(HX_BBU_DESIGN_INFO, deviceName), sizeof(HX_BBU_DESIGN_INFO::deviceName),
             text(design, "deviceName"));
    out.text(offsetof(HX_BBU_DESIGN_INFO, deviceChemistry), sizeof(HX_BBU_DESIGN_INFO::deviceChemistry),
             text(design, "deviceChemistry"));
    out.u8(offsetof(HX_BBU_DESIGN_INFO, designMode), number(design, "designMode"));
    // The key is "transparentLearnSupport", unlike the record's field name.
    out.u8(offsetof(HX_BBU_DESIGN_INFO, transparentLearn), number(design, "transparentLearnSupport"));
    out.text(offsetof(HX_BBU_DESIGN_INFO, moduleVersion), sizeof(HX_BBU_DESIGN_INFO::moduleVersion),
             text(design, "moduleVersion"));
    out.u8(offsetof(HX_BBU_DESIGN_INFO, appData), number(design, "appData"));
    return kFwSuccess;
}

// 0x05050100 HX_DCMD_BBU_GET_PROPERTIES; "reserved" (hex) holds bytes 16-31.
uint32_t getBbuProperties(DcmdContext& context) {
    const Json* pack = energyPack(context.controller);
    if (!pack)
        return kFwNoHardware;
    const Json& properties = member(*pack, "properties");
    context.reply.assign(sizeof(HX_BBU_PROPERTIES), 0);
    ByteWriter out(context.reply);
    out.u32(offsetof(HX_BBU_PROPERTIES, autoLearnPeriod), number(properties, "autoLearnPeriod"));
    out.u32(offsetof(HX_BBU_PROPERTIES, nextLearnTime), number(properties, "nextLearnTime"));
    out.u8(offsetof(HX_BBU_PROPERTIES, learnDelayInterval), number(properties, "learnDelayInterval"));
    out.u8(offsetof(HX_BBU_PROPERTIES, autoLearnMode), number(properties, "autoLearnMode"));
    out.u8(offsetof(HX_BBU_PROPERTIES, bbuMode), number(properties, "bbuMode"));
    out.u32(offsetof(HX_BBU_PROPERTIES, lastSuccessfulLearnTime),
            number(properties, "lastSuccessfulLearnTime"));
    // The hex text may be of any length. The resize pads a short one with zeros and cuts a long
    // one, so the copy fills the record exactly; without it a long text would be written past the
    // end of the reply.
    std::vector<uint8_t> tail = hexBytes(text(properties, "reserved"));
    tail.resize(sizeof(HX_BBU_PROPERTIES) - kPropertiesTail, 0);
    std::copy(tail.begin(), tail.end(), context.reply.begin() + kPropertiesTail);
    return kFwSuccess;
}

// 0x05050200 HX_DCMD_BBU_SET_PROPERTIES: the whole record is kept.
uint32_t setBbuProperties(DcmdContext& context) {
    if (!energyPack(context.controller))
        return kFwNoHardware;
    const std::vector<uint8_t>& in = context.request.in;
    // Checked before writablePack, so a short record changes nothing. A longer one is accepted and
    // the bytes behind the record are ignored.
    if (in.size() < sizeof(HX_BBU_PROPERTIES))
        return kFwInvalidArguments;
    ByteReader record(in.data(), in.size());
    Json& pack = writablePack(context);
    // A pack without properties gets them on the first write, and a value that is not an object is
    // replaced.
    if (!pack.contains("properties") || !pack["properties"].is_object())
        pack["properties"] = Json::object();
    Json& properties = pack["properties"];
    // The keys from here on are those getBbuProperties reads, so a field renamed on one side only
    // would no longer come back after a write.
    properties["autoLearnPeriod"] = record.u32(offsetof(HX_BBU_PROPERTIES, autoLearnPeriod));
    properties["nextLearnTime"] = record.u32(offsetof(HX_BBU_PROPERTIES, nextLearnTime));
    properties["learnDelayInterval"] = record.u8(offsetof(HX_BBU_PROPERTIES, learnDelayInterval));
    properties["autoLearnMode"] = record.u8(offsetof(HX_BBU_PROPERTIES, autoLearnMode));
    properties["bbuMode"] = record.u8(offsetof(HX_BBU_PROPERTIES, bbuMode));
    properties["lastSuccessfulLearnTime"] = record.u32(offsetof(HX_BBU_PROPERTIES, lastSuccessfulLearnTime));
    // The tail is kept as hex so that bytes without a named field survive the round trip.
    properties["reserved"] = toHex(in.data() + kPropertiesTail, sizeof(HX_BBU_PROPERTIES) - kPropertiesTail);
    return kFwSuccess;
}

// 0x05070100 HX_DCMD_BBU_MODES_GET: the count ("modeCount" overrides it, to model
// a broken record), then the listed entries, as many as the caller's length
// holds. Only listed entries are delivered: a count past them is a list cut short.
uint32_t getBbuModes(DcmdContext& context) {
    const Json* pack = energyPack(context.controller);
    if (!pack)
        return kFwNoHardware;
    static const Json none = Json::array();
    const Json& modes = pack->contains("modes") && (*pack)["modes"].is_array() ? (*pack)["modes"] : none;
    const size_t whole = offsetof(HX_BBU_MODE_LIST, entries) + modes.size() * sizeof(HX_BBU_MODE_ENTRY);
    // The shorter of the full list and the caller's length, but with room for the count even when
    // the caller gives a length of 0. A caller can so ask for the count first and then for the
    // list. A length beyond the full list does not lengthen the reply.
    context.reply.assign(std::min<size_t>(whole, std::max<size_t>(context.request.length, sizeof(uint32_t))),
                         0);
    const size_t length = context.reply.size();
    ByteWriter out(context.reply);
    // Counts all listed modes, not those that fit: with five modes and room for two entries it
    // still says 5.
    out.u32(offsetof(HX_BBU_MODE_LIST, count), number(*pack, "modeCount", modes.size()));
    for (size_t i = 0; i < modes.size(); ++i) {
        size_t at = offsetof(HX_BBU_MODE_LIST, entries) + i * sizeof(HX_BBU_MODE_ENTRY);
        // Only whole entries are written; a remainder too small for one stays zero.
        if (at + sizeof(HX_BBU_MODE_ENTRY) > length)
            break;
        const Json& entry = modes[i];
        out.u8(at + offsetof(HX_BBU_MODE_ENTRY, mode), number(entry, "mode"));
        out.u8(at + offsetof(HX_BBU_MODE_ENTRY, retention), number(entry, "retention"));
        out.u8(at + offsetof(HX_BBU_MODE_ENTRY, serviceLife), number(entry, "serviceLife"));
        out.u8(at + offsetof(HX_BBU_MODE_ENTRY, flags), boolean(entry, "transparent") ? 1 : 0);
    }
    return kFwSuccess;
}

// 0x05070200 HX_DCMD_BBU_MODULE_INFO_GET: mailbox byte 0 = 1 the memory-module
// page, 2 the capacitor page, from "pages" [zvm, scap]; a missing page 0x01.
uint32_t getModuleInfo(DcmdContext& context) {
    const Json* pack = energyPack(context.controller);
    if (!pack)
        return kFwNoHardware;
    uint8_t which = context.request.mboxByte(0);
    // Has to come before the lookup, which uses which - 1 as its index: 0 would fall in front of
    // the list.
    if (which < 1 || which > 2)
        return kFwInvalidArguments;
    // Page numbers start at 1 and list positions at 0, so page 2 is pages[1]. With a single page
    // in the list, page 1 is answered and page 2 refused.
    if (!pack->contains("pages") || !(*pack)["pages"].is_array() || (*pack)["pages"].size() < which ||
        !(*pack)["pages"][which - 1].is_object())
        return kFwInvalidCommand;
    const Json& page = (*pack)["pages"][which - 1];
    context.reply.assign(sizeof(HX_BBU_MODULE_INFO), 0);
    ByteWriter out(context.reply);
    out.text(offsetof(HX_BBU_MODULE_INFO, pcbVersion), 2, text(page, "pcbVersion"));
    out.text(offsetof(HX_BBU_MODULE_INFO, batVersion), 2, text(page, "batVersion"));
    std::vector<uint8_t> serial = hexBytes(text(page, "serialNo"));
    // Makes exactly two bytes of the hex text, so both indexes below exist: "1A" gives 0x1A and
    // 0x00.
    serial.resize(2, 0);
    out.u8(offsetof(HX_BBU_MODULE_INFO, serialNo), serial[0]);
    out.u8(offsetof(HX_BBU_MODULE_INFO, serialNo) + 1, serial[1]);
    out.u16(offsetof(HX_BBU_MODULE_INFO, mfgDate), number(page, "mfgDate"));
    out.text(offsetof(HX_BBU_MODULE_INFO, pcbAssmNo), 11, text(page, "pcbAssmNo"));
    out.text(offsetof(HX_BBU_MODULE_INFO, batPackAssmNo), 10, text(page, "batPackAssmNo"));
    return kFwSuccess;
}

// 0x010E0302 HX_DCMD_CTRL_MFC_MFG_2_GET: "fru" {battery, zvm} of the pack.
uint32_t getMfg2(DcmdContext& context) {
    const Json* pack = energyPack(context.controller);
    if (!pack)
        return kFwNoHardware;
    const Json& fru = member(*pack, "fru");
    context.reply.assign(sizeof(HX_MFC_MFG_2), 0);
    ByteWriter out(context.reply);
    out.text(offsetof(HX_MFC_MFG_2, batteryFru), 8, text(fru, "battery"));
    out.text(offsetof(HX_MFC_MFG_2, zvmFru), 8, text(fru, "zvm"));
    return kFwSuccess;
}

// 0x01080201: the controller clock, seconds since 2000-01-01 ("clock" of the pack's
// controller, else info.currentFwTime).
uint32_t getClockSeconds(DcmdContext& context) {
    const Json& controller = context.controller;
    // A "clock" member wins whenever it is present, even at 0. No pack is needed here, unlike for
    // the pack queries, so a controller without one still tells its time.
    uint64_t seconds = controller.contains("clock") ? number(controller, "clock")
                                                    : number(member(controller, "info"), "currentFwTime");
    context.reply.assign(4, 0);
    ByteWriter out(context.reply);
    out.u32(0, seconds);
    return kFwSuccess;
}

// Counts an action on the pack under name.
uint32_t countAction(DcmdContext& context, const char* name) {
    // Without a pack nothing is counted and the world stays unmarked.
    if (!energyPack(context.controller))
        return kFwNoHardware;
    Json& pack = writablePack(context);
    // The counter lives in the pack beside its other members, so name must not be a key that
    // already has a meaning there, such as "type" or "voltage".
    pack[name] = number(pack, name) + 1;
    return kFwSuccess;
}

// 0x05060100 HX_DCMD_BBU_SLEEP
uint32_t sleepPack(DcmdContext& context) {
    // Counting is the whole effect: status and properties read the same afterwards.
    return countAction(context, "sleeps");
}

// 0x05060200 HX_DCMD_BBU_SEAL
uint32_t sealPack(DcmdContext& context) {
    return countAction(context, "seals");
}

} // namespace

// The u16 of "eeprom" (hex bytes) at the mailbox's offset into reply byte 7.
uint32_t getGasGaugeEeprom(DcmdContext& context) {
    const Json* pack = energyPack(context.controller);
    if (!pack)
        return kFwNoHardware;
    // A pack without the member refuses the command, while a missing pack answers as missing
    // hardware.
    if (!pack->contains("eeprom"))
        return kFwInvalidCommand;
    std::vector<uint8_t> bytes = hexBytes(text(*pack, "eeprom"));
    // Only the low half of mailbox word 1 is the offset; the high half is ignored.
    uint32_t offset = context.request.mbox[1] & 0xFFFF;
    context.reply.assign(context.request.length, 0);
    // The two bytes are copied in stored order, each checked against both the EEPROM and the
    // reply. With "A1B2C3" and offset 2, reply byte 7 is 0xC3 and byte 8 stays 0, as it lies past
    // the end. A reply of 8 bytes takes only the first, and one of 7 or fewer takes none, yet the
    // command still succeeds.
    for (uint32_t i = 0; i < 2; ++i)
        if (offset + i < bytes.size() && 7 + i < context.reply.size())
            context.reply[7 + i] = bytes[offset + i];
    return kFwSuccess;
}

// Ties each opcode to its handler. The clock and the manufacturing block have controller opcodes,
// but are registered here with the pack's.
void registerControllerEnergyPack(DcmdTable& table) {
    table.add(0x05010000, "HX_DCMD_BBU_GET_STATUS", &getBbuStatus);
    table.add(0x05020000, "HX_DCMD_BBU_GET_CAPACITY_INFO", &getBbuCapacity);
    table.add(0x05030000, "HX_DCMD_BBU_GET_DESIGN_INFO", &getBbuDesign);
    table.add(0x05050100, "HX_DCMD_BBU_GET_PROPERTIES", &getBbuProperties);
    table.add(0x05050200, "HX_DCMD_BBU_SET_PROPERTIES", &setBbuProperties);
    table.add(0x05070100, "HX_DCMD_BBU_MODES_GET", &getBbuModes);
    table.add(0x05070200, "HX_DCMD_BBU_MODULE_INFO_GET", &getModuleInfo);
    table.add(0x010E0302, "HX_DCMD_CTRL_MFC_MFG_2_GET", &getMfg2);
    table.add(0x01080201, "HX_DCMD_CTRL_TIME_SECS_GET", &getClockSeconds);
    table.add(0x05060100, "HX_DCMD_BBU_SLEEP", &sleepPack);
    table.add(0x05060200, "HX_DCMD_BBU_SEAL", &sealPack);
    // Setting the properties is the one command in this table whose handler reads the request's
    // input data.
    table.journalData(0x05050200);
}

} // namespace sim
