// The resume verb on virtual drives, EPDs and JBODs: the consistency check,
// the background initialisation or the migration of each drive named.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/vdops/SuspendResumeVdOp.h"

class ResumeVdOpCp : public SuspendResumeVdOp {
public:
    ResumeVdOpCp();
    int process(CommandContext& context) override;
};
