// Drive operation progress: rebuild, copyback, initialization, erase,
// sanitize and patrol read of each drive of the selection; also the drive's
// error and PHY event counters and its SMART data.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/DriveLoopCp.h"
#include "output/Json.h"

class CpController;
class EnclSlotId;

class ShowDrvOpStatus : public DriveLoopCp {
public:
    ShowDrvOpStatus()
        : sanitize(false), rebuild(false), copyback(false), init(false), erase(false), bit(0), pointInTime(0),
          legend(0), slots(nullptr) {}
    ~ShowDrvOpStatus() override;

    // The estimate text (out: at least 128 bytes) for a progress and its time
    // word: seconds per percent with point-in-time support, elapsed seconds without.
    void getEstimatedTimeLeft(uint32_t progress, uint32_t timeWord, char* out, uint16_t elapsed,
                              uint8_t pointInTime);
    // The name of a SATA PHY event counter (low 12 bits of the id); null when unnamed.
    const char* getPhyEventCounterName(uint16_t id);
    std::string getPhyErrorCountersLegend();

protected:
    bool checkController(CommandContext& context, int* status) override;
    int expandDrives(CommandContext& context) override;
    bool beforeDrives(CommandContext& context, int* status) override;
    DriveStep workOnDrive(CommandContext& context, Drive& drive) override;
    int replyDrives(CommandContext& context) override;

private:
    // The row of an EPD's initialization or erase, from its virtual drive's progress.
    DriveStep showJbodProgress(Drive& drive, json::Object& row);
    // The firmware's counters of the slots the selection named without a drive.
    void showEmptySlotCounters(CommandContext& context);
    DriveStep showErrorCounters(Drive& drive);
    DriveStep showPhyErrorCounters(Drive& drive, json::Object& row);
    void showSataPhyEvents(const Drive& drive, const uint8_t* log);
    void showSasPhyCounters(const Drive& drive, const uint8_t* page, json::Object& row);
    DriveStep showSmart(Drive& drive);

    bool sanitize, rebuild, copyback, init, erase; // the operation asked for
    uint8_t bit;                                   // its bit in the drive's progress record
    uint8_t pointInTime;                           // the controller estimates from a point in time
    uint8_t legend;                                // the PHY counter legend follows the reply
    json::Array errorCounters;                     // rows of the errorcounters form
    ArrayList<EnclSlotId*>* slots;                 // named slots without a drive (errorcounters)
};
