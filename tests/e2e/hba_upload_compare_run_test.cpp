// Image upload (/c2 get <kind> file=) and version compare (/c2 compare ...)
// on an adapter through the binary.
#include "tests/e2e/HbaFirmwareRun.h"

#include <dirent.h>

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

} // namespace
