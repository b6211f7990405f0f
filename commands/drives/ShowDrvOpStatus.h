// Drive operation progress: rebuild, copyback, initialization, erase,
// sanitize and patrol read of each drive of the selection.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/DriveLoopCp.h"

class CpController;
namespace json {
class Object;
}

class ShowDrvOpStatus : public DriveLoopCp {
public:
    ShowDrvOpStatus()
        : sanitize(false), rebuild(false), copyback(false), init(false), erase(false), bit(0),
          pointInTime(0) {}
    ~ShowDrvOpStatus() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;
    // The estimate text (out: at least 128 bytes) for a progress and its time
    // word: seconds per percent with point-in-time support, elapsed seconds without.
    void getEstimatedTimeLeft(uint32_t progress, uint32_t timeWord, char* out, uint16_t elapsed,
                              uint8_t pointInTime);

protected:
    bool checkController(int* status) override;
    int expandDrives() override;
    bool beforeDrives(int* status) override;
    DriveStep workOnDrive(Drive& drive) override;

private:
    // The row of an EPD's initialization or erase, from its virtual drive's progress.
    DriveStep showJbodProgress(Drive& drive, json::Object& row);

    bool sanitize, rebuild, copyback, init, erase; // the operation asked for
    uint8_t bit;                                   // its bit in the drive's progress record
    uint8_t pointInTime;                           // the controller estimates from a point in time
};
