// Field names of the controller properties, manufacturing defaults and BIOS
// settings records, at the offsets of the shared record headers.
#include "sim/ctrl/CtrlPropRecord.h"

#include <cstddef>

#include "firmware/records/HxBiosData.h"
#include "firmware/records/HxCtlrProp.h"
#include "firmware/records/HxMfcDefaults.h"

namespace sim {

// The member's own name becomes the world's key, so renaming it in the record header also renames
// the key that worlds must use.
#define SIM_PROP(member)                                                                                     \
    { #member, offsetof(HX_CTLR_PROP, member), sizeof(HX_CTLR_PROP::member) }
// Bits have no member to measure; the byte and bit come from the constant of the same name in
// hxprop.
#define SIM_PROP_BIT(name)                                                                                   \
    { #name, hxprop::name.byte, hxprop::name.bit }

namespace {
// Takes the array by reference so that its length is deduced; a plain pointer does not compile,
// where a sizeof division would quietly give a wrong count.
template <typename T, size_t N> constexpr size_t countOf(const T (&)[N]) {
    return N;
}

// Read twice: by the codec, and at compile time by numberFieldMembers() for the shape. A line
// added here reaches both.
constexpr CodecField kPropFields[] = {
    SIM_PROP(seqNum),
    SIM_PROP(predFailPollInterval),
    SIM_PROP(intThrottleCount),
    SIM_PROP(intThrottleTimeUs),
    SIM_PROP(rebuildRate),
    SIM_PROP(patrolReadRate),
    SIM_PROP(bgiRate),
    SIM_PROP(ccRate),
    SIM_PROP(reconRate),
    SIM_PROP(cacheFlushInterval),
    SIM_PROP(spinupDriveCount),
    SIM_PROP(spinupDelay),
    SIM_PROP(clusterEnable),
    SIM_PROP(coercionMode),
    SIM_PROP(alarmEnable),
    SIM_PROP(autoRbldState),
    SIM_PROP(batteryWarningState),
    SIM_PROP(eccBucketSize),
    SIM_PROP(eccBucketLeakRate),
    SIM_PROP(restoreHotSpareOnInsert),
    SIM_PROP(exposeEnclDevices),
    SIM_PROP(maintainPdFailHistory),
    SIM_PROP(disallowHostRequestReordering),
    SIM_PROP(abortCcOnError),
    SIM_PROP(loadBalanceMode),
    SIM_PROP(disableAutoDetectBackplane),
    SIM_PROP(snapVDSpace),
    SIM_PROP(spinDownTime),
    SIM_PROP(defaultLdPowerSavePolicy),
    SIM_PROP(disableLdPsInterval),
    SIM_PROP(disableLdPsTime),
    SIM_PROP(spinupEncDriveCount),
    SIM_PROP(spinupEncDelay),
    SIM_PROP(perfMode),
    SIM_PROP(hddThermalPollInterval),
    SIM_PROP(ssdThermalPollInterval),
    SIM_PROP(jbodWriteCache),
    SIM_PROP(pdDegradedMedia),
};

// These go to the codec alone. kFields is built from kPropFields, so a bit added here does not
// appear in that shape.
const CodecBit kPropBits[] = {
    SIM_PROP_BIT(copyBack),
    SIM_PROP_BIT(smartCopyBack),
    SIM_PROP_BIT(prCorrectUncfgdAreas),
    SIM_PROP_BIT(useFdeOnlyEncrypt),
    SIM_PROP_BIT(ncq),
    SIM_PROP_BIT(ssdSmartCopyBack),
    SIM_PROP_BIT(ssdPatrolRead),
    SIM_PROP_BIT(enableSpinDownUnconfigured),
    SIM_PROP_BIT(autoEnhancedImport),
    SIM_PROP_BIT(onlineCtrlReset),
    SIM_PROP_BIT(bootWithPinnedCache),
    SIM_PROP_BIT(disableSpinDownHotSpares),
    SIM_PROP_BIT(jbod),
    SIM_PROP_BIT(cacheBypass),
    SIM_PROP_BIT(useDriveActivityForLocate),
    SIM_PROP_BIT(preventEnablePi),
    SIM_PROP_BIT(preventPiImport),
    SIM_PROP_BIT(useGlobalSparesForEmergency),
    SIM_PROP_BIT(useUnconfGoodForEmergency),
    SIM_PROP_BIT(useEmergencySparesForSmartError),
    SIM_PROP_BIT(forceSgpio),
    SIM_PROP_BIT(configAutoBalance),
    SIM_PROP_BIT(failPdOnSmartError),
    SIM_PROP_BIT(flushWriteVerify),
    SIM_PROP_BIT(immediateIo),
    SIM_PROP_BIT(disableLdRestriction),
    SIM_PROP_BIT(limitMaxRateSata3g),
    SIM_PROP_BIT(driveActivityLed),
    SIM_PROP_BIT(disableSesMonitoring),
    SIM_PROP_BIT(largeIoSupport),
    SIM_PROP_BIT(largeQd),
    SIM_PROP_BIT(sesMultiPathCfg),
    SIM_PROP_BIT(byte36Bit3),
    SIM_PROP_BIT(enableSnapDump),
    SIM_PROP_BIT(disableScsiUnmap),
    SIM_PROP_BIT(firmwareBasedDeviceOrdering),
};

// Same scheme as SIM_PROP, measured on HX_MFC_DEFAULTS. Some names, such as coercionMode, occur in
// both records, but each table takes the offset from its own structure.
#define SIM_MFC(member)                                                                                      \
    { #member, offsetof(HX_MFC_DEFAULTS, member), sizeof(HX_MFC_DEFAULTS::member) }
#define SIM_MFC_BIT(name)                                                                                    \
    { #name, hxmfc::name.byte, hxmfc::name.bit }
constexpr CodecField kMfcFields[] = {
    SIM_MFC(sasAddress),
    SIM_MFC(phyPolarity),
    SIM_MFC(stripeSize),
    SIM_MFC(writePolicy),
    SIM_MFC(readPolicy),
    SIM_MFC(cacheWhenBbuBad),
    SIM_MFC(cachedIo),
    SIM_MFC(smartMode),
    SIM_MFC(coercionMode),
    SIM_MFC(zcrConfig),
    SIM_MFC(dirtyLedShowsDriveActivity),
    SIM_MFC(spinDownMode),
    SIM_MFC(allowMixInEnclosure),
    SIM_MFC(allowSasSataHddMixInVd),
    SIM_MFC(maxChainedEnclosures),
    SIM_MFC(disableCtrlR),
    SIM_MFC(enableQavo),
    SIM_MFC(phyPolaritySplit),
    SIM_MFC(directPdMapping),
    SIM_MFC(biosEnumerateVds),
    SIM_MFC(restoreHotSpareOnInsertion),
    SIM_MFC(exposeEnclosureDevices),
    SIM_MFC(maintainPdFailHistory),
    SIM_MFC(disablePuncturing),
    SIM_MFC(zeroBasedEnclosureEnumeration),
    SIM_MFC(disablePreBootCli),
    SIM_MFC(ledShowDriveActivity),
    SIM_MFC(enableLedHeader),
    SIM_MFC(allowSasSataSsdMixInVd),
    SIM_MFC(allowSsdHddMixInVd),
    SIM_MFC(delayDuringPost),
    SIM_MFC(enableCrashDump),
    SIM_MFC(enableLdBbm),
    SIM_MFC(unCertifiedHddPolicy),
    SIM_MFC(treatR1eAsR10),
    SIM_MFC(disableOnlineCtrlReset),
    SIM_MFC(powerSavingOption),
    SIM_MFC(cmeDetectTime),
};
// As with the property bits, the codec gets these and the shape does not.
const CodecBit kMfcBits[] = {
    SIM_MFC_BIT(serialLogInFlash),  SIM_MFC_BIT(autoEnhancedImport), SIM_MFC_BIT(disableJoinMirror),
    SIM_MFC_BIT(enableShieldState), SIM_MFC_BIT(disableHii),         SIM_MFC_BIT(disable512eEmulation),
};

#define SIM_BIOS(member)                                                                                     \
    { #member, offsetof(HX_BIOS_DATA, member), sizeof(HX_BIOS_DATA::member) }
// This record has no bit table, so its codec is given null and a count of 0 instead.
constexpr CodecField kBiosFields[] = {
    SIM_BIOS(bootTargetId),   SIM_BIOS(disableBios),   SIM_BIOS(continueOnError), SIM_BIOS(deviceExposure),
    SIM_BIOS(bootDeviceIsPd), SIM_BIOS(biosEkmStatus), SIM_BIOS(autoBootSelect),
};

#undef SIM_PROP
#undef SIM_PROP_BIT
#undef SIM_MFC
#undef SIM_MFC_BIT
#undef SIM_BIOS

// Derived from the codec tables at compile time, so the checked names cannot differ from the
// encoded ones.
constexpr auto kPropFieldMembers = numberFieldMembers(kPropFields);
constexpr auto kMfcFieldMembers = numberFieldMembers(kMfcFields);
constexpr auto kBiosFieldMembers = numberFieldMembers(kBiosFields);

} // namespace

namespace ctrlprop {
// The extern declaration in the header is what makes this const visible to other source files; a
// namespace-scope const is otherwise local to its own.
const Shape kFields = objectOf(kPropFieldMembers.members);
const RecordCodec& codec() {
    // Built on the first call and shared by all callers after that. The counts come from
    // countOf(), so a new table line needs no change here.
    static const RecordCodec codec{sizeof(HX_CTLR_PROP), kPropFields, countOf(kPropFields), kPropBits,
                                   countOf(kPropBits)};
    return codec;
}
std::vector<uint8_t> encode(const Json& properties) {
    // The result becomes the "properties" part of the controller information record, where
    // ctrlinfo's encoder copies it in at kProperties.
    return codec().encode(properties);
}
} // namespace ctrlprop

namespace mfcdefaults {
const Shape kFields = objectOf(kMfcFieldMembers.members);
const RecordCodec& codec() {
    static const RecordCodec codec{sizeof(HX_MFC_DEFAULTS), kMfcFields, countOf(kMfcFields), kMfcBits,
                                   countOf(kMfcBits)};
    return codec;
}
} // namespace mfcdefaults

namespace biosdata {
const Shape kFields = objectOf(kBiosFieldMembers.members);
const RecordCodec& codec() {
    // Null with a count of 0 stands for "no one-bit fields".
    static const RecordCodec codec{sizeof(HX_BIOS_DATA), kBiosFields, countOf(kBiosFields), nullptr, 0};
    return codec;
}

std::vector<uint8_t> encode(const Json& bios) {
    // The codec fills in the named fields first; the checksum has to come after, since any later
    // change to a byte would break the sum.
    std::vector<uint8_t> record = codec().encode(bios);
    uint8_t sum = 0;
    // Leaves out the last byte, which holds the checksum, so whatever was there before does not
    // count. Writing i + 1 < size() rather than i < size() - 1 avoids unsigned wrap-around at size
    // 0.
    for (size_t i = 0; i + 1 < record.size(); ++i)
        sum = static_cast<uint8_t>(sum + record[i]);
    // The complement to 256: if the other bytes sum to 0x34, the last becomes 0xCC and the total
    // is 0x100, which is 0 in eight bits. A sum of 0 gives 0x100, which the cast turns into 0.
    record.back() = static_cast<uint8_t>(0x100 - sum);
    return record;
}

bool checksumValid(const std::vector<uint8_t>& record) {
    // Eight bits wide, so the sum is reduced modulo 256 at every step. Unlike encode(), the loop
    // takes in the checksum byte as well.
    uint8_t sum = 0;
    for (uint8_t byte : record)
        sum = static_cast<uint8_t>(sum + byte);
    // The length has to match too, because an empty or cut-off record could also sum to 0. A
    // record of the right length that is all zeros passes.
    return record.size() == sizeof(HX_BIOS_DATA) && sum == 0;
}
} // namespace biosdata

} // namespace sim
