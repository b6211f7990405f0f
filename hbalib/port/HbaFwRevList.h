// The firmware revision list both HBA libraries keep per controller: one
// entry per disk (its INQUIRY product revision and its path-0 SAS address),
// recorded at discovery and pruned and checked against a drive list. Plain
// bookkeeping; the libraries send the INQUIRY themselves.
#pragma once
#include <cstdint>

#include "transport/abi/HxLibRecords.h"

enum : uint32_t { HBA_INQUIRY_REVISION = 32 }; // 4 bytes of the standard INQUIRY data

struct HbaFwRevEntry {
    char fwRev[4];
    uint64_t sasAddr;
};

// Stores the revision of the INQUIRY data and the address into *entry.
void HbaFwRevStore(HbaFwRevEntry* entry, const uint8_t* inquiry, uint64_t sasAddr);
// Keeps, in order, the entries whose address is the path-0 address of one of
// the n drives; the number kept.
uint32_t HbaFwRevPrune(HbaFwRevEntry* list, uint32_t count, const HX_PD_LIST_ENTRY* drives, uint32_t n);
// One disk's INQUIRY data against the list (count entries, room for
// capacity): a disk not listed is appended (when there is room), a listed one
// takes the revision read. True when a listed disk's revision changed.
bool HbaFwRevCheck(HbaFwRevEntry* list, uint32_t* count, uint32_t capacity, const uint8_t* inquiry,
                   uint64_t sasAddr);
