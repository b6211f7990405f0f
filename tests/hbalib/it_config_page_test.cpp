// Configuration pages of the IT library against the simulated adapters: the
// page-length cache, enlargement, the status mapping, the bounds of a page
// that claims more than was read, the writers and the opcode 0x07040000
// pass-through.
#include <gtest/gtest.h>

#include <memory>

#include "hbalib/port/HbaRequestCache.h"
#include "tests/hbalib/HbaTestWorld.h"
#include "tests/hbalib/WalkHandles.h"

using hbatest::HbaWorld;
using hbatest::Json;

namespace {

size_t countRequests(const std::vector<Json>& lines, int action, int extPageType, int pageType = 0x0F) {
    size_t n = 0;
    for (const Json& line : lines) {
        if (line.value("function", "") != "0x00000004" || line.value("action", -1) != action)
            continue;
        if (line.value("pageType", -1) != pageType)
            continue;
        if (pageType == 0x0F && line.value("extPageType", -1) != extPageType)
            continue;
        ++n;
    }
    return n;
}

Json withPhys(Json adapter, size_t count) {
    adapter["phys"] = Json::array();
    for (size_t i = 0; i < count; ++i)
        adapter["phys"].push_back(Json::parse(R"({"port": 0, "attachedHandle": 9})"));
    return adapter;
}

uint32_t readPage(uint32_t ctrl, uint8_t type, uint8_t ext, uint8_t number, uint32_t* length,
                  uint32_t bufferSize = 36) {
    uint8_t* page = new uint8_t[bufferSize]();
    uint32_t got = 0;
    uint32_t status = QvReadPage(ctrl, type, ext, number, 0, bufferSize, &page, &got);
    delete[] page;
    if (length)
        *length = got;
    return status;
}

} // namespace

// Each adapter sizes a page kind once: its length is the adapter's own.
TEST(ItConfigPages, APageKindIsSizedOnceByEachAdapter) {
    HbaWorld w;
    Json log = Json::parse(
        R"({"type": 15, "extType": 20, "number": 0, "hex": "00 00 00 0f 00 00 14 00 01 02 03 04"})");
    Json first = hbatest::smallAdapter();
    first["pages"] = Json::array({log});
    w.writeWorld(Json::array({first, hbatest::smallAdapter()}));
    w.discover(); // reads SAS IO unit page 0 of both adapters
    std::vector<Json> lines = w.journal();
    EXPECT_EQ(countRequests(lines, 0, 0x10), 2u);
    EXPECT_EQ(countRequests(lines, 1, 0x10), 2u);
    w.clearJournal();
    for (uint32_t ctrl : {0x05000000u, 0x05000001u, 0x05000000u})
        ASSERT_EQ(readPage(ctrl, 0x01, 0, 0, nullptr), 0u); // IOC page 0
    {
        // Sent anew as on an event thread, so that the run's request cache
        // does not answer the second header.
        HbaFreshScope fresh;
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(readPage(0x05000000, 0x0F, 0x14, 0, nullptr), 0u); // the log page
    }
    lines = w.journal();
    EXPECT_EQ(countRequests(lines, 0, 0, 0x01), 2u);
    EXPECT_EQ(countRequests(lines, 1, 0, 0x01), 2u);
    EXPECT_EQ(countRequests(lines, 0, 0x14), 2u) << "the log page is sized every time";
    EXPECT_EQ(countRequests(lines, 0, 0x10), 0u);

    // On the command's thread the log is answered as last read.
    ASSERT_EQ(readPage(0x05000000, 0x0F, 0x14, 0, nullptr), 0u);
    EXPECT_EQ(w.journal().size(), lines.size()) << "nothing sent";
}

TEST(ItConfigPages, ASmallCallerBufferIsReplacedByThePageSize) {
    HbaWorld w;
    w.writeWorld(Json::array({withPhys(hbatest::smallAdapter(), 8)}));
    w.discover();
    uint32_t length = 0;
    ASSERT_EQ(readPage(0x05000000, 0x0F, 0x10, 0, &length, 36), 0u);
    EXPECT_EQ(length, 16u + 20u * 8u);
    EXPECT_EQ(gQVSystemIT.ctrls[0].numPhys, 8);
}

// An adapter with more PHYs listed after one with fewer reads its own,
// longer page; each keeps the length it learnt.
TEST(ItConfigPages, EachAdapterReadsItsPageAtItsOwnLength) {
    HbaWorld w;
    w.writeWorld(Json::array({withPhys(hbatest::smallAdapter(), 1), withPhys(hbatest::smallAdapter(), 8)}));
    w.discover();
    uint32_t length = 0;
    EXPECT_EQ(readPage(0x05000000, 0x0F, 0x10, 0, &length), 0u);
    EXPECT_EQ(length, 36u);
    EXPECT_EQ(readPage(0x05000001, 0x0F, 0x10, 0, &length), 0u);
    EXPECT_EQ(length, 16u + 20u * 8u);
    EXPECT_EQ(gQVSystemIT.ctrls[0].numPhys, 1);
    EXPECT_EQ(gQVSystemIT.ctrls[1].numPhys, 8);
    EXPECT_EQ(gQVSystemIT.ctrls[1].failedStatus, 0u);
}

TEST(ItConfigPages, IocStatusAndLogInfoMapToLibraryStatuses) {
    struct Case {
        const char* fault;
        uint32_t status;
    } cases[] = {
        {R"({"extPageType": 19, "iocStatus": "0x8022"})", 0x4022},
        {R"({"extPageType": 19, "iocStatus": "0x0020", "logInfo": "0x000F0001"})", 0xF0001},
        {R"({"extPageType": 19, "iocStatus": "0x8020", "logInfo": "0x300F0001"})", 0xF0001},
        {R"({"extPageType": 19, "iocStatus": "0x0020", "logInfo": "0x00010001"})", 0x4020},
        {R"({"extPageType": 19, "iocStatus": "0x0004"})", 0x4004},
        {R"({"extPageType": 19, "action": 1, "iocStatus": "0x0022"})", 0x4022},
    };
    for (const Case& c : cases) {
        HbaWorld w;
        Json adapter = hbatest::smallAdapter();
        adapter["faults"] = Json::array({Json::parse(c.fault)});
        w.writeWorld(Json::array({adapter}));
        w.discover();
        uint8_t* page = new uint8_t[32]();
        EXPECT_EQ(GetSASPhyPage0(0x05000000, 0, &page), c.status) << c.fault;
        delete[] page;
    }
    HbaWorld w;
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    w.discover();
    EXPECT_EQ(readPage(0x05000000, 0x09, 0, 5, nullptr), 0x4022u) << "a page the adapter does not have";
}

TEST(ItConfigPages, OnlyReadActionsAreAcceptedAndNothingIsSentOtherwise) {
    HbaWorld w;
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    w.discover();
    w.clearJournal();
    QV_CONFIG_PAGE_REQ icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = 0x05000000;
    icp.pData = new uint8_t[28]();
    icp.dataLen = 28;
    icp.request.Header.PageType = 0x01;
    for (uint8_t action : {2, 3, 4, 7})
        EXPECT_EQ(GetConfigPage(&icp, action), QV_ERR_INVALID_PARAM) << int(action);
    EXPECT_TRUE(w.journal().empty());
    EXPECT_EQ(GetConfigPage(&icp, 6), 0u);
    delete[] icp.pData;
}

TEST(ItConfigPages, StatusTexts) {
    EXPECT_STREQ(GetIOCStatusString(0), "Success");
    EXPECT_STREQ(GetIOCStatusString(5), "");
    EXPECT_STREQ(GetIOCStatusString(37), "Can't Commit");
    EXPECT_STREQ(GetIOCStatusString(67), "Device Not There");
    EXPECT_STREQ(GetIOCStatusString(160), "Diagnostic Buffer Released");
    char text[17];
    FormatSasAddress(0x0000000A0000000BULL, text);
    EXPECT_STREQ(text, "0000000a0000000b");
    // Formatted only into a buffer that exists, and never past its end.
    PrintToBuffer(nullptr, 16, "%d", 1);
    char small[6] = "zzzzz";
    PrintToBuffer(small, 4, "%.2d.%.2d", 7, 9);
    EXPECT_STREQ(small, "07.");
    EXPECT_EQ(small[4], 'z');
}

TEST(ItConfigPages, SettingIoUnitPage1FillsBothDelaysAndPersists) {
    HbaWorld w;
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    w.discover();
    uint8_t* page = new uint8_t[32]();
    ASSERT_EQ(GetSasIOUnitPage1(0x05000000, &page), 0u);
    uint32_t ctrl = 0x05000000;
    w.clearJournal();
    ASSERT_EQ(SetIOUnitPage1(&ctrl, page), 0u);
    delete[] page;
    std::vector<Json> lines = w.journal();
    ASSERT_EQ(lines.size(), 2u); // header, write
    EXPECT_EQ(lines[1]["action"], 2);
    std::vector<uint8_t> written = sim::hexBytes(lines[1]["written"].get<std::string>());
    ASSERT_GE(written.size(), 20u);
    EXPECT_EQ(written[18], 60);
    EXPECT_EQ(written[19], 25);
    // The next run sees the written page.
    Json world = w.readWorld();
    ASSERT_EQ(world["adapters"][0]["pages"].size(), 1u);
    EXPECT_EQ(world["adapters"][0]["pages"][0]["extType"], 16);

    HbaWorld readOnly;
    Json adapter = hbatest::smallAdapter();
    adapter["pages"] = Json::array({Json::parse(
        R"({"type": 15, "extType": 16, "number": 1, "attributes": 0, "hex": "00 00 01 0f 07 00 10 00 00 00 00 00 00 00 00 00 03 00 00 00 00 00 00 00 00 00 00 00"})")});
    readOnly.writeWorld(Json::array({adapter}));
    readOnly.discover();
    uint8_t image[32] = {};
    readOnly.clearJournal();
    EXPECT_EQ(SetIOUnitPage1(&ctrl, image), 0u);
    ASSERT_EQ(readOnly.journal().size(), 1u) << "a read-only page is not written";
}

TEST(ItConfigPages, FirmwareConfigPagePassThroughBoundsItsCopies) {
    HbaWorld w;
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    w.discover();
    uint8_t record[31 + 64];
    QV_DCMD_INPUT_S input;
    std::memset(&input, 0, sizeof(input));
    input.pData = record;
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.ctrlId = 0x05000000;
    plcp.pData = &input;

    input.dataTransferLength = 31;
    EXPECT_EQ(GetSASConfigPageFunc(&plcp), QV_ERR_INCORRECT_DATA_SIZE);

    // Read current IOC page 0 (28 bytes) into an area of 8 words asked for 2.
    std::memset(record, 0xEE, sizeof(record));
    std::memset(record, 0, 31);
    record[0] = 1;
    record[21] = 2;
    record[23] = 0x01;
    input.dataTransferLength = 31 + 64;
    ASSERT_EQ(GetSASConfigPageFunc(&plcp), 0u);
    EXPECT_EQ(record[31 + 12], 0xEE) << "copy bounded by the length asked for";
    EXPECT_EQ(record[31 + 3] & 0x0F, 0x01);

    // Whole page when 0 words are asked; never past the record.
    std::memset(record + 31, 0xEE, 64);
    record[21] = 0;
    input.dataTransferLength = 31 + 16;
    ASSERT_EQ(GetSASConfigPageFunc(&plcp), 0u);
    EXPECT_EQ(record[31 + 14], 0xE6) << "DeviceID low byte";
    EXPECT_EQ(record[31 + 16], 0xEE) << "nothing beyond the record's area";

    w.clearJournal();
    record[0] = 2; // no such action: nothing read or written
    EXPECT_EQ(GetSASConfigPageFunc(&plcp), 0u);
    for (const Json& line : w.journal())
        EXPECT_EQ(line["action"], 0);
}

TEST(ItConfigPages, OutOfBandStatusFollowsTheDeviceWalk) {
    struct Case {
        const char* fault;
        uint32_t status;
        uint32_t state;
        bool firstHandleEndsTheWalk; // the first device page answers handle 0xFFFF
    } cases[] = {
        {nullptr, 0, 12, false},
        {R"({"extPageType": 18, "action": 1, "iocStatus": "0x0020", "logInfo": "0x000F0001"})", 0, 11, false},
        {R"({"extPageType": 18, "action": 1, "iocStatus": "0x0004"})", 0x4004, 0, false},
        {nullptr, 0x4022, 0, true}, // as when no device answers
    };
    for (const Case& c : cases) {
        HbaWorld w;
        Json adapter = hbatest::smallAdapter();
        if (c.fault)
            adapter["faults"] = Json::array({Json::parse(c.fault)});
        w.writeWorld(Json::array({adapter}));
        w.discover();
        std::unique_ptr<walktest::WalkHandles> reader;
        if (c.firstHandleEndsTheWalk)
            reader.reset(new walktest::WalkHandles(w, walktest::kSasDevicePages, {0xFFFF, 0xFFFF}));
        uint32_t state = 99;
        QV_DCMD_INPUT_S input;
        std::memset(&input, 0, sizeof(input));
        input.dataTransferLength = 4;
        input.pData = &state;
        QV_LIB_CMD_PARAM plcp;
        std::memset(&plcp, 0, sizeof(plcp));
        plcp.ctrlId = 0x05000000;
        plcp.pData = &input;
        EXPECT_EQ(GetOOBStatus(&plcp), c.status);
        EXPECT_EQ(state, c.state);
        input.dataTransferLength = 3;
        EXPECT_EQ(GetOOBStatus(&plcp), QV_ERR_INCORRECT_DATA_SIZE);
    }
}
