// /cx show all on a RAID controller: every section of the controller report,
// the foreign configurations and the tables of the configuration, in one
// reply. A section that fails is listed in the detailed status and the report
// goes on.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "commands/controller/SwCtPrCp.h"
#include "output/Json.h"

class Adapter;
class CpController;
class ForeignCp;

// The table steps are those of the controller summary.
class SwCtAlCp : public SwCtPrCp {
public:
    SwCtAlCp();
    ~SwCtAlCp() override;

    int process(CommandContext& context) override;

    // The one status row: "Ctrl", "Status", "ErrCd", "ErrMsg".
    void fillStatusRow(uint8_t controller, uint32_t status, std::string message, json::Object& row);

private:
    // Records a failed step: the firmware text of the status, else the step's own.
    void recordFailure(uint8_t status, const std::string& fallback);
    // One step of the report: its status is the last one, a failure is recorded.
    uint8_t runStep(const char* logName, const char* fallback, uint32_t result);
    // The refreshed manager's adapter: 0, or the failure (0xFF: none).
    uint8_t findAdapter(CommandContext& context, Adapter** adapter);
    // Ends the report with the text and the last status.
    int endWith(const char* text);
    // The controller's sections, from the adapter and its information record.
    void addControllerSections(Adapter* adapter, const uint8_t* info);
    // The tables of the configuration: drive groups, VDs, EPDs, JBODs, drives, energy pack.
    void addConfigurationTables(CommandContext& context);

    uint8_t controllerIndex;
    json::Object statusRow;
    char exitDescription[100];
    ForeignCp* foreign;
    uint8_t last; // the status of the last step
};
