// Drive lookups and the drive information record of the simulated firmware.
#include "sim/drive/DriveWorld.h"

#include <cstdio>
#include <cstring>

#include "firmware/records/HxPdAllowedOps.h"
#include "firmware/records/HxPdInfo.h"
#include "firmware/records/HxPdProgress.h"
#include "sim/LittleEndian.h"
#include "sim/Passthru.h"

namespace sim {
namespace drive {

namespace {

// A new name must be added here before a world can use it, because the shape check refuses a state
// whose code comes back as kUnknownName. "jbod" and "system" share one code, and stateName returns
// the first row that matches, so that code always reads back as "jbod". Swapping the two rows
// would change the name handed out.
const NameCode kStates[] = {
    {"unconfiguredGood", HX_PD_STATE_UNCONFIGURED_GOOD},
    {"unconfiguredBad", HX_PD_STATE_UNCONFIGURED_BAD},
    {"hotSpare", HX_PD_STATE_HOT_SPARE},
    {"sanitize", HX_PD_STATE_SANITIZE},
    {"offline", HX_PD_STATE_OFFLINE},
    {"failed", HX_PD_STATE_FAILED},
    {"rebuild", HX_PD_STATE_REBUILD},
    {"online", HX_PD_STATE_ONLINE},
    {"copyback", HX_PD_STATE_COPYBACK},
    {"jbod", HX_PD_STATE_SYSTEM},
    {"system", HX_PD_STATE_SYSTEM},
    {"shieldUnconfigured", HX_PD_STATE_SHIELD_UNCONFIGURED},
    {"shieldHotSpare", HX_PD_STATE_SHIELD_HOT_SPARE},
    {"shieldConfigured", HX_PD_STATE_SHIELD_CONFIGURED},
};

const NameCode kInterfaces[] = {
    {"SAS", HX_PD_INTF_SAS},
    {"SATA", HX_PD_INTF_SATA},
    {"NVMe", HX_PD_INTF_NVME},
    {"SCSI", HX_PD_INTF_PARALLEL_SCSI},
};

const NameCode kMedia[] = {{"HDD", 0}, {"SSD", kMediumSsd}};

// encodePdInfo stores these codes in a single byte, so a new one must stay within 0 to 0xFF.
const NameCode kPowerStates[] = {{"active", 0}, {"spunDown", 1}, {"transition", 0xFF}};

// Expects an interface code already resolved to a known one. SAS and parallel SCSI both take the
// default branch. encodePdInfo uses the result for the device speed and the link speed alike.
uint8_t speedCode(uint8_t interface) {
    switch (interface) {
    case HX_PD_INTF_SATA:
        return 3; // 6.0 Gb/s
    case HX_PD_INTF_NVME:
        return 130; // 8.0 GT/s
    default:
        return 4; // 12.0 Gb/s
    }
}

// Fills exactly width bytes and writes no terminating zero, as INQUIRY text fields are fixed in
// width: "AB" in a field of 4 becomes "AB" and two spaces, and a longer value is cut. The caller
// must pass a field with at least width bytes left.
void paddedText(char* field, size_t width, const std::string& value) {
    for (size_t i = 0; i < width; ++i)
        field[i] = i < value.size() ? value[i] : ' ';
}

// Has to outlive every call, since member() hands out references to it.
const Json kEmpty = Json::object();

// An absent key or a value that is no object gives the shared empty object, so callers can read
// flags from the result without a check and get the defaults. The reference otherwise points into
// the object passed in, so it must not outlive that object.
const Json& member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : kEmpty;
}

// VPD page 0x83 as the drive would return it: an NAA designator, and for SAS
// drives a SCSI name string; NVMe drives report an EUI-64.
std::vector<uint8_t> page83(const Json& drive, uint8_t interface) {
    uint64_t wwn = number(drive, "wwn");
    // The last header byte is the page length, which is known only once the designators are
    // appended; it stays zero until the end of the function.
    std::vector<uint8_t> page = {0x00, 0x83, 0x00, 0x00};
    std::vector<uint8_t> naa = {0x01, static_cast<uint8_t>(interface == HX_PD_INTF_NVME ? 0x02 : 0x03), 0x00,
                                0x08};
    // SCSI data is big-endian: i = 0 shifts by 56 and stores the top byte first, i = 7 shifts by 0
    // and stores the lowest.
    for (int i = 0; i < 8; ++i)
        naa.push_back(static_cast<uint8_t>(wwn >> (56 - 8 * i)));
    if (interface == HX_PD_INTF_NVME)
        naa[1] = 0x03; // designator type read by the name decoder of NVMe drives
    page.insert(page.end(), naa.begin(), naa.end());
    if (interface == HX_PD_INTF_SAS) {
        char text[32];
        // "naa." and 16 hex digits make 20 characters, which fit the buffer with their terminator.
        // The loop below then fills the designator's 24 bytes with zeros after the text.
        std::snprintf(text, sizeof(text), "naa.%016llX", static_cast<unsigned long long>(wwn));
        std::vector<uint8_t> name = {0x03, 0x08, 0x00, 24};
        for (size_t i = 0; i < 24; ++i)
            name.push_back(i < std::strlen(text) ? static_cast<uint8_t>(text[i]) : 0);
        page.insert(page.end(), name.begin(), name.end());
    }
    // The length leaves out the 4 header bytes. A SAS page is 4 + 12 + 28 = 44 bytes and stores
    // 40; the others are 4 + 12 = 16 bytes and store 12.
    page[3] = static_cast<uint8_t>(page.size() - 4);
    return page;
}

// Copies the whole struct, padding included, so a caller has to zero the record before filling it
// or stray memory would end up in the answer. Record must be a plain type that memcpy may copy.
template <class Record> std::vector<uint8_t> bytesOf(const Record& record) {
    std::vector<uint8_t> out(sizeof(record));
    std::memcpy(out.data(), &record, sizeof(record));
    return out;
}

} // namespace

uint16_t stateCode(const std::string& name) {
    return codeOfName(kStates, name);
}

// Searches the same table as stateCode in the other direction. A code without a row gives an empty
// string.
std::string stateName(uint16_t code) {
    for (const NameCode& row : kStates) {
        if (code == row.code)
            return row.name;
    }
    return std::string();
}

uint16_t interfaceCode(const std::string& name) {
    return codeOfName(kInterfaces, name);
}

// A drive that names no interface is SAS. A name outside the table gives kUnknownName, which a
// caller must replace before narrowing the code to a byte.
uint16_t interfaceOf(const Json& drive) {
    return interfaceCode(text(drive, "interface", "SAS"));
}

uint16_t mediumCode(const std::string& name) {
    return codeOfName(kMedia, name);
}

uint16_t powerStateCode(const std::string& name) {
    return codeOfName(kPowerStates, name);
}

uint16_t seqNum(const Json& drive) {
    return static_cast<uint16_t>(number(drive, "seqNum", 0));
}

// The stored number never becomes 0xFFFF: after 0xFFFE comes 0, and a stored 0xFFFF also wraps to
// 0 through the 16-bit cast. A drive without a number starts from 0 and gets 1.
void bumpSeqNum(Json& drive) {
    uint16_t next = static_cast<uint16_t>(seqNum(drive) + 1);
    drive["seqNum"] = next == 0xFFFF ? 0 : next;
}

// The position goes to index only on a match, so a caller must set its own default first. The
// pointer refers into the controller's list and is good only until that list changes.
Json* findEnclosureById(Json& controller, uint64_t id, size_t* index) {
    auto list = controller.find("enclosures");
    if (list == controller.end() || !list->is_array())
        return nullptr;
    for (size_t i = 0; i < list->size(); ++i) {
        Json& enclosure = (*list)[i];
        // An enclosure without an id reads as 0xFFFFFFFF rather than 0, so it is not mistaken for
        // an enclosure whose id really is 0.
        if (number(enclosure, "id", 0xFFFFFFFFu) == id) {
            if (index)
                *index = i;
            return &enclosure;
        }
    }
    return nullptr;
}

Json* findEnclosureByDeviceId(Json& controller, uint32_t deviceId) {
    auto list = controller.find("enclosures");
    if (list == controller.end() || !list->is_array())
        return nullptr;
    for (Json& enclosure : *list) {
        if (number(enclosure, "deviceId", 0xFFFFFFFFu) == deviceId)
            return &enclosure;
    }
    return nullptr;
}

// Gives null for a directly attached drive, whose "enclosure" is absent or null, and also for one
// that names an id no enclosure has. In both cases index keeps its old value.
Json* enclosureOfDrive(Json& controller, const Json& drive, size_t* index) {
    const Json* named = findMember(drive, "enclosure");
    return named && !named->is_null() ? findEnclosureById(controller, toNumber(*named), index) : nullptr;
}

// An explicit "coercedSectors" wins. Otherwise 2048 blocks are taken off and the rest is rounded
// down to a multiple of 2048: 10000 sectors leave 7952, which becomes 6144. The comparison keeps a
// drive of 2048 sectors or fewer at 0 instead of letting the unsigned subtraction wrap.
uint64_t coercedBlocks(const Json& drive) {
    uint64_t raw = number(drive, "sectors");
    return number(drive, "coercedSectors", (raw > 2048 ? raw - 2048 : 0) & ~uint64_t(2047));
}

// Unlike the lookups below, this changes the world: it creates the configuration and its three
// lists where they are absent, and replaces a value of the wrong type with an empty one. Callers
// can then append to the lists without checking them.
Json& config(Json& controller) {
    if (!controller.contains("config") || !controller["config"].is_object())
        controller["config"] = Json::object();
    Json& cfg = controller["config"];
    for (const char* list : {"arrays", "virtualDrives", "spares"}) {
        if (!cfg.contains(list) || !cfg[list].is_array())
            cfg[list] = Json::array();
    }
    return cfg;
}

// Returns the first array whose "drives" list holds the device, with its place in that list in
// row. row is left alone when nothing is found. Arrays that are malformed or have no drive list
// are passed over, and nothing is created.
Json* arrayOfDrive(Json& controller, uint32_t deviceId, size_t* row) {
    auto cfg = controller.find("config");
    if (cfg == controller.end() || !cfg->contains("arrays") || !(*cfg)["arrays"].is_array())
        return nullptr;
    for (Json& array : (*cfg)["arrays"]) {
        auto drives = array.is_object() ? array.find("drives") : array.end();
        if (drives == array.end() || !drives->is_array())
            continue;
        for (size_t i = 0; i < drives->size(); ++i) {
            if (toNumber((*drives)[i], 0xFFFFFFFFu) == deviceId) {
                if (row)
                    *row = i;
                return &array;
            }
        }
    }
    return nullptr;
}

// All three conditions must hold: the state is unconfigured good, which an absent state counts as,
// the drive is not foreign, and no array lists it yet. The last test catches a drive whose state
// and array membership disagree.
bool mayJoinAnArray(Json& controller, const Json& drive) {
    return text(drive, "state", "unconfiguredGood") == "unconfiguredGood" && !boolean(drive, "foreign") &&
           !arrayOfDrive(controller, static_cast<uint32_t>(number(drive, "deviceId")));
}

// If two arrays carry the same ref, the first one wins. An array without a ref reads as
// 0xFFFFFFFF, so a search for ref 0 does not hit it.
Json* arrayByRef(Json& controller, uint64_t ref) {
    auto cfg = controller.find("config");
    if (cfg == controller.end() || !cfg->contains("arrays") || !(*cfg)["arrays"].is_array())
        return nullptr;
    for (Json& array : (*cfg)["arrays"]) {
        if (number(array, "ref", 0xFFFFFFFFu) == ref)
            return &array;
    }
    return nullptr;
}

Json* spareOfDrive(Json& controller, uint32_t deviceId) {
    auto cfg = controller.find("config");
    if (cfg == controller.end() || !cfg->contains("spares") || !(*cfg)["spares"].is_array())
        return nullptr;
    for (Json& spare : (*cfg)["spares"]) {
        if (number(spare, "deviceId", 0xFFFFFFFFu) == deviceId)
            return &spare;
    }
    return nullptr;
}

// encodePdInfo copies this record straight into its own progress field, so HX_PD_PROGRESS_SIZE
// must not be smaller than that field.
std::vector<uint8_t> encodeProgress(const Json& drive) {
    std::vector<uint8_t> record(HX_PD_PROGRESS_SIZE, 0);
    ByteWriter out(record);
    struct Slot {
        const char* name;
        uint8_t bit;
        size_t offset;
    };
    // Copyback reports in the rebuild entry, erase and sanitize in the clear entry.
    const Slot slots[] = {
        {"rebuild", HX_PD_PROGRESS_REBUILD, offsetof(HX_PD_PROGRESS, rebuild)},
        {"copyback", HX_PD_PROGRESS_COPYBACK, offsetof(HX_PD_PROGRESS, rebuild)},
        {"patrol", HX_PD_PROGRESS_PATROL, offsetof(HX_PD_PROGRESS, patrol)},
        {"clear", HX_PD_PROGRESS_CLEAR, offsetof(HX_PD_PROGRESS, clear)},
        {"erase", HX_PD_PROGRESS_ERASE, offsetof(HX_PD_PROGRESS, clear)},
        {"sanitize", HX_PD_PROGRESS_SANITIZE, offsetof(HX_PD_PROGRESS, clear)},
    };
    uint8_t active = 0;
    uint8_t paused = 0;
    if (drive.contains("progress") && drive["progress"].is_object()) {
        const Json& running = drive["progress"];
        // Operations that share an entry overwrite each other in table order, while their bits add
        // up: with both rebuild and copyback present, both bits are set but the entry holds the
        // copyback's numbers.
        for (const Slot& slot : slots) {
            if (!running.contains(slot.name))
                continue;
            // A paused patrol read still counts as running; the other
            // operations move from the running to the paused byte.
            if (!boolean(running[slot.name], "paused") || slot.bit == HX_PD_PROGRESS_PATROL)
                active |= slot.bit;
            if (boolean(running[slot.name], "paused"))
                paused |= slot.bit;
            // Rounded up, so that the whole percent a reader takes from the
            // step count (value x 100 / 65535) is the world's.
            uint64_t percent = number(running[slot.name], "percent");
            // For 50 percent this gives (50 x 65535 + 99) / 100 = 32768, which reads back as 50;
            // rounding down would give 32767 and read back as 49. Values above 100 are capped
            // first, so the result cannot exceed 65535 and fits its 16 bits.
            out.u16(slot.offset, ((percent > 100 ? 100 : percent) * 65535 + 99) / 100);
            out.u16(slot.offset + 2, number(running[slot.name], "seconds"));
        }
    }
    out.u8(offsetof(HX_PD_PROGRESS, active), active);
    out.u8(offsetof(HX_PD_PROGRESS, paused), paused);
    return record;
}

std::vector<uint8_t> encodePdInfo(Json& controller, const Json& drive) {
    HX_PD_INFO info;
    // Fields not set below must read as zero, and bytesOf copies the padding too.
    std::memset(&info, 0, sizeof(info));
    uint32_t deviceId = static_cast<uint32_t>(number(drive, "deviceId"));
    uint16_t named = interfaceOf(drive);
    // This must come before the cast to a byte, which would turn the unknown marker into an
    // arbitrary interface code.
    if (named == kUnknownName)
        named = HX_PD_INTF_SAS;
    const uint8_t interface = static_cast<uint8_t>(named);
    info.deviceId = static_cast<uint16_t>(deviceId);
    info.seqNum = seqNum(drive);
    // Standard INQUIRY data as the drive reports it.
    uint8_t deviceType = static_cast<uint8_t>(number(drive, "deviceType"));
    info.inquiryData[0] = static_cast<char>(deviceType);
    info.inquiryData[2] = 0x06;
    info.inquiryData[3] = 0x02;
    // The additional length counts the bytes after this one, so 91 announces 96 bytes of INQUIRY
    // data in total.
    info.inquiryData[4] = 91;
    info.inquiryData[7] = 0x02;
    paddedText(info.inquiryData + 8, 8, text(drive, "vendor"));
    paddedText(info.inquiryData + 16, 16, text(drive, "model"));
    paddedText(info.inquiryData + 32, 4, text(drive, "firmware"));
    paddedText(info.inquiryData + 36, 20, text(drive, "serial"));
    std::vector<uint8_t> vpd = page83(drive, interface);
    // The page is spread over two fields: bytes up to HX_PD_VPD83_PART_SIZE go to the first, the
    // following ones to the extension, and whatever exceeds both is dropped.
    for (size_t i = 0; i < vpd.size() && i < 2 * HX_PD_VPD83_PART_SIZE; ++i) {
        if (i < HX_PD_VPD83_PART_SIZE)
            info.vpdPage83[i] = vpd[i];
        else
            info.vpdPage83Ext[i - HX_PD_VPD83_PART_SIZE] = vpd[i];
    }
    info.notSupported = boolean(drive, "notSupported") ? 1 : 0;
    info.deviceType = deviceType;
    info.connectedPortNumbers = static_cast<uint8_t>(number(drive, "port"));
    info.pdSpeed = speedCode(interface);
    info.pdLinkSpeed = info.pdSpeed;
    info.mediaErrorCount = static_cast<uint32_t>(number(drive, "mediaErrors"));
    info.otherErrorCount = static_cast<uint32_t>(number(drive, "otherErrors"));
    info.predFailCount = static_cast<uint32_t>(number(drive, "predictiveFailures"));
    uint16_t state = stateCode(text(drive, "state", "unconfiguredGood"));
    // An unknown state shows as unconfigured good. The allowed operations further down are derived
    // from this field, so it has to be set before them.
    info.fwState = state == kUnknownName ? static_cast<uint16_t>(HX_PD_STATE_UNCONFIGURED_GOOD) : state;
    info.disabledForRemoval = boolean(drive, "removalPrepared") ? 1 : 0;
    info.state.isPartOfVd = arrayOfDrive(controller, deviceId) != nullptr;
    // An entry without a "kind" is a global spare. Exactly one of the two flags is set for a
    // spare; for other drives both stay 0.
    if (const Json* spare = spareOfDrive(controller, deviceId)) {
        bool dedicated = text(*spare, "kind", "global") == "dedicated";
        info.state.isGlobalHsp = dedicated ? 0 : 1;
        info.state.isDedicatedHsp = dedicated ? 1 : 0;
    }
    info.state.isForeign = boolean(drive, "foreign") ? 1 : 0;
    info.intf.deviceInterface = interface;
    info.pathCount = 1;
    size_t enclosureIndex = 0;
    Json* enclosure = enclosureOfDrive(controller, drive, &enclosureIndex);
    // Without an explicit connector, a drive behind an enclosure reports 0xFF and a directly
    // attached one reports 0. A drive whose named enclosure does not exist counts as directly
    // attached here.
    info.connectorIndex[0] = static_cast<uint8_t>(number(drive, "connector", enclosure ? 0xFF : 0));
    info.connectorIndex[1] = HX_PD_NO_CONNECTOR;
    info.pathPortNumber[0] = info.connectedPortNumbers;
    // An NVMe drive without a "sasAddress" reports its wwn here; other drives report 0.
    info.sasAddr[0] = number(drive, "sasAddress", interface == HX_PD_INTF_NVME ? number(drive, "wwn") : 0);
    uint64_t raw = number(drive, "sectors");
    // The three sizes shrink step by step: 10000 raw sectors give 7952 non-coerced and, unless the
    // world sets its own value, 6144 coerced.
    info.rawSize = raw;
    info.nonCoercedSize = raw > 2048 ? raw - 2048 : 0;
    info.coercedSize = coercedBlocks(drive);
    const std::vector<uint8_t> progress = encodeProgress(drive);
    std::memcpy(info.progress, progress.data(), sizeof(info.progress));
    info.enclDeviceId = enclosure ? static_cast<uint16_t>(number(*enclosure, "deviceId"))
                                  : static_cast<uint16_t>(HX_PD_NO_ENCLOSURE);
    info.enclIndex = enclosure ? static_cast<uint8_t>(enclosureIndex) : 0xFF;
    info.slotNumber = static_cast<uint8_t>(number(drive, "slot"));
    const uint16_t power = powerStateCode(text(drive, "powerState", "active"));
    info.powerState = power == kUnknownName ? 0 : static_cast<uint8_t>(power);
    info.pdAllowedOps.makeGhs = info.fwState == HX_PD_STATE_UNCONFIGURED_GOOD;
    info.pdAllowedOps.copyBackStart = info.fwState == HX_PD_STATE_ONLINE;
    info.pdAllowedOps.copyBackStop = info.fwState == HX_PD_STATE_COPYBACK;
    info.pdAllowedOps.rebuildSuspend = info.fwState == HX_PD_STATE_REBUILD;
    info.pdAllowedOps.rebuildResume = info.fwState == HX_PD_STATE_REBUILD;
    info.pdAllowedOps.makeSystem = info.fwState == HX_PD_STATE_UNCONFIGURED_GOOD;
    info.pdAllowedOps.prepareForRemoval = info.fwState == HX_PD_STATE_UNCONFIGURED_GOOD;
    // The default cannot be 0, because 0 is a valid device id and would name a real drive as the
    // partner.
    info.copyBackPartnerId = static_cast<uint16_t>(number(drive, "copyBackPartner", HX_PD_NO_PARTNER));
    info.enclPartnerDevId = HX_PD_NO_PARTNER;
    const Json& security = member(drive, "security");
    info.security.fdeCapable = boolean(security, "capable");
    info.security.fdeEnabled = boolean(security, "secured");
    info.security.secured = boolean(security, "secured");
    info.security.locked = boolean(security, "locked");
    info.security.lockedByForeignKey = boolean(security, "foreignKey");
    info.phyDeviceType = mediumCode(text(drive, "medium", "HDD")) == kMediumSsd ? 1 : 0;
    info.satBridgeExists = boolean(drive, "satBridge") ? 1 : 0;
    info.deviceInterfaceType = interface;
    info.temperatureValue = static_cast<uint8_t>(number(drive, "temperature", 30));
    info.emulatedBlockSize = static_cast<uint8_t>(number(drive, "emulatedBlockSize"));
    info.blockSize = static_cast<uint16_t>(number(drive, "blockSize", 512));
    info.properties.piEligible = boolean(drive, "pi");
    // An EPD is a drive exposed as its own volume: the array of an EPD virtual
    // drive holds it. A drive in the JBOD state without such a volume is none.
    info.properties.isEpd = 0;
    if (Json* array = arrayOfDrive(controller, deviceId)) {
        // An array was found, so "config" exists and the subscript adds nothing to the world.
        // Adding to the arrays list here would invalidate the pointer compared below.
        const Json& cfg = controller["config"];
        if (cfg.contains("virtualDrives") && cfg["virtualDrives"].is_array()) {
            for (const Json& vd : cfg["virtualDrives"]) {
                if (!boolean(vd, "epd") || !vd.contains("arrays") || !vd["arrays"].is_array())
                    continue;
                // References are resolved to pointers and compared with the drive's own array, so
                // the match is on the very same list entry. One matching reference is enough.
                for (const Json& ref : vd["arrays"])
                    if (arrayByRef(controller, toNumber(ref, 0xFFFFFFFFu)) == array)
                        info.properties.isEpd = 1;
            }
        }
    }
    info.properties.cryptoEraseCapable = boolean(security, "capable");
    return bytesOf(info);
}

// Describes an enclosure in the same record as a drive, since it is a device with an id of its
// own. The caller supplies its position in the enclosure list.
std::vector<uint8_t> encodeEnclosureInfo(Json&, const Json& enclosure, size_t index) {
    HX_PD_INFO info;
    std::memset(&info, 0, sizeof(info));
    info.deviceId = static_cast<uint16_t>(number(enclosure, "deviceId"));
    // Fixed, whereas a drive's number moves on with bumpSeqNum.
    info.seqNum = 1;
    info.inquiryData[0] = 0x0D; // enclosure services device
    paddedText(info.inquiryData + 8, 8, text(enclosure, "vendor"));
    paddedText(info.inquiryData + 16, 16, text(enclosure, "product"));
    paddedText(info.inquiryData + 32, 4, text(enclosure, "revision"));
    info.deviceType = 0x0D;
    info.fwState = HX_PD_STATE_UNCONFIGURED_GOOD;
    info.intf.deviceInterface = HX_PD_INTF_SAS;
    info.deviceInterfaceType = HX_PD_INTF_SAS;
    info.pathCount = 1;
    info.connectorIndex[0] = static_cast<uint8_t>(number(enclosure, "connector", 0));
    info.connectorIndex[1] = HX_PD_NO_CONNECTOR;
    info.sasAddr[0] = number(enclosure, "sasAddress");
    // The enclosure names itself as its enclosure, so its own id appears in both fields.
    info.enclDeviceId = info.deviceId;
    info.enclIndex = static_cast<uint8_t>(index);
    info.slotNumber = 0xFF;
    info.enclosurePosition = static_cast<uint8_t>(number(enclosure, "position", 1));
    info.copyBackPartnerId = HX_PD_NO_PARTNER;
    info.enclPartnerDevId = HX_PD_NO_PARTNER;
    info.temperatureValue = 0xFF;
    return bytesOf(info);
}

std::vector<uint8_t> encodeAllowedOps(Json& controller, const Json& drive) {
    // A world can script the whole answer: its bytes are returned as they are, and none of the
    // rules below, not even locate, are added.
    if (drive.contains("allowedOps"))
        return hexBytes(text(drive, "allowedOps"));
    HX_PD_ALLOWED_OPS ops;
    std::memset(&ops, 0, sizeof(ops));
    uint32_t deviceId = static_cast<uint32_t>(number(drive, "deviceId"));
    bool inArray = arrayOfDrive(controller, deviceId) != nullptr;
    // Decides by state alone, except where array membership or the security capability matters.
    // States without a case, such as copyback, sanitize and the shield states, get only the two
    // settings made after the switch, and so does an unknown name.
    switch (stateCode(text(drive, "state", "unconfiguredGood"))) {
    case HX_PD_STATE_UNCONFIGURED_GOOD:
        ops.makeBad = 1;
        ops.makeSpare = 1;
        ops.replaceMissing = 1;
        ops.clear = 1;
        ops.startSecureErase = boolean(member(drive, "security"), "capable");
        break;
    case HX_PD_STATE_UNCONFIGURED_BAD:
        ops.makeUnconfigured = 1;
        break;
    case HX_PD_STATE_HOT_SPARE:
        ops.removeSpare = 1;
        break;
    case HX_PD_STATE_OFFLINE:
        ops.makeOnline = 1;
        ops.makeFailed = 1;
        // Marking missing and rebuilding both concern a row of an array, so an offline or failed
        // drive outside any array is not offered them.
        ops.markMissing = inArray;
        ops.startRebuild = inArray;
        break;
    case HX_PD_STATE_FAILED:
        ops.makeOnline = 1;
        ops.markMissing = inArray;
        ops.startRebuild = inArray;
        break;
    case HX_PD_STATE_ONLINE:
        ops.makeOffline = 1;
        ops.makeFailed = 1;
        break;
    case HX_PD_STATE_REBUILD:
        ops.stopRebuild = 1;
        ops.makeFailed = 1;
        break;
    // Covers both "jbod" and "system", which share this code.
    case HX_PD_STATE_SYSTEM:
        ops.makeUnconfigured = 1;
        break;
    default:
        break;
    }
    // Set after the switch so that it holds in every state.
    ops.locate = 1;
    ops.smartSupported = interfaceOf(drive) == HX_PD_INTF_SATA ? 1 : 0;
    return bytesOf(ops);
}

} // namespace drive
} // namespace sim
