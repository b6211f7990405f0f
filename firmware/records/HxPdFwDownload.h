// Drive and enclosure firmware download: the record that announces a download
// to the controller (HX_DCMD_CTRL_PD_FW_DOWNLOAD, 0x01130200, 1032 bytes) and
// the table of downloads in progress (HX_DCMD_CTRL_PD_FW_STATUS_GET,
// 0x01130300, 16928 bytes).
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t {
    HX_PD_FW_CHUNK_SIZE = 32768,   // bytes per WRITE BUFFER or DOWNLOAD MICROCODE chunk
    HX_PD_FW_MAP_BYTES = 1024,     // one bit per device id
    HX_PD_FW_STATUS_DEVICES = 256, // device ids the status table covers
    HX_PD_FW_STATUS_SIZE = 16928,
};

#pragma pack(push, 1)

typedef struct _HX_PD_FW_DOWNLOAD {
    uint8_t chunkCount;                          // 0: chunks (and an activation) to come
    uint8_t reserved1;                           // 1
    uint16_t reserved2;                          // 2
    uint32_t imageSize;                          // 4: bytes
    uint8_t pdFwDownloadMap[HX_PD_FW_MAP_BYTES]; // 8: bit (id % 8) of byte (id / 8), parallel form
} HX_PD_FW_DOWNLOAD;

typedef struct _HX_PD_FW_STATUS {
    uint8_t inProgress[HX_PD_FW_STATUS_DEVICES / 8]; // 0: bit (id % 8) of byte (id / 8)
    uint8_t status[HX_PD_FW_STATUS_DEVICES];         // 32: firmware status per device id
    uint8_t reserved[HX_PD_FW_STATUS_SIZE - 32 - HX_PD_FW_STATUS_DEVICES];
} HX_PD_FW_STATUS;

#pragma pack(pop)

static_assert(sizeof(HX_PD_FW_DOWNLOAD) == 1032, "download record");
static_assert(offsetof(HX_PD_FW_DOWNLOAD, imageSize) == 4, "imageSize");
static_assert(offsetof(HX_PD_FW_DOWNLOAD, pdFwDownloadMap) == 8, "pdFwDownloadMap");
static_assert(sizeof(HX_PD_FW_STATUS) == HX_PD_FW_STATUS_SIZE, "download status table");
static_assert(offsetof(HX_PD_FW_STATUS, status) == 32, "status");
