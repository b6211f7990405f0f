// The virtual-drive displays over records built byte by byte: the details of
// "show all" (member order, the properties and the statuses the late queries
// record), the properties summary, and the JBOD details and legends.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Globals.h"
#include "firmware/config/ElementIds.h"
#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxLdInfo.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/Json.h"
#include "tests/firmware/config/ConfigRecords.h"
#include "tests/firmware/config/ScriptedProvider.h"
#include "tests/firmware/config/TestDataObjects.h"

namespace {

using configtest::adapterFlags;
using configtest::Entry;
using configtest::SentDcmd;

const uint32_t kLd = 32; // parameters start at byte 32 of the information record

// Lists the member names in stored order and keeps repeated ones, so the tests can check both the
// order and the two "Legacy Message" members.
std::vector<std::string> names(const json::Object& object) {
    std::vector<std::string> out;
    for (json::Object::const_iterator it = object.Begin(); !it.isEnd(); ++it)
        out.push_back(it->name);
    return out;
}

// The text of a member's value ("(none)" when there is no such member).
std::string value(const json::Object& object, const std::string& name) {
    json::Object::iterator it = object.Find(name);
    if (it.isEnd())
        return "(none)";
    // The visitor turns any kind of element into text, so numbers and strings are compared in the
    // same way.
    json::UnknownElement::const_toStringVisitor visitor;
    it->element.Accept(visitor);
    return visitor.text;
}

// The member has to exist and be an object: the cast does not check its type. Use value() to ask
// whether a member is there at all.
const json::Object& objectOf(const json::Object& object, const std::string& name) {
    return static_cast<const json::Object&>(object[name]);
}

// As with objectOf, the caller must know that the member is an array; where a column may be either
// text or an array, each test reads it the way its case expects.
const json::Array& arrayOf(const json::Object& object, const std::string& name) {
    return static_cast<const json::Array&>(object[name]);
}

// One span of a virtual drive in short form: the array reference and the device ids in it.
// config() turns it into a full array record.
struct Array {
    uint16_t ref;
    std::vector<uint16_t> drives;
};

// The members below describe a controller; the scripted commands build their replies from them at
// the moment they are asked. A test therefore changes a member, releases the manager, and sees the
// change on the next call to details().
class VdDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        // These settings are shared by the whole test program, so each test starts by putting them
        // back to their defaults.
        adapterFlags() = configtest::AdapterFlags();
        configtest::adapterConfig() = modeltest::AdapterConfig();
        configtest::missingDrives().clear();
        configtest::driveStates().clear();
        configtest::deviceTypes().clear();
        gOemWording = 0;
        controller.setDataProvider(&provider);
        progress.assign(36, 0);
        mfc.assign(76, 0);
        provider.on(0x02010000, [this](const SentDcmd&, std::vector<uint8_t>& reply) {
            reply = configtest::pdList(drives);
            return 0;
        });
        provider.on(0x03010000, [this](const SentDcmd&, std::vector<uint8_t>& reply) {
            // The list of virtual drives comes from the keys of infos, so it is in ascending
            // target order and always agrees with the records that can be read.
            std::vector<uint8_t> targets;
            for (auto& info : infos)
                targets.push_back(info.first);
            reply = configtest::ldList(targets);
            return 0;
        });
        provider.on(0x04010000, [this](const SentDcmd&, std::vector<uint8_t>& reply) {
            reply = config();
            return 0;
        });
        provider.on(0x03020000, [this](const SentDcmd& call, std::vector<uint8_t>& reply) {
            // The low byte of the first mailbox word selects the drive. An id without a record is
            // answered with status 12 and no data.
            auto it = infos.find(static_cast<uint8_t>(call.mbox[0]));
            if (it == infos.end())
                return 12;
            reply = it->second;
            return 0;
        });
        provider.on(0x03080000, [this](const SentDcmd&, std::vector<uint8_t>& reply) {
            reply = progress;
            return progressStatus;
        });
        provider.on(0x010E0201, [this](const SentDcmd&, std::vector<uint8_t>& reply) {
            reply = mfc;
            return mfcStatus;
        });
        provider.on(0x03010200, [this](const SentDcmd&, std::vector<uint8_t>& reply) {
            reply = guids;
            return guidStatus;
        });
        provider.on(0x03100200, [this](const SentDcmd& call, std::vector<uint8_t>& reply) {
            // A scripted failure comes first and leaves the reply untouched.
            if (sscStatus)
                return sscStatus;
            std::vector<uint8_t> ids;
            auto it = sscLists.find(static_cast<uint8_t>(call.mbox[0]));
            if (it != sscLists.end())
                ids = it->second;
            // The first word is the length in use, 11 plus the number of ids, the second the
            // number of ids, and the ids start at byte 11. For {0, 3} that is length 13, count 2
            // and ids in bytes 11 and 12 of a 32-byte buffer. A drive without a list gets 16 bytes
            // with count 0.
            reply.assign(ids.empty() ? 16 : 16 * ids.size(), 0);
            storeLe32(&reply[0], static_cast<uint32_t>(11 + ids.size()));
            storeLe32(&reply[4], static_cast<uint32_t>(ids.size()));
            for (size_t i = 0; i < ids.size(); ++i)
                reply[11 + i] = ids[i];
            return 0;
        });
        provider.on(0x01010000, [](const SentDcmd&, std::vector<uint8_t>& reply) {
            reply.assign(2384, 0);
            return 0;
        });
    }
    void TearDown() override {
        // The managers go first, while the controller and the scripted replies they use are still
        // there. The wording switch is global and would carry over into other tests.
        RaidManager::releaseAll();
        gOemWording = 0;
    }

    // A virtual drive over the arrays named, its information record agreeing
    // with its LD configuration; the record is returned for the test to change.
    std::vector<uint8_t>& addVd(uint8_t target, uint8_t prl, const std::vector<Array>& spans) {
        // The LD configuration is written once and then copied into the information record, so the
        // two agree until a test changes the record.
        HX_LD_CONFIG ld = {};
        ld.targetId = target;
        snprintf(ld.name, sizeof(ld.name), "vd%d", target);
        ld.primaryRaidLevel = prl;
        ld.raidLevelQualifier = prl == 5 ? 3 : 0;
        ld.stripeSize = 7;
        // The drive count is per span and is taken from the first span, so all spans of one
        // virtual drive should name the same number of drives.
        ld.numDrives = static_cast<uint8_t>(spans[0].drives.size());
        ld.spanDepth = static_cast<uint8_t>(spans.size());
        ld.state = 3;
        ld.defaultCachePolicy = ld.currentCachePolicy = 0x05;
        for (size_t s = 0; s < spans.size(); ++s) {
            ld.span[s].arrayRef = spans[s].ref;
            ld.span[s].numBlocks = 1000;
            arrays.push_back(spans[s]);
        }
        lds.push_back(ld);
        std::vector<uint8_t>& info = infos[target];
        info.assign(sizeof(HX_LD_INFO), 0);
        // Copies the properties and parameters, the first 64 bytes. The spans are not part of the
        // information record; they stay in the configuration.
        memcpy(info.data(), &ld, 64);
        // The record's own block count of 2000 is separate from the 1000 blocks given to each
        // span, and it is the value the details show.
        uint64_t blocks = 2000;
        memcpy(&info[256], &blocks, 8);
        // The reference stays good when further drives are added, as a map does not move its
        // elements, but not after infos is cleared.
        return info;
    }

    std::vector<uint8_t> config() {
        // Header, then all array records, then all LD records. One array and one virtual drive
        // make 32 + 288 + 256 = 576 bytes; there are no spares.
        std::vector<uint8_t> bytes(32 + 288 * arrays.size() + 256 * lds.size(), 0);
        HX_CONFIG_DATA* header = reinterpret_cast<HX_CONFIG_DATA*>(bytes.data());
        *header = {static_cast<uint32_t>(bytes.size()),
                   static_cast<uint16_t>(arrays.size()),
                   288,
                   static_cast<uint16_t>(lds.size()),
                   256,
                   0,
                   40,
                   {}};
        for (size_t a = 0; a < arrays.size(); ++a) {
            HX_ARRAY* array = reinterpret_cast<HX_ARRAY*>(bytes.data() + 32 + 288 * a);
            array->arrayRef = arrays[a].ref;
            array->size = 1000;
            array->numDrives = static_cast<uint8_t>(arrays[a].drives.size());
            for (size_t d = 0; d < arrays[a].drives.size(); ++d)
                array->pd[d].deviceId = arrays[a].drives[d];
        }
        for (size_t l = 0; l < lds.size(); ++l)
            memcpy(bytes.data() + 32 + 288 * arrays.size() + 256 * l, &lds[l], 256);
        return bytes;
    }

    // Finds a drive by target id in a manager that has just been refreshed. The pointer belongs to
    // the manager and must not be used after releaseAll.
    VirtualDisk* vd(uint8_t target) {
        RaidManager* manager = RaidManager::getInstance(&controller);
        EXPECT_NE(manager, nullptr);
        if (!manager)
            return nullptr;
        EXPECT_EQ(manager->refresh(), 0);
        ArrayList<VirtualDisk*>* list = nullptr;
        EXPECT_EQ(manager->getVdList(&list), 0);
        for (uint16_t i = 0; list && i < list->getCount(); ++i) {
            VdId* id = dynamic_cast<VdId*>(list->get(i)->getId());
            // Positions in the list are not target ids, so the identity of each entry is compared.
            if (id && id->getTargetId() == target)
                return list->get(i);
        }
        ADD_FAILURE() << "no virtual drive " << int(target);
        return nullptr;
    }

    // The detail answer of one virtual drive and its status.
    uint32_t details(uint8_t target, json::Object& out) {
        VirtualDisk* drive = vd(target);
        // The value 0xDEAD stands apart from the statuses the tests expect, so a drive that was
        // not found is not mistaken for a failing display.
        return drive ? drive->getVdDetldInfo(&out) : 0xDEAD;
    }

    modeltest::FakeController controller{5};
    configtest::ScriptedProvider provider;
    // Drive 11 has enclosure 0xFFFF, meaning none, so its path has no enclosure part: "/c5/s5" and
    // not "/c5/e252/s...".
    std::vector<Entry> drives = {{8, 252, 0, 0}, {9, 252, 1, 0}, {10, 252, 2, 0}, {11, 0xFFFF, 5, 0}};
    std::vector<Array> arrays;
    std::vector<HX_LD_CONFIG> lds;
    std::map<uint8_t, std::vector<uint8_t>> infos;
    std::map<uint8_t, std::vector<uint8_t>> sscLists;
    std::vector<uint8_t> progress, mfc, guids;
    int32_t progressStatus = 0, mfcStatus = 0, guidStatus = 0, sscStatus = 0;
};

TEST_F(VdDisplay, DetailsHaveTheirFiveMembersAndThePropertiesInOrder) {
    std::vector<uint8_t>& info = addVd(4, 1, {{0, {8, 9}}});
    info[kLdPropFlags] = 0x10;      // unmap on
    info[kLdInfoNaaId] = 0x60;      // first NAA byte
    info[kLdInfoNaaId + 15] = 0x04; // last NAA byte
    // The list of names below includes lines that depend on what the controller supports, so these
    // capabilities are switched on.
    adapterFlags().piSupported = 1;
    adapterFlags().unmapVd = 1;
    adapterFlags().scsiUnmap = 1;
    adapterFlags().cacheBypass = 1;
    json::Object out;
    ASSERT_EQ(details(4, out), 0u);
    // The member name "Legacy Message" occurs twice, once after the drive table and once after the
    // table of physical drives.
    EXPECT_EQ(names(out), (std::vector<std::string>{"/c5/v4", "Legacy Message", "PDs for VD 4",
                                                    "Legacy Message", "VD4 Properties"}));
    EXPECT_EQ(arrayOf(out, "/c5/v4").Size(), 1u);
    EXPECT_EQ(arrayOf(out, "PDs for VD 4").Size(), 2u);
    const json::Object& props = objectOf(out, "VD4 Properties");
    EXPECT_EQ(names(props), (std::vector<std::string>{
                                "Strip Size", "Number of Blocks", "Span Depth", "Number of Drives Per Span",
                                "Write Cache(initial setting)", "Disk Cache Policy", "Encryption",
                                "Data Protection", "Active Operations", "Exposed to OS", "OS Drive Name",
                                "Creation Date", "Emulation type", "Cachebypass size", "Cachebypass Mode",
                                "Is LD Ready for OS Requests", "SCSI NAA Id", "Unmap Enabled"}));
    // The strip size is 512 bytes doubled once per step of the code: 7 gives 512 * 128 = 65536
    // bytes, or 64 KB.
    EXPECT_EQ(value(props, "Strip Size"), "64 KB");
    EXPECT_EQ(value(props, "Number of Blocks"), "2000");
    EXPECT_EQ(value(props, "Span Depth"), "1");
    EXPECT_EQ(value(props, "Number of Drives Per Span"), "2");
    EXPECT_EQ(value(props, "Write Cache(initial setting)"), "WriteBack");
    EXPECT_EQ(value(props, "Data Protection"), "Disabled");
    EXPECT_EQ(value(props, "OS Drive Name"), "");
    EXPECT_EQ(value(props, "Creation Date"), "N/A"); // a creation time of 0
    EXPECT_EQ(value(props, "Emulation type"), "default");
    // All 16 bytes are shown as two hex digits each, first byte first, so the marked first and
    // last bytes prove both ends of the field.
    EXPECT_EQ(value(props, "SCSI NAA Id"), "60000000000000000000000000000004");
    EXPECT_EQ(value(props, "Unmap Enabled"), "Yes");
}

TEST_F(VdDisplay, PropertyValuesFromTheirBytes) {
    struct Case {
        const char* what;
        uint32_t offset; // in the information record
        // One byte replaces the one set up by addVd. For the cache bypass byte the size code
        // starts at bit 2 and the mode at bit 5: (1 << 2) | (1 << 5) is 0x24, size code 1 with
        // mode 1. Modes 5 and 7 and size code 3 are cases where a line is left out.
        uint8_t byte;
        const char* name;
        const char* text;
    } cases[] = {
        {"strip code 0", kLd + kLdParStripe, 0, "Strip Size", "512Bytes"},
        {"strip code 8", kLd + kLdParStripe, 8, "Strip Size", "128 KB"},
        {"no encryption", kLd + kLdParEncryption, 0, "Encryption", "None"},
        {"drive-based", kLd + kLdParEncryption, 1, "Encryption", "FDE"},
        {"controller-based", kLd + kLdParEncryption, 2, "Encryption", "Controller Based"},
        {"unknown encryption", kLd + kLdParEncryption, 5, "Encryption", ""},
        {"disk cache on", kLdPropDiskCache, 1, "Disk Cache Policy", "Enabled"},
        {"disk cache off", kLdPropDiskCache, 2, "Disk Cache Policy", "Disabled"},
        {"write through", kLdPropDefaultCache, 0, "Write Cache(initial setting)", "WriteThrough"},
        {"hidden", kLdPropAccess, 15, "Exposed to OS", "No"},
        {"transport ready", kLdPropAccess, 14, "Exposed to OS", "No"},
        {"not ready", kLd + kLdParNotReady, 1, "Is LD Ready for OS Requests", "No"},
        {"PI on", kLd + kLdParDsblPi, 1, "Data Protection", "Enabled"},
        {"bypass 128k standard", kLdPropCacheBypass, (1 << 2) | (1 << 5), "Cachebypass size",
         "Cachebypass-128k"},
        {"bypass custom 3", kLdPropCacheBypass, 4 << 5, "Cachebypass Mode",
         "Cachebypass Enable Custum Mode 3"},
        {"bypass disabled", kLdPropCacheBypass, 7 << 5, "Cachebypass size", "(none)"},
        {"bypass mode 5", kLdPropCacheBypass, 5 << 5, "Cachebypass Mode", "(none)"},
        {"bypass size code 3", kLdPropCacheBypass, 3 << 2, "Cachebypass size", "(none)"},
    };
    adapterFlags().piSupported = 1;
    adapterFlags().cacheBypass = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The three containers only grow in addVd, so they are emptied for each case; otherwise
        // the same target would be configured again and again.
        infos.clear();
        arrays.clear();
        lds.clear();
        // The change goes to the information record alone. The LD configuration keeps its old
        // byte, so the text shown must come from the record.
        addVd(2, 5, {{0, {8, 9, 10}}})[c.offset] = c.byte;
        json::Object out;
        ASSERT_EQ(details(2, out), 0u);
        EXPECT_EQ(value(objectOf(out, "VD2 Properties"), c.name), c.text);
        // Without the release, the next case could still be answered by the manager that read this
        // one's records.
        RaidManager::releaseAll();
    }
}

TEST_F(VdDisplay, ActiveOperationIsTheFirstRunningOne) {
    struct Case {
        // A bit per operation: 0x01 consistency check, 0x02 background initialization, 0x04
        // initialization, 0x08 reconstruction, 0x10 erase. When several are set one is chosen:
        // 0x09 shows the consistency check, and 0x06 shows initialization ahead of the background
        // one.
        uint8_t active;
        uint8_t paused;
        // Progress is a share of 65535, with the fraction cut off: 13107 is exactly 20%, 32767 *
        // 100 / 65535 is 49.99 and shows 49%, 32768 shows 50%, and 6553 shows 9%.
        uint16_t word;
        uint32_t at;
        const char* text;
    } cases[] = {
        {0x00, 0x00, 0, 4, "None"},
        {0x09, 0x01, 0, 4, "Consistency Check (paused)"},
        {0x01, 0x00, 13107, 4, "Consistency Check (20%)"},
        {0x04, 0x04, 32767, 12, "Initialization (49%)"}, // no paused form
        {0x06, 0x00, 65535, 12, "Initialization (100%)"},
        {0x02, 0x02, 0, 8, "Background Initialization (paused)"},
        {0x08, 0x00, 32768, 16, "Reconstruction (50%)"},
        {0x10, 0x00, 6553, 4, "Erase (9%)"}, // from the consistency-check word
    };
    addVd(0, 1, {{0, {8, 9}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from zeros keeps the words of the previous case from showing up in this one.
        progress.assign(36, 0);
        progress[0] = c.active;
        // The paused bits are a second byte at offset 24 with the same bit positions as the active
        // ones.
        progress[24] = c.paused;
        // The word is stored low byte first at the place that belongs to the operation.
        progress[c.at] = static_cast<uint8_t>(c.word);
        progress[c.at + 1] = static_cast<uint8_t>(c.word >> 8);
        json::Object out;
        // The manager is kept from case to case, so this also needs the progress to be read again
        // for each display.
        ASSERT_EQ(details(0, out), 0u);
        EXPECT_EQ(value(objectOf(out, "VD0 Properties"), "Active Operations"), c.text);
    }
}

TEST_F(VdDisplay, EnhancedRaid1eSpansAndEmulation) {
    // Three drives in a level 1 volume: shown as an ordinary one first, then as an enhanced one
    // once the controller setting is changed.
    addVd(3, 1, {{0, {8, 9, 10}}});
    json::Object plain;
    ASSERT_EQ(details(3, plain), 0u);
    EXPECT_EQ(value(objectOf(plain, "VD3 Properties"), "Span Depth"), "1");
    EXPECT_EQ(value(objectOf(plain, "VD3 Properties"), "Number of Drives Per Span"), "3");
    RaidManager::releaseAll();

    // With this setting the same volume has no meaningful span figures, and both lines become
    // "N/A".
    configtest::adapterConfig().raid1e = 1;
    adapterFlags().emulatedDrives = 1;
    // The records are changed between a release and the next details() call, so the new manager
    // reads the new byte.
    infos[3][kLdPropFlags] = 0x08; // emulation type 1
    mfc[0x42] = 0x04;              // 512-byte emulation not offered
    json::Object r1e;
    ASSERT_EQ(details(3, r1e), 0u);
    const json::Object& props = objectOf(r1e, "VD3 Properties");
    EXPECT_EQ(value(props, "Span Depth"), "N/A");
    EXPECT_EQ(value(props, "Number of Drives Per Span"), "N/A");
    EXPECT_EQ(value(props, "VD has Emulated PD"), "No");
    // The type is asked for, but the defaults read from the controller do not offer it, so the
    // text is "None" and not a type name.
    EXPECT_EQ(value(props, "Emulation type"), "None");
    RaidManager::releaseAll();

    // Forced emulation: "512E-force" only with emulated drives supported.
    adapterFlags().forceEmulation = 1;
    // The forced bit replaces the type bits, and the defaults still do not offer 512-byte
    // emulation; the forced text is shown all the same.
    infos[3][kLdPropFlags] = 0x20;
    json::Object forced;
    ASSERT_EQ(details(3, forced), 0u);
    EXPECT_EQ(value(objectOf(forced, "VD3 Properties"), "Emulation type"), "512E-force");
    RaidManager::releaseAll();
    // Only the support for emulated drives is taken away; the forced bit and its flag stay set.
    // The whole line disappears.
    adapterFlags().emulatedDrives = 0;
    json::Object none;
    ASSERT_EQ(details(3, none), 0u);
    EXPECT_EQ(value(objectOf(none, "VD3 Properties"), "Emulation type"), "(none)");
}

TEST_F(VdDisplay, HostAccessAndGuidOnTwoNodeControllers) {
    std::vector<uint8_t>& info = addVd(6, 1, {{0, {8, 9}}});
    json::Object single;
    ASSERT_EQ(details(6, single), 0u);
    // On an ordinary controller the three lines are left out, and the GUID list is not even asked
    // for.
    for (const char* name : {"Host Access Policy", "Peer Has Access", "VD GUID"})
        EXPECT_EQ(value(objectOf(single, "VD6 Properties"), name), "(none)") << name;
    EXPECT_TRUE(provider.calls(0x03010200).empty());
    RaidManager::releaseAll();

    adapterFlags().haNodes = 2;
    // The list has 8 header bytes and 32 bytes per drive, 72 for two. In an entry the first byte
    // is the target id and the GUID starts at byte 4.
    guids.assign(8 + 2 * 32, 0);
    storeLe32(&guids[0], static_cast<uint32_t>(guids.size()));
    storeLe32(&guids[4], 2);
    // With another drive's entry in front, taking the first entry without comparing the id would
    // show a GUID of zeros.
    guids[8] = 5; // another drive's entry first
    guids[8 + 32] = 6;
    const uint8_t guid[] = {0x0A, 0xFF, 0xB2, 0x10};
    memcpy(&guids[8 + 32 + 4], guid, sizeof(guid));
    json::Object shared;
    ASSERT_EQ(details(6, shared), 0u);
    const json::Object& props = objectOf(shared, "VD6 Properties");
    EXPECT_EQ(value(props, "Host Access Policy"), "Shared");
    EXPECT_EQ(value(props, "Peer Has Access"), "YES");
    // 0x0A, 0xFF (left out), 0xB2, 0x10, then twenty zero bytes.
    EXPECT_EQ(value(props, "VD GUID"), "0ab210" + std::string(40, '0'));
    // The list is asked for twice in one display, and the second request has the full length of 72
    // bytes that the list itself declares.
    ASSERT_EQ(provider.calls(0x03010200).size(), 2u);
    EXPECT_EQ(provider.calls(0x03010200)[1].length, guids.size());
    RaidManager::releaseAll();

    // The first flag makes the drive exclusive, the second says that the peer controller is the
    // one holding it. The "Peer Has Access" line belongs to shared drives only and goes away.
    info[kLdPropFlags] = 0x04;
    info[offsetof(HX_LD_INFO, flags303)] = 0x04;
    json::Object exclusive;
    ASSERT_EQ(details(6, exclusive), 0u);
    EXPECT_EQ(value(objectOf(exclusive, "VD6 Properties"), "Host Access Policy"),
              "Exclusive to peer Controller");
    EXPECT_EQ(value(objectOf(exclusive, "VD6 Properties"), "Peer Has Access"), "(none)");
    RaidManager::releaseAll();

    // A list that claims more than it can hold is refused without its line.
    storeLe32(&guids[0], 0x7FFFFFFF);
    json::Object refused;
    ASSERT_EQ(details(6, refused), 0u);
    EXPECT_EQ(value(objectOf(refused, "VD6 Properties"), "VD GUID"), "(none)");
}

TEST_F(VdDisplay, SsdCacheDriveShowsTheDrivesItCaches) {
    addVd(0, 5, {{0, {8, 9, 10}}});
    // The SSCD byte turns drive 1 into a cache drive; the ids in its list are the drives it
    // caches.
    addVd(1, 1, {{1, {11}}})[kLd + kLdParSscd] = 1;
    sscLists[1] = {0, 3};
    // The caching list matters only with a current cache size, so it is set above zero here.
    configtest::adapterConfig().currentSsc = 100;
    adapterFlags().cacheBypass = 1;
    json::Object cache;
    ASSERT_EQ(details(1, cache), 0u);
    const json::Object& props = objectOf(cache, "VD1 Properties");
    // A cache drive is not offered to the host, so it has no strip size line and is shown as not
    // exposed, whatever its access byte says.
    EXPECT_EQ(value(props, "Strip Size"), "(none)");
    EXPECT_EQ(value(props, "Exposed to OS"), "No");
    EXPECT_EQ(value(props, "Target ID of associated VDs"), "0,3");
    EXPECT_EQ(value(props, "Cachebypass Mode"), "(none)"); // the cache drive itself
    RaidManager::releaseAll();

    // A cached drive has no cache-bypass lines; an uncached one has.
    sscLists[0] = {0};
    json::Object cached;
    ASSERT_EQ(details(0, cached), 0u);
    EXPECT_EQ(value(objectOf(cached, "VD0 Properties"), "Cachebypass Mode"), "(none)");
    EXPECT_EQ(value(objectOf(cached, "VD0 Properties"), "Target ID of associated VDs"), "(none)");
    RaidManager::releaseAll();
    // Without an entry the command still succeeds, with a count of 0. That is the difference
    // between the uncached and the cached drive.
    sscLists.erase(0);
    json::Object uncached;
    ASSERT_EQ(details(0, uncached), 0u);
    EXPECT_EQ(value(objectOf(uncached, "VD0 Properties"), "Cachebypass Mode"), "Cachebypass Intelligent");
    RaidManager::releaseAll();

    // The drive stays a cache drive with nothing to cache, and the line shows "None" instead of
    // being left out.
    sscLists[1].clear();
    json::Object empty;
    ASSERT_EQ(details(1, empty), 0u);
    EXPECT_EQ(value(objectOf(empty, "VD1 Properties"), "Target ID of associated VDs"), "None");
}

TEST_F(VdDisplay, FailingReadsEndOrOnlyMarkTheDisplay) {
    // Failures fall into two groups. The late ones, defaults and caching list, return their status
    // with the properties already filled in; the early ones, progress, protection information and
    // cache size, return before the properties are added. Each step clears its failure and
    // releases the manager before the next.
    addVd(0, 1, {{0, {8, 9}}});
    adapterFlags().cacheBypass = 1;

    // Manufacturing defaults: no emulation or bypass lines, the properties
    // still there, the read's status returned.
    mfcStatus = 0x2C;
    json::Object noDefaults;
    // The status is an error although most of the answer is there, so a caller must not take a
    // non-zero result for an empty one.
    EXPECT_EQ(details(0, noDefaults), 0x2Cu);
    const json::Object& props = objectOf(noDefaults, "VD0 Properties");
    EXPECT_EQ(value(props, "Emulation type"), "(none)");
    EXPECT_EQ(value(props, "Cachebypass Mode"), "(none)");
    EXPECT_EQ(value(props, "Is LD Ready for OS Requests"), "Yes");
    mfcStatus = 0;
    RaidManager::releaseAll();

    // The SSD-cache list of the bypass test: its status is the answer.
    configtest::adapterConfig().currentSsc = 8;
    sscStatus = 0x31;
    json::Object noList;
    EXPECT_EQ(details(0, noList), 0x31u);
    EXPECT_FALSE(objectOf(noList, "VD0 Properties").Empty());
    sscStatus = 0;
    RaidManager::releaseAll();

    // The progress read ends it before the properties.
    progressStatus = 0x0C;
    json::Object noProgress;
    EXPECT_EQ(details(0, noProgress), 0x0Cu);
    EXPECT_EQ(names(noProgress),
              (std::vector<std::string>{"/c5/v0", "Legacy Message", "PDs for VD 0", "Legacy Message"}));
    progressStatus = 0;
    RaidManager::releaseAll();
    // The protection-information query and the current SSD-cache size end it too.
    adapterFlags().piStatus = 0x2D;
    json::Object noPi;
    EXPECT_EQ(details(0, noPi), 0x2Du);
    EXPECT_EQ(value(noPi, "VD0 Properties"), "(none)");
    adapterFlags().piStatus = 0;
    RaidManager::releaseAll();
    configtest::adapterConfig().sscStatus = 0x1FF; // passed through 8 bits
    json::Object noSsc;
    // Only the low 8 bits of 0x1FF survive, which leaves 0xFF. A status whose low byte is 0 would
    // not do for this check.
    EXPECT_EQ(details(0, noSsc), 0xFFu);
    EXPECT_EQ(value(noSsc, "VD0 Properties"), "(none)");
}

TEST_F(VdDisplay, MissingDrivesLeaveAnEmptyTableWithoutItsLegend) {
    addVd(0, 1, {{0, {8, 9}}});
    // Both drives of the volume are marked missing, so no row is left. The table itself stays as
    // an empty array, and the message that follows a filled table is not added.
    configtest::missingDrives() = {{8, true}, {9, true}};
    json::Object out;
    ASSERT_EQ(details(0, out), 0u);
    EXPECT_EQ(names(out),
              (std::vector<std::string>{"/c5/v0", "Legacy Message", "PDs for VD 0", "VD0 Properties"}));
    EXPECT_EQ(arrayOf(out, "PDs for VD 0").Size(), 0u);
}

TEST_F(VdDisplay, SummaryOfOrdinaryAndSsdCacheDrives) {
    std::vector<uint8_t>& info = addVd(2, 5, {{0, {8, 9, 10}}});
    // These two bytes replace the strip code 7 and the state 3 from addVd, so the texts can come
    // only from the information record.
    info[kLd + kLdParStripe] = 8;
    info[kLd + kLdParState] = 2;
    json::Object out;
    ASSERT_EQ(vd(2)->VdInfo(&out), 0u);
    EXPECT_EQ(names(out),
              (std::vector<std::string>{"VD", "Name", "State", "RAID Level(PRL,SRL,RLQ)", "Size", "Strip"}));
    EXPECT_EQ(value(out, "VD"), "2");
    EXPECT_EQ(value(out, "Name"), "vd2");
    EXPECT_EQ(value(out, "State"), "Degraded");
    // The three numbers are the primary level, the secondary level and the qualifier; the trailing
    // blank is part of the text.
    EXPECT_EQ(value(out, "RAID Level(PRL,SRL,RLQ)"), "5,0,3 ");
    // Two of the three level 5 drives hold data: 2 * 1000 blocks of 512 bytes are 1,024,000 bytes,
    // or 1000 KB.
    EXPECT_EQ(value(out, "Size"), "1000 KB"); // data of 1000 blocks on each of 2 data drives
    EXPECT_EQ(value(out, "Strip"), "128 KB");
    RaidManager::releaseAll();

    info[offsetof(HX_LD_INFO, flags303)] = 0x01; // the size from the record
    // The SSCD byte switches the summary to the shorter form for cache drives, without state,
    // level or strip.
    info[kLd + kLdParSscd] = 2;
    sscLists[2] = {0, 3};
    json::Object cache;
    ASSERT_EQ(vd(2)->VdInfo(&cache), 0u);
    EXPECT_EQ(names(cache), (std::vector<std::string>{"Virtual Drive Type", "Name", "Size",
                                                      "Target Id of the Associated LDs :"}));
    EXPECT_EQ(value(cache, "Virtual Drive Type"), "Cindrel");
    // The record's 2000 blocks give the same 1000 KB as the sum over the spans did, so this text
    // alone does not tell the two sources apart.
    EXPECT_EQ(value(cache, "Size"), "1000 KB");
    EXPECT_EQ(arrayOf(cache, "Target Id of the Associated LDs :").Size(), 2u);
    RaidManager::releaseAll();

    sscLists[2].clear();
    json::Object none;
    ASSERT_EQ(vd(2)->VdInfo(&none), 0u);
    // An empty list changes the member from an array to the text "None".
    EXPECT_EQ(value(none, "Target Id of the Associated LDs :"), "None");
    RaidManager::releaseAll();
    sscStatus = 0x0C;
    json::Object failed;
    EXPECT_EQ(vd(2)->VdInfo(&failed), 0x0Cu);
    // The members added before the failing read remain, and the associated drives are left out
    // together with any later text.
    EXPECT_EQ(names(failed), (std::vector<std::string>{"Virtual Drive Type", "Name", "Size"}));
}

TEST_F(VdDisplay, JbodDetailsWithAndWithoutEnclosure) {
    struct Case {
        uint16_t deviceId;
        uint8_t encryption;
        const char* heading;
        const char* text;
    } cases[] = {
        {8, 1, "JBOD /c5/e252/s0", "FDE"},
        {11, 5, "JBOD /c5/s5", ""},
        {10, 2, "JBOD /c5/e252/s2", "Controller Based"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        infos.clear();
        arrays.clear();
        lds.clear();
        // A volume over a single drive; its path, with or without an enclosure, becomes the
        // heading and the start of the properties name.
        std::vector<uint8_t>& info = addVd(7, 0, {{0, {c.deviceId}}});
        info[kLd + kLdParFlags] = 0x04; // an EPD volume
        info[kLd + kLdParEncryption] = c.encryption;
        // All 16 bytes of the name are used, so the reader has to stop at the end of the field.
        // Looking for a terminator would run on into the bytes behind it.
        memcpy(&info[kLdPropName], "0123456789abcdef", 16); // the whole field, no NUL
        json::Object out;
        ASSERT_EQ(vd(7)->getJbodDetldInfo(&out), 0u);
        const std::string heading = c.heading;
        EXPECT_EQ(names(out), (std::vector<std::string>{heading, "Legacy Message", heading + " Properties"}));
        EXPECT_EQ(arrayOf(out, heading).Size(), 1u);
        const json::Object& props = objectOf(out, heading + " Properties");
        EXPECT_EQ(names(props), (std::vector<std::string>{"JBOD Name", "Encryption", "OS Drive Name"}));
        EXPECT_EQ(value(props, "JBOD Name"), "0123456789abcdef");
        EXPECT_EQ(value(props, "Encryption"), c.text);
        EXPECT_EQ(value(props, "OS Drive Name"), "");
        RaidManager::releaseAll();
    }
    // A failing row ends it with nothing added.
    configtest::missingDrives() = {{10, true}};
    // The last case left a volume over drive 10, the drive now marked missing, so no new setup is
    // needed.
    json::Object out;
    EXPECT_NE(vd(7)->getJbodDetldInfo(&out), 0u);
    // A failure here leaves the answer untouched, unlike the details of an ordinary drive, which
    // keep what was added before it.
    EXPECT_TRUE(out.Empty());
}

TEST_F(VdDisplay, JbodLegendsByWordingAndKind) {
    addVd(7, 0, {{0, {8}}});
    // One object serves all four checks, so the wording switch has to be looked at on each call.
    VirtualDisk* jbod = vd(7);
    ASSERT_NE(jbod, nullptr);
    // The argument selects the first column: 0 gives "JBOD ID", while 1 and 2 give "EPD ID". The
    // texts are compared whole, line breaks and separators included.
    EXPECT_EQ(jbod->getJbodLegend(1),
              "ID=EPD ID|EID=Enclosure Device ID|Slt=Slot No.|DID=Device ID|Onln=Online|\n"
              "Offln=Offline|Intf=Interface|Med=Media Type|SeSz=Sector Size\n");
    EXPECT_EQ(jbod->getJbodLegend(0),
              "ID=JBOD ID|EID=Enclosure Device ID|Slt=Slot No.|DID=Device ID|Onln=Online|\n"
              "Offln=Offline|Intf=Interface|Med=Media Type|SeSz=Sector Size\n");
    // The other wording names the slot "Drive Bay No.". For kind 2 the second line also has its
    // own separators, while kind 0 keeps the usual ones.
    gOemWording = 1;
    EXPECT_EQ(jbod->getJbodLegend(2),
              "ID=EPD ID|EID=Enclosure Device ID|Slt=Drive Bay No.|DID=Device ID|Onln=Online|\n"
              "Offln-Offline|Intf-Interface|Med-Media Type|SeSz-Sector Size\n");
    EXPECT_EQ(jbod->getJbodLegend(0),
              "ID=JBOD ID|EID=Enclosure Device ID|Slt=Drive Bay No.|DID=Device ID|Onln=Online|\n"
              "Offln=Offline|Intf=Interface|Med=Media Type|SeSz=Sector Size\n");
}

} // namespace
