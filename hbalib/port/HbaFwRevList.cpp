#include "hbalib/port/HbaFwRevList.h"

#include <cstring>

#include "hbalib/port/HbaScope.h"

void HbaFwRevStore(HbaFwRevEntry* entry, const uint8_t* inquiry, uint64_t sasAddr) {
    HbaScope scope(HbaCallingKind(), "HbaFwRevStore");
    std::memcpy(entry->fwRev, inquiry + HBA_INQUIRY_REVISION, sizeof(entry->fwRev));
    entry->sasAddr = sasAddr;
}

uint32_t HbaFwRevPrune(HbaFwRevEntry* list, uint32_t count, const HX_PD_LIST_ENTRY* drives, uint32_t n) {
    HbaScope scope(HbaCallingKind(), "HbaFwRevPrune");
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count; ++i) {
        for (uint32_t d = 0; d < n; ++d) {
            if (list[i].sasAddr == drives[d].sasAddr[0]) {
                list[kept++] = list[i];
                break;
            }
        }
    }
    return kept;
}

bool HbaFwRevCheck(HbaFwRevEntry* list, uint32_t* count, uint32_t capacity, const uint8_t* inquiry,
                   uint64_t sasAddr) {
    HbaScope scope(HbaCallingKind(), "HbaFwRevCheck");
    for (uint32_t i = 0; i < *count; ++i) {
        if (list[i].sasAddr != sasAddr)
            continue;
        if (std::memcmp(list[i].fwRev, inquiry + HBA_INQUIRY_REVISION, sizeof(list[i].fwRev)) == 0)
            return false;
        HbaFwRevStore(&list[i], inquiry, sasAddr);
        return true;
    }
    if (*count < capacity)
        HbaFwRevStore(&list[(*count)++], inquiry, sasAddr);
    return false;
}
