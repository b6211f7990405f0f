// The cache handlers of the set verb: write cache, read ahead, I/O policy and
// the cache of the member drives.
#include "base/ParseResults.h"
#include "commands/vdops/SetVdPropCp.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

namespace {
// Bits of the default cache policy byte.
enum : uint8_t {
    // The flags share one byte with the other cache settings. The write, read and I/O handlers
    // start from the loaded cachePolicy, change their own bits and send the whole byte back, so
    // the remaining bits survive.
    kWriteBack = 0x01,
    kReadAhead = 0x04,
    kReadAhead2 = 0x08,
    kWriteBackUnprotected = 0x10,
    kCachedIo = 0x60,
};
const uint8_t kSolidState = 1;
const uint16_t kMemberDrives = 32;
} // namespace

// The common end of the write, read and I/O handlers: sets the default policy, then commits it.
// The policy argument replaces the whole byte, so callers must pass the bits they want kept as
// well. The failed text serves the commit; a refused set has a text of its own.
SetVdPropCp::OptionEnd SetVdPropCp::setCachePolicy(const char* property, const char* value, uint8_t policy,
                                                   const std::string& failed) {
    DebugScope scope("SetVdPropCp::setCachePolicy", " policy=%d", policy);
    uint32_t status = volume->setdefaultCachePolicy(policy);
    if (status != 0)
        return firmwareRow(property, value, status, "Failed to set Cache Policy");
    return commit(property, value, failed);
}

SetVdPropCp::OptionEnd SetVdPropCp::setWriteCache(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setWriteCache");
    const int value = option->getIntValue();
    if (value == TOKEN_WB) {
        // 0xEE clears 0x01 and 0x10 together, so plain write-back also drops an earlier
        // unprotected setting: 0x15 becomes 0x04, then 0x05.
        const uint8_t policy = static_cast<uint8_t>((cachePolicy & 0xEE) | kWriteBack);
        OptionEnd end = setCachePolicy("wrCache", "WB", policy, Resource::getInstance()->getString(73));
        // After a success: the policy the firmware applies (a failed read tells nothing).
        uint8_t current = kWriteBack;
        // Firmware may accept write-back as the default and still run without it. One such drive
        // is enough to raise the notice, and nothing in this handler lowers it again.
        if (lastStatus == 0 && volume->getCurrentCachePolicy(&current) == 0 && !(current & kWriteBack))
            writeThroughNotice = true;
        return end;
    }
    const std::string failedText = withObjectName(Resource::getInstance()->getString(71));
    // Both tokens set the two write bits and are reported as AWB: 0x04 becomes 0x15.
    if (value == TOKEN_FWB || value == TOKEN_AWB)
        return setCachePolicy("wrCache", "AWB", cachePolicy | kWriteBack | kWriteBackUnprotected, failedText);
    // Remaining tokens mean write-through: both write bits go and the others stay, so 0x15 becomes
    // 0x04.
    return setCachePolicy("wrCache", "WT", cachePolicy & 0xEE, failedText);
}

SetVdPropCp::OptionEnd SetVdPropCp::setReadCache(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setReadCache");
    // Both read-ahead bits are cleared before one is set, so a leftover 0x08 cannot outlive the
    // change: 0x09 becomes 0x01 for NoRA and 0x05 for RA.
    const uint8_t cleared = cachePolicy & static_cast<uint8_t>(~(kReadAhead | kReadAhead2));
    if (option->getIntValue() == TOKEN_RAN)
        return setCachePolicy("rdCache", "NoRA", cleared, "Failed to set Cache Policy");
    return setCachePolicy("rdCache", "RA", cleared | kReadAhead, "Failed to set Cache Policy");
}

SetVdPropCp::OptionEnd SetVdPropCp::setIoPolicy(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setIoPolicy");
    // The I/O policy takes two bits that are set or cleared as a pair: 0x05 becomes 0x65 when
    // cached and returns to 0x05 when direct.
    if (option->getIntValue() == TOKEN_CIO)
        return setCachePolicy("IoPolicy", "Cached", cachePolicy | kCachedIo, "Failed to set Cache Policy");
    return setCachePolicy("IoPolicy", "Direct", cachePolicy & static_cast<uint8_t>(~kCachedIo),
                          "Failed to set Cache Policy");
}

// Sets the cache policy of the member drives and commits it. On and Off first go through the
// solid-state check, and a refusal there leaves the volume untouched; Default skips the check.
SetVdPropCp::OptionEnd SetVdPropCp::setDriveCache(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setDriveCache");
    const int value = option->getIntValue();
    const bool onOrOff = value == TOKEN_ON || value == TOKEN_OFF;
    if (onOrOff) {
        // A controller that blocks write-cache changes of solid-state drives
        // refuses On and Off for a drive with one among its members.
        uint8_t blocked = 0;
        uint32_t status = adapter->isBlockSSDWriteCacheChange(&blocked);
        if (status != 0)
            return firmwareRow("PdCac", "", status, "Failed to set PDCache Policy");
        if (blocked) {
            ArrayList<PhysicalDevice*> members(kMemberDrives);
            // Without a manager the result is -1 and takes the same way out as a failed listing,
            // so On or Off is not sent when the members could not be examined.
            int32_t listed =
                manager ? manager->getPdListInLd(&members, static_cast<uint8_t>(objectNumber)) : -1;
            if (listed != 0)
                return firmwareRow("PdCac", "", static_cast<uint32_t>(listed),
                                   "Failed to set PDCache Policy");
            for (uint16_t i = 0; i < members.getCount(); ++i) {
                // 255 differs from kSolidState, so a type left unfilled does not count as a
                // solid-state drive.
                uint8_t type = 255;
                members.get(i)->getPhyDeviceType(&type);
                if (type == kSolidState)
                    return ownCheckRow("PdCac", "", "SSD Physical drive is present");
            }
        }
    }
    const char* label = value == TOKEN_ON ? "On" : (value == TOKEN_OFF ? "Off" : "Default");
    // Off is 2, not 0: the value 0 asks for the default policy, which is also what a token other
    // than On and Off gets.
    uint32_t status = volume->setDiskCachePolicy(value == TOKEN_ON ? 1 : (value == TOKEN_OFF ? 2 : 0));
    if (status != 0)
        return firmwareRow("PdCac", label, status, "Failed to set PDCache Policy");
    return commit("PdCac", label,
                  onOrOff ? std::string("Failed to set VD Property")
                          : Resource::getInstance()->getString(73));
}
