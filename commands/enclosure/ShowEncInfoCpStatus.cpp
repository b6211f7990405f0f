// show status [extended]: the configuration and status pages of the
// enclosure's services device read with RECEIVE DIAGNOSTIC RESULTS, the
// element status block filled from them, and its element tables.
#include <cstdio>
#include <cstring>
#include <new>

#include "commands/enclosure/ShowEncInfoCp.h"
#include "dispatch/CpController.h"
#include "output/CtPrint.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DpParams.h"
#include "transport/QmxDataProvider.h"
#include "transport/ReadLengths.h"

namespace {
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;

// kReceiveDiagnostic is the SCSI operation code placed in the first byte of the command block.
enum : uint8_t { kReceiveDiagnostic = 0x1C, kSenseLength = 32, kProviderAny = 255 };
// Device ids the pass-through frame can address (its target is one byte).
const uint16_t kFirstUnaddressable = 256;

// Indexed by the element status code, 0 to 7. setElementStatus checks the bound, which must follow
// the length of this table.
const char* const kStatusTexts[] = {"Unsupported",   "OK",      "Critical", "Non Critical",
                                    "Unrecoverable", "Missing", "Unknown",  "Not Available"};

// The text of the last listed bit that is set, or null.
struct BitText {
    uint8_t byte;
    uint8_t mask;
    const char* text;
};
// Later entries win, so the order of a bit table is its priority. For a power supply with raw[3] =
// 0x03 both "DC Failed" and "AC Failed" match and the result is "AC Failed". If raw[2] also has
// 0x08 set, it is "DC Over Voltage".
template <size_t N> const char* decodeBits(const uint8_t* raw, const BitText (&bits)[N]) {
    const char* text = nullptr;
    for (const BitText& bit : bits) {
        if (raw[bit.byte] & bit.mask)
            text = bit.text;
    }
    return text;
}

// Entries are byte, mask and text, the byte counted within the element's four status bytes.
// Reordering them changes which text is shown when several bits are set.
const BitText kSupplyBits[] = {{3, 0x01, "DC Failed"},       {3, 0x02, "AC Failed"},
                               {3, 0x10, "Device is Off"},   {3, 0x08, "Over Temperature Failed"},
                               {2, 0x02, "DC Over Current"}, {2, 0x04, "DC Under Voltage"},
                               {2, 0x08, "DC Over Voltage"}};
const BitText kAlarmBits[] = {{3, 0x40, "Alarm Muted"},
                              {3, 0x02, "Critical Sound if Alarm Not Muted"},
                              {3, 0x04, "Non Critical Sound if Alarm Not Muted"}};
const BitText kVoltageBits[] = {
    {1, 0x02, "Crit Over"}, {1, 0x01, "Crit Under"}, {1, 0x08, "Warn Over"}, {1, 0x04, "Warn Under"}};

const char* fanSpeed(const uint8_t* raw) {
    // The low three bits hold the speed code, and the mask drops the flags above them: 0x24 gives
    // 4, "Medium Speed". Codes other than 1, 4 and 7 return null, and the callers then leave the
    // speed out.
    switch (raw[3] & 0x07) {
    case 1:
        return "Low Speed";
    case 4:
        return "Medium Speed";
    case 7:
        return "High Speed";
    default:
        return nullptr;
    }
}

// A value that may be negative: the writers print a negative long as 255,
// a signed 64-bit number as itself.
json::Number64 signedValue(long value) {
    // The step through long long extends the sign even where long has 32 bits, so -20 keeps its
    // value as a 64-bit pattern.
    return json::Number64(static_cast<unsigned long long>(static_cast<long long>(value)), 2);
}

json::Number64 temperature(const uint8_t* raw) {
    // The byte is stored with an offset of 20 so that it can express temperatures below zero: 45
    // means 25 degrees and 0 means -20.
    return signedValue(static_cast<long>(raw[2]) - 20);
}

// A table of one row per element: the number under `label`, then the
// members that `fill` adds.
template <class Fill>
void addTable(json::Object& out, const char* table, const char* label, const ses::ElementEntry* list,
              uint32_t count, Fill fill) {
    if (count == 0)
        return;
    json::Array rows;
    for (uint32_t i = 0; i < count; ++i) {
        json::Object row;
        row[label] = JLong(i);
        fill(list[i], row);
        rows.Insert(row);
    }
    out[table] = rows;
}
} // namespace

// Reads one diagnostic page into a private buffer and copies it to dest only when the command
// succeeded and the page is complete. On failure dest keeps its content. dest must have room for
// allocationLength bytes, because that many are copied whatever the page's real length is.
int ShowEncInfoCp::GetEnclosurePages(uint16_t enclDeviceId, uint8_t pageCode, uint16_t allocationLength,
                                     void* dest, CpController* controller) {
    DebugScope scope("ShowEncInfoCp::GetEnclosurePages");
    // A device the one-byte target cannot name is never sent to another one.
    if (enclDeviceId >= kFirstUnaddressable)
        return scope.exit(-1);
    uint8_t* buffer = new (std::nothrow) uint8_t[allocationLength]();
    if (!buffer)
        return scope.exit(handleOuput(-1, "Memory allocation Failed."));
    // A six-byte command. The low bit of byte 1 says that the page code is valid, so it is set
    // only for a nonzero page. The allocation length is stored high byte first: 0x1234 becomes 12
    // 34.
    uint8_t cdb[6] = {kReceiveDiagnostic,
                      static_cast<uint8_t>(pageCode ? 1 : 0),
                      pageCode,
                      static_cast<uint8_t>(allocationLength >> 8),
                      static_cast<uint8_t>(allocationLength & 0xFF),
                      0};
    // Checked before the command is built. Without a transport provider the read ends here with
    // -1.
    if (!QmxDataProvider::getProvider(kProviderAny)) {
        delete[] buffer;
        handleOuput(-1, "Memory allocation failed");
        return scope.exit(-1);
    }
    Controller* ctrl = controller ? controller->getController() : nullptr;
    if (!ctrl) {
        delete[] buffer;
        return scope.exit(-1);
    }
    DcdbQmxDpParams params(kFrameCmdPdScsi, static_cast<uint8_t>(enclDeviceId), 0, sizeof(cdb), cdb,
                           allocationLength, buffer, kDirFromCtrl, kSenseLength, 0, 0, 0);
    int status = static_cast<int>(ctrl->execute(&params));
    // A page cut short of its own length would read its missing elements as
    // zeroes: it is the same failed read as the transport's check gives.
    if (status == 0 && !ses::pageDelivered(buffer, allocationLength, params.getTransferredLength())) {
        debugLog(4, "ShowEncInfoCp::GetEnclosurePages page %d of %d: %u bytes delivered", pageCode,
                 enclDeviceId, params.getTransferredLength());
        status = static_cast<int>(kStatusShortRead);
    }
    if (status == 0)
        std::memcpy(dest, buffer, allocationLength);
    delete[] buffer;
    return scope.exit(status);
}

// Only the first failure is kept. A later one, which may just follow from it, does not replace the
// message.
void ShowEncInfoCp::notePageFailure(const char* prefix, uint8_t pageCode, uint16_t enclDeviceId, int status) {
    DebugScope scope("ShowEncInfoCp::notePageFailure");
    if (!pageFailure.empty())
        return;
    char text[160];
    std::snprintf(text, sizeof(text),
                  "%sReceive Diagnostic for page code %d failed!!! Encl Dev Id %d, rval 0x%X", prefix,
                  pageCode, enclDeviceId, static_cast<unsigned>(status));
    pageFailure = text;
}

// Fetches page 1 and prepares the block that the counting and filling steps use. configBlock must
// hold kConfigBlockSize bytes, with the page itself placed at kConfigPageAt inside it.
int ShowEncInfoCp::GetEnclConfig(uint16_t enclDeviceId, uint8_t* configBlock, CpController* controller) {
    DebugScope scope("ShowEncInfoCp::GetEnclConfig");
    // Cleared before the read, so a failed read leaves zeroes and not old or random content.
    std::memset(configBlock, 0, ses::kConfigBlockSize);
    int status = GetEnclosurePages(enclDeviceId, 1, ses::kConfigPageRoom, configBlock + ses::kConfigPageAt,
                                   controller);
    if (status != 0) {
        notePageFailure("", 1, enclDeviceId, status);
        return scope.exit(status);
    }
    // A page that is no configuration page yields no element types.
    ses::finishConfigBlock(configBlock);
    return scope.exit(0);
}

// Works in two stages: the configuration page gives the element counts and the needed size, then
// the status page fills the entries. When blockSize is too small it returns 0 with counts and
// totalLength set but no entries, so the caller must compare totalLength with its own size before
// reading them and can call again with a larger block.
int ShowEncInfoCp::GetEnclStatusFunc(uint16_t enclDeviceId, uint32_t blockSize, ses::EnclStatusBlock* block,
                                     CpController* controller) {
    DebugScope scope("ShowEncInfoCp::GetEnclStatusFunc");
    uint8_t config[ses::kConfigBlockSize];
    int status = GetEnclConfig(enclDeviceId, config, controller);
    if (status != 0)
        return scope.exit(status);
    if (ses::countBasic(config, block))
        CtPrint::printText("GetEnclStatusFunc: Both Array Device and Device Elements were found!! One will "
                           "override the other depending upon occurrence in config struct");
    // Must follow countBasic, since the length depends on the counts it stores.
    block->totalLength = ses::basicLength(block);
    if (block->totalLength > blockSize)
        return scope.exit(0);
    uint8_t* page = new (std::nothrow) uint8_t[ses::kStatusPageSize]();
    if (!page)
        return scope.exit(-1);
    status = GetEnclosurePages(enclDeviceId, 2, ses::kStatusPageSize, page, controller);
    // The configuration is needed again here, because the status page alone does not say which
    // element is of which type.
    if (status == 0)
        ses::fillBasic(config, block, page);
    else
        notePageFailure("GetEnclStatusFunc: ", 2, enclDeviceId, status);
    delete[] page;
    return scope.exit(status);
}

// The extended form of GetEnclStatusFunc, with the same two stages and the same rule: a return of
// 0 with totalLength above blockSize means that only the size was determined.
int ShowEncInfoCp::GetEnclExStatusFunc(uint16_t enclDeviceId, uint32_t blockSize,
                                       ses::EnclStatusExBlock* block, CpController* controller) {
    DebugScope scope("ShowEncInfoCp::GetEnclExStatusFunc");
    uint8_t config[ses::kConfigBlockSize];
    int status = GetEnclConfig(enclDeviceId, config, controller);
    if (status != 0)
        return scope.exit(status);
    ses::countExtended(config, block);
    block->totalLength = ses::extendedLength(block);
    if (block->totalLength > blockSize)
        return scope.exit(0);
    uint8_t* page = new (std::nothrow) uint8_t[ses::kStatusPageSize]();
    if (!page)
        return scope.exit(handleOuput(-1, "GetEnclExStatusFunc : Memory Allocation failed\n"));
    status = GetEnclosurePages(enclDeviceId, 2, ses::kStatusPageSize, page, controller);
    if (status != 0)
        notePageFailure("", 2, enclDeviceId, status);
    if (status == 0) {
        uint8_t missingType = 0;
        uint32_t missingIndex = 0;
        // The last two arguments report an element that could not be found in the status page.
        // They are preset to 0 because the switch below reads them in every case.
        ses::fillExtended(config, block, page, &missingType, &missingIndex);
        const char* what = nullptr;
        switch (missingType) {
        case ses::kTypePowerSupply:
            what = "PowerSupply";
            break;
        case ses::kTypeCooling:
            what = "Cooling fans";
            break;
        case ses::kTypeTemperature:
            what = "temp sensor";
            break;
        case ses::kTypeEnclosure:
            what = "SES Ctrl Electronics";
            break;
        case ses::kTypeDoor:
            what = "Door Status";
            break;
        default:
            break;
        }
        // Only the five types named above produce a message. It is reported on its own and does
        // not change the status returned, so the block still counts as filled.
        if (what) {
            char text[128];
            std::snprintf(text, sizeof(text),
                          "FillEnclStatus: SESEnclGetElemOffset returned 0 for %s %u!!!\n", what,
                          missingIndex);
            handleOuput(-1, text);
        }
    }
    delete[] page;
    return scope.exit(status);
}

// Called from lambdas that capture nothing, so it must stay a static member.
void ShowEncInfoCp::setElementStatus(uint32_t code, json::Object& row) {
    DebugScope scope("ShowEncInfoCp::setElementStatus");
    row["Status"] = JString(code < 8 ? kStatusTexts[code] : "INVALID STATUS VALUE");
}

// Prints the basic block. Its entries lie in one array without type marks, so each table starts
// where the counts of the earlier kinds end.
int ShowEncInfoCp::showEnclStatus(const ses::EnclStatusBlock* block, json::Object& out) {
    DebugScope scope("ShowEncInfoCp::showEnclStatus");
    const ses::ElementEntry* list = ses::entries(block);
    addTable(out, "Slot Info", "Slot", list, block->slotCount,
             [](const ses::ElementEntry& e, json::Object& row) { setElementStatus(e.code, row); });
    // Every table is followed by such a step, and the order must match the layout of the block:
    // slots, supplies, fans, sensors, alarms, SIMs. With 24 slots and 2 supplies, the supplies are
    // entries 24 and 25 and the fans start at 26.
    list += block->slotCount;
    addTable(out, "Power Supply Info", "Power Supply", list, block->psCount,
             [](const ses::ElementEntry& e, json::Object& row) {
                 const char* state = decodeBits(e.raw, kSupplyBits);
                 // Here a supply without a set bit shows the state "OK", while the extended
                 // listing leaves the member out.
                 row["State"] = JString(state ? state : "OK");
                 setElementStatus(e.code, row);
             });
    list += block->psCount;
    addTable(out, "Fan Info", "Fan", list, block->fanCount,
             [](const ses::ElementEntry& e, json::Object& row) {
                 // An element without a known speed code has no speed member, so rows of the same
                 // table can differ in their members.
                 if (const char* speed = fanSpeed(e.raw))
                     row["Fan Speed"] = JString(speed);
                 setElementStatus(e.code, row);
             });
    list += block->fanCount;
    addTable(out, "Temperature Sensor Info", "Temperature Sensor", list, block->tempSensorCount,
             [](const ses::ElementEntry& e, json::Object& row) {
                 row["Temperature"] = temperature(e.raw);
                 setElementStatus(e.code, row);
             });
    list += block->tempSensorCount;
    addTable(out, "Alarm Info", "Alarm", list, block->alarmCount,
             [](const ses::ElementEntry& e, json::Object& row) {
                 setElementStatus(e.code, row);
                 if (const char* state = decodeBits(e.raw, kAlarmBits))
                     row["State"] = JString(state);
             });
    list += block->alarmCount;
    addTable(out, "SIM Info", "SIM Module", list, block->simCount,
             [](const ses::ElementEntry& e, json::Object& row) {
                 setElementStatus(e.code, row);
                 // The member exists only when the bit is set; there is no "No" counterpart.
                 if (e.raw[2] & 0x01)
                     row["Report Set"] = JString("Yes");
             });
    return scope.exit(0);
}

// Prints the extended block. Entries are found by element type and not by running offsets, so
// these tables can be reordered or extended without affecting each other.
int ShowEncInfoCp::showEnclStatusEx(const ses::EnclStatusExBlock* block, json::Object& out) {
    DebugScope scope("ShowEncInfoCp::showEnclStatusEx");
    const ses::ElementEntry* all = ses::entries(block);
    // The block and the entry pointer are captured by value. Both lambdas read the caller's block,
    // which must already be filled, because the positions are derived from its types.
    auto of = [block, all](uint8_t type) { return all + ses::firstIndexOfType(block, type); };
    auto count = [block](uint8_t type) { return ses::typeCount(block, type); };
    // Shared by the element types for which nothing but the common status is shown.
    auto statusOnly = [](const ses::ElementEntry& e, json::Object& row) { setElementStatus(e.code, row); };
    addTable(out, "Voltage Sensor Info", "Voltage Sensor", of(ses::kTypeVoltage), count(ses::kTypeVoltage),
             [](const ses::ElementEntry& e, json::Object& row) {
                 if (const char* state = decodeBits(e.raw, kVoltageBits))
                     row["State"] = JString(state);
                 setElementStatus(e.code, row);
                 // The reading is a signed 16-bit number, high byte first, in steps of 10 mV.
                 // Bytes 04 E2 give 1250, shown as 12500. Bytes FB 1E give -1250, which the cast
                 // to int16_t keeps negative.
                 int16_t value = static_cast<int16_t>((e.raw[2] << 8) | e.raw[3]);
                 // Negative values need signedValue, because a plain negative long is not printed
                 // as itself.
                 if (value >= 0)
                     row["Voltage(in mV)"] = JLong(value * 10L);
                 else
                     row["Voltage (in mV)"] = signedValue(value * 10L);
             });
    addTable(out, "Power Supply Info", "Power Supply", of(ses::kTypePowerSupply),
             count(ses::kTypePowerSupply), [](const ses::ElementEntry& e, json::Object& row) {
                 // No set bit means no state member, so a missing state in this table is the
                 // normal case.
                 if (const char* state = decodeBits(e.raw, kSupplyBits))
                     row["State"] = JString(state);
                 setElementStatus(e.code, row);
             });
    addTable(out, "Fan Info", "Fan", of(ses::kTypeCooling), count(ses::kTypeCooling),
             [](const ses::ElementEntry& e, json::Object& row) {
                 if (const char* speed = fanSpeed(e.raw))
                     row["Fan Speed"] = JString(speed);
                 setElementStatus(e.code, row);
             });
    addTable(out, "Temperature Sensor Info", "Temperature Sensor", of(ses::kTypeTemperature),
             count(ses::kTypeTemperature), [](const ses::ElementEntry& e, json::Object& row) {
                 row["Temperature"] = temperature(e.raw);
                 setElementStatus(e.code, row);
             });
    addTable(out, "Chassis Info", "Chassis", of(ses::kTypeEnclosure), count(ses::kTypeEnclosure), statusOnly);
    addTable(out, "Door Lock Info", "Door Lock", of(ses::kTypeDoor), count(ses::kTypeDoor), statusOnly);
    addTable(out, "Alarm Info", "Alarm ", of(ses::kTypeAlarm), count(ses::kTypeAlarm), statusOnly);
    addTable(out, "SES Ctrl Elec Info", "SES Ctrl Elec", of(ses::kTypeEsce), count(ses::kTypeEsce),
             statusOnly);
    addTable(out, "SCC Ctrl Elec Info", "SCC Ctrl Elec", of(ses::kTypeScce), count(ses::kTypeScce),
             statusOnly);
    return scope.exit(0);
}
