// Drives behind an IT adapter through the library's entry: the drive list,
// the drive information built from pages and SCSI commands, allowed
// operations, locate through the enclosure processor, the firmware revision
// list, over small worlds (the journal where the bytes sent matter).
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "hbalib/it/QvDriveList.h"
#include "hbalib/it/QvEvents.h"
#include "tests/hbalib/DriverRun.h"
#include "tests/hbalib/HbaTestWorld.h"
#include "transport/abi/HbaLibEntries.h"
#include "transport/abi/HxDriveRecords.h"

using hbatest::HbaWorld;
using hbatest::Json;

namespace {

// Drives the IT library through its command entry against small simulated adapters and checks the
// returned bytes, the global cache and the journal of requests sent. A test changes a copy of the
// small adapter's JSON, writes it as the world and calls discover, which fills the cache that
// later commands work from. Some tests then change that cache or the world file by hand, to reach
// states discovery would not leave or to make a later request fail. The journal is often cleared
// after discovery so that counts cover the tested command alone. The last test runs a whole
// command sequence through the separate driver helper.
const uint32_t kCtrl = QV_IT_CTRL_TAG;

// Builds a command record that is zero except for the given fields and hands it to
// ProcessLibCommandIT, so the checks of the entry run as well as those of the command.
uint32_t send(uint8_t type, uint8_t cmd, uint16_t devId, void* data, uint32_t size) {
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.cmdType = type;
    plcp.cmd = cmd;
    plcp.ctrlId = kCtrl;
    plcp.devId = devId;
    plcp.dataSize = size;
    plcp.pData = data;
    return ProcessLibCommandIT(&plcp);
}

uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
// Putting the value together from two unsigned halves keeps the sign bit of int out of the shift.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return u16(b, at) | (static_cast<uint32_t>(u16(b, at + 2)) << 16);
}
uint64_t u64(const std::vector<uint8_t>& b, size_t at) {
    return u32(b, at) | (static_cast<uint64_t>(u32(b, at + 4)) << 32);
}

// This is the library's live cache, not a copy: what a test writes here is what the next command
// sees. It describes the current world only after discover has run.
CQvITPDInfo& cache() {
    return gQVSystemIT.ctrls[0].pdInfo;
}

struct Info {
    uint32_t status;
    std::vector<uint8_t> bytes;
};
// Asks for one device's information with a buffer full of 0xAA, so a byte that reads 0 was cleared
// by the library. Each use sends a new command, which matters where requests are counted.
Info pdInfo(uint16_t devId) {
    Info info{0, std::vector<uint8_t>(HX_PD_INFO_SIZE, 0xAA)};
    info.status = send(QV_PD_CMD_TYPE, QV_GET_PD_INFO, devId, info.bytes.data(), HX_PD_INFO_SIZE);
    return info;
}

// SCSI requests of the journal whose CDB starts with prefix.
size_t scsiSent(const HbaWorld& w, const std::string& prefix) {
    // The journal prints a CDB as lower-case hex with blanks between bytes. The prefix must match
    // from the first byte, so "25" finds the opcode and not a 25 further on. Lines without a CDB
    // count as empty.
    size_t n = 0;
    for (const Json& line : w.journal())
        n += line.value("function", "") == "0x00000000" && line.value("cdb", "").rfind(prefix, 0) == 0;
    return n;
}

// Keeps the journal's order, on which the locate tests rely: the status read comes first, the
// write second.
std::vector<Json> sepRequests(const HbaWorld& w) {
    std::vector<Json> out;
    for (const Json& line : w.journal())
        if (line.value("function", "") == "0x00000018")
            out.push_back(line);
    return out;
}

// SAS Expander Page 1 of expander 9, phy p, as a raw page: the drive behind it.
Json expanderPhyPage(int phy, int attachedHandle, int rate, int physicalPort) {
    // The attached handle is stored in one byte here, so it must be below 256.
    std::vector<uint8_t> page(44, 0);
    page[8] = static_cast<uint8_t>(physicalPort);
    page[18] = static_cast<uint8_t>(attachedHandle);
    page[31] = static_cast<uint8_t>(rate);
    Json raw = Json::object();
    raw["type"] = 15;
    raw["extType"] = 0x11;
    raw["number"] = 1;
    // The page address carries its form in the top digit, the phy in bits 16 and up and the
    // expander handle at the bottom: phy 3 gives 0x10030009.
    raw["address"] = 0x10000000 | (phy << 16) | 9;
    std::string hex;
    for (uint8_t b : page) {
        // Room for two digits, the blank and the terminating zero.
        char two[4];
        std::snprintf(two, sizeof(two), "%02x ", b);
        hex += two;
    }
    raw["hex"] = hex;
    return raw;
}

// The small adapter with the two SAS-side disks behind expander 9 and a
// second path for nothing; the NVMe drive reports its PCIe link.
Json drivesAdapter() {
    // Entry 0 of the device array is the expander, which is not listed as a drive, so array index
    // n becomes device id n - 1 after discovery.
    Json a = hbatest::smallAdapter();
    a["devices"][1]["parentHandle"] = 9;
    a["devices"][1]["phy"] = 3;
    a["devices"][2]["parentHandle"] = 9;
    a["devices"][2]["phy"] = 4;
    a["devices"][2]["rotationRate"] = 1;
    a["devices"][2]["sataCapabilities"] = "0x001E";
    a["devices"][4]["linkRate"] = 4;
    a["devices"][4]["supportedLinkRates"] = 7;
    a["enclosures"][1]["level"] = 2;
    // Only phy 3 gets an expander page. The SATA disk sits on phy 4, so its lookup fails and
    // leaves port and link speed at 0.
    a["pages"] = Json::array({expanderPhyPage(3, 10, 0x0A, 2)});
    return a;
}

} // namespace

TEST(HbaDriveList, SizeFieldCountsAHeaderOf32AndTheCallerGetsAtMostItsBuffer) {
    // The size field is 32 + 24 per drive: 80 for two, 128 for four. It gives the full size even
    // if the caller's buffer is smaller, as with 20 bytes for a list of 128. Four bytes are enough
    // to receive the size alone; three are refused.
    struct Case {
        const char* name;
        size_t keepDevices; // the first n devices of the small adapter (the expander is not listed)
        uint32_t dataSize;
        uint32_t status;
        uint32_t size; // the size field; 0xAAAAAAAA: the buffer was not touched
        uint32_t count;
        uint32_t written; // bytes changed from the fill pattern at most
    } cases[] = {
        {"two drives", 3, 6152, 0, 80, 2, 80},
        {"four drives", 5, 6152, 0, 128, 4, 128},
        {"buffer smaller than the list", 5, 20, 0, 128, 4, 20},
        {"no cached device: buffer untouched", 1, 6152, 0, 0xAAAAAAAA, 0xAAAAAAAA, 0},
        {"size field only", 3, 4, 0, 80, 0xAAAAAAAA, 4},
        {"buffer below the size field", 3, 3, QV_ERR_INCORRECT_DATA_SIZE, 0xAAAAAAAA, 0xAAAAAAAA, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HbaWorld w;
        Json a = hbatest::smallAdapter();
        // The expander counts as one of the kept devices, so keeping 3 leaves two drives and
        // keeping 1 leaves none.
        a["devices"].erase(a["devices"].begin() + static_cast<long>(c.keepDevices), a["devices"].end());
        w.writeWorld(Json::array({a}));
        w.discover();
        // Sixteen bytes more than the largest request, so that writing past dataSize shows up in
        // the loop below.
        std::vector<uint8_t> buffer(6152 + 16, 0xAA);
        EXPECT_EQ(send(QV_CTRL_CMD_TYPE, QV_GET_PD_LIST, 0, buffer.data(), c.dataSize), c.status);
        EXPECT_EQ(u32(buffer, 0), c.size);
        EXPECT_EQ(u32(buffer, 4), c.count);
        for (size_t i = c.written; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xAA) << "byte " << i << " beyond what the caller may get";
    }
    HbaWorld w;
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    w.discover();
    EXPECT_EQ(send(QV_CTRL_CMD_TYPE, QV_GET_PD_LIST, 0, nullptr, 6152), QV_ERR_NULL_POINTER);
}

TEST(HbaDriveList, EntriesFollowTheCacheWithEnclosureSlotTypeAndAddresses) {
    HbaWorld w;
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    w.discover();
    std::vector<uint8_t> list(6152, 0);
    ASSERT_EQ(send(QV_CTRL_CMD_TYPE, QV_GET_PD_LIST, 0, list.data(), 6152), 0u);
    struct Row {
        uint16_t devId, enclDevId;
        uint8_t enclIndex, slot, type;
        uint64_t address;
    } rows[] = {
        // The drives of the SES enclosure carry its processor's device id.
        {0, 2, 2, 0, 0x00, 0x5000C500A1B2C301ULL},
        {1, 2, 2, 1, 0x00, 0x5001D4B0C2A5F0C2ULL},
        {2, 2, 2, 8, 0x0D, 0x5001D4B0C2A5F0FDULL},
        {3, 0xFFFF, 0, 4, 0x00, 0x5001D4B2E0000042ULL},
    };
    for (size_t i = 0; i < 4; ++i) {
        // Entries start at byte 8 and are 24 bytes apart: device id, enclosure device id,
        // enclosure index, slot, type, then two 8-byte addresses. The second address is 0 here
        // because these devices have one path.
        size_t at = 8 + 24 * i;
        SCOPED_TRACE(i);
        EXPECT_EQ(u16(list, at), rows[i].devId);
        // Which enclosure a drive belongs to follows the cache (the enclosure
        // services hand it to the drives of an enclosure processor).
        EXPECT_EQ(u16(list, at + 2),
                  rows[i].devId == 2 ? rows[i].enclDevId : cache().m_pdInfo[i].EnclDeviceId);
        EXPECT_EQ(list[at + 4], rows[i].enclIndex);
        EXPECT_EQ(list[at + 5], rows[i].slot);
        EXPECT_EQ(list[at + 6], rows[i].type);
        EXPECT_EQ(list[at + 7], 0);
        EXPECT_EQ(u64(list, at + 8), rows[i].address);
        EXPECT_EQ(u64(list, at + 16), 0u);
    }
    // Four entries end at 8 + 96 = 104; everything after that must still be zero.
    for (size_t i = 8 + 24 * 4; i < list.size(); ++i)
        ASSERT_EQ(list[i], 0) << i;
}

TEST(HbaDriveInfo, EachKindOfDeviceGetsItsInterfaceSpeedsSizesAndMedia) {
    HbaWorld w;
    w.writeWorld(Json::array({drivesAdapter()}));
    w.discover();
    // Type 0x0D is the SCSI code of an enclosure processor. A media value of 0xFF stands for a
    // device that is neither a spinning nor a solid-state disk.
    struct Case {
        const char* name;
        uint16_t devId;
        uint8_t type, port, deviceSpeed, linkSpeed, interfaceNibble, interfaceCode, media, position;
        uint64_t size;
        uint16_t blockSize;
        uint32_t allowed;
    } cases[] = {
        // Behind the expander: link rate 0x0A of its phy 3, port 2; the mode
        // page's 12 Gb/s maximum for the path's address.
        // Drives in the SES enclosure can be located (0x0800).
        {"SAS disk", 0, 0x00, 2, 4, 3, 2, 2, 0, 2, 999, 512, 0x2800},
        // The expander answers nothing for phy 4: no port, no link speed;
        // SATA capabilities 0x1E give 12 Gb/s; rotation rate 1: solid state.
        {"SATA SSD", 1, 0x00, 0, 4, 0, 3, 3, 1, 2, 1999, 512, 0x2800},
        {"enclosure processor", 2, 0x0D, 0, 0, 0, 2, 2, 0xFF, 2, 0, 0, 0x2800},
        // PCIe: negotiated rate 4 -> 0x82, supported rates 0..2 -> 0x82.
        {"NVMe drive", 3, 0x00, 0, 0x82, 0x82, 5, 5, 1, 0, 2999, 512, 0x2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Info info = pdInfo(c.devId);
        ASSERT_EQ(info.status, 0u);
        const std::vector<uint8_t>& b = info.bytes;
        EXPECT_EQ(u16(b, 0), c.devId);
        EXPECT_EQ(b[165], c.type);
        EXPECT_EQ(b[166], c.port);
        EXPECT_EQ(b[167], c.deviceSpeed);
        EXPECT_EQ(u16(b, 184), 0x40);
        EXPECT_EQ(b[187], c.linkSpeed);
        EXPECT_EQ(b[421], c.linkSpeed);
        // The interface is held in the upper four bits of this byte, so 2 is read as 0x20; byte
        // 401 holds the same number unshifted.
        EXPECT_EQ(b[189], c.interfaceNibble << 4);
        EXPECT_EQ(b[401], c.interfaceCode);
        EXPECT_EQ(b[370], c.media);
        EXPECT_EQ(b[359], c.position);
        EXPECT_EQ(u64(b, 232), c.size);
        EXPECT_EQ(u64(b, 240), c.size);
        EXPECT_EQ(u64(b, 248), c.size);
        EXPECT_EQ(u16(b, 404), c.blockSize);
        // The disks of the SES enclosure can be located once the enclosure
        // services give them their enclosure processor.
        const QV_PD_ENTRY& entry = cache().m_pdInfo[c.devId];
        // The information record gives the enclosure processor 0x2800 as well, although the
        // command for allowed operations refuses that device.
        bool locatable = c.devId < 2 && entry.enclType != 0 && entry.EnclDeviceId < 0xFFFF;
        EXPECT_EQ(u32(b, 360), locatable ? 0x2800u : c.allowed);
        EXPECT_EQ(b[192], 1);
        EXPECT_EQ(b[194], 0xFF);
        EXPECT_EQ(b[195], 0xFF);
        EXPECT_EQ(u64(b, 200), cache().m_pdInfo[c.devId].sasAddr[0]);
        EXPECT_EQ(b[259], cache().m_pdInfo[c.devId].slotNumber);
        // The identification page is copied from byte 100 on. A vital product data page has its
        // page code in its second byte, hence 101.
        EXPECT_EQ(b[101], 0x83) << "device identification page";
        EXPECT_EQ(u64(b, 216), c.devId == 3 ? 0u : 0x5001D4B0C2A5F0FEULL) << "enclosure logical id";
        for (size_t at : {2u, 164u, 168u, 172u, 176u, 180u, 186u, 371u, 400u, 402u, 420u, 511u})
            EXPECT_EQ(b[at], 0) << "byte " << at;
    }
    // The standard INQUIRY data starts at byte 4 and has the vendor text 8 bytes in. The temporary
    // record lives to the end of the full expression, by which time the string has copied the
    // text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pdInfo(0).bytes.data()) + 4 + 8, 7), "KESTREL");
    EXPECT_EQ(scsiSent(w, "1a 08 19"), 2u)
        << "MODE SENSE for the SAS disk and the SEP (interface 2), each call";
}

TEST(HbaDriveInfo, ADualPortedDiskTakesTheSlowerPortAndOnePathTheMatchingPort) {
    // Link rate 11 is reported as speed 4 and rate 9 as speed 2. With two paths the smaller value
    // wins; with one path the port whose address equals the path's address decides.
    struct Case {
        const char* name;
        bool secondPath;
        uint64_t port2Address;
        uint8_t speed;
    } cases[] = {
        {"both paths: the lower maximum", true, 0x5000C500A1B2C302ULL, 2},
        {"one path, address on port B", false, 0x5000C500A1B2C301ULL, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HbaWorld w;
        Json a = hbatest::smallAdapter();
        a["devices"][1]["maxLinkRate"] = 11;
        a["devices"][1]["port2MaxLinkRate"] = 9;
        if (c.secondPath) {
            a["devices"][1]["port2Address"] = "0x5000C500A1B2C302";
            // The copy is taken after the rates and the second address are set, so both entries
            // describe the same disk. They differ in handle and path address, and discovery must
            // join them into one device with two paths, as byte 192 shows.
            Json second = a["devices"][1];
            second["handle"] = 20;
            second["sasAddress"] = "0x5000C500A1B2C302";
            a["devices"].push_back(second);
        } else {
            // The path's own address sits in the second descriptor: port B's 3 Gb/s.
            a["devices"][1]["sasAddress"] = "0x5000C500A1B2C3FF";
            a["devices"][1]["port2Address"] = "0x5000C500A1B2C301";
        }
        w.writeWorld(Json::array({a}));
        w.discover();
        if (!c.secondPath) {
            // The first path's address in the cache is that of port B.
            cache().m_pdInfo[0].sasAddr[0] = c.port2Address;
        }
        Info info = pdInfo(0);
        ASSERT_EQ(info.status, 0u);
        EXPECT_EQ(info.bytes[192], c.secondPath ? 2 : 1);
        EXPECT_EQ(info.bytes[167], c.speed) << "port B's rate 9, not port A's 11";
    }
}

TEST(HbaDriveInfo, ReadCapacityFallsBackToTheShortFormAndIsReadOncePerRebuild) {
    struct Case {
        const char* name;
        Json change;
        uint32_t status;
        uint16_t firstState, secondState;
        uint64_t size;
        size_t longSent, shortSent; // over both calls
    };
    // The counts cover two calls, so a 1 means that the second call used the cached result. A
    // short form answering 0xFFFFFFFF cannot express the capacity: the first call reports state 1
    // and size 0, and the second reports 0x40, still with size 0 and without asking again. If both
    // forms are refused nothing is cached, so the second call sends both once more.
    const std::vector<Case> cases = {
        {"long form answers", Json::object(), 0, 0x40, 0x40, 999, 1, 0},
        {"long form refused, short form answers", Json::parse(R"({"readCapacity16": false})"), 0, 0x40, 0x40,
         999, 1, 1},
        {"short form answers 0xFFFFFFFF", Json::parse(R"({"readCapacity16": false, "sectors": 8589934592})"),
         0, 1, 0x40, 0, 1, 1},
        {"both refused: no capacity, asked again", Json::parse(R"({"readCapacity": false})"), 0, 1, 1, 0, 2,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HbaWorld w;
        Json a = hbatest::smallAdapter();
        a["devices"][1].update(c.change);
        w.writeWorld(Json::array({a}));
        w.discover();
        // Discovery sends requests of its own; clearing the journal here leaves those of the two
        // information calls.
        w.clearJournal();
        Info first = pdInfo(0);
        Info second = pdInfo(0);
        EXPECT_EQ(first.status, c.status);
        EXPECT_EQ(second.status, c.status);
        EXPECT_EQ(u16(first.bytes, 184), c.firstState);
        EXPECT_EQ(u16(second.bytes, 184), c.secondState);
        EXPECT_EQ(u64(first.bytes, 232), c.size);
        EXPECT_EQ(u64(second.bytes, 248), c.size);
        EXPECT_EQ(first.bytes[403], 0);
        EXPECT_EQ(scsiSent(w, "9e 10"), c.longSent);
        EXPECT_EQ(scsiSent(w, "25"), c.shortSent);
    }
    // A rebuild of the cache reads the capacity again.
    HbaWorld w;
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    w.discover();
    pdInfo(0);
    // Rebuilding the cache has to drop the remembered capacity, so the next call must send the
    // long form again.
    UpdateCtrlCache(&gQVSystemIT.ctrls[0]);
    w.clearJournal();
    EXPECT_EQ(u64(pdInfo(0).bytes, 232), 999u);
    EXPECT_EQ(scsiSent(w, "9e 10"), 1u);
}

TEST(HbaDriveInfo, FailuresOfTheRequestAndOfTheDevice) {
    struct Case {
        const char* name;
        Json fault;
        uint16_t devId;
        uint32_t dataSize;
        bool nullData;
        uint32_t status;
    };
    // The match texts are the first CDB bytes: 12 00 is the standard INQUIRY, 12 01 83 the
    // identification page, 9e and 25 the long and short READ CAPACITY. IOC status 0x0043 is turned
    // into QV_ERR_DEVICE_NOT_PRESENT, others into 0x4000 plus the value, so 0x0004 gives 0x4004.
    // On the identification page 0x0004 is ignored while 0x0043 ends the command. For the
    // capacity, 0x0043 ends it once the short form fails as well.
    const std::vector<Case> cases = {
        {"unknown device id", Json(), 9, 512, false, QV_ERR_DEVICE_NOT_PRESENT},
        {"buffer below 512", Json(), 0, 511, false, QV_ERR_INCORRECT_DATA_SIZE},
        {"no buffer", Json(), 0, 512, true, QV_ERR_NULL_POINTER},
        {"standard INQUIRY fails",
         Json::parse(R"([{"function": 0, "match": "12000000", "iocStatus": "0x0004"}])"), 1, 512, false,
         0x4004},
        {"identification page: device gone",
         Json::parse(R"([{"function": 0, "match": "120183", "iocStatus": "0x0043"}])"), 0, 512, false,
         QV_ERR_DEVICE_NOT_PRESENT},
        {"identification page: other failure ignored",
         Json::parse(R"([{"function": 0, "match": "120183", "iocStatus": "0x0004"}])"), 0, 512, false, 0},
        {"read capacity: long form gone, short form answers",
         Json::parse(R"([{"function": 0, "match": "9e", "iocStatus": "0x0043"}])"), 0, 512, false, 0},
        {"read capacity: device gone", Json::parse(R"([{"function": 0, "match": "9e", "iocStatus": "0x0043"},
                                                     {"function": 0, "match": "25", "iocStatus": "0x0043"}])"),
         0, 512, false, QV_ERR_DEVICE_NOT_PRESENT},
        {"device page fails: the rest is built",
         Json::parse(R"([{"extPageType": 18, "iocStatus": "0x0022"}])"), 0, 512, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HbaWorld w;
        w.writeWorld(Json::array({hbatest::smallAdapter()}));
        w.discover();
        // The fault goes into the world file after discovery, so the device is already cached and
        // the information command is the one that meets it.
        if (!c.fault.is_null()) {
            Json world = w.readWorld();
            world["adapters"][0]["faults"] = c.fault;
            hbaworld::writeWorldFile(w.worldPath, world.dump(2));
        }
        std::vector<uint8_t> info(512, 0xAA);
        uint32_t status =
            send(QV_PD_CMD_TYPE, QV_GET_PD_INFO, c.devId, c.nullData ? nullptr : info.data(), c.dataSize);
        EXPECT_EQ(status, c.status);
        // The fields that come from the cache or are defaults are filled before the first SCSI
        // command, so they are present even though the INQUIRY failed. The INQUIRY areas at 4 and
        // 100 and the type at 165 are cleared and stay 0.
        if (c.status == 0x4004) {
            EXPECT_EQ(u16(info, 0), 1) << "only the first steps were written";
            EXPECT_EQ(info[259], 1);
            EXPECT_EQ(u16(info, 184), 0x40);
            EXPECT_EQ(info[194], 0xFF);
            EXPECT_EQ(u16(info, 366), 0xFFFF);
            EXPECT_EQ(info[4], 0);
            EXPECT_EQ(info[100], 0);
            EXPECT_EQ(info[165], 0);
        }
        if (std::string(c.name).find("device page") == 0) {
            EXPECT_EQ(u64(info, 232), 999u);
            EXPECT_EQ(u16(info, 256), 0) << "the device page's fields stay 0";
            EXPECT_EQ(u16(info, 366), 0xFFFF);
        }
    }
}

TEST(HbaDriveInfo, EnclosurePositionFollowsTheEnclosurePageFlags) {
    struct Case {
        const char* name;
        const char* enclosure;
        uint8_t position;
        uint64_t sleptMs;
    } cases[] = {
        {"chassis slot valid", R"({"flags": "0x20", "chassisSlot": 5, "level": 3, "oemrd": 7})", 5, 0},
        {"enclosure level", R"({"level": 3, "oemrd": 7})", 3, 0},
        {"OEM value valid", R"({"flags": "0x80", "level": 3, "oemrd": 7})", 7, 0},
        {"OEM value still collected: one wait, then the level",
         R"({"flags": "0xC0", "level": 3, "oemrd": 7})", 3, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HbaWorld w;
        Json a = hbatest::smallAdapter();
        a["enclosures"][1].update(Json::parse(c.enclosure));
        w.writeWorld(Json::array({a}));
        w.discover();
        // Read after discovery so that the difference covers the waiting of this one command. The
        // clock belongs to the simulated port.
        uint64_t before = w.port.clockMs;
        Info info = pdInfo(0);
        ASSERT_EQ(info.status, 0u);
        EXPECT_EQ(info.bytes[359], c.position);
        EXPECT_EQ(w.port.clockMs - before, c.sleptMs);
    }
}

TEST(HbaDriveAllowedOps, LocateNeedsAManagedEnclosureAndAnEnclosureProcessorIsRefused) {
    struct Case {
        const char* name;
        uint16_t devId;
        const char* change; // applied to the cache entry (by name) after discovery
        uint32_t dataSize;
        uint32_t status;
        uint32_t allowed;
    } cases[] = {
        {"drive in no enclosure", 0, "", 4, 0, 0x2000},
        {"drive in an SES enclosure", 0, "ses", 4, 0, 0x2800},
        {"drive in an SGPIO enclosure", 0, "sgpio", 4, 0, 0x2800},
        {"tape in an SES enclosure", 0, "ses tape", 4, 0, 0x2000},
        {"enclosure processor", 2, "", 4, QV_ERR_INVALID_PARAM, 0},
        {"unknown device", 9, "", 4, QV_ERR_DEVICE_NOT_PRESENT, 0},
        {"buffer too small", 0, "", 3, QV_ERR_INCORRECT_DATA_SIZE, 0xAAAAAAAA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HbaWorld w;
        w.writeWorld(Json::array({hbatest::smallAdapter()}));
        w.discover();
        QV_PD_ENTRY& e = cache().m_pdInfo[0];
        std::string change = c.change;
        // Discovery has placed this disk in the SES enclosure, so the entry is first taken out of
        // any enclosure and then changed as the case asks.
        e.EnclDeviceId = 0xFFFF, e.enclType = 0;
        // Matches both "ses" and "ses tape"; the tape case then also changes the device type,
        // which has to take the locate bit away.
        if (change.find("ses") != std::string::npos)
            e.EnclDeviceId = 2, e.enclType = 1;
        if (change == "sgpio")
            e.enclType = 2, e.sgpioEnclHandle = 2;
        if (change.find("tape") != std::string::npos)
            e.scsiDevType = 1;
        std::vector<uint8_t> out(4, 0xAA);
        EXPECT_EQ(send(QV_PD_CMD_TYPE, QV_GET_PD_ALLOWED_OPERATION, c.devId, out.data(), c.dataSize),
                  c.status);
        EXPECT_EQ(u32(out, 0), c.allowed);
    }
}

// The status holds more than the identify bit, so locate is a read followed by a write. Start
// turns 0x00000081 into 0x00020081 and stop turns it back, leaving 0x81 as it was. If the read
// fails the write still goes out, built from 0, so that case ends at 0x00020000.
TEST(HbaDriveLocate, StartAndStopReadTheSlotStatusAndWriteItBackWithTheIdentifyBit) {
    struct Case {
        const char* name;
        uint8_t cmd;
        const char* faults;
        uint32_t read;    // the slot status the adapter holds
        uint32_t written; // what the second request writes
    } cases[] = {
        {"start keeps the other bits", QV_START_LOCATE_PD, "[]", 0x00000081, 0x00020081},
        {"stop clears only identify", QV_STOP_LOCATE_PD, "[]", 0x00020081, 0x00000081},
        {"read fails: written from 0", QV_START_LOCATE_PD, R"([{"function": "0x18", "times": 1,
          "iocStatus": "0x0004"}])",
         0x00000081, 0x00020000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HbaWorld w;
        Json a = hbatest::smallAdapter();
        // Without an SGPIO enclosure the NVMe drive could not be located, and no request would be
        // sent.
        a["enclosures"][0]["management"] = "SGPIO";
        a["enclosures"][0]["slotStatus"] = Json::object({{"4", c.read}});
        a["faults"] = Json::parse(c.faults);
        w.writeWorld(Json::array({a}));
        w.discover();
        ASSERT_EQ(cache().m_pdInfo[3].enclType, 2) << "the NVMe drive sits in the SGPIO enclosure";
        w.clearJournal();
        EXPECT_EQ(send(QV_PD_CMD_TYPE, c.cmd, 3, nullptr, 0), 0u);
        std::vector<Json> sep = sepRequests(w);
        ASSERT_EQ(sep.size(), 2u);
        // Action 1 reads the slot status and action 0 writes it. Both must name the same enclosure
        // and slot, or the status of one slot would be written to another.
        EXPECT_EQ(sep[0]["action"], 1);
        EXPECT_EQ(sep[1]["action"], 0);
        for (const Json& line : sep) {
            EXPECT_EQ(line["flags"], 1);
            EXPECT_EQ(line["enclosureHandle"], 1);
            EXPECT_EQ(line["slot"], 4);
        }
        char hex[16];
        std::snprintf(hex, sizeof(hex), "0x%08X", c.written);
        EXPECT_EQ(sep[1]["slotStatus"], hex);
        // The adapter's own state is checked as well, so the write was not just sent but also took
        // effect.
        EXPECT_EQ(w.readWorld()["adapters"][0]["enclosures"][0]["slotStatus"]["4"], hex);
    }
}

TEST(HbaDriveLocate, RefusalsSendNothingAndAFailedWriteIsReturned) {
    struct Case {
        const char* name;
        uint16_t devId;
        const char* faults;
        uint32_t status;
        size_t requests;
    } cases[] = {
        {"drive in no enclosure, no SGPIO", 0, "[]", QV_ERR_NOT_IN_ENCLOSURE, 0},
        {"unknown device", 9, "[]", QV_ERR_DEVICE_NOT_PRESENT, 0},
        {"enclosure processor of an SES enclosure", 2, "[]", 0, 2},
        {"write refused", 2, R"([{"function": "0x18", "call": 2, "iocStatus": "0x0007"}])", 0x4007, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HbaWorld w;
        Json a = hbatest::smallAdapter();
        a["devices"][1]["enclosureHandle"] = 1; // the SAS disk in the enclosure nothing manages
        a["faults"] = Json::parse(c.faults);
        w.writeWorld(Json::array({a}));
        w.discover();
        w.clearJournal();
        EXPECT_EQ(send(QV_PD_CMD_TYPE, QV_START_LOCATE_PD, c.devId, nullptr, 0), c.status);
        EXPECT_EQ(sepRequests(w).size(), c.requests);
    }
}

TEST(HbaDriveFirmware, DiscoveryRecordsEachDiskAndAMonitorPassRaisesOneEventPerChange) {
    HbaWorld w;
    Json a = hbatest::smallAdapter();
    w.writeWorld(Json::array({a}));
    w.discover();
    ASSERT_EQ(DiscoverDriveListPass(kCtrl), 0u);
    ASSERT_EQ(cache().pdFwRevCount, 3u) << "the three disks, not the enclosure processor";
    EXPECT_EQ(std::string(cache().pdFwRevList[0].fwRev, 4), "K003");
    EXPECT_EQ(cache().pdFwRevList[1].sasAddr, 0x5001D4B0C2A5F0C2ULL);

    // Events from discovery must not count, so the counter starts at 0 for the passes below.
    gQVEventCount[0] = 0;
    std::vector<uint8_t> list(HX_PD_LIST_SIZE, 0);
    // One monitor pass: fetch the current drive list, then compare the firmware of its disks with
    // the recorded revisions. The list is cleared first so that no entry of an earlier pass is
    // left behind.
    auto pass = [&]() {
        std::fill(list.begin(), list.end(), 0);
        GetPDListIT(kCtrl, list.data(), HX_PD_LIST_SIZE);
        return monitorPdFwRev(kCtrl, reinterpret_cast<HX_PD_LIST*>(list.data()));
    };
    EXPECT_EQ(pass(), 0u);
    EXPECT_EQ(gQVEventCount[0], 0u) << "nothing changed";

    // This change has to come before the erase, which moves the SATA disk from index 2 to index 1.
    a["devices"][2]["firmware"] = "T2R0";         // the SATA disk, device id 1
    a["devices"].erase(a["devices"].begin() + 1); // the SAS disk is pulled
    Json world = w.readWorld();
    world["adapters"][0] = a;
    hbaworld::writeWorldFile(w.worldPath, world.dump(2));
    // Brings the new world into the cache without a new discovery. The SATA disk moves from device
    // id 1 to 0, the id the pulled disk had, so comparing by id alone would set it against the
    // wrong recorded revision.
    UpdateCtrlCache(&gQVSystemIT.ctrls[0]);
    EXPECT_EQ(pass(), 0u);
    ASSERT_EQ(gQVEventCount[0], 1u);
    const HX_EVT_DETAIL& raised = gQVEvent[0][0];
    EXPECT_EQ(raised.code, 300u);
    EXPECT_EQ(raised.args[0], 0) << "the SATA disk's new device id";
    EXPECT_EQ(raised.args[2], 2) << "enclosure index";
    EXPECT_EQ(raised.args[3], 1) << "slot";
    EXPECT_STREQ(raised.description, "Microcode update completed on PD 00(e2/s1)");
    // The remaining entries close up, so the SATA disk is now first in the list and already holds
    // the new revision. That is why the next pass raises nothing.
    ASSERT_EQ(cache().pdFwRevCount, 2u) << "the pulled disk lost its entry";
    EXPECT_EQ(std::string(cache().pdFwRevList[0].fwRev, 4), "T2R0");
    EXPECT_EQ(pass(), 0u);
    EXPECT_EQ(gQVEventCount[0], 1u) << "a change is raised once";
}

namespace {

// The status of an emulated command together with its 80-byte data buffer, which starts as 0xAA.
struct Dcmd {
    uint32_t status;
    std::vector<uint8_t> data;
};
// Sends an input block that points to the data buffer. transferLength is the length stated inside
// the block and recordSize the size stated for the block itself, so either can be wrong on its
// own. The buffer has 80 bytes; a test that states more, such as 391, relies on the command being
// refused before it writes.
Dcmd dcmd(uint32_t opcode, uint32_t transferLength, uint32_t recordSize = sizeof(QV_DCMD_INPUT_S),
          uint16_t mailboxDevice = 0) {
    Dcmd out{0, std::vector<uint8_t>(80, 0xAA)};
    QV_DCMD_INPUT_S input;
    std::memset(&input, 0, sizeof(input));
    input.dataTransferLength = transferLength;
    input.opcode = opcode;
    input.mbox[0] = mailboxDevice;
    input.pData = out.data.data();
    out.status = send(QV_PASSTHRU_CMD_TYPE, QV_DCMD_PASSTHRU, 0, &input, recordSize);
    return out;
}

// Counts requests of any function, so 0 means that nothing was sent to the adapter's firmware.
size_t mpiRequests(const HbaWorld& w) {
    size_t n = 0;
    for (const Json& line : w.journal())
        n += line.value("name", "") == "MPI";
    return n;
}

} // namespace

TEST(HbaEmulatedCommands, TheDispatcherChecksTheRecordAndRefusesWhatItDoesNotAnswer) {
    struct Case {
        const char* name;
        uint32_t opcode, transferLength, recordSize;
        uint32_t status;
        size_t zeroed;   // leading bytes of the data buffer set to 0
        size_t answered; // leading bytes the answer fills; the rest stays 0xAA
    } cases[] = {
        {"record below the input block", 0x010E0201, 76, 31, QV_ERR_INCORRECT_DATA_SIZE, 0, 0},
        {"manufacturing defaults, 75 bytes", 0x010E0201, 75, sizeof(QV_DCMD_INPUT_S),
         QV_ERR_INCORRECT_DATA_SIZE, 0, 0},
        {"manufacturing defaults refused with a zeroed buffer", 0x010E0201, 76, sizeof(QV_DCMD_INPUT_S),
         QV_ERR_INVALID_COMMAND, 76, 76},
        {"firmware drive list is not passed on", 0x02010000, 80, sizeof(QV_DCMD_INPUT_S),
         QV_ERR_INVALID_COMMAND, 0, 0},
        {"unknown opcode", 0x12345678, 80, sizeof(QV_DCMD_INPUT_S), QV_ERR_INVALID_COMMAND, 0, 0},
        {"out-of-band state: ready", 0x0B010000, 4, sizeof(QV_DCMD_INPUT_S), 0, 0, 4},
        {"phy connections reach their builder", 0x07010000, 391, sizeof(QV_DCMD_INPUT_S),
         QV_ERR_INCORRECT_DATA_SIZE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HbaWorld w;
        w.writeWorld(Json::array({hbatest::smallAdapter()}));
        w.discover();
        w.clearJournal();
        Dcmd d = dcmd(c.opcode, c.transferLength, c.recordSize);
        EXPECT_EQ(d.status, c.status);
        for (size_t i = 0; i < c.zeroed; ++i)
            ASSERT_EQ(d.data[i], 0) << i;
        for (size_t i = c.answered; i < d.data.size(); ++i)
            ASSERT_EQ(d.data[i], 0xAA) << i;
        // The out-of-band state is the one successful case and must answer 12 in its four bytes.
        // The others must end without a request to the adapter.
        if (c.opcode == 0x0B010000)
            EXPECT_EQ(u32(d.data, 0), 12u);
        else
            EXPECT_EQ(mpiRequests(w), 0u) << "nothing reaches the adapter";
    }
    HbaWorld w;
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    w.discover();
    // The input block itself is missing here, which has to be noticed before its fields are read.
    EXPECT_EQ(send(QV_PASSTHRU_CMD_TYPE, QV_DCMD_PASSTHRU, 0, nullptr, sizeof(QV_DCMD_INPUT_S)),
              QV_ERR_NULL_POINTER);
}

TEST(HbaEmulatedCommands, DriveFirmwareDownloadSetsTheMissingDelaysOnlyWhenOneIsZero) {
    struct Case {
        const char* name;
        int reportDelay, ioDelay;
        uint16_t device;
        uint32_t status;
        const char* written; // bytes 18 and 19 of the page written, "" when none
    } cases[] = {
        {"both zero", 0, 0, 1, 0, "3c 19"},
        {"one zero: the other kept", 0, 8, 1, 0, "3c 08"},
        {"both set: nothing written", 30, 8, 1, 0, ""},
        {"device not cached", 0, 0, 9, QV_ERR_DEVICE_NOT_PRESENT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HbaWorld w;
        Json a = hbatest::smallAdapter();
        a["ioUnit1"] =
            Json::object({{"reportDeviceMissingDelay", c.reportDelay}, {"ioDeviceMissingDelay", c.ioDelay}});
        w.writeWorld(Json::array({a}));
        w.discover();
        w.clearJournal();
        EXPECT_EQ(dcmd(0x01130200, 0, sizeof(QV_DCMD_INPUT_S), c.device).status, c.status);
        // Picked from the journal's hex text, where a byte takes three characters: byte 18 starts
        // at character 54, and five characters cover bytes 18 and 19 with the blank between them.
        // Stays empty if there is no write to extended page type 0x10.
        std::string written;
        for (const Json& line : w.journal())
            if (line.value("action", -1) == 2 && line.value("extPageType", -1) == 0x10)
                written = line.value("written", "").substr(18 * 3, 5);
        EXPECT_EQ(written, c.written);
    }
}

TEST(HbaDriveDriver, AfterStartTheListAndTheInformationAnswerThroughTheEntry) {
    HbaWorld w;
    Json a = hbatest::smallAdapter();
    // Keeps the expander and the first two disks, so the list reports two drives and a size of 32
    // + 48 = 80.
    a["devices"].erase(a["devices"].begin() + 3, a["devices"].end()); // the SAS and the SATA disk
    // 8589934592 sectors are 2^33 and do not fit the 32-bit short form, while the long form is
    // refused. The capacity of this disk therefore stays 0.
    a["devices"][2].update(Json::parse(R"({"readCapacity16": false, "sectors": 8589934592})"));
    w.writeWorld(Json::array({a}));
    // The order matters: 0,0 runs discovery before the others use its result. Device 1 is asked
    // twice, to show state 1 on the first read of the capacity and 0x40 from the cache on the
    // second.
    std::string out =
        hbatest::drive({"--world=" + w.worldPath, "0,0", "1,4,ctrl=0x05000000", "1,4,ctrl=0x05000000,size=3",
                        "2,0,ctrl=0x05000000,dev=1", "2,0,ctrl=0x05000000,dev=1", "2,0,ctrl=0x05000000,dev=0",
                        "2,0,ctrl=0x05000000,dev=7"});
    EXPECT_EQ(out, "0,0 -> 0x0000 count=1 0x05000000\n"
                   "1,4 -> 0x0000 size=80 count=2 0 1\n"
                   "1,4 -> 0x800C\n"
                   "2,0 -> 0x0000 state=0x1 size=0 block=0 interface=3\n"
                   "2,0 -> 0x0000 state=0x40 size=0 block=0 interface=3\n"
                   "2,0 -> 0x0000 state=0x40 size=999 block=512 interface=2\n"
                   "2,0 -> 0x820C\n");
    // Counted for handle 11, the SATA disk that was asked twice. One request of each form proves
    // that the second answer came from the cache.
    size_t longForm = 0, shortForm = 0;
    for (const Json& line : w.journal()) {
        if (line.value("function", "") != "0x00000000" || line.value("handle", 0) != 11)
            continue;
        longForm += line.value("cdb", "").rfind("9e 10", 0) == 0;
        shortForm += line.value("cdb", "").rfind("25", 0) == 0;
    }
    EXPECT_EQ(longForm, 1u) << "no second READ CAPACITY once the capacity is cached";
    EXPECT_EQ(shortForm, 1u);
}
