// The accessors over the held records, table by table: each row names the
// record's byte (and bit) the operation must read or write, and the records
// are built byte by byte, so a wrong offset or bit shows as a wrong row.
#include <functional>
#include <gtest/gtest.h>

#include "firmware/controller/AdapterDataQmx.h"
#include "model/PhysicalDevice.h"
#include "model/VirtualDisk.h"
#include "tests/firmware/controller/FakeFirmware.h"
#include "tests/model/ModelFakes.h"
#include "transport/DcmdOpcodes.h"

using fwtest::FakeController;
using fwtest::FakeFirmware;
using fwtest::RecordBytes;

namespace {

// One signature for accessors whose values differ in width, so a single table can hold them all.
// The return is the adapter's status; the value travels widened to 64 bits.
typedef std::function<uint32_t(AdapterDataQmx&, uint64_t&)> Getter;
typedef std::function<uint32_t(AdapterDataQmx&, uint64_t)> Setter;

// The local has the type the method writes and is then widened into v. It starts at 0 and is
// copied out even when the call fails: a failed getter therefore shows 0 in v unless it wrote
// something, and whatever v held before is lost.
#define GET(Type, method)                                                                                    \
    [](AdapterDataQmx& a, uint64_t& v) {                                                                     \
        Type x = 0;                                                                                          \
        uint32_t s = a.method(&x);                                                                           \
        v = x;                                                                                               \
        return s;                                                                                            \
    }
// For setters that take a pointer. The 64-bit argument is narrowed to Type first, and the pointer
// refers to a local that dies when the lambda returns, so a setter has to use the value during the
// call.
#define SET_PTR(Type, method)                                                                                \
    [](AdapterDataQmx& a, uint64_t v) {                                                                      \
        Type x = static_cast<Type>(v);                                                                       \
        return a.method(&x);                                                                                 \
    }
#define SET_VAL(Type, method) [](AdapterDataQmx& a, uint64_t v) { return a.method(static_cast<Type>(v)); }

// The members are built in declaration order and destroyed in reverse: controller takes the
// firmware's address and adapter the controller's, so neither may be moved above what it points
// to.
struct Fixture {
    Fixture() : controller(&firmware), adapter(&controller, nullptr) {}
    FakeFirmware firmware;
    FakeController controller;
    AdapterDataQmx adapter;
};

// A whole field (width bytes at offset) or one bit (bit >= 0).
struct FieldCase {
    const char* name;
    uint32_t offset;
    // -1 marks a whole field; 0 to 7 picks one bit, counted from the lowest.
    int bit;
    // Bytes in the field, low byte first; used only when bit is -1.
    int width;
    Getter get;
};

// Every property getter reads its own byte or bit, and nothing else.
const FieldCase kPropertyGetters[] = {
    {"getseqNum", 0x00, -1, 2, GET(uint16_t, getseqNum)},
    {"getpredFailPollInterval", 0x02, -1, 2, GET(uint16_t, getpredFailPollInterval)},
    {"getintThrottleCount", 0x04, -1, 2, GET(uint16_t, getintThrottleCount)},
    {"getintThrottleTimeUs", 0x06, -1, 2, GET(uint16_t, getintThrottleTimeUs)},
    {"getRebuildRate", 0x08, -1, 1, GET(uint8_t, getRebuildRate)},
    {"getpatrolReadRate", 0x09, -1, 1, GET(uint8_t, getpatrolReadRate)},
    {"getbgiRate", 0x0A, -1, 1, GET(uint8_t, getbgiRate)},
    {"getccRate", 0x0B, -1, 1, GET(uint8_t, getccRate)},
    {"getreconRate", 0x0C, -1, 1, GET(uint8_t, getreconRate)},
    {"getcacheFlushInterval", 0x0D, -1, 1, GET(uint8_t, getcacheFlushInterval)},
    {"getspinupDriveCount", 0x0E, -1, 1, GET(uint8_t, getspinupDriveCount)},
    {"getspinupDelay", 0x0F, -1, 1, GET(uint8_t, getspinupDelay)},
    {"getcoercionMode", 0x11, -1, 1, GET(uint8_t, getcoercionMode)},
    {"getautoRbldState", 0x13, -1, 1, GET(uint8_t, getautoRbldState)},
    {"getBatteryWarningState", 0x14, -1, 1, GET(uint8_t, getBatteryWarningState)},
    {"getEccBucketSize", 0x15, -1, 1, GET(uint8_t, getEccBucketSize)},
    {"getEccBucketLeakRate", 0x16, -1, 2, GET(uint16_t, getEccBucketLeakRate)},
    {"getRestoreHotSpareOnInsertState", 0x18, -1, 1, GET(uint8_t, getRestoreHotSpareOnInsertState)},
    {"getExposeEnclDevicesState", 0x19, -1, 1, GET(uint8_t, getExposeEnclDevicesState)},
    {"getMaintPDFailHistState", 0x1A, -1, 1, GET(uint8_t, getMaintPDFailHistState)},
    {"getAbortCCOnError", 0x1C, -1, 1, GET(uint8_t, getAbortCCOnError)},
    {"getLoadBalanceState", 0x1D, -1, 1, GET(uint32_t, getLoadBalanceState)},
    {"getautoDetectBackPlaneState", 0x1E, -1, 1, GET(uint8_t, getautoDetectBackPlaneState)},
    {"getDefaultSnapshotSpace", 0x1F, -1, 1, GET(uint8_t, getDefaultSnapshotSpace)},
    {"getSpinDownTime", 0x26, -1, 2, GET(uint16_t, getSpinDownTime)},
    {"getDefaultLDPSPolicy", 0x28, -1, 1, GET(uint8_t, getDefaultLDPSPolicy)},
    {"getDisableLDPSInterval", 0x29, -1, 1, GET(uint8_t, getDisableLDPSInterval)},
    {"getDisableLdPsTime", 0x2A, -1, 2, GET(uint16_t, getDisableLdPsTime)},
    {"getSpinUpEncDrvCnt", 0x2C, -1, 1, GET(uint8_t, getSpinUpEncDrvCnt)},
    {"getSpinUpEncDelay", 0x2D, -1, 1, GET(uint8_t, getSpinUpEncDelay)},
    {"getHDDThermalPollInterval", 0x38, -1, 2, GET(uint16_t, getHDDThermalPollInterval)},
    {"getSSDThermalPollInterval", 0x3A, -1, 2, GET(uint16_t, getSSDThermalPollInterval)},
    {"getJbodWriteCache", 0x3C, -1, 1, GET(uint8_t, getJbodWriteCache)},
    {"getCopyBackState", 0x20, 0, 1, GET(uint32_t, getCopyBackState)},
    {"getSMARTCopyBackState", 0x20, 1, 1, GET(uint32_t, getSMARTCopyBackState)},
    {"getPrCorrectUncfgdAreas", 0x20, 2, 1, GET(uint32_t, getPrCorrectUncfgdAreas)},
    {"getUseFDEOnlyEncrypt", 0x20, 3, 1, GET(uint32_t, getUseFDEOnlyEncrypt)},
    {"getNCQState", 0x20, 4, 1, GET(uint32_t, getNCQState)},
    {"getSSDSMARTCopyBackState", 0x20, 5, 1, GET(uint32_t, getSSDSMARTCopyBackState)},
    {"getSSDPatrolReadState", 0x20, 6, 1, GET(uint8_t, getSSDPatrolReadState)},
    {"getEnableSpinDnUnconfState", 0x20, 7, 1, GET(uint32_t, getEnableSpinDnUnconfState)},
    {"getAutoEnhancedImportState", 0x21, 0, 1, GET(uint32_t, getAutoEnhancedImportState)},
    {"getOnlineCtrlResetState", 0x21, 2, 1, GET(uint8_t, getOnlineCtrlResetState)},
    {"getBootWithPinnedCacheState", 0x21, 3, 1, GET(uint8_t, getBootWithPinnedCacheState)},
    {"getDisableSpinDnHSState", 0x21, 4, 1, GET(uint32_t, getDisableSpinDnHSState)},
    {"getJBODState", 0x21, 5, 1, GET(uint32_t, getJBODState)},
    {"getCacheBypassState", 0x21, 6, 1, GET(uint32_t, getCacheBypassState)},
    {"isDiskActivityUsedForLocate", 0x21, 7, 1, GET(uint8_t, isDiskActivityUsedForLocate)},
    {"getPreventEnablePI", 0x22, 0, 1, GET(uint8_t, getPreventEnablePI)},
    {"getPreventPIImport", 0x22, 1, 1, GET(uint8_t, getPreventPIImport)},
    {"getUseGlobalSparesForEmergency", 0x22, 2, 1, GET(uint8_t, getUseGlobalSparesForEmergency)},
    {"getUseUnconfGoodForEmergency", 0x22, 3, 1, GET(uint8_t, getUseUnconfGoodForEmergency)},
    {"getUseEmergencySparesForSMARTer", 0x22, 4, 1, GET(uint8_t, getUseEmergencySparesForSMARTer)},
    {"getForceSGPIO", 0x22, 5, 1, GET(uint8_t, getForceSGPIO)},
    {"getConfigAutoBalance", 0x22, 6, 1, GET(uint32_t, getConfigAutoBalance)},
    {"getfailPdOnSmartError", 0x22, 7, 1, GET(uint8_t, getfailPdOnSmartError)},
    {"getFlushWriteVerify", 0x23, 0, 1, GET(uint8_t, getFlushWriteVerify)},
    {"getImmediateIO", 0x23, 1, 1, GET(uint8_t, getImmediateIO)},
    {"getLimitMaxRateSATA3G", 0x23, 5, 1, GET(uint8_t, getLimitMaxRateSATA3G)},
    {"getDriveActivityLED", 0x23, 6, 1, GET(uint8_t, getDriveActivityLED)},
    {"getDisableSESMonitoring", 0x23, 7, 1, GET(uint8_t, getDisableSESMonitoring)},
    {"getLargeIOSupport", 0x24, 0, 1, GET(uint8_t, getLargeIOSupport)},
    {"getLargeQDepth", 0x24, 1, 1, GET(uint8_t, getLargeQDepth)},
    {"getSesMultiPathCfg", 0x24, 2, 1, GET(uint8_t, getSesMultiPathCfg)},
    {"getCtlrPropByte36Bit3", 0x24, 3, 1, GET(uint8_t, getCtlrPropByte36Bit3)},
    {"getEnableSnapDump", 0x24, 4, 1, GET(uint8_t, getEnableSnapDump)},
    {"getFirmwareBasedDeviceOrdering", 0x24, 6, 1, GET(uint8_t, getFirmwareBasedDeviceOrdering)},
    {"getPDDgdCorrectiveAction", 0x3D, 2, 1, GET(uint8_t, getPDDgdCorrectiveAction)},
};

// Reads a field out of a record where the field holds a marker and every other
// byte something else; for a bit, the bit alone set, then every other bit set.
void checkFieldReads(uint32_t opcode, size_t size, const FieldCase& c) {
    SCOPED_TRACE(c.name);
    if (c.bit >= 0) {
        // Round 0 sets the wanted bit alone and expects 1; round 1 sets every bit of the record
        // but that one and expects 0. For bit 2 the byte is 0x04, then 0xFB. A getter on a wrong
        // bit or byte fails both rounds, and one that returns the masked byte unshifted would give
        // 4 instead of 1.
        for (int round = 0; round < 2; ++round) {
            Fixture f;
            RecordBytes record(size);
            for (size_t i = 0; i < size; ++i)
                record.set(i, round == 0 ? 0 : 0xFF);
            record.set(c.offset, static_cast<uint8_t>(round == 0 ? (1u << c.bit) : ~(1u << c.bit)));
            f.firmware.answer(opcode, record);
            uint64_t value = 77;
            ASSERT_EQ(c.get(f.adapter, value), 0u);
            EXPECT_EQ(value, round == 0 ? 1u : 0u);
        }
        return;
    }
    Fixture f;
    RecordBytes record(size);
    // The filler differs from each marker byte, so a read that is shifted or too narrow shows.
    // With the marker 0xBEEF stored as EF BE, a two-byte read one byte late gives 0x11BE and a
    // one-byte read gives 0xEF.
    for (size_t i = 0; i < size; ++i)
        record.set(i, 0x11);
    uint64_t marker = c.width == 1 ? 0xA5 : c.width == 2 ? 0xBEEF : 0xCAFEF00D;
    for (int i = 0; i < c.width; ++i)
        record.set(c.offset + i, static_cast<uint8_t>(marker >> (8 * i)));
    f.firmware.answer(opcode, record);
    uint64_t value = 0;
    ASSERT_EQ(c.get(f.adapter, value), 0u);
    EXPECT_EQ(value, marker);
}

// Each case builds its own Fixture, so a getter has to fetch the record from the fake and cannot
// answer from one held by an earlier case. The highest offset in the table is 0x3D, which fits the
// 64 bytes.
TEST(PropertyAccessors, EveryGetterReadsItsOwnField) {
    for (const FieldCase& c : kPropertyGetters)
        checkFieldReads(HX_DCMD_CTRL_GET_PROPERTIES, 64, c);
}

// The status of the failed read has to come back as it is, 0x30 here, rather than as a general
// error code. The fake copies nothing for this answer, so a nonzero value could only come from the
// getter writing despite the failure.
TEST(PropertyAccessors, EveryGetterLeavesItsOutputAloneWhenTheReadFails) {
    for (const FieldCase& c : kPropertyGetters) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.firmware.fail(HX_DCMD_CTRL_GET_PROPERTIES, 0x30);
        uint64_t value = 0; // the macro's local stays 0 unless written
        EXPECT_EQ(c.get(f.adapter, value), 0x30u);
        EXPECT_EQ(value, 0u);
    }
}

// A setter changes its own field of the record it read, and the write-back
// sends every other byte as read.
struct SetCase {
    const char* name;
    // Widened like the getters' values; the macro narrows it to the setter's type, so 1440 arrives
    // as the uint16_t 0x05A0.
    uint64_t argument;
    uint32_t offset;
    std::vector<uint8_t> expected; // the bytes at offset after the change
    Setter set;
};

// The expected bytes follow from the 0x5A that fills the record. Plain fields are replaced, low
// byte first: 1440 is 0x05A0, stored as A0 05. Narrow fields keep their neighbours: setPerfMode
// takes the low two bits of 0xFD, 01, and keeps the upper six of 0x5A, giving 0x59;
// setPDDgdErrorThreshold puts 2 into bits 4 and 5, turning 0101 1010 into 0110 1010, 0x6A.
const std::vector<SetCase>& setCases() {
    // Some setters do not store the argument as given. setLoadBalanceState writes 0 for 1 and 1
    // for 0 and leaves the byte alone for 5; setLDRestriction clears its bit for 1, and
    // setScsiUnmap sets its bit for 0. setAllCopyback covers three bits at once: bits 1 and 5
    // follow the argument and bit 0 gets its opposite, so 0 gives 0x59 and 1 gives 0x7A. The table
    // is built on the first call and shared after that.
    static const std::vector<SetCase> cases = {
        {"setseqNum", 0x1234, 0x00, {0x34, 0x12}, SET_PTR(uint16_t, setseqNum)},
        {"setpredFailPollInterval", 0x0102, 0x02, {0x02, 0x01}, SET_PTR(uint16_t, setpredFailPollInterval)},
        {"setintThrottleCount", 9, 0x04, {9, 0}, SET_PTR(uint16_t, setintThrottleCount)},
        {"setintThrottleTimeUs", 9, 0x06, {9, 0}, SET_PTR(uint16_t, setintThrottleTimeUs)},
        {"setRebuildRate", 60, 0x08, {60}, SET_PTR(uint8_t, setRebuildRate)},
        {"setpatrolReadRate", 61, 0x09, {61}, SET_PTR(uint8_t, setpatrolReadRate)},
        {"setbgiRate", 62, 0x0A, {62}, SET_PTR(uint8_t, setbgiRate)},
        {"setccRate", 63, 0x0B, {63}, SET_PTR(uint8_t, setccRate)},
        {"setreconRate", 64, 0x0C, {64}, SET_PTR(uint8_t, setreconRate)},
        {"setcacheFlushInterval", 5, 0x0D, {5}, SET_PTR(uint8_t, setcacheFlushInterval)},
        {"setspinupDriveCount", 6, 0x0E, {6}, SET_PTR(uint8_t, setspinupDriveCount)},
        {"setspinupDelay", 7, 0x0F, {7}, SET_PTR(uint8_t, setspinupDelay)},
        {"setclusterState", 1, 0x10, {1}, SET_VAL(uint8_t, setclusterState)},
        {"setcoercionMode", 2, 0x11, {2}, SET_PTR(uint8_t, setcoercionMode)},
        {"setautoRbldState", 1, 0x13, {1}, SET_PTR(uint8_t, setautoRbldState)},
        {"setBatteryWarningState", 1, 0x14, {1}, SET_VAL(uint8_t, setBatteryWarningState)},
        {"setEccBucketSize", 8, 0x15, {8}, SET_VAL(uint8_t, setEccBucketSize)},
        {"setEccBucketLeakRate", 1440, 0x16, {0xA0, 0x05}, SET_VAL(uint16_t, setEccBucketLeakRate)},
        {"setRestoreHotSpareOnInsertState", 1, 0x18, {1}, SET_VAL(uint8_t, setRestoreHotSpareOnInsertState)},
        {"setExposeEnclDevicesState", 0, 0x19, {0}, SET_PTR(uint8_t, setExposeEnclDevicesState)},
        {"setMaintPDFailHistState", 0, 0x1A, {0}, SET_PTR(uint8_t, setMaintPDFailHistState)},
        {"setAbortCCOnError", 1, 0x1C, {1}, SET_VAL(uint8_t, setAbortCCOnError)},
        {"setLoadBalanceState on", 1, 0x1D, {0}, SET_PTR(uint32_t, setLoadBalanceState)},
        {"setLoadBalanceState off", 0, 0x1D, {1}, SET_PTR(uint32_t, setLoadBalanceState)},
        {"setLoadBalanceState 5 keeps the byte", 5, 0x1D, {0x5A}, SET_PTR(uint32_t, setLoadBalanceState)},
        {"setautoDetectBackPlaneState", 3, 0x1E, {3}, SET_PTR(uint8_t, setautoDetectBackPlaneState)},
        {"setDefaultSnapshotSpace", 9, 0x1F, {9}, SET_VAL(uint8_t, setDefaultSnapshotSpace)},
        {"setSpinDownTime", 45, 0x26, {45, 0}, SET_VAL(uint16_t, setSpinDownTime)},
        {"setDefaultLDPSPolicy", 6, 0x28, {6}, SET_VAL(uint8_t, setDefaultLDPSPolicy)},
        {"setDisableLDPSInterval", 2, 0x29, {2}, SET_VAL(uint8_t, setDisableLDPSInterval)},
        {"setDisableLdPsTime", 0x0304, 0x2A, {4, 3}, SET_VAL(uint16_t, setDisableLdPsTime)},
        {"setSpinUpEncDrvCnt", 3, 0x2C, {3}, SET_VAL(uint8_t, setSpinUpEncDrvCnt)},
        {"setSpinUpEncDelay", 4, 0x2D, {4}, SET_VAL(uint8_t, setSpinUpEncDelay)},
        {"setPerfMode keeps bits 2-7", 0xFD, 0x2F, {0x59}, SET_VAL(uint8_t, setPerfMode)},
        {"setHDDThermalPollInterval", 0x0203, 0x38, {3, 2}, SET_PTR(uint16_t, setHDDThermalPollInterval)},
        {"setSSDThermalPollInterval", 0x0405, 0x3A, {5, 4}, SET_PTR(uint16_t, setSSDThermalPollInterval)},
        {"setJbodWriteCache", 2, 0x3C, {2}, SET_PTR(uint8_t, setJbodWriteCache)},
        {"setPDDgdDetectionType", 0xFF, 0x3D, {0x5B}, SET_VAL(uint8_t, setPDDgdDetectionType)},
        {"setPDDgdCorrectiveAction", 1, 0x3D, {0x5E}, SET_VAL(uint8_t, setPDDgdCorrectiveAction)},
        {"setPDDgdErrorThreshold", 2, 0x3D, {0x6A}, SET_VAL(uint8_t, setPDDgdErrorThreshold)},
        // Bit setters keep the other bits of their byte (0x5A = 0101 1010).
        {"setCopyBackState 3", 3, 0x20, {0x5B}, SET_PTR(uint32_t, setCopyBackState)},
        {"setSMARTCopyBackState 0", 0, 0x20, {0x58}, SET_PTR(uint32_t, setSMARTCopyBackState)},
        {"setPrCorrectUncfgdAreas", 1, 0x20, {0x5E}, SET_PTR(uint32_t, setPrCorrectUncfgdAreas)},
        {"setUseFDEOnlyEncrypt", 0, 0x20, {0x52}, SET_PTR(uint32_t, setUseFDEOnlyEncrypt)},
        {"setNCQState", 0, 0x20, {0x4A}, SET_VAL(int32_t, setNCQState)},
        {"setSSDSMARTCopyBackState", 1, 0x20, {0x7A}, SET_PTR(uint32_t, setSSDSMARTCopyBackState)},
        {"setSSDPatrolReadState", 0, 0x20, {0x1A}, SET_VAL(uint8_t, setSSDPatrolReadState)},
        {"setEnableSpinDnUnconfState", 1, 0x20, {0xDA}, SET_VAL(int32_t, setEnableSpinDnUnconfState)},
        {"setAutoEnhancedImportState", 1, 0x21, {0x5B}, SET_VAL(int32_t, setAutoEnhancedImportState)},
        {"setOnlineCtrlResetState", 1, 0x21, {0x5E}, SET_VAL(uint8_t, setOnlineCtrlResetState)},
        {"setBootWithPinnedCacheState", 0, 0x21, {0x52}, SET_VAL(uint8_t, setBootWithPinnedCacheState)},
        {"setDisableSpinDnHSState", 0, 0x21, {0x4A}, SET_VAL(int32_t, setDisableSpinDnHSState)},
        {"setJBODState", 1, 0x21, {0x7A}, SET_PTR(uint32_t, setJBODState)},
        {"setCacheBypassState", 0, 0x21, {0x1A}, SET_PTR(uint32_t, setCacheBypassState)},
        {"setUseDiskActivityForLocate", 1, 0x21, {0xDA}, SET_VAL(uint8_t, setUseDiskActivityForLocate)},
        {"setPreventEnablePI", 1, 0x22, {0x5B}, SET_PTR(uint8_t, setPreventEnablePI)},
        {"setPreventPIImport", 0, 0x22, {0x58}, SET_PTR(uint8_t, setPreventPIImport)},
        {"setUseGlobalSparesForEmergency", 1, 0x22, {0x5E}, SET_PTR(uint8_t, setUseGlobalSparesForEmergency)},
        {"setUseUnconfGoodForEmergency", 0, 0x22, {0x52}, SET_PTR(uint8_t, setUseUnconfGoodForEmergency)},
        {"setUseEmergencySparesForSMARTer",
         0,
         0x22,
         {0x4A},
         SET_PTR(uint8_t, setUseEmergencySparesForSMARTer)},
        {"setForceSGPIO", 1, 0x22, {0x7A}, SET_PTR(uint8_t, setForceSGPIO)},
        {"setConfigAutoBalance", 0, 0x22, {0x1A}, SET_VAL(int32_t, setConfigAutoBalance)},
        {"setfailPdOnSmartError", 1, 0x22, {0xDA}, SET_PTR(uint8_t, setfailPdOnSmartError)},
        {"setFlushWriteVerify", 1, 0x23, {0x5B}, SET_VAL(uint8_t, setFlushWriteVerify)},
        {"setImmediateIO", 0, 0x23, {0x58}, SET_VAL(uint8_t, setImmediateIO)},
        {"setLDRestriction 1 clears bit 3", 1, 0x23, {0x52}, SET_VAL(uint8_t, setLDRestriction)},
        {"setLimitMaxRateSATA3G", 1, 0x23, {0x7A}, SET_VAL(uint8_t, setLimitMaxRateSATA3G)},
        {"setDriveActivityLED", 0, 0x23, {0x1A}, SET_VAL(uint8_t, setDriveActivityLED)},
        {"setDisableSESMonitoring", 1, 0x23, {0xDA}, SET_VAL(uint8_t, setDisableSESMonitoring)},
        {"setLargeIOSupport", 1, 0x24, {0x5B}, SET_VAL(uint8_t, setLargeIOSupport)},
        {"setLargeQDepth", 0, 0x24, {0x58}, SET_VAL(uint8_t, setLargeQDepth)},
        {"setSesMultiPathCfg", 1, 0x24, {0x5E}, SET_VAL(uint8_t, setSesMultiPathCfg)},
        {"setCtlrPropByte36Bit3", 0, 0x24, {0x52}, SET_VAL(uint8_t, setCtlrPropByte36Bit3)},
        {"setEnableSnapDump", 0, 0x24, {0x4A}, SET_VAL(uint8_t, setEnableSnapDump)},
        {"setScsiUnmap 0 sets bit 5", 0, 0x24, {0x7A}, SET_VAL(uint8_t, setScsiUnmap)},
        {"setFirmwareBasedDeviceOrdering", 0, 0x24, {0x1A}, SET_VAL(uint8_t, setFirmwareBasedDeviceOrdering)},
        {"setDefaultViewSpace takes the byte", 0x81, 0x24, {0x81}, SET_VAL(uint8_t, setDefaultViewSpace)},
        {"setAllCopyback 0", 0, 0x20, {0x59}, SET_PTR(uint32_t, setAllCopyback)},
        {"setAllCopyback 1", 1, 0x20, {0x7A}, SET_PTR(uint32_t, setAllCopyback)},
    };
    return cases;
}

TEST(PropertyAccessors, EverySetterChangesOnlyItsFieldInTheRecordWrittenBack) {
    // 0x5A has both set and clear bits in each half of the byte, so a setter that disturbs its
    // neighbours in either direction can be seen.
    std::vector<uint8_t> read(64, 0x5A);
    for (const SetCase& c : setCases()) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, read);
        f.firmware.answer(HX_DCMD_CTRL_SET_PROPERTIES, {});
        // No begin call comes first, so the setter has to load the record itself before changing
        // it; the untouched bytes compared below can only come from that read.
        ASSERT_EQ(c.set(f.adapter, c.argument), 0u);
        // A setter changes the held copy alone. Several settings can thus be changed and sent in
        // one write, which endCtlrPropUpdate() makes; a caller that leaves that call out changes
        // nothing in the controller.
        EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_SET_PROPERTIES), 0u);
        ASSERT_EQ(f.adapter.endCtlrPropUpdate(), 0u);
        ASSERT_EQ(f.firmware.count(HX_DCMD_CTRL_SET_PROPERTIES), 1u);
        // All 64 bytes are compared, not just the changed ones, since the firmware is sent the
        // whole record and a stray byte would change another setting. A setter whose argument
        // keeps the byte still causes the one write.
        std::vector<uint8_t> expected = read;
        for (size_t i = 0; i < c.expected.size(); ++i)
            expected[c.offset + i] = c.expected[i];
        EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_SET_PROPERTIES)->data, expected);
    }
}

TEST(PropertyAccessors, InvertedAndCountedFieldsAnswerByTheirRule) {
    Fixture f;
    // Some bytes carry more than the field under test. 0x3D holds 0x37, 0011 0111: bits 0 and 1
    // give the detection type 3, bits 4 and 5 the threshold 3, and bit 2 is set between them and
    // must not leak into either. 0x23 holds just bit 3, and 0x24 bits 4 and 5.
    f.firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES,
                      RecordBytes(64).set(0x10, 7).set(0x23, 0x08).set(0x24, 0x30).set(0x3D, 0x37));
    uint8_t value = 0;
    EXPECT_EQ(f.adapter.getclusterState(&value), 0u);
    EXPECT_EQ(value, 1); // any nonzero value is on
    EXPECT_EQ(f.adapter.getLDRestriction(&value), 0u);
    EXPECT_EQ(value, 0); // bit 3 set: the limit is off
    EXPECT_EQ(f.adapter.getScsiUnmap(&value), 0u);
    EXPECT_EQ(value, 0); // bit 5 set: unmap off
    EXPECT_EQ(f.adapter.getDefaultViewSpace(&value), 0u);
    EXPECT_EQ(value, 0x30); // the whole byte, flag bits included
    EXPECT_EQ(f.adapter.getPDDgdDetectionType(&value), 0u);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(f.adapter.getPDDgdErrorThreshold(&value), 0u);
    EXPECT_EQ(value, 3);
}

// A pair sits at 48 + 2 * mode: mode 2 fills bytes 52 and 53, and mode 7 would fill 62 and 63, the
// record's last two. Mode 200 would land at 448, far outside the 64 bytes.
TEST(PropertyAccessors, ThePerformanceTunerPairOfAModeAndItsBound) {
    Fixture f;
    std::vector<uint8_t> read(64, 0);
    f.firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, read);
    f.firmware.answer(HX_DCMD_CTRL_SET_PROPERTIES, {});
    EXPECT_EQ(f.adapter.setPerfTunerValue(2, 0x11, 0x22), 0u);
    // A mode past the record's eight pairs is refused instead of written past its end.
    EXPECT_EQ(f.adapter.setPerfTunerValue(200, 0x33, 0x44), 0xFFFFFFFFu);
    ASSERT_EQ(f.adapter.endCtlrPropUpdate(), 0u);
    std::vector<uint8_t> expected = read;
    expected[52] = 0x11;
    expected[53] = 0x22;
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_SET_PROPERTIES)->data, expected);
}

// The alarm state is asked for with a command of its own rather than read from the properties
// record, and it is set through commands too. The held record only mirrors the setting, which is
// why the second half checks alarmEnable and seqNum next to the commands sent.
TEST(PropertyAccessors, TheAlarmLivesInTheFirmware) {
    struct Case {
        uint32_t status;
        std::vector<uint8_t> reply;
        uint32_t result;
        uint8_t state;
    };
    // Only states the adapter knows are passed on: 9 gives success with the output untouched, so a
    // caller has to preset it. Status 34 is turned into success with state 3; another error such
    // as 0x0C comes back as it is and writes nothing.
    const Case cases[] = {
        {0, {2}, 0, 2},    // silenced
        {0, {9}, 0, 0xEE}, // an unknown state is not copied
        {34, {}, 0, 3},    // no alarm hardware
        {0x0C, {}, 0x0C, 0xEE},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_ALARM_GET, c.reply, c.status);
        // 0xEE is none of the states used here, so finding it afterwards shows that nothing was
        // written.
        uint8_t state = 0xEE;
        EXPECT_EQ(f.adapter.getalarmState(&state), c.result);
        EXPECT_EQ(state, c.state);
    }
    Fixture f;
    // Byte 0x12 is the alarm setting and bytes 0 and 1 are the sequence number. Starting from
    // 0xFFFF makes the next step wrap the uint16_t to 0.
    f.firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, RecordBytes(64).set(0x12, 1).set(0, 0xFF).set(1, 0xFF));
    f.firmware.answer(HX_DCMD_CTRL_ALARM_DISABLE, {});
    f.firmware.answer(HX_DCMD_CTRL_ALARM_SILENCE, {});
    // Loads the record first, so one command has been sent before the alarm is touched and a
    // refused state can be seen to send nothing.
    ASSERT_EQ(f.adapter.beginCtlrPropUpdate(), 0u);
    EXPECT_EQ(f.adapter.setalarmState(7), 0xFFFFFFFFu);
    EXPECT_EQ(f.firmware.sent().size(), 1u); // only the properties read
    EXPECT_EQ(f.adapter.setalarmState(2), 0u);
    EXPECT_EQ(f.adapter.ctlrPropRecord()->alarmEnable, 1); // silencing keeps the setting
    EXPECT_EQ(f.adapter.ctlrPropRecord()->seqNum, 0xFFFF);
    // A real change raises the held number by one, 0xFFFF + 1 = 0. Without that, a later
    // write-back of this record would carry the number from before the change.
    EXPECT_EQ(f.adapter.setalarmState(0), 0u);
    EXPECT_EQ(f.adapter.ctlrPropRecord()->alarmEnable, 0);
    EXPECT_EQ(f.adapter.ctlrPropRecord()->seqNum, 0) << "a change follows the firmware's number";
    EXPECT_EQ(f.adapter.setalarmState(0), 0u);
    EXPECT_EQ(f.adapter.ctlrPropRecord()->seqNum, 0) << "the state already set changes nothing";
    // SET_PROPERTIES has no answer here, so the fake would meet a write with status 1.
    EXPECT_EQ(f.adapter.endCtlrPropUpdate(), 0u); // the alarm does not mark the record changed
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_SET_PROPERTIES), 0u);
}

// Controller information, style S: the field, or the load's status with the output untouched.
const FieldCase kInfoGetters[] = {
    {"getmemUnCorrectableErrorCount", 0x5D6, -1, 2, GET(uint16_t, getmemUnCorrectableErrorCount)},
    {"getEccBucketCount", 0x5F4, -1, 2, GET(uint16_t, getEccBucketCount)},
    {"getMaxConfigurableSSCSize", 0x790, -1, 2, GET(uint16_t, getMaxConfigurableSSCSize)},
    {"getCurrentSSCSize", 0x792, -1, 2, GET(uint16_t, getCurrentSSCSize)},
    {"getPortCount", 111, -1, 1, GET(uint8_t, getPortCount)},
    {"getVdCount", 1472, -1, 2, GET(uint16_t, getVdCount)},
    {"getPdCount", 1480, -1, 2, GET(uint16_t, getPdCount)},
    {"getCtrlMemorySize", 1488, -1, 2, GET(uint16_t, getCtrlMemorySize)},
    {"getMaxHANodes", 1496, -1, 1, GET(uint8_t, getMaxHANodes)},
    {"getddfSize", 1926, -1, 2, GET(uint16_t, getddfSize)},
    {"getlockKeyBinding", 1930, -1, 1, GET(uint8_t, getlockKeyBinding)},
    {"getNumVFsEnabled", 2021, -1, 1, GET(uint8_t, getNumVFsEnabled)},
    {"isJBODSupported", 0x7A5, 3, 1, GET(uint32_t, isJBODSupported)},
    {"isSecurityOnJBODSupported", 0x7EA, 2, 1, GET(uint32_t, isSecurityOnJBODSupported)},
    {"isSupportAllowedOpsforDrvRemoval", 0x7E9, 4, 1, GET(uint32_t, isSupportAllowedOpsforDrvRemoval)},
    {"isLargeIOSupported", 0x7EB, 6, 1, GET(uint32_t, isLargeIOSupported)},
    {"isBlockSSDWriteCacheChange", 0x7A4, 6, 1, GET(uint8_t, isBlockSSDWriteCacheChange)},
    {"getRevertibleHotSparesState", 0x5E1, 2, 1, GET(uint16_t, getRevertibleHotSparesState)},
    {"isGen2Card", 0x5E3, 3, 1, GET(uint8_t, isGen2Card)},
    {"isNewFrnCfgAPISupported", 0x5E2, 4, 1, GET(uint8_t, isNewFrnCfgAPISupported)},
    {"isEnclEnumSupported", 0x5E2, 5, 1, GET(uint8_t, isEnclEnumSupported)},
    {"moreThan8Phys", 0x5E2, 2, 1, GET(uint8_t, moreThan8Phys)},
    {"moreThan16Phys", 0x7EB, 2, 1, GET(uint8_t, moreThan16Phys)},
    {"isExpanderPresent", 0x5B0, 7, 1, GET(uint8_t, isExpanderPresent)},
    {"isAlarmPresent", 0x5B0, 1, 1, GET(uint8_t, isAlarmPresent)},
    {"isMemoryPresent", 1456, 4, 1, GET(uint8_t, isMemoryPresent)},
    {"isSupportRaid5", 1500, 2, 1, GET(uint8_t, isSupportRaid5)},
    {"isSupportRaid6", 1500, 4, 1, GET(uint8_t, isSupportRaid6)},
    {"isSSCSupportRaid1", 1501, 5, 1, GET(uint8_t, isSSCSupportRaid1)},
    {"isSSCSupportRaid5", 1501, 6, 1, GET(uint8_t, isSSCSupportRaid5)},
    {"isSSCSupportRaid1E", 1501, 7, 1, GET(uint8_t, isSSCSupportRaid1E)},
    {"getCtrlInfoBbu", 1504, 7, 1, GET(uint8_t, getCtrlInfoBbu)},
    {"doesFWSupportAllowedOpValdation", 1506, 6, 1, GET(uint8_t, doesFWSupportAllowedOpValdation)},
    {"isEnclPartnerDevIdSupported", 1507, 0, 1, GET(uint8_t, isEnclPartnerDevIdSupported)},
    {"isSecurityEnabled", 1507, 2, 1, GET(uint8_t, isSecurityEnabled)},
    {"isOCEwithNoDriveAdditionSupported", 1507, 4, 1, GET(uint8_t, isOCEwithNoDriveAdditionSupported)},
    {"isEKMSupported", 1507, 5, 1, GET(uint8_t, isEKMSupported)},
    {"isBBMSupported", 1509, 1, 1, GET(uint8_t, isBBMSupported)},
    {"isZephrunEnabled", 1509, 2, 1, GET(uint8_t, isZephrunEnabled)},
    {"isPsSupportedOnVDs", 1509, 4, 1, GET(uint8_t, isPsSupportedOnVDs)},
    {"getSupportPSMaxWithCache", 1509, 5, 1, GET(uint8_t, getSupportPSMaxWithCache)},
    {"isBreakMirrorSupported", 1509, 6, 1, GET(uint8_t, isBreakMirrorSupported)},
    {"isSSCWriteBackEnabled", 1509, 7, 1, GET(uint8_t, isSSCWriteBackEnabled)},
    {"isManualSSCAssociation", 1510, 0, 1, GET(uint8_t, isManualSSCAssociation)},
    {"isUnmapVDSupported", 1510, 4, 1, GET(uint8_t, isUnmapVDSupported)},
    {"isPowerStateSupported", 1517, 0, 1, GET(uint8_t, isPowerStateSupported)},
    {"isSpinUprequiredForCfg", 1517, 1, 1, GET(uint8_t, isSpinUprequiredForCfg)},
    {"isPDTempSupported", 1517, 3, 1, GET(uint8_t, isPDTempSupported)},
    {"isSanitizeSupported", 1518, 3, 1, GET(uint32_t, isSanitizeSupported)},
    {"isSSDPercentUsedSupported", 1518, 4, 1, GET(uint8_t, isSSDPercentUsedSupported)},
    {"isLockKeyAssigned", 1528, 1, 1, GET(uint8_t, isLockKeyAssigned)},
    {"isLockKeyFailed", 1528, 2, 1, GET(uint8_t, isLockKeyFailed)},
    {"isSSCPolicyWB", 1529, 1, 1, GET(uint8_t, isSSCPolicyWB)},
    {"isPISupported", 1956, 0, 1, GET(uint8_t, isPISupported)},
    {"isfailPdOnSmartErrorSupported", 1956, 0, 1, GET(uint8_t, isfailPdOnSmartErrorSupported)},
    {"isSuspendResumeBGOpsSupported", 1956, 7, 1, GET(uint8_t, isSuspendResumeBGOpsSupported)},
    {"isSupportEmergencySpares", 1957, 0, 1, GET(uint8_t, isSupportEmergencySpares)},
    {"isSetLinkSpeedSupported", 1957, 1, 1, GET(uint8_t, isSetLinkSpeedSupported)},
    {"isEmulatedDrivesSupported", 1958, 1, 1, GET(uint8_t, isEmulatedDrivesSupported)},
    {"isSupportEmulatedDrives", 1958, 1, 1, GET(uint8_t, isSupportEmulatedDrives)},
    {"isEnhancedRaid1Esupported", 1958, 4, 1, GET(uint8_t, isEnhancedRaid1Esupported)},
    {"isAutoBalanceSupported", 1959, 0, 1, GET(uint8_t, isAutoBalanceSupported)},
    {"isMaintenanceModeSupported", 1959, 5, 1, GET(uint8_t, isMaintenanceModeSupported)},
    {"getPeerIsPresent", 2000, 0, 1, GET(uint32_t, getPeerIsPresent)},
    {"getPeerIsIncompatible", 2000, 1, 1, GET(uint32_t, getPeerIsIncompatible)},
    {"isHwIncompatible", 2000, 2, 1, GET(uint32_t, isHwIncompatible)},
    {"isFwVersionMismatch", 2000, 3, 1, GET(uint32_t, isFwVersionMismatch)},
    {"isCtrlPropIncompatible", 2000, 4, 1, GET(uint32_t, isCtrlPropIncompatible)},
    {"isPeerOtherMismatch", 2000, 5, 1, GET(uint32_t, isPeerOtherMismatch)},
    {"isExclusiveLDNotSupported", 2000, 7, 1, GET(uint32_t, isExclusiveLDNotSupported)},
    {"isSecurityKeyMismatch", 2001, 0, 1, GET(uint32_t, isSecurityKeyMismatch)},
    {"isDeqLogSupported", 2025, 0, 1, GET(uint32_t, isDeqLogSupported)},
    {"isForceEmulationSupported", 2025, 2, 1, GET(uint8_t, isForceEmulationSupported)},
    {"isCbsupported", 2026, 1, 1, GET(uint8_t, isCbsupported)},
    {"isDiscardcacheSupported", 2026, 3, 1, GET(uint8_t, isDiscardcacheSupported)},
    {"isCpldSupported", 2026, 5, 1, GET(uint8_t, isCpldSupported)},
    {"isCacheFlushWVSupported", 2027, 3, 1, GET(uint8_t, isCacheFlushWVSupported)},
    {"isLargeQDSupported", 2027, 4, 1, GET(uint32_t, isLargeQDSupported)},
    {"isBackupImageSupported", 2045, 1, 1, GET(uint8_t, isBackupImageSupported)},
    {"isDualImageSupported", 2045, 3, 1, GET(uint8_t, isDualImageSupported)},
    {"isPCIESupported", 2120, 4, 1, GET(uint8_t, isPCIESupported)},
};

// The record is 2384 bytes, and the table gives offsets in both hex and decimal: 0x5E2 and 1506
// are the same byte. Two methods can share a bit, as isPISupported and
// isfailPdOnSmartErrorSupported do on bit 0 of 1956, so an equal offset and bit is no sign of a
// duplicate row.
TEST(InfoAccessors, EveryFieldAndFlagIsReadFromItsByte) {
    for (const FieldCase& c : kInfoGetters)
        checkFieldReads(HX_DCMD_CTRL_GET_INFO, 2384, c);
}

// A getter that wrote a nonzero default on failure would not pass here; the methods that answer
// with a default are checked in the flag table instead.
TEST(InfoAccessors, AnUnreadableRecordLeavesEveryOutputUnchanged) {
    for (const FieldCase& c : kInfoGetters) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.firmware.fail(HX_DCMD_CTRL_GET_INFO, 0x21);
        uint64_t value = 0;
        EXPECT_EQ(c.get(f.adapter, value), 0x21u);
        EXPECT_EQ(value, 0u);
    }
}

// Flags answered as the result itself: (offset, bit) and the answer when the
// record cannot be read.
struct FlagCase {
    const char* name;
    uint32_t offset;
    uint8_t bit;
    // What the method returns when the load fails. The rows have 0 or 1, fixed for each method,
    // and one has 0x44, the load's own status; moving a method to another's error path can thus
    // flip its answer.
    uint32_t onFailure;
    std::function<uint32_t(AdapterDataQmx&)> ask;
};
// The result is the sole output of these methods, so where onFailure is 0 or 1 a caller cannot
// tell a failed load from a real answer.
#define ASK(method) [](AdapterDataQmx& a) { return a.method(); }
// isCtrlOVN has two rows since either of two bits is enough, bit 4 of 1457 or bit 2 of 1510; each
// row sets one and leaves the other clear.
const FlagCase kFlagAnswers[] = {
    {"isBatteryHWPresent", 1456, 0, 0, ASK(isBatteryHWPresent)},
    {"isCtrlOmbrelHalvorn", 1457, 4, 0, ASK(isCtrlOmbrelHalvorn)},
    {"isCtrlOVN first", 1457, 4, 0, ASK(isCtrlOVN)},
    {"isCtrlOVN second", 1510, 2, 0, ASK(isCtrlOVN)},
    {"isForeignImportSupported", 1505, 3, 0, ASK(isForeignImportSupported)},
    {"isLDHideSupported", 1510, 5, 0, ASK(isLDHideSupported)},
    {"isSupportExtLDAllowedOps", 1511, 1, 0, ASK(isSupportExtLDAllowedOps)},
    {"isWCESupported", 1517, 5, 1, ASK(isWCESupported)},
    {"isNCQSupported", 1517, 6, 1, ASK(isNCQSupported)},
    {"isSupportLimitMaxRateSATA", 1517, 7, 1, ASK(isSupportLimitMaxRateSATA)},
    {"isSupportDegradedMedia", 1518, 0, 1, ASK(isSupportDegradedMedia)},
    {"isParallelPDFwUpdateSupported", 1518, 1, 0, ASK(isParallelPDFwUpdateSupported)},
    {"isCtrlInSafeModeBoot", 1529, 2, 1, ASK(isCtrlInSafeModeBoot)},
    {"isSupportRealTimeScheduler", 1957, 7, 0, ASK(isSupportRealTimeScheduler)},
    {"isPointInTimeProgressSupported", 1958, 5, 0, ASK(isPointInTimeProgressSupported)},
    {"isSupportEnclExt", 1959, 4, 0, ASK(isSupportEnclExt)},
    {"isSupportThermalPollInterval", 2024, 2, 1, ASK(isSupportThermalPollInterval)},
    {"isSupportNVCacheErase", 2025, 1, 1, ASK(isSupportNVCacheErase)},
    {"isHOQRebuildsupported", 2025, 3, 0, ASK(isHOQRebuildsupported)},
    {"isSupportDisableSESMonitoring", 2026, 0, 0x44, ASK(isSupportDisableSESMonitoring)},
    {"isDiskCachesupported", 2026, 6, 0, ASK(isDiskCachesupported)},
    {"isSupportExtendedSSCSize", 2026, 7, 1, ASK(isSupportExtendedSSCSize)},
    {"isEncryptAlgorithmAES", 2044, 2, 0, ASK(isEncryptAlgorithmAES)},
    {"isEncryptedMfcSupported", 2044, 3, 0, ASK(isEncryptedMfcSupported)},
    {"isImageUploadSupported", 2044, 4, 0, ASK(isImageUploadSupported)},
    {"isExtMfgVPDFlashSupported", 2120, 5, 0, ASK(isExtMfgVPDFlashSupported)},
    {"isSnapDumpSupported", 2121, 0, 0, ASK(isSnapDumpSupported)},
    {"isOnDemandSnapDumpSupported", 2121, 5, 0, ASK(isOnDemandSnapDumpSupported)},
    {"isClearSnapDumpSupported", 2121, 6, 0, ASK(isClearSnapDumpSupported)},
};

TEST(InfoAccessors, FlagAnswersAndWhatAnUnreadableRecordGives) {
    for (const FlagCase& c : kFlagAnswers) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 2; ++round) {
            Fixture f;
            RecordBytes record(2384);
            // Round 1 fills just this byte around the clear bit and leaves the rest of the record
            // 0. A record of 0xFF, as checkFieldReads() uses, would fail isCtrlOVN here: its other
            // bit would be set and the answer would be 1.
            record.set(c.offset, static_cast<uint8_t>(round == 0 ? (1u << c.bit) : ~(1u << c.bit)));
            f.firmware.answer(HX_DCMD_CTRL_GET_INFO, record);
            EXPECT_EQ(c.ask(f.adapter), round == 0 ? 1u : 0u);
        }
        Fixture f;
        f.firmware.fail(HX_DCMD_CTRL_GET_INFO, 0x44);
        EXPECT_EQ(c.ask(f.adapter), c.onFailure);
    }
}

TEST(InfoAccessors, ValuesWithDefaultsAndCombinedRules) {
    struct Case {
        const char* name;
        // Held by value: the chained set() calls return a reference to a temporary, and copying it
        // here keeps the bytes past the end of the expression.
        RecordBytes record;
        Getter get;
        // The value after the rule is applied. A stored 0 means 16 for getMaxLdPerArray and
        // getMaxConfigurablePDs, yet stays 0 for getPartitionsInDDF. That one gives 4 with 8 and 4
        // in bytes 1928 and 1929, and 8 when 1929 is 0.
        uint64_t expected;
    };
    // The fields of several bits mostly have noise around them. getMaintenanceMode reads bits 3
    // and 4: 0xF7 is 1111 0111, and shifted right by 3 it ends in 10, so 2. getPerfMode takes the
    // low two bits of 0xFE, also 2, and getsupportPersonalityChange those of 0xFD, 1.
    // getProfileMgmtSupport starts at bit 1, so 0x04 gives 2.
    const Case cases[] = {
        {"getMaxLdPerArray 0 means 16", RecordBytes(2384), GET(uint8_t, getMaxLdPerArray), 16},
        {"getMaxLdPerArray", RecordBytes(2384).set(1928, 8), GET(uint8_t, getMaxLdPerArray), 8},
        {"getPartitionsInDDF both 0", RecordBytes(2384), GET(uint8_t, getPartitionsInDDF), 0},
        {"getPartitionsInDDF takes 1928", RecordBytes(2384).set(1928, 8), GET(uint8_t, getPartitionsInDDF),
         8},
        {"getPartitionsInDDF", RecordBytes(2384).set(1928, 8).set(1929, 4), GET(uint8_t, getPartitionsInDDF),
         4},
        {"getMaxConfigurablePDs 0 means 16", RecordBytes(2384), GET(uint16_t, getMaxConfigurablePDs), 16},
        {"getMaxConfigurablePDs", RecordBytes(2384).u16(1996, 240), GET(uint16_t, getMaxConfigurablePDs),
         240},
        {"isSSCSupported", RecordBytes(2384).u16(1936, 0x100), GET(uint8_t, isSSCSupported), 1},
        {"isPassPhraseError without a key", RecordBytes(2384).bit(1528, 2), GET(uint8_t, isPassPhraseError),
         1},
        {"isPassPhraseError key assigned", RecordBytes(2384).bit(1528, 1), GET(uint8_t, isPassPhraseError),
         0},
        {"isPassPhraseError key failed", RecordBytes(2384).bit(1528, 1).bit(1528, 2),
         GET(uint8_t, isPassPhraseError), 1},
        {"getMaintenanceMode", RecordBytes(2384).set(1529, 0xF7), GET(uint8_t, getMaintenanceMode), 2},
        {"getPerfMode", RecordBytes(2384).set(1583, 0xFE), GET(uint8_t, getPerfMode), 2},
        {"getsupportPersonalityChange", RecordBytes(2384).set(2024, 0xFD),
         GET(uint8_t, getsupportPersonalityChange), 1},
        {"getProfileMgmtSupport", RecordBytes(2384).set(2120, 0x04), GET(uint8_t, getProfileMgmtSupport), 2},
        {"isupgradableCPLD", RecordBytes(2384).bit(1457, 6), GET(uint32_t, isupgradableCPLD), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // isPassPhraseError combines two bits of byte 1528: bit 2, key failed, gives 1 with or
        // without bit 1, key assigned, while bit 1 alone gives 0. isSSCSupported has 0x100 in a
        // two-byte field, so its low byte is 0 and a one-byte read would answer 0 instead of 1.
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, c.record);
        uint64_t value = 99;
        EXPECT_EQ(c.get(f.adapter, value), 0u);
        EXPECT_EQ(value, c.expected);
    }
    // Called directly rather than through GET, so the 9 in cpld shows that the output was left
    // alone. As the status is 0, the unchanged output is a caller's sole sign of the failure.
    Fixture f;
    f.firmware.fail(HX_DCMD_CTRL_GET_INFO, 5);
    uint32_t cpld = 9;
    EXPECT_EQ(f.adapter.isupgradableCPLD(&cpld), 0u); // a failed load answers 0 here
    EXPECT_EQ(cpld, 9u);
}

TEST(InfoAccessors, TwoValuedAndTextAnswers) {
    Fixture f;
    RecordBytes record(2384);
    // Bit 2 of 1457 marks the first sensor as supported, and no bit is set for the second. 1532
    // and 1534 hold two levels as little-endian words, and 1584 + 6 is pair 3 of the tuner values,
    // two bytes per mode.
    record.bit(1457, 2)
        .set(1993, 61)
        .set(1994, 47)
        .u16(1532, 7)
        .u16(1534, 9)
        .set(1584 + 6, 0x12)
        .set(1585 + 6, 0x34);
    // The first and last of 16 bytes, 2004 to 2019. The text must show two lowercase hex digits
    // for each, leading zeros kept, which makes 32 characters: 0a, fourteen times 00, f0.
    record.set(2004, 0x0A).set(2019, 0xF0);
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, record);
    uint8_t supported = 9, temperature = 0;
    EXPECT_EQ(f.adapter.istempSensorRocSpt(&supported, &temperature), 0u);
    EXPECT_EQ(supported, 1);
    EXPECT_EQ(temperature, 61);
    // The temperature is delivered even when the support flag is 0, so a caller has to check the
    // flag before using the number.
    EXPECT_EQ(f.adapter.istempSensorCtrlSpt(&supported, &temperature), 0u);
    EXPECT_EQ(supported, 0);
    EXPECT_EQ(temperature, 47);
    // The starting values differ from the expected ones, so ours going from 5 to 0 proves that it
    // is written. The need is 1 here because the record's level 7 is above the tool's 0.
    uint8_t need = 9;
    uint16_t theirs = 0, ours = 5;
    EXPECT_EQ(f.adapter.doesAppNeedToBeUpdated(&need, &theirs, &ours), 0u);
    EXPECT_EQ(need, 1);
    EXPECT_EQ(theirs, 7);
    EXPECT_EQ(ours, 0);
    EXPECT_EQ(f.adapter.doesFwNeedToBeUpdated(&need, &theirs, &ours), 0u);
    EXPECT_EQ(need, 0); // never a need: the tool's own level is 0
    EXPECT_EQ(theirs, 9);
    uint8_t first = 0, second = 0;
    EXPECT_EQ(f.adapter.getPerfTunerValue(3, &first, &second), 0u);
    EXPECT_EQ(first, 0x12);
    EXPECT_EQ(second, 0x34);
    std::string domain;
    EXPECT_EQ(f.adapter.getDomainId(&domain), 0u);
    EXPECT_EQ(domain, "0a0000000000000000000000000000f0");
}

TEST(InfoAccessors, TheLockKeyRebootCheckReadsTheControllerAfresh) {
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(2384));
    uint16_t count = 0;
    // Loads the record while 1528 and 1472 are still 0, so the adapter holds an outdated copy once
    // the answer changes.
    ASSERT_EQ(f.adapter.getVdCount(&count), 0u);
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(2384).bit(1528, 6).u16(1472, 4));
    uint8_t reboot = 0;
    // Using the held copy would give 0. The forced read replaces that copy, so getVdCount() then
    // sees 4 with no read of its own: two reads in all, the first load and this one.
    EXPECT_EQ(f.adapter.islockKeyRebootRequired(&reboot), 0u);
    EXPECT_EQ(reboot, 1);
    EXPECT_EQ(f.adapter.getVdCount(&count), 0u);
    EXPECT_EQ(count, 4); // later operations see the fresh record
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_GET_INFO), 2u);
}

TEST(InfoAccessors, SupportedRaidLevelsForSsdCaching) {
    struct Case {
        uint8_t level;
        uint8_t byte1500;
        uint8_t byte1501;
        uint32_t expected;
    };
    // Level 35 shows that both bytes count: bit 3 of 1500 with bit 7 of 1501 gives 1, and bit 7
    // alone gives 0. Level 1 pairs bits 1 and 5, and level 5 pairs bits 2 and 6. Level 0 is the
    // odd one: bit 4 of 1501 forbids it, so 0x01 with 0x00 gives 1 and 0x01 with 0x10 gives 0.
    // Level 6 gets 0 even with all bits set.
    const Case cases[] = {
        {0, 0x01, 0x00, 1}, {0, 0x01, 0x10, 0},  {1, 0x02, 0x20, 1},  {1, 0x02, 0x00, 0},
        {5, 0x04, 0x40, 1}, {35, 0x08, 0x80, 1}, {35, 0x00, 0x80, 0}, {6, 0xFF, 0xFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO,
                          RecordBytes(2384).set(1500, c.byte1500).set(1501, c.byte1501));
        EXPECT_EQ(f.adapter.getSupportedRaidLevelsForBV(c.level), c.expected);
    }
}

TEST(MfcAccessors, WritePolicyDefaultsAndTheValidPolicyList) {
    struct Case {
        uint8_t writePolicy;
        uint8_t cacheWhenBad;
        bool bbu;
        uint8_t expected;
    };
    // Policy 0 gives 1 in both its rows. Policy 1 depends on bbu: without it the answer falls to
    // 1, and with it cacheWhenBad picks 0 or 3. Policy 2 with bbu gives 3. So {1, 1, true} becomes
    // 3, while {1, 0, false} becomes 1.
    const Case cases[] = {
        {0, 0, false, 1}, {0, 1, true, 1}, {1, 0, false, 1},
        {1, 0, true, 0},  {1, 1, true, 3}, {2, 0, true, 3},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_MFC_DEFAULTS_GET,
                          RecordBytes(76).set(12, c.writePolicy).set(14, c.cacheWhenBad));
        // The answer draws on two records: the policy bytes come from the defaults at 12 and 14,
        // and the bbu flag from bit 7 of 1504 in the controller information, so both commands need
        // an answer.
        RecordBytes info(2384);
        if (c.bbu)
            info.bit(1504, 7);
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
        uint8_t value = 99;
        EXPECT_EQ(f.adapter.getWrPolicyDefaultChng(&value), 0u);
        EXPECT_EQ(value, c.expected);
    }
    // With policy 1 as the default, the list is {1} without the bbu flag and {1, 0, 3} with it.
    // The order is part of the result, since the codes are compared as a sequence.
    for (int bbu = 0; bbu < 2; ++bbu) {
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_MFC_DEFAULTS_GET, RecordBytes(76).set(12, 1));
        RecordBytes info(2384);
        info.bit(1508, 1);
        if (bbu)
            info.bit(1504, 7);
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
        ArrayList<uint8_t>* list = nullptr;
        ASSERT_EQ(f.adapter.getValidWrPolicyLstChng(&list), 0u);
        ASSERT_NE(list, nullptr);
        std::vector<uint8_t> codes;
        for (uint16_t i = 0; i < list->getCount(); ++i)
            codes.push_back(list->get(i));
        EXPECT_EQ(codes, bbu ? std::vector<uint8_t>({1, 0, 3}) : std::vector<uint8_t>({1}));
        // The list belongs to the caller once the call succeeds, so each round frees its own.
        delete list;
        // The write-policy flag comes from a read of its own, beside the held record.
        EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_GET_INFO), 2u);
    }
    Fixture f;
    // 3 is a valid answer code yet not a valid stored policy: the two sets of numbers differ. The
    // method refuses it and leaves the pointer null, so there is nothing to free.
    f.firmware.answer(HX_DCMD_CTRL_MFC_DEFAULTS_GET, RecordBytes(76).set(12, 3));
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(2384));
    ArrayList<uint8_t>* list = nullptr;
    EXPECT_EQ(f.adapter.getValidWrPolicyLstChng(&list), 0xFFFFFFFFu); // write policy 3 is no policy
    EXPECT_EQ(list, nullptr);
}

TEST(MfcAccessors, AddressAndMirrorFlags) {
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_MFC_DEFAULTS_GET,
                      RecordBytes(76).u64(0, 0x5001D4B0C1E2F300ull).bit(64, 4));
    uint64_t address = 0;
    EXPECT_EQ(f.adapter.getAdpSASAddress(&address), 0u);
    EXPECT_EQ(address, 0x5001D4B0C1E2F300ull);
    // 9 is no flag value, so the 0 from isJoinMirrorSupported() is seen to be written; bit 4 of
    // byte 64 belongs to is512EmulMFCSupported().
    uint8_t flag = 9;
    EXPECT_EQ(f.adapter.isJoinMirrorSupported(&flag), 0u);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(f.adapter.is512EmulMFCSupported(&flag), 0u);
    EXPECT_EQ(flag, 1);
}

// BIOS settings: each operation's reading of continueOnError and the others.
TEST(BiosAccessors, SettingsReadAndWriteTheirBytes) {
    // Several setters write the one byte at 3, each with its own rule, so the last call before the
    // write decides it. setbiosSOEStatus stores 1 as 0 and 0 as 1, setbiosBEStatus stores 5 as 1,
    // setbiosHCOEStatus stores 1 as 0 but keeps 2, and setbiosHSMStatus and setBIOSBootMode store
    // 3 and 2 as given.
    struct Case {
        const char* name;
        std::function<uint32_t(AdapterDataQmx&)> set;
        uint32_t offset;
        uint8_t expected;
    };
    const Case cases[] = {
        {"setbiosStatus on", [](AdapterDataQmx& a) { return a.setbiosStatus(1); }, 2, 0},
        {"setbiosStatus off", [](AdapterDataQmx& a) { return a.setbiosStatus(0); }, 2, 1},
        {"setbiosSOEStatus 1", [](AdapterDataQmx& a) { return a.setbiosSOEStatus(1); }, 3, 0},
        {"setbiosSOEStatus 0", [](AdapterDataQmx& a) { return a.setbiosSOEStatus(0); }, 3, 1},
        {"setbiosBEStatus 5", [](AdapterDataQmx& a) { return a.setbiosBEStatus(5); }, 3, 1},
        {"setbiosHCOEStatus 1 stops on error", [](AdapterDataQmx& a) { return a.setbiosHCOEStatus(1); }, 3,
         0},
        {"setbiosHCOEStatus 2", [](AdapterDataQmx& a) { return a.setbiosHCOEStatus(2); }, 3, 2},
        {"setbiosHSMStatus 3", [](AdapterDataQmx& a) { return a.setbiosHSMStatus(3); }, 3, 3},
        {"setbiosABS off", [](AdapterDataQmx& a) { return a.setbiosABS(1); }, 10, 0},
        {"setbiosABS on", [](AdapterDataQmx& a) { return a.setbiosABS(0); }, 10, 1},
        {"setbiosDeviceExposure", [](AdapterDataQmx& a) { return a.setbiosDeviceExposure(4); }, 6, 4},
        {"setBIOSBootMode", [](AdapterDataQmx& a) { return a.setBIOSBootMode(2); }, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // The starting bytes 7 and 9 are in none of the expected results, so a setter that writes
        // nothing, or writes to the wrong byte, fails.
        f.firmware.answer(HX_DCMD_CTRL_BIOS_DATA_GET,
                          RecordBytes(64).set(2, 7).set(3, 9).set(6, 9).set(10, 9));
        f.firmware.answer(HX_DCMD_CTRL_BIOS_DATA_SET, {});
        ASSERT_EQ(c.set(f.adapter), 0u);
        // Sends the changed record; the setters, like those of the properties, only edit the held
        // copy. Without this call there would be no command for last() to return.
        ASSERT_EQ(f.adapter.endBIOSDataUpdate(), 0u);
        EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_BIOS_DATA_SET)->data.at(c.offset), c.expected);
    }
    // Byte 3 holds 2, and four getters read it differently: getbiosSOEStatus gives 0,
    // getbiosBEStatus 1, getbiosHCOEStatus 2 and getbiosHSMStatus 0. Byte 2 is inverted, so 0
    // reads as 1, and the 3 in byte 10 comes back as 1, while bytes 6 and 9 are returned as they
    // are.
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_BIOS_DATA_GET,
                      RecordBytes(64).set(2, 0).set(3, 2).set(6, 5).set(9, 16).set(10, 3));
    uint8_t v = 0;
    EXPECT_EQ(f.adapter.getbiosStatus(&v), 0u);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(f.adapter.getbiosSOEStatus(&v), 0u);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(f.adapter.getbiosBEStatus(&v), 0u);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(f.adapter.getbiosHCOEStatus(&v), 0u);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(f.adapter.getbiosHSMStatus(&v), 0u);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(f.adapter.getbiosABS(&v), 0u);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(f.adapter.getbiosDeviceExposure(&v), 0u);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(f.adapter.getbiosEKMStatus(&v), 0u);
    EXPECT_EQ(v, 16);
    // Puts 1 into the shared byte 3. The getter after it reads the held, changed copy before
    // anything is sent, so one setting's change is seen through the other.
    EXPECT_EQ(f.adapter.setbiosSOEStatus(0), 0u);
    EXPECT_EQ(f.adapter.getbiosBEStatus(&v), 0u);
    EXPECT_EQ(v, 1);
}

TEST(BiosAccessors, TheBootDevice) {
    Fixture f;
    // Bytes 0 and 1 hold the boot target, and byte 8 says whether it is a drive. getBootPdDevId()
    // gives the target as a drive's id only when that byte is set.
    f.firmware.answer(HX_DCMD_CTRL_BIOS_DATA_GET, RecordBytes(64).u16(0, 0x000C).set(8, 1));
    uint16_t deviceId = 0;
    EXPECT_EQ(f.adapter.getBootPdDevId(&deviceId), 0u);
    EXPECT_EQ(deviceId, 12);
    // Resets both fields, so that 0xFFFF, the value for no target, is not left marked as a drive.
    EXPECT_EQ(f.adapter.unsetBootVd(), 0u);
    EXPECT_EQ(f.adapter.getBootPdDevId(&deviceId), 0u);
    EXPECT_EQ(deviceId, 0xFFFF);
    EXPECT_EQ(f.adapter.biosDataRecord()->bootTargetId, 0xFFFF);
    EXPECT_EQ(f.adapter.biosDataRecord()->bootDeviceIsPd, 0);
    // With the read failing, unsetBootVd() has no record to change and returns the read's status.
    // endBIOSDataUpdate() then has nothing to write, returns 0 and sends nothing; otherwise it
    // would put a record that was not loaded over the controller's settings.
    Fixture failing;
    failing.firmware.fail(HX_DCMD_CTRL_BIOS_DATA_GET, 3);
    deviceId = 7;
    EXPECT_EQ(failing.adapter.getBootPdDevId(&deviceId), 3u);
    EXPECT_EQ(deviceId, 7);
    EXPECT_EQ(failing.adapter.unsetBootVd(), 3u);
    EXPECT_EQ(failing.adapter.endBIOSDataUpdate(), 0u);
    EXPECT_EQ(failing.firmware.count(HX_DCMD_CTRL_BIOS_DATA_SET), 0u);
}

TEST(BiosAccessors, ThePciSlotNumberIsItsOwnRead) {
    Fixture f;
    // The slot is the low byte of a word fetched with a separate command, so the BIOS data record
    // is not loaded for it. The 0xEE in the next byte must not show up in the slot.
    f.firmware.answer(HX_DCMD_CTRL_BIOS_WORD_GET, RecordBytes(64).set(0, 3).set(1, 0xEE));
    uint8_t slot = 0;
    EXPECT_EQ(f.adapter.getPciSlotNumber(&slot), 0u);
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_BIOS_WORD_GET)->length, 64u);
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_BIOS_DATA_GET), 0u);
    // The word itself is the reply's first u32, read anew on every call.
    f.firmware.answer(HX_DCMD_CTRL_BIOS_WORD_GET, RecordBytes(64).u32(0, 0x12345603));
    // 0x12345603 is stored as 03 56 34 12, so the slot taken from the first byte is 3 again.
    uint32_t word = 0;
    EXPECT_EQ(f.adapter.getBiosWord(&word), 0u);
    EXPECT_EQ(word, 0x12345603u);
    EXPECT_EQ(f.adapter.getPciSlotNumber(&slot), 0u);
    EXPECT_EQ(slot, 3);
    // One read for each of the three calls so far: slot, word, slot. A held copy would lower the
    // count, and would hide the failure set up next.
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_BIOS_WORD_GET), 3u);
    f.firmware.fail(HX_DCMD_CTRL_BIOS_WORD_GET, 4);
    word = 7;
    EXPECT_EQ(f.adapter.getBiosWord(&word), 4u);
    EXPECT_EQ(word, 7u) << "untouched on a failed read";
}

} // namespace

namespace {

TEST(BiosAccessors, TheBootDeviceIsAVirtualDriveOrADrive) {
    Fixture f;
    // No target is set at first, and the 0x42 at 0x30 lies outside the fields that setBootVd()
    // writes, so it shows whether the rest of the record survives the change.
    f.firmware.answer(HX_DCMD_CTRL_BIOS_DATA_GET, RecordBytes(64).u16(0, 0xFFFF).set(0x30, 0x42));
    f.firmware.answer(HX_DCMD_CTRL_BIOS_DATA_SET, {});
    modeltest::PdState driveState;
    driveState.deviceId = 14;
    PhysicalDevice drive(new modeltest::FakePd(&f.controller, driveState), &f.controller);
    modeltest::VdState vdState;
    vdState.target = 3;
    VirtualDisk vd(new modeltest::FakeVd(&f.controller, vdState), &f.controller);

    // One method takes both kinds of device. For a drive it stores the device id 14 and sets the
    // drive flag; for a virtual drive it stores the target id 3 and clears the flag.
    EXPECT_EQ(f.adapter.setBootVd(&drive), 0u);
    uint16_t deviceId = 0;
    EXPECT_EQ(f.adapter.getBootPdDevId(&deviceId), 0u);
    EXPECT_EQ(deviceId, 14);
    EXPECT_EQ(f.adapter.biosDataRecord()->bootDeviceIsPd, 1);

    // The flag has to be cleared along with the new target: left at 1, the 3 would be read as the
    // id of a drive.
    EXPECT_EQ(f.adapter.setBootVd(&vd), 0u);
    EXPECT_EQ(f.adapter.getBootPdDevId(&deviceId), 0u);
    EXPECT_EQ(deviceId, 0xFFFF); // a virtual drive boots now
    ASSERT_EQ(f.adapter.endBIOSDataUpdate(), 0u);
    // Refers into the fixture's list of commands, and stays valid as no further command is sent.
    // The target 3 is stored low byte first, in bytes 0 and 1.
    const std::vector<uint8_t>& sent = f.firmware.last(HX_DCMD_CTRL_BIOS_DATA_SET)->data;
    EXPECT_EQ(sent[0], 3);
    EXPECT_EQ(sent[1], 0);
    EXPECT_EQ(sent[8], 0);
    EXPECT_EQ(sent[0x30], 0x42);
}

} // namespace
