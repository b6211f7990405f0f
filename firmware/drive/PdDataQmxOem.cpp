// OEM identification of drives and enclosures: the OEM customer's vendor and
// product identifiers in the drive's identify or inquiry data, and the FRU,
// serial and zoning data that such drives and enclosures carry.
#include <cstring>
#include <string>

#include "firmware/drive/PdDataQmx.h"
#include "output/DebugLog.h"
#include "transport/QmxDataProvider.h"

namespace {

enum : uint32_t { kInquirySize = 256, kSasFruSize = 12, kSataFruSize = 8, kSerialMax = 250 };

// The comparison lists. Two SATA entries are also SAS vendors; the third is the
// enclosure vendor.
const char* const kSasVendors[] = {"MORVAT", "MRVT", "MVSTOR", "MVDATA"};
const char* const kSataVendors[] = {"MORVAT", "MRVT", "MVENCL"};
const char* const kEnclosureVendor = "MVENCL";
const char* const kEnclosureModels[] = {"MV-JBOD12", "MV-JBOD24"};

template <size_t N> bool listed(const char* const (&list)[N], const std::string& name) {
    for (const char* entry : list) {
        if (name == entry)
            return true;
    }
    return false;
}

// `count` bytes as text, trimmed of blanks at both ends.
std::string trimmed(const uint8_t* bytes, size_t count) {
    char text[64];
    std::memset(text, 0, sizeof(text));
    std::memcpy(text, bytes, count < sizeof(text) - 1 ? count : sizeof(text) - 1);
    return std::string(PdDataQmx::trimSpaces(text));
}

// An ATA string of `count` bytes with the two bytes of each word exchanged.
std::string ataText(const uint8_t* identify, size_t from, size_t count) {
    uint8_t swapped[16];
    std::memset(swapped, 0, sizeof(swapped));
    for (size_t i = 0; i + 1 < count && i + 1 < sizeof(swapped); i += 2) {
        swapped[i] = identify[from + i + 1];
        swapped[i + 1] = identify[from + i];
    }
    return trimmed(swapped, count);
}

} // namespace

// The interface's second parameter is a 32-bit number, which cannot carry a
// buffer address in the 64-bit build: through it only the answer is given.
uint32_t PdDataQmx::checkifMORVATdrive(uint8_t* result, uint32_t value) {
    (void)value;
    return checkOemDrive(result, nullptr);
}

uint32_t PdDataQmx::checkOemDrive(uint8_t* result, uint8_t* fru) {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::checkifMORVATdrive) ", logDeviceId());
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!result)
        return kPdFailure;
    *result = 0;
    if (pdInfo->intf.deviceInterface == HX_PD_INTF_SATA && pdInfo->satBridgeExists == 0) {
        uint8_t identify[512];
        std::memset(identify, 0, sizeof(identify));
        status = getSATAIdentifyData(identify);
        if (status != 0)
            return status;
        std::string name1 = ataText(identify, 88, 6);
        std::string name2 = ataText(identify, 90, 4);
        debugLog(4, "SATA Drive  driveName=%s dribeName1=%s", name1.c_str(), name2.c_str());
        if (listed(kSataVendors, name1) || listed(kSataVendors, name2)) {
            *result = 1;
            if (fru) {
                for (uint32_t i = 0; i < kSataFruSize; i += 2) {
                    fru[i] = identify[74 + i + 1];
                    fru[i + 1] = identify[74 + i];
                }
            }
            debugLog(4, "got SATA Drive  fruData");
        }
        return 0;
    }
    if (!QmxDataProvider::getProvider(255))
        return kPdFailure;
    uint8_t inquiry[kInquirySize];
    std::memset(inquiry, 0, sizeof(inquiry));
    const uint8_t cdb[6] = {0x12, 0x00, 0x00, 0x00, 0xFF, 0x00};
    status =
        sendDriveScsi(cdb, sizeof(cdb), inquiry, sizeof(inquiry), 0, static_cast<uint8_t>(pdInfo->deviceId));
    if (status != 0)
        return status;
    std::string vendor = trimmed(inquiry + 8, 8);
    debugLog(4, "SAS Drive  driveName=%s", vendor.c_str());
    if (listed(kSasVendors, vendor)) {
        *result = 1;
        if (fru)
            std::memcpy(fru, inquiry + 114, kSasFruSize);
        debugLog(4, "got SAS Drive fruInfo");
    }
    return 0;
}

uint32_t PdDataQmx::checkifMORVATEnclosure(uint8_t* qualified, uint8_t* serial, uint8_t* field3, uint8_t* fru,
                                           uint8_t* esm, uint8_t* zoning) {
    debugLog(3, "Encl deviceID=%d (PdDataQmx::checkifMORVATEnclosure) ", logDeviceId());
    if (qualified)
        *qualified = 0;
    if (!QmxDataProvider::getProvider(255) || getHxPdInfo() != 0)
        return kPdFailure;
    uint8_t target = static_cast<uint8_t>(pdInfo->deviceId);
    uint8_t inquiry[kInquirySize];
    std::memset(inquiry, 0, sizeof(inquiry));
    const uint8_t standard[6] = {0x12, 0x00, 0x00, 0x00, 0xFF, 0x00};
    uint32_t status = sendDriveScsi(standard, sizeof(standard), inquiry, sizeof(inquiry), 0, target);
    if (status != 0) {
        debugLog(4, "Failed in first Inquiry commnad with retcode=%d", static_cast<int>(status));
        return status;
    }
    if (zoning)
        std::memset(zoning, 0, 4);
    std::string vendor = trimmed(inquiry + 8, 8);
    std::string product = trimmed(inquiry + 16, 16);
    debugLog(4, "    VendorId is %s and Product Id is %s\n", vendor.c_str(), product.c_str());
    if (vendor == kEnclosureVendor && listed(kEnclosureModels, product)) {
        if (serial)
            std::memcpy(serial, inquiry + 36, 8);
        uint8_t page[kInquirySize];
        std::memset(page, 0, sizeof(page));
        const uint8_t page01[6] = {0x12, 0x01, 0x01, 0x00, 0xFF, 0x00};
        status = sendDriveScsi(page01, sizeof(page01), page, sizeof(page), 0, target);
        // A check condition delivers nothing: a page that does not name itself was not read.
        if (status == 0 && page[1] != 0x01)
            status = kPdFailure;
        if (status != 0) {
            debugLog(4, "Failed in second Inquiry commnad with retcode=%d", static_cast<int>(status));
            return status;
        }
        if (qualified)
            *qualified = 1;
        if (field3)
            std::memcpy(field3, page + 5, 3);
        if (fru)
            std::memcpy(fru, page + 8, 8);
        if (esm)
            std::memcpy(esm, page + 26, 6);
        std::memset(page, 0, sizeof(page));
        const uint8_t pageC3[6] = {0x12, 0x01, 0xC3, 0x00, 0xFF, 0x00};
        status = sendDriveScsi(pageC3, sizeof(pageC3), page, sizeof(page), 0, target);
        if (status == 0 && page[1] != 0xC3)
            status = kPdFailure;
        if (status != 0) {
            debugLog(4, "Failed in third Inquiry commnad with retcode=%d", static_cast<int>(status));
            return status;
        }
        if (zoning)
            std::memcpy(zoning, page + 8, 4);
        return 0;
    }
    debugLog(4, "VendorID and Product ID didnt match");
    if (!isDrivePageSupported(0x80))
        return kPdFailure;
    uint8_t page[kInquirySize];
    std::memset(page, 0, sizeof(page));
    const uint8_t page80[6] = {0x12, 0x01, 0x80, 0x00, 0x1C, 0x00};
    status = sendDriveScsi(page80, sizeof(page80), page, 0x1C, 0, target);
    if (status == 0 && serial && page[1] == 0x80) {
        // The page length, bounded by the 28 bytes asked for and the caller's buffer.
        uint32_t length = page[3];
        if (length > 0x1C - 4)
            length = 0x1C - 4;
        if (length > kSerialMax - 1)
            length = kSerialMax - 1;
        std::memcpy(serial, page + 4, length);
    }
    return status;
}
