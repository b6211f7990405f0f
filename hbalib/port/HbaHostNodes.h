// Host-side names shared by the two HBA libraries.
#pragma once
#include <cstdint>

// The node name ("sdb") of a host device UID: the target of the first link
// in /dev/disk/by-id whose name holds the UID without its first 8
// characters (partitions left out); name needs room for 10 bytes. 0 when
// found, -1 when not (also for a UID that could reach into a path).
int32_t HbaNodeOfDeviceUid(const char* uid, char* name);

enum class HbaProcLookup { Found, Unreadable, Empty, NoMatch };

// The SCSI host number of the adapter numbered adapter (its driver index) in
// the old driver's proc tree "/proc/scsi/mptscsih": the entries, those
// accept refuses left out, in alphabetical order; the first whose text
// (at most 256 bytes) holds "ioc" and "VEKSAS" and whose number after its
// first three characters is adapter gives the host number by its own name.
HbaProcLookup HbaProcHostNumber(uint32_t adapter, bool (*accept)(const char* name), uint32_t* host);
// The libraries' status of a lookup: 0 found, 0x8019 nothing to list, 0x8024
// no entry of the adapter.
uint32_t HbaProcLookupStatus(HbaProcLookup lookup);
