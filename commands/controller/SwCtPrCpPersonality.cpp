// The PERSONALITY keyword of /cx show: the personality the controller runs,
// the one requested for the next start, those it may change to, and the
// behaviour mode with its settings.
#include <cstring>
#include <string>

#include "base/ByteOrder.h"
#include "commands/controller/SwCtPrCp.h"
#include "commands/controller/SwCtPrCpSetting.h"
#include "firmware/records/HxPersonalityInfo.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"

namespace {

using ctrlprop::AutoForm;
using ctrlprop::AutoSetting;
using ctrlprop::kAutoCfgByte12;
using ctrlprop::kAutoCfgByte8;
using ctrlprop::kAutoCfgByte9;

// The behaviour settings, in the order of this display.
const AutoSetting kBehaviour[] = {
    {"SES Management", nullptr, kAutoCfgByte12, 0x04, AutoForm::OffIfSet},
    {nullptr, nullptr, kAutoCfgByte12, 0x02, AutoForm::OnIfSet}, // secure SED, named by the OEM id
    {"Low Latency", nullptr, kAutoCfgByte8, 0x03, AutoForm::LowIfSet},
    {"BadBBU Latency", nullptr, kAutoCfgByte8, 0x04, AutoForm::LowIfSet},
    {"Error Recovery", nullptr, kAutoCfgByte8, 0x08, AutoForm::OffIfSet},
    {"Fail PD on Error", "Fail Drive on Error", kAutoCfgByte8, 0x10, AutoForm::OffIfSet},
    {"SMART Mode", nullptr, kAutoCfgByte8, 0x60, AutoForm::Number},
    {"Pinned Cache", nullptr, kAutoCfgByte8, 0x80, AutoForm::OffIfSet},
    {"Multipath", nullptr, kAutoCfgByte9, 0x01, AutoForm::OnIfSet},
    {"Extended copy", nullptr, kAutoCfgByte9, 0x02, AutoForm::OnIfSet},
    {"Multi Init", nullptr, kAutoCfgByte9, 0x04, AutoForm::OnIfSet},
    {"Fail Pd On Read MEError", nullptr, kAutoCfgByte9, 0x08, AutoForm::OnIfSet},
    {"Discard PinnedCache ", nullptr, kAutoCfgByte9, 0x30, AutoForm::Number},
};

// The names of the personalities of a mask, in bit order.
std::string personalityNames(uint8_t mask, uint32_t oem) {
    const char* const kNames[] = {"RAID ", "HBA ", "SDS ", oem == kAlternateOemId ? "eHBA" : "JBOD "};
    std::string text;
    for (unsigned bit = 0; bit < 4; ++bit)
        if (mask & (1u << bit))
            text += kNames[bit];
    return text;
}

// The behaviour mode by number; a mode without a name shows its number.
std::string behaviourMode(uint16_t mode) {
    switch (mode) {
    case 0:
        return "NONE";
    case 2:
        return "SINGLE DRIVE R0 ";
    case 5:
        return "EPD ";
    case 6:
        return "JBOD ";
    default:
        return std::to_string(mode);
    }
}

} // namespace

void SwCtPrCp::showPersonality(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showPersonality");
    run.property = "Current Personality";
    uint8_t capable = 0;
    run.adapter->getsupportPersonalityChange(&capable);
    if (!capable) {
        refuseRow(run, run.property, "Controller does not support personality");
        return;
    }
    HX_PERSONALITY_INFO info;
    memset(&info, 0, sizeof(info));
    uint32_t status = run.adapter->getPersonality(&info);
    run.status = static_cast<uint8_t>(status);
    if (status != 0) {
        failRow(run, run.property, run.status, "getPersonality failed");
        return;
    }
    addRow(run, run.property, 0, personalityNames(info.currentPersonalities, run.oem), true);
    if (info.requestedPersonalities)
        addRow(run, "Requested Personality", 0, personalityNames(info.requestedPersonalities, run.oem), true);
    if (info.currentPersonalities) {
        for (const HX_PERSONALITY_CHANGE& change : info.changes) {
            if (change.personality != info.currentPersonalities)
                continue;
            std::string supported = personalityNames(change.changeMask, run.oem);
            if (supported.size() > 1)
                addRow(run, "Supported Personalities", 0, supported, true);
            break;
        }
    }

    uint8_t mask[ctrlprop::kAutoCfgSize];
    uint8_t current[ctrlprop::kAutoCfgSize];
    memset(mask, 0, sizeof(mask));
    memset(current, 0, sizeof(current));
    if (run.adapter->getAutoConfigParam(mask, 1, 0) != 0)
        memset(mask, 0, sizeof(mask)); // an unread mask shows no setting
    status = run.adapter->getAutoConfigParam(current, 0, 0);
    run.status = static_cast<uint8_t>(status);
    if (status != 0)
        return; // the personality rows stand; the command status tells of the read
    uint16_t mode = loadLe16(current + ctrlprop::kAutoCfgMode);
    addRow(run, run.oem == kAlternateOemId ? "Auto Configure Behavior" : "Behavior mode", 0,
           behaviourMode(mode), true);
    if (!(current[kAutoCfgByte12] & ctrlprop::kAutoCfgShown))
        return;
    autoSettingRows(run, kBehaviour, sizeof(kBehaviour) / sizeof(kBehaviour[0]), mask, current);
}
