// /cx[/ex]/sx reset phyerrorcounters (the counters the drive keeps) and
// reset errorcounters type=1|2 (the controller's counters of the drive, or of
// its slot and cable; type 2 also reaches slots without a drive).
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class ResetDrvPhyErrorCcounters : public JqCliRootCp {
public:
    ResetDrvPhyErrorCcounters() = default;

    int process(CommandContext& context) override;

private:
    // The rows of the named slots without a drive (deleted here).
    void resetEmptySlots(CpController* controller, ArrayList<EnclSlotId*>* slots, int type);
    // Keeps a failed status in the overall one; a status whose low byte is 0 stays a failure.
    void noteStatus(int status);
    void driveName(uint16_t enclosure, uint8_t slot, char* name, size_t size);

    uint8_t overall = 0;
};
