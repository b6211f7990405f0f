#include "commands/hba/HbaDriveRow.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "commands/hba/HbaLibCommands.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/SizeFormat.h"
#include "transport/abi/HxDriveRecords.h"

namespace hba {
namespace {

// Record offsets of the bytes read whole.
enum : uint32_t {
    kProductId = 20,
    kProductIdLength = 16,
    kIntfByte = 189,
    kSecurityByte = 368,
    kPropertyByte = 408,
};
enum : uint8_t { kIntfSas = 2, kIntfSata = 3, kIntfNvme = 5 };
const uint8_t kTape = 1;

const char* stateName(uint16_t state) {
    switch (state) {
    case 0x00:
        return "UGood";
    case 0x01:
        return "UBad";
    case 0x10:
        return "Offln";
    case 0x11:
        return "Failed";
    case 0x14:
        return "Rbld";
    case 0x18:
        return "Onln";
    case 0x20:
        return "Cpybck";
    case 0x40:
        return "JBOD";
    default:
        return "-";
    }
}

const char* intfName(uint8_t nibble) {
    switch (nibble) {
    case kIntfSas:
        return "SAS";
    case kIntfSata:
        return "SATA";
    case kIntfNvme:
        return "NVMe";
    default:
        return "Unknown";
    }
}

const char* powerName(uint8_t state) {
    switch (state) {
    case 0:
        return "U";
    case 1:
        return "D";
    case 255:
        return "T";
    default:
        return "-";
    }
}

// Bytes outside the printable range become blanks.
std::string printable(const uint8_t* bytes, size_t length) {
    std::string text(reinterpret_cast<const char*>(bytes), length);
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = ' ';
    }
    return text;
}

std::string sizeText(uint64_t kb) {
    char text[80];
    formatSize(kb, text);
    return text;
}

} // namespace

bool driveModel(uint8_t type, uint32_t ctrlId, const _HX_PD_INFO& info, std::string* model, int* status) {
    DebugScope scope("hba::driveModel");
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&info);
    const uint8_t intf = raw[kIntfByte] >> 4;
    *model = printable(raw + kProductId, kProductIdLength);
    if (intf == kIntfNvme && !info.satBridgeExists) {
        std::unique_ptr<uint8_t[]> identify(new (std::nothrow) uint8_t[4096]);
        int identifyStatus =
            identify ? getNvmeIdentifyController(type, ctrlId, info.deviceId, identify.get()) : -1;
        if (status)
            *status = identifyStatus;
        if (identifyStatus == 0)
            *model = printable(identify.get() + 24, 40);
    } else if (intf == kIntfSata && !info.satBridgeExists) {
        char strings[68];
        if (getAtaIdentifyStrings(type, ctrlId, intf, info.deviceId, strings) == 0) {
            *model = printable(reinterpret_cast<const uint8_t*>(strings + 20), 40);
            model->erase(model->find_last_not_of(' ') + 1);
        }
    } else if (intf != kIntfSas && intf != kIntfNvme && !info.satBridgeExists) {
        return false;
    }
    return true;
}

int qvGetPdInfo(CommandRecords& records, uint16_t deviceId, json::Object* row, uint8_t* isEnclosure,
                uint8_t* logicalId) {
    DebugScope scope("hba::qvGetPdInfo");
    const uint8_t type = records.type();
    const uint32_t ctrlId = records.ctrlId();
    HX_PD_INFO info;
    std::memset(&info, 0, sizeof(info));
    int status = records.pdInfo(deviceId, &info);
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&info);
    bool enclosure = status == 0 && info.enclDeviceId == deviceId;
    if (enclosure && isEnclosure)
        *isEnclosure = 1;
    if (info.deviceType == kTape || !row)
        return scope.exit(status);

    std::string eid = info.enclDeviceId < HX_PD_NO_ENCLOSURE ? std::to_string(info.enclDeviceId) : " ";
    if (logicalId)
        std::memcpy(logicalId, &info.enclosureLogicalId, sizeof(info.enclosureLogicalId));
    const uint8_t intf = raw[kIntfByte] >> 4;
    const uint16_t block = info.blockSize;
    const bool sed = raw[kSecurityByte] & 0x01;
    const bool pi = raw[kPropertyByte] & 0x10;
    const uint8_t media = info.phyDeviceType;

    json::Object& r = *row;
    if (enclosure)
        r["EID"] = json::String(eid);
    else
        r["EID:Slt"] = json::String(eid + ":" + std::to_string(info.slotNumber));
    r["DID"] = json::Number(info.deviceId);
    r["State"] = json::String(enclosure ? "-" : stateName(info.fwState));
    r["DG"] = json::String("-");
    uint64_t kb = (block == 0 || block == 512) ? info.coercedSize >> 1 : info.coercedSize * (block / 1024);
    r["Size"] = json::String(enclosure ? "-" : sizeText(kb));
    r["Intf"] = json::String(enclosure ? "-" : intfName(intf));
    if (enclosure)
        r["Med"] = json::String(media == 1 ? "SSD" : "ENCL");
    else if (media == 1 || media == 0)
        r["Med"] = json::String(media == 1 ? "SSD" : "HDD");
    r["SED"] = json::String(sed ? "Y" : (enclosure ? "-" : "N"));
    r["PI"] = json::String(pi ? "Y" : (enclosure ? "-" : "N"));
    if (enclosure)
        r["SeSz"] = json::String("-");
    else
        r["SeSz"] = json::String((block == 0 || block == 512) ? std::string("512B") : sizeText(block / 1024));

    std::string model;
    if (driveModel(type, ctrlId, info, &model, &status))
        r["Model"] = json::String(model);
    r["Sp"] = json::String(enclosure ? "-" : powerName(info.powerState));
    return scope.exit(status);
}

} // namespace hba
