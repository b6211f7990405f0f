// Drive and enclosure firmware download through the binary: what goes to the
// controller and the devices (prepare records, offline mode, WRITE BUFFER and
// DOWNLOAD MICROCODE segments, waits), what the simulated devices keep, and
// the replies. Waits return at once and are journaled.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/ConfigWorld.h"
#include "tests/e2e/DriveTestWorld.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Json;
using e2e::Kelvane;

// SATA 252:0 (device 20), SAS 252:3 and 252:4 (devices 23 and 24); faults as given.
void writeWorld(Kelvane& k, const Json& faults = Json::array(), const Json& extra = Json::object()) {
    Json drives = Json::array(
        {e2e::sataDisk(20), e2e::disk(23, "unconfiguredGood"), e2e::disk(24, "unconfiguredGood")});
    for (auto& d : drives)
        for (auto& item : extra.items())
            if (d["deviceId"] == std::stoi(item.key()))
                d.update(item.value());
    e2e::writeSmallWorld(k, drives, Json::array(), Json::array());
    Json world = k.worldJson();
    world["faults"] = faults;
    k.writeWorld(world.dump());
    k.skipSleeps();
}

// An image of n bytes of a pattern, written into the run's folder.
std::vector<uint8_t> writeImage(Kelvane& k, const std::string& name, size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    std::ofstream(k.path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), n);
    return bytes;
}

// FNV-1a 64, as the simulated devices keep their images.
std::string digest(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes)
        h = (h ^ b) * 0x100000001b3ull;
    char text[24];
    snprintf(text, sizeof(text), "0x%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The download steps of a run, one short text each: "prepare dev=23 count=2 size=32769",
// "offline on", "3b 07 00 00 00 00 00 80 00 00 len=32768", "sleep 30".
std::vector<std::string> steps(Kelvane& k) {
    std::vector<std::string> out;
    for (auto& line : k.journal()) {
        const std::string name = line.value("name", "");
        const std::string opcode = line.value("opcode", "");
        if (opcode == "0x01130200") {
            std::string in = line["in"];
            auto byte = [&](int i) { return std::stoi(in.substr(3 * i, 2), nullptr, 16); };
            uint32_t size = byte(4) | (byte(5) << 8) | (byte(6) << 16) | (byte(7) << 24);
            uint32_t mbox0 = line["mbox"][0];
            std::string who = mbox0 == 0x00010001u   ? "parallel"
                              : mbox0 == 0x01010001u ? "parallel force"
                                                     : "dev=" + std::to_string(mbox0);
            out.push_back("prepare " + who + " count=" + std::to_string(byte(0)) + " size=" +
                          std::to_string(size) + (line["status"] == 0 ? "" : " -> " + line["status"].dump()));
        } else if (opcode == "0x01130100") {
            out.push_back(line["mbox"][0] == 1 ? "offline on" : "offline off");
        } else if (name == "QV_SCSI_PASSTHRU") {
            std::string cdb = line["cdb"];
            if (cdb.rfind("3b", 0) == 0 || cdb.rfind("a1", 0) == 0 || cdb.rfind("12", 0) == 0)
                out.push_back(cdb + " len=" + line["length"].dump());
        } else if (name == "sleep") {
            out.push_back("sleep " + line["seconds"].dump());
        }
    }
    return out;
}

Json deviceDownload(Kelvane& k, int deviceId) {
    Json world = k.worldJson();
    for (auto& d : world["controllers"][0]["drives"])
        if (d["deviceId"] == deviceId)
            return d.value("download", Json::object());
    return Json();
}

using Steps = std::vector<std::string>;

TEST(DriveFwRun, ChunkedImageToASasDrive) {
    Kelvane k;
    writeWorld(k);
    auto image = writeImage(k, "fw.bin", 32769);
    auto r = k({"/c0/e252/s3", "download", "src=fw.bin", "mode=7", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    Json rep = e2e::firstReply(r);
    EXPECT_EQ(rep["Command Status"]["Description"], "Firmware Download Succeeded.");
    EXPECT_EQ(steps(k), (Steps{"prepare dev=23 count=2 size=32769", "3b 07 00 00 00 00 00 80 00 00 len=32768",
                               "3b 07 00 00 80 00 00 00 01 00 len=1"}));
    EXPECT_EQ(deviceDownload(k, 23)["saved"], (Json{{"size", 32769}, {"digest", digest(image)}}));
}

// A drive whose information cannot be read keeps the name it was addressed
// by; the drive beside it is named and served as ever.
TEST(DriveFwRun, UnreadableDriveIsNamedAsAddressed) {
    Kelvane k;
    writeWorld(k, Json::array({{{"opcode", "0x02020000"}, {"mbox0", 23}, {"status", 12}}}));
    auto image = writeImage(k, "fw.bin", 4096);
    auto r = k({"/c0/e252/s3,4", "download", "src=fw.bin", "mode=7", "J"});
    EXPECT_EQ(r.exitCode, 255) << r.out;
    Json rows = e2e::firstReply(r)["Command Status"]["Detailed Status"];
    ASSERT_TRUE(rows.is_array()) << r.out;
    ASSERT_EQ(rows.size(), 2u) << r.out;
    EXPECT_EQ(rows[0]["Drive"], "/c0/e252/s3") << r.out;
    EXPECT_EQ(rows[0]["Status"], "Failure") << r.out;
    EXPECT_EQ(rows[1]["Drive"], "/c0/e252/s4") << r.out;
    EXPECT_EQ(rows[1]["Status"], "Success") << r.out;
    for (const std::string& step : steps(k))
        EXPECT_EQ(step.find("dev=23"), std::string::npos) << step;
    EXPECT_EQ(deviceDownload(k, 24)["saved"], (Json{{"size", 4096}, {"digest", digest(image)}}));
}

TEST(DriveFwRun, ForcedActivationDefersThenActivates) {
    Kelvane k;
    writeWorld(k);
    auto image = writeImage(k, "exp.bin", 32768);
    auto r = k({"/c0/e252", "download", "src=exp.bin", "forceactivate", "mode=7", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(e2e::firstReply(r)["Command Status"]["Description"],
              "Expander FW update is in progress. It takes several minutes to complete");
    EXPECT_EQ(steps(k),
              (Steps{"prepare dev=252 count=2 size=32768", "3b 0e 00 00 00 00 00 80 00 00 len=32768",
                     "3b 0f 00 00 00 00 00 00 00 00 len=0"}));
    Json encl = k.worldJson()["controllers"][0]["enclosures"][0]["download"];
    EXPECT_EQ(encl["saved"]["digest"], digest(image));
    EXPECT_EQ(encl["activations"], 1);
}

TEST(DriveFwRun, PrepareBusyIsRetriedElevenTimes) {
    struct Case {
        int busy;
        int exitCode;
        size_t sleeps;
    } cases[] = {{11, 255, 11}, {1, 0, 1}};
    for (const Case& c : cases) {
        Kelvane k;
        writeWorld(k, Json::array({{{"opcode", "0x01130200"}, {"busy", c.busy}, {"busyStatus", 50}}}));
        writeImage(k, "fw.bin", 4096);
        auto r = k({"/c0/e252/s3", "download", "src=fw.bin", "mode=7", "J"});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        size_t sleeps = 0;
        for (auto& s : steps(k))
            sleeps += s == "sleep 30";
        EXPECT_EQ(sleeps, c.sleeps);
        if (c.busy == 11) {
            EXPECT_EQ(e2e::firstReply(r)["Command Status"]["Detailed Status"][0]["ErrMsg"],
                      "MicroCode Update failed due to another microcode update in progress. Try again later");
            EXPECT_EQ(e2e::firstReply(r)["Command Status"]["Detailed Status"][0]["ErrCd"], 50);
        }
    }
}

TEST(DriveFwRun, DeferredDownloadAndActivationInOfflineMode) {
    Kelvane k;
    writeWorld(k);
    auto image = writeImage(k, "fw.bin", 40000);
    auto r = k({"/c0/e252/s0,3", "download", "src=fw.bin", "mode=E", "offline", "J"});
    EXPECT_EQ(r.exitCode, 255) << r.out;
    Json rows = e2e::firstReply(r)["Command Status"]["Detailed Status"];
    EXPECT_EQ(rows, Json::parse(R"([
        {"Drive": "/c0/e252/s0", "Status": "Failure", "ErrCd": 255,
         "ErrMsg": "ModeE PD FW Flash is not supported on SATA Drives."},
        {"Drive": "/c0/e252/s3", "Status": "Success", "ErrCd": 0, "ErrMsg": "-"}])"));
    EXPECT_EQ(steps(k), (Steps{"offline on", "3b 0e 00 00 00 00 00 80 00 00 len=32768",
                               "3b 0e 00 00 80 00 00 1c 40 00 len=7232", "offline off"}));
    Json held = deviceDownload(k, 23);
    EXPECT_EQ(held["deferred"]["digest"], digest(image));
    EXPECT_FALSE(held.contains("saved"));

    r = k({"/c0/e252/s3", "download", "mode=F", "offline", "delay=20", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(steps(k), (Steps{"offline on", "3b 0f 00 00 00 00 00 00 00 00 len=0", "sleep 20",
                               "12 00 00 00 ff 00 len=256", "offline off"}));
    EXPECT_EQ(deviceDownload(k, 23)["saved"]["digest"], digest(image));
}

TEST(DriveFwRun, OfflineModeIsLeftAfterEveryFailure) {
    struct Case {
        const char* name;
        Json faults;
        std::vector<std::string> args;
        Steps steps;
        size_t rows;
    } cases[] = {
        {"a failed chunk",
         Json::parse(R"([{"command": "QV_SCSI_PASSTHRU", "status": 46}])"),
         {"src=fw.bin", "mode=E", "offline"},
         {"offline on", "3b 0e 00 00 00 00 00 04 00 00 len=1024", "offline off"},
         1},
        {"a failed inquiry after the activation",
         Json::parse(R"([{"command": "QV_SCSI_PASSTHRU", "call": 3, "status": 12}])"),
         {"src=fw.bin", "mode=E", "offline", "activatenow"},
         {"offline on", "3b 0e 00 00 00 00 00 04 00 00 len=1024", "3b 0f 00 00 00 00 00 00 00 00 len=0",
          "sleep 15", "12 00 00 00 ff 00 len=256", "offline off"},
         1},
        {"a failed switch back is reported",
         Json::parse(R"([{"command": "QV_SCSI_PASSTHRU", "status": 46},
                         {"opcode": "0x01130100", "mbox0": 0, "status": 3}])"),
         {"src=fw.bin", "mode=E", "offline"},
         {"offline on", "3b 0e 00 00 00 00 00 04 00 00 len=1024", "offline off"},
         2},
    };
    for (const Case& c : cases) {
        Kelvane k;
        writeWorld(k, c.faults);
        writeImage(k, "fw.bin", 1024);
        std::vector<std::string> args = {"/c0/e252/s3", "download"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("J");
        auto r = k(args);
        EXPECT_NE(r.exitCode, 0) << c.name;
        EXPECT_EQ(steps(k), c.steps) << c.name;
        EXPECT_EQ(e2e::firstReply(r)["Command Status"]["Detailed Status"].size(), c.rows) << c.name << r.out;
    }
}

TEST(DriveFwRun, OnePieceImagesArePaddedToWholeBlocks) {
    Kelvane k;
    writeWorld(k);
    auto image = writeImage(k, "fw.bin", 1000);
    std::vector<uint8_t> padded = image;
    padded.resize(1024, 0);
    struct Case {
        const char* drive;
        const char* mode;
        int deviceId;
        Steps steps;
        std::string digest;
    } cases[] = {
        {"/c0/e252/s0",
         "mode=5",
         20,
         {"prepare dev=20 count=1 size=1024", "a1 0a 06 07 02 00 00 00 a0 92 00 00 len=1024"},
         digest(padded)},
        {"/c0/e252/s3",
         "mode=5",
         23,
         {"prepare dev=23 count=1 size=1024", "3b 05 00 00 00 00 00 03 e8 00 len=1024"},
         digest(image)},
        // A last chunk of a SATA drive that is not whole blocks is rounded up, not cut.
        {"/c0/e252/s0",
         "mode=7",
         20,
         {"prepare dev=20 count=1 size=1000", "a1 0a 06 03 02 00 00 00 a0 92 00 00 len=1024"},
         digest(padded)},
    };
    for (const Case& c : cases) {
        auto r = k({c.drive, "download", "src=fw.bin", c.mode, "J"});
        EXPECT_EQ(r.exitCode, 0) << c.drive << c.mode << r.out;
        EXPECT_EQ(steps(k), c.steps) << c.drive << c.mode;
        EXPECT_EQ(deviceDownload(k, c.deviceId)["saved"]["digest"], c.digest) << c.drive << c.mode;
    }
}

TEST(DriveFwRun, FilesThatCannotBeSentWhole) {
    Kelvane k;
    writeWorld(k);
    writeImage(k, "empty.bin", 0);
    // A file whose size the system states larger than what it reads (a
    // pseudo-file): the transfer stops before it sends a short chunk.
    const std::string pseudo = "/sys/kernel/mm/transparent_hugepage/enabled";
    struct Case {
        std::string src;
        std::string mode;
        std::string text;
        bool prepared;
    } cases[] = {
        {"empty.bin", "mode=7", "Empty File provided.", false},
        {"missing.bin", "mode=7", "File open failed.", false},
        {pseudo, "mode=7", "The image file could not be read whole.", true},
        {pseudo, "mode=5", "The image file could not be read whole.", true},
    };
    for (const Case& c : cases) {
        if (c.src == pseudo && support::readFile(pseudo).empty())
            continue;
        auto r = k({"/c0/e252/s3", "download", "src=" + c.src, c.mode, "J"});
        EXPECT_EQ(r.exitCode, 255) << c.src;
        EXPECT_EQ(e2e::firstReply(r)["Command Status"]["Detailed Status"][0]["ErrMsg"], c.text)
            << c.src << r.out;
        Steps sent = steps(k);
        EXPECT_EQ(sent.size(), c.prepared ? 1u : 0u) << c.src;
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].rfind("prepare", 0), 0u) << c.src;
        }
    }
}

TEST(DriveFwRun, OptionChecksComeBeforeAnyFirmwareCommand) {
    Kelvane k;
    writeWorld(k);
    writeImage(k, "fw.bin", 512);
    writeImage(k, "FW.DLP", 512);
    struct Case {
        std::vector<std::string> args;
        const char* description;
    } cases[] = {
        {{"/c0/e252/s3", "download", "src=fw.bin", "mode=6"}, "Unsupported mode."},
        {{"/c0/e252/s3", "download", "src=fw.bin", "mode=0"}, "Unsupported mode."},
        {{"/c0/e252/s3", "download", "src=fw.bin", "mode=E", "offline", "activatenow", "delay=0"},
         "Please enter a delay range between 1 and 300."},
        {{"/c0/e252/s3", "download", "src=fw.bin", "mode=E", "offline", "activatenow", "delay=301"},
         "Please enter a delay range between 1 and 300."},
        {{"/c0/e252/s3", "download", "src=FW.DLP"}, "This command is deprecated."},
        {{"/c0/e252/s0,3", "download", "src=fw.bin", "parallel"},
         "Mix of SAS and SATA drives in FW download is not allowed"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("J");
        auto r = k(args);
        EXPECT_EQ(r.exitCode, 255) << args[3];
        EXPECT_EQ(e2e::firstReply(r)["Command Status"]["Description"], c.description) << r.out;
        EXPECT_EQ(steps(k), Steps{}) << args[3];
    }
}

TEST(DriveFwRun, ParallelDownloadGoesToADriveOfTheMap) {
    Kelvane k;
    Json extra = {{"24", {{"downloadNotAllowed", true}}}};
    writeWorld(k, Json::array(), extra);
    auto image = writeImage(k, "fw.bin", 2000);
    auto r = k({"/c0/e252/s3,4", "download", "src=fw.bin", "parallel", "force", "J"});
    EXPECT_EQ(r.exitCode, 255) << r.out;
    Json rep = e2e::firstReply(r);
    EXPECT_EQ(rep["Command Status"]["Description"], "Drive Firmware Download Initiated");
    EXPECT_EQ(rep["Command Status"]["Detailed Status"][0]["ErrMsg"], "Operation not allowed.");
    Steps sent = steps(k);
    ASSERT_EQ(sent.size(), 12u);
    EXPECT_EQ(sent[9], "sleep 30");
    EXPECT_EQ(sent[10], "prepare parallel force count=1 size=2000");
    // Drive 24 stayed busy: the image goes to 23, the drive the map names.
    EXPECT_EQ(sent[11], "3b 07 00 00 00 00 00 07 d0 00 len=2000");
    Json world = k.worldJson()["controllers"][0];
    Json pending = world["firmwareDownload"]["pending"][0];
    EXPECT_EQ(pending["devices"], Json::parse("[23]"));
    EXPECT_EQ(deviceDownload(k, 23)["saved"]["digest"], digest(image));

    auto status = k({"/c0/e252/s3,4", "download", "status", "J"});
    EXPECT_EQ(status.exitCode, 0) << status.out;
    EXPECT_EQ(e2e::firstReply(status)["Response Data"]["Drive Firmware Download status"], Json::parse(R"([
        {"EID:Slot": "252:3", "DeviceID": 23, "RetCode": 0, "Description": "Success"},
        {"EID:Slot": "252:4", "DeviceID": 24, "RetCode": 255, "Description": "Firmware update not in progress"}])"));
}

TEST(DriveFwRun, DownloadStatusWithoutDownloads) {
    Kelvane k;
    writeWorld(k);
    auto r = k({"/c0/e252/s3", "download", "status", "J"});
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(e2e::firstReply(r)["Command Status"]["Description"], "Drive FW Update is not in progress");
}

TEST(DriveFwRun, EnclosuresAnswerOnceAfterTheLoop) {
    Kelvane k;
    writeWorld(k);
    writeImage(k, "exp.bin", 100);
    auto r = k({"/c0/e252,7", "download", "src=exp.bin", "J"});
    EXPECT_EQ(r.exitCode, 255) << r.out;
    Json rep = e2e::firstReply(r);
    EXPECT_EQ(rep["Command Status"]["Description"], "Firmware Download Failed.");
    EXPECT_EQ(rep["Command Status"]["Detailed Status"], Json::parse(R"([
        {"Drive": "/c0/e252", "Status": "Success", "ErrCd": 0, "ErrMsg": "-"},
        {"Drive": "/c0/e7", "Status": "Failure", "ErrCd": 255, "ErrMsg": "Invalid Enclosure Device ID."}])"));
    EXPECT_EQ(steps(k), (Steps{"prepare dev=252 count=1 size=100", "3b 07 00 00 00 00 00 00 64 00 len=100"}));
}

TEST(DriveFwRun, BusyDriveIsWaitedForTenTimes) {
    struct Case {
        Json notAllowed;
        size_t sleeps;
        bool prepared;
    } cases[] = {{true, 10, false}, {2, 2, true}};
    for (const Case& c : cases) {
        Kelvane k;
        writeWorld(k, Json::array(), {{"23", {{"downloadNotAllowed", c.notAllowed}}}});
        writeImage(k, "fw.bin", 512);
        auto r = k({"/c0/e252/s3", "download", "src=fw.bin", "mode=7", "J"});
        Steps sent = steps(k);
        size_t sleeps = 0;
        for (auto& s : sent)
            sleeps += s == "sleep 30";
        EXPECT_EQ(sleeps, c.sleeps);
        EXPECT_EQ(sent.size() > c.sleeps, c.prepared);
        if (!c.prepared) {
            EXPECT_EQ(r.exitCode, 255);
            EXPECT_EQ(e2e::firstReply(r)["Command Status"]["Detailed Status"][0]["ErrMsg"],
                      "Operation not allowed.");
        }
    }
}

} // namespace
