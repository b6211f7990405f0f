// Controller firmware flash, flash erase and firmware transform through the
// binary against small worlds: the transfer the controller receives (close,
// open, pieces by offset, flash) compared with the image file, the retries
// and their waits, the checks that keep an image from being sent, and the
// replies and exit codes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/commands/flash/FlashImageBuilder.h"
#include "tests/e2e/DriveTestWorld.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Json;
using e2e::Kelvane;
using flashtest::Bytes;
using flashtest::Part;
using Steps = std::vector<std::string>;

// The tests compare image versions with this one part by part as numbers: 5.260.02-3959 is newer
// and 5.9.0 is older, since 9 is less than 260, although a text comparison would say the opposite.
const char* const kAppVersion = "5.260.02-3958";

// Controller 0 runs APP 5.260.02-3958 of the first signature word; online
// update and force flash are supported.
void writeWorld(Kelvane& k, const Json& faults = Json::array(), const Json& transfer = Json::object(),
                const std::string& package = "") {
    // The two flags are what permits ResetNow and force in the tests below. The signature word
    // must be the one that images carry by default, otherwise they would be refused before their
    // version is looked at.
    Json info = {{"imageCheckWord", fwimage::kComponentSignatures[0]},
                 {"imageComponent", Json::array({{{"name", "APP"}, {"version", kAppVersion}}})},
                 {"packageVersion", package},
                 {"flags", Json::array({"adapterOperations2.supportResetNow",
                                        "adapterOperations3.supportForceFlash"})}};
    Json controller = {{"id", 0}, {"info", info}};
    // The transfer object is how a test scripts the simulated controller, for example to change
    // the file when the transfer is opened. Without a script the key is left out.
    if (!transfer.empty())
        controller["flashTransfer"] = transfer;
    Json world = {{"format", 1}, {"controllers", Json::array({controller})}, {"faults", faults}};
    k.writeWorld(world.dump());
    // A refused open is followed by waits of 30 seconds, three in a row. They still appear in the
    // journal, where steps finds them, but the test does not have to sit through them.
    k.skipSleeps();
}

// The default size is four pieces of 32768 bytes. The fields not set here keep their defaults; a
// test that needs another tag, signature or environment changes the returned part before it builds
// the image.
Part app(const std::string& version, uint32_t size = 131072) {
    Part p;
    p.version = version;
    p.size = size;
    return p;
}

Bytes writeImage(Kelvane& k, const std::string& name, const Bytes& bytes) {
    // The file goes into the run's own folder, so the command can name it without a path.
    // Returning the bytes lets a test compare them later with what the controller received.
    flashtest::writeImage(k.path(name), bytes);
    return bytes;
}

std::string digest(const Bytes& bytes, size_t from, size_t count) {
    // This is the 64-bit FNV-1a hash: xor with the byte first, then multiply, with overflow
    // wrapping as intended. It has to match the digest that the simulated controller writes, down
    // to the 16 padded hex digits. The caller must keep from + count within the bytes, as nothing
    // is checked here.
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = from; i < from + count; ++i)
        h = (h ^ bytes[i]) * 0x100000001b3ull;
    char text[24];
    snprintf(text, sizeof(text), "0x%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The flash transfer's commands and the waits, one short text each:
// "close", "open 131072 -> 15", "download 0 32768", "flash 0x100", "sleep 30".
Steps steps(Kelvane& k) {
    Steps out;
    // Journal lines with other opcodes are dropped, so reads made along the way do not disturb the
    // comparison. What remains keeps its order, which is the point of most tests here.
    for (auto& line : k.journal()) {
        const std::string opcode = line.value("opcode", "");
        // Success adds nothing and a failure adds its status, so an open answered with 15 reads
        // "open 131072 -> 15".
        std::string status =
            line.value("status", 0) == 0 ? "" : " -> " + std::to_string(line.value("status", 0));
        if (line.value("name", "") == "sleep")
            out.push_back("sleep " + line["seconds"].dump());
        else if (opcode == "0x010F0400")
            out.push_back("close" + status);
        else if (opcode == "0x010F0100")
            out.push_back("open " + line["mbox"][0].dump() + status);
        else if (opcode == "0x010F0200")
            out.push_back("download " + line["mbox"][0].dump() + " " + line["length"].dump() + status);
        else if (opcode == "0x010F0300") {
            // The flash word is shown in hex because its bits carry the options: 0x1 with ResetNow
            // and 0x100 with force.
            char word[16];
            snprintf(word, sizeof(word), "0x%x", line["mbox"][0].get<uint32_t>());
            out.push_back(std::string("flash ") + word + status);
        }
    }
    return out;
}

Json transferState(Kelvane& k) {
    // Falls back to an empty object when the controller has no transfer state, so callers can look
    // up a key without checking first.
    return k.worldJson()["controllers"][0].value("flashTransfer", Json::object());
}

// The pieces the controller kept, checked against the file they came from.
void expectPiecesOf(Kelvane& k, const Bytes& file) {
    Json pieces = transferState(k)["pieces"];
    // The pieces must join without gap or overlap from offset 0, so each offset is compared with
    // the sum of the lengths before it.
    size_t at = 0;
    for (auto& piece : pieces) {
        size_t length = piece["length"];
        EXPECT_EQ(piece["offset"], at);
        // Has to stop the helper, because the digest below would otherwise read past the end of
        // the file. An assertion like this one is possible only in a function that returns void.
        ASSERT_LE(at + length, file.size());
        EXPECT_EQ(piece["digest"], digest(file, at, length)) << "piece at " << at;
        at += length;
    }
    // Catches missing pieces at the end, and also an empty list, for which the sum stays 0.
    EXPECT_EQ(at, file.size());
}

Json reply(const simtest::RunResult& r) {
    return e2e::firstReply(r);
}

TEST(FlashRun, ANewerImageIsSentInPiecesAndFlashed) {
    Kelvane k;
    writeWorld(k);
    Bytes file = writeImage(k, "fw.rom", flashtest::image({app("5.260.02-3959")}));
    auto r = k({"/c0", "download", "file=fw.rom", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    Json rep = reply(r);
    EXPECT_EQ(rep["Command Status"]["Status"], "Success");
    EXPECT_EQ(rep["Command Status"]["Description"],
              "F/W Flash Completed. Please reboot the system for the changes to take effect");
    // The extra parentheses are needed: without them the macro would take the commas between the
    // braces for separators of its own arguments.
    EXPECT_EQ(rep["Response Data"],
              (Json{{"Current FW version", kAppVersion}, {"New FW version", "5.260.02-3959"}}));
    // 131072 bytes make exactly four pieces, so the last one is full and no empty piece may follow
    // it. A successful flash ends the sequence, with no close after it.
    EXPECT_EQ(steps(k), (Steps{"close", "open 131072", "download 0 32768", "download 32768 32768",
                               "download 65536 32768", "download 98304 32768", "flash 0x0"}));
    expectPiecesOf(k, file);
    EXPECT_EQ(transferState(k)["flashed"]["complete"], true);
}

TEST(FlashRun, ModuleImageOfAnOddSizeAndItsProgress) {
    Kelvane k;
    writeWorld(k);
    // 100000 is not a multiple of the piece size: three pieces cover 98304 bytes, and the last
    // must carry the remaining 1696 and not a padded 32768.
    Part module = app("1.0", 100000);
    module.tag = "ZVMC";
    Bytes file = writeImage(k, "cache.rom", flashtest::image({module}));
    auto r = k({"/c0", "download", "file=cache.rom", "fwtype=1", "noverchk"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(steps(k), (Steps{"close", "open 100000", "download 0 32768", "download 32768 32768",
                               "download 65536 32768", "download 98304 1696", "flash 0x0"}));
    // The progress goes by pieces and not by bytes: after the third piece 98304 of the 100000
    // bytes are sent, while the line says 15 %. The run is made without J, as the progress belongs
    // to the text output.
    expectPiecesOf(k, file);
    // One progress line per piece at most: 5, 10, 15 and 20 %.
    EXPECT_NE(r.out.find("\r5 %  Download Completed\r10 %  Download Completed\r15 %  Download "
                         "Completed\r20 %  Download Completed\rDownload Completed.     \n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Flashing image to adapter...\n"), std::string::npos);
    // A module image has no firmware version to compare with the controller's, so the version rows
    // must not appear.
    EXPECT_EQ(r.out.find("New FW version"), std::string::npos);
}

TEST(FlashRun, VersionChecks) {
    struct Case {
        const char* name;
        Part image;
        std::vector<std::string> options;
        std::string package; // of the controller
        bool flashed;
        Json data; // the Response Data of a flashed image
    };
    Part same = app(kAppVersion);
    Part older = app("5.9.0");
    Part olderWithPackage = app("5.9.0");
    // The package version has to be found by its key, not by its position, which is why another
    // entry stands before it.
    olderWithPackage.env = {"BUILD=1", "PACKAGE=24.21.0-0084"};
    Part samePackage = app("9.9.9");
    samePackage.env = {"PACKAGE=24.21.0-0083"};
    // Where both sides have a package version, that one decides: older firmware passes with
    // package 0084 over 0083, and newer firmware is refused with the same package. Equal versions
    // count as not newer. With noverchk the image is flashed and no versions are reported.
    const std::vector<Case> cases = {
        {"same version", same, {}, "", false, Json()},
        {"same version, noverchk", same, {"noverchk"}, "", true, Json()},
        {"older firmware, newer package",
         olderWithPackage,
         {},
         "24.21.0-0083",
         true,
         Json{{"Current package version", "24.21.0-0083"}, {"New package version", "24.21.0-0084"}}},
        {"newer firmware, same package", samePackage, {}, "24.21.0-0083", false, Json()},
        {"older, both checks off", older, {"noverchk", "nosigchk"}, "", true, Json()},
    };
    for (const Case& c : cases) {
        Kelvane k;
        writeWorld(k, Json::array(), Json::object(), c.package);
        Part image = c.image;
        // The case with two options is the one with nosigchk. It gets a foreign signature, so its
        // success shows that the signature check was really skipped. A new row with two options
        // would be given that signature as well.
        if (c.options.size() == 2)
            image.signature = fwimage::kComponentSignatures[5];
        writeImage(k, "fw.rom", flashtest::image({image}));
        std::vector<std::string> args = {"/c0", "download", "file=fw.rom"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("J");
        auto r = k(args);
        Json rep = reply(r);
        if (!c.flashed) {
            EXPECT_EQ(r.exitCode, 255) << c.name;
            EXPECT_EQ(rep["Command Status"]["Description"],
                      "The image file has older version than or same as that on the controller. The "
                      "controller is not flashed")
                << c.name;
            // Not even the close that opens a transfer may have been sent, so a refused image
            // leaves the controller untouched.
            EXPECT_TRUE(steps(k).empty()) << c.name;
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << c.name << r.out;
        EXPECT_EQ(transferState(k)["flashed"]["complete"], true) << c.name;
        if (c.data.is_null()) {
            EXPECT_FALSE(rep.contains("Response Data")) << c.name << rep.dump();
        } else {
            EXPECT_EQ(rep["Response Data"], c.data) << c.name;
        }
    }
}

TEST(FlashRun, RefusalsBeforeAnythingIsSent) {
    struct Case {
        std::vector<std::string> args;
        Bytes image;
        // Null means that only the absence of transfer commands is checked; the exit code of such
        // a row is then not looked at.
        const char* description;
        int exitCode;
    };
    Part other = app("9.0");
    other.signature = fwimage::kComponentSignatures[3];
    // The two zero-filled files differ by one byte and fail at different points: 65537 bytes do
    // not get past the validation of the file and end with 17, while 65536 bytes do and are then
    // refused for their content with 255.
    const std::vector<Case> cases = {
        {{"fwtype=2"}, flashtest::image({app("9.0")}), nullptr, 0}, // a module flash: another command
        {{"fwtype=7"}, flashtest::image({app("9.0")}), "Invalid FW Type", 255},
        {{"fwtype=3"}, flashtest::image({app("9.0")}), "Unsupported Command.", 255},
        {{}, Bytes(65537, 0), "Failed to validate Image file fw.rom", 17},
        {{}, Bytes(65536, 0), "The image file is invalid!!!", 255},
        {{}, flashtest::image({other}), "checkword not matched. Image file is invalid!!!", 255},
        {{"bios"}, flashtest::image({app("9.0")}), "Un-supported command", 255},
    };
    for (const Case& c : cases) {
        Kelvane k;
        writeWorld(k);
        writeImage(k, "fw.rom", c.image);
        std::vector<std::string> args = {"/c0", "download"};
        // The word bios selects another kind of download and has to come before file=, whereas the
        // other options follow it.
        if (c.args.size() == 1 && c.args[0] == "bios")
            args.push_back("bios");
        args.push_back("file=fw.rom");
        for (const std::string& a : c.args)
            if (a != "bios")
                args.push_back(a);
        args.push_back("J");
        auto r = k(args);
        EXPECT_TRUE(steps(k).empty()) << c.args.size();
        if (!c.description)
            continue;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.description;
        EXPECT_EQ(reply(r)["Command Status"]["Description"], c.description);
    }
}

TEST(FlashRun, OpenRetriesThenStopsWithoutAClose) {
    struct Case {
        int status;
        const char* description;
    };
    const Case cases[] = {
        {15, "Flash download is already in progress. Stop!!!"},
        {84, "Controller has preserved cache for offline or missing VD's."},
        {14, "Firmware Failed to Allocate Memory for Flash. Stop!!!"},
    };
    for (const Case& c : cases) {
        Kelvane k;
        // The fault has no call number, so each of the three attempts fails the same way.
        writeWorld(k, Json::array({{{"opcode", "0x010F0100"}, {"status", c.status}}}));
        writeImage(k, "fw.rom", flashtest::image({app("9.0")}));
        auto r = k({"/c0", "download", "file=fw.rom"});
        // The firmware's status becomes the exit code, so a script can tell a transfer already in
        // progress, 15, from preserved cache, 84.
        EXPECT_EQ(r.exitCode, c.status) << r.out;
        const std::string open = "open 131072 -> " + std::to_string(c.status);
        // A wait follows each failed open, including the last. No close comes at the end, because
        // the controller never opened a transfer for this run.
        EXPECT_EQ(steps(k), (Steps{"close", open, "sleep 30", open, "sleep 30", open, "sleep 30"}));
        size_t retries = 0;
        for (size_t at = r.out.find("Controller FLASH Open Failed. Retrying...\n"); at != std::string::npos;
             at = r.out.find("Controller FLASH Open Failed. Retrying...\n", at + 1))
            ++retries;
        EXPECT_EQ(retries, 3u);
        EXPECT_NE(r.out.find(std::string("Description = ") + c.description), std::string::npos) << r.out;
    }
}

// Once the pieces are with the controller, a refused flash must be followed by a close, or the
// transfer would stay open and stand in the way of the next attempt.
TEST(FlashRun, FlashRefusalsCloseTheTransfer) {
    struct Case {
        int status;
        std::vector<std::string> options;
        std::string suffix; // after the firmware's text
        uint32_t mbox;      // of the flash command
        int exitCode;
    };
    const std::vector<Case> cases = {
        {158, {}, ", Try force.", 0x0, 158},
        {158, {"force"}, ".", 0x100, 158},
        {104, {}, ", Try force.", 0x0, 104},
    };
    for (const Case& c : cases) {
        Kelvane k;
        writeWorld(k, Json::array({{{"opcode", "0x010F0300"}, {"status", c.status}}}));
        writeImage(k, "fw.rom", flashtest::image({app("9.0", 65536)}));
        std::vector<std::string> args = {"/c0", "download", "file=fw.rom"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("J");
        auto r = k(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        char flash[48];
        snprintf(flash, sizeof(flash), "flash 0x%x -> %d", c.mbox, c.status);
        EXPECT_EQ(steps(k),
                  (Steps{"close", "open 65536", "download 0 32768", "download 32768 32768", flash, "close"}));
        const std::string text = reply(r)["Command Status"]["Description"];
        // Guards the substr below, whose start would wrap around to a huge value if the text were
        // shorter than the suffix.
        ASSERT_GE(text.size(), c.suffix.size());
        EXPECT_EQ(text.substr(text.size() - c.suffix.size()), c.suffix) << text;
        // Some text must stand before the suffix, so a status without a message of its own would
        // fail here.
        EXPECT_GT(text.size(), c.suffix.size());
    }
}

TEST(FlashRun, ShutdownAndOnlineUpdateReplies) {
    {
        Kelvane k;
        // Status 153 is not an error: the image is accepted, the exit code is 0, and the reply
        // asks for a shutdown where it usually asks for a reboot.
        writeWorld(k, Json::array({{{"opcode", "0x010F0300"}, {"status", 153}}}));
        writeImage(k, "fw.rom", flashtest::image({app("9.0", 65536)}));
        auto r = k({"/c0", "download", "file=fw.rom", "J"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(reply(r)["Command Status"]["Description"],
                  "F/W Flash Completed. Please shutdown the system for the changes to take effect");
    }
    {
        Kelvane k;
        writeWorld(k);
        writeImage(k, "fw.rom", flashtest::image({app("9.0", 65536)}));
        auto r = k({"/c0", "download", "file=fw.rom", "ResetNow", "J"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(reply(r)["Command Status"]["Description"], "F/W Flash Completed.");
        // With ResetNow the restart is part of the flash command itself, as bit 0x1, so nothing
        // follows it and the reply no longer asks for a reboot.
        EXPECT_EQ(steps(k).back(), "flash 0x1");
        EXPECT_EQ(transferState(k)["flashed"]["resetNow"], true);
    }
    {
        Kelvane k;
        // Status 105 refuses the online update. It is treated as a failure: the exit code is 105
        // and the transfer is closed.
        writeWorld(k, Json::array({{{"opcode", "0x010F0300"}, {"status", 105}}}));
        writeImage(k, "fw.rom", flashtest::image({app("9.0", 65536)}));
        auto r = k({"/c0", "download", "file=fw.rom", "ResetNow", "J"});
        EXPECT_EQ(r.exitCode, 105);
        EXPECT_EQ(
            reply(r)["Command Status"]["Description"],
            "Online FW update is not possible.Please reboot the system for the changes to take effect\n");
        EXPECT_EQ(steps(k).back(), "close");
    }
}

TEST(FlashRun, ForceSupportLostBetweenTheReadsClosesTheTransfer) {
    Kelvane k;
    // The controller offers force when the run begins and withdraws it at the open. The support is
    // thus checked again after the pieces are sent and before the flash, and the transfer is
    // closed without a flash command.
    writeWorld(k, Json::array(), Json{{"dropForceOnOpen", true}});
    writeImage(k, "fw.rom", flashtest::image({app("9.0", 65536)}));
    auto r = k({"/c0", "download", "file=fw.rom", "force", "J"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(reply(r)["Command Status"]["Description"], "FW force flash is not supported");
    EXPECT_EQ(steps(k), (Steps{"close", "open 65536", "download 0 32768", "download 32768 32768", "close"}));
}

TEST(FlashRun, AFileThatChangesDuringTheTransferIsNeverFlashed) {
    // The image is 131072 bytes long when it is checked. At the open it shrinks to 100000 or grows
    // by a single byte to 131073; the growth matters as much, since the pieces read so far would
    // all look complete.
    for (long size : {100000L, 131073L}) {
        Kelvane k;
        writeWorld(k, Json::array(), Json{{"resizeOnOpen", {{"path", k.path("fw.rom")}, {"size", size}}}});
        writeImage(k, "fw.rom", flashtest::image({app("9.0")}));
        auto r = k({"/c0", "download", "file=fw.rom"});
        EXPECT_EQ(r.exitCode, 255) << size;
        EXPECT_NE(r.out.find("File Read Error!!!!!!"), std::string::npos) << r.out;
        Steps s = steps(k);
        // The list must not be empty before back is used on it.
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.back(), "close") << size;
        // Looks for a step that begins with flash; rfind with position 0 compares the start of the
        // text only.
        for (const std::string& step : s)
            EXPECT_EQ(step.rfind("flash", 0), std::string::npos) << size;
        EXPECT_FALSE(transferState(k).contains("flashed"));
    }
}

TEST(FlashRun, AFailedPieceClosesTheTransfer) {
    Kelvane k;
    // Only the second piece fails. The exit code is 255 and not the firmware's 3, unlike a refused
    // open or flash, which pass their status on.
    writeWorld(k, Json::array({{{"opcode", "0x010F0200"}, {"call", 2}, {"status", 3}}}));
    writeImage(k, "fw.rom", flashtest::image({app("9.0")}));
    auto r = k({"/c0", "download", "file=fw.rom", "J"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(reply(r)["Command Status"]["Description"], "Failed to Download Flash. Stop!!!");
    EXPECT_EQ(steps(k),
              (Steps{"close", "open 131072", "download 0 32768", "download 32768 32768 -> 3", "close"}));
}

TEST(FlashRun, FlashEraseReportsTheBadBlocks) {
    Kelvane k;
    Json world = {
        {"format", 1},
        {"controllers",
         Json::array({{{"id", 0}, {"settings", {{"flash", {{"sizeMiB", 8192}, {"badBlocks", 12}}}}}}})},
        {"faults", Json::array()}};
    k.writeWorld(world.dump());
    auto r = k({"/c0", "flasherase", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json status = reply(r)["Command Status"];
    EXPECT_EQ(status["Status"], "Success");
    EXPECT_EQ(status["Description"], "Flash Erase Completed. Please reboot the system.");
    // The count of 12 comes from the world's flash settings, so the reply has to read it from the
    // controller and cannot answer with a fixed number.
    EXPECT_EQ(status["Detailed Status"],
              Json::array({{{"Ctrl", 0}, {"Property", "Bad Block Count"}, {"Value", 12}}}));
    EXPECT_EQ(k.worldJson()["controllers"][0]["settings"]["flashErased"], true);

    // The same command without J, to check the table form. The spaces in the expected text are the
    // column widths.
    auto text = k({"/c0", "flasherase"});
    EXPECT_NE(text.out.find("   0 Bad Block Count    12 "), std::string::npos) << text.out;
}

TEST(FlashRun, FlashEraseFailuresAndRefusal) {
    {
        Kelvane k;
        k.writeWorld(e2e::plainWorld(1, R"([{"opcode": "0x010F0600", "status": 3}])"));
        auto r = k({"/c0", "flasherase", "J"});
        EXPECT_EQ(r.exitCode, 3);
        Json status = reply(r)["Command Status"];
        EXPECT_EQ(status["Status"], "Failure");
        EXPECT_EQ(
            status["Detailed Status"],
            Json::array({{{"Ctrl", 0}, {"Status", "Failed"}, {"Ctrl_Oper", "Flash Erase"}, {"ErrCd", 3}}}));
    }
    {
        Kelvane k;
        // The failing command is not the erase but another one, 0x01010000. What matters is that
        // no erase is sent then; the reply itself is not checked.
        k.writeWorld(e2e::plainWorld(1, R"([{"opcode": "0x01010000", "status": 3}])"));
        k({"/c0", "flasherase", "J"});
        EXPECT_TRUE(k.dcmds("0x010F0600").empty());
    }
}

TEST(FlashRun, TransformAnswersWithItsRow) {
    Kelvane k;
    k.writeWorld(e2e::plainWorld(1));
    auto r = k({"/c0", "transform", "iHX", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json status = reply(r)["Command Status"];
    EXPECT_EQ(status["Status"], "Success");
    EXPECT_EQ(
        status["Detailed Status"],
        Json::array({{{"Ctrl", 0},
                      {"Status", "Success"},
                      {"Ctrl_Oper", "Firmware Downgrade Completed. Please Shutdown the system and remove "
                                    "Memory Module to boot into iHX."}}}));
    // Read back from the world, so the Success row is backed by a change in the controller and not
    // just by the text.
    EXPECT_EQ(k.worldJson()["controllers"][0]["settings"]["transformed"], true);

    // A separate instance, because the first world has already been transformed. The status 4 has
    // to arrive as ErrCd and as the exit code.
    Kelvane failing;
    failing.writeWorld(e2e::plainWorld(1, R"([{"opcode": "0x01190000", "status": 4}])"));
    auto f = failing({"/c0", "transform", "iHX", "J"});
    EXPECT_EQ(f.exitCode, 4);
    EXPECT_EQ(reply(f)["Command Status"]["Detailed Status"],
              Json::array(
                  {{{"Ctrl", 0}, {"Status", "Failed"}, {"Ctrl_Oper", "Firmware Downgrade"}, {"ErrCd", 4}}}));
}

// Controller 0 with an energy pack whose module reports the version given.
void writeModuleWorld(Kelvane& k, const std::string& packVersion, uint32_t memoryMb = 512,
                      const Json& faults = Json::array()) {
    // The module version belongs to the energy pack and not to the firmware information, so this
    // world gives no component versions. The signature word again matches the default of the
    // images.
    Json info = {{"imageCheckWord", fwimage::kComponentSignatures[0]},
                 {"memorySize", memoryMb},
                 {"flags", Json::array({"adapterOperations2.supportResetNow"})}};
    Json pack = {{"type", 6}, {"design", {{"deviceName", "VEK-EP05"}, {"moduleVersion", packVersion}}}};
    Json controller = {{"id", 0}, {"info", info}, {"energyPack", pack}};
    Json world = {{"format", 1}, {"controllers", Json::array({controller})}, {"faults", faults}};
    k.writeWorld(world.dump());
    k.skipSleeps();
}

Json flashDetails(const simtest::RunResult& r) {
    return reply(r)["Response Data"]["Flash Details"];
}

// The versions are passed as text because their absence has two forms: a dash in rows for a
// refused image or for the VPD, and an empty string for a plain component.
Json detailRow(const std::string& status, const std::string& image, const std::string& module, int errCd) {
    return {{"Image_Name", "BQMI"},
            {"Status", status},
            {"ImageVersion", image},
            {"ModuleVersion", module},
            {"ErrCd", errCd}};
}

TEST(ModuleFlashRun, FirmwareThenVpdThenRestart) {
    Kelvane k;
    writeModuleWorld(k, "ABCDE-05");
    // The module is kept in a variable because its flashLength is needed below to work out what
    // the controller should have received.
    flashtest::Module m;
    Bytes file = writeImage(k, "gg.rom", flashtest::moduleImage(m));
    auto r = k({"/c0", "download", "file=gg.rom", "fwtype=2", "ResetNow", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(reply(r)["Command Status"]["Status"], "Success");
    EXPECT_EQ(flashDetails(r), Json::array({detailRow("Firmware updated", "ABCDE-07", "ABCDE-05", 0),
                                            detailRow("VPD updated", "-", "-", 0)}));
    // The firmware part is 40000 bytes, 32768 plus 7232, and the VPD behind it is not part of the
    // transfer. The flash word stays 0x0 despite ResetNow: for a module the restart is a command
    // of its own, sent after the VPD update.
    EXPECT_EQ(steps(k),
              (Steps{"close", "open 40000", "download 0 32768", "download 32768 7232", "flash 0x0"}));
    // The firmware part under its rewritten header, then the VPD after it.
    expectPiecesOf(k, flashtest::moduleFirmwareSent(file, m.flashLength));
    Json vpd = transferState(k)["vpd"];
    EXPECT_EQ(vpd["length"], 64);
    // Everything from byte 40000 to the end is the VPD, 64 bytes here. It is turned into the
    // spaced hex text that the world file uses, with no space before the first byte.
    Bytes expectedVpd(file.begin() + 40000, file.end());
    std::string hex;
    for (size_t i = 0; i < expectedVpd.size(); ++i) {
        char two[4];
        snprintf(two, sizeof(two), i ? " %02x" : "%02x", expectedVpd[i]);
        hex += two;
    }
    EXPECT_EQ(vpd["data"], hex);
    auto vpdCalls = k.dcmds("0x010EE101");
    ASSERT_EQ(vpdCalls.size(), 1u);
    // The last mailbox word is the VPD length and has to agree with the 64 bytes stored.
    EXPECT_EQ(vpdCalls[0]["mbox"], (Json::array({0x00015205, 0, 64})));
    auto restarts = k.dcmds("0x01050000");
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0]["mbox"][0], 0x100);
}

TEST(ModuleFlashRun, WithoutResetNowARebootIsAskedAndNoRestartSent) {
    Kelvane k;
    writeModuleWorld(k, "ABCDE-05");
    writeImage(k, "gg.rom", flashtest::moduleImage(flashtest::Module()));
    auto r = k({"/c0", "download", "file=gg.rom", "fwtype=2", "J"});
    EXPECT_EQ(r.exitCode, 0);
    // The row says that a reboot is required, since the new firmware does not run until then; the
    // absence of the restart command shows that the tool did not start one by itself.
    EXPECT_EQ(flashDetails(r)[0]["Status"], "Firmware updated, reboot required");
    EXPECT_TRUE(k.dcmds("0x01050000").empty());
}

TEST(ModuleFlashRun, APlainComponentIsFlashedWhole) {
    Kelvane k;
    writeModuleWorld(k, "ABCDE-05");
    flashtest::Module m;
    // A plain component has no VPD, so the file is 40000 bytes and is sent unchanged. That is why
    // the pieces are compared with the file itself and not with a rewritten header.
    m.plain = true;
    m.vpdLength = 0;
    Bytes file = writeImage(k, "gg.rom", flashtest::moduleImage(m));
    auto r = k({"/c0", "download", "file=gg.rom", "fwtype=2", "ResetNow", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(steps(k),
              (Steps{"close", "open 40000", "download 0 32768", "download 32768 7232", "flash 0x0"}));
    expectPiecesOf(k, file);
    EXPECT_EQ(flashDetails(r), Json::array({detailRow("Firmware updated", "", "", 0)}));
    EXPECT_TRUE(k.dcmds("0x010EE101").empty());
    // ResetNow was given, yet no restart follows a plain component, in contrast to a module with a
    // VPD.
    EXPECT_TRUE(k.dcmds("0x01050000").empty());
}

TEST(ModuleFlashRun, ImagesThatAreRefused) {
    struct Case {
        const char* name;
        Bytes image;
        std::vector<std::string> options;
        const char* status; // of the row; null: flashed
    };
    flashtest::Module other;
    other.signature = fwimage::kComponentSignatures[2];
    flashtest::Module vpdPastEnd;
    Bytes cut = flashtest::moduleImage(vpdPastEnd);
    // The header now claims 65 bytes of VPD while 64 follow the firmware, so the claim ends one
    // byte past the file: 40000 + 65 against 40064.
    imagetest::put32(cut, fwimage::kModuleVpdLength, 65);
    Bytes two = flashtest::moduleImage(flashtest::Module());
    Bytes second = flashtest::moduleImage(flashtest::Module());
    two.insert(two.end(), second.begin(), second.end());
    // The first component's size is set to 40064, its firmware plus its VPD, so that the second
    // one is found right behind it. Without this the file would not be seen as two components.
    imagetest::put32(two, fwimage::kCompSize, 40064);
    const std::vector<Case> cases = {
        {"two components", two, {}, "Invalid Image"},
        {"another board", flashtest::moduleImage(other), {}, "Invalid Check Word"},
        {"another board, nosigchk", flashtest::moduleImage(other), {"nosigchk"}, nullptr},
        {"VPD past the end", cut, {}, "Invalid Image"},
    };
    for (const Case& c : cases) {
        Kelvane k;
        writeModuleWorld(k, "ABCDE-05");
        writeImage(k, "gg.rom", c.image);
        std::vector<std::string> args = {"/c0", "download", "file=gg.rom", "fwtype=2"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("J");
        auto r = k(args);
        // The nosigchk row uses the same foreign image as the row before it, so the option alone
        // makes the difference between refused and flashed.
        if (!c.status) {
            EXPECT_EQ(r.exitCode, 0) << c.name;
            EXPECT_EQ(transferState(k)["flashed"]["complete"], true) << c.name;
            continue;
        }
        EXPECT_EQ(r.exitCode, 255) << c.name;
        // A negative ErrCd is written as 255.
        EXPECT_EQ(flashDetails(r), Json::array({detailRow(c.status, "-", "-", 255)})) << c.name;
        EXPECT_TRUE(steps(k).empty()) << c.name;
    }
}

TEST(ModuleFlashRun, ModuleVersions) {
    struct Case {
        const char* pack;
        const char* image;
        bool noverchk;
        const char* refusal; // null: flashed
    };
    // The part before the dash has to fit and the number after it has to be higher: 07 over 05
    // passes, 05 and 04 do not. ABCD against XABCD is accepted although the two are not equal.
    // A-01 is reported as an empty version even though the pack returns text, and noverchk lifts
    // that refusal too.
    const Case cases[] = {
        {"ABCDE-05", "ABCDE-07", false, nullptr},
        {"ABCDE-05", "ABCDE-05", false, "Doesn't need update"},
        {"ABCDE-05", "ABCDE-04", false, "Doesn't need update"},
        {"ABCDE-05", "ABCDE-04", true, nullptr},
        {"ABCD-05", "XABCD-07", false, nullptr},
        {"ABCDE-05", "FGHIJ-07", false, "Module version doesn't match"},
        {"A-01", "ABCDE-07", false, "Empty ModuleVersion"},
        {"A-01", "ABCDE-07", true, nullptr},
    };
    for (const Case& c : cases) {
        Kelvane k;
        writeModuleWorld(k, c.pack);
        flashtest::Module m;
        m.version = c.image;
        writeImage(k, "gg.rom", flashtest::moduleImage(m));
        std::vector<std::string> args = {"/c0", "download", "file=gg.rom", "fwtype=2", "J"};
        if (c.noverchk)
            args.insert(args.end() - 1, "noverchk");
        auto r = k(args);
        const std::string name = std::string(c.pack) + " / " + c.image;
        if (!c.refusal) {
            EXPECT_EQ(r.exitCode, 0) << name << r.out;
            EXPECT_EQ(flashDetails(r)[0]["Status"], "Firmware updated, reboot required") << name;
            continue;
        }
        EXPECT_EQ(r.exitCode, 255) << name;
        Json row = flashDetails(r)[0];
        EXPECT_EQ(row["Status"], c.refusal) << name;
        EXPECT_EQ(row["ImageVersion"], c.image) << name;
        EXPECT_TRUE(steps(k).empty()) << name;
        // This refusal alone comes with advice in the description, because the cause lies with the
        // controller's firmware and not with the image.
        if (std::string(c.refusal) == "Empty ModuleVersion") {
            EXPECT_EQ(reply(r)["Command Status"]["Description"], "Update adapter firmware (or) try fwtype=0");
        }
    }
}

TEST(ModuleFlashRun, AFailedVpdUpdateFollowsTheFlashRow) {
    Kelvane k;
    // Only the VPD update fails, after the firmware has been flashed. The first row must therefore
    // still report the firmware as updated, while the exit code takes the status of the failed
    // step.
    writeModuleWorld(k, "ABCDE-05", 512, Json::array({{{"opcode", "0x010EE101"}, {"status", 3}}}));
    writeImage(k, "gg.rom", flashtest::moduleImage(flashtest::Module()));
    auto r = k({"/c0", "download", "file=gg.rom", "fwtype=2", "ResetNow", "J"});
    EXPECT_EQ(r.exitCode, 3);
    Json rows = flashDetails(r);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["Status"], "Firmware updated");
    EXPECT_EQ(rows[1]["Status"], "VPD update failed");
    EXPECT_EQ(rows[1]["ErrCd"], 3);
    // ResetNow was asked for, but a controller whose VPD was not updated must not be restarted.
    EXPECT_TRUE(k.dcmds("0x01050000").empty());
}

} // namespace
