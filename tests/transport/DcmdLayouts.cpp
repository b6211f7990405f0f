// The answer layouts of the DCMD reads, one row per read.
#include "tests/transport/DcmdLayouts.h"

#include "base/ByteOrder.h"

namespace {

// Base of the other row builders: the row starts out matching any mailbox, with no field, size or
// step. Each builder then sets just what its kind needs, so a zero left in a row means that its
// kind does not use that member.
constexpr DcmdLayout row(uint32_t opcode, const char* name, uint8_t kind, const char* source) {
    // The values go by position, in the order DcmdLayout declares its members: both keys, the
    // kind, eight zeros from `field` to `least`, then the source. A member added to or moved in
    // the struct has to be matched here, or values of compatible types land in the wrong place
    // without an error.
    return DcmdLayout{opcode, name, kLayoutAnyKey, kLayoutAnyKey, kind, 0, 0, 0, 0, 0, 0, 0, 0, source};
}

// The row carries no length: layoutRealSize answers with the size it is handed. The byte count in
// the source text is there for the reader and nothing is computed from it.
constexpr DcmdLayout fixed(uint32_t opcode, const char* name, const char* source) {
    return row(opcode, name, kLayoutFixed, source);
}

// A row of `kind` with its count or length field, header and entry.
constexpr DcmdLayout shaped(uint32_t opcode, const char* name, uint8_t kind, uint8_t field, uint8_t width,
                            uint32_t header, uint32_t entry, const char* source) {
    // Starts from the plain row, so the keys stay open and the members of the step and the second
    // count stay zero until a caller sets them.
    DcmdLayout layout = row(opcode, name, kind, source);
    layout.field = field;
    // Has to be 1, 2 or 4: loadField takes any width other than 1 and 2 as four bytes.
    layout.width = width;
    layout.header = header;
    layout.entry = entry;
    return layout;
}

// A list whose entries have one known size. The drive list has its count at 4, a header of 8 and
// entries of 24, so a count of 3 gives 8 + 3 x 24 = 80 bytes.
constexpr DcmdLayout counted(uint32_t opcode, const char* name, uint8_t field, uint8_t width, uint32_t header,
                             uint32_t entry, const char* source) {
    return shaped(opcode, name, kLayoutCounted, field, width, header, entry, source);
}

// The header tells what the length field covers. It is 8 where the field counts the data after the
// header, as in the terminal-log chunk: a value of 100 gives 108. It is 0 where the field already
// holds the total, as in the configuration record: a value of 500 gives 500. A header given for a
// total would be counted twice.
constexpr DcmdLayout ownLength(uint32_t opcode, const char* name, uint8_t field, uint8_t width,
                               uint32_t header, const char* source) {
    return shaped(opcode, name, kLayoutOwnLength, field, width, header, 0, source);
}

// For lists whose entry size is in the answer itself. The profile list has its count at 6, its
// step at 4 and a header of 16, so a count of 3 and a step of 32 give 16 + 3 x 32 = 112 bytes. The
// count's field comes before the header in the arguments and the step's after it; both pairs are
// of the same types, so a swap compiles.
constexpr DcmdLayout countedStep(uint32_t opcode, const char* name, uint8_t field, uint8_t width,
                                 uint32_t header, uint8_t stepField, uint8_t stepWidth, const char* source) {
    // The entry size is passed as 0 because layoutRealSize multiplies by the step read from the
    // answer for this kind and does not look at `entry`.
    DcmdLayout layout = shaped(opcode, name, kLayoutCountedStep, field, width, header, 0, source);
    layout.stepField = stepField;
    layout.stepWidth = stepWidth;
    return layout;
}

// Two one-byte counts of two entry sizes after a header.
constexpr DcmdLayout twoCounts(uint32_t opcode, const char* name, uint32_t header, uint8_t field,
                               uint32_t entry, uint8_t field2, uint32_t entry2, const char* source) {
    // The width of the first count is fixed at 1 here and that of the second below, so a list with
    // wider counts needs another builder.
    DcmdLayout layout = shaped(opcode, name, kLayoutTwoCounts, field, 1, header, entry, source);
    // The second count borrows the step members: for this kind stepField is where that count
    // stands, and the value read there is multiplied by entry2, not by the first count.
    layout.stepField = field2;
    layout.stepWidth = 1;
    layout.entry2 = entry2;
    return layout;
}

// For a read whose answer may legitimately end early. `least` becomes the real size as it stands,
// whatever the answer holds: 8 for the bad-block log list, which is its count and the word after
// it.
constexpr DcmdLayout atLeast(uint32_t opcode, const char* name, uint32_t least, const char* source) {
    DcmdLayout layout = row(opcode, name, kLayoutAtLeast, source);
    layout.least = least;
    return layout;
}

// The row for mailbox byte 0 `byte0` and mailbox word 1 `word1` only (kLayoutAnyKey: any).
constexpr DcmdLayout at(DcmdLayout layout, int16_t byte0, int32_t word1) {
    // `layout` is a copy, so a row from any builder can be wrapped and the keyed row is what comes
    // back. The first key is compared with a single byte, so it has to be 0 to 255 or
    // kLayoutAnyKey; another value would never match.
    layout.mboxByte0 = byte0;
    layout.mboxWord1 = word1;
    return layout;
}

// Shared by the rows that go by the opcode number instead of a name. It is defined ahead of
// kLayouts because the rows copy the pointer while the table is being built.
const char* const kOpcodeTable = "no record of its own: the opcode table's length";
// Used by rows of kind kLayoutNotRead, for which layoutRealSize gives 0: the data goes both ways,
// but nothing is taken from the answer.
const char* const kOpcodeTableBoth =
    "no record of its own: the opcode table's direction (both ways) and length";

// General opcodes, then the private and the driver opcodes that bring data.
const DcmdLayout kLayouts[] = {
    fixed(0x01010000, "HX_DCMD_CTRL_GET_INFO", "controller information record, 2,384 bytes"),
    fixed(0x01020100, "HX_DCMD_CTRL_GET_PROPERTIES", "controller properties record, 64 bytes"),
    fixed(0x01030100, "HX_DCMD_CTRL_ALARM_GET", "alarm state, 1 byte"),
    fixed(0x01040100, "HX_DCMD_CTRL_EVENT_GET_INFO",
          "event log information: five u32 sequence numbers, 20 bytes"),
    counted(0x01040300, "HX_DCMD_CTRL_EVENT_GET", 0, 4, 8, 256,
            "event list: u32 count at 0, 256-byte events from 8"),
    fixed(0x01040400, "HX_DCMD_CTRL_EVENT_COUNT", "event count, u32"),
    fixed(0x01040500, "0x01040500", kOpcodeTable),
    fixed(0x01070100, "HX_DCMD_CTRL_PR_GET_STATUS", "patrol-read status, 16 bytes"),
    fixed(0x01070200, "HX_DCMD_CTRL_PR_GET_PROPERTIES",
          "patrol-read properties, 208 bytes (120 in the extended layout, mailbox byte 0 = 1)"),
    fixed(0x01080101, "HX_DCMD_CTRL_TIME_GET", "controller clock as calendar fields, 8 bytes"),
    fixed(0x01080201, "HX_DCMD_CTRL_TIME_SECS_GET", "controller clock: u32 seconds since 2000-01-01"),
    // The terminal log in chunks (mailbox word 0 the offset), the debug queue's header and contents.
    at(ownLength(0x01090200, "HX_DCMD_CTRL_TTY_READ", 4, 4, 8,
                 "terminal-log chunk: u32 byte count at 4, the text from 8"),
       kLayoutAnyKey, 0),
    at(fixed(0x01090200, "HX_DCMD_CTRL_TTY_READ", "debug-queue header, 192 bytes"), kLayoutAnyKey, 1),
    at(fixed(0x01090200, "HX_DCMD_CTRL_TTY_READ", "debug-queue contents: the length the header gives"),
       kLayoutAnyKey, 2),
    fixed(0x010A0100, "HX_DCMD_CTRL_TTY_LOG_GET", "terminal-log setting, 1 byte"),
    fixed(0x010B0100, "0x010B0100", kOpcodeTable),
    fixed(0x010C0100, "HX_DCMD_CTRL_BIOS_DATA_GET", "BIOS settings record, 64 bytes"),
    fixed(0x010C0300, "0x010C0300", kOpcodeTable),
    fixed(0x010C0700, "HX_DCMD_CTRL_BIOS_WORD_GET", "PCI slot number in a 64-byte buffer"),
    fixed(0x010E0100, "0x010E0100", kOpcodeTable),
    fixed(0x010E0101, "0x010E0101", kOpcodeTable),
    fixed(0x010E0201, "HX_DCMD_CTRL_MFC_DEFAULTS_GET", "manufacturing defaults, 76 bytes"),
    fixed(0x010E0203, "0x010E0203", kOpcodeTable),
    fixed(0x010E0301, "HX_DCMD_CTRL_MFC_MFG_GET", "manufacturing data, 32 bytes"),
    fixed(0x010E0302, "HX_DCMD_CTRL_MFC_MFG_2_GET", "second manufacturing data block, 32 bytes"),
    fixed(0x010E0384, "HX_DCMD_CTRL_VPD_GET", "VPD region, 256 bytes"),
    fixed(0x010E8481, "HX_DCMD_CTRL_OEM_INFO_GET", "OEM information, 24 bytes"),
    // The EEPROM device of mailbox byte 0: the SBR bytes land in a zeroed
    // buffer and are dumped as they stand; the gas gauge answers its 9 bytes.
    at(row(0x010EE100, "HX_DCMD_CTRL_GG_EEPROM_GET", kLayoutAnyLength,
           "SBR bytes of the EEPROM, read into a zeroed buffer and dumped as they stand"),
       4, kLayoutAnyKey),
    at(fixed(0x010EE100, "HX_DCMD_CTRL_GG_EEPROM_GET", "energy-pack gas-gauge EEPROM bytes, 9 bytes"), 1,
       kLayoutAnyKey),
    counted(
        0x010F0500, "HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET", 4, 4, 8, 72,
        "flash component table: u32 count at 4, 72-byte entries from 8 (the u32 at 0 is the caller's offer)"),
    row(0x010F0600, "HX_DCMD_CTRL_FLASH_ERASE", kLayoutWhole,
        "flash erase result, 24 bytes, back in the request's buffer"),
    fixed(0x010F0800, "0x010F0800", kOpcodeTable),
    fixed(0x01102000, "HX_DCMD_CTRL_SSC_FLUSH_STATUS_GET", "SSD-cache flush status, 24 bytes"),
    counted(0x01120100, "HX_DCMD_CTRL_DIAG_START", 4, 2, 8, 72,
            "diagnostic results: u16 count of the tests filled in at 4, 72-byte tests from 8"),
    counted(0x01120400, "HX_DCMD_CTRL_MEM_SCRUB_PATTERNS_GET", 4, 4, 8, 64,
            "memory-scrub pattern list: u32 count at 4, 64-byte patterns from 8"),
    fixed(0x01130300, "HX_DCMD_CTRL_PD_FW_STATUS_GET", "drive firmware download status table, 16,928 bytes"),
    fixed(0x01140100, "HX_DCMD_CTRL_CC_SCHED_GET_STATUS", "consistency-check schedule status, 16 bytes"),
    fixed(
        0x01140200, "HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES",
        "consistency-check schedule properties, 168 bytes (120 in the extended layout, mailbox byte 0 = 1)"),
    fixed(0x01150200, "HX_DCMD_CTRL_LOCK_KEY_SUGGEST", "suggested security key text, 256 bytes"),
    fixed(0x01150301, "HX_DCMD_CTRL_LOCK_KEY_KEYID_GET", "security key id text, 256 bytes"),
    fixed(0x01170200, "0x01170200", kOpcodeTable),
    fixed(0x01170300, "HX_DCMD_CTRL_POWER_MONITOR_GET", "power monitor record, 44 bytes"),
    fixed(0x01170400, "0x01170400", kOpcodeTable),
    fixed(0x01170500, "0x01170500", kOpcodeTable),
    fixed(0x01170600, "0x01170600", kOpcodeTable),
    fixed(0x01180200, "HX_DCMD_CTRL_AEC_GET",
          "AEC capture buffer, 32,768 bytes (its count comes back in mailbox word 1)"),
    fixed(0x01180300, "HX_DCMD_CTRL_AEC_SETTINGS_GET", "AEC settings, 40 bytes"),
    fixed(0x01190200, "HX_DCMD_CTRL_IOV_PRIVATE_INFO_GET", "IOV information, 32 bytes"),
    fixed(0x011A0100, "HX_DCMD_CTRL_HA_GET", "high-availability setting, 1 byte"),
    fixed(0x011C0100, "HX_DCMD_CTRL_PERSONALITY_GET", "personality record, 24 bytes"),
    countedStep(0x011C0300, "HX_DCMD_CTRL_PROFILE_SET", 6, 2, 16, 4, 2,
                "profile list: 16-byte header, u16 entry step at 4, u16 count at 6"),
    fixed(0x01200100, "HX_DCMD_CTRL_SNAPDUMP_GET_PROPERTIES", "snapdump properties, 16 bytes"),
    at(counted(0x01200300, "HX_DCMD_CTRL_SNAPDUMP_GET_DATA", 0, 1, 8, 32,
               "list of stored snapdumps: u8 count at 0, 32-byte entries from 8"),
       1, kLayoutAnyKey),
    at(ownLength(0x01200300, "HX_DCMD_CTRL_SNAPDUMP_GET_DATA", 8, 4, 12,
                 "snapdump chunk: u32 length at 8, the data from 12"),
       2, kLayoutAnyKey),
    counted(0x02010000, "HX_DCMD_PD_GET_LIST", 4, 4, 8, 24,
            "drive list: u32 count at 4, 24-byte entries from 8"),
    counted(0x02010100, "HX_DCMD_PD_LIST_QUERY", 4, 4, 8, 24,
            "system drive list: u32 count at 4, 24-byte entries from 8"),
    fixed(0x02020000, "HX_DCMD_PD_GET_INFO", "drive information record, 512 bytes"),
    fixed(0x02020100, "HX_DCMD_PD_GET_SMART_INFO", "SMART record, 32 bytes"),
    fixed(0x02020200, "HX_DCMD_PD_ERROR_STATS", "drive and slot error counters, 516 bytes"),
    fixed(0x02020300, "HX_DCMD_PD_GET_FAILURE_INFO", "drive failure record, 256 bytes"),
    fixed(0x02060000, "HX_DCMD_PD_GET_PROGRESS", "drive progress record, 32 bytes"),
    fixed(0x020A0000, "HX_DCMD_PD_GET_ALLOWED_OPS", "drive allowed-operations word, 4 bytes"),
    fixed(0x020D0100, "0x020D0100", kOpcodeTable),
    row(0x020D0200, "HX_DCMD_PD_SPIN_UP", kLayoutWhole,
        "spin-up request, back with the count of drives the firmware spun up"),
    fixed(0x02200000, "0x02200000", kOpcodeTable),
    counted(0x03010000, "HX_DCMD_LD_GET_LIST", 0, 4, 8, 16,
            "virtual-drive list: u32 count at 0, 16-byte entries from 8"),
    counted(0x03010100, "HX_DCMD_LD_LIST_QUERY", 4, 4, 11, 1,
            "target-id list: u32 count at 4, one id byte each from 11"),
    ownLength(0x03010200, "HX_DCMD_LD_GET_LIST_EXT", 0, 4, 0,
              "virtual-drive GUID list: u32 total size at 0, header included"),
    fixed(0x03020000, "HX_DCMD_LD_GET_INFO", "virtual-drive information record, 384 bytes"),
    row(0x03020200, "HX_DCMD_LD_GET_SPAN_LIST", kLayoutWhole,
        "span list record, filled in by the firmware in the request's buffer"),
    fixed(0x03030000, "0x03030000", kOpcodeTable),
    fixed(0x03070200, "0x03070200", kOpcodeTable),
    fixed(0x03080000, "HX_DCMD_LD_GET_PROGRESS", "virtual-drive progress record, 36 bytes"),
    fixed(0x030B0000, "HX_DCMD_LD_GET_ALLOWED_OPS",
          "virtual-drive allowed-operations word, 4 bytes (8 in the extended read)"),
    fixed(0x030B0100, "0x030B0100", kOpcodeTable),
    fixed(0x030D0000, "HX_DCMD_LD_PRESERVED_CACHE_GET",
          "preserved-cache bit map, 8 bytes (32 in the extended read)"),
    fixed(0x030E0100, "HX_DCMD_LD_BBM_LOG_GET", "bad-block log summary of a virtual drive, 32 bytes"),
    atLeast(0x030E0200, "HX_DCMD_LD_BBM_LOG_LIST_GET", 8,
            "bad-block log list: u32 count and a word, then a 32-byte summary per target id; entries the "
            "firmware does not fill read as zero"),
    row(0x030F0300, "HX_DCMD_LD_SNAPSHOT_CMD", kLayoutNotRead, kOpcodeTableBoth),
    twoCounts(
        0x030F0800, "HX_DCMD_LD_SNAPSHOT_INFO_GET", 288, 32, 88, 33, 144,
        "snapshot information: 288-byte fixed part, u8 counts at 32 and 33 of 88- and 144-byte entries"),
    fixed(0x030F0900, "HX_DCMD_LD_VIEW_INFO_GET", "view information, 144 bytes"),
    counted(0x030F0A00, "HX_DCMD_LD_VIEW_LIST_GET", 4, 4, 152, 152,
            "view list: 152-byte entries after a 152-byte first one, u32 count at 4"),
    fixed(0x030F0B00, "0x030F0B00", kOpcodeTable),
    fixed(0x030F0C00, "0x030F0C00", kOpcodeTable),
    counted(0x03100200, "HX_DCMD_LD_SSC_TARGET_IDS_GET", 4, 4, 11, 1,
            "SSD-cache target-id list: u32 count at 4, one id byte each from 11"),
    fixed(0x03100300, "0x03100300", kOpcodeTable),
    fixed(0x03110200, "HX_DCMD_LD_MIRROR_GET_CONFIG", "mirror configuration, 872 bytes"),
    fixed(0x03150100, "HX_DCMD_LD_VF_MAP_GET",
          "VF map of a virtual drive: the length the buffer's first u32 gives"),
    fixed(0x03150200, "HX_DCMD_LD_VF_MAP_AFFILIATION_GET",
          "VF map affiliation list of the length asked: a 16-byte header and 32-byte entries"),
    ownLength(0x04010000, "HX_DCMD_CFG_READ", 0, 4, 0, "configuration record: u32 total size at 0"),
    fixed(0x04060100, "HX_DCMD_CFG_FOREIGN_SCAN", "foreign configuration scan, 196 bytes"),
    ownLength(0x04060200, "HX_DCMD_CFG_FOREIGN_READ", 0, 4, 0,
              "foreign configuration record: u32 total size at 0"),
    ownLength(0x04060300, "HX_DCMD_CFG_FOREIGN_PREVIEW", 0, 4, 0,
              "foreign configuration record as after an import: u32 total size at 0"),
    fixed(0x04070000, "HX_DCMD_CFG_ALLOWED_OPS_GET", "configuration allowed-operations word, 4 bytes"),
    // Auto-configuration parameters, 16 bytes both ways: read (mailbox byte 0
    // = 0 the current settings, 3 the supported ones) or written (1, 2).
    at(row(0x04070100, "HX_DCMD_CFG_AUTO_PARAMS", kLayoutWhole,
           "auto-configuration parameters, the current settings, 16 bytes"),
       0, kLayoutAnyKey),
    at(row(0x04070100, "HX_DCMD_CFG_AUTO_PARAMS", kLayoutWhole,
           "auto-configuration parameters, the supported settings, 16 bytes"),
       3, kLayoutAnyKey),
    at(row(0x04070100, "HX_DCMD_CFG_AUTO_PARAMS", kLayoutNotRead,
           "auto-configuration parameters written, taking effect after a reboot"),
       1, kLayoutAnyKey),
    at(row(0x04070100, "HX_DCMD_CFG_AUTO_PARAMS", kLayoutNotRead,
           "auto-configuration parameters written, taking effect at once"),
       2, kLayoutAnyKey),
    fixed(0x05010000, "HX_DCMD_BBU_GET_STATUS", "energy-pack status, 64 bytes"),
    fixed(0x05020000, "HX_DCMD_BBU_GET_CAPACITY_INFO", "energy-pack capacity information, 48 bytes"),
    fixed(0x05030000, "HX_DCMD_BBU_GET_DESIGN_INFO", "energy-pack design information, 64 bytes"),
    fixed(0x05050100, "HX_DCMD_BBU_GET_PROPERTIES", "energy-pack properties, 32 bytes"),
    counted(0x05070100, "HX_DCMD_BBU_MODES_GET", 0, 4, 4, 8,
            "energy-pack mode list: u32 count at 0, 8-byte modes from 4"),
    fixed(0x05070200, "HX_DCMD_BBU_MODULE_INFO_GET", "energy-pack module page, 64 bytes"),
    counted(0x07010000, "HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS", 0, 4, 8, 16,
            "PHY connections: u32 PHY count at 0, 16-byte entries from 8"),
    fixed(0x07020100, "HX_DCMD_SAS_CONFIG_MUX_GET", "connector mux record, 5 bytes"),
    counted(0x07030000, "HX_DCMD_SAS_CONFIG_GET_CONNECTORS", 0, 1, 8, 20,
            "connectors: u8 count at 0, 20-byte entries from 8"),
    row(0x07040000, "HX_DCMD_SAS_CONFIG_PAGE", kLayoutWhole,
        "configuration-page request: the whole buffer comes back with the page"),
    // The extended enclosure list (mailbox byte 0 = 1) before the standard one.
    at(ownLength(0x09010000, "HX_DCMD_ENCL_GET_LIST", 0, 4, 8,
                 "extended enclosure list: u32 length at 0, the entries from 8"),
       1, kLayoutAnyKey),
    counted(0x09010000, "HX_DCMD_ENCL_GET_LIST", 0, 4, 8, 144,
            "enclosure list: u32 count at 0, 144-byte entries from 8"),
    fixed(0x0A010000, "HX_DCMD_DPM_GET_CONFIG", "drive performance monitoring configuration, 16 bytes"),
    fixed(0x0A020000, "HX_DCMD_DPM_GET_DATA",
          "drive performance data of the length its type takes (40, 56, 152 or 400 bytes)"),
    fixed(0x0B060000, "HX_DCMD_OOB_GET_INFO", "out-of-band management values, 8 bytes"),
    counted(0x0C010000, "HX_DCMD_PCIE_GET_LANE_CONNECTIONS", 0, 4, 8, 16,
            "lane connections: u32 count at 0, 16-byte entries from 8"),
    counted(0x0C020000, "HX_DCMD_PCIE_GET_LINK_CONFIG", 47, 1, 48, 32,
            "link configuration: u8 count at 47, 32-byte entries from 48"),
    // Private opcodes.
    fixed(0x010E8483, "0x010E8483", kOpcodeTable),
    fixed(0x010EE300, "0x010EE300", kOpcodeTable),
    counted(0x01120600, "HX_DCMD_CTRL_PHY_LOOPBACK_TEST", 69, 1, 72, 24,
            "PHY loop-back result: u8 count at 69, 24-byte entries from 72"),
    // Driver opcodes.
    fixed(0xF0010100, "0xF0010100", kOpcodeTable),
    fixed(0xF0010200, "0xF0010200", kOpcodeTable),
    fixed(0xF0010300, "0xF0010300", kOpcodeTable),
    fixed(0xF0020100, "0xF0020100", kOpcodeTable),
    fixed(0xF0020300, "0xF0020300", kOpcodeTable),
    row(0xF0020B00, "0xF0020B00", kLayoutNotRead, kOpcodeTableBoth),
    row(0xF0020C00, "0xF0020C00", kLayoutNotRead, kOpcodeTableBoth),
    fixed(0xF0040500, "0xF0040500", kOpcodeTable),
};

// The any-key value is tested before the cast, since as an unsigned number it would be 0xFFFFFFFF.
// It follows that a row cannot ask for a mailbox word 1 of exactly 0xFFFFFFFF: that key means any.
bool keyMatches(int32_t key, uint32_t value) {
    return key == kLayoutAnyKey || static_cast<uint32_t>(key) == value;
}

// A little-endian field of the answer; false when the answer does not reach it.
bool loadField(const uint8_t* answer, size_t size, uint8_t field, uint8_t width, uint64_t* value) {
    // The whole field has to be inside the answer, not just its first byte: a four-byte field at 4
    // needs 8 bytes, and 7 are refused. `*value` is left alone on failure, so callers must look at
    // the result before they use it.
    if (!answer || size < static_cast<size_t>(field) + width)
        return false;
    // The field's offset counts from the start of the answer, not from the end of the header.
    const uint8_t* at = answer + field;
    *value = width == 1 ? at[0] : width == 2 ? loadLe16(at) : loadLe32(at);
    return true;
}

// Sizes are summed in 64 bits and held at the 32-bit maximum instead of wrapping. A count of
// 0x10000000 with 16-byte entries after an 8-byte header comes to 0x100000008; cut to 32 bits it
// would pass for a tiny answer of 8 bytes.
uint32_t clampSize(uint64_t value) {
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

} // namespace

namespace dcmdlayouts {

// `count` must not be null, as it is written without a check. The rows are the static table
// itself, so the caller neither frees nor changes them.
const DcmdLayout* layouts(size_t* count) {
    *count = sizeof(kLayouts) / sizeof(kLayouts[0]);
    return kLayouts;
}

// A linear search in table order, which makes the order of rows with the same opcode part of the
// result. For 0x09010000, byte 0 = 1 stops at the extended enclosure list and any other byte falls
// through to the standard list. With the two rows swapped, the standard one, open to any key,
// would answer for both.
const DcmdLayout* findLayout(uint32_t opcode, uint32_t mbox0, uint32_t mbox1) {
    for (const DcmdLayout& layout : kLayouts) {
        // Just the low byte of mailbox word 0 takes part, so 0x0201 selects the same row as 0x01.
        // Mailbox word 1 is compared in full.
        if (layout.opcode == opcode && keyMatches(layout.mboxByte0, mbox0 & 0xFF) &&
            keyMatches(layout.mboxWord1, mbox1))
            return &layout;
    }
    // Reached for an unknown opcode and also for a known one whose rows are all keyed to other
    // values: 0x01090200 has rows for word 1 = 0, 1 and 2, so a 3 finds nothing. Callers have to
    // be ready for null in both cases.
    return nullptr;
}

// The result comes from the answer's own fields and is not limited to `size`: a drive list that
// counts 100 entries gives 8 + 100 x 24 = 2408 even when 1024 bytes were offered. That is how a
// caller can tell that a list was larger than its buffer.
uint32_t layoutRealSize(const DcmdLayout& layout, const uint8_t* answer, size_t size) {
    // 64-bit on purpose: the products below are then formed in 64 bits, and clampSize sees the
    // true total instead of one that has already wrapped.
    uint64_t count = 0, second = 0;
    switch (layout.kind) {
    case kLayoutFixed:
    case kLayoutWhole:
        // The answer is not looked at for these two kinds, so it may be null; the size asked for
        // is the real size.
        return clampSize(size);
    case kLayoutAtLeast:
        // Returned even when `size` is smaller, since this is what the read needs and not what it
        // got.
        return layout.least;
    case kLayoutCounted:
        // Zero here means that the count could not be read. An empty list is different: its count
        // of 0 is read and gives the header's size, 8 for the drive list.
        if (!loadField(answer, size, layout.field, layout.width, &count))
            return 0;
        // The count is not held against the bytes present, so a wild value in the answer gives a
        // large size, at most 0xFFFFFFFF.
        return clampSize(layout.header + count * layout.entry);
    case kLayoutOwnLength:
        // The length field may stand inside the header or, with a header of 0, at the start of the
        // very data it measures. Either way it has to be within `size`.
        if (!loadField(answer, size, layout.field, layout.width, &count))
            return 0;
        // A length of 0 gives the header alone, 12 for a snapdump chunk, or 0 for a record that
        // states its own total. That last 0 looks the same as an answer too short to read.
        return clampSize(layout.header + count);
    case kLayoutCountedStep:
        // Both fields are needed: a count without its step says nothing about the size. In the
        // profile list the count at 6 ends at byte 8, after the step at 4, so an answer of 8 bytes
        // is enough for both.
        if (!loadField(answer, size, layout.field, layout.width, &count) ||
            !loadField(answer, size, layout.stepField, layout.stepWidth, &second))
            return 0;
        // Even two four-byte fields at their maximum, with the largest header added, stay within
        // 64 bits, so the clamp is reached before anything can wrap.
        return clampSize(layout.header + count * second);
    case kLayoutTwoCounts:
        // Here stepField locates the second count, so `second` is a number of entries and not a
        // size as in the case above.
        if (!loadField(answer, size, layout.field, layout.width, &count) ||
            !loadField(answer, size, layout.stepField, layout.stepWidth, &second))
            return 0;
        // Each count goes with its own entry size. Snapshot information with counts of 2 and 1
        // gives 288 + 2 x 88 + 1 x 144 = 608 bytes.
        return clampSize(layout.header + count * layout.entry + second * layout.entry2);
    default:
        // kLayoutAnyLength and kLayoutNotRead end here: neither asks for a least number of bytes.
        // So does a kind without a case above; `kind` is a plain uint8_t, so a new kind added to
        // the enum needs its case put in by hand.
        return 0;
    }
}

} // namespace dcmdlayouts
