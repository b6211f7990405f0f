// Faults a world file injects into library commands and DCMDs. Each entry of
// the world's "faults" array names what it matches (command, opcode,
// controller, mailbox words, the n-th matching call) and what happens (a
// status instead of the answer, busy k times then the answer, short data).
// Counters live for one session (QV_INIT_LIB to QV_EXIT_LIB).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sim/JsonUtil.h"

namespace sim {

struct CallKey {
    uint8_t type = 0;
    uint8_t cmd = 0;
    uint32_t ctrlId = 0;
    bool isDcmd = false;
    uint32_t opcode = 0;
    uint32_t mbox[3] = {0, 0, 0};
};

struct FaultAction {
    bool matched = false;
    bool answerOnly = false; // answer the status without running the command
    bool hasStatus = false;
    uint32_t status = 0;
    bool shortData = false; // run the command, deliver at most shortLength bytes
    uint32_t shortLength = 0;
    std::string label;
};

class Faults {
public:
    // Reads the world's "faults"; false with a reason for an entry it cannot use.
    bool load(const Json& world, std::string* error);
    // The same, after the world was read again: when its faults are the ones
    // already loaded, their counters go on.
    bool reload(const Json& world, std::string* error);
    void clear() { entries.clear(); }
    // The first fault that applies to this call (counting it), or no match.
    FaultAction match(const CallKey& call);

private:
    struct Entry {
        Json spec;
        std::string label;
        uint64_t seen = 0;
    };
    bool matches(const Entry& entry, const CallKey& call) const;
    std::vector<Entry> entries;
};

// A member of a fault that must be a whole unsigned number from min to max;
// meaning completes the refusal ("is not <meaning>").
struct NumericMember {
    const char* key;
    uint64_t min;
    uint64_t max;
    const char* meaning;
};
// Checks the members of spec that the table names; the reason starts with
// where and names the member and its value.
bool checkNumericMembers(const Json& spec, const NumericMember* table, size_t count, const std::string& where,
                         std::string* error);

// The name of a library command ("QV_GET_CTRL_INFO"), or "QV_<type>_<cmd>".
std::string commandName(uint8_t type, uint8_t cmd);
// The (type, command) of a name; false for an unknown name.
bool commandByName(const std::string& name, uint8_t* type, uint8_t* cmd);

} // namespace sim
