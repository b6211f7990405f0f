// The drive display: the drive table, the detail of each drive, power-on hours,
// the security key identifier and the JBOD view.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class CpController;

class ShowDriveCp : public JqCliRootCp {
public:
    ShowDriveCp();
    ~ShowDriveCp() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;
};
