// Virtual-drive operations over a scripted controller: the mailboxes of the
// operations, secure-erase patterns, blocked access, reconstruction requests,
// the progress bits and the creation date.
#include <gtest/gtest.h>

#include <cstring>

#include "firmware/config/ElementIds.h"
#include "firmware/config/VdDataQmx.h"
#include "model/PhysicalDevice.h"
#include "tests/firmware/config/ScriptedProvider.h"
#include "tests/model/ModelFakes.h"

namespace {

using configtest::ScriptedProvider;
using configtest::SentDcmd;

// A test drive that answers its sequence number (its device id plus 0x100).
class SeqPd : public modeltest::FakePd {
public:
    using FakePd::FakePd;
    uint32_t getSeqNum(uint16_t* out) override {
        *out = static_cast<uint16_t>(s.deviceId + 0x100);
        return 0;
    }
};

class VdOps : public ::testing::Test {
protected:
    void SetUp() override {
        controller.setDataProvider(&provider);
        info.assign(384, 0);
        provider.on(0x03020000, [this](const SentDcmd&, std::vector<uint8_t>& reply) {
            reply = info;
            return 0;
        });
    }
    void accept(uint32_t opcode) {
        provider.on(opcode, [](const SentDcmd&, std::vector<uint8_t>&) { return 0; });
    }
    VdDataQmx* make() { return new VdDataQmx(&controller, new VdIdQmx(255, 4, 0x1234)); }

    modeltest::FakeController controller{6};
    ScriptedProvider provider;
    std::vector<uint8_t> info;
};

TEST_F(VdOps, OperationsCarryTheLdReferenceAndTheirMode) {
    struct Case {
        const char* name;
        uint32_t (VdDataQmx::*op)();
        uint32_t opcode;
        uint32_t mode;
    } cases[] = {
        {"startCC", &VdDataQmx::startCC, 0x03050100, 0},
        {"stopCC", &VdDataQmx::stopCC, 0x03050200, 0},
        {"startFastInit", &VdDataQmx::startFastInit, 0x03060100, 0},
        {"startFullInit", &VdDataQmx::startFullInit, 0x03060100, 1},
        {"stopInit", &VdDataQmx::stopInit, 0x03060200, 0},
        {"makeSecure", &VdDataQmx::makeSecure, 0x030C0000, 0},
        {"hideVd", &VdDataQmx::hideVd, 0x03040020, 0},
        {"unhideDG", &VdDataQmx::unhideDG, 0x03040030, 1},
        {"suspendCCBGI", &VdDataQmx::suspendCCBGI, 0x03120200, 0},
        {"resumeCCBGI", &VdDataQmx::resumeCCBGI, 0x03120200, 1},
        {"resumeRecon", &VdDataQmx::resumeRecon, 0x03120100, 1},
        {"clearTransportDG", &VdDataQmx::clearTransportDG, 0x03040080, 0},
        {"clearVdBadBlock", &VdDataQmx::clearVdBadBlock, 0x030E0000, 0},
        {"VdBreakMirror", &VdDataQmx::VdBreakMirror, 0x03110100, 0},
        {"disablePI", &VdDataQmx::disablePI, 0x03140100, 0},
    };
    for (const Case& c : cases) {
        provider.sent.clear();
        accept(c.opcode);
        VdDataQmx* vd = make();
        EXPECT_EQ((vd->*c.op)(), 0u) << c.name;
        ASSERT_EQ(provider.sent.size(), 1u) << c.name;
        EXPECT_EQ(provider.sent[0].opcode, c.opcode) << c.name;
        EXPECT_EQ(provider.sent[0].mbox[0], 0x12340004u) << c.name;
        EXPECT_EQ(provider.sent[0].mbox[1] & 0xFF, c.mode) << c.name;
        delete vd;
    }
    // A failing command's status comes back unchanged.
    provider.on(0x03050100, [](const SentDcmd&, std::vector<uint8_t>&) { return 23; });
    VdDataQmx* vd = make();
    EXPECT_EQ(vd->startCC(), 23u);
    delete vd;
}

TEST_F(VdOps, SecureErasePatternsAndBlockedAccessOfAll) {
    accept(0x03130100);
    accept(0x03040010);
    VdDataQmx* vd = make();
    EXPECT_EQ(vd->startSecureErase(2, 0, 0, 0), 0u);
    EXPECT_EQ(vd->startSecureErase(2, 0, 0x12, 0), 0u);
    auto erases = provider.calls(0x03130100);
    ASSERT_EQ(erases.size(), 2u);
    EXPECT_EQ(erases[0].mbox[1], 0x0055AA02u);
    EXPECT_EQ(erases[1].mbox[1], 0x00551202u);
    EXPECT_EQ(vd->setRemoveBlockedAccess(1), 0u);
    EXPECT_EQ(vd->setRemoveBlockedAccess(0), 0u);
    auto blocked = provider.calls(0x03040010);
    ASSERT_EQ(blocked.size(), 2u);
    EXPECT_EQ(blocked[0].mbox[0], 0x123400FFu); // all: target id 0xFF, sequence number kept
    EXPECT_EQ(blocked[1].mbox[0], 0x12340004u);
    delete vd;
}

TEST_F(VdOps, ReconstructionRequest) {
    accept(0x03070100);
    modeltest::PdState first, second;
    first.deviceId = 8;
    second.deviceId = 9;
    PhysicalDevice* pdA = new PhysicalDevice(new SeqPd(&controller, first), &controller);
    PhysicalDevice* pdB = new PhysicalDevice(new SeqPd(&controller, second), &controller);
    ArrayList<PhysicalDevice*> drives(4);
    drives.add(pdA);
    drives.add(pdB);
    VdDataQmx* vd = make();
    EXPECT_EQ(vd->startRecons(5, 2, &drives, 40), 0u);
    EXPECT_EQ(vd->startRecons(6, 0, &drives, 40), 0u);
    auto sent = provider.calls(0x03070100);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[0].data.size(), 136u);
    EXPECT_EQ(sent[0].data[4], 2); // operation kept
    EXPECT_EQ(sent[0].data[5], 5); // new level
    EXPECT_EQ(sent[0].data[6], 2); // drives
    EXPECT_EQ(sent[0].data[7], 0); // no percentage with operation 2
    // {device id, sequence number} of each drive
    EXPECT_EQ((std::vector<int>(sent[0].data.begin() + 8, sent[0].data.begin() + 16)),
              (std::vector<int>{8, 0, 8, 1, 9, 0, 9, 1}));
    EXPECT_EQ(sent[1].data[4], 0);
    EXPECT_EQ(sent[1].data[7], 40);
    delete vd;
    delete pdA;
    delete pdB;
}

TEST_F(VdOps, ProgressBitsAnswerTheirOperation) {
    provider.on(0x03080000, [](const SentDcmd&, std::vector<uint8_t>& reply) {
        reply.assign(36, 0);
        reply[0] = 0x05;
        return 0;
    });
    VdDataQmx* vd = make();
    uint8_t cc = 9, bgi = 9, fgi = 9, recon = 9, erase = 9;
    EXPECT_EQ(vd->isCCInProgress(&cc), 0u);
    EXPECT_EQ(vd->isBGIInProgress(&bgi), 0u);
    EXPECT_EQ(vd->isFGIInProgress(&fgi), 0u);
    EXPECT_EQ(vd->isReconInProgress(&recon), 0u);
    EXPECT_EQ(vd->isERASEInProgress(&erase), 0u);
    EXPECT_EQ((std::vector<int>{cc, bgi, fgi, recon, erase}), (std::vector<int>{1, 0, 1, 0, 0}));
    delete vd;
}

TEST_F(VdOps, SecondsSince2000AndTheCreationTexts) {
    VdDataQmx* vd = make();
    struct Case {
        uint32_t seconds;
        int year, month, day, hour, minute, second;
    } cases[] = {
        {0, 2000, 1, 1, 0, 0, 0},
        {366u * 86400, 2001, 1, 1, 0, 0, 0},
        {365u * 86400, 2000, 12, 31, 0, 0, 0},
        {(366u + 365 + 365 + 365) * 86400 + 59 * 86400, 2004, 2, 29, 0, 0, 0},
        {86400u * 31 + 13 * 3600 + 5 * 60 + 9, 2000, 2, 1, 13, 5, 9},
    };
    for (const Case& c : cases) {
        uint8_t record[7] = {};
        EXPECT_EQ(vd->convertSecondsToDateTime(c.seconds, record), 0u);
        EXPECT_EQ(record[0] | (record[1] << 8), c.year) << c.seconds;
        EXPECT_EQ((std::vector<int>{record[2], record[3], record[4], record[5], record[6]}),
                  (std::vector<int>{c.month, c.day, c.hour, c.minute, c.second}))
            << c.seconds;
    }
    delete vd;

    struct Text {
        uint32_t seconds;
        uint32_t result;
        const char* date;
        const char* time;
    } texts[] = {
        {0xFF000000u, 0, "N/A", "N/A"},
        {0, static_cast<uint32_t>(-1), "-", "-"},
        {86400u * 31 + 13 * 3600 + 5 * 60 + 9, 0, "01-02-2000", "01:05:09 PM"},
        {86400u * 31, 0, "01-02-2000", "12:00:00 AM"},
    };
    for (const Text& t : texts) {
        for (int b = 0; b < 4; ++b) // stored big-endian
            info[320 + b] = static_cast<uint8_t>(t.seconds >> (24 - 8 * b));
        VdDataQmx* loaded = make();
        char date[16] = "-", time[16] = "-";
        EXPECT_EQ(loaded->getVdCreatedDateTime(date, time), t.result) << t.seconds;
        EXPECT_STREQ(date, t.date);
        EXPECT_STREQ(time, t.time);
        delete loaded;
    }
}

} // namespace
