// /cx show energypack: one "State" row from the energy pack's status word.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "firmware/records/HxEnergyPack.h"
#include "output/Json.h"

class Adapter;
class CpController;

class ShwMcCp : public JqCliRootCp {
public:
    ShwMcCp();
    ~ShwMcCp() override {}

    int process(CommandContext& context) override;

    void addStateRow(std::string state, json::Object& row);
    // The state text of a status word: the first fault bit set, else "Optimal".
    static const char* stateText(uint32_t fwStatus);

private:
    Adapter* adapter;
    HX_BBU_STATUS status;
};
