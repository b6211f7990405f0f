// /cx [start] flush [cindrel|all], /cx stop flush cindrel, /cx show flush
// cindrel: writes the controller's cached data out (DCMD 0x01101000), stops
// a running SSD-cache force flush, and shows the SSD cache's flush counters.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Adapter;
class KeyValueView;

class FlushCacheCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

private:
    // The call of one verb: its status; operation and done name its row and
    // its success description, forceFlush whether 115 means a flush that runs.
    int runVerb(uint16_t verb, const KeyValueView& options, Adapter* adapter, std::string* operation,
                std::string* done, bool* forceFlush);
};
