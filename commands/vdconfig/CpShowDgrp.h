// The drive-group display of a RAID controller (/cx/dx show [all]): the
// topology of the named groups and the hot spares, and with "all" also their
// virtual drives, their drives, the unconfigured drives and the free space.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class DiskGroup;
class KeyValueView;
class RaidManager;
namespace json {
class Array;
class Object;
} // namespace json

class CpShowDgrp : public JqCliRootCp {
public:
    CpShowDgrp() {}
    ~CpShowDgrp() override {}

    int process(CommandContext& context) override;
    // Chooses and records the description of a status; the status back.
    int32_t reportStatus(int32_t status, std::string text);

private:
    // The topology rows of the named groups; true when a named group is not shown.
    bool addTopology(ArrayList<DiskGroup*>* shown, KeyValueView& options, json::Array* topology);
    // A row per named group that is not among the count shown; true when one was added.
    bool addNotFoundRows(uint16_t count, KeyValueView& options);
    // One row per hot spare, whatever groups were named.
    void addSpareRows(RaidManager* manager, json::Array* topology);
    // The sections of "show all": virtual drives, drives, unconfigured drives, free space.
    void addAllSections(RaidManager* manager, KeyValueView& options, uint32_t oem, json::Object* section);
    // The SSD-cache view: the SSD-cache groups and the drives their cache serves.
    int32_t process_xj(RaidManager* manager, ArrayList<DiskGroup*>* shown);
    // The mirror view: the shown groups whose virtual drive is in a mirror set.
    int32_t process_mirror(CommandContext& context, ArrayList<DiskGroup*>* shown);
};
