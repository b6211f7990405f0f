// An adapter's images within their bounds, through the binary: a download
// larger than the adapter's flash is refused by the adapter at its first
// piece and flashes nothing, and a world whose image passes its flash, or
// whose unfinished download passes the flash or holds more than its total,
// is refused by both stand-ins with the member's place.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/HbaFirmwareRun.h"

namespace {

using e2e::Kelvane;
using hbafw::Bytes;
using hbafw::Json;

const char kFwDownload[] = "0x00000009";
const uint32_t kImage = 64 << 10;

// The adapter's firmware (adapter 0 the IT one, 1 the IR one) made kImage
// bytes in a flash of as many, saved from it.
Bytes savedImage(Kelvane& k, int adapter) {
    Json world = Json::parse(k.world());
    world["adapters"][adapter]["images"]["firmware"]["size"] = kImage;
    world["adapters"][adapter]["images"]["flash"] = {{"size", kImage}};
    k.writeWorld(world.dump(1));
    auto r = k({adapter == 0 ? "/c2" : "/c3", "get", "firmware", "file=saved.bin"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    Bytes image = hbafw::readBytes(k.path("saved.bin"));
    EXPECT_EQ(image.size(), kImage);
    return image;
}

// The image as the flash check of its adapter takes it: on the IT adapter
// with the version header's signature words cleared, the last word keeping
// the words' sum at 0.
Bytes flashable(Bytes image, int adapter) {
    if (adapter != 0 || image.size() != kImage)
        return image;
    hbafw::makeFlashable(image);
    return image;
}

// The world's text with the adapters' reset counts taken out: what a
// refused download leaves as it was (the IT adapter is reset after it).
std::string withoutResets(const std::string& text) {
    Json world = Json::parse(text);
    for (Json& adapter : world["adapters"])
        adapter.erase("resets");
    return world.dump(1);
}

// The files beside the world that hold images.
std::vector<std::string> keptFiles(const Kelvane& k) {
    std::vector<std::string> out;
    const std::string prefix = k.worldPath() + ".image.";
    for (size_t size : {size_t(kImage), size_t(2 * kImage)}) {
        for (const char* member : {"firmware", "flashed.1"}) {
            for (int adapter : {0, 1}) {
                std::string name =
                    prefix + std::to_string(adapter) + "." + member + "." + std::to_string(size);
                if (support::exists(name))
                    out.push_back(name);
            }
        }
    }
    return out;
}

// Two copies of an image saved from the adapter (they still add up to 0)
// are twice its flash: the adapter refuses the download's first piece as a
// buffer it cannot have (0x0006), the tool answers "Flash failed.", the IT
// adapter is reset after it as after any refused download, and the adapter
// keeps its image. The image once, as large as the flash, flashes.
TEST(HbaImageBoundsRun, ADownloadLargerThanTheFlashFlashesNothing) {
    for (int adapter : {0, 1}) {
        const std::string ctrl = adapter == 0 ? "/c2" : "/c3";
        SCOPED_TRACE(ctrl);
        Kelvane k;
        hbafw::prepare(k);
        const Bytes saved = savedImage(k, adapter);
        const Bytes image = flashable(saved, adapter);
        Bytes twice = image;
        twice.insert(twice.end(), image.begin(), image.end());
        ASSERT_TRUE(hbafw::writeBytes(k.path("fw.bin"), image));
        ASSERT_TRUE(hbafw::writeBytes(k.path("twice.bin"), twice));
        const std::string before = k.world();
        const Json adapterBefore = Json::parse(before)["adapters"][adapter];
        k.clearJournal();
        auto r = k({ctrl, "download", "file=twice.bin", "noverchk", "J"});
        EXPECT_EQ(r.exitCode, 255) << r.out << r.err;
        Json status = hbafw::commandStatus(r);
        EXPECT_EQ(status["Status"], "Failure") << r.out;
        EXPECT_EQ(status["Description"], "Flash failed.\n") << r.out;
        std::vector<Json> pieces = hbafw::mpi(k, kFwDownload);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0]["totalImageSize"], 2 * kImage);
        EXPECT_EQ(pieces[0]["imageOffset"], 0);
        EXPECT_EQ(pieces[0]["iocStatus"], "0x00000006");
        EXPECT_FALSE(pieces[0].contains("assembled")) << pieces[0].dump();
        EXPECT_FALSE(pieces[0].contains("stored")) << pieces[0].dump();
        EXPECT_EQ(k.journal("RESET").size(), adapter == 0 ? 1u : 0u);
        const Json adapterAfter = Json::parse(k.world())["adapters"][adapter];
        EXPECT_EQ(adapterAfter.value("resets", 0), adapterBefore.value("resets", 0) + (adapter == 0 ? 1 : 0));
        EXPECT_TRUE(withoutResets(k.world()) == withoutResets(before));
        EXPECT_TRUE(keptFiles(k).empty());
        auto again = k({ctrl, "get", "firmware", "file=again.bin"});
        EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
        EXPECT_TRUE(hbafw::readBytes(k.path("again.bin")) == saved);

        auto flash = k({ctrl, "download", "file=fw.bin", "noverchk", "J"});
        EXPECT_EQ(flash.exitCode, 0) << flash.out << flash.err;
        EXPECT_EQ(hbafw::commandStatus(flash)["Description"], "Firmware Flash Successful") << flash.out;
        EXPECT_TRUE(Json::parse(k.world())["adapters"][adapter]["images"]["firmware"].value("hex", "") ==
                    hbafw::hex(image));
    }
}

std::string hexOf(size_t bytes) {
    return hbafw::hex(Bytes(bytes, 0x5A));
}

// A file beside the world of its size, sparse: a "kept" member's bytes.
void besideTheWorld(Kelvane& k, const std::string& name, off_t size) {
    const std::string path = k.worldPath() + "." + name;
    ASSERT_TRUE(simtest::writeFile(path, "", 0644));
    ASSERT_EQ(truncate(path.c_str(), size), 0) << path;
}

struct WorldRow {
    const char* what;
    std::function<void(Json&)> edit;
    // Files beside the world its "kept" members name, by name and size.
    std::vector<std::pair<std::string, off_t>> files;
    // The reason after the world's name; none for a world both take.
    std::string reason;
};

// Images past the flash (16 MiB in the default world), given by "kept" or
// by their hex, and unfinished downloads past the flash or holding more
// than their total: both stand-ins refuse the world (exit 26) with the
// member's place, and change nothing. At their bounds they take it.
TEST(HbaImageBoundsRun, AWorldWhoseImagesPassTheirBoundsIsRefusedWithTheirPlace) {
    const uint32_t flash = 16u << 20, kept = 2u << 20;
    const std::vector<WorldRow> rows = {
        {"a kept firmware of 32 MiB",
         [](Json& w) {
             w["adapters"][1]["images"]["firmware"] = {{"kept", 32u << 20}};
         },
         {{"image.1.firmware.33554432", 32 << 20}},
         "adapter 1: images: firmware: \"kept\" 33554432 is larger than the flash (16777216)"},
        {"a kept backup past a flash of 1 MiB",
         [](Json& w) {
             w["adapters"][0]["images"]["flash"]["size"] = 1 << 20;
             w["adapters"][0]["images"]["firmware"]["size"] = 4096;
             w["adapters"][0]["images"]["backup"] = {{"kept", 2u << 20}};
         },
         {{"image.0.backup.2097152", 2 << 20}},
         "adapter 0: images: backup: \"kept\" 2097152 is larger than the flash (1048576)"},
        {"a kept raw image past a flash of 1 MiB",
         [](Json& w) {
             w["adapters"][0]["images"]["flash"]["size"] = 1 << 20;
             w["adapters"][0]["images"]["firmware"]["size"] = 4096;
             w["adapters"][0]["images"]["raw"] = {{"21", {{"kept", 2u << 20}}}};
         },
         {{"image.0.raw.21.2097152", 2 << 20}},
         "adapter 0: images: raw: 21: \"kept\" 2097152 is larger than the flash (1048576)"},
        {"a firmware's hex past a flash of 4 KiB",
         [](Json& w) {
             w["adapters"][1]["images"]["flash"]["size"] = 4096;
             w["adapters"][1]["images"]["firmware"] = {{"hex", hexOf(4097)}};
         },
         {},
         "adapter 1: images: firmware: \"hex\" of 4097 bytes is larger than the flash (4096)"},
        {"an option ROM region's hex past a flash of 4 KiB",
         [](Json& w) {
             w["adapters"][0]["images"]["flash"]["size"] = 4096;
             w["adapters"][0]["images"]["firmware"]["size"] = 4096;
             w["adapters"][0]["images"]["optionRom"] = {{"hex", hexOf(5000)}};
         },
         {},
         "adapter 0: images: optionRom: \"hex\" of 5000 bytes is larger than the flash (4096)"},
        {"a raw image's hex past a flash of 4 KiB",
         [](Json& w) {
             w["adapters"][0]["images"]["flash"]["size"] = 4096;
             w["adapters"][0]["images"]["firmware"]["size"] = 4096;
             w["adapters"][0]["images"]["raw"] = {{"9", hexOf(4097)}};
         },
         {},
         "adapter 0: images: raw: \"9\" of 4097 bytes is larger than the flash (4096)"},
        {"an unfinished download of a total past the flash",
         [](Json& w) {
             w["adapters"][0]["flashed"] = {{"21", {{"total", (16u << 20) + 1}, {"hex", "00"}}}};
         },
         {},
         "adapter 0: flashed: 21: \"total\" 16777217 is larger than the flash (16777216)"},
        {"an unfinished download of a total past a flash of 64 KiB, on the IR adapter",
         [](Json& w) {
             w["adapters"][1]["images"]["flash"]["size"] = 65536;
             w["adapters"][1]["flashed"] = {{"1", {{"total", "0x10001"}, {"hex", "00"}}}};
         },
         {},
         "adapter 1: flashed: 1: \"total\" \"0x10001\" is larger than the flash (65536)"},
        {"an unfinished download holding 16 KiB of hex of its 100 bytes",
         [](Json& w) {
             w["adapters"][0]["flashed"] = {{"21", {{"total", 100}, {"hex", hexOf(16384)}}}};
         },
         {},
         "adapter 0: flashed: 21: \"hex\" of 16384 bytes is larger than its total (100)"},
        {"an unfinished download keeping 2 MiB of its 100 bytes",
         [](Json& w) {
             w["adapters"][1]["flashed"] = {{"21", {{"total", 100}, {"kept", 2u << 20}}}};
         },
         {{"image.1.flashed.21.2097152", 2 << 20}},
         "adapter 1: flashed: 21: \"kept\" 2097152 is larger than its total (100)"},
        {"an unfinished download holding bytes and no total",
         [](Json& w) {
             w["adapters"][0]["flashed"] = {{"21", {{"hex", "00"}}}};
         },
         {},
         "adapter 0: flashed: 21: \"hex\" of 1 bytes is larger than its total (0)"},
        // At their bounds.
        {"a kept firmware as large as the flash",
         [=](Json& w) {
             w["adapters"][1]["images"]["firmware"] = {{"kept", flash}};
         },
         {{"image.1.firmware.16777216", 16 << 20}},
         ""},
        {"a raw image's hex as large as a flash of 4 KiB",
         [](Json& w) {
             w["adapters"][0]["images"]["flash"]["size"] = 4096;
             w["adapters"][0]["images"]["firmware"]["size"] = 4096;
             w["adapters"][0]["images"]["raw"] = {{"9", hexOf(4096)}};
         },
         {},
         ""},
        {"an unfinished download of a total as large as the flash, holding all of it",
         [=](Json& w) {
             w["adapters"][0]["flashed"] = {{"21", {{"total", flash}, {"kept", flash}}}};
         },
         {{"image.0.flashed.21.16777216", 16 << 20}},
         ""},
        {"an unfinished download holding 16 KiB of hex of its 40000 bytes",
         [](Json& w) {
             w["adapters"][0]["flashed"] = {{"21", {{"total", 40000}, {"hex", hexOf(16384)}}}};
         },
         {},
         ""},
        {"an unfinished download keeping 2 MiB of its 3 MiB",
         [=](Json& w) {
             w["adapters"][1]["flashed"] = {{"1", {{"total", 3u << 20}, {"kept", kept}}}};
         },
         {{"image.1.flashed.1.2097152", 2 << 20}},
         ""},
    };
    for (const WorldRow& row : rows) {
        SCOPED_TRACE(row.what);
        Kelvane k;
        hbafw::prepare(k);
        Json world = Json::parse(k.world());
        row.edit(world);
        k.writeWorld(world.dump(1));
        for (const auto& file : row.files)
            besideTheWorld(k, file.first, file.second);
        if (::testing::Test::HasFatalFailure())
            return;
        if (row.reason.empty()) {
            for (const char* ctrl : {"/c0", "/c2", "/c3"}) {
                auto r = k({ctrl, "show", "J"});
                EXPECT_EQ(r.exitCode, 0) << ctrl << r.err;
                EXPECT_EQ(r.err, "") << ctrl;
            }
            continue;
        }
        const std::string text = k.world();
        struct stat before;
        ASSERT_EQ(stat(k.worldPath().c_str(), &before), 0);
        // The RAID stand-in and the adapters' refuse it alike.
        for (const char* ctrl : {"/c0", "/c2"}) {
            SCOPED_TRACE(ctrl);
            k.clearJournal();
            auto r = k({ctrl, "restart"});
            EXPECT_EQ(r.exitCode, 26) << r.out << r.err;
            EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "kelvane-sim: " + k.worldPath() + ": " + row.reason);
            EXPECT_TRUE(hbafw::mpi(k, kFwDownload).empty());
        }
        struct stat after;
        ASSERT_EQ(stat(k.worldPath().c_str(), &after), 0);
        EXPECT_TRUE(k.world() == text);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

} // namespace
