// The energy pack: its four held records, the values read from them, and the
// state, write-policy reason and overall status derived from the status bits.
#include <cstring>
#include <new>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"

namespace {

// Firmware status of the energy-pack queries on a controller without a pack.
const uint32_t kNoHardware = 34;

bool bitSet(uint32_t word, unsigned n) {
    return ((word >> n) & 1u) != 0;
}

// The status bits that count as faults for a pack type (0: the type has none).
uint32_t faultMask(uint8_t type, uint32_t fwStatus, bool withBit15) {
    switch (type) {
    case 1:
    case 4:
        return fwStatus & 0xC73;
    case 2:
        return fwStatus & 0xC01;
    case 5:
        return fwStatus & 0xC03;
    case 6: {
        uint32_t mask = fwStatus & 0x34C03;
        if (withBit15 && bitSet(fwStatus, 15))
            mask |= 1u << 15;
        return mask;
    }
    default:
        return 0;
    }
}

} // namespace

uint32_t AdapterDataQmx::getBatteryInfo() {
    return loadRecord("getBatteryInfo", HX_DCMD_BBU_GET_STATUS, bbuStatus);
}
uint32_t AdapterDataQmx::getBatteryCapacityInfo() {
    return loadRecord("getBatteryCapacityInfo", HX_DCMD_BBU_GET_CAPACITY_INFO, bbuCapacity);
}
uint32_t AdapterDataQmx::getBatteryDesignInfo() {
    return loadRecord("getBatteryDesignInfo", HX_DCMD_BBU_GET_DESIGN_INFO, bbuDesign);
}
uint32_t AdapterDataQmx::getBBUProperties() {
    return loadRecord("getBBUProperties", HX_DCMD_BBU_GET_PROPERTIES, bbuProperties);
}

#define BBU_GETTER(method, loader, record, Out, expr)                                                        \
    uint32_t AdapterDataQmx::method(Out* out) {                                                              \
        DebugScope scope(DebugScope::member, "AdapterDataQmx", #method);                                     \
        uint32_t status = loader();                                                                          \
        if (status != 0)                                                                                     \
            return status;                                                                                   \
        const auto& r = *record;                                                                             \
        if (out)                                                                                             \
            *out = static_cast<Out>(expr);                                                                   \
        return 0;                                                                                            \
    }

BBU_GETTER(getBatteryType, getBatteryInfo, bbuStatus, uint8_t, r.batteryType)
BBU_GETTER(getBatterySubType, getBatteryInfo, bbuStatus, uint8_t, r.subType)
BBU_GETTER(isBBUTransparentLearnSet, getBatteryInfo, bbuStatus, uint8_t,
           (r.fwStatus & kBbuStatusTransparentLearn) ? 1 : 0)
BBU_GETTER(isI2cErrorsDetected, getBatteryInfo, bbuStatus, uint8_t,
           (r.fwStatus & kBbuStatusI2cErrors) ? 1 : 0)
BBU_GETTER(getBattRelativeStateOfCharge, getBatteryCapacityInfo, bbuCapacity, uint16_t,
           r.relativeStateOfCharge)
BBU_GETTER(getBatteryRemainingCapacity, getBatteryCapacityInfo, bbuCapacity, uint16_t, r.remainingCapacity)
BBU_GETTER(getBatteryFullCapacity, getBatteryCapacityInfo, bbuCapacity, uint16_t, r.fullChargeCapacity)
BBU_GETTER(getBattAvgTimeToEmpty, getBatteryCapacityInfo, bbuCapacity, uint16_t, r.averageTimeToEmpty)
BBU_GETTER(getBatteryDesignInfoTransparentLearnsSupport, getBatteryDesignInfo, bbuDesign, uint8_t,
           r.transparentLearn ? 1 : 0)
BBU_GETTER(getBatteryAutoLearnMode, getBBUProperties, bbuProperties, uint8_t, r.autoLearnMode)
BBU_GETTER(getBatteryAutoLearnPeriod, getBBUProperties, bbuProperties, uint32_t, r.autoLearnPeriod)
BBU_GETTER(getBatteryNextLearnTime, getBBUProperties, bbuProperties, uint32_t, r.nextLearnTime)
#undef BBU_GETTER

// The name of the held record, at most its 8-byte field, kept terminated beside it.
uint32_t AdapterDataQmx::getBatteryDeviceName(const char** name) {
    DebugScope scope("AdapterDataQmx::getBatteryDeviceName");
    uint32_t status = getBatteryDesignInfo();
    if (status != 0)
        return status;
    // The field need not end in a NUL: the name is its text up to the first NUL.
    size_t length = strnlen(bbuDesign->deviceName, sizeof(bbuDesign->deviceName));
    memcpy(bbuDeviceName, bbuDesign->deviceName, length);
    bbuDeviceName[length] = '\0';
    if (name)
        *name = bbuDeviceName;
    return 0;
}

uint32_t AdapterDataQmx::getBatteryTemperature(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getBatteryTemperature");
    uint32_t status = getCtlrInfo();
    if (status == 0)
        status = getBatteryInfo();
    if (status != 0)
        return status;
    if (out && hxrec::flag(ctrlInfo, hxinfo::hwPresent_bbu))
        *out = static_cast<uint8_t>(bbuStatus->temperature & 0xFF);
    return 0;
}

uint32_t AdapterDataQmx::getBatteryTemperatureStatus(uint32_t* out) {
    DebugScope scope("AdapterDataQmx::getBatteryTemperatureStatus");
    uint32_t status = getCtlrInfo();
    if (status == 0)
        status = getBatteryInfo();
    if (status != 0)
        return status;
    if (out && hxrec::flag(ctrlInfo, hxinfo::hwPresent_bbu))
        *out = (bbuStatus->fwStatus & kBbuStatusTemperature) ? 1 : 0;
    return 0;
}

uint32_t AdapterDataQmx::setBatteryAutoLearnMode(uint8_t* mode) {
    DebugScope scope("AdapterDataQmx::setBatteryAutoLearnMode");
    uint32_t status = getBBUProperties();
    if (status != 0)
        return status;
    if (!mode)
        return kAdpFailure;
    bbuProperties->autoLearnMode = *mode;
    status = sendSized(HX_DCMD_BBU_SET_PROPERTIES, adpq::mailbox(), bbuProperties, sizeof(HX_BBU_PROPERTIES),
                       sizeof(HX_BBU_PROPERTIES));
    return scope.exit(status);
}

uint32_t AdapterDataQmx::getBbuStatus(void* record) {
    DebugScope scope("AdapterDataQmx::getBbuStatus");
    if (!record)
        return kAdpFailure;
    std::memset(record, 0, sizeof(HX_BBU_STATUS));
    return sendSized(HX_DCMD_BBU_GET_STATUS, adpq::mailbox(), record, 0, sizeof(HX_BBU_STATUS));
}

uint32_t AdapterDataQmx::getBbuFwStatus(uint32_t* out) {
    DebugScope scope("AdapterDataQmx::getBbuFwStatus");
    HX_BBU_STATUS record = {};
    uint32_t status = getBbuStatus(&record);
    if (status == 0 && out)
        *out = record.fwStatus;
    return status;
}

uint32_t AdapterDataQmx::isBBUPresent(uint8_t* present) {
    DebugScope scope("AdapterDataQmx::isBBUPresent");
    HX_BBU_STATUS record = {};
    uint32_t fresh = getBbuStatus(&record);
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    bool hardware = hxrec::flag(ctrlInfo, hxinfo::hwPresent_bbu) != 0;
    if (present) {
        if (fresh == 0)
            *present = 1;
        else if (fresh == kNoHardware || !hardware)
            *present = 0;
    }
    return scope.exit(fresh);
}

uint32_t AdapterDataQmx::getBatteryState(uint32_t* state) {
    DebugScope scope("AdapterDataQmx::getBatteryState");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    uint32_t value = 255;
    uint32_t loaded = getBatteryInfo();
    if (loaded == kNoHardware || !hxrec::flag(ctrlInfo, hxinfo::hwPresent_bbu)) {
        if (state)
            *state = 0;
        return 0;
    }
    if (!bbuStatus) {
        if (state)
            *state = value;
        return kAdpFailure;
    }
    uint32_t bits = bbuStatus->fwStatus;
    if ((bits & kBbuStatusPackMissing) || bbuStatus->batteryType == 0) {
        if (state)
            *state = 0;
        return loaded;
    }
    uint8_t type = 0;
    status = getBatteryType(&type);
    if (status != 0) {
        if (state)
            *state = value;
        return status;
    }
    if (faultMask(type, bits, true) == 0) {
        value = 1;
    } else if ((type == 5 || type == 6) && bitSet(bits, 10) && !bitSet(bits, 5)) {
        value = 2;
    } else if ((type == 1 || type == 2 || type == 4) && bitSet(bits, 10)) {
        debugLog(2, "Entering AdapterDataQmx::getBatteryState");
        value = 2;
    } else if (bitSet(bits, 6) || bitSet(bits, 1) || bitSet(bits, 11) || bitSet(bits, 4) ||
               bitSet(bits, 14)) {
        value = 3;
    } else {
        if (bitSet(bits, 5))
            value = 4;
        if (bitSet(bits, 16))
            value = 5;
        else if (bitSet(bits, 17))
            value = 6;
        else if (bitSet(bits, 15))
            value = 7;
    }
    if (state)
        *state = value;
    return scope.exit(loaded);
}

uint32_t AdapterDataQmx::getWritePolicyChngReason(uint8_t* reason) {
    DebugScope scope("AdapterDataQmx::getWritePolicyChngReason");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    status = getBatteryInfo();
    if (status != 0)
        return status;
    if (!reason)
        return 0;
    uint32_t bits = bbuStatus->fwStatus;
    uint8_t type = bbuStatus->batteryType;
    if (!hxrec::flag(ctrlInfo, hxinfo::hwPresent_bbu) || type == 0)
        *reason = 0;
    else if (bitSet(bits, 10))
        *reason = 1;
    else if (bitSet(bits, 11))
        *reason = 2;
    else if (type != 2) {
        if (bitSet(bits, 5) || bitSet(bits, 6) || bitSet(bits, 4) || bitSet(bits, 1))
            *reason = 3;
        else if (bitSet(bits, 16))
            *reason = 4;
        else if (bitSet(bits, 14))
            *reason = 5;
        else if (bitSet(bits, 17))
            *reason = 6;
        else if (bitSet(bits, 9))
            *reason = 7;
    }
    return status;
}

uint32_t AdapterDataQmx::getBbuOverallStatus(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getBbuOverallStatus");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!hxrec::flag(ctrlInfo, hxinfo::hwPresent_bbu)) {
        if (out)
            *out = 1;
        return 0;
    }
    HX_BBU_STATUS record = {};
    status = getBbuStatus(&record);
    if (status != 0)
        return status;
    if (!out)
        return 0;
    uint32_t bits = record.fwStatus;
    uint8_t type = record.batteryType;
    if ((bits & kBbuStatusPackMissing) || type == 0) {
        *out = 1;
    } else if (type == 1 || type == 2 || type == 4 || type == 5 || type == 6) {
        if (faultMask(type, bits, false) == 0)
            *out = 0;
    } else if (bitSet(bits, 10) || bitSet(bits, 5)) {
        if (bitSet(bits, 16) || bitSet(bits, 17) || bitSet(bits, 15))
            *out = 4;
    } else {
        *out = bitSet(bits, 6) ? 3 : 5;
    }
    return 0;
}

// Whether a pack is fitted: 1 when the held status says it is not missing; 0
// also when the status cannot be read.
uint32_t AdapterDataQmx::isBbuFwStatusBit0Clear(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::isBbuFwStatusBit0Clear");
    uint32_t status = getBatteryInfo();
    if (out)
        *out = (status == 0 && !(bbuStatus->fwStatus & kBbuStatusPackMissing)) ? 1 : 0;
    return scope.exit(status);
}
