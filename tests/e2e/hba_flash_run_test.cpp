// The adapter firmware flash (/c2 download file=) through the binary: the
// image goes to the adapter whole when it passes the checks, and every
// refusal leaves the adapter without a single flash request.
#include "tests/e2e/HbaFirmwareRun.h"

namespace {

using e2e::Kelvane;
using hbafw::Bytes;
using hbafw::Json;

const char kFwDownload[] = "0x00000009";

// The adapter's running image, made flashable: signature words that pass the
// IT mask test, the major version and NVDATA of the version header at 0x100,
// the last word making the words add up to 0.
Bytes flashable(Kelvane& k, uint8_t major, uint16_t nvdata) {
    auto r = k({"/c2", "get", "firmware", "file=running.bin"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Bytes image = hbafw::readBytes(k.path("running.bin"));
    EXPECT_GE(image.size(), 0x400u);
    if (image.size() < 0x400)
        return image;
    image[0x117] = major;
    hbafw::put16(image, 0x11A, nvdata);
    hbafw::makeFlashable(image);
    return image;
}

std::string flashedImage(Kelvane& k) {
    Json adapter = Json::parse(k.world())["adapters"][0];
    return adapter["images"]["firmware"].value("hex", "");
}

// The running firmware is 24.0.1.0 with NVDATA 24.0: an image of the same
// major goes out whole, the adapter is reset after it unless noreset is
// honoured, and the adapter then holds the file's bytes.
TEST(HbaFlashRun, AValidImageIsFlashedWhole) {
    const struct {
        const char* label;
        uint8_t major;
        std::vector<std::string> extra;
        size_t resets;
    } cases[] = {
        {"same major", 0x18, {}, 1},
        {"upgrade with noreset", 0x19, {"noreset"}, 0},
        {"downgrade allowed by noverchk", 0x17, {"noverchk"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Kelvane k;
        hbafw::prepare(k);
        Bytes image = flashable(k, c.major, 0x1800);
        ASSERT_TRUE(hbafw::writeBytes(k.path("fw.bin"), image));
        std::vector<std::string> args = {"/c2", "download", "file=fw.bin"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        args.push_back("J");
        auto r = k(args);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        Json status = hbafw::commandStatus(r);
        EXPECT_EQ(status["Status"], "Success") << r.out;
        EXPECT_EQ(status["Description"], "Firmware Flash Successful") << r.out;
        EXPECT_NE(r.err.find("Downloading image.Please wait..."), std::string::npos) << r.err;
        EXPECT_FALSE(hbafw::mpi(k, kFwDownload).empty());
        EXPECT_EQ(k.journal("RESET").size(), c.resets);
        EXPECT_EQ(flashedImage(k), hbafw::hex(image));
    }
}

// An image saved from an adapter flashes back as it is, on the IT adapter
// (/c2) and the integrated-RAID one (/c3): it passes the tool's signature
// and checksum checks and the library's (the IR library's NVDATA signature
// and product-ID record among them). No cut of it flashes, inside an
// extended image or past the last one, although every byte after the NVDATA
// image is zero and the cut still sums to 0: it holds less than its header
// claims. A refused cut sends no download and the adapter keeps its image.
TEST(HbaFlashRun, ASavedImageFlashesBackWholeAndNoCutOfIt) {
    const char kSize[] = "Invalid Flash Image Size";
    const char kChecksum[] = "The image checksum is invalid.";
    const struct {
        int adapter;
        size_t cut;
        const char* description;
        int exitCode;
    } cuts[] = {
        {0, 600, kChecksum, 255}, // inside the supported-devices image
        {0, 1000, kSize, 17},     // inside the NVDATA image
        {0, 1025, kSize, 17},     // one byte past the last extended image
        {0, 4096, kSize, 17},     {0, 8191, kSize, 17}, {1, 1000, kSize, 17},
        {1, 1025, kSize, 17},     {1, 4000, kSize, 17}, {1, 8191, kSize, 17},
    };
    for (int adapter : {0, 1}) {
        const std::string ctrl = adapter == 0 ? "/c2" : "/c3";
        SCOPED_TRACE(ctrl);
        Kelvane k;
        hbafw::prepare(k);
        auto saved = k({ctrl, "get", "firmware", "file=fw.bin"});
        ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
        Bytes image = hbafw::readBytes(k.path("fw.bin"));
        ASSERT_EQ(image.size(), 8192u);
        for (const auto& c : cuts) {
            if (c.adapter != adapter)
                continue;
            SCOPED_TRACE(c.cut);
            ASSERT_TRUE(hbafw::writeBytes(k.path("cut.bin"), Bytes(image.begin(), image.begin() + c.cut)));
            auto r = k({ctrl, "download", "file=cut.bin", "noverchk", "J"});
            EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
            Json status = hbafw::commandStatus(r);
            EXPECT_EQ(status["Status"], "Failure") << r.out;
            EXPECT_EQ(status["Description"], c.description) << r.out;
            EXPECT_TRUE(hbafw::mpi(k, kFwDownload).empty());
            auto again = k({ctrl, "get", "firmware", "file=again.bin"});
            EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
            EXPECT_EQ(hbafw::readBytes(k.path("again.bin")), image);
        }
        auto r = k({ctrl, "download", "file=fw.bin", "noverchk", "J"});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        Json status = hbafw::commandStatus(r);
        EXPECT_EQ(status["Status"], "Success") << r.out;
        EXPECT_EQ(status["Description"], "Firmware Flash Successful") << r.out;
        EXPECT_FALSE(hbafw::mpi(k, kFwDownload).empty());
        Json flashed = Json::parse(k.world())["adapters"][adapter]["images"]["firmware"];
        EXPECT_EQ(flashed.value("hex", ""), hbafw::hex(image));
    }
}

// An IR image whose NVDATA was made for another device is still refused,
// before any flash request.
TEST(HbaFlashRun, AnIrImageForAnotherDeviceIsRefused) {
    Kelvane k;
    hbafw::prepare(k);
    Json world = Json::parse(k.world());
    world["adapters"][1]["images"]["firmware"]["nvdataRecord"] = {{"deviceId", "0x0096"}};
    k.writeWorld(world.dump(1));
    ASSERT_EQ(k({"/c3", "get", "firmware", "file=other.bin"}).exitCode, 0);
    auto r = k({"/c3", "download", "file=other.bin", "noverchk", "J"});
    EXPECT_EQ(r.exitCode, 11) << r.out;
    EXPECT_EQ(hbafw::commandStatus(r)["Description"], "Invalid Flash Image NVDATA") << r.out;
    EXPECT_TRUE(hbafw::mpi(k, kFwDownload).empty());
}

// Every refusal of the tool: the text, exit code 255 and no flash request.
TEST(HbaFlashRun, RefusalsSendNoFlashRequest) {
    Kelvane k;
    hbafw::prepare(k);
    const Bytes same = flashable(k, 0x18, 0x1800);
    Bytes oskelWithoutCbb(0x400, 0);
    hbafw::put32(oskelWithoutCbb, 0, 0xEB000042);
    Bytes badSum = same;
    badSum[0x300] ^= 0x01;
    const struct {
        const char* label;
        Bytes image;
        std::vector<std::string> extra;
        const char* description;
    } cases[] = {
        {"empty file", {}, {}, "File read failed."},
        {"signature word without CBB", oskelWithoutCbb, {}, "The image signature is invalid."},
        {"forced host boot", same, {"forcehcb"}, "ForceHCB option is unsupported in this platform."},
        {"checksum", badSum, {}, "The image checksum is invalid."},
        {"downgrade",
         flashable(k, 0x17, 0x1800),
         {},
         "The image file has older version than that of the controller. The firmware is not flashed."},
        // The reset rules come before the version rule.
        {"downgrade, noverchk noreset",
         flashable(k, 0x17, 0x1800),
         {"noverchk", "noreset"},
         "noreset option is not allowed during firmware downgrade"},
        {"older NVDATA, noreset",
         flashable(k, 0x18, 0x17FF),
         {"noreset"},
         "NVDATA mismatch found.noreset option is not allowed"},
        {"CPLD on another board", same, {"cpld"}, "CPLD download is un-supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(hbafw::writeBytes(k.path("fw.bin"), c.image));
        std::vector<std::string> args = {"/c2", "download"};
        if (c.extra.size() == 1 && c.extra[0] == "cpld")
            args.push_back("cpld");
        args.push_back("file=fw.bin");
        for (const std::string& extra : c.extra) {
            if (extra != "cpld")
                args.push_back(extra);
        }
        args.push_back("J");
        auto r = k(args);
        EXPECT_EQ(r.exitCode, 255) << r.out;
        Json status = hbafw::commandStatus(r);
        EXPECT_EQ(status["Status"], "Failure") << r.out;
        EXPECT_EQ(status["Description"], c.description) << r.out;
        EXPECT_TRUE(hbafw::mpi(k, kFwDownload).empty());
    }
    auto missing = k({"/c2", "download", "file=absent.bin", "J"});
    EXPECT_EQ(hbafw::commandStatus(missing)["Description"],
              "\nFile doesn't exists or not a regular file. Name absent.bin.\n\n");
    EXPECT_TRUE(hbafw::mpi(k, kFwDownload).empty());
}

// An adapter whose information cannot be read from the start of the run is
// not flashed, noverchk or not: the look-up of the adapter already fails and
// the download sends it nothing. (The refusal of the flash itself, when only
// its own information read fails, is a processor test.)
TEST(HbaFlashRun, AnAdapterWithoutInformationIsNotFlashed) {
    Kelvane k;
    hbafw::prepare(k);
    ASSERT_TRUE(hbafw::writeBytes(k.path("fw.bin"), flashable(k, 0x17, 0x1800)));
    const std::string before = flashedImage(k);
    for (bool noverchk : {false, true}) {
        SCOPED_TRACE(noverchk ? "noverchk" : "checked");
        hbafw::setFaults(k, hbafw::startInfoFault());
        std::vector<std::string> args = {"/c2", "download", "file=fw.bin"};
        if (noverchk)
            args.push_back("noverchk");
        args.push_back("J");
        auto r = k(args);
        EXPECT_EQ(r.exitCode, 255) << r.out;
        Json status = hbafw::commandStatus(r);
        EXPECT_EQ(status["Status"], "Failure") << r.out;
        EXPECT_EQ(status["Description"], "Failed to get controller information") << r.out;
        EXPECT_TRUE(hbafw::mpi(k, kFwDownload).empty());
        EXPECT_EQ(flashedImage(k), before);
    }
}

// The library's answers as the flash reports them.
TEST(HbaFlashRun, LibraryStatusesHaveTheirTexts) {
    const struct {
        const char* label;
        Json faults;
        int exitCode;
        const char* status;
        const char* description;
    } cases[] = {
        {"power cycle notice", Json::parse(R"([{"function": 9, "call": 1, "logInfo": "0x30010412"}])"), 0,
         "Success",
         "CRITICAL! Flash successful. Please power cycle the system for the changes to take effect"},
        // The exit code is the status's low byte.
        {"adapter busy", Json::parse(R"([{"function": 9, "call": 1, "iocStatus": 2}])"), 2, "Failure",
         "Controller is busy. Please retry after sometime"},
        {"other refusal", Json::parse(R"([{"function": 9, "call": 1, "iocStatus": 7}])"), 255, "Failure",
         "Flash failed.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Kelvane k;
        hbafw::prepare(k);
        ASSERT_TRUE(hbafw::writeBytes(k.path("fw.bin"), flashable(k, 0x18, 0x1800)));
        hbafw::setFaults(k, c.faults);
        auto r = k({"/c2", "download", "file=fw.bin", "J"});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        Json status = hbafw::commandStatus(r);
        EXPECT_EQ(status["Status"], c.status) << r.out;
        EXPECT_EQ(status["Description"], c.description) << r.out;
    }
}

// A package whose component type the library does not know: the tool's
// checks pass (signature, byte sum, a newer package version), the library
// refuses it (0x8113) before anything is written.
TEST(HbaFlashRun, APackageTheLibraryRefusesIsAFailedFlash) {
    Kelvane k;
    hbafw::prepare(k);
    Bytes package(128, 0);
    hbafw::put32(package, 0, 0x5ABC1234);
    hbafw::put32(package, 4, 0x5ADE5678);
    package[8] = 1;                    // first generation
    hbafw::put16(package, 14, 0x1900); // package 25.0, newer than the adapter's 24.0
    package[52] = 1;                   // one component
    package[56] = 7;                   // of a type no flash knows
    hbafw::put32(package, 56 + 4, 72); // at 72
    hbafw::put32(package, 56 + 8, 32); // of 32 bytes
    uint8_t sum = 0;
    for (uint8_t b : package)
        sum = static_cast<uint8_t>(sum + b);
    package[127] = static_cast<uint8_t>(0u - sum);
    ASSERT_TRUE(hbafw::writeBytes(k.path("pkg.bin"), package));
    auto r = k({"/c2", "download", "file=pkg.bin", "J"});
    EXPECT_EQ(r.exitCode, 255) << r.out;
    Json status = hbafw::commandStatus(r);
    EXPECT_EQ(status["Status"], "Failure") << r.out;
    EXPECT_EQ(status["Description"], "Flash failed.\n") << r.out;
    EXPECT_TRUE(hbafw::mpi(k, kFwDownload).empty());
}

// The generation of the world's writes: the first 8 bytes of its write lock
// (little endian), raised by every write of the simulator.
uint64_t generation(const Kelvane& k) {
    std::string bytes = simtest::readFile(k.worldPath() + ".write.lock");
    uint64_t value = 0;
    for (size_t i = 0; i < 8 && i < bytes.size(); ++i)
        value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    return value;
}

// The IR adapter's (/c3) firmware of a size, saved from it into fw.bin, with
// a flash that holds it.
Bytes savedIrImage(Kelvane& k, uint32_t size, uint32_t flash) {
    Json world = Json::parse(k.world());
    world["adapters"][1]["images"]["firmware"]["size"] = size;
    world["adapters"][1]["images"]["flash"] = {{"size", flash}};
    k.writeWorld(world.dump(1));
    auto r = k({"/c3", "get", "firmware", "file=fw.bin"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return hbafw::readBytes(k.path("fw.bin"));
}

// The IR adapter's firmware as a run uploads it.
Bytes uploadedIrImage(Kelvane& k) {
    auto r = k({"/c3", "get", "firmware", "file=again.bin"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return hbafw::readBytes(k.path("again.bin"));
}

// The FW_UPLOAD lines of the firmware's pieces (image type 0 or 1, 16 KiB
// each).
std::vector<Json> firmwarePieces(const Kelvane& k) {
    std::vector<Json> out;
    for (const Json& line : hbafw::mpi(k, "0x00000012")) {
        if (line.value("imageType", -1) <= 1 && line.value("delivered", 0u) == 16384u)
            out.push_back(line);
    }
    return out;
}

// An upload builds its image once for the world it read, not once for each
// piece: every piece of a 1 MiB firmware (64 of 16 KiB) is answered from one
// build, and so is the flashed image the next run reads back.
TEST(HbaFlashRun, AnUploadBuildsItsImageOncePerReadOfTheWorld) {
    Kelvane k;
    hbafw::prepare(k);
    k.clearJournal();
    Bytes image = savedIrImage(k, 1 << 20, 16 << 20);
    ASSERT_EQ(image.size(), 1u << 20);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the built image" : "the flashed image");
        std::vector<Json> pieces = firmwarePieces(k);
        ASSERT_EQ(pieces.size(), 64u);
        EXPECT_GE(pieces[0].value("builds", 0u), 1u);
        for (const Json& line : pieces)
            EXPECT_EQ(line["builds"], pieces[0]["builds"]) << line.dump();
        if (run == 1)
            break;
        auto flash = k({"/c3", "download", "file=fw.bin", "noverchk"});
        ASSERT_EQ(flash.exitCode, 0) << flash.out << flash.err;
        k.clearJournal();
        EXPECT_TRUE(uploadedIrImage(k) == image);
    }
}

// A download costs what its pieces carry: no piece of a 4 MiB image (256 of
// 16 KiB) reads back the pieces before it, only the last writes, the image
// once, and the run writes the world twice (the image, and the reset that
// runs it), however many pieces it sends. The image is larger than the
// world keeps as hex: it lies beside the world, which stays small, and the
// next run reads it back.
TEST(HbaFlashRun, ADownloadWritesItsImageOnce) {
    Kelvane k;
    hbafw::prepare(k);
    Bytes image = savedIrImage(k, 4 << 20, 16 << 20);
    ASSERT_EQ(image.size(), 4u << 20);
    k.clearJournal();
    uint64_t before = generation(k);
    auto r = k({"/c3", "download", "file=fw.bin", "noverchk", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(hbafw::commandStatus(r)["Description"], "Firmware Flash Successful") << r.out;
    std::vector<Json> pieces = hbafw::mpi(k, kFwDownload);
    ASSERT_EQ(pieces.size(), 256u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i]["readBack"], 0);
        EXPECT_EQ(pieces[i]["assembled"], 16384 * (i + 1));
        EXPECT_EQ(pieces[i].value("stored", 0u), i + 1 == pieces.size() ? 4u << 20 : 0u);
    }
    EXPECT_EQ(k.journal("RESET").size(), 1u);
    EXPECT_EQ(generation(k) - before, 2u);
    Json firmware = Json::parse(k.world())["adapters"][1]["images"]["firmware"];
    EXPECT_EQ(firmware, Json({{"kept", 4 << 20}}));
    EXPECT_EQ(hbafw::readBytes(k.worldPath() + ".image.1.firmware.4194304"), image);
    EXPECT_LT(k.world().size(), 1u << 20);
    EXPECT_TRUE(uploadedIrImage(k) == image);
}

// A flashed image the world file could not hold as hex (90 MiB, 270 MiB of
// hex against the file's 256 MiB): the next runs take the world, the reset
// runs the image's version, and an upload answers with its bytes.
TEST(HbaFlashRun, AFlashTheWorldFileCannotHoldIsTakenByTheNextRun) {
    Kelvane k;
    hbafw::prepare(k);
    const uint32_t size = 90 << 20;
    Bytes image = savedIrImage(k, size, 96 << 20);
    ASSERT_EQ(image.size(), size);
    // Version 20.0.2.0 in both headers, the checksum keeping the sum at 0.
    for (size_t at : {size_t(0x14), size_t(0x114)})
        hbafw::put32(image, at, 0x14000200);
    uint32_t checksum = static_cast<uint32_t>(image[0x10] | image[0x11] << 8 | image[0x12] << 16) |
                        static_cast<uint32_t>(image[0x13]) << 24;
    hbafw::put32(image, 0x10, checksum - 2 * 0x100);
    ASSERT_TRUE(hbafw::writeBytes(k.path("fw.bin"), image));
    auto r = k({"/c3", "download", "file=fw.bin", "noverchk", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(hbafw::commandStatus(r)["Description"], "Firmware Flash Successful") << r.out;
    EXPECT_LT(k.world().size(), 1u << 20);
    auto show = k({"/c3", "show"});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.err, "");
    EXPECT_NE(show.out.find("FW Version = 20.00.02.00\n"), std::string::npos) << show.out;
    EXPECT_TRUE(uploadedIrImage(k) == image);
}

// A download stopped by the adapter after 100 pieces (1.6 MiB, more than
// the world keeps as hex) leaves its pieces beside the world, named by its
// "flashed" member; the next run takes that world, and a download that
// finishes removes them.
TEST(HbaFlashRun, AnUnfinishedDownloadBesideTheWorldIsTakenByTheNextRun) {
    Kelvane k;
    hbafw::prepare(k);
    Bytes image = savedIrImage(k, 4 << 20, 16 << 20);
    Json world = Json::parse(k.world());
    world["adapters"][1]["faults"] = Json::parse(R"([{"function": 9, "call": 101, "iocStatus": 2}])");
    k.writeWorld(world.dump(1));
    auto r = k({"/c3", "download", "file=fw.bin", "noverchk", "J"});
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    const uint32_t taken = 100 * 16384;
    std::vector<Json> pieces = hbafw::mpi(k, kFwDownload);
    ASSERT_EQ(pieces.size(), 101u);
    EXPECT_EQ(pieces.back()["stored"], taken);
    Json flashed = Json::parse(k.world())["adapters"][1]["flashed"];
    EXPECT_EQ(flashed, Json({{"1", {{"total", 4 << 20}, {"kept", taken}}}}));
    const std::string pieceFile = k.worldPath() + ".image.1.flashed.1." + std::to_string(taken);
    EXPECT_EQ(hbafw::readBytes(pieceFile), Bytes(image.begin(), image.begin() + taken));
    world = Json::parse(k.world());
    world["adapters"][1].erase("faults");
    k.writeWorld(world.dump(1));
    auto show = k({"/c3", "show"});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.err, "");
    auto flash = k({"/c3", "download", "file=fw.bin", "noverchk", "J"});
    EXPECT_EQ(flash.exitCode, 0) << flash.out << flash.err;
    EXPECT_FALSE(Json::parse(k.world())["adapters"][1].contains("flashed"));
    EXPECT_FALSE(support::exists(pieceFile));
    EXPECT_EQ(hbafw::readBytes(k.worldPath() + ".image.1.firmware.4194304"), image);
}

} // namespace
