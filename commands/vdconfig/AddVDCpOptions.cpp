// The options of the add vd command, read into the property block with the
// controller's defaults for what was not given; impossible combinations refused.
#include <cstring>
#include <strings.h>

#include "base/ParseResults.h"
#include "base/RaidLevel.h"
#include "commands/vdconfig/AddVDCp.h"
#include "dispatch/CpController.h"
#include "firmware/records/HxCtrlInfo.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Resource.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

// Turns the user's number into the level code used by the adapter and the plan: 1, 5 and 6 stand
// for themselves, while the spanned levels have codes of their own, such as 50 giving 0x21. A
// missing or unknown level gives kRaidLevelNone.
uint8_t raidLevelOf(const KeyValue* option) {
    if (!option)
        return kRaidLevelNone;
    const int value = option->getIntValue();
    switch (value) {
    // "0" and "00" are the same integer, so the text decides: "00" gives 0x24 and "0" gives 0.
    // Other text that reads as zero, such as "000", is no level.
    case 0: {
        const std::string text = option->getValue();
        if (strcasecmp(text.c_str(), "00") == 0)
            return 0x24;
        return text == "0" ? 0 : kRaidLevelNone;
    }
    case 1:
    case 5:
    case 6:
        return static_cast<uint8_t>(value);
    case 10:
        return 0x20;
    case 50:
        return 0x21;
    case 60:
        return 0x22;
    default:
        return kRaidLevelNone;
    }
}

// The strip code of a strip in KB: the strip is 2^c blocks of 512 bytes, so a
// power of two s gives log2(s) + 1; 0xFF with error 3 for anything else.
void stripCodeOf(uint32_t value, uint8_t* code, int32_t* error) {
    const uint16_t s = static_cast<uint16_t>(value & 0xFFFF);
    *error = 0;
    *code = 0xFF;
    // These two values give 0xFF without an error, so applyFreshSettings leaves the plan's strip
    // size alone and does not refuse.
    if (s == 0 || s == 0xFFFF)
        return;
    // s & (s - 1) clears the lowest set bit and leaves 0 just for a power of two: 64 & 63 is 0,
    // but 96 & 95 is 64, so 96 is refused. With the upper bound, 16384 is the largest strip
    // accepted.
    if (s > 32767 || (s & (s - 1)) != 0) {
        *error = 3;
        return;
    }
    // For 64 the loop shifts six times and c ends at 7, which is 128 blocks of 512 bytes, or 64
    // KB.
    uint8_t c = 1;
    for (uint16_t x = s; x > 1; x = static_cast<uint16_t>(x >> 1))
        ++c;
    *code = c;
}

// A null list contains nothing, so the answer is false.
bool inList(ArrayList<uint8_t>* list, uint8_t value) {
    for (uint16_t i = 0; list && i < list->getCount(); ++i)
        if (list->get(i) == value)
            return true;
    return false;
}

// The OEM customer's controller: its two PCI device ids and subsystem vendor id.
const uint16_t kOemCustomerDeviceIds[] = {0x0016, 0x001B};
const uint16_t kOemCustomerSubVendorId = 0x1E5A;

} // namespace

// The answer is 0 for a match and 1 for anything else, so callers must not read it as a yes. A
// null argument, a missing controller or a failed command all end at 1, because a zeroed record
// matches neither the device ids nor the vendor id.
uint8_t AddVDCp::oemCtrlCheck(CpController* cpc) {
    DebugScope scope("AddVDCp::oemCtrlCheck");
    Controller* controller = cpc ? cpc->getController() : nullptr;
    uint8_t info[sizeof(HX_CTRL_INFO)] = {};
    if (controller) {
        DcmdQmxDpParams params(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, info, 0);
        params.setBufferSize(sizeof(info));
        // A failed read leaves the record zeroed: not the customer's.
        if (controller->execute(&params) != 0)
            memset(info, 0, sizeof(info));
    }
    const HX_CTRL_INFO* record = reinterpret_cast<const HX_CTRL_INFO*>(info);
    bool device = false;
    for (uint16_t id : kOemCustomerDeviceIds)
        device = device || record->pci.deviceId == id;
    // Both parts must agree: one of the listed device ids and the subsystem vendor id.
    const uint8_t answer = device && record->pci.subVendorId == kOemCustomerSubVendorId ? 0 : 1;
    return scope.exit(answer);
}

// Reads the options in a fixed order: the layout comes first because readWritePolicy depends on
// the RAID level it stores. The first failing step ends the reading and its status is returned.
int32_t AddVDCp::getPropertiesFromKeyval(CommandContext& context) {
    DebugScope scope("AddVDCp::getPropertiesFromKeyval");
    KeyValueView& options = context.options;
    // readLayoutOptions adds to pdCount, so a count left from an earlier call would inflate the
    // total.
    totalPdCount = pdCount = 0;
    int32_t status = readLayoutOptions(options);
    if (status != 0)
        return scope.exit(status);

    // The error is written just when a strip size was given, so it is cleared first; a stale value
    // would make applyFreshSettings refuse a good drive. A bad strip does not stop the reading
    // here.
    stripSizeError = 0;
    Adapter* adapter = nullptr;
    if (!context.manager || context.getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(fail(-1, nullptr));
    if (options.count(TOKEN_STRPSZ) > 0) {
        KeyValue* strip = options.get(TOKEN_STRPSZ, 0);
        stripCodeOf(static_cast<uint32_t>(strip->getLongValue()), &stripSize, &stripSizeError);
    } else if (adapter->getDefaultStrpSz(&stripSize) != 0) {
        // Without a readable default, 0xFF tells applyFreshSettings to leave the strip size unset.
        stripSize = 0xFF;
    }
    if ((status = readWritePolicy(adapter, context.wrapper, options)) != 0)
        return scope.exit(status);
    return scope.exit(readOtherPolicies(adapter, options));
}

int32_t AddVDCp::readLayoutOptions(KeyValueView& options) {
    DebugScope scope("AddVDCp::readLayoutOptions");
    const int arrays = options.count(TOKEN_DG);
    for (int i = 0; i < arrays; ++i) {
        // Comparing each array with the one before it makes them all equal in size. Counts of 3
        // and 3 give a pdCount of 6, while 3 and 4 are refused.
        const int drives = options.intValue(TOKEN_DG, static_cast<uint32_t>(i), 0);
        if (i > 0 && drives != options.intValue(TOKEN_DG, static_cast<uint32_t>(i - 1), 0))
            return scope.exit(fail(-1, "Array size mismatch"));
        pdCount += drives;
    }
    totalPdCount = pdCount;

    // Names go into a 16-byte record field: longer ones are refused, never cut.
    for (int i = 0; i < options.count(TOKEN_NAME); ++i) {
        KeyValue* name = options.get(TOKEN_NAME, static_cast<uint32_t>(i));
        if (name && name->getValue().size() > 15) {
            snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(35));
            return scope.exit(fail(-1, message));
        }
    }

    const bool wb = options.count(TOKEN_WB) > 0, wt = options.count(TOKEN_WT) > 0;
    const bool fwb = options.count(TOKEN_FWB) > 0, awb = options.count(TOKEN_AWB) > 0;
    const bool ra = options.count(TOKEN_RA) > 0, nora = options.count(TOKEN_RAN) > 0;
    const bool direct = options.count(TOKEN_DIO) > 0, cached = options.count(TOKEN_CIO) > 0;
    if ((wb && wt) || (wb && fwb) || (wt && fwb) || (wb && awb) || (wt && awb) || (ra && nora) ||
        (direct && cached))
        return scope.exit(fail(-1, "Invalid combination of caching option"));
    // With oemId 2 the FWB option is accepted and AWB refused; with any other id it is the other
    // way round. Giving both is therefore refused in either case, though the pair is absent from
    // the test above.
    if ((fwb || awb) && ((oemId == 2 && awb) || (oemId != 2 && fwb)))
        return scope.exit(fail(-1, "Unsupported writecache option"));

    pdPerArray = options.intValue(TOKEN_PD_PER_ARRAY, 0, 0);
    // Zero means not given, and testing it first keeps it out of the modulo. Arrays of 4 and 4
    // with 2 drives per array give 8 / 2 = 4 arrays, while 3 per array is refused because 8 % 3 is
    // 2.
    if (pdPerArray != 0) {
        if (pdPerArray < 0 || pdCount % pdPerArray != 0)
            return scope.exit(fail(-1, "PD per array doesn't match with the specifed arrays"));
        numArrays = pdCount / pdPerArray;
    } else {
        // Without that option the arrays stand as given, and the first one's count serves for all
        // because their sizes were found equal above.
        numArrays = arrays;
        if (arrays != 0)
            pdPerArray = options.intValue(TOKEN_DG, 0, 0);
    }

    raidLevel = raidLevelOf(options.get(TOKEN_RAID_TYPE, 0));

    // The "each" option is accepted with RAID 0 alone and with none of the options listed here.
    if (options.count(TOKEN_EACH) > 0 &&
        (raidLevel != 0 || options.count(TOKEN_SIZE) > 0 || options.count(TOKEN_PD_PER_ARRAY) > 0 ||
         options.count(TOKEN_AFTERLD) > 0 || options.count(TOKEN_CINDREL) > 0 ||
         options.count(TOKEN_HOTSPARE) > 0 || options.count(TOKEN_FORCE) > 0))
        return scope.exit(fail(-1, "Invalid attributes specified with option each"));

    return scope.exit(0);
}

// Chooses writePolicy, where 0 is write back, 1 is write through and 3 is the policy set by FWB or
// AWB. The layout must have been read before, since raidLevel is used here and conflicting cache
// options have been refused there.
int32_t AddVDCp::readWritePolicy(Adapter* adapter, CpController* cpc, KeyValueView& options) {
    DebugScope scope("AddVDCp::readWritePolicy");
    const bool wb = options.count(TOKEN_WB) > 0, wt = options.count(TOKEN_WT) > 0;
    const bool fwb = options.count(TOKEN_FWB) > 0, awb = options.count(TOKEN_AWB) > 0;
    const bool cindrel = options.count(TOKEN_CINDREL) > 0;
    // The test works on level codes, so it stops 6 and the spanned levels from 0x20 up, while 0, 1
    // and 5 pass. kRaidLevelNone is exempted by name.
    if (cindrel && raidLevel > 5 && raidLevel != kRaidLevelNone) {
        snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(36));
        return scope.exit(fail(-1, message));
    }
    if (!cindrel) {
        forceWriteBack = 0;
        // The controller's default goes in first so that an option can replace it.
        adapter->getWrPolicyDefaultChng(&writePolicy);
        if (wt)
            writePolicy = 1;
        if (wb)
            writePolicy = 0;
        if (fwb || awb) {
            writePolicy = 3;
            forceWriteBack = 1;
        }
        // The OEM customer's controller takes any of the three policies.
        if (oemCtrlCheck(cpc) != 0) {
            // The policy is checked whether it came from an option or from the default, and having
            // no list at all counts as a refusal.
            ArrayList<uint8_t>* policies = nullptr;
            adapter->getValidWrPolicyLstChng(&policies);
            if (!policies)
                return scope.exit(fail(3, "Unsupported Write policy"));
            const bool valid = inList(policies, writePolicy);
            delete policies;
            if (!valid)
                return scope.exit(fail(3, "Unsupported Write policy"));
        }
    } else {
        // An SSD-cache drive: write through for RAID 0 when the cache can write
        // back, else write back; write through without write-back support.
        uint8_t cacheWriteBack = 0;
        adapter->isSSCWriteBackEnabled(&cacheWriteBack);
        if (cacheWriteBack == 1)
            writePolicy = raidLevel == 0 ? 1 : 0;
        else
            writePolicy = 1;
        // An explicit option wins over the choice just made from the cache's state.
        if (wb)
            writePolicy = 0;
        if (wt)
            writePolicy = 1;
    }

    return scope.exit(0);
}

// Fills in the remaining policies, mostly by taking the controller's default and letting an option
// replace it, then refuses what the controller cannot do.
int32_t AddVDCp::readOtherPolicies(Adapter* adapter, KeyValueView& options) {
    DebugScope scope("AddVDCp::readOtherPolicies");
    const bool ra = options.count(TOKEN_RA) > 0, nora = options.count(TOKEN_RAN) > 0;
    const bool cached = options.count(TOKEN_CIO) > 0;
    adapter->getDefaultRdPolicy(&readPolicy);
    if (nora)
        readPolicy = 2;
    if (ra)
        readPolicy = 0;
    adapter->getDefaultDiskCachePolicy(&pdCachePolicy);
    // Any value other than the two tokens leaves the controller's default in place.
    const int pdCache = options.intValue(TOKEN_PDCACHE, 0, 0);
    if (pdCache == TOKEN_ON)
        pdCachePolicy = 1;
    else if (pdCache == TOKEN_OFF)
        pdCachePolicy = 2;
    // The controller is not asked here: without the cached option the policy is 1, so giving the
    // direct option changes nothing.
    ioPolicy = cached ? 0 : 1;

    // 25 remains when no listed choice was given, which keeps that case apart from TOKEN_DEFAULT,
    // stored as 0.
    powerSaveLevel = 25;
    switch (options.intValue(TOKEN_VQ, 0, 0)) {
    case TOKEN_MUXAUTO:
        powerSaveLevel = 1;
        break;
    case TOKEN_MAX:
        powerSaveLevel = 2;
        break;
    case TOKEN_DEFAULT:
        powerSaveLevel = 0;
        break;
    case TOKEN_NONE:
        powerSaveLevel = -2;
        break;
    case TOKEN_MAX_NOCACH:
        powerSaveLevel = 6;
        break;
    default:
        break;
    }

    // nodes starts at 0, so a count that is not filled in fails the test for two nodes below when
    // exclusive access is wanted.
    uint8_t nodes = 0;
    adapter->getMaxHANodes(&nodes);
    if (options.count(TOKEN_NONSHARED) > 0)
        exclusiveAccess = 1;
    uint32_t exclusiveNotSupported = 0;
    adapter->isExclusiveLDNotSupported(&exclusiveNotSupported);
    // This comes before the node count, so a controller that fails both tests reports the missing
    // exclusive support.
    if (exclusiveAccess && exclusiveNotSupported) {
        snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(37));
        return scope.exit(handleOuput(-1, message));
    }
    if (nodes < 2 && exclusiveAccess)
        return scope.exit(handleOuput(-1, "Controller does not support Cluster"));

    // A size without a mode uses mode 0. Both are kept as int until the range tests, so a negative
    // or large number is refused here and not cut down by the 8-bit casts in applyFreshSettings.
    if (options.count(TOKEN_CACHEBYPASSSIZE) > 0) {
        cbSize = options.intValue(TOKEN_CACHEBYPASSSIZE, 0, 0);
        cbMode = options.intValue(TOKEN_CACHEBYPASSMODE, 0, 0);
        uint8_t supported = 0;
        adapter->isCbsupported(&supported);
        if (supported != 1) {
            snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(38));
            return scope.exit(fail(-1, message));
        }
        if (cbMode < 0 || cbMode > 7)
            return scope.exit(fail(-1, "Valid range for  cache bypass mode is from 0 to 7"));
        if (cbSize < 0 || cbSize > 7)
            return scope.exit(fail(-1, "Valid range for cache bypass size is from 0 to 7"));
    }
    return scope.exit(0);
}
