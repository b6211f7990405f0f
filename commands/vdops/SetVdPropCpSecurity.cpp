// The handlers of the set verb that are single firmware commands or a
// controller setting: security, hiding, the boot drive and protection
// information. None commits the drive's own properties.
#include <cstdio>

#include "base/ParseResults.h"
#include "commands/vdops/SetVdPropCp.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

namespace {
// Prefers the first option with the key, so a repeated option yields its first value each time.
// The option passed in is the fallback and must not be null when the key is absent.
int firstValue(KeyValueView* view, uint16_t key, KeyValue* option) {
    KeyValue* first = view->get(key, 0);
    return (first ? first : option)->getIntValue();
}
} // namespace

// Asks the volume whether it can be secured before looking at the value, so an unsuitable volume
// answers "Not allowed" even for Off.
SetVdPropCp::OptionEnd SetVdPropCp::setSecurity(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setSecurity");
    uint8_t valid = 0; // a failed query counts as not valid
    volume->isVdValidToMakeSecure(&valid);
    if (valid != 1)
        return ownCheckRow("Security", "", "Not allowed");
    const int value = firstValue(&view, TOKEN_SECURITY, option);
    // Only On reaches the firmware. Off gets a refusal row, and other values get no row at all.
    if (value == TOKEN_ON) {
        return finish("Security", "On", volume->makeSecure(), "Failed to enable security");
    }
    if (value == TOKEN_OFF)
        return ownCheckRow("Security", "Off", "disabling security is not supported");
    return kNextOption;
}

// Needs no query beforehand: the status of the hide or unhide command goes straight into finish,
// which makes the success or failure row.
SetVdPropCp::OptionEnd SetVdPropCp::setHidden(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setHidden");
    const int value = firstValue(&view, TOKEN_HIDE, option);
    if (value != TOKEN_ON && value != TOKEN_OFF)
        return kNextOption;
    const bool hide = value == TOKEN_ON;
    return finish("Hidden", hide ? "On" : "Off", hide ? volume->hideVd() : volume->unhideVd(),
                  hide ? "Failed to hide" : "Failed to unhide");
}

// Puts the change between beginBIOSDataUpdate and endBIOSDataUpdate. One status runs through the
// chain and a step is tried only while it is 0, so the row reports the first step that failed.
SetVdPropCp::OptionEnd SetVdPropCp::setBootDrive(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setBootDrive");
    const int value = firstValue(&view, TOKEN_BOOTDRIVE, option);
    const char* label = "";
    uint32_t status = adapter->beginBIOSDataUpdate();
    if (value == TOKEN_ON) {
        label = "On";
        if (status == 0)
            status = adapter->setBootVd(volume);
    } else if (value == TOKEN_OFF) {
        // Clears the controller's boot device, whichever drive it names.
        label = "Off";
        // No volume is passed, unlike setBootVd, so Off on one drive also removes a boot setting
        // that belongs to another.
        if (status == 0)
            status = adapter->unsetBootVd();
    }
    // Closes the update after the earlier steps succeeded. Its own failure replaces the 0, so On
    // or Off is reported as done only once the end has succeeded too.
    if (status == 0)
        status = adapter->endBIOSDataUpdate();
    return finish("Boot Drive", label, status, "Failed to modify Boot Drive setting.");
}

// The protection term from Resource is both the property name of the row and part of the messages.
// Support is checked first; after that Off is carried out, On is refused, and another value gives
// no row.
SetVdPropCp::OptionEnd SetVdPropCp::setProtection(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setProtection");
    const char* term = Resource::getInstance()->dataProtectionTerm;
    uint8_t supported = 0;
    adapter->isPISupported(&supported);
    // The flag starts at 0, so a query that fills in nothing counts as not supported.
    if (supported != 1)
        return ownCheckRow(term, "", "Not Supported");
    const int value = firstValue(&view, TOKEN_PI, option);
    char text[80];
    if (value == TOKEN_OFF) {
        // snprintf limits the text to 79 characters and the terminator, so a long term is cut and
        // cannot overrun the buffer.
        snprintf(text, sizeof(text), "Failed to disable %s", term);
        return finish(term, "Off", volume->disablePI(), text);
    }
    if (value == TOKEN_ON) {
        snprintf(text, sizeof(text), "Enabling %s is not supported", term);
        return ownCheckRow(term, "On", text);
    }
    return kNextOption;
}
