// The drive table row and the JBOD table row of one drive.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/Globals.h"
#include "firmware/drive/PdDataQmx.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/Json.h"
#include "output/SizeFormat.h"

namespace {

enum : uint8_t { kAutoPdCacheEpd = 5 };

const char* stateWord(uint16_t state, bool notSupported, PdDataQmx* self) {
    switch (state) {
    case HX_PD_STATE_UNCONFIGURED_GOOD:
        return notSupported ? "UGUnsp" : "UGood";
    case HX_PD_STATE_UNCONFIGURED_BAD:
        return notSupported ? "UBUnsp" : "UBad";
    case HX_PD_STATE_HOT_SPARE:
        if (self->isGlobalHSP())
            return "GHS";
        return self->isDedicatedHSP() ? "DHS" : "HSP";
    case HX_PD_STATE_SANITIZE:
        return "Sntze";
    case HX_PD_STATE_OFFLINE:
        return "Offln";
    case HX_PD_STATE_FAILED:
        return "Failed";
    case HX_PD_STATE_REBUILD:
        return "Rbld";
    case HX_PD_STATE_ONLINE:
        return "Onln";
    case HX_PD_STATE_COPYBACK:
        return "Cpybck";
    case HX_PD_STATE_SYSTEM:
        return "JBOD";
    case HX_PD_STATE_SHIELD_UNCONFIGURED:
        return "UGShld";
    case HX_PD_STATE_SHIELD_HOT_SPARE:
        return "HSPShld";
    case HX_PD_STATE_SHIELD_CONFIGURED:
        return "CFShld";
    default:
        return "-";
    }
}

const char* interfaceWord(uint8_t code) {
    switch (code) {
    case HX_PD_INTF_PARALLEL_SCSI:
        return "Parallel SCSI";
    case HX_PD_INTF_SAS:
        return "SAS";
    case HX_PD_INTF_SATA:
        return "SATA";
    case HX_PD_INTF_FC:
        return "FC";
    case HX_PD_INTF_NVME:
        return "NVMe";
    case HX_PD_INTF_AHCI:
        return "AHCI";
    default:
        return "Unknown";
    }
}

const char* powerWord(uint8_t state) {
    switch (state) {
    case 0:
        return "U";
    case 1:
        return "D";
    case 0xFF:
        return "T";
    default:
        return "-";
    }
}

// `count` characters, each that is not printable replaced by a blank.
std::string printable(const char* text, size_t count) {
    std::string out(text, count);
    for (char& c : out) {
        if (!std::isprint(static_cast<unsigned char>(c)))
            c = ' ';
    }
    return out;
}

} // namespace

uint32_t PdDataQmx::PdInfo(json::Object* rows) {
    uint32_t status = getHxPdInfo();
    debugLog(3, "Drive deviceID=%d (PdDataQmx::PdInfo) retCode=%d ", idDeviceId(), static_cast<int>(status));
    if (status != 0)
        return status;
    if (!rows)
        return kPdFailure;
    json::Object& row = *rows;
    if (pdInfo->deviceType == 1)
        return 0;
    char text[64];
    if (pdInfo->enclDeviceId == HX_PD_NO_ENCLOSURE)
        std::snprintf(text, sizeof(text), " :%d", pdInfo->slotNumber);
    else
        std::snprintf(text, sizeof(text), "%d:%d", pdInfo->enclDeviceId, pdInfo->slotNumber);
    row["EID:Slt"] = json::String(std::string(text));
    row["DID"] = json::Number(static_cast<long>(pdInfo->deviceId));
    uint16_t state = frnFwState != 0xFFFF ? frnFwState : pdInfo->fwState;
    row["State"] = json::String(std::string(stateWord(state, pdInfo->notSupported != 0, this)));

    if (pdInfo->state.isForeign) {
        row["DG"] = json::String(std::string("F"));
    } else if (isDedicatedHSP()) {
        ArrayList<uint8_t>* groups = new (std::nothrow) ArrayList<uint8_t>(4);
        if (groups) {
            getDedicatedDGList(groups);
            std::string list;
            for (uint16_t i = 0; i < groups->getCount(); ++i) {
                if (i)
                    list += ",";
                list += std::to_string(groups->get(i));
            }
            delete groups;
            row["DG"] = json::String(list);
        }
    } else {
        uint8_t group = 0;
        uint8_t span = 0;
        uint8_t arm = 0;
        if (getPdConfigInfo(&group, &span, &arm) == 0)
            row["DG"] = json::Number(static_cast<long>(group));
        else
            row["DG"] = json::String(std::string("-"));
    }

    uint64_t blocks =
        (state == HX_PD_STATE_SYSTEM || pdInfo->properties.isEpd) ? pdInfo->rawSize : pdInfo->coercedSize;
    char size[64];
    std::memset(size, 0, sizeof(size));
    bool largeBlocks = pdInfo->blockSize != 0 && pdInfo->blockSize != 512;
    if (gOemWording)
        formatMarketingSize(pdInfo->rawSize, size, pdInfo->blockSize);
    else if (largeBlocks)
        formatSize(blocks * (pdInfo->blockSize >> 10), size);
    else
        formatSize(blocks >> 1, size);
    row["Size"] = json::String(std::string(size));

    row["Intf"] = json::String(std::string(interfaceWord(pdInfo->intf.deviceInterface)));
    if (pdInfo->phyDeviceType == 1)
        row["Med"] = json::String(std::string("SSD"));
    else if (pdInfo->phyDeviceType == 0)
        row["Med"] = json::String(std::string("HDD"));
    row["SED"] = json::String(std::string(pdInfo->security.fdeCapable ? "Y" : "N"));
    row["PI"] = json::String(std::string(pdInfo->properties.piEligible ? "Y" : "N"));
    char sectorSize[32];
    std::memset(sectorSize, 0, sizeof(sectorSize));
    if (largeBlocks)
        formatSize(pdInfo->blockSize >> 10, sectorSize);
    else
        std::strcpy(sectorSize, "512B");
    row["SeSz"] = json::String(std::string(sectorSize));

    uint32_t result = 0;
    std::string inquiryModel = printable(pdInfo->inquiryData + 16, 16);
    uint8_t intf = pdInfo->intf.deviceInterface;
    if (intf == HX_PD_INTF_SAS || pdInfo->satBridgeExists) {
        row["Model"] = json::String(inquiryModel);
    } else if (intf == HX_PD_INTF_SATA) {
        char revision[68];
        uint8_t length = 0;
        int32_t ataStatus = getSATAPDRevision(revision, &length);
        if (ataStatus == 0) {
            std::string model = printable(revision + 20, 40);
            size_t end = model.find_last_not_of(' ');
            model.resize(end == std::string::npos ? 1 : end + 1);
            row["Model"] = json::String(model);
        } else {
            result = static_cast<uint32_t>(ataStatus);
        }
    } else if (intf == HX_PD_INTF_NVME) {
        uint8_t* identify = new (std::nothrow) uint8_t[4096];
        if (identify) {
            std::memset(identify, 0, 4096);
            if (getNVMeIdentityData(identify) == 0)
                row["Model"] = json::String(printable(reinterpret_cast<const char*>(identify) + 24, 40));
            else
                row["Model"] = json::String(inquiryModel);
            delete[] identify;
        } else {
            row["Model"] = json::String(inquiryModel);
        }
    } else {
        row["Model"] = json::String(std::string("N/A"));
    }

    row["Sp"] = json::String(std::string(powerWord(pdInfo->powerState)));
    if (pdInfo->properties.isEpd) {
        // The adapter is asked for here, not held from the start: the drive
        // group lookup above may refresh the RAID manager, which replaces it.
        Adapter* adapter = nullptr;
        uint8_t autoPdCache = 0;
        if (getAdapter(&adapter) == 0 && adapter->getAutoPDCache(&autoPdCache) == 0)
            row["Type"] = json::String(std::string(autoPdCache == kAutoPdCacheEpd ? "EPD" : "JBOD"));
    } else {
        row["Type"] = json::String(std::string("-"));
    }
    return result;
}

uint32_t PdDataQmx::PdJbodInfo(json::Object* rows) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!rows)
        return kPdFailure;
    json::Object full;
    PdInfo(&full);
    static const char* const kColumns[] = {"EID:Slt", "DID", "State", "Intf", "Med", "Size", "SeSz", "Model"};
    for (const char* column : kColumns)
        (*rows)[column] = full[column];
    char text[30];
    std::memset(text, 0, sizeof(text));
    getPDVendorName(text);
    (*rows)["Vendor"] = json::String(std::string(text));
    std::memset(text, 0, sizeof(text));
    getPDConnectorName(text);
    (*rows)["Port"] = json::String(std::string(text));
    return 0;
}
