// Drive operation progress: rebuild, copyback, initialization, erase,
// sanitize and patrol read of each drive of the selection.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class CpController;

class ShowDrvOpStatus : public JqCliRootCp {
public:
    ShowDrvOpStatus() {}
    ~ShowDrvOpStatus() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;
    // The estimate text (out: at least 128 bytes) for a progress and its time
    // word: seconds per percent with point-in-time support, elapsed seconds without.
    void getEstimatedTimeLeft(uint32_t progress, uint32_t timeWord, char* out, uint16_t elapsed,
                              uint8_t pointInTime);
};
