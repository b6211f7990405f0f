// Writing an adapter's flash through the IT library's entry, against the
// simulated adapter, with the journal of what was sent: FW_DOWNLOAD pieces,
// firmware packages, the flash erase, the reset, the manufacturing pages
// kept across a persistent region erase, and the option ROM region rebuild.
#include <gtest/gtest.h>

#include <functional>

#include "hbalib/abi/Mpi2FlashFrames.h"
#include "hbalib/it/QvFlash.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/port/HbaFlash.h"
#include "sim/World.h"
#include "tests/hbalib/HbaTestWorld.h"
#include "tests/support/Support.h"
#include "transport/abi/HbaLibEntries.h"

uint32_t DiscoverCtrl(void* list);

namespace {

using hbatest::HbaWorld;
using hbatest::Json;
using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t get16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint8_t sum8(const uint8_t* p, size_t n) {
    uint8_t s = 0;
    for (size_t i = 0; i < n; ++i)
        s = static_cast<uint8_t>(s + p[i]);
    return s;
}

Bytes fromHex(const std::string& text) {
    Bytes out;
    for (size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}
std::string toHex(const Bytes& bytes) {
    std::string out;
    char two[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(two, sizeof(two), i ? " %02x" : "%02x", bytes[i]);
        out += two;
    }
    return out;
}

class HbaFlash : public ::testing::Test {
protected:
    void SetUp() override { QvResetManPageSaveState(); }
    void TearDown() override {
        QvResetManPageSaveState();
        gMaxManPage = 11;
    }

    void start(const Json& adapter) {
        world.writeWorld(Json::array({adapter}));
        uint8_t list[260];
        ASSERT_EQ(DiscoverCtrl(list), 0u);
        gQVSystemIT.initialised = 1;
        world.clearJournal();
    }
    uint32_t command(uint8_t cmd, uint8_t p0, const Bytes* data = nullptr, uint8_t p1 = 0, uint8_t p2 = 0) {
        QV_LIB_CMD_PARAM plcp;
        std::memset(&plcp, 0, sizeof(plcp));
        plcp.cmdType = QV_CTRL_CMD_TYPE;
        plcp.cmd = cmd;
        plcp.ctrlId = hbatest::firstCtrl();
        plcp.cmdParam_1b[0] = p0;
        plcp.cmdParam_1b[1] = p1;
        plcp.cmdParam_1b[2] = p2;
        if (data) {
            plcp.pData = const_cast<uint8_t*>(data->data());
            plcp.dataSize = static_cast<uint32_t>(data->size());
        }
        return ProcessLibCommandIT(&plcp);
    }
    uint32_t flash(uint8_t component, const Bytes& data, uint8_t downgrade = 0, uint8_t noReset = 0) {
        return command(QV_FLASH_CTRL, component, &data, downgrade, noReset);
    }
    // The MPI requests of one function (or every management call: -1).
    std::vector<Json> sent(int function) const {
        std::vector<Json> out;
        char name[16];
        std::snprintf(name, sizeof(name), "0x%08X", function);
        for (const Json& line : world.journal()) {
            if (function < 0 || line.value("function", "") == name)
                out.push_back(line);
        }
        return out;
    }
    // The names of the management calls, MPI requests by function.
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const Json& line : world.journal()) {
            std::string name = line.value("name", "");
            if (name == "MPI") {
                std::string function = line.value("function", "");
                name = function == "0x00000004"   ? "CONFIG" + std::to_string(line.value("action", 0))
                       : function == "0x00000009" ? "DOWNLOAD"
                       : function == "0x00000017" ? "TOOLBOX"
                                                  : function;
            }
            out.push_back(name);
        }
        return out;
    }
    Json adapterNow() const { return world.readWorld()["adapters"][0]; }
    // The adapter's image of a kind after a finished download.
    Bytes flashed(int imageType) const {
        Json images = adapterNow()["images"];
        auto hexOf = [](const Json& holder, const std::string& key) {
            return holder.is_object() && holder.contains(key) ? fromHex(holder[key].get<std::string>())
                                                              : Bytes();
        };
        if (imageType == 1)
            return hexOf(images["firmware"], "hex");
        if (imageType == 2)
            return hexOf(images["optionRom"], "hex");
        return hexOf(images["raw"], std::to_string(imageType));
    }

    HbaWorld world;
};

Json plainAdapter() {
    Json adapter = hbatest::smallAdapter();
    adapter["wwid"] = "0x5001D4B0C2A5F100";
    return adapter;
}

Bytes pattern(size_t size) {
    Bytes b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
}

// A 16,385-byte download is two pieces; the second is the last, of 1 byte
// at 16,384; the adapter assembles the whole image.
TEST_F(HbaFlash, DownloadsGoInPiecesOf16KiBWithTheLastMarked) {
    start(plainAdapter());
    const struct {
        size_t size;
        std::vector<std::pair<uint32_t, uint32_t>> pieces; // offset, size
    } cases[] = {
        {1, {{0, 1}}},
        {16384, {{0, 16384}}},
        {16385, {{0, 16384}, {16384, 1}}},
        {40000, {{0, 16384}, {16384, 16384}, {32768, 7232}}},
    };
    for (const auto& c : cases) {
        world.clearJournal();
        Bytes image = pattern(c.size);
        EXPECT_EQ(flash(QV_COMPONENT_CPLD, image), 0u) << c.size;
        std::vector<Json> pieces = sent(0x09);
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.size;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]["imageType"], 0x15);
            EXPECT_EQ(pieces[i]["totalImageSize"], c.size);
            EXPECT_EQ(pieces[i]["imageOffset"], c.pieces[i].first);
            EXPECT_EQ(pieces[i]["imageSize"], c.pieces[i].second);
            EXPECT_EQ(pieces[i]["msgFlags"], i + 1 == pieces.size() ? 1 : 0) << c.size << " piece " << i;
            EXPECT_EQ(pieces[i]["timeout"], 180); // the driver's minimum over the 10 s setting
        }
        EXPECT_EQ(flashed(0x15), image) << c.size;
        EXPECT_FALSE(adapterNow().contains("flashed")); // nothing unfinished
        // A CPLD download never resets the adapter: besides the pieces only
        // IOC page 0 is read.
        for (const std::string& name : calls()) {
            EXPECT_TRUE(name == "DOWNLOAD" || name.compare(0, 6, "CONFIG") == 0) << name;
        }
    }
}

TEST_F(HbaFlash, AnAdapterAnswerEndsTheDownloadAndLeavesAPartialImage) {
    const struct {
        const char* fault;
        uint32_t status;
        size_t requests;
        size_t taken; // bytes the adapter holds of the unfinished image
    } cases[] = {
        // The power-cycle notice on the first piece ends it though pieces remain.
        {R"({"function": 9, "call": 1, "logInfo": "0x30010412"})", QV_ERR_POWER_ON_RESET_REQUIRED, 1, 16384},
        {R"({"function": 9, "call": 2, "iocStatus": 0, "logInfo": "0x30010412"})",
         QV_ERR_POWER_ON_RESET_REQUIRED, 2, 16384},
        // Busy is not retried.
        {R"({"function": 9, "call": 2, "iocStatus": 2})", 0x4002, 2, 16384},
        {R"({"function": 9, "call": 1, "iocStatus": 7})", 0x4007, 1, 0},
        // A failed call is journaled with its function.
        {R"({"function": 9, "call": 2, "status": "EIO"})", QV_ERR_IOCTL_FAILED, 2, 16384},
    };
    for (const auto& c : cases) {
        Json adapter = plainAdapter();
        adapter["faults"] = Json::array({Json::parse(c.fault)});
        start(adapter);
        EXPECT_EQ(flash(QV_COMPONENT_CPLD, pattern(40000)), c.status) << c.fault;
        EXPECT_EQ(sent(0x09).size(), c.requests) << c.fault;
        EXPECT_TRUE(flashed(0x15).empty()) << c.fault;
        Json now = adapterNow();
        EXPECT_EQ(now.contains("flashed"), c.taken != 0) << c.fault;
        if (c.taken) {
            EXPECT_EQ(fromHex(now["flashed"]["21"]["hex"].get<std::string>()).size(), c.taken) << c.fault;
            EXPECT_EQ(now["flashed"]["21"]["total"], 40000) << c.fault;
        }
    }
}

// A piece costs its own bytes: the adapter holds the pieces of a run, so
// that no piece reads back the ones before it, and writes the world once,
// when the download stops: the finished image at its last piece, the
// unfinished one at the piece that ends it. The journal's "readBack" and
// "stored" count the image bytes read from the world and written to it;
// the generation counts the world's writes.
TEST_F(HbaFlash, ADownloadWritesTheWorldOnceWhereverItStops) {
    const struct {
        const char* label;
        const char* fault; // on the download's pieces
        size_t pieces;     // sent
        size_t stored;     // by the last of them
        bool finished;
    } cases[] = {
        {"finished", nullptr, 40, 40 * 16384, true},
        {"refused at piece 30", R"({"function": 9, "call": 30, "iocStatus": 7})", 30, 29 * 16384, false},
        {"failed at piece 30", R"({"function": 9, "call": 30, "status": "EIO"})", 30, 29 * 16384, false},
        {"notice at piece 30", R"({"function": 9, "call": 30, "logInfo": "0x30010412"})", 30, 30 * 16384,
         false},
    };
    const Bytes image = pattern(40 * 16384);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Json adapter = plainAdapter();
        if (c.fault)
            adapter["faults"] = Json::array({Json::parse(c.fault)});
        start(adapter);
        uint64_t before = sim::World::generationOf(world.worldPath);
        flash(QV_COMPONENT_CPLD, image);
        std::vector<Json> pieces = sent(0x09);
        ASSERT_EQ(pieces.size(), c.pieces);
        for (size_t i = 0; i < pieces.size(); ++i) {
            // A call that fails reaches no piece: its line has none of the piece's members.
            EXPECT_EQ(pieces[i].value("readBack", i + 1 == pieces.size() ? 0u : 1u), 0u) << i;
            EXPECT_EQ(pieces[i].value("stored", 0u), i + 1 == pieces.size() ? c.stored : 0u) << i;
        }
        EXPECT_EQ(sim::World::generationOf(world.worldPath) - before, 1u);
        Json now = adapterNow();
        if (c.finished) {
            EXPECT_EQ(flashed(0x15), image);
            EXPECT_FALSE(now.contains("flashed"));
        } else {
            EXPECT_EQ(fromHex(now["flashed"]["21"]["hex"].get<std::string>()),
                      Bytes(image.begin(), image.begin() + c.stored));
        }
    }
}

// A run's first piece of a download the world holds unfinished (an earlier
// run's, or one written by hand) reads its pieces back from the world once;
// the later pieces do not. Pieces of more than 1 MiB are kept beside the
// world, in the file its "kept" names, and so is the finished image; the
// pieces' file goes once the image is finished.
TEST_F(HbaFlash, ARunTakesUpTheUnfinishedDownloadOnce) {
    const struct {
        const char* label;
        size_t taken; // of the image before the run
        size_t total;
    } cases[] = {
        {"in the world", 16384, 40000},
        {"beside the world", 2 << 20, 3 << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Bytes image = pattern(c.total);
        const Bytes before(image.begin(), image.begin() + c.taken);
        const std::string piecesFile = world.worldPath + ".image.0.flashed.21." + std::to_string(c.taken);
        Json adapter = plainAdapter();
        adapter["flashed"] = {{"21", {{"total", c.total}}}};
        if (c.taken > (1u << 20)) {
            adapter["flashed"]["21"]["kept"] = c.taken;
            ASSERT_TRUE(support::writeFile(piecesFile, std::string(before.begin(), before.end()), 0644));
        } else {
            adapter["flashed"]["21"]["hex"] = toHex(before);
        }
        start(adapter);
        // The rest in pieces of at most 512 KiB, the last marked.
        for (size_t at = c.taken; at < c.total;) {
            size_t piece = std::min<size_t>(c.total - at, 512 << 10);
            MPI2_FW_DOWNLOAD_REQUEST frame;
            std::memset(&frame, 0, sizeof(frame));
            frame.Function = MPI2_FUNCTION_FW_DOWNLOAD;
            frame.ImageType = 0x15;
            frame.TotalImageSize = static_cast<uint32_t>(c.total);
            frame.ImageOffset = static_cast<uint32_t>(at);
            frame.ImageSize = static_cast<uint32_t>(piece);
            frame.MsgFlags = at + piece == c.total ? MPI2_FW_DOWNLOAD_MSGFLGS_LAST_SEGMENT : 0;
            MPI2_DEFAULT_REPLY reply;
            ASSERT_EQ(HbaSendFrame(gItKind, hbatest::firstCtrl(), &frame, sizeof(frame),
                                   sizeof(MPI2_FW_DOWNLOAD_REPLY), image.data() + at,
                                   static_cast<uint32_t>(piece), 0, 0, &reply),
                      0u);
            EXPECT_EQ(reply.IOCStatus, 0) << at;
            at += piece;
        }
        std::vector<Json> pieces = sent(0x09);
        ASSERT_FALSE(pieces.empty());
        for (size_t i = 0; i < pieces.size(); ++i)
            EXPECT_EQ(pieces[i]["readBack"], i == 0 ? c.taken : 0u) << i;
        EXPECT_EQ(pieces.back()["stored"], c.total);
        Json now = adapterNow();
        EXPECT_FALSE(now.contains("flashed"));
        EXPECT_FALSE(support::exists(piecesFile));
        if (c.total > (1u << 20)) {
            EXPECT_EQ(now["images"]["raw"]["21"], Json({{"kept", c.total}}));
            std::string kept =
                support::readFile(world.worldPath + ".image.0.raw.21." + std::to_string(c.total));
            EXPECT_TRUE(Bytes(kept.begin(), kept.end()) == image);
        } else {
            EXPECT_EQ(flashed(0x15), image);
        }
    }
}

TEST_F(HbaFlash, ComponentsThatCannotBeFlashedDirectlySendNothing) {
    start(plainAdapter());
    for (uint8_t type : {4, 6, 7, 200}) {
        EXPECT_EQ(flash(type, pattern(600)), 0u) << int(type);
    }
    EXPECT_TRUE(sent(-1).empty());
}

TEST_F(HbaFlash, EraseSendsOnlyTheAcceptedCleanFlags) {
    start(plainAdapter());
    for (uint8_t option = 0; option <= 11; ++option) {
        world.clearJournal();
        uint32_t expected = option == 3 ? 0u : (option == 0 || option == 11) ? 0x8148u : 0x8146u;
        EXPECT_EQ(command(QV_CLEAR_CTRL_FLASH, option), expected) << int(option);
        std::vector<Json> lines = sent(-1);
        if (option != 3) {
            EXPECT_TRUE(lines.empty()) << int(option);
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["function"], "0x00000017");
        EXPECT_EQ(lines[0]["tool"], 0);
        EXPECT_EQ(lines[0]["flags"], "0x20000000");
        EXPECT_EQ(lines[0]["timeout"], 180);
    }
    const struct {
        const char* fault;
        uint32_t status;
    } faults[] = {
        {R"({"function": 23, "iocStatus": 7})", 0x4007},
        {R"({"function": 23, "iocStatus": 4})", 0x4004}, // a refusal is never a success
        {R"({"function": 23, "status": "EIO"})", QV_ERR_IOCTL_FAILED},
    };
    for (const auto& f : faults) {
        Json adapter = plainAdapter();
        adapter["faults"] = Json::array({Json::parse(f.fault)});
        start(adapter);
        EXPECT_EQ(command(QV_CLEAR_CTRL_FLASH, 3), f.status) << f.fault;
    }
}

TEST_F(HbaFlash, ResetIsSentAndCounted) {
    start(plainAdapter());
    EXPECT_EQ(command(QV_RESET_CTRL, 0), 0u);
    EXPECT_EQ(calls(), std::vector<std::string>{"RESET"});
    EXPECT_EQ(adapterNow()["resets"], 1);
    Json adapter = plainAdapter();
    adapter["faults"] = Json::array({Json::parse(R"({"callback": "RESET", "status": "EIO"})")});
    start(adapter);
    EXPECT_NE(command(QV_RESET_CTRL, 0), 0u);
    EXPECT_FALSE(adapterNow().contains("resets"));
}

// A package: magic words, type, descriptor count at 52, descriptors of 16
// bytes from 56, the components after them; bytes add up to 0.
struct Component {
    uint8_t type;
    Bytes data;
};
Bytes package(const std::vector<Component>& parts, uint8_t packageType = 1) {
    size_t at = 56 + 16 * parts.size();
    Bytes out(at, 0);
    put32(out, 0, QV_PACKAGE_SIGNATURE0);
    put32(out, 4, QV_PACKAGE_SIGNATURE1);
    out[8] = packageType;
    out[52] = static_cast<uint8_t>(parts.size());
    for (size_t k = 0; k < parts.size(); ++k) {
        out[56 + 16 * k] = parts[k].type;
        put32(out, 56 + 16 * k + 4, static_cast<uint32_t>(out.size()));
        put32(out, 56 + 16 * k + 8, static_cast<uint32_t>(parts[k].data.size()));
        out.insert(out.end(), parts[k].data.begin(), parts[k].data.end());
    }
    out[12] = static_cast<uint8_t>(0x100 - sum8(out.data(), out.size()));
    return out;
}

TEST_F(HbaFlash, PackagesAreCheckedBeforeAnythingIsSent) {
    Bytes region = pattern(700);
    Bytes good = package({{6, region}});
    Bytes badSum = good;
    badSum[20] ^= 1;
    Bytes outside = good; // the component's length runs past the package
    put32(outside, 56 + 8, static_cast<uint32_t>(good.size()));
    outside[13] = static_cast<uint8_t>(outside[13] - (sum8(outside.data(), outside.size())));
    Bytes shortTable = package({});
    shortTable[52] = 3; // descriptors the package does not hold
    shortTable[12] = static_cast<uint8_t>(shortTable[12] - 3);
    const struct {
        const char* label;
        Bytes data;
        uint32_t status;
    } cases[] = {
        {"checksum", badSum, QV_ERR_IMAGE_CHECKSUM},
        {"package type", package({{6, region}}, 3), QV_ERR_IMAGE_CHECKSUM},
        {"no descriptors", package({}), 0},
        {"unknown component", package({{7, region}}), QV_ERR_DOWNGRADE_NOT_ALLOWED},
        {"component outside", outside, QV_ERR_IMAGE_CHECKSUM},
        {"descriptors outside", shortTable, QV_ERR_IMAGE_CHECKSUM},
        {"two firmware components", package({{1, region}, {1, region}}), QV_ERR_IMAGE_CHECKSUM},
    };
    start(plainAdapter());
    for (const auto& c : cases) {
        world.clearJournal();
        EXPECT_EQ(flash(QV_COMPONENT_FIRMWARE, c.data), c.status) << c.label;
        EXPECT_TRUE(sent(-1).empty()) << c.label;
    }
}

TEST_F(HbaFlash, PackageComponentsGoInOrderWithFirmwareLastAndStopAtTheFirstFailure) {
    Bytes region = pattern(700), other = pattern(900);
    Bytes notFirmware(256, 0xEE); // fails its signature check
    start(plainAdapter());
    // The firmware component is placed last: the region is written first.
    EXPECT_EQ(flash(QV_COMPONENT_FIRMWARE, package({{1, notFirmware}, {6, region}})), QV_ERR_IMAGE_SIGNATURE);
    std::vector<Json> pieces = sent(0x09);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]["imageType"], 2);
    EXPECT_EQ(flashed(2), region);

    world.clearJournal();
    EXPECT_EQ(flash(QV_COMPONENT_FIRMWARE, package({{6, region}, {6, other}})), 0u);
    EXPECT_EQ(sent(0x09).size(), 2u);
    EXPECT_EQ(flashed(2), other);

    Json adapter = plainAdapter();
    adapter["faults"] = Json::array({Json::parse(R"({"function": 9, "call": 1, "iocStatus": 2})")});
    start(adapter);
    EXPECT_EQ(flash(QV_COMPONENT_FIRMWARE, package({{6, region}, {6, other}})), 0x4002u);
    EXPECT_EQ(sent(0x09).size(), 1u); // the second component is not flashed

    // Package words under another component type are that component's bytes.
    world.clearJournal();
    Bytes words = package({{6, region}});
    EXPECT_EQ(flash(QV_COMPONENT_CPLD, words), 0u);
    EXPECT_EQ(flashed(0x15), words);
}

// The last word makes the image's words add up to 0 again.
void sealWords(Bytes& image) {
    put32(image, image.size() - 4, 0);
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= image.size(); i += 4)
        sum += static_cast<uint32_t>(image[i] | (image[i + 1] << 8) | (image[i + 2] << 16)) |
               (static_cast<uint32_t>(image[i + 3]) << 24);
    put32(image, image.size() - 4, 0u - sum);
}

// A Gen3 firmware image: the firmware header at 0x100, its signature words
// passing the mask test, the words of the image adding up to 0.
Bytes gen3Image(uint16_t productId, size_t size = 0x400) {
    Bytes image(size, 0);
    put32(image, 0x2C, 0x100);
    put32(image, 0x100 + 0x14, 0x18000100);
    put16(image, 0x100 + 0x22, productId);
    sealWords(image);
    return image;
}

TEST_F(HbaFlash, FirmwareImagesAreCheckedBeforeAnythingIsSent) {
    Bytes badSignature = gen3Image(0x0201);
    put32(badSignature, 4, 0x12345678);
    Bytes badHeaderSignature = gen3Image(0x0201);
    put32(badHeaderSignature, 0x104, 0x12345678);
    Bytes badSum = gen3Image(0x0201);
    badSum[0x200] ^= 1;
    Bytes headerOutside = gen3Image(0x0201);
    put32(headerOutside, 0x2C, 0x3F0);
    Bytes generic(0x100, 0);
    put32(generic, 0, QV_GENERIC_IMAGE_SIGNATURE);
    const struct {
        const char* label;
        Bytes image;
        uint32_t status;
    } cases[] = {
        {"integrated-RAID firmware", gen3Image(0x0701), QV_ERR_IR_FIRMWARE},
        {"initiator-target firmware without devices", gen3Image(0x0201), QV_ERR_IMAGE_NOT_COMPATIBLE},
        {"image signature", badSignature, QV_ERR_IMAGE_SIGNATURE},
        {"header signature", badHeaderSignature, QV_ERR_IMAGE_SIGNATURE},
        {"checksum", badSum, QV_ERR_IMAGE_CHECKSUM},
        {"header past the end", headerOutside, QV_ERR_IMAGE_SIZE},
        {"shorter than its first header", Bytes(0x20, 0), QV_ERR_IMAGE_SIZE},
        {"generic without the boot block", generic, QV_ERR_IMAGE_SIGNATURE},
    };
    start(plainAdapter());
    for (const auto& c : cases) {
        world.clearJournal();
        EXPECT_EQ(flash(QV_COMPONENT_FIRMWARE, c.image), c.status) << c.label;
        EXPECT_EQ(sent(0x09).size(), 0u) << c.label;
    }
}

// Raw manufacturing pages with an NVRAM and a default copy.
std::string pageHex(uint8_t number, size_t length, uint8_t fill) {
    Bytes page(length, fill);
    page[0] = 1;
    page[1] = static_cast<uint8_t>(length / 4);
    page[2] = number;
    page[3] = 0x29; // manufacturing, persistent
    return toHex(page);
}
Json manPage(uint8_t number, size_t length, uint8_t nvram, uint8_t defaults) {
    Json raw = Json::object();
    raw["type"] = 9;
    raw["number"] = number;
    raw["attributes"] = "0x20";
    raw["hex"] = pageHex(number, length, nvram);
    raw["default"] = pageHex(number, length, defaults);
    return raw;
}

Json pagesAdapter() {
    Json adapter = plainAdapter();
    adapter.erase("wwid");
    Json page5 = manPage(5, 32, 0, 0);
    Bytes five = fromHex(page5["hex"]);
    // First PHY's WWID 0x5001D4B0 FC2A5F10: the top nibble of the low half goes.
    put32(five, 16, 0xFC2A5F10);
    put32(five, 20, 0x5001D4B0);
    page5["hex"] = toHex(five);
    page5["default"] = toHex(five);
    adapter["pages"] = Json::array({manPage(1, 40, 0x11, 0x11), manPage(3, 76, 0x33, 0x30), page5});
    return adapter;
}

std::string savedText() {
    return std::string(reinterpret_cast<const char*>(gfilebuffer), gcurBufOffset);
}

TEST_F(HbaFlash, ChangedManufacturingPagesAreSavedWithTheirTags) {
    start(pagesAdapter());
    ASSERT_EQ(StoreOrRestoreConfigPage(hbatest::firstCtrl(), QV_MAN_PAGE_SAVE), 1u);
    EXPECT_EQ(gConfigFile, 1u);
    Bytes page3 = fromHex(pageHex(3, 76, 0x33));
    std::string expected =
        "<$#ST#$><$#PS#$>0000000300000076" + std::string(page3.begin(), page3.end()) + "<$#PE#$><$#ED#$>";
    EXPECT_EQ(savedText(), expected);
    ASSERT_NE(gConfigImage, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(gConfigImage), gcurBufOffset), expected);
    EXPECT_STREQ(gsaveFileName, "5001d4b00c2a5f10.dat");
    // A second save does nothing.
    EXPECT_EQ(StoreOrRestoreConfigPage(hbatest::firstCtrl(), QV_MAN_PAGE_SAVE), 0u);

    QvResetManPageSaveState();
    gMaxManPage = 0;
    world.clearJournal();
    ASSERT_EQ(StoreOrRestoreConfigPage(hbatest::firstCtrl(), QV_MAN_PAGE_SAVE), 1u);
    EXPECT_EQ(savedText(), "<$#ST#$><$#ED#$>");

    QvResetManPageSaveState();
    gMaxManPage = 11;
    Json bare = plainAdapter();
    bare.erase("wwid");
    start(bare);
    ASSERT_EQ(StoreOrRestoreConfigPage(hbatest::firstCtrl(), QV_MAN_PAGE_SAVE), 1u);
    EXPECT_STREQ(gsaveFileName, "DmyName_SaveCnfig.dat");
}

// The download road of an older NVDATA: save, erase (the pages' NVRAM copies
// back to their defaults), download, reset, 20 s, write the saved pages
// back, reset again; no file anywhere.
TEST_F(HbaFlash, ADownloadWithTheManufacturingPagesKeepsThemAcrossTheErase) {
    start(pagesAdapter());
    char folder[] = "/tmp/kelvane-flash-cwd-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(folder), 0);
    uint64_t slept = world.port.sleptMs;
    Bytes image = pattern(20000);
    EXPECT_EQ(DownloadFirmware(hbatest::firstCtrl(), image.data(), static_cast<uint32_t>(image.size())), 0u);
    EXPECT_EQ(rmdir(folder), 0) << "the save left a file in the current folder";
    ASSERT_EQ(chdir(previous), 0);

    std::vector<std::string> order;
    for (const std::string& name : calls()) {
        if (name != "CONFIG0" && name != "CONFIG1" && name != "CONFIG5" && name != "CONFIG6") // page reads
            order.push_back(name);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"TOOLBOX", "DOWNLOAD", "DOWNLOAD", "RESET", "CONFIG4", "RESET"}));
    EXPECT_EQ(sent(0x17)[0]["flags"], "0x04000000");
    EXPECT_EQ(world.port.sleptMs - slept, 20000u);
    Json adapter = adapterNow();
    EXPECT_EQ(adapter["resets"], 2);
    EXPECT_EQ(flashed(1), image);
    for (const Json& raw : adapter["pages"]) {
        if (raw["number"] == 3) {
            EXPECT_EQ(raw["hex"], pageHex(3, 76, 0x33)) << "restored over the default";
        }
        if (raw["number"] == 1) {
            EXPECT_EQ(raw["hex"], pageHex(1, 40, 0x11));
        }
    }

    // A failed erase stops before the download.
    Json refusing = pagesAdapter();
    refusing["faults"] = Json::array({Json::parse(R"({"function": 23, "iocStatus": 7})")});
    start(refusing);
    EXPECT_EQ(DownloadFirmware(hbatest::firstCtrl(), image.data(), static_cast<uint32_t>(image.size())),
              0x4007u);
    EXPECT_TRUE(sent(0x09).empty());
}

TEST_F(HbaFlash, RestoreWritesWhatFitsTheCurrentPage) {
    const struct { size_t saved, current; } cases[] = {{64, 40}, {40, 64}};
    for (const auto& c : cases) {
        Json adapter = plainAdapter();
        adapter["pages"] = Json::array({manPage(3, c.current, 0x55, 0x55)});
        start(adapter);
        QvResetManPageSaveState();
        Bytes saved = fromHex(pageHex(3, c.saved, 0xA0));
        char head[40];
        std::snprintf(head, sizeof(head), "<$#ST#$><$#PS#$>%08d%08zu", 3, c.saved);
        std::string copy = head + std::string(saved.begin(), saved.end()) + "<$#PE#$><$#ED#$>";
        gConfigFile = 1;
        gcurBufOffset = static_cast<uint32_t>(copy.size());
        gConfigImage = new uint8_t[copy.size()];
        std::memcpy(gConfigImage, copy.data(), copy.size());
        EXPECT_EQ(StoreOrRestoreConfigPage(hbatest::firstCtrl(), QV_MAN_PAGE_RESTORE), 1u);
        EXPECT_EQ(gConfigImage, nullptr);
        std::vector<Json> writes;
        for (const Json& line : sent(0x04)) {
            if (line["action"] == 4)
                writes.push_back(line);
        }
        ASSERT_EQ(writes.size(), 1u) << c.saved << " " << ::testing::PrintToString(calls());
        Bytes written = fromHex(writes[0]["written"]);
        size_t common = std::min(c.saved, c.current);
        ASSERT_EQ(written.size(), common);
        EXPECT_EQ(Bytes(written.begin() + 4, written.end()),
                  Bytes(saved.begin() + 4, saved.begin() + common));
        EXPECT_EQ(calls().back(), "RESET");
    }
}

// A saved copy whose lengths do not add up is walked without reading past it.
TEST_F(HbaFlash, ACorruptSaveCopyRestoresNothingItCannotVouchFor) {
    Json adapter = plainAdapter();
    adapter["pages"] = Json::array({manPage(3, 40, 0x55, 0x55)});
    start(adapter);
    const std::string copies[] = {
        "<$#ST#$><$#PS#$>0000000399999999abc",    // the length runs past the copy
        "<$#ST#$><$#PS#$>00000003000000x4abcd",   // not a number
        "<$#ST#$><$#PS#$>000000030000000",        // the header is cut short
        "<$#ST#$><$#PS#$>0000000300000004abcdXX", // no page end tag
        "junkjunk<$#PS#$>0000000300000004abcd<$#PE#$>",
    };
    for (const std::string& copy : copies) {
        QvResetManPageSaveState();
        world.clearJournal();
        gConfigFile = 1;
        gcurBufOffset = static_cast<uint32_t>(copy.size());
        gConfigImage = new uint8_t[copy.size()];
        std::memcpy(gConfigImage, copy.data(), copy.size());
        EXPECT_EQ(RestoreManPages(hbatest::firstCtrl()), 1u) << copy;
        for (const Json& line : sent(0x04)) {
            EXPECT_NE(line["action"], 4) << copy;
        }
    }
    QvResetManPageSaveState();
    EXPECT_EQ(RestoreManPages(hbatest::firstCtrl()), 0u); // nothing saved
}

TEST(HbaFlashNumbers, DecimalFields) {
    const struct {
        const char* text;
        uint32_t result, value;
    } cases[] = {
        {"00000076", 1, 76}, {"", 0, 0}, {"12a", 0, 0}, {"4294967295", 1, 4294967295u}, {"4294967296", 0, 0},
    };
    for (const auto& c : cases) {
        uint32_t value = 7;
        EXPECT_EQ(CovertDec(c.text, &value), c.result) << c.text;
        if (c.result) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    uint8_t a[2] = {1, 2}, b[2] = {1, 3};
    EXPECT_EQ(ComparePageData(a, b, 0), 1u);
    EXPECT_EQ(ComparePageData(a, b, 1), 1u);
    EXPECT_EQ(ComparePageData(a, b, 2), 0u);
}

// Option ROM images: a ROM header, the PCI data structure at 0x1C, the
// image length in 512-byte units, a version marker when asked, a checksum.
Bytes romImage(uint8_t codeType, uint16_t deviceId, size_t units = 1, bool marker = true, bool last = false) {
    Bytes image(512 * units, 0);
    put16(image, 0, 0xAA55);
    if (codeType == 3)
        put16(image, 4, 0x0EF1);
    put16(image, 0x18, 0x1C);
    std::memcpy(image.data() + 0x1C, "PCIR", 4);
    put16(image, 0x1C + 6, deviceId);
    put16(image, 0x1C + 0x10, static_cast<uint32_t>(units));
    image[0x1C + 0x14] = codeType;
    image[0x1C + 0x15] = last ? 0x80 : 0;
    if (marker)
        std::memcpy(image.data() + 0x60, "@(#)ROM 1.2", 11);
    image.back() = 0;
    image.back() = static_cast<uint8_t>(0x100 - sum8(image.data(), image.size()));
    return image;
}
// The last byte makes the image add up to 0 again.
void reseal(Bytes& image) {
    image.back() = 0;
    image.back() = static_cast<uint8_t>(0x100 - sum8(image.data(), image.size()));
}
Bytes joined(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(HbaFlash, OptionRomFilesAreCheckedBeforeAnythingIsSent) {
    Bytes x86 = romImage(0, 0x00E6), efi = romImage(3, 0x1234), fcode = romImage(1, 0x00E6, 1, false);
    Bytes zeroLength = x86;
    put16(zeroLength, 0x1C + 0x10, 0);
    reseal(zeroLength);
    Bytes noPcirBehind = joined({x86, Bytes(512, 0)});
    Bytes tooLong = x86;
    put16(tooLong, 0x1C + 0x10, 2);
    reseal(tooLong);
    Bytes badSum = x86;
    badSum[100] ^= 1;
    Bytes markedFcode = romImage(1, 0x00E6);
    markedFcode[100] ^= 1;
    Bytes otherDevice = romImage(0, 0x00C1);
    Bytes pcirOutside = x86;
    put16(pcirOutside, 0x18, 500);
    reseal(pcirOutside);
    const struct {
        const char* label;
        uint8_t component;
        Bytes file;
        uint32_t status;
    } cases[] = {
        {"EFI first for an x86 flash", 1, joined({romImage(3, 0x00E6), x86}), QV_ERR_BIOS_IMAGE_INVALID},
        {"image length 0", 1, zeroLength, QV_ERR_BIOS_IMAGE_INVALID},
        {"no PCIR behind the first image", 1, noPcirBehind, QV_ERR_BIOS_IMAGE_INVALID},
        {"image longer than the file", 1, tooLong, QV_ERR_BIOS_IMAGE_INVALID},
        {"x86 checksum", 1, badSum, QV_ERR_BIOS_CHECKSUM},
        {"FCode with a marker is summed", 2, markedFcode, QV_ERR_BIOS_CHECKSUM},
        {"device of another family", 1, otherDevice, QV_ERR_BIOS_IMAGE_INVALID},
        {"PCIR outside the image", 1, pcirOutside, QV_ERR_BIOS_IMAGE_INVALID},
        {"not a ROM", 1, Bytes(512, 0x11), QV_ERR_BIOS_SIGNATURE},
    };
    start(plainAdapter());
    for (const auto& c : cases) {
        world.clearJournal();
        EXPECT_EQ(flash(c.component, c.file), c.status) << c.label;
        EXPECT_TRUE(sent(0x09).empty()) << c.label;
    }
    // Without its marker an FCode image is not summed; an EFI image of any
    // device passes.
    EXPECT_EQ(verifyBiosFcodeImage(0x00E6, fcode.data(), static_cast<uint32_t>(fcode.size()), 1), 0u);
    fcode[100] ^= 1;
    EXPECT_EQ(verifyBiosFcodeImage(0x00E6, fcode.data(), static_cast<uint32_t>(fcode.size()), 1), 0u);
    EXPECT_EQ(verifyBiosFcodeImage(0x00E6, efi.data(), static_cast<uint32_t>(efi.size()), 3), 0u);
    // The first generation's devices are one family.
    Bytes gen3 = romImage(0, 0x00C1);
    EXPECT_EQ(verifyBiosFcodeImage(0x00C5, gen3.data(), static_cast<uint32_t>(gen3.size()), 0), 0u);
    Bytes blank(16, 0);
    put16(blank, 0, 0xBB55);
    EXPECT_EQ(verifyBiosFcodeImage(0x00E6, blank.data(), static_cast<uint32_t>(blank.size()), 0), 0u);
}

// A combined file: every image is taken, given the adapter's device id and
// the last-image flag on the last one only, and summed to 0; the vendor
// image behind them is written as it came.
TEST_F(HbaFlash, AnOptionRomFileIsWrittenWithItsImagesFixedUp) {
    Bytes x86 = romImage(0, 0x00E6, 2, true, true), efi = romImage(3, 0x1234, 1, true, true);
    Bytes fcode = romImage(1, 0x00E6, 1, false, false);
    Bytes vendor = romImage(0xFF, 0x4321, 1, false, false);
    start(plainAdapter());
    EXPECT_EQ(flash(QV_COMPONENT_X86_BIOS, joined({x86, efi, fcode, vendor})), 0u);
    std::vector<Json> pieces = sent(0x09);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]["imageType"], 2);
    Bytes region = flashed(2);
    ASSERT_EQ(region.size(), x86.size() + efi.size() + fcode.size() + vendor.size());
    size_t at = 0;
    for (const Bytes* image : {&x86, &efi, &fcode}) {
        const uint8_t* p = region.data() + at;
        EXPECT_EQ(p[0x1C + 0x14], (*image)[0x1C + 0x14]) << at;
        EXPECT_EQ(get16(region, at + 0x1C + 6), 0x00E6) << at;
        EXPECT_EQ(p[0x1C + 0x15] & 0x80, image == &fcode ? 0x80 : 0) << at;
        EXPECT_EQ(sum8(p, image->size()), 0) << at;
        at += image->size();
    }
    EXPECT_EQ(Bytes(region.begin() + static_cast<long>(at), region.end()), vendor);
}

TEST(HbaFlashFixup, TheChecksumStaysInsideTheBuffer) {
    // The image claims four units but the buffer holds one.
    Bytes image = romImage(0, 0x00E6);
    put16(image, 0x1C + 0x10, 4);
    Bytes guarded = image;
    guarded.resize(image.size() + 16, 0xCC);
    EXPECT_EQ(fixupBiosFcodeImage(0x00E7, guarded.data(), static_cast<uint32_t>(image.size()), 1), 1u);
    EXPECT_EQ(Bytes(guarded.begin() + 512, guarded.end()), Bytes(16, 0xCC));
    EXPECT_EQ(sum8(guarded.data(), 512), 0);
    EXPECT_EQ(get16(guarded, 0x1C + 6), 0x00E7);
    EXPECT_EQ(guarded[0x1C + 0x15], 0x80);
    // A vendor image keeps its device id.
    Bytes vendor = romImage(0xFF, 0x4321);
    fixupBiosFcodeImage(0x00E7, vendor.data(), static_cast<uint32_t>(vendor.size()), 0);
    EXPECT_EQ(get16(vendor, 0x1C + 6), 0x4321);
    EXPECT_EQ(sum8(vendor.data(), vendor.size()), 0);
}

// An adapter running firmware 24.0.1.0 with NVDATA 0x0E05 (a Gen3 image of
// 4 KiB listing the adapter's device and revision).
Json runningAdapter() {
    Json adapter = pagesAdapter();
    adapter["images"] =
        Json::parse(R"j({"firmware": {"version": "0x18000100", "nvdata": "0x0E050000", "size": 4096},
      "optionRom": [{"type": "x86", "codeRevision": "0x0739", "text": "@(#)x86 BIOS 7.39"},
                    {"type": "vendor", "for": "x86"},
                    {"type": "efi", "codeRevision": "0x0610", "blocks": 2},
                    {"type": "vendor", "for": "efi"},
                    {"type": "fcode", "text": "@(#)FCode Version 4.01.02 (2024)"}]})j");
    return adapter;
}

// The running image as the adapter gives it, made flashable: signature
// words that pass the mask test, the new major version and NVDATA, the
// words adding up to 0.
Bytes newFirmware(uint8_t major, uint16_t nvdata, size_t size = 4096) {
    uint32_t actual = 0;
    Bytes image(4096, 0);
    EXPECT_EQ(UploadImage(hbatest::firstCtrl(), 1, 0, image.data(), 4096, &actual), 0u);
    image.resize(size, 0);
    put32(image, 4, 0);
    put32(image, 0x104, 0);
    image[0x100 + 0x17] = major;
    put16(image, 0x100 + 0x1A, nvdata);
    sealWords(image);
    return image;
}

TEST_F(HbaFlash, FirmwareIsComparedWithTheRunningOneBeforeItIsSent) {
    const struct {
        uint8_t downgrade, major;
        uint16_t nvdata;
        uint8_t noReset;
        uint32_t status;
        std::vector<std::string> road; // the calls that are not page or image reads
    } cases[] = {
        {1, 0x18, 0x0E05, 0, QV_ERR_DOWNGRADE_NOT_ALLOWED, {}},
        {1, 0x19, 0x0E05, 0, QV_ERR_DOWNGRADE_NOT_ALLOWED, {}},
        {1, 0x17, 0x0E05, 0, 0, {"DOWNLOAD", "RESET"}},
        {0, 0x18, 0x0E05, 0, 0, {"DOWNLOAD", "RESET"}},
        {0, 0x19, 0x0E06, 1, 0, {"DOWNLOAD"}},
        // An older NVDATA needs the reset.
        {0, 0x19, 0x0E04, 1, QV_ERR_INVALID_PARAM, {}},
        {0, 0x19, 0x0E04, 0, 0, {"TOOLBOX", "DOWNLOAD", "RESET", "CONFIG4", "RESET"}},
    };
    for (const auto& c : cases) {
        start(runningAdapter());
        Bytes image = newFirmware(c.major, c.nvdata);
        world.clearJournal();
        EXPECT_EQ(flash(QV_COMPONENT_FIRMWARE, image, c.downgrade, c.noReset), c.status) << int(c.major);
        std::vector<std::string> road;
        for (const std::string& name : calls()) {
            bool read = (name.compare(0, 6, "CONFIG") == 0 && name != "CONFIG4") || name == "0x00000012";
            if (!read) // page reads and uploads
                road.push_back(name);
        }
        EXPECT_EQ(road, c.road) << int(c.downgrade) << " " << int(c.major) << " " << c.nvdata;
        if (c.status == 0) {
            EXPECT_EQ(flashed(1), image);
            // The next upload reads the new image; after a reset it runs.
            Bytes back(image.size());
            uint32_t actual = 0;
            EXPECT_EQ(UploadImage(hbatest::firstCtrl(), 1, 0, back.data(), 4096, &actual), 0u);
            EXPECT_EQ(back, image);
            char running[16];
            std::snprintf(running, sizeof(running), "0x%02X000100", c.major);
            Json facts = adapterNow()["iocFacts"];
            if (c.noReset) {
                EXPECT_FALSE(facts.contains("fwVersion"));
            } else {
                EXPECT_EQ(facts["fwVersion"], running);
            }
        }
    }
}

// Uploads answer from the image flashed last, never from one read before the
// flash: every piece of an image of several pieces, of the same size as the
// running one.
TEST_F(HbaFlash, AnUploadAfterAFlashReadsTheFlashedImage) {
    Json adapter = runningAdapter();
    adapter["images"]["firmware"]["size"] = 40000;
    start(adapter);
    Bytes running(40000);
    ASSERT_EQ(UploadImage(hbatest::firstCtrl(), 1, 0, running.data(), 40000), 0u);
    Bytes image = newFirmware(0x19, 0x0E06, 40000);
    for (size_t i = 0x1000; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 13 + 5);
    sealWords(image);
    ASSERT_NE(image, running);
    ASSERT_EQ(flash(QV_COMPONENT_FIRMWARE, image, 0, 1), 0u);
    Bytes back(40000);
    uint32_t actual = 0;
    ASSERT_EQ(UploadImage(hbatest::firstCtrl(), 1, 0, back.data(), 40000, &actual), 0u);
    EXPECT_EQ(actual, 40000u);
    EXPECT_EQ(back, image);
}

TEST_F(HbaFlash, FirmwareForAnotherDeviceOrRevisionIsRefused) {
    start(runningAdapter());
    Bytes good = newFirmware(0x18, 0x0E05);
    const struct {
        const char* label;
        uint16_t deviceId;
        uint8_t low, high;
        uint32_t status;
    } cases[] = {
        {"another device", 0x00E7, 0, 9, QV_ERR_IMAGE_NOT_COMPATIBLE},
        {"revision below the range", 0x00E6, 3, 9, QV_ERR_IMAGE_NOT_COMPATIBLE},
        {"revision above the range", 0x00E6, 0, 1, QV_ERR_IMAGE_NOT_COMPATIBLE},
        {"the adapter's device and revision", 0x00E6, 1, 2, 0},
    };
    for (const auto& c : cases) {
        Bytes image = good;
        put16(image, 0x200 + 64 + 8, c.deviceId);
        image[0x200 + 64 + 8 + 8] = c.low;
        image[0x200 + 64 + 8 + 9] = c.high;
        sealWords(image);
        world.clearJournal();
        EXPECT_EQ(flash(QV_COMPONENT_FIRMWARE, image, 0, 1), c.status) << c.label;
        EXPECT_EQ(sent(0x09).size(), c.status == 0 ? 1u : 0u) << c.label;
    }
}

// An image is downloaded only when it holds what its headers claim and what
// the checks read: the ImageSize of a Gen3 firmware header (0 claims
// nothing), the supported-devices list, and for a generic image, which
// claims no size, its component header and list. Nothing is sent otherwise.
TEST_F(HbaFlash, AnImageShorterThanItClaimsIsRefused) {
    const uint32_t kList = 0x200 + 64; // supported-devices data of both layouts
    start(runningAdapter());
    const Bytes gen3 = newFirmware(0x18, 0x0E05);
    ASSERT_EQ(gen3.size(), 4096u);
    ASSERT_EQ(gen3[0x100 + 0x2C] | (gen3[0x100 + 0x2D] << 8), 4096);
    Json genericAdapter = runningAdapter();
    genericAdapter["images"]["firmware"]["generic"] = true;
    start(genericAdapter);
    Bytes generic(4096, 0);
    uint32_t actual = 0;
    ASSERT_EQ(UploadImage(hbatest::firstCtrl(), 1, 0, generic.data(), 4096, &actual), 0u);
    const struct {
        const char* label;
        bool isGeneric;
        std::function<void(Bytes&)> change;
        uint32_t status;
    } cases[] = {
        {"whole", false, [](Bytes&) {}, 0},
        {"cut inside the NVDATA image", false, [](Bytes& b) { b.resize(1000); }, QV_ERR_IMAGE_SIZE},
        {"cut past the last extended image", false, [](Bytes& b) { b.resize(1025); }, QV_ERR_IMAGE_SIZE},
        {"one byte short", false, [](Bytes& b) { b.resize(4095); }, QV_ERR_IMAGE_SIZE},
        {"claims one byte more", false, [](Bytes& b) { put32(b, 0x100 + 0x2C, 4097); }, QV_ERR_IMAGE_SIZE},
        {"claims nothing", false, [](Bytes& b) { put32(b, 0x100 + 0x2C, 0); }, 0},
        {"claims less", false, [](Bytes& b) { put32(b, 0x100 + 0x2C, 2048); }, 0},
        {"device list past the image", false, [&](Bytes& b) { b[kList + 2] = 255; }, QV_ERR_IMAGE_SIZE},
        {"generic, whole", true, [](Bytes&) {}, 0},
        {"generic, shorter than its version words", true, [](Bytes& b) { b.resize(0x60); },
         QV_ERR_IMAGE_SIZE},
        {"generic, component header past the end", true, [](Bytes& b) { put32(b, 0x18, 4096 - 0x40); },
         QV_ERR_IMAGE_SIZE},
        {"generic, cut inside the device list", true, [&](Bytes& b) { b.resize(kList + 12); },
         QV_ERR_IMAGE_SIZE},
        {"generic, device list past the image", true, [&](Bytes& b) { b[kList + 2] = 255; },
         QV_ERR_IMAGE_SIZE},
        // Without a size to claim, a generic image holding all that the checks read goes out.
        {"generic, cut after the device list", true, [](Bytes& b) { b.resize(0x300); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        start(c.isGeneric ? genericAdapter : runningAdapter());
        Bytes image = c.isGeneric ? generic : gen3;
        c.change(image);
        if (!c.isGeneric)
            sealWords(image);
        Bytes before = flashed(1);
        world.clearJournal();
        EXPECT_EQ(flash(QV_COMPONENT_FIRMWARE, image, 0, 1), c.status);
        EXPECT_EQ(sent(0x09).size(), c.status == 0 ? 1u : 0u);
        EXPECT_EQ(flashed(1), c.status == 0 ? image : before);
    }
}

TEST_F(HbaFlash, APackageFlashesItsFirmwareLastAndEndsAtTheLongRoad) {
    start(runningAdapter());
    Bytes first = newFirmware(0x18, 0x0E05, 4096), second = newFirmware(0x18, 0x0E05, 8192);
    Bytes rom = romImage(0, 0x00E6, 1, true, true);
    world.clearJournal();
    EXPECT_EQ(flash(QV_COMPONENT_FIRMWARE, package({{1, first}, {2, rom}, {0, second}})), 0u);
    std::vector<std::pair<int, int>> order; // image type, total size
    for (const Json& piece : sent(0x09)) {
        if (piece["imageOffset"] == 0)
            order.emplace_back(piece["imageType"].get<int>(), piece["totalImageSize"].get<int>());
    }
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{
                         {2, static_cast<int>(flashed(2).size())}, {1, 8192}, {1, 4096}}));
    EXPECT_EQ(flashed(1), first);

    // A firmware component that takes the long road ends the package.
    start(runningAdapter());
    Bytes older = newFirmware(0x18, 0x0E04);
    world.clearJournal();
    EXPECT_EQ(flash(QV_COMPONENT_FIRMWARE, package({{0, older}, {6, pattern(1024)}})), 0u);
    std::vector<Json> pieces = sent(0x09);
    ASSERT_FALSE(pieces.empty());
    for (const Json& piece : pieces) {
        EXPECT_EQ(piece["imageType"], 1);
    }
    EXPECT_EQ(sent(0x17).size(), 1u);
}

// An x86 flash keeps the adapter's EFI and FCode images and the vendor
// images behind the x86 and EFI images: new x86, EFI, FCode, x86 vendor,
// EFI vendor; only FCode is marked last, every image adds up to 0.
TEST_F(HbaFlash, AnX86FlashKeepsTheAdaptersOtherImages) {
    start(runningAdapter());
    uint32_t regionSize = 0;
    ASSERT_EQ(UploadImage(hbatest::firstCtrl(), 2, 0, nullptr, 0, &regionSize), 0u);
    Bytes before(regionSize);
    ASSERT_EQ(UploadImage(hbatest::firstCtrl(), 2, 0, before.data(), regionSize, &regionSize), 0u);
    // The adapter's images in region order, by their lengths.
    std::vector<Bytes> old;
    for (size_t at = 0; at < before.size();) {
        size_t n = 512u * get16(before, at + get16(before, at + 0x18) + 0x10);
        ASSERT_GT(n, 0u);
        old.emplace_back(before.begin() + static_cast<long>(at), before.begin() + static_cast<long>(at + n));
        at += n;
    }
    ASSERT_EQ(old.size(), 5u); // x86, x86 vendor, EFI, EFI vendor, FCode
    // The versions a controller information read kept.
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, hbatest::firstCtrl());
    ASSERT_NE(ctrl, nullptr);
    ctrl->biosVersion = 0x07390000u;
    ctrl->efiVersion = 0x06100000u;
    ctrl->fcodeVersion = 0x04010200u;
    Bytes x86 = romImage(0, 0x00E6, 3, true, true);
    world.clearJournal();
    EXPECT_EQ(flash(QV_COMPONENT_X86_BIOS, x86), 0u);
    EXPECT_EQ(sent(0x09).size(), 1u);
    // The flash dropped them: the next information reads them anew.
    EXPECT_EQ(ctrl->biosVersion, 0u);
    EXPECT_EQ(ctrl->efiVersion, 0u);
    EXPECT_EQ(ctrl->fcodeVersion, 0u);
    Bytes region = flashed(2);
    std::vector<const Bytes*> expected = {&x86, &old[2], &old[4], &old[1], &old[3]};
    size_t at = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Bytes& want = *expected[i];
        ASSERT_LE(at + want.size(), region.size()) << i;
        const uint8_t* image = region.data() + at;
        uint16_t pcir = get16(region, at + 0x18);
        EXPECT_EQ(sum8(image, want.size()), 0) << i;
        EXPECT_EQ(image[pcir + 0x14], want[pcir + 0x14]) << i; // code type
        EXPECT_EQ(image[pcir + 0x15] & 0x80, i == 2 ? 0x80 : 0) << i;
        if (i >= 3) { // vendor images are written as they came
            EXPECT_EQ(Bytes(image, image + want.size()), want) << i;
        }
        at += want.size();
    }
    EXPECT_EQ(at, region.size());

    // A file with x86 and EFI images replaces both; the adapter's vendor
    // images still follow.
    Bytes efi = romImage(3, 0x00E6, 1, true, false);
    EXPECT_EQ(flash(QV_COMPONENT_X86_BIOS, joined({x86, efi})), 0u);
    Bytes again = flashed(2);
    size_t fcodeAt = x86.size() + efi.size();
    ASSERT_EQ(again.size(), fcodeAt + old[4].size() + old[1].size() + old[3].size());
    EXPECT_EQ(get16(again, x86.size() + 4), 0x0EF1); // the file's EFI image
    EXPECT_EQ(sum8(again.data() + x86.size(), efi.size()), 0);
    EXPECT_EQ(Bytes(again.end() - static_cast<long>(old[1].size() + old[3].size()), again.end()),
              joined({old[1], old[3]}));
}

} // namespace
