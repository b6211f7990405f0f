// The one-row settings of /cx show as table rows, read by one engine
// (SwCtPrCp::showSettingRow), and the auto-configuration settings that the
// automatic-configuration and personality displays both name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/controller/SwCtPrCp.h"
#include "firmware/records/HxRecordBits.h"

namespace ctrlprop {

// How a setting's value reads.
enum class Form {
    Percent,     // "%d%%"
    Seconds,     // "%d second(s)"
    Sec,         // "%d sec"
    Min,         // "%d min"
    Number,      // "%d"
    OnIfOne,     // ON for 1, else OFF
    OnIfZero,    // ON for 0, else OFF
    OffIfOne,    // OFF for 1, else ON
    OnIfSet,     // ON when non-zero
    LdLimit,     // Default for 1, else Max
    LoadBalance, // ON for 0, OFF for 1, else empty
    CacheFlush,  // Disabled for 1, else Enabled
    Coercion,    // Disabled for 0, 1GB for 2, else 128MB
    Alarm,       // OFF, ON, UNKNOWN, Missing for 3
    Maintenance, // Normal for 0, else NoDevices
    JbodCache,   // Disk's Default, Enabled, Disabled, else empty
    EnabledIfSet // Enabled when non-zero, else Disabled
};

// What a setting needs of the controller before it is read.
enum class Check {
    None,
    InfoBit,     // a bit of the command's controller information
    LdExtension, // the adapter's extended-LD answer
    ThermalPoll, // the adapter's thermal-polling answer
    SataRate,    // the adapter's SATA rate-limit answer
    Maintenance  // the adapter's maintenance-mode query; its status is the command status
};

struct Setting {
    uint16_t key;
    const char* name; // null: resource row nameId
    uint16_t nameId;
    Check check;
    hxrec::Bit bit;      // Check::InfoBit
    const char* refusal; // the missing capability's text; null: resource row refusalId
    uint16_t refusalId;  //
    bool readFirst;      // the value is read before the check
    uint32_t (*read)(PropertyRun& run, uint32_t* value);
    Form form;
    const char* failure;    // null: the firmware's description of the status
    const char* lastResort; // the failure text when there is no description
};

const hxrec::Bit kNoBit{0, 0};

// A getter of the adapter as a table's reader; the value is stored only on success.
template <typename T, uint32_t (Adapter::*Getter)(T*)> uint32_t readVia(PropertyRun& run, uint32_t* value) {
    T out = 0;
    uint32_t status = (run.adapter->*Getter)(&out);
    if (status == 0)
        *value = out;
    return status;
}

std::string settingText(Form form, uint32_t value);

// The table row of a key, or null.
const Setting* findSetting(const Setting* table, size_t count, uint16_t key);

// The auto-configuration records: bytes and bits in the supported mask and the
// current settings.
const uint32_t kAutoCfgSize = 16;
const uint32_t kAutoCfgMode = 6;    // u16
const uint32_t kAutoCfgByte8 = 8;   // latency, recovery, SMART, pinned cache
const uint32_t kAutoCfgByte9 = 9;   // multipath, extended copy, multiple initiators, read errors, discard
const uint32_t kAutoCfgByte12 = 12; // secure SED, SES management, the settings shown
const uint8_t kAutoCfgShown = 0x08; // byte 12: the settings are shown

enum class AutoForm { OnIfSet, OffIfSet, LowIfSet, Number };
struct AutoSetting {
    const char* name;        // null: the secure-SED name of the OEM id
    const char* wordingName; // the name under the OEM wording; null: name
    uint32_t byte;
    uint8_t mask;
    AutoForm form;
};

std::string autoSettingText(const AutoSetting& setting, uint8_t byte);
std::string autoSettingName(const AutoSetting& setting, uint32_t oem);

} // namespace ctrlprop
