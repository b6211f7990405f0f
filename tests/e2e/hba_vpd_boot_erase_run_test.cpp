// The VPD of a host bus adapter (shown, and built from a text file into
// manufacturing page 1), the boot drive in BIOS page 2 and the erase of the
// persistent configuration pages, through the binary: replies, the pages
// written (the journal) and what the adapter shows after.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/HbaSetRun.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;
using hbaset::pageWrites;
using hbaset::prepare;
using hbaset::reply;
using hbaset::u64At;

// The example of a VPD file: an identifier string, one VPD-R resource with a
// part number and the checksum, the end tag.
const char* const kExampleFile = "LR_ID_STRING_TAG = 0x82\nLR_ID_STRING_LENGTH = 0x04\nLR_ID_STRING = ABCD\n"
                                 "LR_VPD_TAG = 0x90\nLR_VPD_LENGTH = 0x09\n"
                                 "VPD_KEYWORD = PN\nVPD_LENGTH = 0x02\nVPD_DATA = XY\n"
                                 "VPD_KEYWORD = RV\nVPD_LENGTH = 0x01\nVPD_DATA = CHECKSUM\nSR_END_TAG\n";
// Each resource starts with its tag and a 16-bit length, low byte first, so 0x09 becomes 09 00: PN
// takes 3 + 2 bytes and RV 3 + 1. The word CHECKSUM turns into the byte that brings the sum from
// the first tag up to and including itself to zero modulo 256: the bytes before it add up to
// 0x423, and 0x423 + 0xDD = 0x500. The end tag 0x78 lies outside the sum.
const std::vector<uint8_t> kExampleImage = {0x82, 0x04, 0x00, 0x41, 0x42, 0x43, 0x44, 0x90, 0x09, 0x00,
                                            0x50, 0x4E, 0x02, 0x58, 0x59, 0x52, 0x56, 0x01, 0xDD, 0x78};

// Goes from an unprogrammed area to a written one and back through show, so the bytes in the
// journal and the text the user reads are both held against the same small file.
TEST(HbaVpdRun, AFileOfTheExampleIsWrittenAndShownBack) {
    Kelvane k;
    // Not programmed; bytes behind the new image keep what they held.
    prepare(k, R"({"vpd": "00 ee ee ee ee ee ee ee ee ee ee ee ee ee ee ee ee ee ee ee ee ee ee ee"})");
    auto r = k({"/c2", "show", "vpd", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(reply(r)["Command Status"]["Description"],
              "VPD information is not programmed on this controller");

    ASSERT_TRUE(simtest::writeFile(k.path("vpd.txt"), kExampleFile));
    r = k({"/c2", "set", "updatevpd", "file=" + k.path("vpd.txt"), "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(reply(r)["Command Status"]["Description"],
              "VPD Information Written successfully On the Controller.\n");
    // The page is a 4-byte header and the 256-byte VPD area, hence 260 bytes and an image that
    // starts at offset 4. The 20 image bytes end at offset 23. The seed was 24 bytes long, so
    // offsets 24 to 27 still hold its 0xEE, and 28 is the first byte that was zero before.
    auto writes = pageWrites(k, 9, 1);
    ASSERT_EQ(writes.size(), 1u);
    ASSERT_EQ(writes[0].size(), 260u);
    EXPECT_EQ(std::vector<uint8_t>(writes[0].begin() + 4, writes[0].begin() + 24), kExampleImage);
    EXPECT_EQ(writes[0][24], 0xEE);
    EXPECT_EQ(writes[0][27], 0xEE);
    EXPECT_EQ(writes[0][28], 0x00);

    r = k({"/c2", "show", "vpd"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The identifier string is shown as the product name, PN as text and the checksum keyword RV
    // as a hexadecimal number.
    for (const char* line : {"VPD Information", "\n Product Name   : ABCD ", "\n PN             : XY",
                             "\n RV             : 0xdd "})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("incomplete"), std::string::npos) << r.out;

    // Lengths that run past the area are held to it; no end tag: incomplete.
    Json world = Json::parse(k.world());
    // The length bytes ff ff claim 65535 bytes of identifier string, far more than the 256-byte
    // area holds.
    world["adapters"][0]["vpd"] = "82 ff ff 41 42";
    world["adapters"][0].erase("pages");
    k.writeWorld(world.dump(2));
    r = k({"/c2", "show", "vpd"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("VPD information incomplete."), std::string::npos) << r.out;
}

// The forms of the file: names in any case, comments, "=" with or without
// blanks, quoted values, reserved bytes; and the files refused before
// anything is written.
TEST(HbaVpdRun, TheFileIsParsedIntoABoundedImage) {
    // A valid identifier string of 3 + 2 bytes. The refused cases built on it therefore fail for
    // what follows it, not for a missing start.
    const std::string head = "LR_ID_STRING_TAG = 0x82\nLR_ID_STRING_LENGTH = 0x02\nLR_ID_STRING = AB\n";
    const struct {
        const char* name;
        std::string text;
        std::vector<uint8_t> image; // empty: refused
    } cases[] = {
        {"forms",
         "; a comment line\nlr_id_string_tag=0x82\nLR_ID_STRING_LENGTH =0x02\nlr_id_string= AB\n"
         "LR_VPD_TAG = 0x90\nLR_VPD_LENGTH = 0x0A\nVPD_KEYWORD = V1\nVPD_LENGTH = 0x03\n"
         "VPD_DATA = \"A B\"\nVPD_KEYWORD = RW\nVPD_LENGTH = 0x02\nVPD_DATA = "
         "RESERVED\nsr_end_tag\nTRAILER\n",
         {0x82, 0x02, 0x00, 0x41, 0x42, 0x90, 0x0A, 0x00, 0x56, 0x31,
          0x03, 0x41, 0x20, 0x42, 0x52, 0x57, 0x02, 0x00, 0x00, 0x78}},
        {"length mismatch", head + "VPD_KEYWORD = PN\nVPD_LENGTH = 0x02\nVPD_DATA = XYZ\n", {}},
        {"zero length", head + "VPD_KEYWORD = PN\nVPD_LENGTH = 0x00\nVPD_DATA = XY\n", {}},
        {"no identifier string", "LR_VPD_TAG = 0x90\nLR_VPD_LENGTH = 0x02\n", {}},
        // 3 + 2 + 3 + 3 + 250 bytes: past the 256-byte area.
        {"too large",
         head + "LR_VPD_TAG = 0x91\nLR_VPD_LENGTH = 0xFD\nVPD_KEYWORD = RW\nVPD_LENGTH = 0xFA\n" +
             "VPD_DATA = RESERVED\nSR_END_TAG\n",
         {}},
        {"too large in one keyword",
         head + "VPD_KEYWORD = RW\nVPD_LENGTH = 0x1000\nVPD_DATA = RESERVED\n",
         {}},
    };
    // One adapter serves all the cases, so the journal is cleared before each run; otherwise the
    // write of an accepted file would be counted against the refused ones after it.
    Kelvane k;
    prepare(k, R"({"vpd": ""})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(simtest::writeFile(k.path("vpd.txt"), c.text));
        k.clearJournal();
        auto r = k({"/c2", "set", "updatevpd", "file=" + k.path("vpd.txt"), "J"});
        auto writes = pageWrites(k, 9, 1);
        if (c.image.empty()) {
            EXPECT_EQ(r.exitCode, 255) << r.out;
            EXPECT_EQ(reply(r)["Command Status"]["Description"], "VPD File parse failed.\n") << r.err;
            EXPECT_TRUE(writes.empty());
            // A refused file has no page to compare, and the size check below would end the test.
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(std::vector<uint8_t>(writes[0].begin() + 4, writes[0].begin() + 4 + c.image.size()),
                  c.image);
    }

    // An empty file is told apart from one that does not parse by its own description, and a
    // missing file is reported on the error stream. All of them exit with 255.
    ASSERT_TRUE(simtest::writeFile(k.path("empty.txt"), ""));
    auto r = k({"/c2", "set", "updatevpd", "file=" + k.path("empty.txt"), "J"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(reply(r)["Command Status"]["Description"], "Invalid VPD data.");
    r = k({"/c2", "set", "updatevpd", "file=" + k.path("none.txt"), "J"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.err.find("File does not exists or not a regular file. Name: " + k.path("none.txt")),
              std::string::npos)
        << r.err;
}

// The same drive 3:1 is set in both mapping modes. What differs is the form byte at offset 28 and
// what identifies the drive: its own SAS address with slot 0, or the enclosure's identifier with
// slot 1.
TEST(HbaBootDriveRun, TheDriveIsNamedAsTheMappingModeSays) {
    const struct {
        const char* patch;
        uint8_t form;
        uint64_t device;
        uint16_t slot;
    } cases[] = {
        {R"({"mappingMode": 0})", 5, 0x5000C500A1B2C311ull, 0}, // device persistence: the SAS address
        {R"({"mappingMode": 1})", 6, 0x5001D4B0C2A5F0FEull, 1}, // enclosure and slot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.patch);
        // A new world for each mode, so that no boot device of the mode before is there when the
        // drive is set.
        Kelvane k;
        prepare(k, c.patch);
        auto r = k({"/c2/e3/s1", "set", "bootdrive=on", "J"});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(reply(r)["Command Status"]["Description"],
                  "Please reboot the system for the changes to take effect.");
        auto writes = pageWrites(k, 2, 2);
        ASSERT_EQ(writes.size(), 2u) << "the alternate place, then the boot device";
        EXPECT_EQ(writes[1][28], c.form);
        EXPECT_EQ(u64At(writes[1], 32), c.device);
        // The slot is a 16-bit field with its low byte first.
        EXPECT_EQ(writes[1][48] | (writes[1][49] << 8), c.slot);

        // Another drive is no boot device; this one is, and is taken off.
        r = k({"/c2/e3/s0", "set", "bootdrive=off", "J"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(reply(r)["Command Status"]["Description"], "Set Boot Drive off Failed.");
        EXPECT_EQ(reply(r)["Command Status"]["Detailed Status"],
                  Json::parse(R"([{"Drive":"/c2/e3/s0","Status":"Failure","ErrCd":255,
                                   "ErrMsg":"Not a valid boot device."}])"));
        // Forgets the two writes of bootdrive=on, so that the count below is that of the removal
        // alone: one write, with form and device zeroed.
        k.clearJournal();
        r = k({"/c2/e3/s1", "set", "bootdrive=off", "J"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        writes = pageWrites(k, 2, 2);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0][28], 0);
        EXPECT_EQ(u64At(writes[0], 32), 0u);
    }
}

// Starts with the drive already in the alternate place, to show that making it the boot device
// moves it there instead of leaving it in both places.
TEST(HbaBootDriveRun, AnAlternateBootDeviceMovesAndTwoDrivesAreRefused) {
    // BIOS page 2 with drive 3:1 as the alternate boot device (form 5).
    std::string page(112 * 3 - 1, ' ');
    std::vector<uint8_t> bytes(112, 0);
    // The page header: 0x1c is the length in four-byte units, 28 * 4 = 112 bytes, followed by page
    // number 2 and page type 2, the same pair as in the patch below.
    bytes[0] = 4;
    bytes[1] = 0x1c;
    bytes[2] = 2;
    bytes[3] = 2;
    bytes[56] = 5;
    const uint64_t alternate = 0x5000C500A1B2C311ull;
    // The address is stored low byte first: 0x11 lands at offset 60 and 0x50 at offset 67.
    for (int i = 0; i < 8; ++i)
        bytes[60 + i] = static_cast<uint8_t>(alternate >> (8 * i));
    static const char digits[] = "0123456789abcdef";
    // Each byte fills two of its three characters and leaves the third as the blank between bytes:
    // byte 1, 0x1c, puts '1' at 3 and 'c' at 4. The last byte has no blank after it, which is why
    // the string is one shorter than 112 * 3.
    for (size_t i = 0; i < bytes.size(); ++i) {
        page[3 * i] = digits[bytes[i] >> 4];
        page[3 * i + 1] = digits[bytes[i] & 15];
    }
    Kelvane k;
    prepare(k, ("{\"pages\": [{\"type\": 2, \"number\": 2, \"hex\": \"" + page + "\"}]}").c_str());
    // The range s0-1 names two drives. The refusal comes before any page write, so the seeded page
    // is intact for the next command and the journal needs no clearing.
    auto r = k({"/c2/e3/s0-1", "set", "bootdrive=on", "J"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(reply(r)["Command Status"]["Description"], "Only one drive can be set/unset as Boot Drive.");
    EXPECT_TRUE(pageWrites(k, 2, 2).empty());

    r = k({"/c2/e3/s1", "set", "bootdrive=on", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    auto writes = pageWrites(k, 2, 2);
    ASSERT_EQ(writes.size(), 2u);
    // The second write has to carry the emptied alternate place along; built from the page as
    // first read, it would bring the old entry back.
    for (const auto& w : writes) {
        EXPECT_EQ(w[56], 0) << "no alternate boot device";
        EXPECT_EQ(u64At(w, 60), 0u);
    }
    EXPECT_EQ(u64At(writes[1], 32), alternate);
    // Show has to find the drive that belongs to the stored address and name it by its path.
    auto shown = k({"/c2", "show", "bootdrive", "J"});
    EXPECT_EQ(reply(shown)["Response Data"]["Controller Properties"][0]["Value"], "/c2/e3/s1") << shown.out;
}

TEST(HbaEraseRun, OnlyThePersistentConfigurationPagesAreErased) {
    Kelvane k;
    prepare(k);
    // Collects the flags of the adapter requests with function 0x00000017, the ones an erase
    // sends. It reads the journal anew at each call, so its answer covers what was sent since the
    // last clearing.
    auto toolbox = [&k]() {
        std::vector<std::string> flags;
        for (const Json& line : k.journal())
            if (line.value("lib", "") == "hba" && line.value("function", "") == "0x00000017")
                flags.push_back(line.value("flags", ""));
        return flags;
    };
    auto r = k({"/c2", "erase", "perconfpage"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    size_t wait = r.out.find("Erasing.Please wait...");
    EXPECT_NE(wait, std::string::npos) << r.out;
    EXPECT_GT(r.out.find("PERCONFPAGE Erase Successful"), wait) << r.out;
    // One request with this one flag: no other region is erased along with the configuration
    // pages.
    EXPECT_EQ(toolbox(), (std::vector<std::string>{"0x20000000"}));

    for (const char* region : {"nvsram", "fwbackup", "mpb", "bootservices", "hxfw", "all"}) {
        SCOPED_TRACE(region);
        // Removes the request of the successful erase above, so that an empty list shows that the
        // refused region, "all" included, sent nothing to the adapter.
        k.clearJournal();
        r = k({"/c2", "erase", region, "J"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(reply(r)["Command Status"]["Description"], "Unsupported erase option") << r.out;
        EXPECT_TRUE(toolbox().empty());
    }
}

} // namespace
