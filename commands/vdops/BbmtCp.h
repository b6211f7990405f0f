// The bad-block management log of virtual drives (/cx/vx show bbmt, /cx/vx
// delete bbmt): the corrected and uncorrected entry counts per virtual drive,
// and the clearing of the log of drives that have bad blocks.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Controller;
class KeyValueView;
class RaidManager;
class VirtualDisk;

class BbmtCp : public JqCliRootCp {
public:
    BbmtCp() {}
    ~BbmtCp() override {}

    int process(CommandContext& context) override;

private:
    // What one form of the command hands back to process.
    struct Run {
        const CommandContext* context;
        RaidManager* manager;
        Controller* controller;
        ArrayList<VirtualDisk*>* vds; // sorted by target id
        KeyValueView* options;
        uint8_t count; // the named drives, or every drive for all
        bool all;
        bool failed;  // a status row was added
        bool invalid; // a named number was not in use
        int32_t last; // the last firmware or facade result
    };
    enum End { kGoOn, kReplied };
    End showAll(Run& run, int* result);
    End showNamed(Run& run, int* result);
    void deleteLogs(Run& run, int* result);
    void addRow(uint8_t targetId, int32_t code, const char* text);
    void addDataRow(uint8_t targetId, VirtualDisk* vd, uint64_t corrected, uint64_t uncorrected);
    const char* text(uint32_t id);
};
