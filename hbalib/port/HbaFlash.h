// Writing an adapter's flash as both HBA libraries do: one MPI2 frame with an
// optional data block out, FW_DOWNLOAD of an image in pieces, and the size
// checks of a firmware image before anything is sent.
#pragma once
#include <cstdint>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/port/HbaKind.h"

// Sends frame (frameSize bytes) with dataOut and copies at most replySize
// bytes of the reply into *reply (zeroed when the request fails); timeout 0
// is the transport's own, senseSize 0 sends no sense buffer. 0, the
// request's status or 0x8015 when memory runs out.
uint32_t HbaSendFrame(const HbaKind& kind, uint32_t ctrlId, const void* frame, uint32_t frameSize,
                      uint32_t replySize, const uint8_t* dataOut, uint32_t dataOutSize, uint32_t timeout,
                      uint32_t senseSize, MPI2_DEFAULT_REPLY* reply);

// How a kind sends FW_DOWNLOAD pieces and reads their replies.
struct HbaFwDownloadRules {
    uint32_t piece;     // the largest piece
    uint32_t timeout;   // of each piece's request
    uint32_t senseSize; // of each piece's request
    bool busyUnlogged;  // IOCStatus 2 (busy) answers without a log line
    bool logInfoShown;  // the failure line shows IOCLogInfo
    // The IOCLogInfo of a successful piece that asks for a power-on reset
    // (answered 0x8160); 0 when the kind does not look.
    uint32_t powerOnResetLogInfo;
};

// Downloads size bytes of image as image type imageType from startOffset:
// 0 (also for an empty image), the request's status, 0x4000 | IOCStatus,
// 0x800B without an image, 0x8160 when a power-on reset is required.
uint32_t HbaFwDownload(const HbaKind& kind, const HbaFwDownloadRules& rules, uint32_t ctrlId,
                       uint8_t imageType, const uint8_t* image, uint32_t size, uint32_t startOffset);

// Whether a firmware image holds what its MPI2 firmware header at header
// claims: the header itself up to its NextImageHeaderOffset, and ImageSize
// bytes (0 claims nothing). 0 or QV_ERR_IMAGE_SIZE.
uint32_t HbaCheckImageSize(const uint8_t* image, uint32_t size, uint32_t header);

// Whether the supported-devices list of the extended image at extended (its
// device count and every entry the count names) lies inside the image.
bool HbaSupportedDevicesFit(const uint8_t* image, uint32_t size, uint64_t extended);
