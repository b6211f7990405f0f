// VdDataQmx over a scripted controller: where properties and parameters come
// from, the level mapping, the update bracket, sizes over spans.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "firmware/config/ElementData.h"
#include "firmware/config/ElementIds.h"
#include "firmware/config/VdDataQmx.h"
#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxLdInfo.h"
#include "model/Span.h"
#include "tests/firmware/config/ScriptedProvider.h"
#include "tests/model/ModelFakes.h"

namespace {

using configtest::ScriptedProvider;

// Each test makes its own VdDataQmx over a controller whose information record is the member info.
// The first 32 bytes are properties, the parameters follow from byte 32.
class VdData : public ::testing::Test {
protected:
    void SetUp() override {
        controller.setDataProvider(&provider);
        info.assign(384, 0);
        // The reply is copied from info when the command arrives, so a test may change the record
        // or the status at any time before the next read. The bytes are filled in even when the
        // status reports a failure.
        provider.on(0x03020000, [this](const configtest::SentDcmd&, std::vector<uint8_t>& reply) {
            reply = info;
            return infoStatus;
        });
        provider.on(0x03040000, [](const configtest::SentDcmd&, std::vector<uint8_t>&) { return 0; });
    }
    // The caller deletes the result. The identity object is handed over with it and is not deleted
    // by the tests.
    VdDataQmx* make(uint16_t targetId = 4, uint16_t seqNum = 7) {
        return new VdDataQmx(&controller, new VdIdQmx(255, targetId, seqNum));
    }

    modeltest::FakeController controller{6};
    ScriptedProvider provider;
    std::vector<uint8_t> info;
    int32_t infoStatus = 0;
};

TEST_F(VdData, ConfigurationCopyNeedsNoCommandAndInfoRecordLoadsOnce) {
    // The record stands on the stack, so the drive must not free what the two setters are given.
    // The second setter gets the address 32 bytes in, where the parameters begin.
    HX_LD_CONFIG ld = {};
    ld.defaultCachePolicy = 0x05;
    ld.primaryRaidLevel = 5;
    strcpy(ld.name, "data");
    VdDataQmx* fromConfig = make();
    fromConfig->setLdProperties(reinterpret_cast<uint8_t*>(&ld));
    fromConfig->setLdParameters(reinterpret_cast<uint8_t*>(&ld) + 32);
    uint8_t value = 0;
    char* name = nullptr;
    EXPECT_EQ(fromConfig->getDefaultCachePolicy(&value), 0u);
    EXPECT_EQ(value, 0x05);
    EXPECT_EQ(fromConfig->getPrl(&value), 0u);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(fromConfig->getName(&name), 0u);
    EXPECT_STREQ(name, "data");
    // With both halves supplied, four getters have been answered without a single command.
    EXPECT_TRUE(provider.sent.empty());
    delete fromConfig;

    info[4] = 'x';
    info[32 + kLdParState] = 2;
    uint64_t size = 123456789;
    // The block count is eight bytes at offset 256 of the information record, outside the 64 bytes
    // of properties and parameters.
    memcpy(&info[256], &size, 8);
    VdDataQmx* loaded = make();
    EXPECT_EQ(loaded->getState(&value), 0u);
    EXPECT_EQ(value, 2);
    uint64_t blocks = 0;
    EXPECT_EQ(loaded->getNumBlocks(&blocks), 0u);
    EXPECT_EQ(blocks, size);
    EXPECT_EQ(loaded->getName(&name), 0u);
    EXPECT_STREQ(name, "x");
    // Three getters ran, reading a parameter, the block count and a property, yet the record was
    // fetched once: the first getter loads it and the others reuse it.
    ASSERT_EQ(provider.calls(0x03020000).size(), 1u);
    EXPECT_EQ(provider.calls(0x03020000)[0].mbox[0] & 0xFF, 4u); // the target id
    delete loaded;
}

TEST_F(VdData, LevelSeventeenReportsOneOrZero) {
    struct Case {
        uint8_t qualifier;
        uint8_t sscd;
        // Level 17 is answered as 0 only when the qualifier is 1 and the SSCD byte is 2. With
        // either value different, the answer is 1.
        uint8_t prl;
    } cases[] = {{1, 2, 0}, {0, 2, 1}, {1, 0, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        info[32 + kLdParPrl] = 17;
        info[32 + kLdParRlq] = c.qualifier;
        info[32 + kLdParSscd] = c.sscd;
        // A new object is needed for each case, because one that has loaded its record would go on
        // answering from it.
        VdDataQmx* vd = make();
        uint8_t prl = 99, r1e = 99;
        EXPECT_EQ(vd->getPrl(&prl), 0u);
        EXPECT_EQ(vd->getPrlR1E(&r1e), 0u);
        EXPECT_EQ(prl, c.prl);
        // This getter gives the level as stored, without the mapping to 0 or 1.
        EXPECT_EQ(r1e, 17);
        delete vd;
    }
}

TEST_F(VdData, UpdateBracketSendsOnlyAfterASetter) {
    info[kLdPropSeqNum] = 7; // the record carries the drive's sequence number
    VdDataQmx* vd = make(4, 7);
    // A bracket with no setter inside changes nothing and therefore sends nothing.
    EXPECT_EQ(vd->beginUpdate(), 0u);
    EXPECT_EQ(vd->endUpdate(), 0u);
    EXPECT_TRUE(provider.calls(0x03040000).empty());

    EXPECT_EQ(vd->beginUpdate(), 0u);
    EXPECT_EQ(vd->setDiskCachePolicy(2), 0u);
    // The value 3 has bit 0 set, so the flag is stored as on, which is the 0x04 found in the flags
    // byte below. Nothing else of the value reaches the record.
    EXPECT_EQ(vd->setNonShared(3), 0u); // bit 0 of the value
    EXPECT_EQ(vd->setName("a-name-longer-than-fifteen"), 0u);
    EXPECT_EQ(vd->endUpdate(), 0u);
    auto sets = provider.calls(0x03040000);
    ASSERT_EQ(sets.size(), 1u);
    // The target id is in the low half and the sequence number in the high half: 4 and 7 give
    // 0x00070004.
    EXPECT_EQ(sets[0].mbox[0], 4u | (7u << 16)); // the LD reference
    EXPECT_EQ(sets[0].data[kLdPropDiskCache], 2);
    EXPECT_EQ(sets[0].data[kLdPropFlags], 0x04);
    // The name field has 16 bytes, so 15 characters are kept and the last byte stays zero as the
    // terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sets[0].data[kLdPropName])), "a-name-longer-t");
    EXPECT_EQ(sets[0].data[kLdPropName + 15], 0);
    EXPECT_EQ(vd->endUpdate(), 0u); // nothing new
    EXPECT_EQ(provider.calls(0x03040000).size(), 1u);
    // A change of this run raised the drive's number: the next set quotes the
    // number its record now carries, not the identity's.
    info[kLdPropSeqNum] = 8;
    // The identity still says 7. beginUpdate fetches the record anew, and the 8 found there goes
    // into the command, giving 0x00080004.
    EXPECT_EQ(vd->beginUpdate(), 0u);
    EXPECT_EQ(vd->setNoBgi(1), 0u);
    EXPECT_EQ(vd->endUpdate(), 0u);
    sets = provider.calls(0x03040000);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[1].mbox[0], 4u | (8u << 16));
    delete vd;
}

TEST_F(VdData, CachedInfoReadsZerosWhenTheLoadFails) {
    // The read keeps failing for the whole test, so the success seen after setUseCachedInfo does
    // not come from a later good read.
    infoStatus = 0x0C;
    VdDataQmx* vd = make();
    uint8_t value = 9;
    EXPECT_EQ(vd->getState(&value), 0x0Cu);
    vd->setUseCachedInfo();
    EXPECT_EQ(vd->getState(&value), 0u);
    // The variable started at 9, so the zero was really written by the getter. The same holds for
    // the block count below.
    EXPECT_EQ(value, 0);
    uint64_t blocks = 9;
    EXPECT_EQ(vd->getNumBlocks(&blocks), 0u);
    EXPECT_EQ(blocks, 0u);
    delete vd;
}

TEST_F(VdData, SizesOverSpans) {
    struct Case {
        uint8_t level;
        uint8_t drives;
        uint8_t spans;
        // Sizes for 1000 blocks per drive in each span: level 5 with 4 drives and 2 spans gives 3
        // * 1000 * 2 = 6000 data and 1 * 1000 * 2 = 2000 redundancy. Level 6 gives up two drives,
        // 3 * 1000 and 2 * 1000. Level 1 splits the drives evenly, and level 0 has no redundancy.
        uint64_t data;
        uint64_t redundancy;
    } cases[] = {
        {5, 4, 2, 6000, 2000},
        {6, 5, 1, 3000, 2000},
        {1, 2, 1, 1000, 1000},
        {0, 3, 2, 6000, 0},
    };
    for (const Case& c : cases) {
        HX_LD_CONFIG ld = {};
        ld.primaryRaidLevel = c.level;
        ld.numDrives = c.drives;
        ld.spanDepth = c.spans;
        VdDataQmx* vd = make();
        vd->setLdProperties(reinterpret_cast<uint8_t*>(&ld));
        vd->setLdParameters(reinterpret_cast<uint8_t*>(&ld) + 32);
        for (uint8_t s = 0; s < c.spans; ++s) {
            // The span is filled in before it is handed on. The record has to outlive the drive
            // built on it, and it does, since vd is deleted at the end of the same pass.
            ld.span[s].numBlocks = 1000;
            SpanDataQmx* data = new SpanDataQmx(&controller, nullptr);
            data->setSpan(&ld.span[s]);
            vd->addSpan(new Span(data, &controller));
        }
        uint64_t size = 0, data = 0, redundancy = 0;
        EXPECT_EQ(vd->getVdSize(&size), 0u);
        // The size of the drive counts data only, so it must agree with the first result of
        // getDataAndParitySize.
        EXPECT_EQ(size, c.data) << int(c.level);
        EXPECT_EQ(vd->getDataAndParitySize(&data, &redundancy), 0u);
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(redundancy, c.redundancy);
        delete vd;
    }
    HX_LD_CONFIG unknown = {};
    unknown.primaryRaidLevel = 9;
    unknown.spanDepth = 1;
    VdDataQmx* vd = make();
    vd->setLdProperties(reinterpret_cast<uint8_t*>(&unknown));
    vd->setLdParameters(reinterpret_cast<uint8_t*>(&unknown) + 32);
    uint64_t size = 0;
    // Level 9 is none of the levels tried above. The answer is -1, which the unsigned status
    // carries as 0xFFFFFFFF.
    EXPECT_EQ(vd->getVdSize(&size), static_cast<uint32_t>(-1));
    delete vd;
}

TEST_F(VdData, NewDriveOwnsItsParts) {
    // This drive does not exist on the controller yet: its sequence number is the unassigned one,
    // and all its values come from the constructor arguments. That is why no command may be sent
    // for the getters below.
    VdIdQmx* id = new VdIdQmx(255, 0xFF, VdIdQmx::kSeqNumUnassigned);
    VdDataQmx vd(&controller, id, 5, 8, 0x01, 0x05, 1, 2);
    uint8_t value = 0;
    EXPECT_EQ(vd.getPrl(&value), 0u);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(vd.getStripeSize(&value), 0u);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(vd.getEncryptionType(&value), 0u);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(vd.getDefaultCachePolicy(&value), 0u);
    EXPECT_EQ(value, 0x05);
    EXPECT_EQ(vd.getPowerPolicy(&value), 0u);
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(provider.sent.empty());
    // The identity changes when the firmware assigns one; the parts stay owned.
    id->setTargetId(3);
    id->setSeqNum(1);
}

} // namespace

// A virtual drive whose information cannot be read again (deleted by another
// host between two reads): every getter reports the failure or reads the record
// afresh, never the bytes of the record that was dropped, and reads the new
// record once the drive answers again.
TEST(VdDataReRead, EveryGetterAfterAFailedReRead) {
    // One table row per getter. The differing signatures are brought to one form, a status and a
    // 64-bit value, so that a single loop can put them all through the same sequence.
    struct Getter {
        const char* name;
        std::function<uint32_t(VdDataQmx&, uint64_t&)> call;
        uint32_t failed; // the result while the record cannot be read
    };
    const uint32_t kFail = 0xFFFFFFFFu;
    const uint32_t kStatus = 12;
    // Wraps a getter that fills in one byte. The value is copied out even on failure, but the loop
    // compares it only where the record could be read.
    auto byte = [](uint32_t (VdDataQmx::*get)(uint8_t*)) {
        return [get](VdDataQmx& vd, uint64_t& value) {
            uint8_t out = 0;
            uint32_t status = (vd.*get)(&out);
            value = out;
            return status;
        };
    };
    // For getters whose return value is the answer itself, the value is set to 0 and the result
    // alone is compared.
    auto answer = [](uint32_t (VdDataQmx::*get)()) {
        return [get](VdDataQmx& vd, uint64_t& value) {
            value = 0;
            return (vd.*get)();
        };
    };
    const Getter getters[] = {
        {"getName",
         [](VdDataQmx& vd, uint64_t& value) {
             char* name = nullptr;
             uint32_t status = vd.getName(&name);
             // The text is hashed instead of keeping the pointer, since the record may lie at
             // another address after being read again.
             value = name ? std::hash<std::string>()(name) : 0;
             return status;
         },
         kStatus},
        {"getDefaultCachePolicy", byte(&VdDataQmx::getDefaultCachePolicy), kStatus},
        {"getAccessPolicy", byte(&VdDataQmx::getAccessPolicy), kStatus},
        {"getDiskCachePolicy", byte(&VdDataQmx::getDiskCachePolicy), kStatus},
        {"getCurrentCachePolicy", byte(&VdDataQmx::getCurrentCachePolicy), kStatus},
        {"getNoBgi", byte(&VdDataQmx::getNoBgi), kStatus},
        {"getPowerPolicy", byte(&VdDataQmx::getPowerPolicy), kStatus},
        {"getCurrentPowerSavingsPolicy", byte(&VdDataQmx::getCurrentPowerSavingsPolicy), kStatus},
        {"getScsiUnmapConfig", byte(&VdDataQmx::getScsiUnmapConfig), kStatus},
        {"getExclusiveAccess", byte(&VdDataQmx::getExclusiveAccess), kStatus},
        {"getCachebypassType",
         [](VdDataQmx& vd, uint64_t& value) {
             uint8_t size = 0, mode = 0;
             uint32_t status = vd.getCachebypassType(&size, &mode);
             // Packs both bytes into one number, so a change in either is seen.
             value = size * 256u + mode;
             return status;
         },
         kStatus},
        // These two read the held properties without loading them.
        {"getEmulationType", byte(&VdDataQmx::getEmulationType), kFail},
        {"getForceEmulation", byte(&VdDataQmx::getForceEmulation), kFail},
        {"getPrlR1E", byte(&VdDataQmx::getPrlR1E), kStatus},
        {"getPrl", byte(&VdDataQmx::getPrl), kStatus},
        {"getRlq", byte(&VdDataQmx::getRlq), kStatus},
        {"getSrl", byte(&VdDataQmx::getSrl), kStatus},
        {"getStripeSize", byte(&VdDataQmx::getStripeSize), kStatus},
        {"getNumDrivesPerSpan", byte(&VdDataQmx::getNumDrivesPerSpan), kStatus},
        {"getSpanDepth", byte(&VdDataQmx::getSpanDepth), kStatus},
        {"getState", byte(&VdDataQmx::getState), kStatus},
        {"getConsistentState", byte(&VdDataQmx::getConsistentState), kStatus},
        {"getEncryptionType", byte(&VdDataQmx::getEncryptionType), kStatus},
        {"getBadBlockStatus", byte(&VdDataQmx::getBadBlockStatus), kStatus},
        {"getDsblPIInfo", byte(&VdDataQmx::getDsblPIInfo), kStatus},
        {"getCurrentAccessPolicy", byte(&VdDataQmx::getCurrentAccessPolicy), kStatus},
        {"getAccessPolicyStatus", byte(&VdDataQmx::getAccessPolicyStatus), kStatus},
        {"getPowerSavingsOptions", byte(&VdDataQmx::getPowerSavingsOptions), kStatus},
        {"getSSCDType", byte(&VdDataQmx::getSSCDType), kStatus},
        {"isVdSSCD", answer(&VdDataQmx::isVdSSCD), 1},
        {"isSscdKind2", answer(&VdDataQmx::isSscdKind2), 1},
        {"isVolumeEPD", answer(&VdDataQmx::isVolumeEPD), 1},
        {"isSnapshotEnabled", answer(&VdDataQmx::isSnapshotEnabled), kStatus},
        {"getLdInfoFlag303Bit2", answer(&VdDataQmx::getLdInfoFlag303Bit2), 0},
        {"getLdInfoFlag303Bit3", answer(&VdDataQmx::getLdInfoFlag303Bit3), 0},
        {"getNumBlocks",
         [](VdDataQmx& vd, uint64_t& value) {
             value = 0;
             return vd.getNumBlocks(&value);
         },
         kStatus},
        {"getVdCreatedDateTime",
         [](VdDataQmx& vd, uint64_t& value) {
             char date[32] = {}, time[32] = {};
             uint32_t status = vd.getVdCreatedDateTime(date, time);
             value = std::hash<std::string>()(std::string(date) + " " + time);
             return status;
         },
         kStatus},
    };
    // Every byte set, so that a getter reading a zeroed or stale record shows.
    std::vector<uint8_t> record(384);
    // The step of 7 is odd, so 256 bytes in a row all have different values and a getter reading
    // the wrong offset nearby gives a different answer.
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<uint8_t>(0x11 + 7 * i);
    strcpy(reinterpret_cast<char*>(&record[4]), "kept");
    // Level 17 would take the special mapping in getPrl; 5 is an ordinary level.
    record[32 + kLdParPrl] = 5;
    int32_t status = 0;
    modeltest::FakeController controller{6};
    ScriptedProvider provider;
    controller.setDataProvider(&provider);
    provider.on(0x03020000, [&](const configtest::SentDcmd&, std::vector<uint8_t>& reply) {
        reply = record;
        return status;
    });
    for (const Getter& getter : getters) {
        SCOPED_TRACE(getter.name);
        VdDataQmx vd(&controller, new VdIdQmx(255, 4, 7));
        status = 0;
        // The steps are: load, note the answer, force a re-read, let it fail, ask again, then let
        // it succeed. The failing getHxLdInfo drops the old record, so a getter that still
        // returned its bytes would be caught by the failed column.
        ASSERT_EQ(vd.getHxLdInfo(), 0u);
        uint64_t first = 0;
        uint32_t firstResult = getter.call(vd, first);
        ASSERT_EQ(vd.beginUpdate(), 0u); // reads the record again
        status = kStatus;
        ASSERT_EQ(vd.getHxLdInfo(), kStatus);
        uint64_t value = 0;
        EXPECT_EQ(getter.call(vd, value), getter.failed);
        status = 0;
        // Reads are counted only after the getter ran, because a getter may try to load the record
        // itself. From here exactly one more read must follow.
        size_t reads = provider.calls(0x03020000).size();
        EXPECT_EQ(vd.getHxLdInfo(), 0u);
        EXPECT_EQ(provider.calls(0x03020000).size(), reads + 1);
        EXPECT_EQ(getter.call(vd, value), firstResult);
        EXPECT_EQ(value, first) << "the record read anew";
    }
}
