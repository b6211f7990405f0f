// The RAID configuration of an integrated-RAID adapter in the RAID
// controller's layout: one array per volume holding its members, the volume
// as the one logical drive on it, and the global hot spares; the array
// information and the logical drives of a drive.
#pragma once
#include <cstdint>

#include "hbalib/ir3/Ir3Volumes.h"
#include "transport/abi/HxConfigRecords.h"
#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

enum : uint8_t {
    QV_READ_CONFIG = 0,
    QV_SCAN_FOREIGN_CONFIG = 3,
    QV_READ_FOREIGN_CONFIG = 4,
    QV_READ_CONFIG_AFTER_IMPORT = 5,
    QV_IMPORT_FOREIGN_CONFIG = 6,
    QV_CLEAR_FOREIGN_CONFIG = 7,
    QV_GET_ARRAY_INFO = 8,
    QV_GET_LD_OF_PD = 16, // drive command
};
enum : uint32_t {
    QV_CONFIG_MIN_SIZE = 16,
    QV_CONFIG_FIRST_READ = 616, // the size read first: one volume and one spare fit
    QV_CONFIG_HEADER = sizeof(HX_CONFIG_DATA),
    QV_CONFIG_VOLUME = sizeof(HX_ARRAY) + sizeof(HX_LD_CONFIG),
    QV_ARRAY_INFO_SIZE = 6976,
    QV_LD_OF_PD_LIST_SIZE = 260,
};

// A configuration record read whole; the accessors give only records that
// lie inside the bytes held.
class QvConfigBuffer {
public:
    QvConfigBuffer() = default;
    QvConfigBuffer(const QvConfigBuffer&) = delete;
    QvConfigBuffer& operator=(const QvConfigBuffer&) = delete;
    ~QvConfigBuffer() { delete[] data; }

    uint32_t arrayCount() const;
    uint32_t ldCount() const;
    uint32_t spareCount() const;
    const HX_ARRAY* array(uint32_t i) const;
    const HX_LD_CONFIG* ld(uint32_t i) const;
    const HX_SPARE* spare(uint32_t i) const;

    uint8_t* data = nullptr;
    uint32_t size = 0;

private:
    const HX_CONFIG_DATA* header() const;
    bool fits(uint32_t arrays, uint32_t lds, uint32_t spares) const;
};

uint32_t ReadConfigFunc(uint32_t ctrlId, uint8_t* buffer, uint32_t dataSize);
uint32_t ReadConfigData(uint32_t ctrlId, uint32_t dataSize, uint8_t* buffer);
uint32_t GetConfigDataSize(uint32_t ctrlId, uint32_t* size);
// Reads the size, then the whole configuration into config; a copy is kept
// and answered while the controller's device cache is not rebuilt and no
// change or reset makes the adapter's answers stale.
uint32_t ReadWholeConfig(uint32_t ctrlId, QvConfigBuffer* config);
// The reply (QV_RAID_REPLY_SIZE bytes) of the progress indicator of a volume,
// asked once while the configuration read with it stands.
uint32_t ReadVolumeIndicator(uint32_t ctrlId, uint16_t volDevHandle, uint8_t* reply);
uint32_t FillArrayAndLd(uint32_t ctrlId, HX_ARRAY* array, HX_LD_CONFIG* ld, uint16_t arrayRef,
                        const QvPage& volumePage0);
// A hot spare by its physical disk number.
uint32_t FillSpare(uint32_t ctrlId, uint8_t physDiskNum, HX_SPARE* spare);
// Writes a configuration header and, when the whole record fits dataSize,
// the arrays, logical drives and spares; the rest of dataSize is zeroed.
void WriteConfig(uint8_t* buffer, uint32_t dataSize, const HX_ARRAY* arrays, const HX_LD_CONFIG* lds,
                 uint32_t volumes, const HX_SPARE* spares, uint32_t spareCount);
uint32_t GetLDofPDFunc(uint32_t ctrlId, uint16_t deviceId, uint8_t* out);

uint32_t ReadConfig(QV_LIB_CMD_PARAM* plcp);
uint32_t GetArrayInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t GetLDofPD(QV_LIB_CMD_PARAM* plcp);

} // namespace __VEK_PELLIX_IR3__
