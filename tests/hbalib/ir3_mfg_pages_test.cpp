// The manufacturing pages an IR3 firmware downgrade keeps across the
// persistent region erase: saved before the erase, written back after the
// download and reset, and the adapter reset again at once (no wait), with
// the journal of what reached the adapter.
#include <gtest/gtest.h>

#include <string>

#include "hbalib/ir3/Ir3Flash.h"
#include "hbalib/ir3/Ir3System.h"
#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using namespace __VEK_PELLIX_IR3__;
using ir3test::hexDigits;
using ir3test::hexOf;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;
using Bytes = std::vector<uint8_t>;

// A manufacturing page of length bytes: header, then fill.
Bytes pageBytes(uint8_t number, size_t length, uint8_t fill) {
    Bytes page(length, fill);
    page[0] = 1;
    page[1] = static_cast<uint8_t>(length / 4);
    page[2] = number;
    page[3] = 0x29;
    return page;
}
Json manPage(uint8_t number, size_t length, uint8_t nvram, uint8_t defaults) {
    return {{"type", 9},
            {"number", number},
            {"attributes", "0x20"},
            {"hex", hexOf(pageBytes(number, length, nvram))},
            {"default", hexOf(pageBytes(number, length, defaults))}};
}

// Firmware 0x18000100 runs; page 1 is as its default, page 3 (76 bytes)
// differs from it, page 5's first PHY has the WWID 0x5001D4B0 FC2A5F10.
Json pagesAdapter() {
    Json adapter = ir3test::irAdapter();
    adapter["images"] = {
        {"firmware", {{"version", "0x18000100"}, {"nvdata", "0x0E000100"}, {"productId", "0x2221"}}}};
    Bytes five = pageBytes(5, 32, 0);
    const uint8_t wwid[8] = {0x10, 0x5F, 0x2A, 0xFC, 0xB0, 0xD4, 0x01, 0x50};
    std::copy(wwid, wwid + 8, five.begin() + 16);
    Json page5 = manPage(5, 32, 0, 0);
    page5["hex"] = page5["default"] = hexOf(five);
    adapter["pages"] = Json::array({manPage(1, 40, 0x11, 0x11), manPage(3, 76, 0x33, 0x30), page5});
    return adapter;
}

// An older firmware (major 0x17) of the running product, its words summing to 0.
Bytes olderImage() {
    Bytes b(1024, 0);
    b[0x17] = 0x17;
    b[0x22] = 0x21, b[0x23] = 0x22;
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= b.size(); i += 4)
        sum += b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (static_cast<uint32_t>(b[i + 3]) << 24);
    uint32_t last = 0u - sum;
    for (int k = 0; k < 4; ++k)
        b[b.size() - 4 + k] = static_cast<uint8_t>(last >> (8 * k));
    return b;
}

uint32_t downgrade(Bytes& image) {
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.cmd = QV_FLASH_CTRL;
    record.ctrlId = kCtrl;
    record.cmdParam_1b[1] = 1;
    record.dataSize = static_cast<uint32_t>(image.size());
    record.pData = image.data();
    return ProcessLibCommandIR3(&record);
}

// The calls that change the adapter, in order: the clean tool, download
// pieces, resets and page writes.
std::vector<std::string> changes(const Ir3World& w) {
    std::vector<std::string> out;
    for (const Json& line : w.journal()) {
        std::string name = line.value("name", "");
        std::string function = line.value("function", "");
        if (name == "RESET")
            out.push_back(name);
        else if (function == "0x00000017")
            out.push_back("TOOLBOX");
        else if (function == "0x00000009")
            out.push_back("DOWNLOAD");
        else if (function == "0x00000004" && line.value("action", 0) == 4)
            out.push_back("WRITE" + std::to_string(line.value("pageNumber", line.value("page", 0))));
    }
    return out;
}

Json adapterNow(const Ir3World& w) {
    std::ifstream in(w.worldPath);
    return Json::parse(in)["adapters"][0];
}

// The page's NVRAM copy as hex digits.
std::string pageHex(const Json& adapter, uint8_t number) {
    for (const Json& raw : adapter["pages"])
        if (raw["number"] == number)
            return hexDigits(raw["hex"].get<std::string>());
    return "";
}

class Ir3MfgPages : public ::testing::Test {
protected:
    void TearDown() override {
        QvResetManPageSaveState();
        gMaxManPage = 11;
    }
};

TEST_F(Ir3MfgPages, ADowngradeSavesErasesDownloadsResetsAndWritesThePagesBack) {
    Ir3World w(Json::array({pagesAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    Bytes image = olderImage();
    w.clearJournal();
    uint64_t slept = w.port.sleptMs;
    EXPECT_EQ(downgrade(image), 0u);
    // Only the changed page is written back; the second reset follows at once.
    std::vector<std::string> order = changes(w);
    ASSERT_EQ(order.size(), 5u) << ::testing::PrintToString(order);
    EXPECT_EQ(order[0], "TOOLBOX");
    EXPECT_EQ(order[1], "DOWNLOAD");
    EXPECT_EQ(order[2], "RESET");
    EXPECT_EQ(order[3].substr(0, 5), "WRITE");
    EXPECT_EQ(order[4], "RESET");
    EXPECT_EQ(w.port.sleptMs, slept);

    Json adapter = adapterNow(w);
    EXPECT_EQ(adapter["resets"], 2);
    EXPECT_EQ(pageHex(adapter, 3), hexOf(pageBytes(3, 76, 0x33))) << "restored over the default";
    EXPECT_EQ(pageHex(adapter, 1), hexOf(pageBytes(1, 40, 0x11)));
    // The save copy held page 3 alone, tagged; the name is the WWID's with
    // the top nibble of its low half cleared.
    Bytes page3 = pageBytes(3, 76, 0x33);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(gfilebuffer), gcurBufOffset),
              "<$#ST#$><$#PS#$>0000000300000076" + std::string(page3.begin(), page3.end()) +
                  "<$#PE#$><$#ED#$>");
    EXPECT_STREQ(gsaveFileName, "5001d4b00c2a5f10.dat");
    EXPECT_EQ(gConfigImage, nullptr);
}

TEST_F(Ir3MfgPages, WithoutPagesToSaveOrWhenTheEraseFailsNothingIsWrittenBack) {
    // MAXMANPAGECOUNT 0: no save, so no page write and no second reset.
    {
        Ir3World w(Json::array({pagesAdapter()}));
        ASSERT_EQ(w.init(), 1u);
        gMaxManPage = 0;
        Bytes image = olderImage();
        w.clearJournal();
        EXPECT_EQ(downgrade(image), 0u);
        EXPECT_EQ(changes(w), (std::vector<std::string>{"TOOLBOX", "DOWNLOAD", "RESET"}));
        EXPECT_EQ(pageHex(adapterNow(w), 3), hexOf(pageBytes(3, 76, 0x30)));
        gMaxManPage = 11;
    }
    // The clean tool refused: the download is not sent, the adapter not
    // reset. A failed download returns at once: no reset, no restore.
    const struct {
        const char* fault;
        uint32_t status;
        std::vector<std::string> order;
    } refusals[] = {
        {R"({"function": 23, "iocStatus": 7})", 0x4007, {"TOOLBOX"}},
        {R"({"function": 9, "iocStatus": 2})", 0x4002, {"TOOLBOX", "DOWNLOAD"}},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.fault);
        Json refusing = pagesAdapter();
        refusing["faults"] = Json::array({Json::parse(c.fault)});
        Ir3World w(Json::array({refusing}));
        ASSERT_EQ(w.init(), 1u);
        Bytes image = olderImage();
        w.clearJournal();
        EXPECT_EQ(downgrade(image), c.status);
        EXPECT_EQ(changes(w), c.order);
    }
}

// A saved page whose length differs from the page's length now: the shorter
// of the two is written, over the current copy.
TEST_F(Ir3MfgPages, RestoreWritesWhatFitsTheCurrentPage) {
    const struct { size_t saved, current; } cases[] = {{64, 40}, {40, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        Json adapter = ir3test::irAdapter();
        adapter["pages"] = Json::array({manPage(3, c.current, 0x55, 0x55)});
        Ir3World w(Json::array({adapter}));
        ASSERT_EQ(w.init(), 1u);
        QvResetManPageSaveState();
        Bytes saved = pageBytes(3, c.saved, 0xA0);
        char head[40];
        std::snprintf(head, sizeof(head), "<$#ST#$><$#PS#$>%08d%08zu", 3, c.saved);
        std::string copy = head + std::string(saved.begin(), saved.end()) + "<$#PE#$><$#ED#$>";
        gConfigFile = 1;
        gcurBufOffset = static_cast<uint32_t>(copy.size());
        gConfigImage = new uint8_t[copy.size()];
        std::memcpy(gConfigImage, copy.data(), copy.size());
        w.clearJournal();
        EXPECT_EQ(StoreOrRestoreConfigPage(kCtrl, QV_MAN_PAGE_RESTORE), 1u);
        std::string written;
        for (const Json& line : w.journal())
            if (line.value("function", "") == "0x00000004" && line.value("action", 0) == 4)
                written = hexDigits(line.value("written", ""));
        std::string expected = hexOf(saved).substr(0, 2 * std::min(c.saved, c.current));
        EXPECT_EQ(written.substr(8), expected.substr(8)) << "the saved bytes that fit, after the header";
        EXPECT_EQ(changes(w).back(), "RESET");
    }
}

} // namespace
