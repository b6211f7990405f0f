// Decoders of drive-supplied bytes on small byte fixtures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/drive/DriveDecode.h"
#include "output/Json.h"

namespace {

using drivedecode::PartitionFindings;

// A drive image of 512-byte blocks; reads outside it fail.
struct Image {
    // Sparse on purpose: a block that was not built reads as zeros, so a case writes just the
    // sectors it is about.
    std::map<uint32_t, std::vector<uint8_t>> blocks;
    // Has to be set before the first block is built, because block() sizes its buffers from it and
    // the reader copies that many bytes out of them.
    uint32_t blockSize = 512;
    // Counted in blocks, not bytes: the reader compares it with lba + count.
    uint64_t size = 1u << 20;
    // The (lba, count) pair of each reader call in order, failing calls included, so a test can
    // check how much the scan asked for and from where.
    std::vector<std::pair<uint32_t, uint32_t>> reads;
    // Creates the sector on first use and keeps its content on later calls, so several helpers can
    // fill the same one. The reference stays valid while further blocks are added, since std::map
    // does not move its elements.
    std::vector<uint8_t>& block(uint32_t lba) {
        std::vector<uint8_t>& b = blocks[lba];
        b.resize(blockSize, 0);
        return b;
    }
    // The returned reader holds a pointer to this image, so the image must outlive it and stay
    // where it is.
    drivedecode::BlockReader reader() {
        return [this](uint32_t lba, uint32_t count, uint8_t* out) -> uint32_t {
            reads.emplace_back(lba, count);
            // The sum is taken in 64 bits; in 32 bits an lba near 2^32 would wrap to a small
            // number and pass the check. A nonzero return means failure, 0 means the buffer was
            // filled.
            if (lba + static_cast<uint64_t>(count) > size)
                return 2;
            for (uint32_t i = 0; i < count; ++i) {
                // find() instead of operator[], so that reading does not add empty blocks to the
                // map.
                auto it = blocks.find(lba + i);
                if (it != blocks.end())
                    std::memcpy(out + i * blockSize, it->second.data(), blockSize);
                else
                    std::memset(out + i * blockSize, 0, blockSize);
            }
            return 0;
        };
    }
};

// Least significant byte first, as MBR, GPT and SMART data are stored: 0x00000800 becomes 00 08 00
// 00.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void put64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    // The low half goes first, which keeps the whole 8-byte value little-endian.
    put32(b, at, static_cast<uint32_t>(v));
    put32(b, at + 4, static_cast<uint32_t>(v >> 32));
}

// Fills one 16-byte entry of the partition table at offset 446 of sector 0; index 1 starts at 462,
// with its type at 466, first sector at 470 and sector count at 474. The caller keeps index within
// 0 to 3, since a fifth entry would run into the signature.
void mbrEntry(Image& image, int index, uint8_t boot, uint8_t type, uint32_t start, uint32_t count) {
    std::vector<uint8_t>& s = image.block(0);
    size_t at = 446 + 16 * index;
    s[at] = boot;
    s[at + 4] = type;
    put32(s, at + 8, start);
    put32(s, at + 12, count);
    // The boot signature is at 510 whatever the block size, so this also holds for 4096-byte
    // blocks.
    s[510] = 0x55;
    s[511] = 0xAA;
}

const uint8_t kEfiType[16] = {0x28, 0x73, 0x2A, 0xC1, 0x1F, 0xF8, 0xD2, 0x11,
                              0xBA, 0x4B, 0x00, 0xA0, 0xC9, 0x3E, 0xC9, 0x3B};

// A protective MBR and a GPT header at LBA 1 whose entries start at LBA 2.
void gpt(Image& image, uint32_t entries) {
    // Type 0xEE marks the disk as GPT; without it the scan has no cause to look at LBA 1.
    mbrEntry(image, 0, 0, 0xEE, 1, 0xFFFFFFFF);
    std::vector<uint8_t>& h = image.block(1);
    std::memcpy(h.data(), "EFI PART", 8);
    // Offset 72 holds the LBA of the entry array and offset 80 the number of entries. The other
    // header fields stay zero.
    put64(h, 72, 2);
    put32(h, 80, entries);
}
// Entries are 128 bytes, four to a 512-byte block: index 3 lands in LBA 2 at offset 384, index 4
// would open LBA 3. Both first and last are inclusive LBAs.
void gptEntry(Image& image, uint32_t index, const uint8_t* type, uint64_t first, uint64_t last) {
    std::vector<uint8_t>& b = image.block(2 + index * 128 / image.blockSize);
    size_t at = (index * 128) % image.blockSize;
    // An entry whose type is all zeros counts as unused in GPT, so even without a given type one
    // byte must be nonzero.
    if (type)
        std::memcpy(b.data() + at, type, 16);
    else
        b[at] = 0xAF; // a data partition type
    put64(b, at + 32, first);
    put64(b, at + 40, last);
}

// Runs the scan over one image per row and compares the result, both findings and the number of
// reads. The read count shows how far the scan went: 1 stops at the MBR, 2 at the GPT header, 3
// after the entries.
TEST(PartitionScan, MbrAndGptCases) {
    struct Case {
        const char* name;
        void (*build)(Image&);
        bool found;
        bool boot;
        bool user;
        size_t reads;
    };
    // Two rows differ in how the drive size matters: an active MBR entry is reported although it
    // starts far past the 2^20 blocks, while a GPT data partition ending at 2^40 is not.
    const Case cases[] = {
        {"blank drive: one read", [](Image&) {}, false, false, false, 1},
        {"active entry beyond the coerced size",
         [](Image& i) { mbrEntry(i, 0, 0x80, 0x07, 0xF0000000u, 100); }, true, true, false, 1},
        {"user partition inside", [](Image& i) { mbrEntry(i, 1, 0, 0x83, 2048, 4096); }, true, false, true,
         1},
        {"empty MBR entries", [](Image& i) { mbrEntry(i, 0, 0, 0, 0, 0); }, false, false, false, 1},
        {"GPT with an EFI system partition",
         [](Image& i) {
             // 128 entries fill 32 sectors, yet they count as one read, because the scan asks for
             // them in a single call.
             gpt(i, 128);
             gptEntry(i, 0, kEfiType, 2048, 4095);
         },
         true, true, false, 3},
        {"GPT entry ending beyond the coerced size",
         [](Image& i) {
             gpt(i, 128);
             gptEntry(i, 0, nullptr, 2048, 1ull << 40);
         },
         false, false, false, 3},
        {"GPT data partition inside",
         [](Image& i) {
             // The partition sits in entry 3 of 4, the last one the header counts, so a loop
             // stopping one entry early would miss it.
             gpt(i, 4);
             gptEntry(i, 3, nullptr, 2048, 8191);
         },
         true, false, true, 3},
        {"protective MBR without GPT signature", [](Image& i) { mbrEntry(i, 0, 0, 0xEE, 1, 100); }, false,
         false, false, 2},
    };
    for (const Case& c : cases) {
        // A new image for each row, so that the read log starts empty.
        Image image;
        c.build(image);
        // Left as constructed: the rows that find nothing also prove that both flags are false by
        // default.
        PartitionFindings f;
        EXPECT_EQ(drivedecode::scanPartitions(image.reader(), 512, 1u << 20, &f), c.found) << c.name;
        EXPECT_EQ(f.hasBoot, c.boot) << c.name;
        EXPECT_EQ(f.hasUser, c.user) << c.name;
        EXPECT_EQ(image.reads.size(), c.reads) << c.name;
    }
}

TEST(PartitionScan, EntryAreaIsCappedAndCountedIn64Bits) {
    // 128 entries of a 512-byte-block drive: 32 sectors from the entry LBA.
    Image image;
    gpt(image, 128);
    // The findings pointer may be null when just the return value or the reads matter.
    drivedecode::scanPartitions(image.reader(), 512, 1u << 20, nullptr);
    ASSERT_EQ(image.reads.size(), 3u);
    // 128 entries of 128 bytes are 16384 bytes, or 32 sectors of 512; the start comes from the
    // header's entry LBA.
    EXPECT_EQ(image.reads[2], std::make_pair(2u, 32u));
    // A header claiming 2^32-1 entries (or 512, whose byte count wraps in 16
    // bits) reads no more than the capped 128 entries.
    for (uint32_t entries : {0xFFFFFFFFu, 512u}) {
        Image big;
        gpt(big, entries);
        drivedecode::scanPartitions(big.reader(), 512, 1u << 20, nullptr);
        ASSERT_EQ(big.reads.size(), 3u);
        EXPECT_EQ(big.reads[2].second, 32u) << entries;
    }
    // 4 KiB blocks: the same 128 entries fill 4 sectors.
    Image large;
    // Set before gpt(), which builds blocks of this size. Here 16384 / 4096 gives 4 sectors.
    large.blockSize = 4096;
    gpt(large, 128);
    drivedecode::scanPartitions(large.reader(), 4096, 1u << 20, nullptr);
    ASSERT_EQ(large.reads.size(), 3u);
    EXPECT_EQ(large.reads[2].second, 4u);
    // A failing entry read is no partition.
    Image failing;
    // LBA 0 and 1 can still be read, so the scan gets through MBR and header and fails on the
    // entries at LBA 2.
    failing.size = 2;
    gpt(failing, 128);
    EXPECT_FALSE(drivedecode::scanPartitions(failing.reader(), 512, 1u << 20, nullptr));
}

// Builds a 512-byte SMART data block with 12-byte entries from offset 2 on. The raw value of
// attribute 9 holds the hours in 4 bytes at entry offset 5 and the milliseconds in 3 bytes at
// offset 9, so milliseconds must stay below 2^24.
std::vector<uint8_t> smartWithAttribute9(uint32_t hours, uint32_t milliseconds) {
    std::vector<uint8_t> smart(512, 0);
    // Not the first entry, so the decoder has to walk past unused ones to reach it.
    size_t at = 2 + 12 * 3; // the fourth entry
    smart[at] = 9;
    put32(smart, at + 5, hours);
    smart[at + 9] = static_cast<uint8_t>(milliseconds);
    smart[at + 10] = static_cast<uint8_t>(milliseconds >> 8);
    smart[at + 11] = static_cast<uint8_t>(milliseconds >> 16);
    return smart;
}

TEST(PowerOnHours, SataAttributeNine) {
    uint64_t hours = 0;
    // 7200000 ms are 2 full hours, which are added: 12345 + 2 = 12347.
    std::vector<uint8_t> smart = smartWithAttribute9(12345, 7200000);
    ASSERT_TRUE(drivedecode::sataPowerOnHours(smart.data(), smart.size(), &hours));
    EXPECT_EQ(hours, 12347u);
    smart = smartWithAttribute9(100, 1800000); // half an hour is cut away
    ASSERT_TRUE(drivedecode::sataPowerOnHours(smart.data(), smart.size(), &hours));
    EXPECT_EQ(hours, 100u);
    // Without attribute 9 the decoder reports failure rather than 0 hours. The cut answer below
    // has 49 bytes, one short of the end of the fourth entry at 50.
    std::vector<uint8_t> none(512, 0);
    EXPECT_FALSE(drivedecode::sataPowerOnHours(none.data(), none.size(), &hours));
    // A short answer: entries past it are not read.
    EXPECT_FALSE(drivedecode::sataPowerOnHours(smart.data(), 2 + 12 * 3 + 11, &hours));
}

TEST(PowerOnHours, SasSelfTestPage) {
    struct Case {
        uint8_t result;
        uint8_t high;
        uint8_t low;
        bool ok;
        uint64_t hours;
    };
    // Zero hours are accepted with result byte 0x20 but refused with 0x21; with 0x21 a nonzero
    // count such as 7 is still taken.
    const Case cases[] = {
        {0x20, 0x01, 0x00, true, 256}, {0x20, 0x00, 0x05, true, 5}, {0x20, 0, 0, true, 0},
        {0x21, 0, 0, false, 0},        {0x21, 0x00, 0x07, true, 7},
    };
    for (const Case& c : cases) {
        // Length 0x14 covers one 20-byte parameter after the 4-byte page header. The hours are
        // bytes 10 and 11, most significant first: 01 00 is 256.
        uint8_t page[32] = {0x10, 0, 0, 0x14, 0, 1, 3, 0x10, c.result, 0, c.high, c.low};
        // Preset to a value no row expects, so a decoder that reports success without writing the
        // hours is caught.
        uint64_t hours = 0xFFFF;
        EXPECT_EQ(drivedecode::sasPowerOnHours(page, sizeof(page), &hours), c.ok) << int(c.result);
        if (c.ok) {
            EXPECT_EQ(hours, c.hours);
        }
    }
    // A page whose length leaves out the first parameter holds no hours.
    uint8_t shortPage[32] = {0x10, 0, 0, 0x04, 0, 1, 3, 0x10, 0x20, 0, 0x01, 0x00};
    // The hours bytes are present in the buffer; the page length alone must keep them from being
    // used.
    EXPECT_FALSE(drivedecode::sasPowerOnHours(shortPage, sizeof(shortPage), nullptr));
}

TEST(LogPages, TemperatureAndSense) {
    // Two parameters follow the header: the first carries 41 in byte 9, the second 65 in byte 15.
    // The answer has to be the first.
    uint8_t page[32] = {0x0D, 0, 0, 12, 0, 0, 3, 2, 0, 41, 0, 1, 3, 2, 0, 65};
    EXPECT_EQ(drivedecode::logPageTemperature(page, sizeof(page)), 41);
    page[3] = 4; // the page ends before the value
    EXPECT_EQ(drivedecode::logPageTemperature(page, sizeof(page)), 0);
    // The full length is restored so that the page code is the sole reason for the 0 below.
    page[3] = 12;
    page[0] = 0x10; // another page
    EXPECT_EQ(drivedecode::logPageTemperature(page, sizeof(page)), 0);
    // Fixed-format sense data: the key is in byte 2, ASC in byte 12 and ASCQ in byte 13.
    uint8_t sense[18] = {0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x04, 0x09};
    uint32_t key = 0, asc = 0, ascq = 0;
    drivedecode::senseFields(sense, sizeof(sense), &key, &asc, &ascq);
    EXPECT_EQ(key, 2u);
    EXPECT_EQ(asc, 4u);
    EXPECT_EQ(ascq, 9u);
    // asc still holds 4 from the call before, so this also shows that the field is overwritten
    // with 0 and not left alone.
    drivedecode::senseFields(sense, 4, &key, &asc, &ascq); // beyond the bytes given: 0
    EXPECT_EQ(asc, 0u);
}

TEST(Renderings, TextsOfTheDetailDisplay) {
    EXPECT_EQ(drivedecode::temperatureText(40), " 40C (104.00 F)");
    EXPECT_EQ(drivedecode::sanitizeText(0), "Not supported");
    // 0x05 has bits 0 and 2 set, giving two names joined by a comma. Unknown bits alone, as in
    // 0x18, give an empty text, not "Not supported".
    EXPECT_EQ(drivedecode::sanitizeText(0x05), "CryptoErase, BlockErase");
    EXPECT_EQ(drivedecode::sanitizeText(0x02), "OverWrite");
    EXPECT_EQ(drivedecode::sanitizeText(0x18), "");
    EXPECT_STREQ(drivedecode::speedName(0), "Unknown");
    EXPECT_STREQ(drivedecode::speedName(130), "8.0GT/s");
    const uint8_t bytes[] = {'A', 0, 'B', 0x07, 'C'};
    // The three copies treat the same bytes differently: this one puts a space for NUL and control
    // bytes, rawCopy drops the NUL but keeps 0x07, and fieldText stops at the first NUL.
    EXPECT_EQ(drivedecode::printableCopy(bytes, 5), "A B C");
    // The literal is split because "\x07C" would be read as one hexadecimal escape.
    EXPECT_EQ(drivedecode::rawCopy(bytes, 5), "AB\x07"
                                              "C");
    EXPECT_EQ(drivedecode::fieldText(bytes, 5), "A");
    std::string dump = drivedecode::hexDump(bytes, sizeof(bytes));
    // Five bytes still give 384 characters, so the dump has a fixed size that does not follow the
    // input's length.
    EXPECT_EQ(dump.size(), 384u);
    EXPECT_EQ(dump.substr(0, 15), "41 00 42 07 43 ");
}

// A member of a section as text: numbers with an "h" when printed in hexadecimal.
struct MemberText : json::ConstVisitor {
    std::string text;
    void Visit(const json::Array&) override { text = "[array]"; }
    void Visit(const json::Object&) override { text = "{object}"; }
    void Visit(const json::TrivialType_T<long>& n) override {
        text = std::to_string(n.Value()) + (n.Format() == 1 ? "h" : "");
    }
    void Visit(const json::TrivialType_T<unsigned long long>& n) override {
        text = std::to_string(n.Value());
    }
    // The quotes let a test tell the string "1" from the number 1.
    void Visit(const json::TrivialType_T<std::string>& s) override { text = "\"" + s.Value() + "\""; }
    void Visit(const json::TrivialType_T<bool>&) override { text = "bool"; }
    void Visit(const json::Null&) override { text = "null"; }
};

// Looks up a section, then a member in it, and lets Accept() pick the Visit overload for the
// member's type, so one string comparison checks type, value and number format.
std::string member(const json::Object& object, const std::string& section, const std::string& name) {
    const json::Object& s = object[section];
    MemberText visitor;
    s[name].Accept(visitor);
    return visitor.text;
}

TEST(FailureRecord, SectionsOfAZeroAndAFilledRecord) {
    std::vector<uint8_t> record(256, 0);
    json::Object zero;
    drivedecode::failureSections(record.data(), record.size(), &zero);
    EXPECT_EQ(member(zero, "Quadrel Basic Info:", "Record Version"), "0h");
    EXPECT_EQ(member(zero, "Controller Info:", "Board Name"), "\"N/A\"");
    EXPECT_EQ(member(zero, "Controller Info:", "SASAddress"), "\"0000000000000000\"");
    EXPECT_EQ(member(zero, "Controller Info:", "Controller Firmware Version"), "\"0.0.0.0\"");
    EXPECT_EQ(member(zero, "Target Info:", "Time of Device Failure"), "\"0:0:0:0:0\"");

    // Binary 101: failure and install are set, the predictive flag between them is clear.
    record[3] = 0x05;
    // Rendered byte by byte in lowercase hexadecimal without leading zeros: "a.1.0.1f".
    const uint8_t version[] = {0x0A, 0x01, 0x00, 0x1F};
    std::memcpy(record.data() + 10, version, 4);
    std::memcpy(record.data() + 18, "BOARD-NAME-16CHR", 16); // no NUL: all 16 shown
    // The field covers bytes 170 to 205, so the byte at 206 is the first one after it.
    std::memset(record.data() + 170, 'S', 36);               // fills the field
    record[206] = 'P';                                       // must not join the serial
    record[232] = 0x03;
    record[233] = 0x11;
    json::Object filled;
    drivedecode::failureSections(record.data(), record.size(), &filled);
    EXPECT_EQ(member(filled, "Controller Info:", "Drive Failure"), "1h");
    EXPECT_EQ(member(filled, "Controller Info:", "Drive Predictive Failure"), "0h");
    EXPECT_EQ(member(filled, "Controller Info:", "Drive Install"), "1h");
    EXPECT_EQ(member(filled, "Controller Info:", "Controller Firmware Version"), "\"a.1.0.1f\"");
    EXPECT_EQ(member(filled, "Controller Info:", "Board Name"), "\"BOARD-NAME-16CHR\"");
    EXPECT_EQ(member(filled, "Target Info:", "Device Serial Number"), "\"" + std::string(36, 'S') + "\"");
    // The sense key follows the ASC in the section.
    const json::Object& target = filled["Target Info:"];
    std::vector<std::string> names;
    for (json::Object::const_iterator it = target.Begin(); it != target.End(); ++it)
        names.push_back((*it).name);
    // Checked first because size() - 3 would wrap around for a shorter list.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[names.size() - 3], "Check Condition ASC");
    EXPECT_EQ(names[names.size() - 2], "Check Condition SenseKey");
    // A short record reads as zeros past its end.
    json::Object shortRecord;
    // The first 12 bytes include the version bytes 0A and 01 at offsets 10 and 11; 00 and 1F lie
    // past the end, so the last part turns from 1f to 0.
    drivedecode::failureSections(record.data(), 12, &shortRecord);
    EXPECT_EQ(member(shortRecord, "Controller Info:", "Controller Firmware Version"), "\"a.1.0.0\"");
}

// Hexadecimal bytes (or 16-bit words with `words`, least significant byte
// first) of a fixture of tests/fixtures/drive/.
std::vector<uint8_t> fixture(const std::string& name, bool words = false) {
    // Without the variable the path is relative to the working directory. A file that cannot be
    // opened gives an empty vector, which the size assertions in the tests turn into a clear
    // failure.
    const char* top = std::getenv("KELVANE_SOURCE_DIR");
    std::ifstream in(std::string(top ? top : ".") + "/tests/fixtures/drive/" + name);
    std::vector<uint8_t> bytes;
    std::string item;
    while (in >> item) {
        unsigned long value = std::strtoul(item.c_str(), nullptr, 16);
        bytes.push_back(static_cast<uint8_t>(value));
        if (words)
            bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    return bytes;
}

// The fixtures that tools/check-drive-fixtures also decodes with open tools
// of the field; the values here are the ones those tools print.
TEST(DriveFixtures, VpdPagesDecodeAsOpenToolsDo) {
    std::vector<uint8_t> pages = fixture("vpd00.hex");
    ASSERT_EQ(pages.size(), 8u);
    EXPECT_TRUE(drivedecode::vpdPageListed(pages.data(), pages.size(), 0x80));
    EXPECT_TRUE(drivedecode::vpdPageListed(pages.data(), pages.size(), 0x83));
    EXPECT_FALSE(drivedecode::vpdPageListed(pages.data(), pages.size(), 0xB1));
    EXPECT_FALSE(drivedecode::vpdPageListed(pages.data(), 6, 0x83)); // past the bytes given

    std::vector<uint8_t> serialPage = fixture("vpd80.hex");
    char serial[256];
    drivedecode::unitSerialText(serialPage.data(), serialPage.size(), serial, sizeof(serial));
    EXPECT_STREQ(serial, "V3K0A81Q  ");
    // Of 8 bytes, 4 are the page header, which leaves four characters of the serial.
    drivedecode::unitSerialText(serialPage.data(), 8, serial, sizeof(serial)); // a cut answer
    EXPECT_STREQ(serial, "V3K0");

    // SATA: the NAA designator as 16 hexadecimal digits.
    std::vector<uint8_t> sata = fixture("vpd83-sata.hex");
    char wwn[512] = {0};
    drivedecode::wwnText(sata.data(), sata.size(), 3, wwn, sizeof(wwn));
    EXPECT_STREQ(wwn, "5001D4B1C7A20120");
    // SAS: the SCSI name string after its "naa." prefix.
    std::vector<uint8_t> sas = fixture("vpd83-sas.hex");
    // Cleared so that the SATA result cannot pass for the SAS one.
    std::memset(wwn, 0, sizeof(wwn));
    drivedecode::wwnText(sas.data(), sas.size(), 2, wwn, sizeof(wwn));
    EXPECT_STREQ(wwn, "5001D4B000A1C000");
    // A descriptor length running past the page stops at the bytes given.
    std::vector<uint8_t> cut(sas.begin(), sas.begin() + 24);
    std::memset(wwn, 0, sizeof(wwn));
    drivedecode::wwnText(cut.data(), cut.size(), 2, wwn, sizeof(wwn));
    EXPECT_LE(std::strlen(wwn), 4u);
}

TEST(DriveFixtures, LogPagesDecodeAsOpenToolsDo) {
    std::vector<uint8_t> temperature = fixture("log-temperature.hex");
    ASSERT_EQ(temperature.size(), 16u);
    EXPECT_EQ(drivedecode::logPageTemperature(temperature.data(), temperature.size()), 41);
    // The self-test results page as the drive object reads it: its first 32 bytes.
    std::vector<uint8_t> selfTest = fixture("log-selftest.hex");
    ASSERT_EQ(selfTest.size(), 404u);
    uint64_t hours = 0;
    // 32 of the 404 bytes are enough: the first parameter ends at byte 24. The decoder must cope
    // with a page longer than its buffer.
    ASSERT_TRUE(drivedecode::sasPowerOnHours(selfTest.data(), 32, &hours));
    EXPECT_EQ(hours, 256u);
}

TEST(DriveFixtures, AtaIdentifyStringsDecodeAsOpenToolsDo) {
    // Stored low byte first, while ATA puts the first character of a pair in the high byte, so the
    // decoder has to swap each pair.
    std::vector<uint8_t> identify = fixture("ata-identify.words", true);
    ASSERT_EQ(identify.size(), 512u);
    // Serial 20, model 40 and firmware 8 characters back to back without terminators, hence the
    // explicit lengths below.
    char strings[68];
    ASSERT_TRUE(drivedecode::ataIdentifyStrings(identify.data(), identify.size(), strings));
    EXPECT_EQ(std::string(strings, 20), "QT48A1190K          ");
    EXPECT_EQ(std::string(strings + 20, 40), std::string("QUILLON QT480E") + std::string(26, ' '));
    EXPECT_EQ(std::string(strings + 60, 8), "T1R5    ");
    // The model number ends at byte 94, so 93 bytes cut off its last byte.
    EXPECT_FALSE(drivedecode::ataIdentifyStrings(identify.data(), 93, strings));
}

} // namespace
