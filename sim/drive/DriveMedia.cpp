// What simulated drives answer about their media and links, from each drive's
// own world entry: READ(10) of the drive's block image, LOG SENSE of the
// temperature, self-test results and protocol port pages, LOG SELECT (counter
// reset), SEND DIAGNOSTIC and REQUEST SENSE (a self-test that runs for a
// scripted number of polls), the SATA PHY event counters log through ATA
// PASS-THROUGH(16), an expander's REPORT PHY ERROR LOG, and the firmware's
// drive error statistics and performance-monitoring data.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/Passthru.h"
#include "sim/SimStatus.h"
#include "sim/drive/DriveWorld.h"

namespace sim {

namespace {

enum : uint8_t {
    kScsiRequestSense = 0x03,
    kScsiSendDiagnostic = 0x1D,
    kScsiInquiry = 0x12,
    kScsiRead10 = 0x28,
    kScsiReadDefectData10 = 0x37,
    kScsiLogSelect = 0x4C,
    kScsiAtaPassThrough16 = 0x85,
    kSmpReportPhyErrorLog = 0x11,
};

enum : uint32_t { kMaxReadBlocks = 256, kErrorStatsSize = 516, kErrorStatsCounters = 256 };

// Self-test results (log page 0x10): a background short self-test (code
// 001b) completed, or failed in segment 3; none run.
const uint8_t kSelfTestPassed = 0x20;
const drive::NameCode kSelfTestResults[] = {
    {"passed", kSelfTestPassed}, {"failed", drive::kSelfTestFailed}, {"none", 0x00}};

Json& member(Json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_object())
        object[key] = Json::object();
    return object[key];
}

const Json& memberOrEmpty(const Json& object, const char* key) {
    static const Json empty = Json::object();
    auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : empty;
}

void cut(std::vector<uint8_t>& bytes, size_t allocation) {
    if (bytes.size() > allocation)
        bytes.resize(allocation);
}

void checkCondition(PassContext& context) {
    context.scsiStatus = 2;
}

Json* physicalDrive(PassContext& context) {
    return context.request.physical ? findDrive(context.controller, context.request.target) : nullptr;
}

// READ(10) of a drive: zeroes, except the blocks of the drive's "blocks" image.
uint32_t readBlocks(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    Json* drive = physicalDrive(context);
    if (!drive || cdb.size() < 10) {
        checkCondition(context);
        return kFwSuccess;
    }
    uint64_t blockSize = number(*drive, "blockSize", 512);
    if (blockSize == 0)
        blockSize = 512;
    uint64_t lba = (uint64_t(cdb[2]) << 24) | (uint64_t(cdb[3]) << 16) | (uint64_t(cdb[4]) << 8) | cdb[5];
    uint64_t blocks = (uint64_t(cdb[7]) << 8) | cdb[8];
    uint64_t size = number(*drive, "sectors");
    if (blocks > kMaxReadBlocks || lba + blocks > size || blocks * blockSize > context.request.length) {
        checkCondition(context); // out of range, or more than the caller has room for
        return kFwSuccess;
    }
    context.reply.assign(blocks * blockSize, 0);
    auto image = drive->find("blocks");
    if (image != drive->end() && image->is_array()) {
        for (const Json& block : *image) {
            uint64_t at = number(block, "lba", ~0ULL);
            if (at < lba || at >= lba + blocks)
                continue;
            ByteWriter out(context.reply.data() + (at - lba) * blockSize, blockSize);
            out.bytes(0, hexBytes(text(block, "hex")));
        }
    }
    return kFwSuccess;
}

// READ DEFECT DATA(10) of a drive: the 4-byte header (the list's format in
// byte 1, the list length in bytes in bytes 2-3, 8 bytes per defect) of the
// drive's "defects" {"primary", "grown"} counts; the lists named in
// "defects.fail" ("primary", "grown") answer status 45.
uint32_t readDefects(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    Json* drive = physicalDrive(context);
    if (!drive || cdb.size() < 10) {
        checkCondition(context);
        return kFwSuccess;
    }
    const Json& defects = memberOrEmpty(*drive, "defects");
    bool grown = (cdb[2] & 0x08) != 0;
    const char* list = grown ? "grown" : "primary";
    auto fail = defects.find("fail");
    if (fail != defects.end() && fail->is_array()) {
        for (const Json& name : *fail)
            if (name.is_string() && name.get<std::string>() == list)
                return 45;
    }
    uint64_t bytes = std::min<uint64_t>(number(defects, list) * 8, 0xFFFF);
    std::vector<uint8_t> header(4, 0);
    header[1] = static_cast<uint8_t>(cdb[2] & 0x1F);
    header[2] = static_cast<uint8_t>(bytes >> 8);
    header[3] = static_cast<uint8_t>(bytes);
    uint64_t allocation = (uint64_t(cdb[7]) << 8) | cdb[8];
    cut(header, std::min<uint64_t>(allocation, context.request.length));
    context.reply = header;
    return kFwSuccess;
}

void putBe16(std::vector<uint8_t>& data, size_t at, uint64_t value) {
    data[at] = static_cast<uint8_t>(value >> 8);
    data[at + 1] = static_cast<uint8_t>(value);
}
void putLe16(std::vector<uint8_t>& data, size_t at, uint64_t value) {
    data[at] = static_cast<uint8_t>(value);
    data[at + 1] = static_cast<uint8_t>(value >> 8);
}
void putBe32(std::vector<uint8_t>& data, size_t at, uint64_t value) {
    for (int i = 0; i < 4; ++i)
        data[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Self-test results page (0x10): the latest test's result code and the hours.
std::vector<uint8_t> selfTestPage(const Json& drive) {
    std::vector<uint8_t> data(4 + 20, 0);
    data[0] = 0x10;
    putBe16(data, 2, 20);
    putBe16(data, 4, 1); // parameter 0001
    data[6] = 0x03;
    data[7] = 0x10;
    const Json& test = memberOrEmpty(drive, "selfTest");
    const uint16_t result = drive::selfTestResultCode(text(test, "result", "passed"));
    data[8] = result == drive::kUnknownName ? kSelfTestPassed : static_cast<uint8_t>(result);
    uint64_t hours = std::min<uint64_t>(number(drive, "powerOnHours", 1200), 0xFFFF);
    putBe16(data, 10, hours);
    return data;
}

// Temperature page (0x0D): current temperature, then the reference one.
std::vector<uint8_t> temperaturePage(const Json& drive) {
    std::vector<uint8_t> data(4 + 12, 0);
    data[0] = 0x0D;
    putBe16(data, 2, 12);
    data[6] = 0x03;
    data[7] = 2;
    data[9] = static_cast<uint8_t>(number(drive, "temperature", 30));
    putBe16(data, 10, 1);
    data[12] = 0x03;
    data[13] = 2;
    data[15] = 65;
    return data;
}

// Protocol-specific port page (0x18): one SAS phy log descriptor with the
// four link error counters of the drive's "linkErrors".
std::vector<uint8_t> portPage(const Json& drive) {
    const Json& errors = memberOrEmpty(drive, "linkErrors");
    std::vector<uint8_t> data(4 + 4 + 4 + 48, 0);
    data[0] = 0x18;
    putBe16(data, 2, data.size() - 4);
    putBe16(data, 4, 1); // relative target port 1
    data[6] = 0x03;
    data[7] = static_cast<uint8_t>(data.size() - 8);
    data[8] = 0x06; // protocol: SAS
    data[11] = 1;   // one phy
    data[13] = 0;   // phy identifier
    data[15] = 44;  // descriptor length
    putBe32(data, 44, number(errors, "invalidDwords"));
    putBe32(data, 48, number(errors, "disparityErrors"));
    putBe32(data, 52, number(errors, "lossOfSync"));
    putBe32(data, 56, number(errors, "phyResets"));
    return data;
}

uint32_t logSensePages(PassContext& context, uint32_t (*fallback)(PassContext&)) {
    const std::vector<uint8_t>& cdb = context.request.command;
    Json* drive = physicalDrive(context);
    if (!drive || cdb.size() < 10)
        return fallback(context);
    uint8_t page = cdb[2] & 0x3F;
    std::vector<uint8_t> data;
    if (page == 0x0D)
        data = temperaturePage(*drive);
    else if (page == 0x10)
        data = selfTestPage(*drive);
    else if (page == 0x18 && drive::interfaceOf(*drive) == HX_PD_INTF_SAS)
        data = portPage(*drive);
    else
        return fallback(context);
    cut(data, (static_cast<size_t>(cdb[7]) << 8) | cdb[8]);
    context.reply = data;
    return kFwSuccess;
}

// LOG SELECT with parameter code reset: the drive's link error counters to 0.
uint32_t logSelect(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    Json* drive = physicalDrive(context);
    if (!drive || cdb.size() < 10 || (cdb[1] & 0x02) == 0) {
        checkCondition(context);
        return kFwSuccess;
    }
    (*drive)["linkErrors"] = Json::object();
    context.world.markChanged();
    return kFwSuccess;
}

// SEND DIAGNOSTIC: a background short self-test starts and reports itself in
// progress for the drive's "selfTest.polls" REQUEST SENSE commands (default 1).
uint32_t sendDiagnostic(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    Json* drive = physicalDrive(context);
    if (!drive || cdb.size() < 6) {
        checkCondition(context);
        return kFwSuccess;
    }
    Json& test = member(*drive, "selfTest");
    if (!boolean(test, "supported", true) || (cdb[1] >> 5) != 1) {
        checkCondition(context);
        return kFwSuccess;
    }
    test["running"] = number(test, "polls", 1);
    context.world.markChanged();
    return kFwSuccess;
}

// REQUEST SENSE: "self-test in progress" while the test runs, then the result.
uint32_t requestSense(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    Json* drive = physicalDrive(context);
    if (!drive || cdb.size() < 6) {
        checkCondition(context);
        return kFwSuccess;
    }
    std::vector<uint8_t> data(18, 0);
    data[0] = 0x70;
    data[7] = 10;
    Json& test = member(*drive, "selfTest");
    uint64_t running = number(test, "running");
    if (running > 0) {
        test["running"] = running - 1;
        context.world.markChanged();
        data[2] = 0x02; // not ready
        data[12] = 0x04;
        data[13] = 0x09; // self-test in progress
    } else if (drive::selfTestResultCode(text(test, "result", "passed")) == drive::kSelfTestFailed) {
        data[2] = 0x04; // hardware error: self-test failed
        data[12] = 0x3E;
        data[13] = 0x03;
    }
    cut(data, cdb[4]);
    context.reply = data;
    return kFwSuccess;
}

// ATA PASS-THROUGH(16) of READ LOG EXT, log 0x11 (SATA PHY event counters);
// features bit 0 resets the counters after the read.
uint32_t ataPassThrough16(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    Json* drive = physicalDrive(context);
    if (!drive || cdb.size() < 16 || cdb[14] != 0x2F || cdb[8] != 0x11 ||
        drive::interfaceOf(*drive) != HX_PD_INTF_SATA) {
        checkCondition(context);
        return kFwSuccess;
    }
    const Json& errors = memberOrEmpty(*drive, "linkErrors");
    std::vector<uint8_t> data(512, 0);
    ByteWriter out(data);
    out.u16(0, 1); // log revision
    // Counter entries: id (u16, bits 12-14 the size code: 1 = 2 bytes), value.
    const struct {
        uint16_t id;
        const char* name;
    } counters[] = {{0x0001, "commandIcrcErrors"}, {0x000A, "phyResets"}, {0x000B, "invalidDwords"}};
    size_t at = 4;
    for (const auto& c : counters) {
        out.u16(at, 0x1000u | c.id);
        out.u16(at + 2, std::min<uint64_t>(number(errors, c.name), 0xFFFF));
        at += 4;
    }
    if (cdb[4] & 0x01) {
        (*drive)["linkErrors"] = Json::object();
        context.world.markChanged();
    }
    context.reply = data;
    return kFwSuccess;
}

// REPORT PHY ERROR LOG of an enclosure's expander (found by its "sasAddress"
// or its expander model's): the counters of its "phyErrors" entry for the
// phy, zeroes without one; an entry's "functionResult" answers that instead.
uint32_t reportPhyErrorLog(PassContext& context) {
    const std::vector<uint8_t>& request = context.request.command;
    if (request.size() < 10) {
        context.reply = {0x41, kSmpReportPhyErrorLog, 0x02, 0x00}; // function failed
        return kFwSuccess;
    }
    uint8_t phy = request[9];
    const Json* counters = nullptr;
    auto list = context.controller.find("enclosures");
    if (list != context.controller.end() && list->is_array()) {
        for (const Json& enclosure : *list) {
            uint64_t expander =
                enclosure.contains("expander") && enclosure["expander"].is_object()
                    ? number(enclosure["expander"], "sasAddress", number(enclosure, "sasAddress"))
                    : number(enclosure, "sasAddress");
            if (number(enclosure, "sasAddress") != context.request.sasAddress &&
                expander != context.request.sasAddress)
                continue;
            auto errors = enclosure.find("phyErrors");
            if (errors != enclosure.end() && errors->is_array()) {
                for (const Json& entry : *errors) {
                    if (number(entry, "phy", 0xFFFF) == phy)
                        counters = &entry;
                }
            }
        }
    }
    std::vector<uint8_t> data(32, 0);
    data[0] = 0x41;
    data[1] = kSmpReportPhyErrorLog;
    data[3] = 6; // response length in dwords
    data[9] = phy;
    if (counters && number(*counters, "functionResult") != 0) {
        // The phy's log cannot be reported: the function result alone.
        data.assign(8, 0);
        data[0] = 0x41;
        data[1] = kSmpReportPhyErrorLog;
        data[2] = static_cast<uint8_t>(number(*counters, "functionResult"));
        context.reply = data;
        return kFwSuccess;
    }
    if (counters) {
        putBe32(data, 12, number(*counters, "invalidDwords"));
        putBe32(data, 16, number(*counters, "disparityErrors"));
        putBe32(data, 20, number(*counters, "lossOfSync"));
        putBe32(data, 24, number(*counters, "phyResets"));
    }
    context.reply = data;
    return kFwSuccess;
}

// INQUIRY of an enclosure's own device (peripheral type 0x0D) from its entry:
// `vendor`, `product`, `revision`, `serial` (standard data bytes 36-43 and VPD
// page 0x80), and any further VPD pages as hex in `vpdPages` ({"01": "..."}).
// Drives get the identity answer.
uint32_t enclosureInquiry(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    Json* enclosure = drive::findEnclosureByDeviceId(context.controller, context.request.target);
    if (!enclosure || findDrive(context.controller, context.request.target)) {
        PassHandler identity = passTable().find(PassKind::Scsi, 0x12);
        return identity ? identity(context) : kFwInvalidCommand;
    }
    if (cdb.size() < 6) {
        checkCondition(context);
        return kFwSuccess;
    }
    std::string serial = text(*enclosure, "serial");
    const Json& pages = memberOrEmpty(*enclosure, "vpdPages");
    std::vector<uint8_t> data;
    if (cdb[1] & 1) {
        uint8_t page = cdb[2];
        char key[3];
        std::snprintf(key, sizeof(key), "%02x", page);
        if (page == 0x00) {
            data = {0x0D, 0x00, 0x00, 0x02, 0x00, 0x80};
            for (auto it = pages.begin(); it != pages.end(); ++it) {
                data.push_back(static_cast<uint8_t>(std::strtoul(it.key().c_str(), nullptr, 16)));
                ++data[3];
            }
        } else if (page == 0x80) {
            data.assign(4 + serial.size(), 0);
            data[0] = 0x0D;
            data[1] = 0x80;
            data[3] = static_cast<uint8_t>(std::min<size_t>(serial.size(), 0xFF));
            ByteWriter(data).text(4, serial.size(), serial);
        } else if (pages.contains(key)) {
            data = hexBytes(text(pages, key));
        } else {
            checkCondition(context);
            return kFwSuccess;
        }
    } else {
        data.assign(96, 0);
        ByteWriter out(data);
        out.u8(0, 0x0D);
        out.u8(2, 6);
        out.u8(4, 91);
        out.paddedText(8, 8, text(*enclosure, "vendor"));
        out.paddedText(16, 16, text(*enclosure, "product"));
        out.paddedText(32, 4, text(*enclosure, "revision"));
        out.paddedText(36, 8, serial);
    }
    cut(data, (static_cast<size_t>(cdb[3]) << 8) | cdb[4]);
    context.reply = data;
    return kFwSuccess;
}

// The enclosure device id of a drive, 0xFFFF when directly attached.
uint64_t enclosureDeviceId(Json& controller, const Json& drive) {
    Json* enclosure = drive::enclosureOfDrive(controller, drive);
    return enclosure ? number(*enclosure, "deviceId", 0xFFFF) : 0xFFFF;
}

// 0x02020200 HX_DCMD_PD_ERROR_STATS: byte 0 read (0) or reset (1), byte 1 the
// selector (1 by device id, 2 by slot of the enclosure in bytes 4-5; a reset
// reaches empty slots too).
uint32_t errorStats(DcmdContext& c) {
    uint8_t reset = c.request.mboxByte(0);
    uint8_t selector = c.request.mboxByte(1);
    uint16_t id = static_cast<uint16_t>(c.request.mboxByte(2) | (c.request.mboxByte(3) << 8));
    uint16_t enclosure = static_cast<uint16_t>(c.request.mboxByte(4) | (c.request.mboxByte(5) << 8));
    if (reset > 1 || (selector != 1 && selector != 2))
        return kFwInvalidArguments;
    auto list = c.controller.find("drives");
    std::vector<uint8_t> record(kErrorStatsSize, 0);
    bool named = false;
    if (list != c.controller.end() && list->is_array()) {
        for (Json& drive : *list) {
            uint64_t deviceId = number(drive, "deviceId", 0xFFFFFFFFu);
            uint64_t slot = number(drive, "slot", 0xFFFFFFFFu);
            const Json& stats = memberOrEmpty(drive, "errorStats");
            if (selector == 1) {
                if (deviceId >= kErrorStatsCounters)
                    continue;
                if (reset && deviceId == id) {
                    member(drive, "errorStats")["device"] = 0;
                    named = true;
                }
                putLe16(record, 4 + 2 * deviceId, std::min<uint64_t>(number(stats, "device"), 0xFFFF));
            } else {
                if (slot >= kErrorStatsCounters || enclosureDeviceId(c.controller, drive) != enclosure)
                    continue;
                if (reset && slot == id) {
                    member(drive, "errorStats")["slot"] = 0;
                    named = true;
                }
                putLe16(record, 4 + 2 * slot, std::min<uint64_t>(number(stats, "slot"), 0xFFFF));
            }
        }
    }
    if (reset && !named && selector == 2) {
        // A slot of the enclosure without a drive keeps its cable counters:
        // the enclosure notes the reset in "slotErrorStatsResets".
        Json* holder = drive::findEnclosureByDeviceId(c.controller, enclosure);
        if (holder && id < number(*holder, "slots")) {
            Json& resets = member(*holder, "slotErrorStatsResets");
            if (!resets.is_array())
                resets = Json::array();
            resets.push_back(id);
            named = true;
        }
    }
    if (reset) {
        if (!named)
            return kFwDeviceNotFound;
        c.world.markChanged();
        return kFwSuccess;
    }
    c.reply = record;
    return kFwSuccess;
}

// 0x0A020000 HX_DCMD_DPM_GET_DATA: word 0 the drive reference, word 1 the data
// type; the drive's "dpm" member may give the bytes of each type as hex.
uint32_t dpmData(DcmdContext& c) {
    Json* drive = findDrive(c.controller, c.request.mbox[0] & 0xFFFF);
    if (!drive)
        return kFwDeviceNotFound;
    c.reply.assign(c.request.length, 0);
    const Json& dpm = memberOrEmpty(*drive, "dpm");
    std::string key = std::to_string(c.request.mbox[1]);
    ByteWriter(c.reply).bytes(0, hexBytes(text(dpm, key.c_str())));
    return kFwSuccess;
}

} // namespace

uint16_t drive::selfTestResultCode(const std::string& name) {
    return codeOfName(kSelfTestResults, name);
}

// LOG SENSE pages beyond the bridge page; others go to `fallback`.
uint32_t answerDriveLogSense(PassContext& context, uint32_t (*fallback)(PassContext&)) {
    return logSensePages(context, fallback);
}

void registerDriveMediaAnswers(PassTable& table) {
    table.add(PassKind::Scsi, kScsiRequestSense, &requestSense);
    table.add(PassKind::Scsi, kScsiSendDiagnostic, &sendDiagnostic);
    table.add(PassKind::Scsi, kScsiLogSelect, &logSelect);
    table.add(PassKind::Scsi, kScsiAtaPassThrough16, &ataPassThrough16);
    table.add(PassKind::Smp, kSmpReportPhyErrorLog, &reportPhyErrorLog);
    table.addDrive(kScsiRead10, &readBlocks);
    table.addDrive(kScsiReadDefectData10, &readDefects);
    table.addDrive(kScsiInquiry, &enclosureInquiry);
}

void registerDriveMediaDcmds(DcmdTable& table) {
    table.add(0x02020200, "HX_DCMD_PD_ERROR_STATS", &errorStats);
    table.add(0x0A020000, "HX_DCMD_DPM_GET_DATA", &dpmData);
}

} // namespace sim
