// The device cache of the IT library built from the simulated adapter's
// pages: walk order and fields, enclosure processors, second paths, removed
// devices, skipped devices and the lookups.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/hbalib/HbaTestWorld.h"

using hbatest::HbaWorld;
using hbatest::Json;

namespace {

CQvITPDInfo& cache() {
    return gQVSystemIT.ctrls[0].pdInfo;
}

// A raw SAS device page 0 answering the walk's request for the device after
// handle `after`: the device of that handle and DeviceInfo in no enclosure
// (EnclosureHandle 0), which the world check refuses for a device entry.
Json deviceInNoEnclosure(uint16_t after, uint16_t handle, uint32_t deviceInfo) {
    MPI2_CONFIG_PAGE_SAS_DEV_0 page;
    std::memset(&page, 0, sizeof(page));
    std::vector<uint8_t> bytes(sizeof(page), 0);
    bytes[3] = MPI2_CONFIG_PAGETYPE_EXTENDED;
    bytes[4] = static_cast<uint8_t>(bytes.size() / 4);
    bytes[6] = MPI2_CONFIG_EXTPAGETYPE_SAS_DEVICE;
    page.DevHandle = handle;
    page.DeviceInfo = deviceInfo;
    page.EnclosureHandle = 0;
    page.Slot = 1;
    std::memcpy(bytes.data() + 8, reinterpret_cast<const uint8_t*>(&page) + 8, sizeof(page) - 8);
    std::string hex;
    for (uint8_t b : bytes) {
        char two[4];
        std::snprintf(two, sizeof(two), "%02x ", b);
        hex += two;
    }
    return Json{{"type", MPI2_CONFIG_PAGETYPE_EXTENDED},
                {"extType", MPI2_CONFIG_EXTPAGETYPE_SAS_DEVICE},
                {"number", 0},
                {"address", after},
                {"hex", hex}};
}

void rewrite(HbaWorld& w, Json adapter) {
    Json world = w.readWorld();
    world["adapters"][0] = adapter;
    hbaworld::writeWorldFile(w.worldPath, world.dump(2));
}

} // namespace

TEST(ItDeviceCache, EndDevicesAreCachedInWalkOrderWithTheirEnclosure) {
    HbaWorld w;
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    w.discover();
    ASSERT_EQ(cache().m_count, 4u);
    const QV_PD_ENTRY* sas = GetPdInfoByDeviceId(&cache(), 0);
    const QV_PD_ENTRY* sata = GetPdInfoByDeviceId(&cache(), 1);
    const QV_PD_ENTRY* sep = GetPdInfoByDeviceId(&cache(), 2);
    const QV_PD_ENTRY* nvme = GetPdInfoByDeviceId(&cache(), 3);
    ASSERT_TRUE(sas && sata && sep && nvme);
    EXPECT_EQ(sas->targetId, 10);
    EXPECT_EQ(sas->EnclIndex, 2);
    EXPECT_EQ(sas->slotNumber, 0);
    EXPECT_EQ(sas->sepDevHandle, 14);
    EXPECT_EQ(sas->sasAddr[0], 0x5000C500A1B2C301ULL);
    EXPECT_EQ(sas->scsiDevType, 0);
    EXPECT_EQ(sata->deviceInfo, 0x81u);
    EXPECT_EQ(sep->scsiDevType, 0x0D);
    EXPECT_EQ(sep->EnclDeviceId, sep->DeviceId);
    EXPECT_EQ(sep->enclType, 1);
    EXPECT_EQ(sep->sepId, 14);
    EXPECT_EQ(nvme->deviceInfo, 3u);
    EXPECT_EQ(nvme->EnclIndex, 0) << "an unmanaged enclosure";
    EXPECT_EQ(nvme->sasAddr[0], 0x5001D4B2E0000042ULL);
    EXPECT_EQ(GetDiskCount(&cache()), 3u);
    EXPECT_EQ(GetDeviceCount(&cache()), 4u);
    EXPECT_EQ(GetDeviceIdByTargetId(0x05000000, 11), 1);
    EXPECT_EQ(GetTargetIdByDeviceId(0x05000000, 9), -1);
    EXPECT_EQ(IsEnclosureIndexPresent(&cache(), 2), 2);
    EXPECT_EQ(GetNextDevice(&cache(), nvme, 0), nullptr);
    EXPECT_EQ(GetNextDevice(&cache(), sas, 0), sata);
    // Two enabled initiator PHYs attached to the expander.
    EXPECT_EQ(gQVSystemIT.ctrls[0].numPhys, 2);
    EXPECT_EQ(gQVSystemIT.ctrls[0].attachedSasAddr[0], 0x5001D4B0C2A5F0FFULL);
    EXPECT_EQ(gQVSystemIT.ctrls[0].attachedSasAddr[2], 0u);
}

TEST(ItDeviceCache, APulledDriveMovesToTheRemovedListAndBackWhenInserted) {
    HbaWorld w;
    Json adapter = hbatest::smallAdapter();
    w.writeWorld(Json::array({adapter}));
    w.discover();
    Json pulled = adapter;
    pulled["devices"].erase(1); // the SAS disk, handle 10
    rewrite(w, pulled);
    UpdateCtrlCache(&gQVSystemIT.ctrls[0]);
    ASSERT_EQ(cache().m_count, 3u);
    EXPECT_EQ(GetPdInfoByDeviceId(&cache(), 0)->targetId, 11) << "device ids follow the walk";
    const QV_PD_ENTRY* gone = GetPdInfoForEventByTargetId(&cache(), 10);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->DeviceId, 0);
    EXPECT_EQ(gone->EnclIndex, 2);
    EXPECT_EQ(gone->slotNumber, 0);
    EXPECT_EQ(GetDeviceByTargetId(0x05000000, 10), nullptr);
    uint32_t removed = cache().m_pdRmvdCount;
    rewrite(w, adapter);
    UpdateCtrlCache(&gQVSystemIT.ctrls[0]);
    EXPECT_EQ(cache().m_count, 4u);
    EXPECT_EQ(cache().m_pdRmvdCount, removed - 1);
    for (uint32_t i = 0; i < cache().m_pdRmvdCount; ++i)
        EXPECT_NE(cache().m_removed_pdInfo[i].sasAddr[0], 0x5000C500A1B2C301ULL);
}

TEST(ItDeviceCache, ASecondPathToTheSameSlotJoinsTheFirstEntry) {
    HbaWorld w;
    Json adapter = hbatest::smallAdapter();
    Json second = adapter["devices"][1];
    second["handle"] = 20;
    second["sasAddress"] = "0x5000C500A1B2C302";
    adapter["devices"].push_back(second);
    w.writeWorld(Json::array({adapter}));
    w.discover();
    ASSERT_EQ(cache().m_count, 4u);
    const QV_PD_ENTRY* disk = GetPdInfoByDeviceId(&cache(), 0);
    EXPECT_EQ(disk->DeviceHandle, 10);
    EXPECT_EQ(disk->altDeviceHandle, 20);
    EXPECT_EQ(disk->partnerTargetId, 20);
    EXPECT_EQ(disk->sasAddrCount, 2);
    EXPECT_EQ(disk->sasAddr[1], 0x5000C500A1B2C302ULL);
    EXPECT_EQ(GetPdInfoByAltDeviceHandle(&cache(), 20), disk);
    EXPECT_EQ(GetPdInfoBySasAddress(&cache(), 0x5000C500A1B2C302ULL, 0), disk);
    EXPECT_EQ(GetPdInfoForEventByPartnerTargetId(&cache(), 20), disk);
}

TEST(ItDeviceCache, SkippedDevicesAndTheEndOfTheWalk) {
    struct Case {
        const char* name;
        const char* change; // applied to the SATA drive (handle 11)
        uint32_t count;
    } cases[] = {
        {"blocked device is skipped, walk goes on", R"({"accessStatus": 7})", 3},
        {"blocked device in no enclosure is skipped", R"({"accessStatus": 7, "enclosureHandle": 0})", 3},
        {"enclosure handle 0 ends the walk", nullptr, 2},
        {"host-managed zoned disk is a disk", R"({"type": 20})", 4},
    };
    for (const Case& c : cases) {
        HbaWorld w;
        Json adapter = hbatest::smallAdapter();
        if (c.change)
            adapter["devices"][2].update(Json::parse(c.change));
        else // the page after the SAS disk: the SATA drive, in no enclosure
            adapter["pages"] = Json::array({deviceInNoEnclosure(10, 11, 0x81)});
        w.writeWorld(Json::array({adapter}));
        w.discover();
        EXPECT_EQ(cache().m_count, c.count) << c.name;
        QV_PD_ENTRY* zoned = GetDeviceByTargetId(0x05000000, 11);
        if (zoned && c.change && std::string(c.change).find("type") != std::string::npos) {
            EXPECT_EQ(zoned->scsiDevType, 0) << c.name;
        }
    }
}

TEST(ItDeviceCache, ADeviceThatDoesNotAnswerInquiryIsLeftOut) {
    HbaWorld w;
    Json adapter = hbatest::smallAdapter();
    adapter["faults"] = Json::array({Json::parse(R"({"function": 0, "handle": 10, "iocStatus": "0x004B"})")});
    w.writeWorld(Json::array({adapter}));
    w.discover();
    EXPECT_EQ(cache().m_count, 3u);
    EXPECT_EQ(GetDeviceByTargetId(0x05000000, 10), nullptr);
    EXPECT_EQ(GetPdInfoByDeviceId(&cache(), 0)->targetId, 11);
}

TEST(ItDeviceCache, AnEmptyCacheAnswersNothing) {
    HbaWorld w;
    Json adapter = hbatest::smallAdapter();
    adapter["devices"] = Json::array();
    w.writeWorld(Json::array({adapter}));
    w.discover();
    EXPECT_EQ(GetFirstDevice(&cache(), 0), nullptr);
    EXPECT_EQ(GetDeviceCount(&cache()), 0u);
    EXPECT_EQ(GetDiskCount(&cache()), 0u);
    EXPECT_EQ(GetPdInfoByDeviceId(&cache(), 0), nullptr);
    EXPECT_EQ(GetTargetIdByDeviceId(0x05000000, 0), -1);
    EXPECT_EQ(GetPhysDiskNumByDeviceId(0x05000000, 0), -1);
    EXPECT_EQ(gQVCacheInfo.readerCount.load(), 0u) << "every lookup left the gate";
}

// The reader gate: a rebuild gives back only its own claim and a release
// without its access leaves the count at 0 (never wrapped to a rebuild mark).
TEST(ItDeviceCache, TheReaderGateNeverGoesBelowZero) {
    HbaWorld w;
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    w.discover();
    ASSERT_EQ(gQVCacheInfo.readerCount.load(), 0u);
    ReleaseReadAccess(&gQVCacheInfo);
    EXPECT_EQ(gQVCacheInfo.readerCount.load(), 0u);
    EXPECT_EQ(UpdateCtrlCache(&gQVSystemIT.ctrls[0]), 0u);
    EXPECT_EQ(gQVCacheInfo.readerCount.load(), 0u);
    WaitAndGetReadAccess(&gQVCacheInfo, 0);
    EXPECT_EQ(gQVCacheInfo.readerCount.load(), 1u);
    ReleaseReadAccess(&gQVCacheInfo);
    ReleaseReadAccess(&gQVCacheInfo);
    EXPECT_EQ(gQVCacheInfo.readerCount.load(), 0u);
}
