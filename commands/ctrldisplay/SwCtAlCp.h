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

class CpController;
class ForeignCp;

// The table steps are those of the controller summary.
class SwCtAlCp : public SwCtPrCp {
public:
    SwCtAlCp();
    ~SwCtAlCp() override;

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;

    // The one status row: "Ctrl", "Status", "ErrCd", "ErrMsg".
    void fillStatusRow(uint8_t controller, uint32_t status, std::string message, json::Object& row);

private:
    // Records a failed step: the firmware text of the status, else the step's own.
    void recordFailure(uint8_t status, const std::string& fallback);

    uint8_t controllerIndex;
    json::Object statusRow;
    char exitDescription[100];
    ForeignCp* foreign;
};
