// Host-side names shared by the two HBA libraries.
#pragma once
#include <cstdint>

// The node name ("sdb") of a host device UID: the target of the first link
// in /dev/disk/by-id whose name holds the UID without its first 8
// characters (partitions left out); name needs room for 10 bytes. 0 when
// found, -1 when not (also for a UID that could reach into a path).
int32_t HbaNodeOfDeviceUid(const char* uid, char* name);
