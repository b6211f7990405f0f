// The library parameter block of QV_GET_LIB_PARAMS / QV_SET_LIB_PARAMS: a
// caller-visible, byte-packed record of 2569 bytes.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
typedef struct _QV_LIB_PARAMS {
    uint8_t debugLevel;      // 0: 0..2
    uint8_t flags;           // 1: bit 0 = overwrite the debug file
    uint8_t reserved2[7];    // 2
    char debugDir[2048];     // 9: zero-terminated
    uint16_t maxDrvrBufSize; // 2057: MAXDRVRBUFSIZE
    uint16_t vendorId;       // 2059: VENDORID
    uint32_t deviceIdCount;  // 2061: DEVICEIDS count, 0..10
    uint16_t deviceIds[10];  // 2065
    uint16_t enclPolling;    // 2085: ENCLOSUREPOLLING
    uint16_t uploadSize;     // 2087: UPLOADSIZE
    uint8_t reserved2089[480];
} QV_LIB_PARAMS;
#pragma pack(pop)

enum : uint32_t { QV_LIB_PARAMS_SIZE = 2569, QV_LIB_PARAMS_OVERWRITE = 0x01 };

static_assert(sizeof(QV_LIB_PARAMS) == QV_LIB_PARAMS_SIZE, "library parameter block");
static_assert(offsetof(QV_LIB_PARAMS, debugDir) == 9, "debug directory");
static_assert(offsetof(QV_LIB_PARAMS, maxDrvrBufSize) == 2057, "MAXDRVRBUFSIZE");
static_assert(offsetof(QV_LIB_PARAMS, deviceIdCount) == 2061, "DEVICEIDS count");
static_assert(offsetof(QV_LIB_PARAMS, deviceIds) == 2065, "DEVICEIDS values");
static_assert(offsetof(QV_LIB_PARAMS, enclPolling) == 2085, "ENCLOSUREPOLLING");
static_assert(offsetof(QV_LIB_PARAMS, uploadSize) == 2087, "UPLOADSIZE");
