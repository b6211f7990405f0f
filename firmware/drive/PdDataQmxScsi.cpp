// Drive data read from the drive itself with SCSI commands through the
// controller: unit serial number, supported VPD pages, the vendor page with a
// SAS drive's firmware revision, the write-cache setting, the SAS-SATA
// bridge's log page, an enclosure's element status, and the world wide name
// from the drive information's copy of VPD page 0x83.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "firmware/drive/DriveDecode.h"
#include "firmware/drive/PdDataQmx.h"
#include "output/DebugLog.h"
#include "transport/Controller.h"
#include "transport/DpParams.h"
#include "transport/QmxDataProvider.h"

namespace {

enum : uint32_t { kVpdBufferSize = 256, kVpdCdbLength = 6 };
enum : uint8_t { kProviderAny = 255 };

bool haveProvider() {
    return QmxDataProvider::getProvider(kProviderAny) != nullptr;
}

// The page codes listed by a page 0x00 answer of `size` bytes.
bool pageListed(const uint8_t* answer, uint32_t size, uint8_t page) {
    return drivedecode::vpdPageListed(answer, size, page);
}

} // namespace

uint32_t PdDataQmx::sendDriveScsi(const uint8_t* cdb, uint8_t cdbLength, void* buffer, uint32_t length,
                                  uint8_t senseLength, uint8_t target) {
    if (!controller)
        return kPdFailure;
    uint8_t sense[80];
    std::memset(sense, 0, sizeof(sense));
    if (senseLength > sizeof(sense))
        senseLength = sizeof(sense);
    DcdbQmxDpParams params(kFrameCmdPdScsi, target, 0, cdbLength, cdb, length, buffer, kDirFromCtrl,
                           senseLength, 0, 0, 0);
    return static_cast<uint32_t>(controller->execute(&params));
}

void PdDataQmx::getVPDPage80SNo(char* serialNumber) {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::getVPDPage80SNo) ", logDeviceId());
    if (!serialNumber)
        return;
    std::memset(serialNumber, 0, 64);
    if (!haveProvider())
        return;
    uint8_t target = static_cast<uint8_t>(idDeviceId());
    uint8_t answer[kVpdBufferSize];
    std::memset(answer, 0, sizeof(answer));
    uint8_t cdb[kVpdCdbLength] = {0x12, 0x01, 0x80, 0x00, 0x40, 0x00};
    if (sendDriveScsi(cdb, sizeof(cdb), answer, sizeof(answer), 0, target) != 0 || answer[1] != 0x80)
        return;
    uint32_t pageLength = (static_cast<uint32_t>(answer[2]) << 8) | answer[3];
    if (pageLength > 64) {
        // A longer page: ask again with room for all of it, its 4-byte header
        // included (the allocation is one byte).
        uint32_t whole = 4 + pageLength;
        uint8_t allocation = whole > 255 ? 255 : static_cast<uint8_t>(whole);
        std::memset(answer, 0, sizeof(answer));
        cdb[4] = allocation;
        if (sendDriveScsi(cdb, sizeof(cdb), answer, sizeof(answer), 0, target) != 0 || answer[1] != 0x80)
            return;
    }
    // Printable characters of the page, within the bytes received; the caller's
    // buffer holds 256 bytes including the terminator.
    drivedecode::unitSerialText(answer, sizeof(answer), serialNumber, kVpdBufferSize);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getVPDPage80SNo) value=%s ", logDeviceId(), serialNumber);
}

bool PdDataQmx::isDrivePageSupported(uint8_t page) {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::isDrivePageSupported) ", logDeviceId());
    if (!haveProvider())
        return false;
    uint8_t answer[kVpdBufferSize];
    std::memset(answer, 0, sizeof(answer));
    const uint8_t cdb[kVpdCdbLength] = {0x12, 0x01, 0x00, 0x00, 0x20, 0x00};
    if (sendDriveScsi(cdb, sizeof(cdb), answer, sizeof(answer), 0, static_cast<uint8_t>(idDeviceId())) != 0)
        return false;
    bool supported = pageListed(answer, sizeof(answer), page);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isDrivePageSupported)  pageSupported=%d ", logDeviceId(),
             supported ? 1 : 0);
    return supported;
}

uint32_t PdDataQmx::getSASDriveInqInfo(char* text) {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::getSASDriveInqInfo) ", logDeviceId());
    if (!haveProvider() || !text)
        return kPdFailure;
    uint8_t target = static_cast<uint8_t>(idDeviceId());
    uint8_t answer[kVpdBufferSize];
    std::memset(answer, 0, sizeof(answer));
    const uint8_t pages[kVpdCdbLength] = {0x12, 0x01, 0x00, 0x00, 0x20, 0x00};
    uint32_t status = sendDriveScsi(pages, sizeof(pages), answer, sizeof(answer), 0, target);
    bool hasC0 = pageListed(answer, sizeof(answer), 0xC0);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getVPDPage80SNo) pageC0Support=%d ", logDeviceId(),
             hasC0 ? 1 : 0);
    if (hasC0) {
        std::memset(text, 0, 32);
        std::memset(answer, 0, sizeof(answer));
        const uint8_t vendor[kVpdCdbLength] = {0x12, 0x01, 0xC0, 0x00, 0x20, 0x00};
        status = sendDriveScsi(vendor, sizeof(vendor), answer, sizeof(answer), 0, target);
        if (status == 0)
            std::memcpy(text, answer + 4, 8);
        else
            std::strcpy(text, "N/A");
    } else {
        std::strcpy(text, "N/A");
    }
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getVPDPage80SNo) sno=%s ", logDeviceId(), text);
    return status;
}

uint32_t PdDataQmx::getDiskCacheInfo(uint8_t* out) {
    if (!haveProvider() || !out)
        return kPdFailure;
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    uint8_t answer[36];
    std::memset(answer, 0, sizeof(answer));
    const uint8_t cdb[kVpdCdbLength] = {0x1A, 0x08, 0x08, 0x00, 0x24, 0x00};
    DcdbQmxDpParams params(kFrameCmdPdScsi, static_cast<uint8_t>(pdInfo->deviceId), 0, sizeof(cdb), cdb,
                           sizeof(answer), answer, kDirFromCtrl, 80, 0, 0, 0);
    status = static_cast<uint32_t>(controller->execute(&params));
    if (status == 0)
        *out = (answer[6] >> 2) & 1; // WCE of the caching page after the 4-byte header
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getDiskCacheInfo) value=%d", pdInfo->deviceId,
             status == 0 ? *out : 0);
    return status;
}

uint8_t PdDataQmx::getSasSataBridgeVersion(uint8_t* buffer, uint16_t target) {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::getSasSataBridgeVersion) ", logDeviceId());
    if (!buffer)
        return 0xFF;
    const uint8_t cdb[10] = {0x4D, 0x00, 0x75, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9E, 0x00};
    return static_cast<uint8_t>(
        sendDriveScsi(cdb, sizeof(cdb), buffer, 158, 32, static_cast<uint8_t>(target)));
}

uint32_t PdDataQmx::getEnclExpanderData(uint8_t* buffer, uint8_t target) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!buffer)
        return kPdFailure;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getEnclExpanderData) ", pdInfo->deviceId);
    const uint8_t cdb[kVpdCdbLength] = {0x1C, 0x01, 0x0A, 0x00, 0xF2, 0x00};
    return sendDriveScsi(cdb, sizeof(cdb), buffer, 255, 0, target);
}

uint8_t PdDataQmx::getPdWwn(char* text) {
    if (!pdInfo || !text)
        return 0;
    uint8_t page[2 * HX_PD_VPD83_PART_SIZE];
    std::memcpy(page, pdInfo->vpdPage83, HX_PD_VPD83_PART_SIZE);
    std::memcpy(page + HX_PD_VPD83_PART_SIZE, pdInfo->vpdPage83Ext, HX_PD_VPD83_PART_SIZE);
    const uint32_t pageSize = sizeof(page);
    return drivedecode::wwnText(page, pageSize, pdInfo->deviceInterfaceType, text, 512);
}
