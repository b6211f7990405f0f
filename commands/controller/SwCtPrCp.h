// /cx show on a RAID controller: the controller summary (basic information,
// image versions, foreign configurations and the tables of the configuration)
// and the frame of the property keywords.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "commands/controller/ControllerRun.h"
#include "dispatch/JqCliRootCp.h"
#include "output/Json.h"

struct HX_CTRL_INFO;
class Adapter;
class Controller;
class CpController;
class KeyValueView;
class RaidManager;
namespace ctrlprop {
struct Setting;
struct AutoSetting;
} // namespace ctrlprop

// The OEM id of the one customer whose controllers get other labels, units and
// row names in several property displays (not the id of the OEM wording).
constexpr uint32_t kAlternateOemId = 4;

// What every property keyword of one command reads and writes.
struct PropertyRun : ControllerRun {
    bool epdMode = false; // JBOD personality off and the auto-configuration option EPD
    uint8_t status = 0;   // low byte of the status of the last controller call
    bool failed = false;
    std::string description;
    std::string property;
    json::Array success;
    json::Array failure;
    json::Object row;
    json::Object power;
};

class SwCtPrCp : public JqCliRootCp {
public:
    SwCtPrCp() : legendFlag(0), summaryStatus(0), summaryFailed(0) { messageText[0] = 0; }
    ~SwCtPrCp() override {}

    int process(CommandContext& context) override;

    void crtCtrlStatusRow(uint8_t controllerNumber, uint32_t errorCode, std::string errorText,
                          json::Object& row);
    // One row of a property reply: the property and its value, or the
    // failed form with the controller, the message and the error code.
    static void crtCtrlPropRow(uint8_t controllerIndex, uint32_t errorCode, std::string property,
                               std::string text, json::Object& row);

    // Sections of the summary; each writes into the shared reply object.
    int getDGInfo(RaidManager* manager);
    int getMissingDrvTable(CommandContext& context);
    int getVDInfoTable(CommandContext& context);
    int getEPDInfoTable(RaidManager* manager);
    int getJBODInfoTable(RaidManager* manager);
    int getPDInfoTable(RaidManager* manager);
    int getEncInfoTable(RaidManager* manager);
    int getBBUInfoTable(CommandContext& context);
    // Drive order: enclosure device id, then slot (qsort comparator over PhysicalDevice pointers).
    static int comparePdByEnclSlot(const void* a, const void* b);

    // Property keywords that do more than one row (each returns a status).
    int processShowLinkInfo(CommandContext& context);
    void generateLinkConfig(const uint8_t* entries, uint16_t laneBase, const uint8_t* lanes, uint16_t entry,
                            json::Object& row);
    int processShowVqCmd(CommandContext& context, json::Array& success, json::Array& failure);
    int CheckCachePolicyImmediateWB(CommandContext& context);
    int processShowPowerMonitorCmd(CpController* controller, KeyValueView options, json::Object& out);
    int sendCmd(uint32_t opcode, void* buffer, CpController* controller);

private:
    // The option loop over the property keywords and its final reply.
    int answerPropertyKeywords(PropertyRun& run, int first, int count);
    // One keyword; false when the command ends here (its reply is out).
    bool showProperty(PropertyRun& run, uint16_t key);
    // The one-row settings; false when the key is none of them.
    bool showSetting(PropertyRun& run, uint16_t key);
    bool showSingleSetting(PropertyRun& run, uint16_t key);
    bool showMiscSetting(PropertyRun& run, uint16_t key);
    // One table row: the name, the capability check, the read and its row.
    void showSettingRow(PropertyRun& run, const ctrlprop::Setting& setting, const std::string& name,
                        const std::string* failure);
    // The shown auto-configuration settings, one success row each.
    void autoSettingRows(PropertyRun& run, const ctrlprop::AutoSetting* table, size_t count,
                         const uint8_t* supported, const uint8_t* current);
    void showSpares(PropertyRun& run);
    void showBackplane(PropertyRun& run);
    void showAutoBalance(PropertyRun& run);
    void showTime(PropertyRun& run);
    void showKeyId(PropertyRun& run);
    void showBadBlocks(PropertyRun& run);
    void showPi(PropertyRun& run);
    void showPersonality(PropertyRun& run);
    void showPdFailEventOptions(PropertyRun& run);
    void showBios(PropertyRun& run);
    void showBootDrive(PropertyRun& run);
    void showPatrolRead(PropertyRun& run);
    void showCcSchedule(PropertyRun& run);
    void showAutoConfig(PropertyRun& run, uint16_t key);
    void showPerfMode(PropertyRun& run);
    void showPerfModeValues(PropertyRun& run);
    void showCopyBack(PropertyRun& run);
    void showPci(PropertyRun& run);
    void showSbr(PropertyRun& run);
    void showWbSupport(PropertyRun& run);
    void showPowerMonitor(PropertyRun& run);
    // A row on the emptied row object, into the success or the failure list.
    void addRow(PropertyRun& run, const std::string& name, uint32_t status, const std::string& text, bool ok);
    // The failure form with the status; the failure flag.
    void failRow(PropertyRun& run, const std::string& name, uint32_t status, const std::string& text);
    // A missing capability: the text with the unchanged command status.
    void refuseRow(PropertyRun& run, const std::string& name, const std::string& text);
    // A read's row: its status becomes the command status; the failure text
    // on a failure, else the value text.
    void valueRow(PropertyRun& run, const std::string& name, uint32_t status, const std::string& text,
                  const std::string& failure);
    // A power-saving row on the view's own lists, Ctrl from the command.
    void vqRow(json::Array& list, const std::string& name, uint32_t status, const std::string& text);
    // The summary: every section, the last failure reported; the last status back.
    int showSummary(CommandContext& context, Adapter* adapter);
    // One section's status: a failure becomes the one status row.
    void summaryStep(int result, const std::string& fixedText, bool lookUp);

    char messageText[250];
    uint8_t legendFlag;
    uint8_t summaryStatus;          // the status of the last section
    uint8_t summaryFailed;          // a section failed
    Adapter* linkAdapter = nullptr; // the link configuration's connector names
};
