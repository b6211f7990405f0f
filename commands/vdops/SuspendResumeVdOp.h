// What the pause and resume verbs on virtual drives share: one flow over the
// consistency check, the background initialisation and the migration, with
// the texts, checks and actions of the verb as data.
#pragma once
#include <cstdint>
#include <string>

#include "commands/vdops/VdOpLoopCp.h"

class SuspendResumeVdOp : public VdOpLoopCp {
public:
    // The texts, checks and actions of one verb; "%s" is the migration term.
    struct Verb {
        const char* name; // "Pause", "Resume"
        LoopTexts loop;
        const char* communicateFailed; // the capability query failed
        uint32_t (VirtualDisk::*bgOpAllowed)(uint8_t*);
        uint32_t (VirtualDisk::*bgOpAction)();
        uint32_t (VirtualDisk::*reconAllowed)(uint8_t*);
        uint32_t (VirtualDisk::*reconAction)();
        const char* failedCc;
        const char* failedBgi;
        const char* failedMigration;
    };

protected:
    explicit SuspendResumeVdOp(const Verb& verb) : verb(verb) {}
    int runVerb(CommandContext& context);
    bool checkAdapter() override;
    DriveEnd workOnVd(VirtualDisk* vd, uint8_t targetId) override;
    std::string closingText() override;

private:
    const Verb& verb;
};
