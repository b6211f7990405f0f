// The "Policies" section of the controller report: the rates and intervals
// with their defaults, then the controller's policy settings.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ByteOrder.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxCtlrProp.h"
#include "firmware/records/HxRecordBits.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {

// Controller properties read here, by offset.
enum : size_t {
    kPredFailPoll = 0x02,
    kThrottleCount = 0x04,
    kThrottleTime = 0x06,
    kRebuildRate = 0x08,
    kPatrolReadRate = 0x09,
    kBgiRate = 0x0A,
    kCcRate = 0x0B,
    kReconRate = 0x0C,
    kCacheFlush = 0x0D,
    kCoercion = 0x11,
    kAutoRebuild = 0x13,
    kBatteryWarning = 0x14,
    kEccBucketSize = 0x15,
    kEccLeakRate = 0x16,
    kRestoreSpare = 0x18,
    kExposeEncl = 0x19,
    kFailHistory = 0x1A,
    kNoReorder = 0x1B,
    kLoadBalance = 0x1D,
    kBackplane = 0x1E,
    kOnOff = 0x21,
};

void setText(json::Object& rows, const char* name, const char* value) {
    rows[name] = json::TrivialType_T<std::string>(value);
}

const char* onOff(bool on) {
    return on ? "On" : "Off";
}

const char* coercionText(uint8_t mode) {
    return mode == 1 ? "128MB" : mode == 2 ? "1GB" : "none";
}

const char* backplaneText(uint8_t value) {
    switch (value) {
    case 1:
        return "disable auto detect SGPIO";
    case 2:
        return "disable i2c SEP auto detect";
    case 3:
        return "disable both auto detect";
    default:
        return "SGPIO/i2c SEP";
    }
}

} // namespace

void AdapterDataQmx::addPolicyRow(const char* policy, const char* current, const char* defaultValue,
                                  json::Object& row) {
    row["Policy"] = json::TrivialType_T<std::string>(policy ? policy : "");
    row["Current"] = json::TrivialType_T<std::string>(current ? current : "");
    row["Default"] = json::TrivialType_T<std::string>(defaultValue ? defaultValue : "");
}

uint32_t AdapterDataQmx::getShowPolicies(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowPolicies");
    json::Array table;
    json::Object row;
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    if (!out || !ctlrProp)
        return kAdpFailure;
    json::Object& rows = *out;
    ByteReader prop(reinterpret_cast<const uint8_t*>(ctlrProp), sizeof(*ctlrProp));
    Resource* terms = Resource::getInstance();
    char label[100] = {};
    char value[100] = {};

    struct Policy {
        const char* label;
        const char* format;
        size_t offset;
        bool wide;
        const char* defaultValue;
    };
    const Policy kPolicies[] = {
        {"Predictive Fail Poll Interval", "%d sec", kPredFailPoll, true, ""},
        {"Interrupt Throttle Active Count", "%d", kThrottleCount, true, ""},
        {"Interrupt Throttle Completion", "%d us", kThrottleTime, true, ""},
        {"Rebuild Rate", "%d %%", kRebuildRate, false, "30%"},
        {"PR Rate", "%d %%", kPatrolReadRate, false, "30%"},
        {"BGI Rate", "%d %%", kBgiRate, false, "30%"},
        {"Check Consistency Rate", "%d %%", kCcRate, false, "30%"},
        {nullptr, "%d %%", kReconRate, false, "30%"},
        {"Cache Flush Interval", "%ds", kCacheFlush, false, ""},
    };
    for (const Policy& policy : kPolicies) {
        const int number = policy.wide ? prop.u16(policy.offset) : prop.u8(policy.offset);
        snprintf(value, sizeof(value), policy.format, number);
        std::memset(label, 0, sizeof(label));
        if (policy.label)
            snprintf(label, sizeof(label), "%s", policy.label);
        else
            snprintf(label, sizeof(label), "%s Rate", terms->reconTerm);
        addPolicyRow(label, value, policy.defaultValue, row);
        table.Insert(row);
    }
    if (!table.Empty())
        rows["Policies Table"] = table;

    setText(rows, "Flush Time(Default)", "4s");
    setText(rows, "Drive Coercion Mode", coercionText(prop.u8(kCoercion)));
    setText(rows, "Auto Rebuild", onOff(prop.u8(kAutoRebuild) == 0));
    setText(rows, "Battery Warning", onOff(prop.u8(kBatteryWarning) == 0));
    rows["ECC Bucket Size"] = json::Number(prop.u8(kEccBucketSize));
    rows["ECC Bucket Leak Rate (hrs)"] = json::Number(prop.u16(kEccLeakRate) / 60);
    std::memset(label, 0, sizeof(label));
    snprintf(label, sizeof(label), "Restore %s on Insertion", terms->spareTerm);
    setText(rows, label, onOff(prop.u8(kRestoreSpare) != 0));
    setText(rows, "Expose Enclosure Devices", onOff(prop.u8(kExposeEncl) != 0));
    setText(rows, terms->getEdition() == 3 ? "Maintain Drive Fail History" : "Maintain PD Fail History",
            onOff(prop.u8(kFailHistory) != 0));
    setText(rows, "Reorder Host Requests", onOff(prop.u8(kNoReorder) == 0));
    setText(rows, "Auto detect BackPlane", backplaneText(prop.u8(kBackplane)));
    setText(rows, "Load Balance Mode", prop.u8(kLoadBalance) != 0 ? "None" : "Auto");

    status = getCtlrInfo();
    if (status != 0)
        return status;
    setText(rows, "Security Key Assigned",
            onOff(hxrec::flag(ctrlInfo, hxinfo::ctrlStatus_lockKeyAssigned) != 0));
    setText(rows, "Disable Online Controller Reset", onOff(prop.bit(kOnOff, 2)));
    setText(rows, "Use drive activity for locate", onOff(prop.bit(kOnOff, 7)));
    return scope.exit(0, " retcode = ");
}
