// The "Supported Adapter Operations" section of the controller report: one
// yes/no row per controller capability of the controller information.
#include <cstdio>
#include <cstring>
#include <string>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxRecordBits.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {

// How a row is labelled and valued.
enum RowKind : uint8_t {
    kFlag,         // "Yes" when the bit is 1
    kInverted,     // "Yes" when the bit is 0
    kReconLabel,   // label formatted with the reconstruction term
    kSpareLabel,   // label formatted with the spare term
    kSpare2Label,  // label formatted with the second spare term
    kPackRow,      // the energy-pack term; "Yes" or "NA" by the hardware
    kJbodRow,      // "Support SystemPD" for OEM id 2, else "Support JBOD"
    kPiDetail,     // only when protection information is supported
    kSnapdumpLast, // only with snapdump support; inverted
};

// byte is an offset into the controller information and bit a position within that byte. label is
// the finished text, or a format with one %s for the kinds that insert a term, or null where the
// switch supplies the text.
struct OpRow {
    const char* label;
    uint16_t byte;
    uint8_t bit;
    RowKind kind;
};

// Rows are visited in this order, which is not the order of the offsets. The label becomes the key
// of the row in the output, so labels must stay distinct, and a trailing space as in "BGI Rate "
// is part of the key. A label containing %s needs one of the term kinds, because kFlag prints it
// unchanged.
const OpRow kRows[] = {
    {"Rebuild Rate", 0x5E0, 0, kFlag},
    {"CC Rate", 0x5E0, 1, kFlag},
    {"BGI Rate ", 0x5E0, 2, kFlag},
    {"%s Rate", 0x5E0, 3, kReconLabel},
    {"Patrol Read Rate", 0x5E0, 4, kFlag},
    {"Alarm Control", 0x5E0, 5, kFlag},
    {"Cluster Support", 0x5E0, 6, kFlag},
    {nullptr, 0x5B0, 0, kPackRow},
    {"Spanning", 0x5E1, 0, kFlag},
    {"Dedicated %s", 0x5E1, 1, kSpareLabel},
    {"Revertible %ss", 0x5E1, 2, kSpareLabel},
    {"Foreign Config Import", 0x5E1, 3, kFlag},
    {"Self Diagnostic", 0x5E1, 4, kFlag},
    {"Allow Mixed Redundancy on Array", 0x5E1, 5, kFlag},
    {"Global %ss", 0x5E1, 6, kSpareLabel},
    {"Deny SCSI Passthrough", 0x5E1, 7, kFlag},
    {"Deny SMP Passthrough", 0x5E2, 0, kFlag},
    {"Deny STP Passthrough", 0x5E2, 1, kFlag},
    {"Support more than 8 Phys", 0x5E2, 2, kFlag},
    {"FW and Event Time in GMT", 0x5E2, 3, kFlag},
    {"Support Enhanced Foreign Import", 0x5E2, 4, kFlag},
    {"Support Enclosure Enumeration", 0x5E2, 5, kFlag},
    {"Support Allowed Operations", 0x5E2, 6, kFlag},
    {"Abort CC on Error", 0x5E2, 7, kFlag},
    {"Support Multipath", 0x5E3, 0, kFlag},
    {"Support Odd & Even Drive count in RAID1E", 0x5E3, 1, kFlag},
    {"Support Security", 0x5E3, 2, kFlag},
    {"Support Config Page Model", 0x5E3, 3, kFlag},
    {"Support the OCE without adding drives", 0x5E3, 4, kFlag},
    {"Support EKM", 0x5E3, 5, kFlag},
    {"Snapshot Enabled", 0x5E3, 6, kFlag},
    {"Support PI", 0x7A4, 0, kFlag},
    {"Support LDPI Type1", 0x7A4, 1, kPiDetail},
    {"Support LDPI Type2", 0x7A4, 2, kPiDetail},
    {"Support LDPI Type3", 0x7A4, 3, kPiDetail},
    {"Support Ld BBM Info", 0x7A4, 4, kFlag},
    {"Support Shield State", 0x7A4, 5, kFlag},
    {"Block SSD Write Disk Cache Change", 0x7A4, 6, kFlag},
    {"Support Suspend Resume BG ops", 0x7A4, 7, kFlag},
    {"Support Emergency Spares", 0x7A5, 0, kFlag},
    {"Support Set Link Speed", 0x7A5, 1, kFlag},
    {nullptr, 0x7A5, 3, kJbodRow},
    {"Support Perf Tuning", 0x7A5, 5, kFlag},
    {"Support SSD PatrolRead", 0x7A5, 6, kFlag},
    {"Real Time Scheduler", 0x7A5, 7, kFlag},
    {"Support Reset Now", 0x7A6, 0, kFlag},
    {"Support Emulated Drives", 0x7A6, 1, kFlag},
    {"Headless Mode", 0x7A6, 2, kFlag},
    {"Dedicated %ss Limited", 0x7A6, 3, kSpare2Label},
    {"Point In Time Progress", 0x7A6, 5, kFlag},
    {"Extended LD", 0x7E8, 5, kFlag},
    {"Support Uneven span ", 0x7A6, 4, kFlag},
    {"Support Config Auto Balance", 0x7A7, 0, kFlag},
    {"Support Maintenance Mode", 0x7A7, 5, kFlag},
    {"Support Diagnostic results", 0x7A7, 6, kFlag},
    {"Support Ext Enclosure", 0x7A7, 4, kFlag},
    {"Support Sesmonitoring", 0x7EA, 0, kFlag},
    {"Support SecurityonJBOD", 0x7EA, 2, kFlag},
    {"Support ForceFlash", 0x7E9, 7, kFlag},
    {"Support DisableImmediateIO", 0x7E8, 3, kFlag},
    {"Support LargeIOSupport", 0x7EB, 6, kFlag},
    {"Support DrvActivityLEDSetting", 0x7E9, 5, kFlag},
    {"Support FlushWriteVerify", 0x7EB, 3, kFlag},
    {"Support CPLDUpdate", 0x7EA, 5, kFlag},
    {"Support ForceTo512e", 0x7E9, 2, kFlag},
    {"Support discardCacheDuringLDDelete", 0x7EA, 3, kFlag},
    {"Support JBOD Write cache", 0x7EA, 6, kFlag},
    {"Support Large QD Support", 0x7EB, 4, kFlag},
    {"Support Ctrl Info Extended", 0x7FC, 0, kFlag},
    {"Support AES Encryption Algorithm", 0x7FC, 2, kFlag},
    {"Support Encrypted MFC", 0x7FC, 3, kFlag},
    {"Support Snapdump", 0x849, 0, kFlag},
    {"Support Force Personality Change", 0x849, 2, kFlag},
    {"Support Dual Fw Image", 0x7FD, 3, kFlag},
    {"Support PSOC Update", 0x849, 3, kFlag},
    {"Support Secure Boot", 0x849, 4, kFlag},
    {"Support Clear Snapdump", 0x849, 6, kFlag},
    {"Support Debug Queue", 0x7E9, 0, kFlag},
    {"Support Least Latency Mode", 0x849, 7, kInverted},
    {"Support OnDemand Snapdump", 0x849, 5, kFlag},
    {"Support FW Triggered Snapdump", 0x84A, 4, kSnapdumpLast},
};

// The same bit as the "Support PI" row. It is read separately because it also decides whether the
// three LDPI rows appear, so the two places must change together.
const hxrec::Bit kSupportPi{0x7A4, 0};
// The same bit as the "Support Snapdump" row, used as the condition for the kSnapdumpLast row.
const hxrec::Bit kSupportSnapdump{0x849, 0};

const char* yesNo(bool yes) {
    return yes ? "Yes" : "No";
}

} // namespace

// Walks kRows once and writes one entry per visible row into out, without clearing what out
// already holds. The controller information and the OEM id are both read before out is checked, so
// a null out fails after those reads.
uint32_t AdapterDataQmx::getShowSupportedAdpOperations(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowSupportedAdpOperations");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    uint32_t oem = 0;
    status = getOem(&oem);
    if (status != 0)
        return status;
    if (!out)
        return kAdpFailure;
    json::Object& rows = *out;
    const HX_CTRL_INFO* info = ctrlInfo;
    Resource* terms = Resource::getInstance();
    // Both conditions are worked out before the loop, so the rows that depend on them do not rely
    // on where their parent row stands in the table.
    const bool pi = hxrec::flag(info, kSupportPi) != 0;
    const bool snapdump = hxrec::flag(info, kSupportSnapdump) != 0;
    // One buffer serves all rows. snprintf cuts a label at 99 characters and terminates it, so a
    // long term shortens the text instead of overrunning the buffer.
    char label[100];
    for (const OpRow& row : kRows) {
        const bool bit = hxrec::flag(info, hxrec::Bit{row.byte, row.bit}) != 0;
        std::memset(label, 0, sizeof(label));
        // The plain reading, "Yes" for a set bit, is the starting value. The inverted kinds and
        // kPackRow replace it below.
        const char* value = yesNo(bit);
        switch (row.kind) {
        case kFlag:
            snprintf(label, sizeof(label), "%s", row.label);
            break;
        case kInverted:
            snprintf(label, sizeof(label), "%s", row.label);
            value = yesNo(!bit);
            break;
        case kReconLabel:
            // The label from the table is itself the format here: with the term "Migration", "%s
            // Rate" becomes "Migration Rate".
            snprintf(label, sizeof(label), row.label, terms->reconTerm);
            break;
        case kSpareLabel:
            // The plural is part of the format, so with the term "Spare", "Global %ss" becomes
            // "Global Spares". The term has to be singular.
            snprintf(label, sizeof(label), row.label, terms->spareTerm);
            break;
        case kSpare2Label:
            snprintf(label, sizeof(label), row.label, terms->spare2Term);
            break;
        // The table has no label for this row, and its bit plays no part in the value:
        // isBatteryHWPresent decides, and absent hardware shows as "NA" instead of "No".
        case kPackRow:
            snprintf(label, sizeof(label), "%s", terms->bbuTerm);
            value = isBatteryHWPresent() ? "Yes" : "NA";
            break;
        // The OEM id changes just the wording; the value still comes from the bit in the table.
        case kJbodRow:
            snprintf(label, sizeof(label), "%s", oem == 2 ? "Support SystemPD" : "Support JBOD");
            break;
        case kPiDetail:
            // continue moves on to the next row of the table, so without protection information
            // the row is absent from the output instead of showing "No".
            if (!pi)
                continue;
            snprintf(label, sizeof(label), "%s", row.label);
            break;
        case kSnapdumpLast:
            if (!snapdump)
                continue;
            snprintf(label, sizeof(label), "%s", row.label);
            // The bit counts against the feature: with snapdump support present, a bit of 1 shows
            // "No" and a bit of 0 shows "Yes".
            value = yesNo(!bit);
            break;
        }
        // Reached by every row that was not skipped. The value is stored as text, so readers of
        // the report must compare with "Yes", "No" or "NA" and not expect a boolean.
        rows[label] = json::TrivialType_T<std::string>(value);
    }
    return 0;
}
