// The handlers of the set verb for SCSI unmap, the cache bypass and the
// emulation type the drive reports to the host.
#include <cstdio>

#include "base/ParseResults.h"
#include "commands/vdops/SetVdPropCp.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

namespace {
// Besides 0, the one endUpdate status that setUnmap treats as success.
const uint32_t kRebootRequired = 116;
const uint8_t kMaxBypassMode = 7;
// The size field holds 0 to 7, but only 0 to 2 are sizes the help offers.
const uint8_t kMaxBypassSize = 2;
// Index into mfcDefaults, whose 76 bytes allow 0 to 75. The 0x04 bit of that byte decides whether
// emulation type 0 may be set.
const uint32_t kEmulationDefaultsByte = 66;
const uint8_t kEmulationAllowed = 0x04;
} // namespace

// Checks that the controller supports unmap and has it enabled before it changes the volume. A
// failed support query ends the whole command with its status as the result and adds no row here,
// while a failed read of the setting gives a firmware row.
SetVdPropCp::OptionEnd SetVdPropCp::setUnmap(KeyValue*) {
    DebugScope scope("SetVdPropCp::setUnmap");
    Resource* resource = Resource::getInstance();
    // The value comes from the command's option list, not from the unnamed parameter, and a value
    // other than On counts as Off.
    const bool on = view.intValue(TOKEN_UNMAP, 0) == TOKEN_ON;
    const char* label = on ? "ON" : "OFF";
    uint8_t supported = 0;
    uint32_t status = adapter->isUnmapVDSupported(&supported);
    if (status != 0) {
        endResult = static_cast<int>(status);
        return kEndCommand;
    }
    if (!supported)
        return ownCheckRow("SCSI Umap", label, "SCSI Unmap not supported.");
    uint8_t enabled = 0;
    char text[80];
    if ((status = adapter->getScsiUnmap(&enabled)) != 0) {
        snprintf(text, sizeof(text), "Failed to get %s Unmap Configuration.", resource->ctrlTerm);
        return firmwareRow("SCSI Unmap", label, status, text);
    }
    if (!enabled) {
        snprintf(text, sizeof(text), "Unmap is disabled on the %s.", resource->ctrlTerm);
        // No firmware call failed at this point, so -1 is stored as the last status to mark the
        // refusal.
        lastStatus = static_cast<uint32_t>(-1);
        return ownCheckRow("SCSI Unmap", label, text);
    }
    volume->setScsiUnmap(on ? 1 : 0);
    // endUpdate is called directly, not through commit, because the reboot status has to be told
    // apart from real failures.
    status = volume->endUpdate();
    if (status != 0 && status != kRebootRequired)
        return firmwareRow("SCSI Unmap", label, status, "Failed to set SCSI Unmap.");
    // A reboot still to come is a success here.
    lastStatus = 0;
    // The row keeps the real status, so 116 and its text still reach the user although lastStatus
    // is already 0.
    addRow("SCSI Unmap", label, status, fallback(status, "SCSI Unmap Enable"));
    return kNextOption;
}

// Requires cache bypass to be supported and not disabled on the controller, then checks mode and
// size, sets both in one call and ends the update. The typed text serves as the row value up to
// that point.
SetVdPropCp::OptionEnd SetVdPropCp::setCacheBypass(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setCacheBypass");
    const std::string text = option->getValue();
    uint8_t supported = 0;
    adapter->isCbsupported(&supported);
    if (supported != 1)
        return ownCheckRow("Cachebypass", text, "Cachebypass is not supported on the Controller..");
    uint32_t disabled = 0;
    adapter->getCacheBypassState(&disabled);
    if (disabled == 1)
        return ownCheckRow("Cachebypass", text, "CacheBypass is disabled on controller");
    const uint8_t size = static_cast<uint8_t>(view.intValue(TOKEN_CACHEBYPASSSIZE, 0, 0));
    const uint8_t mode = static_cast<uint8_t>(view.intValue(TOKEN_CACHEBYPASSMODE, 0, 0));
    // A value out of range leaves the object's further options alone.
    if (mode > kMaxBypassMode) {
        // The return value of ownCheckRow is dropped on purpose, since kNextObject has to take its
        // place.
        ownCheckRow("Cachebypass", text, "range 0<=val<=7");
        return kNextObject;
    }
    // Tested after the mode, so when both are out of range only the mode is reported. Size 2
    // passes, 3 is refused.
    if (size > kMaxBypassSize) {
        ownCheckRow("Cachebypass", text, "range 0<=val<=2");
        return kNextObject;
    }
    volume->setCacheBypass(size, mode);
    uint32_t status = volume->endUpdate();
    // The success row shows no value, a failed one the size as typed.
    return finish("Cachebypass", status ? text : "", status, "Failed to set Cachebypass.");
}

// Accepts types 0 to 2, each with its own condition: 2 needs forced emulation support, 0 needs a
// bit of the controller defaults, and all three need support for emulated drives. The volume is
// changed after all checks have passed.
SetVdPropCp::OptionEnd SetVdPropCp::setEmulationType(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setEmulationType");
    Resource* resource = Resource::getInstance();
    const std::string text = option->getValue();
    const int value = option->getIntValue();
    const uint8_t type = static_cast<uint8_t>(value);
    uint8_t supported = 0;
    if (type == 2) {
        adapter->isForceEmulationSupported(&supported);
        if (supported != 1)
            return ownCheckRow("Emulation Type", text, resource->getString(78));
    }
    // Tests the full number, not the narrowed byte. 258 has the low byte 2 but is refused here,
    // and -1 becomes a huge unsigned value and is refused too.
    if (static_cast<uint32_t>(value) > 2)
        return ownCheckRow("Emulation Type", text, "Invalid Emulation Type.");
    if (type == 0 && !(mfcDefaults[kEmulationDefaultsByte] & kEmulationAllowed))
        return ownCheckRow("Emulation Type", text, resource->getString(79));
    // The variable is reused, so it is reset; otherwise the answer to the type 2 query could stand
    // in for this one.
    supported = 0;
    adapter->isSupportEmulatedDrives(&supported);
    if (supported != 1)
        return ownCheckRow("Emulation Type", text, resource->getString(79));
    // Type 2 is no emulation type of its own but the force flag with type 0. So 2 sends force 1
    // and type 0, 1 sends force 0 and type 1, and 0 sends 0 for both.
    volume->setForceEmulation(type == 2 ? 1 : 0);
    volume->setEmulationType(type == 2 ? 0 : type);
    return commit("Emulation Type", text, "Failed to set Emulation Type.");
}
