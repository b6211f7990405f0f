// Image upload (/c2 get <kind> file=) and version compare (/c2 compare ...)
// on an adapter through the binary; an image of most of a large flash under
// a memory limit.
#include "tests/e2e/HbaFirmwareRun.h"

#include <dirent.h>
#include <sys/stat.h>

namespace {

using e2e::Kelvane;
using hbafw::Bytes;
using hbafw::Json;

const char kFwUpload[] = "0x00000012";

std::vector<std::string> folderNames(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// The file holds the adapter's image as it is; each kind asks the adapter
// for its own image type.
TEST(HbaUploadRun, TheFileHoldsTheImageOfTheKind) {
    Kelvane k;
    hbafw::prepare(k);
    // The world's image: the built-in one with a pattern of its own after its headers.
    ASSERT_EQ(k({"/c2", "get", "firmware", "file=built.bin"}).exitCode, 0);
    Bytes firmware = hbafw::readBytes(k.path("built.bin"));
    ASSERT_GT(firmware.size(), 0x800u);
    for (size_t i = 0x800; i < firmware.size(); ++i)
        firmware[i] = static_cast<uint8_t>(i * 13 + 5);
    const std::string hex = hbafw::hex(firmware);
    hbafw::editAdapter(k, [&](Json& adapter) { adapter["images"]["firmware"] = {{"hex", hex}}; });
    auto r = k({"/c2", "get", "firmware", "file=x.bin", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(hbafw::commandStatus(r)["Description"], "Upload firmware Success");
    EXPECT_EQ(hbafw::readBytes(k.path("x.bin")), firmware);

    const struct {
        const char* kind;
        int imageType;
        const char* description;
    } kinds[] = {
        {"bios", 2, "Upload BIOS Success "},
        {"firmware", 0, "Upload firmware Success"},
        {"flash", 10, "Upload Flash Success"},
    };
    for (const auto& c : kinds) {
        SCOPED_TRACE(c.kind);
        auto kind = k({"/c2", "get", c.kind, "file=kind.bin", "J"});
        EXPECT_EQ(kind.exitCode, 0) << kind.out;
        EXPECT_EQ(hbafw::commandStatus(kind)["Description"], c.description);
        size_t ofKind = 0;
        for (const Json& line : hbafw::mpi(k, kFwUpload))
            ofKind += line.value("imageType", -1) == c.imageType ? 1 : 0;
        EXPECT_GT(ofKind, 0u);
    }
}

// A kind the adapter lacks, or a folder that does not exist: a status, not
// the end of the program, and an earlier file stays as it was.
TEST(HbaUploadRun, AFailedUploadKeepsTheEarlierFile) {
    Kelvane k;
    hbafw::prepare(k);
    ASSERT_TRUE(simtest::writeFile(k.path("keep.bin"), "earlier", 0644));
    size_t before = folderNames(k.dir()).size();
    auto lacking = k({"/c2", "get", "mpb", "file=keep.bin", "J"});
    EXPECT_EQ(lacking.exitCode, 255) << lacking.out;
    Json status = hbafw::commandStatus(lacking);
    EXPECT_EQ(status["Status"], "Failure") << lacking.out;
    EXPECT_EQ(status["Description"], "Failed to Get the Length of Image.\n");
    EXPECT_EQ(simtest::readFile(k.path("keep.bin")), "earlier");

    auto nowhere = k({"/c2", "get", "firmware", "file=absent/x.bin", "J"});
    EXPECT_EQ(nowhere.exitCode, 255) << nowhere.out << nowhere.err;
    EXPECT_EQ(hbafw::commandStatus(nowhere)["Description"],
              "Unable to create temporary file 'absent/x.bin'\n");
    // Nothing is left behind (the journal is the one new file).
    EXPECT_LE(folderNames(k.dir()).size(), before + 1);
}

// The default adapter: subsystem ids 0x1D4B:0x4050, firmware 24.00.01.00,
// BIOS 10.01.00.00_18.00.00.00, firmware product id 0x2221.
TEST(HbaCompareRun, ComparesWhatTheAdapterRuns) {
    Kelvane k;
    hbafw::prepare(k);
    const struct {
        std::vector<std::string> args;
        const char* status;
        const char* description;
    } cases[] = {
        {{"ssid", "ver=0x1D4B:0x4050"}, "Success", "Current adapter verified for SSVID:SSDID."},
        {{"ssid", "ver=1d4b:4050"}, "Success", "Current adapter verified for SSVID:SSDID."},
        {{"ssid", "ver=1D4B:4051"}, "Failure", "SSVID:SSDID Version check Failed"},
        // A capital X is no hexadecimal digit: the first part reads as 0.
        {{"ssid", "ver=0X1D4B:4050"}, "Failure", "SSVID:SSDID Version check Failed"},
        {{"firmware", "ver=24.00.01.00"}, "Success", "Firmware Version check SUCCESSFUL."},
        {{"firmware", "ver=24.0.1.0"}, "Failure", "Firmware Version check FAILED."},
        {{"bios", "ver=10.01.00.00_18.00.00.00"}, "Success", "BIOS Version check SUCCESSFUL."},
        {{"fwprodid", "ver=0x2221"}, "Success", "Firmware Product ID Version check SUCCESSFUL."},
        {{"fwprodid", "ver=0x12221"}, "Failure", "Firmware Product ID Version check FAILED."},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"/c2", "compare"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("J");
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        auto r = k(args);
        Json status = hbafw::commandStatus(r);
        EXPECT_EQ(status["Status"], c.status) << r.out;
        EXPECT_EQ(status["Description"], c.description) << r.out;
    }
}

// A running version that cannot be read matches nothing.
TEST(HbaCompareRun, UnreadableInformationFailsTheCheck) {
    Kelvane k;
    hbafw::prepare(k);
    for (const char* check : {"firmware", "bios"}) {
        hbafw::setFaults(k, hbafw::ctrlInfoFault());
        auto r = k({"/c2", "compare", check, "ver=0", "J"});
        Json status = hbafw::commandStatus(r);
        EXPECT_EQ(status["Status"], "Failure") << r.out;
        EXPECT_NE(status["Description"].get<std::string>().find("Version check FAILED."), std::string::npos);
    }
}

// An image of 768 MiB in a flash of 1 GiB, under an address-space limit of
// 2 GiB: what an upload needs is the tool's buffer and the library's copy,
// so the command answers as with a small image, or, where even they do not
// fit (the 32-bit build), with its out-of-memory reason. It never ends by a
// signal.
struct LargeImage {
    const char* name;
    std::vector<std::string> args; // a file it writes is "image.bin"
    int adapter;                   // whose images are large
    bool writes;                   // the image to the file
    // The exit codes of the out-of-memory reasons, with a piece of their text.
    std::vector<std::pair<int, std::string>> outOfMemory;
};

void PrintTo(const LargeImage& c, std::ostream* os) {
    *os << c.name;
}

class LargeImageRun : public ::testing::TestWithParam<LargeImage> {};

// The sanitizer build runs without the limit (see e2e::runUnderLimit): there
// a run must end without a report, which an image of 64 MiB shows in a
// fraction of the time a sanitized upload of 768 MiB takes.
#if defined(__SANITIZE_ADDRESS__)
const uint32_t kLargeImage = 64u << 20;
#else
const uint32_t kLargeImage = 768u << 20;
#endif

TEST_P(LargeImageRun, AnswersOrRunsOutOfMemoryWithoutASignal) {
    const LargeImage& c = GetParam();
    Kelvane k;
    hbafw::prepare(k);
    Json world = Json::parse(k.world());
    Json& images = world["adapters"][c.adapter]["images"];
    images["backup"] = {{"version", "0x13000000"}, {"size", 8192}};
    k.writeWorld(world.dump(1));
    // The answer with the default world's small image.
    auto expected = k(c.args);
    ASSERT_EQ(expected.exitCode, 0) << expected.out;
    unlink(k.path("image.bin").c_str());

    images["flash"]["size"] = 1u << 30;
    images["firmware"]["size"] = kLargeImage;
    images["backup"]["size"] = kLargeImage;
    k.writeWorld(world.dump(1));
    auto r = e2e::runUnderLimit(k, c.args, 2097152);
    // A signal gives 128 and its number; 255 is the tool's own failure.
    ASSERT_TRUE(r.exitCode < 128 || r.exitCode == 255) << "ended by signal " << r.exitCode - 128 << r.err;
    EXPECT_EQ(r.err, "");
    struct stat file;
    const bool written = stat(k.path("image.bin").c_str(), &file) == 0;
    const std::string noMemory = "!!! SYSTEM IS OUT OF MEMORY !!!\n";
    if (r.out.find(noMemory) == std::string::npos) {
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(e2e::withoutHostTime(r.out), e2e::withoutHostTime(expected.out));
        if (c.writes) {
            ASSERT_TRUE(written);
            EXPECT_EQ(static_cast<uint64_t>(file.st_size), kLargeImage);
        }
        return;
    }
    // Out of memory: the reason of the copy that did not fit, nothing written.
    EXPECT_EQ(r.out.find(noMemory), 0u) << r.out;
    bool known = false;
    for (const auto& reason : c.outOfMemory)
        known = known || (r.exitCode == reason.first && r.out.find(reason.second) != std::string::npos);
    EXPECT_TRUE(known) << r.exitCode << "\n" << r.out;
    EXPECT_FALSE(written && c.writes);
}

const std::vector<std::pair<int, std::string>> kShowOutOfMemory = {
    {0, "Failed to upload the image CLI Version"}};
const std::vector<std::pair<int, std::string>> kGetOutOfMemory = {
    {255, "\nDescription = Failed to Allocate memory.\n"},
    {21, "\nDescription = Failed to upload the image \n"}};

INSTANTIATE_TEST_SUITE_P(
    HbaUploadRun, LargeImageRun,
    ::testing::Values(
        LargeImage{"ItShow", {"/c2", "show"}, 0, false, kShowOutOfMemory},
        LargeImage{"ItGetFirmware", {"/c2", "get", "firmware", "file=image.bin"}, 0, true, kGetOutOfMemory},
        LargeImage{"IrShow", {"/c3", "show"}, 1, false, kShowOutOfMemory},
        LargeImage{"IrGetBackup", {"/c3", "get", "fwbackup", "file=image.bin"}, 1, true, kGetOutOfMemory}),
    [](const ::testing::TestParamInfo<LargeImage>& info) { return std::string(info.param.name); });

} // namespace
