// Drives behind an IT adapter in the RAID firmware's records: the drive list
// and the drive information built from the device cache, configuration pages
// and SCSI commands; locating a drive by its slot LED; the firmware revision
// list with its change monitor.
#pragma once
#include <cstdint>

#include "hbalib/abi/Mpi2SepFrames.h"
#include "hbalib/it/QvDeviceCache.h"
#include "transport/abi/HxLibRecords.h"
#include "transport/abi/LibCmdRecord.h"

enum : uint32_t {
    QV_PD_LIST_BUILT_EXTRA = 32,  // the size field counts a header of 32 bytes
    QV_PD_MODE_SENSE_SIZE = 512,  // data area of MODE SENSE and the ATA information page
    QV_PD_FW_REV_EVENT = 300,     // "Microcode update completed on %s"
    QV_ENCL_OEMRD_WAIT_MS = 5000, // enclosure page still collecting its OEM data
    QV_SCSI_LONG_TIMEOUT = 180,   // READ CAPACITY
    QV_SCSI_SHORT_TIMEOUT = 10,   // MODE SENSE, ATA information
};

// The library's drive list: at most size bytes of HX_PD_LIST into buffer.
// With no cached device the buffer is left as it was and 0 returned.
uint32_t GetPDListIT(uint32_t ctrlId, void* buffer, uint32_t size);
// The library's own drive-list request, standing in for the firmware's
// drive-list opcode wherever the library needs the list.
uint32_t GetPDListDcmd(uint32_t ctrlId, uint32_t size, void* buffer);

// The 512-byte drive information of one device id.
uint32_t GetPDInfoFunc(uint32_t ctrlId, uint16_t devId, uint8_t* info);
uint32_t fillSasDeviceInfo(uint32_t ctrlId, uint8_t* info, const QV_PD_ENTRY* entry);
uint32_t fillPcieDeviceInfo(uint32_t ctrlId, uint8_t* info, const QV_PD_ENTRY* entry);

// SCSI operations on one target.
uint32_t FireReadCapacity(uint32_t ctrlId, uint16_t targetId, uint64_t* lastLba, uint16_t* blockLength,
                          uint8_t* lbpbe);
uint32_t FireSCSIModesense(const devSel* sel, uint16_t allocationLength, uint8_t* buffer, uint8_t interface);
uint32_t GetPDMediaType(uint32_t ctrlId, uint16_t targetId, uint16_t handle, uint8_t* mediaType);
// The device speed code (1..4, 0 none) from the MODE SENSE or ATA data.
uint8_t GetDeviceSpeed(const uint8_t* buffer, uint8_t interface, const uint8_t* info);

// Sends one enclosure processor request; the reply's slot status is copied
// back into the request.
uint32_t FireSEPRequest(uint32_t ctrlId, MPI2_SEP_REQUEST* request);

// Emulated firmware command 0x01130200: keeps the drive from being reported
// missing during a drive firmware download.
uint32_t PrepareForPDFirmwareDownload(QV_LIB_CMD_PARAM* plcp);

// Firmware revisions: recorded at discovery, compared by a monitor pass.
uint32_t initPdFwRevList(uint32_t ctrlId, uint16_t devId);
// A raised firmware-revision event: the controller and the drive.
typedef void (*QvDriveEventSink)(uint32_t ctrlId, uint32_t code, const QV_PD_ENTRY* entry);
uint32_t monitorPdFwRev(uint32_t ctrlId, const HX_PD_LIST* driveList, QvDriveEventSink raise);

// Discovery's pass over the drive list of one controller: firmware
// revisions of the disks, the first status of each enclosure.
uint32_t DiscoverDriveListPass(uint32_t ctrlId);
