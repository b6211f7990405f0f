// The topology walk over a scripted SAS domain: which SMP requests it sends,
// which expanders it records, and what it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "base/ByteOrder.h"
#include "commands/enclosure/SasTopology.h"

namespace {

struct Link {
    uint8_t type = 0; // SAS device type of the far end
    uint64_t address = 0;
    uint8_t attachedPhy = 0;
    uint8_t targets = 0; // DISCOVER byte 15
    bool isVirtual = false;
};

struct Expander {
    uint8_t phys = 0;
    std::map<uint8_t, Link> links;
    int discoverStatus = 0;
};

// A domain: drives (device id, address), controller phys, expanders.
class FakeDomain : public TopologyChannel {
public:
    std::vector<std::pair<uint16_t, uint64_t>> drives;
    std::vector<Link> controllerPhys;
    std::map<uint64_t, Expander> expanders;
    std::vector<std::pair<uint64_t, uint8_t>> discovers; // address, phy
    int reportGenerals = 0;

    int readDriveList(uint8_t* buffer, uint32_t length) override {
        storeLe32(buffer + 4, static_cast<uint32_t>(drives.size()));
        for (size_t k = 0; k < drives.size() && 8 + 24 * (k + 1) <= length; ++k) {
            storeLe16(buffer + 8 + 24 * k, drives[k].first);
            storeLe64(buffer + 8 + 24 * k + 8, drives[k].second);
        }
        return 0;
    }
    int readPhyConnections(uint8_t* buffer, uint32_t) override {
        buffer[0] = static_cast<uint8_t>(controllerPhys.size());
        for (size_t i = 0; i < controllerPhys.size(); ++i) {
            uint8_t* entry = buffer + 8 + 16 * i;
            storeLe64(entry, controllerPhys[i].address);
            entry[8] = controllerPhys[i].attachedPhy;
            entry[11] = 0;
            entry[12] = controllerPhys[i].type;
        }
        return 0;
    }
    int sendSmp(uint64_t address, const uint8_t* request, uint32_t, uint8_t* response, uint32_t,
                uint8_t function) override {
        auto it = expanders.find(address);
        if (function == 0) {
            ++reportGenerals;
            if (it != expanders.end())
                response[9] = it->second.phys;
            return 0;
        }
        discovers.push_back({address, request[9]});
        if (it == expanders.end())
            return 4;
        if (it->second.discoverStatus)
            return it->second.discoverStatus;
        auto link = it->second.links.find(request[9]);
        if (link == it->second.links.end())
            return 0;
        response[12] = static_cast<uint8_t>(link->second.type << 4);
        response[15] = link->second.targets;
        for (int b = 0; b < 8; ++b)
            response[24 + b] = static_cast<uint8_t>(link->second.address >> (56 - 8 * b));
        response[32] = link->second.attachedPhy;
        if (link->second.isVirtual)
            response[43] = 0x80;
        return 0;
    }
};

const uint64_t kExpanderA = 0x5000000000000A00ull;
const uint64_t kExpanderB = 0x5000000000000B00ull;
const uint64_t kSes = 0x500000000000E001ull;
const uint8_t kSspTarget = 0x08;
const uint8_t kSspInitiatorOnly = 0x00;

Link toExpander(uint64_t address, uint8_t phy) {
    Link l;
    l.type = 2;
    l.address = address;
    l.attachedPhy = phy;
    return l;
}
Link sesTarget(uint8_t targets, bool isVirtual = true) {
    Link l;
    l.type = 1;
    l.address = kSes;
    l.targets = targets;
    l.isVirtual = isVirtual;
    return l;
}

// Four controller phys to phys 0-3 of expander A, whose phy 7 is virtual.
FakeDomain widePort() {
    FakeDomain d;
    d.drives = {{252, kSes}};
    for (uint8_t i = 0; i < 4; ++i)
        d.controllerPhys.push_back(toExpander(kExpanderA, i));
    d.expanders[kExpanderA].phys = 8;
    d.expanders[kExpanderA].links[7] = sesTarget(kSspTarget);
    return d;
}

TEST(SasTopology, WidePortIsOneExpanderAskedOncePerOtherPhy) {
    FakeDomain d = widePort();
    SasTopology walk(d);
    EXPECT_EQ(0, walk.walk());
    EXPECT_EQ(1, d.reportGenerals);
    ASSERT_EQ(4u, d.discovers.size()); // phys 4-7: the four to the controller are done
    EXPECT_EQ(4, d.discovers.front().second);
    ASSERT_EQ(1, walk.expanderCount());
    const ExpanderEntry* entry = walk.findEnclosure(252);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(kExpanderA, entry->sasAddress);
    EXPECT_EQ(8, entry->phyCount);
}

TEST(SasTopology, VirtualPhyNeedsATarget) {
    const struct {
        const char* name;
        Link link;
        int entries;
    } cases[] = {
        {"an SSP target on a virtual phy", sesTarget(kSspTarget), 1},
        {"an initiator alone", sesTarget(kSspInitiatorOnly), 0},
        {"a target on a physical phy", sesTarget(kSspTarget, false), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDomain d = widePort();
        d.expanders[kExpanderA].links[7] = c.link;
        SasTopology walk(d);
        EXPECT_EQ(0, walk.walk());
        EXPECT_EQ(c.entries, walk.expanderCount());
    }
}

TEST(SasTopology, CascadedExpanderIsWalkedOnceFromTheFirst) {
    FakeDomain d = widePort();
    d.expanders[kExpanderA].links[7] = toExpander(kExpanderB, 0);
    d.expanders[kExpanderB].phys = 4;
    d.expanders[kExpanderB].links[0] = toExpander(kExpanderA, 7);
    d.expanders[kExpanderB].links[3] = sesTarget(kSspTarget);
    SasTopology walk(d);
    EXPECT_EQ(0, walk.walk());
    EXPECT_EQ(2, d.reportGenerals);
    int askedOfA = 0;
    for (auto& sent : d.discovers)
        askedOfA += sent.first == kExpanderA;
    EXPECT_EQ(4, askedOfA); // not again from B's phy 0
    const ExpanderEntry* entry = walk.findEnclosure(252);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(kExpanderB, entry->sasAddress);
    EXPECT_EQ(4, entry->phyCount);
}

TEST(SasTopology, NoExpanderSendsNoSmp) {
    FakeDomain d;
    Link drive;
    drive.type = 1;
    drive.address = 0x5000000000000001ull;
    d.controllerPhys = {drive, Link()};
    SasTopology walk(d);
    EXPECT_EQ(0, walk.walk());
    EXPECT_EQ(0, d.reportGenerals);
    EXPECT_TRUE(d.discovers.empty());
    EXPECT_EQ(0, walk.expanderCount());
}

TEST(SasTopology, RefusalsAndLimits) {
    // DISCOVER refused: its status comes back.
    FakeDomain refused = widePort();
    refused.expanders[kExpanderA].discoverStatus = 4;
    SasTopology first(refused);
    EXPECT_EQ(4, first.walk());
    EXPECT_EQ(0, first.expanderCount());

    // REPORT GENERAL refused: no phys, nothing asked.
    FakeDomain silent = widePort();
    silent.expanders.erase(kExpanderA);
    SasTopology second(silent);
    EXPECT_EQ(0, second.walk());
    EXPECT_TRUE(silent.discovers.empty());

    // A link back to a phy the far node lacks is not written (the node has 2 phys).
    FakeDomain small = widePort();
    small.controllerPhys = {toExpander(kExpanderA, 200)};
    small.expanders[kExpanderA].phys = 2;
    SasTopology third(small);
    EXPECT_EQ(0, third.walk());
    EXPECT_EQ(2u, small.discovers.size());

    // A chain of more expanders than the walk keeps is refused.
    FakeDomain chain;
    chain.controllerPhys = {toExpander(0x5000000000100000ull, 0)};
    for (uint64_t n = 0; n < 140; ++n) {
        Expander& e = chain.expanders[0x5000000000100000ull + n];
        e.phys = 2;
        e.links[0] = toExpander(0x5000000000100000ull + n - 1, 1);
        e.links[1] = toExpander(0x5000000000100000ull + n + 1, 0);
    }
    SasTopology fourth(chain);
    EXPECT_EQ(-1, fourth.walk());
    EXPECT_LE(chain.reportGenerals, 128);
}

} // namespace
