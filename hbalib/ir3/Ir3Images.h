// Images read back from an integrated-RAID adapter and its diagnostic
// buffers.
#pragma once
#include <cstdint>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

// Controller codes of the diagnostic buffers.
enum : uint8_t {
    QV_DIAG_BUFFER_QUERY = 27,
    QV_DIAG_BUFFER_REGISTER = 28,
    QV_DIAG_BUFFER_READ = 29,
    QV_DIAG_BUFFER_RELEASE = 30,
    QV_DIAG_BUFFER_UNREGISTER = 31,
};

enum : uint8_t { QV_UPLOAD_CTRL_IMAGE = 44 };

// FW_UPLOAD of size bytes of an image from offset, in pieces of at most 16
// KiB; a null buffer with size 0 asks only for the image's size.
uint32_t UploadImage(uint32_t ctrlId, uint8_t imageType, uint32_t offset, uint8_t* buffer, uint32_t size,
                     uint32_t* actualImageSize);
uint32_t UploadImage(uint32_t ctrlId, uint8_t imageType, uint32_t offset, uint8_t* buffer, uint32_t size);
// IOC page 0 of the adapter (the PCI ids the image checks compare with).
uint32_t ReadIocPage0(uint32_t ctrlId, MPI2_CONFIG_PAGE_IOC_0* ioc0);
// The extended image of a type in a firmware image (header at its first
// byte); the NVDATA one must be made for this adapter.
uint32_t GetFirmwareExtendedImage(uint32_t ctrlId, const uint8_t* image, uint32_t imageSize,
                                  const uint8_t** header, uint32_t* size, uint8_t type);
// QV_UPLOAD_CTRL_IMAGE: an image of the adapter's flash (type in cmdParam_1b[0]).
uint32_t UploadCtrlImage(QV_LIB_CMD_PARAM* plcp);

uint32_t SendReceiveDiagBufferQueryFunc(QV_LIB_CMD_PARAM* plcp);
uint32_t RegisterDiagBuffer(QV_LIB_CMD_PARAM* plcp);
uint32_t ReadDiagBuffer(QV_LIB_CMD_PARAM* plcp);
uint32_t ReleaseDiagBuffer(QV_LIB_CMD_PARAM* plcp);
uint32_t UnregisterDiagBuffer(QV_LIB_CMD_PARAM* plcp);

} // namespace __VEK_PELLIX_IR3__
