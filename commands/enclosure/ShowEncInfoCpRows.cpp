// The properties row of an enclosure, the rows of every enclosure, and the
// "Information" and "Inquiry Data" sections of show all.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/Globals.h"
#include "commands/enclosure/ShowEncInfoCp.h"
#include "dispatch/CpController.h"
#include "firmware/config/ExtEnclList.h"
#include "firmware/records/HxPdInfo.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"

namespace {
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;

enum : uint32_t {
    kPdInfoSize = 512,
    // Add this to the start of the record before using the offsets in kFields, which count from
    // the inquiry data.
    kInquiryAt = 4, // the inquiry data in the drive information record
    kFieldBlockSize = 90,
    kSerialFieldSize = 250,
    kNameRoom = 24,
};

// The inquiry ranges: offset in the inquiry data, length, place in the block.
struct InquiryField {
    uint32_t offset;
    uint32_t length;
    uint32_t at;
};
// The ranges end at 8, 36, 44 and 80 in the block, below the next places 20, 40 and 60 and the
// size 90. The row builders use the places 0, 20, 40 and 60 directly, so a change here must be
// made there too.
const InquiryField kFields[] = {{8, 8, 0}, {16, 16, 20}, {32, 4, 40}, {36, 20, 60}};

// One character per byte: printable bytes as they are, others as a blank.
std::string printable(const uint8_t* bytes, size_t length) {
    // Starting from blanks keeps the length fixed: the bytes 41 00 42 become "A B", so a zero byte
    // cannot cut the text short.
    std::string text(length, ' ');
    for (size_t i = 0; i < length; ++i) {
        if (std::isprint(bytes[i]))
            text[i] = static_cast<char>(bytes[i]);
    }
    return text;
}

// Both conditions are needed: a connector index of 255 with another attach code still goes through
// the connector lookup.
bool isConnectorless(const ExtEnclRecord* record) {
    return (record->attachCode == 5 || record->attachCode == 6) && record->connectorIndex == 255;
}
} // namespace

// Cuts trailing white space in place. A text that is empty or all blank becomes a single blank,
// not an empty string, so the buffer needs room for two characters even when it holds none.
void ShowEncInfoCp::trimTrailingBlanks(char* text) {
    DebugScope scope("ShowEncInfoCp::trimTrailingBlanks");
    size_t length = std::strlen(text);
    while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1])))
        --length;
    if (length == 0) {
        text[0] = ' ';
        text[1] = '\0';
        return;
    }
    text[length] = '\0';
}

// Fills the block with four trimmed, terminated texts. The block must hold kFieldBlockSize bytes
// and pdInfo must reach past the last inquiry range.
int ShowEncInfoCp::getInquiryFields(const uint8_t* pdInfo, char* block) {
    DebugScope scope("ShowEncInfoCp::getInquiryFields");
    // The copies below leave out the terminator, so the zeroes written here are what ends each
    // text.
    std::memset(block, 0, kFieldBlockSize);
    const uint8_t* inquiry = pdInfo + kInquiryAt;
    for (const InquiryField& field : kFields) {
        // The longest range is 20 characters, so 24 bytes always leave a terminator behind the
        // copied text for trimTrailingBlanks to find.
        char text[24] = {};
        std::string chars = printable(inquiry + field.offset, field.length);
        std::memcpy(text, chars.data(), chars.size());
        trimTrailingBlanks(text);
        std::memcpy(block + field.at, text, std::strlen(text));
    }
    return scope.exit(0);
}

// Common first step of the table row and the detail section: adapter, device and partner id for a
// record. A result of kRowAdded means the failure is already in the output, so the caller returns
// it without reporting again.
int ShowEncInfoCp::findEnclosureDevice(CommandContext& context, const ExtEnclRecord* record,
                                       const char* noDeviceText, Adapter** adapter, PhysicalDevice** pd,
                                       uint16_t* partner) {
    DebugScope scope("ShowEncInfoCp::findEnclosureDevice");
    int replied = 0;
    *adapter = context.adapterOrReply(*this, "Failed to Communicate with the Controller.", &replied);
    if (!*adapter)
        return scope.exit(replied);
    *pd = context.manager->getPd(record->deviceId);
    if (!*pd) {
        addFailureRow(record->deviceId, -1, noDeviceText);
        return scope.exit(kRowAdded);
    }
    *partner = 0xFFFF;
    // The partner is optional. A failed query is no error, and the id is set back to 0xFFFF in
    // case the call changed it.
    if ((*pd)->getEnclPartnerDevId(partner) != 0)
        *partner = 0xFFFF;
    return scope.exit(0);
}

// On success the caller owns *info and must release it with delete[]. On each failure *info is
// null and the failure has been reported, so the caller only passes the result on.
int ShowEncInfoCp::readEnclPdInfo(RaidManager* rm, uint16_t deviceId, const char* noMemoryText,
                                  uint8_t** info) {
    DebugScope scope("ShowEncInfoCp::readEnclPdInfo");
    *info = new (std::nothrow) uint8_t[kPdInfoSize]();
    if (!*info)
        return scope.exit(handleOuput(-1, noMemoryText));
    int read = rm->getEnclPDInfo(deviceId, *info);
    if (read != 0) {
        delete[] * info;
        *info = nullptr;
        addFailureRow(deviceId, read, describe(read, "Failed to get Enclosure Physical drive Information"));
        return scope.exit(kRowAdded);
    }
    return scope.exit(0);
}

int ShowEncInfoCp::showAllEnclosures(CommandContext& context, json::Array& rows) {
    DebugScope scope("ShowEncInfoCp::showAllEnclosures");
    Controller* ctrl = context.controller;
    RaidManager* rm = context.manager;
    if (!rm)
        return scope.exit(handleOuput(-1, "Memory allocation failed."));
    uint32_t count = 0;
    // The result is not checked: a failed call that leaves the count at 0 is handled like a
    // controller without enclosures.
    rm->getEnclCount(&count);
    if (count == 0) {
        // Reported as a success, yet the command ends with -1: callers tell
        // the empty controller by the exit code.
        handleOuput(0, "No Enclosures found");
        return scope.exit(-1);
    }
    ExtEnclList* list = ExtEnclList::getInstance(ctrl);
    for (uint8_t i = 0; i < list->getExtractedCount(); ++i) {
        ExtEnclRecord* record = nullptr;
        list->getExtractedRecord(i, &record);
        int result = addEnclosureRow(context, record, rows);
        // kRowAdded means this enclosure has its failure row, so the loop goes on with the next
        // one. Any other failure ends the whole listing.
        if (result != 0 && result != kRowAdded)
            return scope.exit(result);
    }
    return scope.exit(0);
}

// Builds one line of the enclosure table. The row enters rows only at the very end, so an early
// return leaves no half-filled line behind.
int ShowEncInfoCp::addEnclosureRow(CommandContext& context, const ExtEnclRecord* record, json::Array& rows) {
    DebugScope scope("ShowEncInfoCp::addEnclosureRow");
    RaidManager* rm = context.manager;
    Adapter* adapter = nullptr;
    PhysicalDevice* pd = nullptr;
    uint16_t partner = 0xFFFF;
    int found = findEnclosureDevice(context, record, "Failed to get Physical drive Information", &adapter,
                                    &pd, &partner);
    if (found != 0)
        return scope.exit(found);
    uint16_t deviceId = record->deviceId;
    uint8_t enumSupported = 0;
    if (adapter->isEnclEnumSupported(&enumSupported) != 0)
        return scope.exit(handleOuput(-1, "Failed to get Connector Information"));

    char port[kPortTextRoom] = {};
    // Without enumeration support there is no connector information to look up, so the column gets
    // a fixed text.
    if (!enumSupported) {
        std::snprintf(port, sizeof(port), "Unavailable");
    } else {
        if (gOemWording) {
            // The connector of the first drive of the enclosure.
            PdList* drives = nullptr;
            int listed = rm->getPdList(&drives);
            if (listed != 0)
                return scope.exit(listed);
            for (uint16_t i = 0; drives && i < drives->getCount(); ++i) {
                PhysicalDevice* drive = drives->get(i);
                uint16_t enclosure = 0xFFFF;
                uint16_t own = 0xFFFF;
                if (!drive || drive->getEnclDeviceId(&enclosure) != 0 || drive->getDeviceId(&own) != 0)
                    continue;
                if (enclosure == deviceId && own != deviceId) {
                    getEnclConnectorText(context, own, partner, port, sizeof(port));
                    break;
                }
            }
        } else {
            getEnclConnectorText(context, deviceId, partner, port, sizeof(port));
        }
        if (isConnectorless(record))
            std::snprintf(port, sizeof(port), "-");
        else
            getEnclConnectorText(context, deviceId, partner, port, sizeof(port));
        // This comes last because it replaces whatever text the port has so far. Attach codes 1
        // and 4 keep their connector text even when the enclosure is multipath.
        if (record->attachCode != 1 && record->attachCode != 4 && isEnclMultipath(context, deviceId))
            std::snprintf(port, sizeof(port), "Multipath");
    }

    json::Object row;
    row["EID"] = JLong(deviceId);
    row["State"] = JString(record->faultFlag ? "Fault" : "OK");
    row["Slots"] = JLong(record->slotCount);
    row["PD"] = JLong(record->pdCount);
    row["PS"] = JLong(record->psCount);
    row["Fans"] = JLong(record->fanCount);
    row["TSs"] = JLong(record->tempSensorCount);
    row["Alms"] = JLong(record->alarmCount);
    row["SIM"] = JLong(record->SIMCount);
    row["Port#"] = JString(port);

    uint8_t* info = nullptr;
    int read = readEnclPdInfo(rm, deviceId, "Memory allocation failed.", &info);
    if (read != 0)
        return scope.exit(read); // the partly built row is dropped
    char* fields = new (std::nothrow) char[kFieldBlockSize]();
    if (!fields) {
        delete[] info;
        return scope.exit(handleOuput(-1, "Memory allocation failed."));
    }
    getInquiryFields(info, fields);
    // Places 20 and 60 are the product and vendor specific texts set up in kFields. Type 4
    // enclosures get neither member.
    if (record->enclType != 4) {
        row["ProdID"] = JString(fields + 20);
        row["VendorSpecific"] = JString(fields + 60);
    }
    rows.Insert(row);
    delete[] fields;
    delete[] info;
    return scope.exit(0);
}

// Collects everything for the two sections in local objects and stores them in section as the last
// step, so a failure on the way leaves section unchanged. From readEnclPdInfo onward, each return
// has to release info.
int ShowEncInfoCp::addEnclosureInfo(CommandContext& context, const ExtEnclRecord* record,
                                    json::Object& section) {
    DebugScope scope("ShowEncInfoCp::addEnclosureInfo");
    RaidManager* rm = context.manager;
    Adapter* adapter = nullptr;
    PhysicalDevice* pd = nullptr;
    uint16_t partner = 0xFFFF;
    int found = findEnclosureDevice(context, record, "Failed to get Physical Drive Information", &adapter,
                                    &pd, &partner);
    if (found != 0)
        return scope.exit(found);
    uint16_t deviceId = record->deviceId;
    uint8_t* info = nullptr;
    int read = readEnclPdInfo(rm, deviceId, "Memory allocation Failed.", &info);
    if (read != 0)
        return scope.exit(read);
    uint8_t enumSupported = 0;
    if (adapter->isEnclEnumSupported(&enumSupported) != 0) {
        delete[] info;
        return scope.exit(handleOuput(-1, "Enclosure enumeration is not supported"));
    }

    char position[20];
    char connector[kEnclTextRoom] = {};
    if (enumSupported)
        std::snprintf(position, sizeof(position), "%d", record->position);
    else
        std::snprintf(position, sizeof(position), "Unavailable");
    // The same three cases as the port column of addEnclosureRow, but with "N/A" for a
    // connectorless enclosure, and a multipath one keeps its joined connector names.
    if (!enumSupported)
        std::snprintf(connector, sizeof(connector), "Unavailable");
    else if (isConnectorless(record))
        std::snprintf(connector, sizeof(connector), "N/A");
    else
        getEnclConnectorText(context, deviceId, partner, connector, sizeof(connector));
    const char* type = "Unknown";
    switch (record->enclType) {
    case 1:
        type = "SAFTE";
        break;
    case 2:
        type = "SES";
        break;
    case 3:
        type = "SGPIO";
        break;
    case 4:
        type = record->attachCode == 4 ? "Plorn" : "Quadrel";
        break;
    default:
        break;
    }
    // Enclosures of type 4 or with attach code 1 are described by port, box and location, the
    // others by a connector name.
    bool carrier = record->enclType == 4 || record->attachCode == 1;
    uint16_t box = 0;
    std::string location;
    if (carrier) {
        // A failed box query is shown as box 0 and does not stop the section.
        if (pd->getBoxNumber(&box) != 0)
            box = 0;
        PhysicalDevice* again = rm->getPd(deviceId);
        if (!again) {
            delete[] info;
            return scope.exit(-1);
        }
        // The preset 255 matches none of the known codes. A failed query leaves the location
        // empty, as does an unlisted code.
        uint8_t code = 255;
        if (again->getEnclosureConnectorLocation(&code) == 0)
            location = code == 2 ? "INTERNAL" : code == 3 ? "EXTERNAL" : code == 0 ? "UNKNOWN" : "";
    }

    json::Object information;
    information["Device ID"] = JLong(deviceId);
    // Attach code 2 is tested first, so such an enclosure shows only its chassis slot, even when
    // carrier is set.
    if (record->attachCode == 2) {
        information["Chassis slot ID"] = JString(position);
    } else {
        information["Position"] = JString(position);
        if (carrier) {
            information["Port Number"] = JString(connector);
            information["Box"] = JLong(box);
            information["Location"] = JString(location);
        } else {
            information["Connector Name"] = JString(connector);
        }
    }
    information["Enclosure Type"] = JString(type);
    information["Status"] = JString(record->faultFlag ? "Faulty" : "OK");

    uint8_t qualified = 0;
    uint8_t serial[kSerialFieldSize] = {};
    uint8_t field3[3] = {};
    uint8_t fru[8] = {};
    uint8_t esm[6] = {};
    uint8_t zoning[4] = {};
    // One call fills all the buffers. Its status and the qualified flag are separate: with status
    // 0 and qualified 0, the serial number is still used in the last branch below.
    uint32_t oemStatus = pd->checkifMORVATEnclosure(&qualified, serial, field3, fru, esm, zoning);
    if (qualified && oemStatus == 0) {
        // These fields have a fixed width and need no terminator, so they are converted by length.
        // Of the serial buffer only the first 8 bytes are shown.
        information["FRU Part Number"] = JString(printable(fru, sizeof(fru)));
        information["Enclosure Serial Number"] = JString(printable(serial, 8));
        information["ESM Serial Number"] = JString(printable(esm, sizeof(esm)));
        information["Enclosure Zoning Mode"] = JString(printable(zoning, sizeof(zoning)));
    } else if (record->attachCode == 1) {
        char unitSerial[256] = {};
        pd->getVPDPage80SNo(unitSerial);
        unitSerial[sizeof(unitSerial) - 1] = '\0';
        if (unitSerial[0])
            information["Enclosure Serial Number"] = JString(unitSerial);
    } else {
        information["FRU Part Number"] = JString("N/A");
        if (oemStatus == 0) {
            // The field up to its first zero byte, never past its end.
            size_t length = strnlen(reinterpret_cast<const char*>(serial), sizeof(serial));
            information["Enclosure Serial Number"] =
                JString(std::string(reinterpret_cast<const char*>(serial), length));
        } else {
            information["Enclosure Serial Number"] = JString("N/A");
        }
        information["Enclosure Zoning Mode"] = JString("N/A");
    }
    // The partner is shown only if the call above succeeded too. A known partner with a nonzero
    // oemStatus still reads "Unavailable".
    if (oemStatus == 0 && partner != 0xFFFF)
        information["Partner Device ID"] = JLong(partner);
    else
        information["Partner Device ID"] = JString("Unavailable");
    uint8_t expander = 0;
    adapter->isExpanderPresent(&expander);
    // The order of the tests matters. With an expander present, no fans, no power supplies and
    // type 2, the device is an "Expander" even for attach code 5. With two fans and the same
    // attach code it is a "Backplane".
    if (expander && record->fanCount == 0 && record->psCount == 0 && record->enclType != 3)
        information["Device Type"] = JString("Expander");
    else if (record->enclType == 3 || record->attachCode == 5)
        information["Device Type"] = JString("Backplane");
    else
        information["Device Type"] = JString("Enclosure");

    char* fields = new (std::nothrow) char[kFieldBlockSize]();
    if (!fields) {
        delete[] info;
        return scope.exit(handleOuput(-1, "Memory allocation failed."));
    }
    json::Object inquiry;
    // For type 4 the inquiry data starts with a name, taken raw up to its first zero byte and for
    // at most kNameRoom characters. The other types go through the field block.
    if (record->enclType == 4) {
        const char* start = reinterpret_cast<const char*>(info + kInquiryAt);
        inquiry["Name"] = JString(std::string(start, strnlen(start, kNameRoom)));
    } else if (record->attachCode == 1) {
        getInquiryFields(info, fields);
        inquiry["Name"] = JString(fields + 20);
        inquiry["Firmware Version"] = JString(fields + 40);
    } else {
        getInquiryFields(info, fields);
        inquiry["Vendor Identification"] = JString(fields);
        inquiry["Product Identification"] = JString(fields + 20);
        inquiry["Product Revision Level"] = JString(fields + 40);
    }
    section["Information"] = information;
    section["Inquiry Data"] = inquiry;
    delete[] fields;
    delete[] info;
    return scope.exit(0);
}
