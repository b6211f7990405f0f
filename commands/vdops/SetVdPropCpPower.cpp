// The power handlers of the set verb: the power-saving policy, automatic
// background initialisation and SSD caching.
#include "base/ParseResults.h"
#include "commands/vdconfig/AddVDCp.h"
#include "commands/vdops/SetVdPropCp.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

namespace {
const uint8_t kNoPowerSavingByte = 255;
const uint8_t kPerDriveNotSettable = 0x08;
} // namespace

// Asks the controller twice before choosing a code: whether power saving is supported on virtual
// drives, then whether its power-saving byte forbids setting it. A failed query gives a firmware
// row, a plain no gives an own check row, and neither changes the volume.
SetVdPropCp::OptionEnd SetVdPropCp::setPowerSaving(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setPowerSaving");
    uint8_t perDrive = 0;
    uint32_t status = adapter->isPsSupportedOnVDs(&perDrive);
    if (status != 0)
        return firmwareRow("VQ", "", status, "Failed to set VQ Property");
    if (!perDrive)
        return ownCheckRow("VQ", "", "VQ not Supported");
    uint8_t psByte = 0;
    if ((status = adapter->isPowerSavingsSupported(&psByte)) != 0)
        return firmwareRow("VQ", "", status, "Failed to set VQ Property");
    // 255 has to be excluded first because it contains the 0x08 bit too: 0x08 is refused, while
    // 0x07 and 255 pass.
    if (psByte != kNoPowerSavingByte && (psByte & kPerDriveNotSettable))
        return ownCheckRow("VQ", "", withObjectName(Resource::getInstance()->getString(75)));
    // The first VQ option of the command takes precedence over the one passed in, so a repeated
    // option applies the first value.
    const int value = view.get(TOKEN_VQ, 0) ? view.get(TOKEN_VQ, 0)->getIntValue() : option->getIntValue();
    // These starting values serve the token that no branch below names, so an unmatched value is
    // sent as 6.
    uint8_t code = 6;
    const char* label = "MaxNoCache";
    if (value == TOKEN_DEFAULT) {
        code = 0;
        label = "Default";
    } else if (value == TOKEN_MUXAUTO) {
        code = 1;
        label = "Auto";
    } else if (value == TOKEN_NONE) {
        code = 0xFE;
        label = "None";
    } else if (value == TOKEN_MAX) {
        label = "Maximum";
        uint8_t withCache = 0;
        if ((status = adapter->getSupportPSMaxWithCache(&withCache)) != 0)
            return firmwareRow("VQ", label, status, "Failed to set VQ Property");
        // Maximum depends on the controller: 2 with cache support, otherwise 6, the code of
        // MaxNoCache. The label stays Maximum in both cases.
        code = withCache ? 2 : 6;
    }
    volume->setPowerPolicy(code);
    return commit("VQ", label, withObjectName(Resource::getInstance()->getString(71)));
}

// Takes the first AutoBGI value of the command, sets it on the volume and reports through the
// commit. A value other than On or Off leaves no row and no change.
SetVdPropCp::OptionEnd SetVdPropCp::setAutoBgi(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setAutoBgi");
    const int value =
        view.get(TOKEN_AUTOBGI, 0) ? view.get(TOKEN_AUTOBGI, 0)->getIntValue() : option->getIntValue();
    if (value != TOKEN_ON && value != TOKEN_OFF)
        return kNextOption;
    const bool on = value == TOKEN_ON;
    // The volume stores the negative, so On sends 0 and Off sends 1.
    volume->setNoBgi(on ? 0 : 1);
    return commit("AutoBGI", on ? "On" : "Off",
                  on ? "Failed to enable AutoBGI" : "Failed to disable AutoBGI");
}

// Hands the work to an AddVDCp processor made for this controller type. The handler owns that
// object and deletes it on both ways out; without one, or with another value, the option passes
// without a row.
SetVdPropCp::OptionEnd SetVdPropCp::setSsdCaching(KeyValue* option) {
    DebugScope scope("SetVdPropCp::setSsdCaching");
    const int value =
        view.get(TOKEN_SSDCACHING, 0) ? view.get(TOKEN_SSDCACHING, 0)->getIntValue() : option->getIntValue();
    AddVDCp* caching = static_cast<AddVDCp*>(createProcessor<AddVDCp, Serves::Raid>(controllerType));
    if (!caching || (value != TOKEN_ON && value != TOKEN_OFF)) {
        delete caching;
        return kNextOption;
    }
    const bool on = value == TOKEN_ON;
    const char* label = on ? "On" : "Off";
    // Disabling passes 0xFF, the value that stands for no SSD-cache drive; enabling passes the
    // drive found for the command.
    int32_t result = caching->enblDsblSSDCaching(static_cast<uint8_t>(objectNumber), on ? 1 : 0, manager,
                                                 adapter, on ? sscdTargetId : 0xFF);
    delete caching;
    lastStatus = static_cast<uint32_t>(result);
    if (result == 0)
        return successRow("SSDCaching", label);
    // The failure as the caching operation recorded it in the shared reply.
    std::string text = *description;
    const int recorded = gCmdStatus;
    // The text and status are copied and then cleared, so the failure appears in this option's row
    // and does not remain in the shared reply for later options.
    description->clear();
    gCmdStatus = 0;
    if (text.empty())
        text = on ? "Failed to enable SSD caching" : "Failed to disable SSD caching";
    // The row shows the recorded command status, while lastStatus keeps the operation's own
    // result; the two can differ.
    addRow("SSDCaching", label, static_cast<uint32_t>(recorded), text);
    // addRow is called directly here, so the failure is marked by hand. The object's next option
    // still runs.
    failed = true;
    return kNextOption;
}
