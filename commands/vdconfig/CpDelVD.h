// Deletion of virtual drives, EPDs and JBODs on a RAID controller, and the
// clearing of its whole configuration.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Adapter;
class KeyValueView;
class RaidManager;
class VdIdQmx;
class VirtualDisk;
namespace json {
class Object;
}

class CpDelVD : public JqCliRootCp {
public:
    CpDelVD() {}
    ~CpDelVD() override {}

    int process(CommandContext& context) override;
    // Clears the configuration; the command status back.
    int32_t process_vall(KeyValueView& options, RaidManager* manager);
    // Chooses and records the description of a status; the status back.
    int32_t reportStatus(int32_t status, std::string text, uint8_t xjNotice, bool isVd, bool isEpd);
    std::string getLegend() { return "VD=Virtual Drive/Logical Drive\n "; }

private:
    // What the deletion of one command keeps from drive to drive.
    struct Delete {
        KeyValueView* options;
        RaidManager* manager;
        Adapter* adapter;
        bool isVd, isEpd, isAll; // the kind of drive named, all of them
        bool singleVd;           // one VD named: a refusal ends the command
        bool failed;             // a row failed
    };
    enum DelStep { kDelNext, kDelStop, kDelEndCommand };
    // Deletes one drive and records its row; kDelEndCommand with the reply's status.
    DelStep deleteOne(Delete& del, uint16_t number, VdIdQmx& id, VirtualDisk* vd, int32_t* status);
    // The cache-drive rules: a refusal's row text, or the end of the command.
    DelStep checkCache(Delete& del, uint16_t number, uint8_t sscd, int32_t* status, const char** refusal);
    DelStep endWith(int32_t* status, int32_t code, const char* text);
    // The row's status text of a deletion's result (an OS/FS refusal becomes -1).
    void describeResult(Delete& del, uint8_t sscd, int32_t* result, json::Object& row);
    int finish(int32_t status);
};
