// The scans of a device cache both HBA libraries make, over what their caches
// share: the entries m_pdInfo[0 .. m_count) and the removed entries
// m_removed_pdInfo[0 .. m_pdRmvdCount), each bounded by its array, with the
// entries' DeviceHandle (0xFFFF: a free entry), sasAddr and scsiDevType.
// Access is the library's reader gate, held for the scan (built with
// skipWait). A null cache finds nothing. Also the PHY count of SAS IO Unit
// Page 0 that a rebuild records for the controller.
#pragma once
#include <cstdint>

#include "hbalib/abi/Mpi2ConfigPages.h"

template <typename Cache> constexpr uint32_t HbaCacheRoom(const Cache* cache) {
    return static_cast<uint32_t>(sizeof(cache->m_pdInfo) / sizeof(cache->m_pdInfo[0]));
}

template <typename Entry> bool HbaCacheValid(const Entry& entry) {
    return entry.DeviceHandle < 0xFFFF;
}

// The first entry that match accepts (valid ones only when onlyValid).
template <typename Access, typename Cache, typename Match>
auto HbaCacheFind(Cache* cache, uint8_t skipWait, bool onlyValid, Match match)
    -> decltype(&cache->m_pdInfo[0]) {
    if (!cache)
        return nullptr;
    Access access(skipWait);
    for (uint32_t i = 0; i < cache->m_count && i < HbaCacheRoom(cache); ++i) {
        if ((!onlyValid || HbaCacheValid(cache->m_pdInfo[i])) && match(cache->m_pdInfo[i]))
            return &cache->m_pdInfo[i];
    }
    return nullptr;
}

template <typename Access, typename Cache, typename Match>
auto HbaCacheFindRemoved(Cache* cache, Match match) -> decltype(&cache->m_removed_pdInfo[0]) {
    if (!cache)
        return nullptr;
    Access access(0);
    for (uint32_t i = 0; i < cache->m_pdRmvdCount && i < HbaCacheRoom(cache); ++i) {
        if (match(cache->m_removed_pdInfo[i]))
            return &cache->m_removed_pdInfo[i];
    }
    return nullptr;
}

// The entry of either SAS address of a device, valid or not.
template <typename Access, typename Cache>
auto HbaCacheBySasAddress(Cache* cache, uint64_t address, uint8_t skipWait) -> decltype(&cache->m_pdInfo[0]) {
    return HbaCacheFind<Access>(cache, skipWait, false, [&](const auto& e) {
        return e.sasAddr[0] == address || e.sasAddr[1] == address;
    });
}

// The valid entries, and those of them that are disks (SCSI type 0).
template <typename Access, typename Cache> uint32_t HbaCacheDeviceCount(Cache* cache, bool disksOnly) {
    Access access(0);
    uint32_t count = 0;
    for (uint32_t i = 0; i < cache->m_count && i < HbaCacheRoom(cache); ++i)
        count +=
            HbaCacheValid(cache->m_pdInfo[i]) && (!disksOnly || cache->m_pdInfo[i].scsiDevType == 0) ? 1 : 0;
    return count;
}

// The PHY entries of SAS IO Unit Page 0 (unit, length bytes read) that lie
// within what was read, and how many of them are enabled.
inline const MPI2_SAS_IO_UNIT0_PHY_DATA* HbaIoUnitPhys(const uint8_t* unit, uint32_t length,
                                                       uint32_t* numPhys, uint32_t* enabled) {
    uint32_t count = unit[12];
    uint32_t fit = length > 16 ? (length - 16) / sizeof(MPI2_SAS_IO_UNIT0_PHY_DATA) : 0;
    if (count > fit)
        count = fit;
    const MPI2_SAS_IO_UNIT0_PHY_DATA* phys = reinterpret_cast<const MPI2_SAS_IO_UNIT0_PHY_DATA*>(unit + 16);
    *numPhys = count;
    *enabled = count;
    for (uint32_t i = 0; i < count; ++i) {
        if (phys[i].PhyFlags & MPI2_SASIOUNIT0_PHYFLAGS_PHY_DISABLED)
            --*enabled;
    }
    return phys;
}
