// The topology walk of the IR3 library. One record per expander and per end
// device, linked by 16-bit byte offsets in one buffer: records stop at the
// last offset those can name. Expander PHYs are read with SMP DISCOVER
// through the library's own SMP pass-through; the walk remembers expanders,
// their PHYs and drives it reached, so that wide ports, loops and dual-ported
// drives give one record each.
#include "hbalib/ir3/Ir3Topology.h"

#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Drives.h"
#include "hbalib/ir3/Ir3Passthru.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaTopologyWalk.h"
#include "transport/abi/HxLibRecords.h"
#include "transport/abi/HxPhyRecords.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

enum : uint32_t {
    // The allocation is larger than a 16-bit offset can reach. GetTopologyInfo takes the smaller
    // of this and kOffsetBound, so the walk is limited to 65535 bytes.
    kWorkBufferSize = 145608,
    // Records are named by 16-bit offsets and the total length is 16 bits:
    // the data end at the last byte they can name.
    kOffsetBound = 0xFFFF,
    kNone = HBA_TOPO_NONE,
    // Besides being the room for the response, this places the request: sendSmp puts the request
    // bytes directly behind this many response bytes.
    kSmpResponseLength = 1032,
    kReportGeneralLength = 4,
    kDiscoverLength = 12,
};

typedef HbaTopologyWalk CTopologyDiscovery;

// A DISCOVER or MPI2 device type as a record type.

// The record's protocol flags from a DISCOVER response: initiator bits of
// byte 14 and target bits of byte 15, each from bit 3 down.
uint8_t discoverFlags(const uint8_t* response) {
    // The bit order is reversed between the response and the record. Byte 14 = 0x08 sets bit 0,
    // and byte 15 = 0x02 matches at bit = 2 and sets bit 6, so together they give 0x41.
    uint8_t flags = 0;
    for (uint32_t bit = 0; bit < 4; ++bit) {
        if (response[14] & (0x08 >> bit))
            flags |= static_cast<uint8_t>(1u << bit);
        if (response[15] & (0x08 >> bit))
            flags |= static_cast<uint8_t>(1u << (bit + 4));
    }
    return flags;
}

// An SMP request to an expander through the SMP pass-through: the response
// (kSmpResponseLength bytes) lands at block + QV_SMP_PT_HEADER.
uint32_t sendSmp(CTopologyDiscovery* t, uint64_t address, const uint8_t* request, uint32_t requestLength,
                 uint8_t* block, uint32_t blockSize) {
    // VisitExpander uses one block for all PHYs of an expander, so the previous response has to be
    // cleared before each request.
    std::memset(block, 0, blockSize);
    HbaPut64(block + QV_SMP_PT_SAS_ADDRESS, address);
    HbaPut32(block + QV_SMP_PT_RESPONSE_LENGTH, kSmpResponseLength);
    HbaPut32(block + QV_SMP_PT_REQUEST_LENGTH, requestLength);
    // The request lies behind the response area, so blockSize must be at least QV_SMP_PT_HEADER +
    // kSmpResponseLength + requestLength. Both callers size their blocks by that sum.
    std::memcpy(block + QV_SMP_PT_HEADER + kSmpResponseLength, request, requestLength);
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = QV_PASSTHRU_CMD_TYPE;
    record.cmd = QV_SMP_PASSTHRU;
    record.ctrlId = t->ctrlId;
    record.dataSize = blockSize;
    record.pData = block;
    return SendSMPPassthru(&record);
}

// Asks the expander for its PHY count with REPORT GENERAL. A failed allocation, a failed request
// and a function result other than 0 all give 0, which a caller cannot tell from an expander
// without PHYs.
uint32_t GetExpanderNumPhy(CTopologyDiscovery* t, uint64_t address) {
    QvScope scope("CTopologyDiscovery::GetExpanderNumPhy");
    const uint8_t request[kReportGeneralLength] = {0x40, 0x00, 0, 0};
    uint8_t* block = QvAllocZeroed(QV_SMP_PT_HEADER + kSmpResponseLength + kReportGeneralLength);
    if (!block)
        return 0;
    uint32_t status = sendSmp(t, address, request, sizeof(request), block,
                              QV_SMP_PT_HEADER + kSmpResponseLength + kReportGeneralLength);
    const uint8_t* response = block + QV_SMP_PT_HEADER;
    // Byte 2 is the SMP function result and byte 9 the number of PHYs. The request can succeed
    // while the expander refuses the function, so both are tested. The response points into block
    // and must be read before the block is freed.
    uint32_t numPhys = status == 0 && response[2] == 0 ? response[9] : 0;
    if (status != 0)
        Ir3DebugLog("REPORT GENERAL failed 0x%x", status);
    delete[] block;
    return numPhys;
}

void logLine(const char* text) {
    Ir3DebugLog("%s", text);
}

// What the IR3 library's walk gives the shared record makers.
class Ir3TopoRecords final : public HbaTopoRecordKind {
public:
    uint32_t numPhys(HbaTopologyWalk* t, uint64_t address) const override {
        return GetExpanderNumPhy(t, address);
    }
    void log(const char* text) const override { logLine(text); }
    uint32_t bufferSize() const override { return kWorkBufferSize; }
    bool endOnFailure() const override { return false; }
};

const Ir3TopoRecords kRecords{};

// Walks one expander in two passes. The first reads each PHY not yet visited and has the attached
// devices recorded; the second descends into attached expanders that are still unvisited.
// Expanders are named by buffer offset, and the recursion ends because each one is marked visited
// on entry.
uint32_t VisitExpander(CTopologyDiscovery* t, uint32_t offset) {
    QvScope scope("CTopologyDiscovery::VisitExpander");
    HX_TOPO_EXPANDER* record = HbaTopoExpanderAt(t, offset);
    if (!record)
        return QV_ERR_NULL_POINTER;
    const uint32_t blockSize = QV_SMP_PT_HEADER + kSmpResponseLength + kDiscoverLength;
    uint8_t* block = QvAllocZeroed(blockSize);
    if (!block)
        return QV_ERR_MEMORY_ALLOC;
    uint64_t address = record->sasAddress;
    uint8_t ownType = record->type;
    uint32_t numPhys = record->numPhys;
    if (address == 0) {
        delete[] block;
        return QV_ERR_NULL_POINTER;
    }
    // Marked before any PHY is read, so that a loop in the cabling that leads back here finds this
    // expander visited and does not descend again.
    if (HbaExpanderSlot* slot = HbaTopoSlotOf(t, address))
        slot->visited = 1;
    uint32_t status = 0;
    for (uint32_t p = 0; p < numPhys; ++p) {
        uint8_t visited = HbaTopoIsExpPhyVisited(t, address, p);
        // 0xFF is neither yes nor no: the visited state of this PHY could not be given, and the
        // pass ends with an error.
        if (visited == 0xFF) {
            status = QV_ERR_INVALID_PARAM;
            break;
        }
        if (visited)
            continue;
        uint8_t request[kDiscoverLength] = {0x40, 0x10};
        // DISCOVER reads one PHY at a time, and byte 9 of the request selects it.
        request[9] = static_cast<uint8_t>(p);
        status = sendSmp(t, address, request, sizeof(request), block, blockSize);
        if (status != 0)
            break;
        const uint8_t* response = block + QV_SMP_PT_HEADER;
        if (response[2] != 0)
            continue; // this PHY keeps its entry as it was, unvisited
        // The attached device type sits in bits 4 to 6 of byte 12: 0x20 gives 2. HbaTopoDeviceType
        // then turns it into the type used in records.
        uint8_t type = HbaTopoDeviceType(kRecords, (response[12] >> 4) & 0x07);
        HX_TOPO_EXPANDER_PHY* phy = HbaTopoExpanderPhy(t, offset, p);
        phy->attachedType = type;
        phy->attachedPhy = response[32];
        HbaTopoSetExpanderPhyVisited(t, address, p);
        // The attached SAS address is big-endian in bytes 24 to 31, so it is built up from the
        // most significant byte.
        uint64_t attached = 0;
        for (int i = 0; i < 8; ++i)
            attached = (attached << 8) | response[24 + i];
        uint8_t protocol = discoverFlags(response);
        // Without a record to point at, the PHY's offset is the end of the records at this moment.
        uint32_t target = t->end;
        if (HbaTopoIsExpander(type)) {
            // The last three arguments describe this end of the link: the type of this expander,
            // the PHY being read and the offset of its record.
            target = HbaTopoReachExpander(kRecords, t, attached, type, protocol, response[32], ownType,
                                          static_cast<uint8_t>(p), static_cast<uint16_t>(offset));
        } else if (type == HX_TOPO_END_DEVICE) {
            target = HbaTopoReachEndDevice(kRecords, t, attached, protocol);
            // The marker for no record is not stored as an offset; the current end takes its
            // place.
            if (target == kNone)
                target = t->end;
        }
        HbaTopoExpanderPhy(t, offset, p)->offset = static_cast<uint16_t>(target);
    }
    delete[] block;
    // A request that failed ends the work on this expander before the second pass, so no attached
    // expander is entered from here. The entries filled so far stay in the buffer.
    if (status != 0)
        return status;
    uint32_t result = 0;
    for (uint32_t p = 0; p < numPhys; ++p) {
        HX_TOPO_EXPANDER_PHY* phy = HbaTopoExpanderPhy(t, offset, p);
        if (!phy || !HbaTopoIsExpander(phy->attachedType))
            continue;
        HX_TOPO_EXPANDER* next = HbaTopoExpanderAt(t, phy->offset);
        // Looked up anew for each PHY, because the descent through an earlier PHY may have reached
        // this expander already. With a wide port of four PHYs to one expander, the first descends
        // and the other three find it visited.
        HbaExpanderSlot* slot = next ? HbaTopoSlotOf(t, next->sasAddress) : nullptr;
        if (slot && !slot->visited)
            result = VisitExpander(t, phy->offset);
    }
    return result;
}

// The adapter's PHYs: what each is attached to, from its SAS PHY page 0 and
// the attached device's SAS device page 0.
uint32_t phyConnections(uint32_t ctrlId, HX_PHY_CONNECTION_BLOCK* phys,
                        uint32_t deviceInfo[HX_LINK_MAX_PHYS]) {
    uint8_t* unit = QvAllocZeroed(sizeof(MPI2_CONFIG_PAGE_SASIOUNIT_0) + 8);
    if (!unit)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t length = 0;
    // The buffer is passed by address, so the pointer freed below is whatever unit holds after the
    // call.
    uint32_t status = GetSasIOUnitPage0(ctrlId, &unit, &length);
    if (status != 0) {
        delete[] unit;
        return status;
    }
    uint32_t numPhys = unit[offsetof(MPI2_CONFIG_PAGE_SASIOUNIT_0, NumPhys)];
    uint32_t head = offsetof(MPI2_CONFIG_PAGE_SASIOUNIT_0, PhyData);
    // The count the page claims is trusted only as far as the bytes read hold entries, then capped
    // at the size of the caller's arrays. The test against head keeps the unsigned subtraction
    // from wrapping on a short page.
    uint32_t fit = length > head ? (length - head) / sizeof(MPI2_SAS_IO_UNIT0_PHY_DATA) : 0;
    numPhys = numPhys < fit ? numPhys : fit;
    numPhys = numPhys < HX_LINK_MAX_PHYS ? numPhys : HX_LINK_MAX_PHYS;
    delete[] unit;
    phys->numPhys = numPhys;
    for (uint32_t i = 0; i < numPhys; ++i) {
        uint8_t* phy = QvAllocZeroed(sizeof(MPI2_CONFIG_PAGE_SAS_PHY_0));
        if (!phy)
            return QV_ERR_MEMORY_ALLOC;
        uint32_t got = GetSASPhyPage0(ctrlId, static_cast<uint8_t>(i), &phy);
        // Copied to a local so that the page buffer is freed at one place, before the result is
        // judged.
        MPI2_CONFIG_PAGE_SAS_PHY_0 phyPage;
        std::memcpy(&phyPage, phy, sizeof(phyPage));
        delete[] phy;
        // A PHY that cannot be read or has nothing attached is no error. Its entry keeps SAS
        // address 0, by which walkTopology recognises it.
        if (got != 0 || phyPage.AttachedDevHandle == 0)
            continue;
        uint8_t* device = nullptr;
        got = GetSASDevicePage0(ctrlId, phyPage.AttachedDevHandle, 2, &device);
        if (got == 0 && device) {
            MPI2_CONFIG_PAGE_SAS_DEV_0 page;
            std::memcpy(&page, device, sizeof(page));
            HX_PHY_CONNECTION& entry = phys->phys[i];
            // The page holds the address as two 32-bit words: high 0x50000000 and low 0x00000001
            // give 0x5000000000000001.
            entry.sasAddress = (static_cast<uint64_t>(page.SASAddressHigh) << 32) | page.SASAddressLow;
            entry.attachedPhy = phyPage.AttachedPhyIdentifier;
            entry.typeFlags = static_cast<uint8_t>(page.DeviceInfo & HX_PHY_CONN_TYPE_MASK);
            // The connection entry keeps the type bits alone. The whole word is handed back
            // separately because walkTopology derives the protocol flags from it.
            deviceInfo[i] = page.DeviceInfo;
        }
        delete[] device;
    }
    return 0;
}

// Builds the header and the records in the work buffer, then copies them to the caller. The
// buffers it allocates belong to t and are freed by GetTopologyInfo, which is why the early
// returns free nothing.
uint32_t walkTopology(CTopologyDiscovery* t, QV_LIB_CMD_PARAM* plcp) {
    HX_PHY_CONNECTION_BLOCK phys;
    // The zeroes matter: phyConnections leaves entries untouched for PHYs it could not resolve.
    std::memset(&phys, 0, sizeof(phys));
    uint32_t deviceInfo[HX_LINK_MAX_PHYS] = {};
    uint32_t status = phyConnections(t->ctrlId, &phys, deviceInfo);
    if (status != 0)
        return status;
    t->buffer = new (std::nothrow) uint8_t[kWorkBufferSize]();
    t->m_pPdVisited = new (std::nothrow) HbaPdVisit[HX_PD_LIST_MAX_ENTRIES]();
    if (!t->buffer || !t->m_pPdVisited)
        return QV_ERR_MEMORY_ALLOC;
    HX_TOPO_HEADER* header = reinterpret_cast<HX_TOPO_HEADER*>(t->buffer);
    uint32_t numPhys = phys.numPhys;
    header->type = HX_TOPO_ADAPTER;
    header->numPhys = static_cast<uint8_t>(numPhys);
    // Records start behind the fixed header. The header is at offset 0, which is also the parent
    // offset given for expanders attached straight to the adapter.
    t->end = HX_TOPOLOGY_HEADER_SIZE;
    // The attachments of all adapter PHYs are recorded before any expander is entered.
    for (uint32_t i = 0; i < numPhys; ++i) {
        const HX_PHY_CONNECTION& connection = phys.phys[i];
        HX_TOPO_ADAPTER_PHY& entry = header->phys[i];
        if (connection.sasAddress == 0) {
            entry.attachedType = HX_TOPO_NONE;
            continue;
        }
        entry.attachedPhy = connection.attachedPhy;
        entry.attachedType = HbaTopoDeviceType(kRecords, connection.typeFlags & HX_PHY_CONN_TYPE_MASK);
        uint8_t protocol = HbaTopoProtocolFlags(deviceInfo[i]);
        uint32_t offset = t->end;
        if (HbaTopoIsExpander(entry.attachedType)) {
            offset =
                HbaTopoReachExpander(kRecords, t, connection.sasAddress, entry.attachedType, protocol,
                                     connection.attachedPhy, HX_TOPO_ADAPTER, static_cast<uint8_t>(i), 0);
        } else if (entry.attachedType == HX_TOPO_END_DEVICE) {
            offset = HbaTopoReachEndDevice(kRecords, t, connection.sasAddress, protocol);
            if (offset == kNone)
                offset = t->end;
        }
        entry.offset = static_cast<uint16_t>(offset);
    }
    status = 0;
    for (uint32_t i = 0; i < numPhys; ++i) {
        const HX_TOPO_ADAPTER_PHY& entry = header->phys[i];
        if (phys.phys[i].sasAddress == 0 || !HbaTopoIsExpander(entry.attachedType))
            continue;
        HX_TOPO_EXPANDER* record = HbaTopoExpanderAt(t, entry.offset);
        // The offset is followed only if the record found there carries the address attached to
        // this PHY.
        if (!record || record->sasAddress != phys.phys[i].sasAddress)
            continue;
        HbaExpanderSlot* slot = HbaTopoSlotOf(t, record->sasAddress);
        // Several adapter PHYs can lead to one expander as a wide port; the first of them walks it
        // and the rest skip it.
        if (slot && !slot->visited)
            status = VisitExpander(t, entry.offset);
    }
    uint32_t total = t->end;
    // Must be set before the copy below, since the header goes out with the records.
    header->totalLength = static_cast<uint16_t>(total);
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (total <= plcp->dataSize) {
        std::memcpy(plcp->pData, t->buffer, total);
    } else {
        // A short buffer gets the leading part and the size needed. With 3000 bytes of records and
        // room for 1024, the first 1024 are copied, dataSize becomes 3000 and the call returns
        // QV_ERR_INCORRECT_DATA_SIZE.
        std::memcpy(plcp->pData, t->buffer, plcp->dataSize);
        Ir3DebugLog("Data buffer not large enough: Need:%d  Got:%d", static_cast<int>(total),
                    static_cast<int>(plcp->dataSize));
        status = QV_ERR_INCORRECT_DATA_SIZE;
    }
    plcp->dataSize = total;
    // An error from an expander is returned here after the copy, so the caller may hold usable
    // records along with a non-zero status.
    return status;
}

} // namespace

uint32_t GetTopologyInfo(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetTopologyInfo");
    if (!plcp)
        return QV_ERR_NULL_POINTER;
    CTopologyDiscovery* t = new (std::nothrow) CTopologyDiscovery;
    if (!t)
        return QV_ERR_MEMORY_ALLOC;
    // The cleanup below relies on this: pointers walkTopology never came to set are null, and
    // deleting null does nothing.
    std::memset(t, 0, sizeof(*t));
    t->ctrlId = plcp->ctrlId;
    t->limit = kOffsetBound < kWorkBufferSize ? kOffsetBound : kWorkBufferSize;
    t->pdList =
        static_cast<HX_PD_LIST*>(static_cast<void*>(new (std::nothrow) uint8_t[sizeof(HX_PD_LIST)]()));
    // The drive list is not essential. If it cannot be read, any partial content is wiped and the
    // walk goes on with an empty list; if it could not be allocated, the pointer stays null.
    if (t->pdList && GetPDListIR(t->ctrlId, reinterpret_cast<uint8_t*>(t->pdList), sizeof(HX_PD_LIST)) != 0)
        std::memset(t->pdList, 0, sizeof(HX_PD_LIST));
    uint32_t status = walkTopology(t, plcp);
    delete[] t->buffer;
    // Freed as the byte array it was allocated as, not as an HX_PD_LIST.
    delete[] reinterpret_cast<uint8_t*>(t->pdList);
    delete[] t->m_pPdVisited;
    delete t;
    return status;
}

} // namespace __VEK_PELLIX_IR3__
