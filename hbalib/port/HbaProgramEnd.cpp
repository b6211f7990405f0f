// The program-end clean-up of both HBA libraries.
#include "hbalib/port/HbaProgramEnd.h"

#include "hbalib/port/HbaPort.h"

void HbaFinishAtProgramEnd(int parentPid, bool held, uint32_t (*cleanLibrary)(), uint8_t* exitLib,
                           int32_t* device) {
    // A forked child inherits parentPid but has another pid, so it returns here.
    if (parentPid == 0 || parentPid != hbaPort().getPid() || !held)
        return;
    cleanLibrary();
    *exitLib = 1;
    // -1 means no open device; storing it back keeps a repeated call from closing twice.
    if (*device != -1) {
        hbaPort().closeDevice(*device);
        *device = -1;
    }
}
