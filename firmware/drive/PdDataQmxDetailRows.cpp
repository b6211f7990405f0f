// Rows of the drive detail display's device attributes and policies sections:
// identity (serial, vendor, model, NAND vendor, FRU, WWN, firmware), sizes,
// speeds and location, policies and security, the ports and the SAS-SATA
// bridge. Texts that come from the drive are bounded by their field and stored
// only as values.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/Globals.h"
#include "firmware/drive/DriveDecode.h"
#include "firmware/drive/PdDataQmx.h"
#include "firmware/drive/PdEnclosureLookup.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/SizeFormat.h"
#include "transport/QmxDataProvider.h"

using drivedecode::fieldText;
using drivedecode::printableCopy;
using drivedecode::rawCopy;

namespace {

enum : uint32_t { kInquirySize = 256, kNvmeIdentifySize = 4096, kRevisionSize = 68, kBridgePageSize = 158 };

json::String str(const std::string& value) {
    return json::String(value);
}
json::Number num(long value) {
    return json::Number(value);
}
const char* yesNo(bool flag) {
    return flag ? "Yes" : "No";
}

std::string sizeText(uint64_t kilobytes) {
    char text[80];
    std::memset(text, 0, sizeof(text));
    formatSize(kilobytes, text);
    return text;
}

} // namespace

uint32_t PdDataQmx::buildIdentityRows(json::Object* attributes) {
    DebugScope scope("PdDataQmx::buildIdentityRows");
    json::Object& rows = *attributes;
    const char* inquiry = pdInfo->inquiryData;
    uint8_t intf = pdInfo->intf.deviceInterface;

    uint8_t* nvme = nullptr;
    bool haveNvme = false;
    if (intf == HX_PD_INTF_NVME) {
        nvme = new (std::nothrow) uint8_t[kNvmeIdentifySize];
        if (nvme) {
            std::memset(nvme, 0, kNvmeIdentifySize);
            haveNvme = getNVMeIdentityData(nvme) == 0;
        }
    }
    struct Release {
        uint8_t* p;
        ~Release() { delete[] p; }
    } release{nvme};

    char revision[kRevisionSize];
    uint8_t revisionLength = 0;

    // "SN"
    bool serialDone = false;
    if (intf != HX_PD_INTF_NVME && isDrivePageSupported(0x80)) {
        debugLog(4, "Drive deviceID=%d (PdDataQmx::PdInfoDetail) drive sno is supported", pdInfo->deviceId);
        char serial[256];
        std::memset(serial, 0, sizeof(serial));
        getVPDPage80SNo(serial);
        serial[sizeof(serial) - 1] = '\0';
        if (serial[0] != '\0') {
            rows["SN"] = str(trimSpaces(serial));
            serialDone = true;
        }
    }
    if (!serialDone) {
        if (intf == HX_PD_INTF_SATA && pdInfo->satBridgeExists == 0) {
            std::memset(revision, 0, sizeof(revision));
            if (getSATAPDRevision(revision, &revisionLength) != 0) {
                rows["SN"] = str(printableCopy(inquiry + 36, 20));
            } else {
                size_t skip = 0;
                while (skip < 20 && std::isspace(static_cast<unsigned char>(revision[skip])))
                    ++skip;
                rows["SN"] = str(printableCopy(revision + skip, 20 - skip));
            }
        } else if (intf == HX_PD_INTF_NVME && haveNvme) {
            rows["SN"] = str(printableCopy(nvme + 4, 20));
        } else {
            if (!QmxDataProvider::getProvider(255))
                return kPdFailure;
            uint8_t reply[kInquirySize];
            if (sendStandardInquiry(reply) != 0)
                rows["SN"] = str("N/A");
            else
                rows["SN"] = str(printableCopy(reply + 36, 20));
        }
    }

    rows["Manufacturer Id"] = str(fieldText(inquiry + 8, 8));

    std::string inquiryModel = printableCopy(inquiry + 16, 16);
    if (intf == HX_PD_INTF_SAS || pdInfo->satBridgeExists) {
        rows["Model Number"] = str(inquiryModel);
    } else if (intf == HX_PD_INTF_SATA) {
        std::memset(revision, 0, sizeof(revision));
        if (getSATAPDRevision(revision, &revisionLength) == 0) {
            std::string model = printableCopy(revision + 20, 40);
            size_t end = model.find_last_not_of(' ');
            model.resize(end == std::string::npos ? 1 : end + 1);
            rows["Model Number"] = str(model);
        } else {
            rows["Model Number"] = str(inquiryModel);
        }
    } else if (intf == HX_PD_INTF_NVME) {
        if (haveNvme)
            rows["Model"] = str(printableCopy(nvme + 24, 40));
        else
            rows["Model Number"] = str(inquiryModel);
    }

    std::string vendor;
    if (getPdNandVendor(&vendor, fieldText(inquiry + 16, 16)) && pdInfo->phyDeviceType == 2)
        rows["NAND Vendor"] = str(vendor);
    else
        rows["NAND Vendor"] = str("NA");

    uint8_t oem = 0;
    uint8_t fru[13];
    std::memset(fru, 0, sizeof(fru));
    uint32_t status = checkOemDrive(&oem, fru);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::PdInfoDetail) calling checkIfMorvatDrive ret=%d",
             pdInfo->deviceId, static_cast<int>(status));
    if (status != 0)
        return status;
    if (oem)
        rows["FRU/CRU"] = str(printableCopy(fru, 12));

    char wwn[512];
    std::memset(wwn, 0, sizeof(wwn));
    getPdWwn(wwn);
    wwn[sizeof(wwn) - 1] = '\0';
    rows["WWN"] = str(wwn[0] ? std::string(wwn) : std::string("NA"));

    uint8_t type = pdInfo->deviceInterfaceType;
    if (type == HX_PD_INTF_SATA) {
        std::memset(revision, 0, sizeof(revision));
        std::string firmware = getSATAPDRevision(revision, &revisionLength) == 0 ? rawCopy(revision + 60, 8)
                                                                                 : rawCopy(inquiry + 32, 4);
        rows["Firmware Revision"] = str(firmware.empty() ? std::string("NA") : firmware);
    } else if (type == HX_PD_INTF_SAS || type == HX_PD_INTF_NVME) {
        char release[32];
        std::memset(release, 0, sizeof(release));
        uint32_t releaseStatus = getSASDriveInqInfo(release);
        rows["Firmware Revision"] = str(rawCopy(inquiry + 32, 4));
        if (releaseStatus == 0 && release[0] != '\0')
            rows["Firmware Release Number"] = str(rawCopy(release, 8));
        else
            rows["Firmware Release Number"] = str("NA");
    }
    return 0;
}

bool PdDataQmx::buildLocationRows(json::Object* attributes, uint8_t* enclType, uint8_t* locationKind,
                                  uint8_t* position) {
    DebugScope scope("PdDataQmx::buildLocationRows");
    json::Object& rows = *attributes;
    bool small = pdInfo->blockSize == 0 || pdInfo->blockSize == 512;
    uint64_t perBlockKb = small ? 0 : (pdInfo->blockSize >> 10);
    auto kilobytes = [&](uint64_t blocks) { return small ? blocks >> 1 : blocks * perBlockKb; };
    auto sizeRow = [&](uint64_t blocks) {
        char count[40];
        std::snprintf(count, sizeof(count), " [0x%llx Sectors]", static_cast<unsigned long long>(blocks));
        return sizeText(kilobytes(blocks)) + count;
    };
    rows["Raw size"] = str(sizeRow(pdInfo->rawSize));
    rows["Coerced size"] = str(sizeRow(pdInfo->coercedSize));
    rows["Non Coerced size"] = str(sizeRow(pdInfo->nonCoercedSize));
    rows["Device Speed"] = str(drivedecode::speedName(pdInfo->pdSpeed));
    rows["Link Speed"] = str(drivedecode::speedName(pdInfo->pdLinkSpeed));

    Adapter* adapter = nullptr;
    getAdapter(&adapter);
    if (pdInfo->deviceInterfaceType == HX_PD_INTF_SATA) {
        // Without an adapter the capability reads as unknown, as a failed query does.
        bool ncq = !adapter || adapter->isNCQSupported();
        rows["NCQ setting"] = str(ncq ? (pdInfo->properties.ncqEnabled ? "Enabled" : "Disabled") : "N/A");
    }
    bool wce = !adapter || adapter->isWCESupported();
    rows["Write Cache"] = str(wce ? (pdInfo->properties.wceEnabled ? "Enabled" : "Disabled") : "N/A");

    rows["Logical Sector Size"] = str(small ? std::string("512B") : sizeText(pdInfo->blockSize >> 10));
    uint64_t logical = pdInfo->blockSize ? pdInfo->blockSize : 512;
    uint64_t physical = pdInfo->emulatedBlockSize < 64 ? logical << pdInfo->emulatedBlockSize : 0;
    rows["Physical Sector Size"] =
        str(physical == 0 || physical == 512 ? std::string("512B") : sizeText(physical >> 10));

    *enclType = 0;
    *locationKind = 0;
    *position = 0;
    bool haveRecord = findEnclosureRecord(controller, pdInfo->enclDeviceId, enclType, locationKind, position);
    char connector[80];
    std::memset(connector, 0, sizeof(connector));
    getPDConnectorName(connector);
    connector[sizeof(connector) - 1] = '\0';
    std::string connectorText = connector;
    if (haveRecord) {
        if (*locationKind == 3)
            rows["IOM Port number"] = str(connectorText);
        else if (*locationKind != 2)
            rows["Connector Name"] = str(connectorText);
        if (*enclType == 4 || gOemWording) {
            rows["Port Number"] = str(connectorText);
            uint16_t box = 0;
            getBoxNumber(&box);
            rows["Box"] = num(box);
        }
    } else if (!gOemWording) {
        rows["Connector Name"] = str(connectorText);
    }
    return haveRecord;
}

uint32_t PdDataQmx::buildPolicyRows(json::Object* policies, bool haveRecord, uint8_t locationKind,
                                    uint8_t position) {
    DebugScope scope("PdDataQmx::buildPolicyRows");
    json::Object& rows = *policies;
    uint8_t group = 0;
    uint8_t span = 0;
    uint8_t row = 0;
    uint8_t spanFlag = 1;
    if (getPdConfigInfo(&group, &span, &row, &spanFlag) == 0) {
        char text[64];
        if (spanFlag)
            std::snprintf(text, sizeof(text), "DriveGroup:%d, Span:%d, Row:%d", group, span, row);
        else
            std::snprintf(text, sizeof(text), "DriveGroup:%d ", group);
        rows["Drive position"] = str(text);
    }
    // The drive group lookup may renew the RAID manager: ask for the adapter now.
    Adapter* adapter = nullptr;
    getAdapter(&adapter);
    uint8_t enclEnum = 0;
    if (adapter)
        adapter->isEnclEnumSupported(&enclEnum);
    std::string positionText = "Unavailable";
    if (enclEnum) {
        char text[8];
        std::snprintf(text, sizeof(text), "%d", position);
        positionText = haveRecord ? text : "";
    }
    rows[haveRecord && locationKind == 2 ? "Chassis slot ID" : "Enclosure position"] = str(positionText);

    uint8_t more8 = 0;
    if (adapter && adapter->moreThan8Phys(&more8) == 0) {
        std::string ports;
        char part[24];
        if (!more8) {
            for (int bit = 0; bit < 8; ++bit) {
                if (pdInfo->connectedPortNumbers & (1u << bit)) {
                    std::snprintf(part, sizeof(part), "%d ", bit);
                    ports += part;
                }
            }
        } else {
            uint8_t* addresses = nullptr;
            if (getPathInfoSasAddr(&addresses) == 0) {
                if (pdInfo->sasAddr[0] != 0) {
                    std::snprintf(part, sizeof(part), "%d(path0) ", pdInfo->connectedPortNumbers & 0x0F);
                    ports += part;
                }
                if (pdInfo->sasAddr[1] != 0) {
                    std::snprintf(part, sizeof(part), "%d(path1) ", pdInfo->connectedPortNumbers >> 4);
                    ports += part;
                }
            }
        }
        rows["Connected Port Number"] = str(ports);
    }
    rows["Sequence Number"] = num(pdInfo->seqNum);
    rows["Commissioned Spare"] = str(yesNo(pdInfo->properties.commissionedSpare));
    rows["Emergency Spare"] = str(yesNo(pdInfo->properties.emergencySpare));
    rows["Last Predictive Failure Event Sequence Number"] =
        num(static_cast<long>(pdInfo->lastPredFailEventSeqnum));
    if (pdInfo->diagCompletion.month != 0) {
        char text[64];
        std::snprintf(text, sizeof(text), "%d-%d-%d  %d:%d:%d\n", pdInfo->diagCompletion.month,
                      pdInfo->diagCompletion.day, pdInfo->diagCompletion.year, pdInfo->diagCompletion.hour,
                      pdInfo->diagCompletion.minute, pdInfo->diagCompletion.second);
        rows["Successful diagnostics completion on"] = str(text);
    } else {
        rows["Successful diagnostics completion on"] = str("N/A");
    }
    uint8_t fdeType = pdInfo->security.fdeType;
    rows["FDE Type"] = str(fdeType == 1 ? "TCG Enterprise" : fdeType == 2 ? "TCG Opal" : "None");
    rows["SED Capable"] = str(yesNo(pdInfo->security.fdeCapable));
    rows["SED Enabled"] = str(yesNo(pdInfo->security.fdeEnabled));
    rows["Secured"] = str(yesNo(pdInfo->security.secured));
    rows["Cryptographic Erase Capable"] = str(yesNo(pdInfo->properties.cryptoEraseCapable));
    rows["Sanitize Support"] = str(drivedecode::sanitizeText(pdInfo->properties.sanitizeSupport));
    rows["Locked"] = str(yesNo(pdInfo->security.locked));
    rows["Needs EKM Attention"] = str(yesNo(pdInfo->security.needsEKMAttention));
    bool eligible = pdInfo->properties.piEligible;
    rows[gOemWording ? "Data Integrity Eligible" : "PI Eligible"] = str(yesNo(eligible));
    if (eligible) {
        rows["Drive is formatted for PI"] = str(yesNo(pdInfo->properties.piFormatted));
        if (pdInfo->properties.piType == 0)
            rows["PI type"] = str("No PI");
        else
            rows["PI type"] = num(pdInfo->properties.piType);
        bool small = pdInfo->blockSize == 0 || pdInfo->blockSize == 512;
        rows["Number of bytes of user data in LBA"] =
            str(small ? std::string("512B") : sizeText(pdInfo->blockSize >> 10));
    }
    rows["Certified"] = str(pdInfo->notCertified == 0 ? "Yes" : "No");
    rows["Wide Port Capable"] = str(yesNo(pdInfo->paths.widePortCapable));

    uint8_t unmapVd = 0;
    uint32_t status = adapter ? adapter->isUnmapVDSupported(&unmapVd) : kPdFailure;
    if (status != 0)
        return status;
    if (unmapVd) {
        uint8_t scsiUnmap = 0;
        adapter->getScsiUnmap(&scsiUnmap);
        rows["Unmap capable"] = str(yesNo(pdInfo->properties.unmapCapable));
        rows["Unmap capable for LDs"] = str(scsiUnmap ? yesNo(pdInfo->properties.unmapCapableForLDs) : "NA");
    }
    return 0;
}

void PdDataQmx::buildPortRows(json::Object* policies) {
    DebugScope scope("PdDataQmx::buildPortRows");
    json::Array ports;
    for (uint8_t i = 0; i < pdInfo->pathCount && i <= 1; ++i) {
        json::Object port;
        port["Port"] = num(i);
        uint8_t speed = 0;
        if (pdInfo->paths.passivePaths & (1u << i)) {
            port["Status"] = str("Passive");
            speed = pdInfo->otherPathLinkSpeed;
        } else {
            port["Status"] = str("Active");
            if (i == 0 || (pdInfo->paths.passivePaths & 0x0F))
                speed = pdInfo->pdLinkSpeed;
            else
                speed = pdInfo->otherPathLinkSpeed;
        }
        port["Linkspeed"] = str(drivedecode::speedName(speed));
        uint64_t address = pdInfo->sasAddr[i];
        if (address == 0 && gOemWording)
            continue;
        char text[32];
        std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(address));
        port[pdInfo->intf.deviceInterface == HX_PD_INTF_NVME ? "WWID" : "SAS address"] = str(text);
        ports.Insert(port);
    }
    (*policies)["Port Information"] = ports;

    if (pdInfo->satBridgeExists) {
        (*policies)["SasSataBridge Vendor"] = str(printableCopy(pdInfo->bridgeVendor, 8));
        (*policies)["SasSataBridge Product Id"] = str(printableCopy(pdInfo->bridgeProductId, 8));
        (*policies)["SasSataBridge Product Revision Level"] =
            str(printableCopy(pdInfo->bridgeProductRevision, 4));
        uint8_t* page = new (std::nothrow) uint8_t[kBridgePageSize];
        if (page) {
            std::memset(page, 0, kBridgePageSize);
            if (getSasSataBridgeVersion(page, pdInfo->deviceId) == 0) {
                (*policies)["SasSataBridge FW Version"] = str(rawCopy(page + 126, 12));
                (*policies)["SasSataBridge BTLDR Version"] = str(rawCopy(page + 138, 12));
                (*policies)["SasSataBridge CFG Version"] = str(rawCopy(page + 150, 8));
            }
            delete[] page;
        }
    }
}
