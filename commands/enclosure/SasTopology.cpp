// The topology walk: the controller's PHYs first, then every expander once,
// depth first in phy order. Every node is sized before its links are written;
// links to phys a node does not have, more expanders than the registry holds
// and nodes past the buffer or the 16-bit offsets are refused.
#include "commands/enclosure/SasTopology.h"

#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

namespace {

enum : uint32_t {
    kDriveListFirstRead = 32,
    kDriveListHead = 8,
    kDriveEntrySize = 24,
    kDriveListMaxEntries = 256,
    kPhyConnSize = 392,
    kPhyConnEntries = 8,
    kPhyConnEntrySize = 16,
    kRootLinks = 8,
    kMaxOffset = 0xFFFF,
};

enum : uint8_t { kSmpFrame = 0x40, kReportGeneral = 0x00, kDiscover = 0x10 };

uint64_t loadBe64(const uint8_t* at) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | at[i];
    return value;
}

// Protocol bits of a node: 0 SSP initiator, 1 STP initiator, 2 SMP
// initiator, 3 SATA host, 4 SSP target, 5 STP target, 6 SMP target, 7 SATA
// device; each from a bit of the PHY connection entry or the DISCOVER answer.
struct ProtocolBit {
    uint8_t byte;
    uint8_t mask;
    uint8_t flag;
};
const ProtocolBit kPhyConnBits[] = {{12, 0x40, 0x01}, {12, 0x20, 0x02}, {12, 0x10, 0x04}, {13, 0x02, 0x10},
                                    {13, 0x01, 0x20}, {12, 0x80, 0x40}, {12, 0x08, 0x80}};
const ProtocolBit kDiscoverBits[] = {{14, 0x08, 0x01}, {14, 0x04, 0x02}, {14, 0x02, 0x04}, {14, 0x01, 0x08},
                                     {15, 0x08, 0x10}, {15, 0x04, 0x20}, {15, 0x02, 0x40}, {15, 0x01, 0x80}};

template <size_t N> uint8_t packProtocols(const uint8_t* source, const ProtocolBit (&bits)[N]) {
    uint8_t flags = 0;
    for (const ProtocolBit& bit : bits) {
        if (source[bit.byte] & bit.mask)
            flags |= bit.flag;
    }
    return flags;
}

const uint8_t kEnclosureTargets = 0x10 | 0x20 | 0x80; // SSP target, STP target, SATA device

} // namespace

SasTopology::SasTopology(TopologyChannel& channel)
    : channel(channel), table(nullptr), tableCount(0), buffer(nullptr), cursor(0), driveList(nullptr),
      driveCount(0), driveNodes(nullptr), visits(nullptr), visitCount(0), overflow(false) {}

SasTopology::~SasTopology() {
    release();
    delete[] table;
}

void SasTopology::release() {
    DebugScope scope("SasTopology::release");
    delete[] buffer;
    buffer = nullptr;
    delete[] driveList;
    driveList = nullptr;
    delete[] driveNodes;
    driveNodes = nullptr;
    delete[] visits;
    visits = nullptr;
}

uint8_t SasTopology::toTopoType(uint8_t sasDeviceType) {
    DebugScope scope("SasTopology::toTopoType");
    switch (sasDeviceType) {
    case 1:
        return kEndDevice;
    case 2:
        return kEdgeExpander;
    case 3:
        return kFanoutExpander;
    default:
        return kNone;
    }
}

const ExpanderEntry* SasTopology::findEnclosure(uint16_t enclDeviceId) const {
    DebugScope scope("SasTopology::findEnclosure");
    for (int i = 0; i < tableCount; ++i) {
        if (table[i].enclDeviceId == enclDeviceId)
            return &table[i];
    }
    return nullptr;
}

int SasTopology::loadDriveList() {
    DebugScope scope("SasTopology::loadDriveList");
    uint8_t head[kDriveListFirstRead] = {};
    int status = channel.readDriveList(head, sizeof(head));
    if (status != 0)
        return scope.exit(status);
    uint32_t count = loadLe32(head + 4);
    if (count > kDriveListMaxEntries)
        count = kDriveListMaxEntries;
    uint32_t length = kDriveListHead + kDriveEntrySize * count;
    driveList = new (std::nothrow) uint8_t[length]();
    if (!driveList)
        return scope.exit(-1);
    status = channel.readDriveList(driveList, length);
    if (status != 0) {
        delete[] driveList;
        driveList = nullptr;
        return scope.exit(status);
    }
    // The entries the buffer holds, whatever the answer claims.
    uint32_t claimed = loadLe32(driveList + 4);
    driveCount = claimed < count ? claimed : count;
    return scope.exit(0);
}

uint16_t SasTopology::getDeviceIdBySas(uint64_t sasAddress) const {
    DebugScope scope("SasTopology::getDeviceIdBySas");
    for (uint32_t k = 0; k < driveCount; ++k) {
        const uint8_t* entry = driveList + kDriveListHead + kDriveEntrySize * k;
        if (loadLe64(entry + 8) == sasAddress || loadLe64(entry + 16) == sasAddress)
            return loadLe16(entry);
    }
    return kNoDevice;
}

uint32_t SasTopology::newNode(uint32_t size) {
    DebugScope scope("SasTopology::newNode");
    if (cursor > kMaxOffset || cursor + size > kBufferSize) {
        overflow = true;
        return kNoNode;
    }
    uint32_t node = cursor;
    cursor += size;
    return node;
}

SasTopology::ExpanderVisit* SasTopology::findVisit(uint64_t sasAddress) {
    DebugScope scope("SasTopology::findVisit");
    for (uint32_t i = 0; i < visitCount; ++i) {
        if (visits[i].sasAddress == sasAddress)
            return &visits[i];
    }
    return nullptr;
}

void SasTopology::markExpanderPhyDone(uint8_t phy, uint64_t sasAddress) {
    DebugScope scope("SasTopology::markExpanderPhyDone");
    ExpanderVisit* visit = findVisit(sasAddress);
    if (visit && phy < kMaxExpanderPhys)
        visit->phyDone[phy] = 1;
}

bool SasTopology::isExpanderPhyDone(uint64_t sasAddress, uint8_t phy) {
    DebugScope scope("SasTopology::isExpanderPhyDone");
    ExpanderVisit* visit = findVisit(sasAddress);
    return visit && phy < kMaxExpanderPhys && visit->phyDone[phy] == 1;
}

uint8_t SasTopology::getExpanderPhyCount(uint64_t sasAddress) {
    DebugScope scope("SasTopology::getExpanderPhyCount");
    uint8_t request[4] = {kSmpFrame, kReportGeneral, 0, 0};
    uint8_t* response = new (std::nothrow) uint8_t[kSmpResponseSize]();
    if (!response)
        return 0;
    // A refused request leaves the zeroed answer: no phys to ask.
    channel.sendSmp(sasAddress, request, sizeof(request), response, kSmpResponseSize, kReportGeneral);
    uint8_t count = response[9];
    delete[] response;
    debugLog(4, "SasTopology::getExpanderPhyCount phys=%d", count);
    return count;
}

uint32_t SasTopology::findOrAddExpander(uint64_t sasAddress, bool* isNew) {
    DebugScope scope("SasTopology::findOrAddExpander");
    *isNew = false;
    if (ExpanderVisit* visit = findVisit(sasAddress))
        return visit->node;
    if (visitCount >= kMaxExpanders) {
        overflow = true;
        return kNoNode;
    }
    // The node's size comes first, so that every link written lies inside it.
    uint8_t phys = getExpanderPhyCount(sasAddress);
    uint32_t node = newNode(kExpanderHead + kLinkSize * phys);
    if (node == kNoNode)
        return kNoNode;
    ExpanderVisit& visit = visits[visitCount++];
    std::memset(&visit, 0, sizeof(visit));
    visit.node = node;
    visit.sasAddress = sasAddress;
    buffer[node + 1] = phys;
    storeLe64(buffer + node + 8, sasAddress);
    *isNew = true;
    return node;
}

uint32_t SasTopology::getDriveNode(uint64_t sasAddress, bool* isNew) {
    DebugScope scope("SasTopology::getDriveNode");
    *isNew = false;
    uint32_t k = 0;
    while (k < driveCount) {
        const uint8_t* entry = driveList + kDriveListHead + kDriveEntrySize * k;
        if (loadLe64(entry + 8) == sasAddress || loadLe64(entry + 16) == sasAddress)
            break;
        ++k;
    }
    if (k < driveCount && driveNodes[k] != kNoNode)
        return driveNodes[k];
    uint32_t node = newNode(kEndDeviceSize);
    if (node == kNoNode)
        return kNoNode;
    if (k < driveCount)
        driveNodes[k] = node;
    *isNew = true;
    return node;
}

void SasTopology::addEndDeviceAddress(uint32_t node, uint64_t sasAddress) {
    DebugScope scope("SasTopology::addEndDeviceAddress");
    uint8_t count = buffer[node + 1];
    if (count >= 2)
        return; // two paths at most
    storeLe64(buffer + node + 12 + 16 * count, sasAddress);
    buffer[node + 1] = static_cast<uint8_t>(count + 1);
}

uint8_t* SasTopology::expanderLink(uint32_t node, uint32_t phy) {
    DebugScope scope("SasTopology::expanderLink");
    if (phy >= buffer[node + 1])
        return nullptr;
    return buffer + node + kExpanderHead + kLinkSize * phy;
}

int SasTopology::walk() {
    DebugScope scope("SasTopology::walk");
    release();
    delete[] table;
    table = nullptr;
    tableCount = 0;
    cursor = 0;
    driveCount = 0;
    visitCount = 0;
    overflow = false;
    int status = loadDriveList();
    if (status != 0)
        return scope.exit(status);
    table = new (std::nothrow) ExpanderEntry[kMaxExpanders]();
    visits = new (std::nothrow) ExpanderVisit[kMaxExpanders]();
    if (!table || !visits) {
        release();
        return scope.exit(-1);
    }
    uint8_t phyConn[kPhyConnSize] = {};
    status = channel.readPhyConnections(phyConn, sizeof(phyConn));
    if (status != 0) {
        release();
        return scope.exit(status);
    }
    buffer = new (std::nothrow) uint8_t[kBufferSize]();
    driveNodes = new (std::nothrow) uint32_t[driveCount ? driveCount : 1];
    if (!buffer || !driveNodes) {
        release();
        return scope.exit(-1);
    }
    for (uint32_t k = 0; k < driveCount; ++k)
        driveNodes[k] = kNoNode;
    uint8_t phyCount = phyConn[0] < kMaxControllerPhys ? phyConn[0] : uint8_t(kMaxControllerPhys);
    buffer[0] = kController;
    buffer[7] = phyCount;
    cursor = kRootSize;
    for (uint32_t i = 0; i < phyCount; ++i) {
        uint8_t* link = buffer + kRootLinks + kLinkSize * i;
        const uint8_t* entry = phyConn + kPhyConnEntries + kPhyConnEntrySize * i;
        uint64_t address = loadLe64(entry);
        link[1] = kNone;
        if (entry[11] == 0xFF && address == 0) {
            link[4] |= 0x01; // no connector, nothing attached
            continue;
        }
        if (address == 0)
            continue;
        link[0] = entry[8];
        link[1] = toTopoType(entry[12] & 0x07);
        bool isNew = false;
        uint32_t node = kNoNode;
        if (link[1] == kEndDevice) {
            node = getDriveNode(address, &isNew);
            if (node == kNoNode) {
                link[1] = kNone;
                continue;
            }
            if (isNew) {
                buffer[node] = kEndDevice;
                storeLe16(buffer + node + 2, getDeviceIdBySas(address));
                buffer[node + 4] = packProtocols(entry, kPhyConnBits);
            }
            addEndDeviceAddress(node, address);
        } else if (link[1] == kEdgeExpander || link[1] == kFanoutExpander) {
            node = findOrAddExpander(address, &isNew);
            if (node == kNoNode) {
                link[1] = kNone;
                continue;
            }
            if (isNew) {
                buffer[node] = link[1];
                buffer[node + 4] = packProtocols(entry, kPhyConnBits);
            }
            if (uint8_t* back = expanderLink(node, entry[8])) {
                back[0] = kController;
                back[1] = static_cast<uint8_t>(i);
                storeLe16(back + 4, 0);
            }
            markExpanderPhyDone(entry[8], address);
        } else {
            continue;
        }
        storeLe16(link + 2, static_cast<uint16_t>(node));
    }
    for (uint32_t i = 0; i < phyCount; ++i) {
        const uint8_t* link = buffer + kRootLinks + kLinkSize * i;
        const uint8_t* entry = phyConn + kPhyConnEntries + kPhyConnEntrySize * i;
        if (loadLe64(entry) == 0 || (link[1] != kEdgeExpander && link[1] != kFanoutExpander))
            continue;
        uint32_t node = loadLe16(link + 2);
        ExpanderVisit* visit = findVisit(loadLe64(buffer + node + 8));
        if (visit && !visit->visited)
            status = walkExpander(node, 1);
    }
    storeLe16(buffer + 2, static_cast<uint16_t>(cursor));
    release();
    if (overflow && status == 0)
        status = -1;
    return scope.exit(status);
}

int SasTopology::walkExpander(uint32_t node, uint32_t depth) {
    DebugScope scope("SasTopology::walkExpander");
    int status = 0;
    uint64_t address = loadLe64(buffer + node + 8);
    ExpanderVisit* self = findVisit(address);
    if (!self)
        return scope.exit(-1);
    self->visited = true;
    uint8_t phys = buffer[node + 1];
    for (uint32_t p = 0; p < phys; ++p) {
        if (isExpanderPhyDone(address, static_cast<uint8_t>(p)))
            continue;
        uint8_t request[12] = {kSmpFrame, kDiscover};
        request[9] = static_cast<uint8_t>(p);
        uint8_t* response = new (std::nothrow) uint8_t[kSmpResponseSize]();
        if (!response)
            return scope.exit(-1);
        int sent = channel.sendSmp(address, request, sizeof(request), response, kSmpResponseSize, kDiscover);
        if (sent != 0) {
            delete[] response;
            CtMessage::print(0x1, "Return Code:");
            CtMessage::print(0x3, sent);
            return scope.exit(sent);
        }
        uint8_t* link = expanderLink(node, p);
        link[0] = toTopoType(response[12] >> 4);
        link[1] = response[32];
        markExpanderPhyDone(static_cast<uint8_t>(p), address);
        uint64_t attached = loadBe64(response + 24);
        bool isNew = false;
        uint32_t far = kNoNode;
        if (link[0] == kEdgeExpander || link[0] == kFanoutExpander) {
            far = findOrAddExpander(attached, &isNew);
            if (far != kNoNode) {
                if (isNew) {
                    buffer[far] = link[0];
                    buffer[far + 4] = packProtocols(response, kDiscoverBits);
                }
                if (uint8_t* back = expanderLink(far, response[32])) {
                    back[0] = buffer[node];
                    back[1] = static_cast<uint8_t>(p);
                    storeLe16(back + 4, static_cast<uint16_t>(node));
                }
            }
        } else if (link[0] == kEndDevice) {
            far = getDriveNode(attached, &isNew);
            if (far != kNoNode && isNew) {
                uint16_t deviceId = getDeviceIdBySas(attached);
                buffer[far] = kEndDevice;
                storeLe16(buffer + far + 2, deviceId);
                buffer[far + 4] = packProtocols(response, kDiscoverBits);
                bool virtualPhy = (response[43] & 0x80) != 0;
                if (virtualPhy && (buffer[far + 4] & kEnclosureTargets) && tableCount < int(kMaxExpanders)) {
                    storeLe16(buffer + node + 16, deviceId);
                    table[tableCount].sasAddress = address;
                    table[tableCount].enclDeviceId = deviceId;
                    table[tableCount].phyCount = phys;
                    ++tableCount;
                }
            }
            if (far != kNoNode)
                addEndDeviceAddress(far, attached);
        }
        delete[] response;
        if (far != kNoNode)
            storeLe16(link + 4, static_cast<uint16_t>(far));
        else
            link[0] = kNone;
    }
    for (uint32_t p = 0; p < phys; ++p) {
        const uint8_t* link = expanderLink(node, p);
        if (link[0] != kEdgeExpander && link[0] != kFanoutExpander)
            continue;
        uint32_t far = loadLe16(link + 4);
        ExpanderVisit* visit = findVisit(loadLe64(buffer + far + 8));
        if (visit && !visit->visited)
            status = walkExpander(far, depth + 1);
    }
    return scope.exit(status);
}
