// The library statuses the shared enclosure, list and pass-through code
// answers with, beside the ones of transport/abi/LibCmdRecord.h. Both
// libraries use the same values; each asserts it with HbaStatusesMatch.
#pragma once
#include <cstdint>

enum : uint32_t {
    HBA_ERR_MEMORY = 0x8015,
    HBA_ERR_INVALID_PARAM = 0x8019,
    HBA_ERR_SLOT_COUNT = 0x8042,
    HBA_ERR_INVALID_DIRECTION = 0x8104,
    // A failed MPI2 request: HBA_MPI_STATUS | masked IOCStatus.
    HBA_MPI_STATUS = 0x4000,
};

constexpr bool HbaStatusesMatch(uint32_t memory, uint32_t invalidParam, uint32_t slotCount,
                                uint32_t invalidDirection, uint32_t mpiStatus) {
    return memory == HBA_ERR_MEMORY && invalidParam == HBA_ERR_INVALID_PARAM &&
           slotCount == HBA_ERR_SLOT_COUNT && invalidDirection == HBA_ERR_INVALID_DIRECTION &&
           mpiStatus == HBA_MPI_STATUS;
}
