// The stop verb on virtual drives, EPDs and JBODs: initialisation, consistency
// check, background initialisation or erase, when it runs and may be stopped.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "commands/vdops/VdOpLoopCp.h"

class StopVdOpCp : public VdOpLoopCp {
public:
    StopVdOpCp() : stopped(nullptr) {}
    int process(CommandContext& context) override;

    // One operation: its keyword, the test that it runs, the check that it may
    // be stopped (none for BGI; the erase check answers without a status), the
    // action and its texts.
    struct StopOperation;

protected:
    DriveEnd workOnVd(VirtualDisk* vd, uint8_t targetId) override;
    std::string closingText() override;

private:
    const StopOperation* stopped; // the operation of the last drive acted on
};
