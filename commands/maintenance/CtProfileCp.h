// /cx show profile and /cx set profile profileid=<id>: the profiles the
// controller offers and the choice of the one it runs at the next boot.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "output/Json.h"

class Adapter;
class CmdObject;

class CtProfileCp : public JqCliRootCp {
public:
    CtProfileCp() = default;

    int process(CommandContext& context) override;

    // One row per profile into the rows; 0, or -1 when the list cannot be read
    // or claims more than was read.
    int buildProfileTable(CommandContext& context, json::Object& row);
    void addProfileRow(const std::string& mode, const std::string& id, uint16_t maxPds, uint16_t maxLds,
                       uint16_t maxPcie, uint16_t maxAhci, bool isDefault, bool current, bool optimal,
                       bool pending, bool writeBack, bool compatible, json::Object& row);
    std::string getProfileLegend();

private:
    int selectProfile(CommandContext& context, uint8_t support);

    json::Object rowObject;
    json::Array rows;
};
