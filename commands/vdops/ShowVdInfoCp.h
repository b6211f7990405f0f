// The show verb on virtual drives, EPDs and JBODs of a RAID controller: the
// summary rows, the details, and the progress of background operations.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

#include "output/Json.h"

class Adapter;
class KeyValueView;
class VirtualDisk;

class ShowVdInfoCp : public JqCliRootCp {
public:
    ShowVdInfoCp() : vdInfoAdded(0) {}
    ~ShowVdInfoCp() override {}

    int process(CommandContext& context) override;
    int validateIsVDorEPD(VirtualDisk* vd, uint8_t userAskedVd, const char* operation, uint8_t isAll,
                          uint16_t number, uint8_t isEpd);
    // One progress entry from the 36-byte progress record.
    void showVdOpProgress(uint8_t ldNumber, const uint8_t* progress, uint8_t vdOp, json::Object& entry,
                          uint8_t pointInTime, uint8_t isVd, uint8_t isEpd);
    static void formatEstimatedTimeLeft(uint32_t progVal, uint32_t seconds, char* out, uint16_t shortSeconds,
                                        uint8_t pointInTime);
    void crtDtldStatusForLd(uint8_t ldNumber, int32_t status, const std::string& text, json::Object& row,
                            uint8_t isVd, uint8_t isEpd);

private:
    // What the display of one command keeps from drive to drive.
    struct Show {
        KeyValueView* options;
        Adapter* adapter;
        uint32_t oem;
        uint8_t pointInTime;
        uint8_t isVd, isEpd; // the kind of drive named
        bool isAll, showAll, anyOp;
        json::Array display; // the rows of the display
        json::Object entry;  // the operation row, filled anew for each drive
        VirtualDisk* lastVd; // the last drive with a summary row, for the legend
    };
    enum VdStep { kVdRow, kVdNoRow, kVdEndCommand };
    // The display of one drive; its status and, when it fails, the text.
    VdStep showVd(Show& show, VirtualDisk* vd, uint8_t targetId, int32_t* status, std::string* failure);
    VdStep showUnmap(Show& show, VirtualDisk* vd, uint8_t targetId, int32_t* status, std::string* failure);
    // The display and its legend in the reply.
    void addDisplay(Show& show);

    uint8_t vdInfoAdded;
};
