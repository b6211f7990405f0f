// Configuration pages of the SAS core through one direct command: the PHY
// error-counter page, page headers, a generic page read, and manufacturing
// page 8. Every request is a 31-byte header followed by the page; the whole
// buffer goes to the controller and comes back with the page.
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"
#include "transport/QmxDataProvider.h"

using namespace hxsas;

namespace {
const uint8_t kAccessHeader = 0;
const uint8_t kAccessCurrent = 1;
const uint8_t kAccessNonVolatile = 6;
const uint8_t kExtTypeSasPhy = 0x13;
const uint8_t kPageTypeExtended = 0x0F;

uint8_t* newRequest(uint32_t size) {
    uint8_t* request = new (std::nothrow) uint8_t[size];
    if (request)
        std::memset(request, 0, size);
    return request;
}
} // namespace

// Sends one request; -1 without a data provider.
uint32_t AdapterDataQmx::sendConfigPage(uint8_t* request, uint32_t size) {
    if (!QmxDataProvider::getProvider(255))
        return kAdpFailure;
    return sendSized(HX_DCMD_SAS_CONFIG_PAGE, adpq::mailbox(), request, size, size);
}

namespace {
uint32_t phyPageRequest(uint8_t* request, uint8_t mpi2, uint32_t address, uint8_t highPhy) {
    request[kPageAccess] = kAccessCurrent;
    request[kPageMpi2] = mpi2;
    storeLe16(request + kPageWord4, 28);
    request[kPageExtType] = kExtTypeSasPhy;
    request[kPageNumber] = 1;
    request[kPageType] = kPageTypeExtended;
    storeLe32(request + kPageAddress, address);
    request[kPageHighPhy] = highPhy;
    return kPageHeader + kPhyPageSize;
}
} // namespace

uint32_t AdapterDataQmx::getConfigPageInfo(uint32_t phy, void* page) {
    DebugScope scope("AdapterDataQmx::getConfigPageInfo");
    uint32_t count = 0;
    uint32_t status = getPhyCount(&count);
    if (status != 0)
        return status;
    if (count == 0 || phy >= count || !page)
        return kAdpFailure;
    const uint32_t size = kPageHeader + kPhyPageSize;
    uint8_t* request = newRequest(size);
    if (!request)
        return kAdpFailure;
    bool high = phy >= 8;
    phyPageRequest(request, 0, high ? phy - 8 : phy, high ? 1 : 0);
    status = sendConfigPage(request, size);
    if (status == 0)
        std::memcpy(page, request + kPageHeader, kPhyPageSize);
    delete[] request;
    return status;
}

uint32_t AdapterDataQmx::getConfigPageInfoMPI2(uint32_t phy, void* page) {
    DebugScope scope("AdapterDataQmx::getConfigPageInfoMPI2");
    uint32_t count = 0;
    uint32_t status = getPhyCount(&count);
    if (status != 0)
        return status;
    if (count == 0 || phy >= count || !page)
        return kAdpFailure;
    const uint32_t size = kPageHeader + kPhyPageSize;
    uint8_t* request = newRequest(size);
    if (!request)
        return kAdpFailure;
    phyPageRequest(request, 1, phy, 0);
    status = sendConfigPage(request, size);
    if (status == 0)
        std::memcpy(page, request + kPageHeader, kPhyPageSize);
    delete[] request;
    return status;
}

uint32_t AdapterDataQmx::getConfigPageHeader(uint8_t pageType, uint8_t extType, uint8_t pageNumber,
                                             uint32_t address, void* header) {
    DebugScope scope("AdapterDataQmx::getConfigPageHeader");
    if (!header)
        return kAdpFailure;
    const uint32_t size = kPageHeader + 4;
    uint8_t* request = newRequest(size);
    if (!request)
        return kAdpFailure;
    request[kPageAccess] = kAccessHeader;
    request[kPageMpi2] = 1;
    storeLe16(request + kPageWord4, 28);
    request[kPageExtType] = extType;
    request[kPageNumber] = pageNumber;
    request[kPageType] = pageType;
    storeLe32(request + kPageAddress, address);
    uint32_t status = sendConfigPage(request, size);
    if (status == 0)
        std::memcpy(header, request + kPageHeader, 4);
    delete[] request;
    return status;
}

// Reads a page of the length its header gives into the caller's buffer, at
// most `length` bytes of it.
uint32_t AdapterDataQmx::getConfigPageGeneric(uint32_t pageType, uint32_t extType, uint32_t pageNumber,
                                              uint32_t address, uint8_t nonVolatile, uint32_t* buffer,
                                              uint32_t length) {
    DebugScope scope("AdapterDataQmx::getConfigPageGeneric");
    uint8_t header[4] = {};
    if (!buffer || length == 0 ||
        getConfigPageHeader(static_cast<uint8_t>(pageType), static_cast<uint8_t>(extType),
                            static_cast<uint8_t>(pageNumber), address, header) != 0)
        return kAdpFailure;
    uint32_t pageLength = header[1];
    uint32_t size = kPageHeader + pageLength;
    uint8_t* request = newRequest(size);
    if (!request)
        return kAdpFailure;
    request[kPageAccess] = nonVolatile ? kAccessNonVolatile : kAccessCurrent;
    request[kPageMpi2] = 1;
    storeLe16(request + kPageWord4, 28);
    request[kPageExtType] = static_cast<uint8_t>(extType);
    request[kPageNumber] = static_cast<uint8_t>(pageNumber);
    request[kPageType] = static_cast<uint8_t>(pageType);
    storeLe32(request + kPageAddress, address);
    uint32_t status = sendConfigPage(request, size);
    if (status == 0)
        std::memcpy(buffer, request + kPageHeader, pageLength < length ? pageLength : length);
    delete[] request;
    return status;
}

namespace {
void mfgRequest(uint8_t* request, uint8_t nonVolatile, uint8_t length, uint8_t pageType, uint8_t pageNumber,
                uint32_t address) {
    request[kPageAccess] = nonVolatile ? kAccessNonVolatile : kAccessCurrent;
    request[kPageMpi2] = 1;
    request[kPageLength] = length;
    request[kPageNumber] = pageNumber;
    request[kPageType] = pageType;
    storeLe32(request + kPageAddress, address);
}
} // namespace

// Manufacturing page 8: 48 bytes with one entry, 20 more per further entry
// (the entry count at byte 24 of the page). Other pages are not read.
uint32_t AdapterDataQmx::readManufacturingPage(uint32_t pageType, uint32_t, uint32_t pageNumber,
                                               uint32_t address, uint8_t nonVolatile, void** page,
                                               uint32_t* length) {
    DebugScope scope("AdapterDataQmx::readManufacturingPage");
    if (pageNumber != 8 || !page || !length)
        return kAdpFailure;
    uint32_t size = kPageHeader + kMfgPage8Size;
    uint8_t* request = newRequest(size);
    if (!request)
        return kAdpFailure;
    mfgRequest(request, nonVolatile, kMfgPage8Size, static_cast<uint8_t>(pageType), 8, address);
    uint32_t status = sendConfigPage(request, size);
    if (status != 0) {
        delete[] request;
        return status;
    }
    uint32_t entries = request[kPageHeader + kMfgPage8Count];
    uint32_t pageLength = kMfgPage8Size;
    if (entries > 1) {
        pageLength = kMfgPage8Size + kMfgPage8Entry * (entries - 1);
        delete[] request;
        size = kPageHeader + pageLength;
        request = newRequest(size);
        if (!request)
            return kAdpFailure;
        mfgRequest(request, nonVolatile, static_cast<uint8_t>(pageLength), static_cast<uint8_t>(pageType), 8,
                   address);
        status = sendConfigPage(request, size);
        if (status != 0) {
            delete[] request;
            return status;
        }
    }
    uint8_t* out = new (std::nothrow) uint8_t[pageLength];
    if (!out) {
        delete[] request;
        return kAdpFailure;
    }
    std::memcpy(out, request + kPageHeader, pageLength);
    delete[] request;
    *page = out;
    *length = pageLength;
    return 0;
}

// Writes manufacturing page 8 (page type 9); other pages are not written.
uint32_t AdapterDataQmx::writeManufacturingPage(uint32_t pageType, uint32_t extType, uint32_t pageNumber,
                                                uint32_t address, uint8_t nonVolatile, uint32_t* page,
                                                uint32_t* length) {
    DebugScope scope("AdapterDataQmx::writeManufacturingPage");
    (void)extType;
    if (pageType != 9 || pageNumber != 8 || !page || !length || *length == 0 || *length > 255)
        return kAdpFailure;
    uint32_t size = kPageHeader + *length;
    uint8_t* request = newRequest(size);
    if (!request)
        return kAdpFailure;
    mfgRequest(request, nonVolatile, static_cast<uint8_t>(*length), static_cast<uint8_t>(pageType), 8,
               address);
    std::memcpy(request + kPageHeader, page, *length);
    uint32_t status = sendConfigPage(request, size);
    delete[] request;
    return status;
}
