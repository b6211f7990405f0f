// The SAS domain behind a RAID controller, walked with SMP REPORT GENERAL and
// DISCOVER from the controller's PHY connections: a tree of nodes in one
// buffer (controller, expanders, end devices) and, as its result, the table of
// the expanders that carry an enclosure services target on a virtual phy.
#pragma once
#include <cstddef>
#include <cstdint>

// What the walk sends; the command answers it through the controller.
class TopologyChannel {
public:
    virtual ~TopologyChannel() {}
    // HX_DCMD_PD_GET_LIST into a zeroed buffer of `length` bytes.
    virtual int readDriveList(uint8_t* buffer, uint32_t length) = 0;
    // HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS into a zeroed 392-byte buffer.
    virtual int readPhyConnections(uint8_t* buffer, uint32_t length) = 0;
    // One SMP request to the expander into a zeroed response buffer.
    virtual int sendSmp(uint64_t sasAddress, const uint8_t* request, uint32_t requestLength,
                        uint8_t* response, uint32_t responseLength, uint8_t function) = 0;
};

struct ExpanderEntry {
    uint64_t sasAddress;
    uint16_t enclDeviceId; // the enclosure services target behind a virtual phy
    uint16_t phyCount;     // 0-255
};

class SasTopology {
public:
    enum : uint32_t {
        kMaxExpanders = 128,
        kMaxExpanderPhys = 128,
        kMaxControllerPhys = 24,
        kBufferSize = 147144,
        kRootSize = 200,
        kExpanderHead = 28,
        kLinkSize = 8,
        kEndDeviceSize = 44,
        kSmpResponseSize = 1032,
        kNoDevice = 255,
    };
    // Node types of the tree and of a link's far end.
    enum : uint8_t { kNone = 0, kController = 1, kEdgeExpander = 2, kFanoutExpander = 3, kEndDevice = 4 };

    explicit SasTopology(TopologyChannel& channel);
    ~SasTopology();
    SasTopology(const SasTopology&) = delete;
    SasTopology& operator=(const SasTopology&) = delete;

    // 0, a firmware status, or -1 (no memory; a topology past the walk's limits).
    int walk();

    int expanderCount() const { return tableCount; }
    const ExpanderEntry* expanders() const { return table; }
    // The entry of the enclosure's expander, or null.
    const ExpanderEntry* findEnclosure(uint16_t enclDeviceId) const;

    // SAS device type (1 end device, 2 edge, 3 fanout) as a node type.
    static uint8_t toTopoType(uint8_t sasDeviceType);

private:
    struct ExpanderVisit {
        uint32_t node; // offset of the node in the buffer
        uint64_t sasAddress;
        uint8_t phyDone[kMaxExpanderPhys];
        bool visited;
    };

    int loadDriveList();
    int walkExpander(uint32_t node, uint32_t depth);
    uint8_t getExpanderPhyCount(uint64_t sasAddress);
    // The node offset of the expander: its registered node, or a new one of
    // `phyCount` phys at the cursor. kNoNode when no room is left.
    uint32_t findOrAddExpander(uint64_t sasAddress, bool* isNew);
    uint32_t getDriveNode(uint64_t sasAddress, bool* isNew);
    uint32_t newNode(uint32_t size);
    uint16_t getDeviceIdBySas(uint64_t sasAddress) const;
    ExpanderVisit* findVisit(uint64_t sasAddress);
    void markExpanderPhyDone(uint8_t phy, uint64_t sasAddress);
    bool isExpanderPhyDone(uint64_t sasAddress, uint8_t phy);
    // Link `phy` of an expander node; null when the node has no such phy.
    uint8_t* expanderLink(uint32_t node, uint32_t phy);
    void addEndDeviceAddress(uint32_t node, uint64_t sasAddress);
    void release();

    enum : uint32_t { kNoNode = 0xFFFFFFFFu };

    TopologyChannel& channel;
    ExpanderEntry* table; // kMaxExpanders entries, owned
    int tableCount;
    uint8_t* buffer;    // the tree, during the walk
    uint32_t cursor;    // next free byte of the buffer
    uint8_t* driveList; // the drive list, during the walk
    uint32_t driveCount;
    uint32_t* driveNodes; // node offset per drive-list entry, kNoNode when none
    ExpanderVisit* visits;
    uint32_t visitCount;
    bool overflow; // a node or an expander did not fit
};
