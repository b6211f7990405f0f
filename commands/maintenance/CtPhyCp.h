// /cx/px show [all], /cx/px set linkspeed=0|1.5|3|6|12: the SAS PHYs of a RAID
// controller, their error counters and their maximum link speed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "firmware/records/HxSasRecords.h"
#include "output/Json.h"

class Adapter;
class CmdObject;
class KeyValueView;

class CtPhyCp : public JqCliRootCp {
public:
    CtPhyCp();

    int process(CommandContext& context) override;

    // The link-speed value as the set command compares it: "3" gives "3.0",
    // "1.50" gives "1.5"; a malformed value gives "Not_Valid".
    static std::string normaliseLinkSpeed(const std::string& value);
    // The speed code of a normalised value, or -1 for none of the five.
    static int linkSpeedCode(const std::string& normalised);
    // The PHY table's text of a link-speed code ("6.0Gb/s ", "Not In Range ").
    static const char* linkSpeedText(uint32_t code);
    // The attached device's text of a PHY entry's bit field.
    static const char* deviceTypeText(uint32_t bits);

private:
    int handleShowCommand(const CommandContext& context);
    int handleSetCommand(const CommandContext& context);
    // The PHYs the command names, each below the record's count: 0, or the
    // status once the command failed (the reply is out).
    int buildPhyList(Adapter* adapter, std::vector<uint32_t>* phys);
    void addErrorCounterRows(Adapter* adapter, const std::vector<uint32_t>& phys);
    // The refreshed adapter, or null once the command failed (the reply is out).
    Adapter* findAdapter(const CommandContext& context, int* status);
    int fail(int status, const char* text);
    void fillPhyInfoRow(uint32_t phy, const HX_SAS_PHY_CONNECTION& entry);
    void fillLinkSpeedRow(int status, uint32_t phy, const std::string& speed, const std::string& text);

    HX_SAS_PHY_CONNECTIONS record;
    uint32_t recordPhys; // entries of the record that the read filled and its count names
    uint8_t ctrlIndex;
    json::Array failures;
    json::Array rows;
    KeyValueView options;
    bool allPhys;
    bool showAll;
    std::string linkSpeed;
};
