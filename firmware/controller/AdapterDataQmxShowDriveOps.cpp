// The "Supported PD Operations" and "Supported VD Operations" sections of the
// controller report: one yes/no row per operation the firmware offers.
#include <string>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxRecordBits.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {

struct OpRow {
    const char* label; // null: the reconstruction term of the edition
    uint16_t byte;
    uint8_t bit;
};

const OpRow kDriveRows[] = {
    {"Force Online", 0x5EC, 0},
    {"Force Offline", 0x5EC, 1},
    {"Force Rebuild", 0x5EC, 2},
    {"Deny Force Failed", 0x5EC, 3},
    {"Deny Force Good/Bad", 0x5EC, 4},
    {"Deny Missing Replace", 0x5EC, 5},
    {"Deny Clear", 0x5EC, 6},
    {"Deny Locate", 0x5EC, 7},
    {"Support Power State", 0x5ED, 0},
    {"Set Power State For Cfg", 0x5ED, 1},
    {"Support T10 Power State", 0x5ED, 2},
    {"Support Temperature", 0x5ED, 3},
    {"NCQ", 0x5ED, 6},
    {"Support Max Rate SATA", 0x5ED, 7},
    {"Support Degraded Media", 0x5EE, 0},
    {"Support Parallel FW Update", 0x5EE, 1},
    {"Support Drive Crypto Erase", 0x5EE, 2},
    {"Support SSD Wear Gauge", 0x5EE, 4},
};

// Not in bit order from "Support VD Hide" on.
const OpRow kVdRows[] = {
    {"Read Policy", 0x5E4, 0},
    {"Write Policy", 0x5E4, 1},
    {"IO Policy", 0x5E4, 2},
    {"Access Policy", 0x5E4, 3},
    {"Disk Cache Policy", 0x5E4, 4},
    {nullptr, 0x5E4, 5},
    {"Deny Locate", 0x5E4, 6},
    {"Deny CC", 0x5E4, 7},
    {"Allow Ctrl Encryption", 0x5E5, 0},
    {"Enable LDBBM", 0x5E5, 1},
    {"Support Zephrun", 0x5E5, 2},
    {"Performance Metrics", 0x5E5, 3},
    {"Power Savings", 0x5E5, 4},
    {"Support Powersave Max With Cache", 0x5E5, 5},
    {"Support Breakmirror", 0x5E5, 6},
    {"Support SSC WriteBack", 0x5E5, 7},
    {"Support SSC Association", 0x5E6, 0},
    {"Support VD Hide", 0x5E6, 5},
    {"Support VD Cachebypass", 0x7EA, 1},
    {"Support VD discardCacheDuringLDDelete", 0x7EA, 3},
    {"Support VD Scsi Unmap", 0x5E6, 4},
};

template <size_t N> void addRows(json::Object& rows, const HX_CTRL_INFO* info, const OpRow (&table)[N]) {
    for (const OpRow& row : table) {
        const char* label = row.label ? row.label : Resource::getInstance()->reconTerm;
        rows[label] =
            json::TrivialType_T<std::string>(hxrec::flag(info, hxrec::Bit{row.byte, row.bit}) ? "Yes" : "No");
    }
}

} // namespace

uint32_t AdapterDataQmx::getShowSupportedPDOperations(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowSupportedPDOperations");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!out)
        return kAdpFailure;
    addRows(*out, ctrlInfo, kDriveRows);
    return scope.exit(0, " retcode = ");
}

uint32_t AdapterDataQmx::getShowSupportedVDOperations(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowSupportedVDOperations");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!out)
        return kAdpFailure;
    addRows(*out, ctrlInfo, kVdRows);
    return scope.exit(0, " retcode = ");
}
