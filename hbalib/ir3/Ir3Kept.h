// What the IR3 library builds from an adapter's answers and keeps while they
// stand: the controller's device cache is not rebuilt and the adapter's
// answers are not forgotten (a change sent to it, a reset, a new run of the
// library). Threads that read anew (the monitors) keep nothing.
#pragma once
#include <cstdint>

namespace __VEK_PELLIX_IR3__ {

// The numbers what is kept for a controller must carry to stand.
struct QvKeptKey {
    uint32_t slot = 0; // the controller's index in the table
    uint32_t ctrlId = 0;
    uint32_t generation = 0; // the device cache's
    uint64_t changes = 0;    // the request cache's number for the adapter
    bool operator==(const QvKeptKey& other) const {
        return slot == other.slot && ctrlId == other.ctrlId && generation == other.generation &&
               changes == other.changes;
    }
    bool operator!=(const QvKeptKey& other) const { return !(*this == other); }
};

// False when nothing may be kept: an unknown controller, a device cache not
// built yet, or a thread that reads anew.
bool QvKeptKeyOf(uint32_t ctrlId, QvKeptKey* key);
// Whether what was read under `before` may be kept: nothing was rebuilt or
// changed during the read.
bool QvKeptStands(const QvKeptKey& before);

} // namespace __VEK_PELLIX_IR3__
