// The enclosure normaliser over a scripted controller: enclosure lists in both
// forms, partner enclosures and malformed extended entries.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "firmware/config/ExtEnclList.h"
#include "firmware/records/HxLists.h"
#include "model/RaidManager.h"
#include "tests/firmware/config/TestDataObjects.h"
#include "tests/model/ModelFakes.h"
#include "transport/DataProvider.h"
#include "transport/DpParams.h"

namespace {

struct Enclosure {
    uint16_t deviceId;
    uint8_t connector;
    uint8_t position;
    uint16_t partner; // 0xFFFF: none
};

// Answers the enclosure list (both forms) and the enclosures' drive
// information from a table; every other DCMD fails.
class ScriptedProvider : public DataProvider {
public:
    std::vector<Enclosure> enclosures;
    std::vector<std::vector<uint8_t>> extEntries; // raw extended entries; empty: made from enclosures
    uint32_t extCountOverride = 0;

    bool supports(uint16_t type) override { return type == kParamsDcmd; }
    int32_t process(DpParams* params) override {
        DcmdQmxDpParams* dcmd = dynamic_cast<DcmdQmxDpParams*>(params);
        if (!dcmd)
            return -1;
        uint8_t* buffer = static_cast<uint8_t*>(dcmd->getBuffer());
        uint32_t length = dcmd->getDataLength();
        std::vector<uint8_t> reply;
        if (dcmd->getOpcode() == 0x09010000 && (dcmd->getMboxWord0() & 0xFF) == 1)
            reply = extended();
        else if (dcmd->getOpcode() == 0x09010000)
            reply = standard();
        else if (dcmd->getOpcode() == 0x02020000)
            reply = pdInfo(static_cast<uint16_t>(dcmd->getMboxWord0()));
        else
            return 1;
        memcpy(buffer, reply.data(), reply.size() < length ? reply.size() : length);
        return 0;
    }

private:
    std::vector<uint8_t> standard() {
        std::vector<uint8_t> bytes(sizeof(HX_ENCL_LIST), 0);
        HX_ENCL_LIST* list = reinterpret_cast<HX_ENCL_LIST*>(bytes.data());
        list->count = static_cast<uint32_t>(enclosures.size());
        for (size_t i = 0; i < enclosures.size() && i < 32; ++i) {
            list->encl[i].deviceId = enclosures[i].deviceId;
            list->encl[i].connectorId = enclosures[i].connector;
            list->encl[i].position = enclosures[i].position;
            list->encl[i].slotCount = 8;
            list->encl[i].enclType = 2;
        }
        return bytes;
    }
    std::vector<uint8_t> extended() {
        std::vector<std::vector<uint8_t>> entries = extEntries;
        if (entries.empty()) {
            for (const Enclosure& e : enclosures) {
                std::vector<uint8_t> entry(40, 0);
                entry[0] = 40;
                entry[kExtEnclDeviceId] = e.deviceId & 0xFF;
                entry[kExtEnclDeviceId + 1] = e.deviceId >> 8;
                entry[kExtEnclSlotCount] = 12;
                entry[kExtEnclConnector] = e.connector;
                entry[kExtEnclPosition] = e.position;
                entry[kExtEnclType] = 3;
                entries.push_back(entry);
            }
        }
        std::vector<uint8_t> bytes(8, 0);
        for (auto& entry : entries)
            bytes.insert(bytes.end(), entry.begin(), entry.end());
        uint32_t size = static_cast<uint32_t>(bytes.size() - 8);
        uint32_t count = extCountOverride ? extCountOverride : static_cast<uint32_t>(entries.size());
        memcpy(bytes.data(), &size, 4);
        memcpy(bytes.data() + 4, &count, 4);
        return bytes;
    }
    std::vector<uint8_t> pdInfo(uint16_t deviceId) {
        std::vector<uint8_t> bytes(512, 0);
        for (const Enclosure& e : enclosures) {
            if (e.deviceId == deviceId) {
                bytes[366] = e.partner & 0xFF;
                bytes[367] = e.partner >> 8;
            }
        }
        return bytes;
    }
};

class EnclList : public ::testing::Test {
protected:
    void SetUp() override {
        controller.setDataProvider(&provider);
        configtest::adapterFlags() = configtest::AdapterFlags();
    }
    void TearDown() override { RaidManager::releaseAll(); }

    // The device ids kept by an extraction.
    std::vector<uint16_t> extract(uint8_t keepAll, int32_t expectStatus = 0) {
        ExtEnclList* list = ExtEnclList::create(&controller);
        EXPECT_EQ(list->extractEnclosureList(&controller, keepAll), expectStatus);
        std::vector<uint16_t> ids;
        for (uint8_t i = 0; i < list->getExtractedCount(); ++i) {
            uint16_t id = 0;
            list->getExtractedDeviceId(i, &id);
            ids.push_back(id);
        }
        delete list;
        return ids;
    }

    modeltest::FakeController controller{3};
    ScriptedProvider provider;
};

TEST_F(EnclList, PartnerPairsKeepOne) {
    struct Case {
        const char* what;
        std::vector<Enclosure> enclosures;
        uint8_t keepAll;
        uint8_t partnerIds;
        std::vector<uint16_t> kept;
    } cases[] = {
        {"larger connector dropped, first", {{10, 1, 1, 11}, {11, 0, 1, 10}}, 0, 1, {11}},
        {"larger connector dropped, second", {{10, 0, 1, 11}, {11, 1, 1, 10}}, 0, 1, {10}},
        {"equal connectors, lower position kept", {{10, 0, 1, 11}, {11, 0, 2, 10}}, 0, 1, {10}},
        {"equal connectors and positions: the earlier goes", {{10, 0, 1, 11}, {11, 0, 1, 10}}, 0, 1, {11}},
        {"keepAll keeps both", {{10, 1, 1, 11}, {11, 0, 1, 10}}, 1, 1, {10, 11}},
        {"no partner-id support keeps both", {{10, 1, 1, 11}, {11, 0, 1, 10}}, 0, 0, {10, 11}},
        {"unpaired enclosures stay", {{10, 0, 1, 0xFFFF}, {12, 0, 1, 0xFFFF}}, 0, 1, {10, 12}},
        {"device id 0xFFFF left out", {{0xFFFF, 0, 1, 0xFFFF}, {0xFFFF, 0, 1, 0xFFFF}}, 0, 1, {}},
    };
    for (const Case& c : cases) {
        for (uint32_t ext = 0; ext < 2; ++ext) {
            provider.enclosures = c.enclosures;
            configtest::adapterFlags().partnerIds = c.partnerIds;
            configtest::adapterFlags().extendedEnclosures = ext;
            RaidManager::releaseAll();
            EXPECT_EQ(extract(c.keepAll), c.kept) << c.what << (ext ? " (extended)" : " (standard)");
        }
    }
}

TEST_F(EnclList, TypeCodeOnlyFromTheExtendedForm) {
    provider.enclosures = {{10, 0, 1, 0xFFFF}};
    for (uint32_t ext = 0; ext < 2; ++ext) {
        configtest::adapterFlags().extendedEnclosures = ext;
        RaidManager::releaseAll();
        ExtEnclList* list = ExtEnclList::create(&controller);
        ASSERT_EQ(list->loadEnclosureList(&controller), 0);
        ASSERT_EQ(list->extractEnclosureList(&controller, 0), 0);
        ExtEnclRecord* loaded = nullptr;
        ExtEnclRecord* extracted = nullptr;
        list->getEnclRecord(0, &loaded);
        list->getExtractedRecord(0, &extracted);
        EXPECT_EQ(loaded->attachCode, ext ? 3 : 0);
        EXPECT_EQ(extracted->attachCode, ext ? 3 : 0);
        EXPECT_EQ(loaded->slotCount, ext ? 12 : 8);
        EXPECT_EQ(list->isExtended(), ext);
        delete list;
    }
}

TEST_F(EnclList, MalformedExtendedEntriesEndTheWalk) {
    configtest::adapterFlags().extendedEnclosures = 1;
    auto entry = [](uint32_t length, uint16_t deviceId) {
        std::vector<uint8_t> bytes(length < 32 ? 32 : length, 0);
        memcpy(bytes.data(), &length, 4);
        memcpy(bytes.data() + kExtEnclDeviceId, &deviceId, 2);
        bytes.resize(length);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> entries;
        uint32_t count;
        std::vector<uint16_t> kept;
    } cases[] = {
        {"length 40 places the next entry 40 bytes on", {entry(40, 5), entry(48, 6)}, 0, {5, 6}},
        {"length below the minimum", {entry(40, 5), entry(8, 6), entry(40, 7)}, 0, {5}},
        {"length zero never loops", {entry(0, 5)}, 0, {}},
        {"length past the list", {entry(40, 5), entry(40, 6)}, 0, {5}},
        {"count above the entries", {entry(40, 5)}, 9, {5}},
    };
    for (const Case& c : cases) {
        provider.extEntries = c.entries;
        provider.extCountOverride = c.count;
        if (std::string(c.what) == "length past the list") {
            uint32_t tooLong = 200;
            memcpy(provider.extEntries[1].data(), &tooLong, 4);
        }
        RaidManager::releaseAll();
        EXPECT_EQ(extract(1), c.kept) << c.what;
    }
}

TEST_F(EnclList, StandardListCountIsBoundedAndFaultsClearHealth) {
    for (uint16_t i = 0; i < 40; ++i)
        provider.enclosures.push_back({static_cast<uint16_t>(100 + i), 0, 1, 0xFFFF});
    ExtEnclList* list = ExtEnclList::create(&controller);
    ASSERT_EQ(list->loadEnclosureList(&controller), 0);
    EXPECT_EQ(list->getEnclCount(), 32);
    EXPECT_EQ(list->isAllEnclHealthy(), 1);
    delete list;
}

TEST_F(EnclList, NoAdapterIsAFailure) {
    configtest::adapterFlags().createFails = true;
    provider.enclosures = {{10, 0, 1, 0xFFFF}};
    ExtEnclList* list = ExtEnclList::create(&controller);
    EXPECT_EQ(list->loadEnclosureList(&controller), -1);
    EXPECT_EQ(list->extractEnclosureList(&controller, 0), -1);
    delete list;
}

} // namespace
