// The allowed-operations record of a drive (4 bytes) from
// HX_DCMD_PD_GET_ALLOWED_OPS (0x020A0000, mailbox bytes 0-1 = device id): the
// drive operations the firmware allows now.
#pragma once
#include <cstdint>

enum : uint32_t { HX_PD_ALLOWED_OPS_SIZE = 4 };

#pragma pack(push, 4)

typedef struct _HX_PD_ALLOWED_OPS {
    uint8_t makeOnline : 1; // byte 0
    uint8_t makeOffline : 1;
    uint8_t makeFailed : 1;
    uint8_t makeBad : 1;
    uint8_t makeUnconfigured : 1;
    uint8_t makeSpare : 1;
    uint8_t removeSpare : 1;
    uint8_t replaceMissing : 1;
    uint8_t markMissing : 1; // byte 1
    uint8_t startRebuild : 1;
    uint8_t stopRebuild : 1;
    uint8_t locate : 1;
    uint8_t clear : 1;
    uint8_t foreignNotAllowed : 1;
    uint8_t reserved14 : 2;
    uint8_t fwDownloadNotAllowed : 1; // byte 2
    uint8_t reserved17 : 7;
    uint8_t startSecureErase : 1; // byte 3
    uint8_t stopSecureErase : 1;
    uint8_t smartSupported : 1;
    uint8_t reserved27 : 5;
} HX_PD_ALLOWED_OPS;

#pragma pack(pop)

static_assert(sizeof(HX_PD_ALLOWED_OPS) == HX_PD_ALLOWED_OPS_SIZE, "HX_PD_ALLOWED_OPS size");
