// The access handlers of the set verb: access policy (and the removal of a
// blocked access), shared or exclusive host access, and the name.
#include <cstring>

#include "base/ParseResults.h"
#include "commands/vdops/SetVdPropCp.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

namespace {
// The codes go unchanged to volume->setAccessPolicy, and kBlocked is also compared with the
// policies read back, so the numbers must stay as they are.
enum : uint8_t { kReadWrite = 0, kReadOnly = 2, kBlocked = 3 };
// A bit position, not a mask: setHostAccess shifts the allowed operations right by 27 and tests
// the lowest bit, the same as testing 0x08000000.
const uint32_t kHostAccessAllowedBit = 27;
const size_t kNameLength = 15;
} // namespace

// Turns the token into a label and a policy code, sends the change and then commits it; a refused
// change gives the firmware row and skips the commit. The label and the code are chosen
// separately, and both fall back to read-only, so a new token has to be added to both.
SetVdPropCp::OptionEnd SetVdPropCp::setAccessPolicy(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setAccessPolicy");
    const int value = option->getIntValue();
    const char* label = value == TOKEN_ACCESS_RW    ? "RW"
                        : value == TOKEN_ACCESS_BLK ? "Blocked"
                        : value == TOKEN_RMV_BLKD   ? "RmvBlkd"
                                                    : "RO";
    uint32_t status;
    if (value == TOKEN_RMV_BLKD) {
        // Only a drive blocked now, though not by its configured policy.
        uint8_t configured = 0, current = 0, accessStatus = 0;
        // The zeros above matter: a current policy or status left at 0 refuses the removal.
        // Configured 0, current 3 and status 1 let it through; configured 3 does not.
        volume->getAccessPolicy(&configured);
        volume->getAccessPolicyStatus(&accessStatus);
        volume->getCurrentAccessPolicy(&current);
        if (configured == kBlocked || current != kBlocked || accessStatus != 1)
            return ownCheckRow("AccPolicy", label, withObjectName(Resource::getInstance()->getString(72)));
        status = volume->setRemoveBlockedAccess(0);
    } else {
        status = volume->setAccessPolicy(value == TOKEN_ACCESS_RW    ? kReadWrite
                                         : value == TOKEN_ACCESS_BLK ? kBlocked
                                                                     : kReadOnly);
    }
    if (status != 0)
        return firmwareRow("AccPolicy", label, status, "Failed to set Access Policy");
    return commit("AccPolicy", label, withObjectName(Resource::getInstance()->getString(71)));
}

// Three checks come before the volume is changed: more than one node, a readable set of allowed
// operations, and the host access bit in that set. Their rows have an empty value because the
// label is not chosen yet.
SetVdPropCp::OptionEnd SetVdPropCp::setHostAccess(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setHostAccess");
    uint8_t nodes = 0;
    adapter->getMaxHANodes(&nodes);
    if (nodes <= 1)
        return ownCheckRow("HostAccess", "", "This feature is not supported on this Controller");
    uint32_t allowed = 0;
    uint32_t status = volume->getAllowedOps(&allowed);
    if (status != 0) {
        // ownCheckRow takes no status, so the code of the failed query is stored by hand first.
        lastStatus = status;
        return ownCheckRow("HostAccess", "", "Fail to Get VD Allowed operation");
    }
    if (!((allowed >> kHostAccessAllowedBit) & 1))
        return ownCheckRow("HostAccess", "", "SharedAccess/ExclusiveAccess option not Allowed");
    const int value = option->getIntValue();
    if (value != TOKEN_SHARED && value != TOKEN_NONSHARED)
        return kNextOption;
    const char* label = value == TOKEN_SHARED ? "SharedAccess" : "ExclusiveAccess";
    // The setter has the opposite sense of the shared option: 0 makes the drive shared, 1
    // exclusive.
    status = volume->setNonShared(value == TOKEN_SHARED ? 0 : 1);
    if (status != 0)
        return firmwareRow("HostAccess", label, status, "Failed to set Host Access Policy");
    return commit("HostAccess", label, "Failed to set Host Access Policy");
}

SetVdPropCp::OptionEnd SetVdPropCp::setName(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setName");
    // The count covers the command's whole option list, so the first name option handled already
    // finds the second one.
    if (view.count(TOKEN_NAME) > 1) {
        // Before any name is set: the command ends, its reply from the root.
        KeyValue* second = view.get(TOKEN_NAME, 1);
        addRow("Name", second ? second->getValue() : "", static_cast<uint32_t>(-1),
               "Multiple names not accepted.");
        failed = true;
        endResult = -1;
        return kEndCommand;
    }
    const std::string name = option->getValue();
    // A longer name is refused, not shortened: 15 bytes pass, 16 do not. An empty name passes this
    // check.
    if (name.size() > kNameLength)
        return ownCheckRow("Name", "", Resource::getInstance()->getString(74));
    uint32_t status = volume->setName(name.c_str());
    if (status != 0)
        return firmwareRow("Name", name, status, "Failed to set Name ");
    return commit("Name", name, Resource::getInstance()->getString(73));
}
