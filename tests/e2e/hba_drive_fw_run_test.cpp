// Drive firmware downloads behind an adapter (/c2/eX/sY download src=)
// through the binary: the pieces the drives take, the preparations, the
// mode-5 fallback, the deferred image and the refusals that send nothing.
#include "tests/e2e/HbaFirmwareRun.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using e2e::Kelvane;
using hbafw::Bytes;
using hbafw::Json;

const char kPrepare[] = "Entering ITDrEnFwCp::PrepareForPDFirmwareDownload";

Bytes image(size_t size) {
    Bytes b(size);
    uint32_t x = 0x12345678;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<uint8_t>(x >> 16);
    }
    return b;
}

// A folder with the default world, a debug log at level 3 and instant sleeps.
void start(Kelvane& k) {
    hbafw::prepare(k);
    k.writeSettings("DEBUGLEVEL=3\n");
    k.skipSleeps();
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The pieces a device of the first adapter took.
Json pieces(Kelvane& k, int handle) {
    const Json world = Json::parse(k.world());
    for (const Json& device : world["adapters"][0]["devices"]) {
        if (device.value("handle", 0) == handle)
            return device.contains("firmwareDownload") ? device["firmwareDownload"] : Json::object();
    }
    return Json();
}

std::vector<int> sleeps(Kelvane& k) {
    std::vector<int> out;
    for (const Json& line : k.journal("sleep"))
        out.push_back(line.value("seconds", -1));
    return out;
}

// 70,000 bytes to a SAS disk (handle 10): one preparation, three mode-07h
// pieces of 32768, 32768 and 4464 bytes at increasing offsets, each the
// file's bytes; mode 5 prepares twice and sends the whole image in one
// 16-byte CDB padded to whole blocks.
TEST(HbaDriveFwRun, ImageGoesToASasDiskInPiecesOrWhole) {
    Kelvane k;
    start(k);
    const Bytes file = image(70000);
    ASSERT_TRUE(hbafw::writeBytes(k.path("drive.bin"), file));
    auto r = k({"/c2/e3/s0", "download", "src=drive.bin", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    Json status = hbafw::commandStatus(r);
    EXPECT_EQ(status["Status"], "Success") << r.out;
    EXPECT_FALSE(status.contains("Detailed Status")) << r.out;
    EXPECT_EQ(count(k.debugLog(), kPrepare), 1u);
    std::vector<Json> sent = hbafw::scsi(k, "3b 07");
    const uint32_t lengths[] = {32768, 32768, 4464};
    ASSERT_EQ(sent.size(), 3u);
    Json taken = pieces(k, 10)["pieces"];
    ASSERT_EQ(taken.size(), 3u) << taken.dump();
    uint32_t offset = 0;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i]["dataLength"], lengths[i]);
        char cdb[64];
        std::snprintf(cdb, sizeof(cdb), "3b 07 00 %02x %02x %02x %02x %02x %02x 00", offset >> 16,
                      (offset >> 8) & 0xFF, offset & 0xFF, lengths[i] >> 16, (lengths[i] >> 8) & 0xFF,
                      lengths[i] & 0xFF);
        EXPECT_EQ(sent[i]["cdb"], cdb);
        EXPECT_EQ(taken[i]["offset"], offset);
        EXPECT_EQ(taken[i]["length"], lengths[i]);
        EXPECT_EQ(taken[i]["digest"], hbafw::digest(file.data() + offset, lengths[i]));
        offset += lengths[i];
    }
    EXPECT_TRUE(sleeps(k).empty());

    auto whole = k({"/c2/e3/s0", "download", "src=drive.bin", "mode=5", "J"});
    EXPECT_EQ(whole.exitCode, 0) << whole.out;
    EXPECT_EQ(count(k.debugLog(), kPrepare), 1u + 2u); // the log keeps the first run's line
    std::vector<Json> one = hbafw::scsi(k, "3b 05");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]["cdb"], "3b 05 00 00 00 00 01 11 70 00 00 00 00 00 00 00");
    EXPECT_EQ(one[0]["dataLength"], 70144);
    EXPECT_TRUE(hbafw::scsi(k, "3b 07").empty());
    EXPECT_EQ(pieces(k, 10)["pieces"].back()["digest"], hbafw::digest(file.data(), file.size()));
}

// A SATA drive (handle 12) gets DOWNLOAD MICROCODE in blocks; the last piece
// ends inside a block and goes out padded with zeros, not cut short.
TEST(HbaDriveFwRun, SataPiecesAreWholeBlocks) {
    Kelvane k;
    start(k);
    const Bytes file = image(70000);
    ASSERT_TRUE(hbafw::writeBytes(k.path("drive.bin"), file));
    auto r = k({"/c2/e3/s2", "download", "src=drive.bin", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::vector<Json> sent = hbafw::scsi(k, "a1 0a 06 03");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["cdb"], "a1 0a 06 03 40 00 00 00 a0 92 00 00");
    EXPECT_EQ(sent[1]["cdb"], "a1 0a 06 03 40 00 40 00 a0 92 00 00");
    EXPECT_EQ(sent[2]["cdb"], "a1 0a 06 03 09 00 80 00 a0 92 00 00");
    Json last = pieces(k, 12)["pieces"][2];
    Bytes padded(file.begin() + 65536, file.end());
    padded.resize(9 * 512, 0);
    EXPECT_EQ(last["length"], 4608);
    EXPECT_EQ(last["digest"], hbafw::digest(padded.data(), padded.size()));
}

// A piece the drive refuses: without a mode the drive is prepared again and
// downloaded in mode 5; with mode=7 the row tells the failure and nothing
// more goes to the drive.
TEST(HbaDriveFwRun, AFailedPieceFallsBackToModeFiveOnlyByDefault) {
    const Json refuseSecond = Json::parse(
        R"([{"function": 0, "match": "3b07", "call": 2, "scsiStatus": 2, "iocStatus": "0x0045"}])");
    Kelvane k;
    start(k);
    ASSERT_TRUE(hbafw::writeBytes(k.path("drive.bin"), image(70000)));
    hbafw::setFaults(k, refuseSecond);
    auto fallback = k({"/c2/e3/s0", "download", "src=drive.bin", "J"});
    EXPECT_EQ(fallback.exitCode, 0) << fallback.out;
    EXPECT_EQ(hbafw::scsi(k, "3b 07").size(), 2u);
    EXPECT_EQ(hbafw::scsi(k, "3b 05").size(), 1u);
    EXPECT_EQ(count(k.debugLog(), kPrepare), 2u);

    hbafw::setFaults(k, refuseSecond);
    auto r = k({"/c2/e3/s0", "download", "src=drive.bin", "mode=7", "J"});
    EXPECT_EQ(r.exitCode, 255) << r.out;
    Json rows = hbafw::commandStatus(r)["Detailed Status"];
    ASSERT_EQ(rows.size(), 1u) << r.out;
    EXPECT_EQ(rows[0]["Drive"], "/c2/e3/s0");
    EXPECT_EQ(rows[0]["Status"], "Failure");
    EXPECT_EQ(rows[0]["ErrMsg"], "PD firmware download failed.");
    EXPECT_NE(rows[0]["ErrCd"], 0);
    EXPECT_EQ(hbafw::scsi(k, "3b 07").size(), 2u);
    EXPECT_TRUE(hbafw::scsi(k, "3b 05").empty());
}

// Mode E over a SAS and a SATA drive with activatenow: the SAS drive takes
// the deferred pieces and the activation, the SATA drive gets its row. Mode
// E alone leaves the image deferred until mode F activates it.
TEST(HbaDriveFwRun, DeferredImageAndItsActivation) {
    Kelvane k;
    start(k);
    const Bytes file = image(40000);
    ASSERT_TRUE(hbafw::writeBytes(k.path("drive.bin"), file));
    auto both = k({"/c2/e3/s0,2", "download", "src=drive.bin", "mode=E", "offline", "activatenow", "J"});
    EXPECT_EQ(both.exitCode, 255) << both.out;
    Json rows = hbafw::commandStatus(both)["Detailed Status"];
    ASSERT_EQ(rows.size(), 1u) << both.out;
    EXPECT_EQ(rows[0]["Drive"], "/c2/e3/s2");
    EXPECT_EQ(rows[0]["ErrMsg"], "ModeE PD FW Flash is not supported on SATA Drives.");
    std::vector<Json> deferred = hbafw::scsi(k, "3b 0e");
    ASSERT_EQ(deferred.size(), 2u);
    EXPECT_EQ(deferred[1]["cdb"], "3b 0e 00 00 80 00 00 1c 40 00");
    EXPECT_EQ(hbafw::scsi(k, "3b 0f").size(), 1u);
    Json sas = pieces(k, 10);
    EXPECT_EQ(sas["deferred"], false);
    EXPECT_EQ(sas["activations"], 1);
    EXPECT_EQ(sas["pieces"][1]["digest"], hbafw::digest(file.data() + 32768, 40000 - 32768));
    EXPECT_TRUE(pieces(k, 12).empty());

    auto saved = k({"/c2/e3/s1", "download", "src=drive.bin", "mode=E", "offline", "J"});
    EXPECT_EQ(saved.exitCode, 0) << saved.out;
    EXPECT_EQ(pieces(k, 11)["deferred"], true);
    auto activated = k({"/c2/e3/s1", "download", "mode=F", "offline", "J"});
    EXPECT_EQ(activated.exitCode, 0) << activated.out;
    EXPECT_EQ(pieces(k, 11)["deferred"], false);
    EXPECT_TRUE(sleeps(k).empty()); // modes E and F do not wait
}

// Option refusals end the command before any drive is touched, and so does
// a source without bytes: an empty file, a device, a link to an empty file.
TEST(HbaDriveFwRun, RefusedOptionsSendNothing) {
    Kelvane k;
    start(k);
    ASSERT_TRUE(hbafw::writeBytes(k.path("drive.bin"), image(1000)));
    ASSERT_TRUE(hbafw::writeBytes(k.path("empty.bin"), {}));
    ASSERT_EQ(symlink((k.worldPath() + ".lock").c_str(), k.path("lock.bin").c_str()), 0);
    ASSERT_TRUE(support::readFile(k.worldPath() + ".lock").empty());
    const struct {
        std::vector<std::string> args;
        const char* description;
    } cases[] = {
        {{"/c2/e3/s0", "download", "mode=F", "offline", "delay=0"},
         "Please enter a delay range between 1 and 300."},
        {{"/c2/e3/s0", "download", "src=drive.bin", "mode=E", "offline", "activatenow", "delay=301"},
         "Please enter a delay range between 1 and 300."},
        {{"/c2/e3/s0", "download", "src=drive.bin", "mode=6"}, "Unsupported mode."},
        {{"/c2/e3/s0", "download"}, "File option is missing"},
        {{"/c2/e3/s0", "download", "src=drive.bin", "parallel"}, "Unsupported command for IT controller"},
        {{"/c2/e3", "download", "src=drive.bin"}, "Un-supported command"},
        {{"/c2/e3/s0", "download", "src=empty.bin"}, "Empty File provided."},
        {{"/c2/e3/s0", "download", "src=empty.bin", "mode=5"}, "Empty File provided."},
        {{"/c2/e3/s0", "download", "src=/dev/zero"}, "Empty File provided."},
        {{"/c2/e3/s0", "download", "src=lock.bin", "mode=E", "offline"}, "Empty File provided."},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("J");
        std::string line;
        for (const std::string& a : args)
            line += a + " ";
        SCOPED_TRACE(line);
        auto r = k(args);
        EXPECT_EQ(r.exitCode, 255) << r.out;
        EXPECT_EQ(hbafw::commandStatus(r)["Description"], c.description) << r.out;
        EXPECT_TRUE(hbafw::scsi(k, "3b").empty());
        EXPECT_TRUE(hbafw::scsi(k, "a1").empty());
        EXPECT_EQ(r.err.find("Starting microcode update"), std::string::npos);
    }
    EXPECT_EQ(count(k.debugLog(), kPrepare), 0u) << "no download was prepared";
    // The accepted edges of the delay.
    for (const char* delay : {"delay=1", "delay=300"}) {
        auto r = k({"/c2/e3/s0", "download", "mode=F", "offline", delay, "J"});
        EXPECT_EQ(r.exitCode, 0) << delay << r.out;
    }
}

} // namespace
