// ATA data of directly attached SATA drives: IDENTIFY DEVICE through the ATA
// PASS-THROUGH(12) SCSI command, SMART through SATA pass-through, and the NAND
// vendor of an SSD from its model text.
#include <cctype>
#include <cstring>

#include "firmware/drive/DriveDecode.h"
#include "firmware/drive/PdDataQmx.h"
#include "output/DebugLog.h"
#include "transport/Controller.h"
#include "transport/DpParams.h"
#include "transport/QmxDataProvider.h"

namespace {

enum : uint32_t {
    kIdentifySize = 512,
    kRevisionTextSize = 68,
    kFisSize = 20,
    kStpFlagsRead = 17,
    kStpFlagsWrite = 18,
};

struct SmartKind {
    int32_t kind;
    uint8_t features;
    bool logAddress; // SMART READ/WRITE LOG: 0xE0, or 0xE1 with the flag
    uint8_t direction;
    uint32_t stpFlags;
};

const SmartKind kSmartKinds[] = {
    {0, 0xD0, false, kDirFromCtrl, kStpFlagsRead},
    {1, 0xD1, false, kDirFromCtrl, kStpFlagsRead},
    {2, 0xD5, true, kDirFromCtrl, kStpFlagsRead},
    {4, 0xD6, true, kDirToCtrl, kStpFlagsWrite},
};

void smartFis(uint8_t* fis, uint8_t features, uint8_t logAddress, uint8_t device, uint32_t length) {
    std::memset(fis, 0, kFisSize);
    fis[0] = 0x27; // register host-to-device
    fis[1] = 0x80; // command register update
    fis[2] = 0xB0; // SMART
    fis[3] = features;
    fis[4] = logAddress;
    fis[5] = 0x4F;
    fis[6] = 0xC2;
    fis[7] = device;
    fis[12] = static_cast<uint8_t>(length / 512);
}

} // namespace

uint32_t PdDataQmx::getSATAIdentifyData(void* buffer) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getSATAIdentifyData) ", pdInfo->deviceId);
    if (!QmxDataProvider::getProvider(255) || !buffer)
        return kPdFailure;
    const uint8_t cdb[12] = {0xA1, 0x08, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xEC, 0x00, 0x00};
    DcdbQmxDpParams params(kFrameCmdPdScsi, static_cast<uint8_t>(pdInfo->deviceId), 0, sizeof(cdb), cdb,
                           kIdentifySize, buffer, kDirFromCtrl, 0, 0, 0, 0);
    return static_cast<uint32_t>(controller->execute(&params));
}

int32_t PdDataQmx::getSATAPDRevision(char* text, uint8_t* length) {
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getSATAPDRevision) ", logDeviceId());
    if (!text || !length)
        return -1;
    uint8_t identify[kIdentifySize];
    std::memset(identify, 0, sizeof(identify));
    uint32_t status = getSATAIdentifyData(identify);
    if (status != 0)
        return static_cast<int32_t>(status);
    drivedecode::ataIdentifyStrings(identify, sizeof(identify), text);
    *length = kRevisionTextSize;
    return 0;
}

uint32_t PdDataQmx::PdSmartInfo(uint8_t* buffer, uint32_t length) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!buffer)
        return kPdFailure;
    uint8_t fis[kFisSize];
    uint8_t response[kFisSize];
    std::memset(response, 0, sizeof(response));
    smartFis(fis, 0xD0, 0, 0x10, length);
    StpQmxDpParams params(kFrameCmdStp, static_cast<uint8_t>(pdInfo->deviceId), 0, fis, sizeof(fis), response,
                          length, buffer, kDirFromCtrl, kStpFlagsRead, 0, 0, 0, 0);
    status = static_cast<uint32_t>(controller->execute(&params));
    debugLog(4, "Drive deviceID=%d (PdDataQmx::PdSmartInfo) firing SCSI for smart retCode=%d",
             pdInfo->deviceId, static_cast<int>(status));
    if (status == 0)
        return 0;
    return static_cast<uint32_t>(SmartGetCommandStatus());
}

uint32_t PdDataQmx::HandleSmartCommand(int32_t kind, uint8_t flag, void* buffer, uint32_t length) {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::HandleSmartCommand) ", logDeviceId());
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    const SmartKind* row = nullptr;
    for (const SmartKind& k : kSmartKinds) {
        if (k.kind == kind)
            row = &k;
    }
    if (!row || !buffer)
        return 1;
    uint8_t logAddress = row->logAddress ? (flag ? 0xE1 : 0xE0) : 0;
    uint8_t fis[kFisSize];
    uint8_t response[kFisSize];
    std::memset(response, 0, sizeof(response));
    smartFis(fis, row->features, logAddress, 0, length);
    StpQmxDpParams params(kFrameCmdStp, static_cast<uint8_t>(pdInfo->deviceId), 0, fis, sizeof(fis), response,
                          length, buffer, row->direction, row->stpFlags, 0, 0, 0, 0);
    return controller->execute(&params) != 0 ? 1 : 0;
}

int32_t PdDataQmx::SmartGetCommandStatus() {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::SmartGetCommandStatus) ", logDeviceId());
    uint8_t log[512];
    std::memset(log, 0, sizeof(log));
    return static_cast<int32_t>(HandleSmartCommand(2, 0, log, sizeof(log)));
}

bool PdDataQmx::getPdNandVendor(std::string* vendor, const std::string& model) {
    size_t dash = model.find('-');
    if (dash == std::string::npos)
        return false;
    char letter = dash + 1 < model.size()
                      ? static_cast<char>(std::toupper(static_cast<unsigned char>(model[dash + 1])))
                      : '\0';
    const char* name = nullptr;
    switch (letter) {
    case 'G':
        name = "Gorvane";
        break;
    case 'I':
        name = "Ithric";
        break;
    case 'M':
        name = "Morlux";
        break;
    case 'S':
        name = "Senvard";
        break;
    case 'T':
        name = "Tavrin";
        break;
    default:
        break;
    }
    if (name && vendor)
        *vendor = name;
    debugLog(4, "returning Drive deviceID=%d (PdDataQmx::getPdNandVendor) ", logDeviceId());
    return true;
}
