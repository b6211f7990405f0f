// The walks both HBA libraries make over configuration pages in the
// get-next-handle form (devices, volumes, expanders): each read asks for the
// object after the handle of the page before, the first read after 0xFFFF.
// An answer whose handle is 0xFFFF, or, after the first page, a handle not
// above the one asked after, would start the walk over or repeat it: that
// page ends the walk as IOC status 0x22 (no further device) does, and is not
// used.
#pragma once
#include <cstdint>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/port/HbaStatus.h"

enum : uint16_t { HBA_WALK_FIRST = 0xFFFF };
// The status of a read that found no further object, and of a walk's end.
enum : uint32_t { HBA_WALK_END = QV_MPI_STATUS_FLAG | MPI2_IOCSTATUS_CONFIG_INVALID_PAGE };

// Whether the page answered for the object after askedAfter moves the walk on.
constexpr bool HbaWalkMovesOn(uint16_t askedAfter, uint16_t answered) {
    return answered != HBA_WALK_FIRST && (askedAfter == HBA_WALK_FIRST || answered > askedAfter);
}

// Where a walk stands: the handle its next read asks after.
class HbaHandleWalk {
public:
    uint16_t after() const { return m_after; }
    // Takes the handle of the page just read: true when it moves the walk
    // on; false when the page is the walk's end (the walk stays where it was).
    bool moveTo(uint16_t handle) {
        if (!HbaWalkMovesOn(m_after, handle))
            return false;
        m_after = handle;
        return true;
    }

private:
    uint16_t m_after = HBA_WALK_FIRST;
};
