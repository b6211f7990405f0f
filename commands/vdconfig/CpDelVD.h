// Deletion of virtual drives, EPDs and JBODs on a RAID controller, and the
// clearing of its whole configuration.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class KeyValueView;
class RaidManager;

class CpDelVD : public JqCliRootCp {
public:
    CpDelVD() {}
    ~CpDelVD() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;
    // Clears the configuration; the command status back.
    int32_t process_vall(KeyValueView& options, RaidManager* manager);
    // Chooses and records the description of a status; the status back.
    int32_t reportStatus(int32_t status, std::string text, uint8_t xjNotice, bool isVd, bool isEpd);
    std::string getLegend() { return "VD=Virtual Drive/Logical Drive\n "; }

private:
    int finish(int32_t status);
};
