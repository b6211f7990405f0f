// The manager registry, the two factories, the element bases and RmCfg.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "firmware/config/QmxData.h"
#include "model/RaidFactories.h"
#include "tests/model/ModelFakes.h"

using namespace modeltest;

namespace {

// The manager registry is process-wide and has 32 places, so each test empties it for the next
// one.
class RegistryTest : public ::testing::Test {
protected:
    void TearDown() override { RaidManager::releaseAll(); }
};

TEST_F(RegistryTest, OneManagerPerControllerAndANewOneAfterRelease) {
    World first(0);
    World second(1);
    RaidManager* a = RaidManager::getInstance(&first.controller);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(RaidManager::getInstance(&first.controller), a);
    RaidManager* b = RaidManager::getInstance(&second.controller);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getController(), &first.controller);

    // This ends the managers behind a and b. The new pointer is not compared with the old one,
    // since the freed address may be used again.
    RaidManager::releaseAll();
    RaidManager* again = RaidManager::getInstance(&first.controller);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getController(), &first.controller);
}

TEST_F(RegistryTest, NoDataObjectGivesNoManager) {
    // No world, and the firmware layer's list-cache table is full: every
    // creator answers null.
    std::vector<std::unique_ptr<FakeController>> others;
    // Takes every place of the list-cache table with controllers numbered from 100 up. The asserts
    // make sure that the table is full through these entries before the stray controller is tried.
    for (uint8_t i = 0; i < QmxData::kMaxInstances; ++i) {
        others.emplace_back(new FakeController(100 + i));
        ASSERT_NE(QmxData::getInstance(others.back().get()), nullptr);
    }
    FakeController stray(9);
    EXPECT_EQ(QmxData::getInstance(&stray), nullptr);
    EXPECT_EQ(RaidManager::getInstance(&stray), nullptr);
    // The table outlives the test, so the places must be given back or later tests could not get a
    // data object. Releasing a controller that has no entry, as below, answers -1.
    for (auto& other : others)
        EXPECT_EQ(QmxData::releaseInstance(other.get()), 0);
    EXPECT_EQ(QmxData::releaseInstance(&stray), -1);
}

TEST_F(RegistryTest, TheRegistryHoldsThirtyTwoManagers) {
    std::vector<std::unique_ptr<World>> worlds;
    // Makes one world more than the registry holds. World 32, the 33rd, is refused with null until
    // releaseAll() frees the places, and then the same controller gets its manager.
    for (uint8_t i = 0; i < 33; ++i)
        worlds.emplace_back(new World(i));
    for (uint8_t i = 0; i < 32; ++i)
        ASSERT_NE(worlds[i]->manager(), nullptr) << "controller " << int(i);
    EXPECT_EQ(worlds[32]->manager(), nullptr);
    // The 32 registered ones are still found.
    EXPECT_EQ(worlds[31]->manager(), worlds[31]->manager());
    RaidManager::releaseAll();
    EXPECT_NE(worlds[32]->manager(), nullptr);
}

// A creator that declines whatever it is offered, so that the factory has to try the next one.
RaidElement* nullCreator(RaidElementData*, Controller*) {
    return nullptr;
}

// Wraps Span::create() in the signature that the factory's creators share, with the base class as
// the return type.
RaidElement* spanCreator(RaidElementData* data, Controller* controller) {
    return Span::create(data, controller);
}

TEST_F(RegistryTest, ElementFactoryCreatesFacadesOfTheirOwnKindOnly) {
    World world;
    ASSERT_NE(world.manager(), nullptr); // first call registers the creators
    Controller* c = &world.controller;
    RaidElementFactory* factory = RaidElementFactory::getInstance();

    FakeSpanData* spanData = new FakeSpanData(c, 10, 20);
    // A refused data object is not taken over or deleted, which is why the same spanData can be
    // used for the span on the next line.
    EXPECT_EQ(factory->create(kElementAdapter, spanData, c), nullptr); // wrong kind: nothing made
    RaidElement* span = factory->create(kElementSpan, spanData, c);
    ASSERT_NE(span, nullptr);
    EXPECT_NE(dynamic_cast<Span*>(span), nullptr);
    delete span; // and the data object with it

    // The facades come back as RaidElement pointers, so dynamic_cast proves which class was really
    // made, and deleting through the base also frees the data object passed in.
    RaidElement* array = factory->create(kElementArray, new FakeArrayData(c, 100, 1), c);
    EXPECT_NE(dynamic_cast<ArrayHmg*>(array), nullptr);
    delete array;
    RaidElement* group = factory->create(kElementDiskGroup, new DgData(c, new DiskGroupId(0)), c);
    EXPECT_NE(dynamic_cast<DiskGroup*>(group), nullptr);
    delete group;
    RaidElement* adapter = factory->create(kElementAdapter, new FakeAdapterData(c, &world.adapter), c);
    EXPECT_NE(dynamic_cast<Adapter*>(adapter), nullptr);
    delete adapter;

    EXPECT_EQ(factory->create(kElementPhysicalDevice, nullptr, c), nullptr);
    EXPECT_EQ(factory->create(7, spanData, c), nullptr);  // no creator of that type
    EXPECT_EQ(factory->create(16, spanData, c), nullptr); // beyond the table
}

TEST_F(RegistryTest, TheFirstNonNullCreatorWins) {
    RaidElementFactory* factory = RaidElementFactory::getInstance();
    // A null pointer that lends makeFunctor() its type.
    RaidElementCreator* kind = nullptr;
    // The creators of a type are tried in the order they were registered. The first returns null
    // for type 9, so the second one makes the span.
    factory->registerCreator(9, makeFunctor(kind, &nullCreator));
    factory->registerCreator(9, makeFunctor(kind, &spanCreator));
    factory->registerCreator(20, makeFunctor(kind, &spanCreator)); // refused
    FakeController c;
    RaidElement* made = factory->create(9, new FakeSpanData(&c, 0, 0), &c);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<Span*>(made), nullptr);
    delete made;
    // A data object on the stack will do here, because no facade is made that would later delete
    // it.
    FakeSpanData data(&c, 0, 0);
    EXPECT_EQ(factory->create(20, &data, &c), nullptr);
}

// Data object and identity that record their own deletion.
struct DeletionFlags {
    // The flags live outside the tracked objects, so they can still be read after those have been
    // deleted.
    bool data = false;
    bool id = false;
};

// The base holds this object by its own type, so the flag is set only if the deletion goes through
// a virtual destructor.
class TrackedId : public PhysicalDeviceId {
public:
    explicit TrackedId(DeletionFlags* flags) : flags(flags) {}
    ~TrackedId() override { flags->id = true; }
    DeletionFlags* flags;
};

class TrackedPd : public StubPdData {
public:
    // Hands the identity to the base class, which owns it. The test expects the deletion to run
    // from the facade to this data object and on to the identity.
    TrackedPd(DeletionFlags* flags) : StubPdData(nullptr, new TrackedId(flags)), flags(flags) {}
    ~TrackedPd() override { flags->data = true; }
    DeletionFlags* flags;
};

TEST(ElementsTest, AFacadeDeletesItsDataAndTheDataItsIdentity) {
    DeletionFlags flags;
    RaidElement* drive = PhysicalDevice::create(new TrackedPd(&flags), nullptr);
    ASSERT_NE(drive, nullptr);
    EXPECT_NE(drive->getId(), nullptr);
    delete drive;
    EXPECT_TRUE(flags.data);
    EXPECT_TRUE(flags.id);

    EXPECT_EQ(PhysicalDevice::create(nullptr, nullptr), nullptr);
    EXPECT_EQ(Spare::create(nullptr, nullptr), nullptr);
    EXPECT_EQ(Span::create(nullptr, nullptr), nullptr);
    // A facade can be built without data by its constructor, though create() refuses that. Its
    // getId() then answers null.
    Span withoutData(nullptr, nullptr);
    EXPECT_EQ(withoutData.getId(), nullptr);
}

TEST(ElementsTest, SpanLinksAndBlockRange) {
    FakeController c;
    Span span(new FakeSpanData(&c, 4096, 8192), &c);
    // A made-up address, not followed, which shows that a failed getArray() leaves the output
    // alone.
    Array* array = reinterpret_cast<Array*>(0x1234);
    Array* out = array;
    EXPECT_EQ(span.getArray(&out), static_cast<uint32_t>(-1));
    EXPECT_EQ(out, array); // untouched
    Array* real = makeArray(&c, 10, 0);
    span.setArray(real);
    EXPECT_EQ(span.getArray(&out), 0u);
    EXPECT_EQ(out, real);
    // The span links to the array without owning it, so the test deletes the array. What follows
    // reads just the block range, which comes from the span's data object.
    delete real;
    uint64_t value = 0;
    EXPECT_EQ(span.getStartBlock(&value), 0u);
    EXPECT_EQ(value, 4096u);
    EXPECT_EQ(span.getNumBlocks(&value), 0u);
    EXPECT_EQ(value, 8192u);

    // Without a data object the numeric getters return -1, while getName() returns an empty
    // string.
    Span bare(nullptr, &c);
    EXPECT_EQ(bare.getStartBlock(&value), static_cast<uint32_t>(-1));
    EXPECT_EQ(bare.getNumBlocks(&value), static_cast<uint32_t>(-1));
    EXPECT_EQ(bare.getName(), "");
}

TEST(ElementsTest, SegmentsCompareByStartAndCountOnly) {
    VirtualDisk* owner = reinterpret_cast<VirtualDisk*>(0x10);
    // The owners of a and b differ and the two still compare equal, so equality does not tell
    // whose segment it is. One block more in c is enough to make it unequal.
    ArraySpaceInfo a(100, 50, owner);
    ArraySpaceInfo b(100, 50, nullptr);
    ArraySpaceInfo c(100, 51, owner);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a.getVd(), owner);
    EnclSlotId slot(0xFFFF, 7);
    EXPECT_EQ(slot.getEnclId(), 0xFFFF);
    EXPECT_EQ(slot.getSlot(), 7);
    TestVdId vd(300);
    // 300 is 256 + 44, so the low byte that getId() returns is 44.
    EXPECT_EQ(vd.getId(), 44); // the 8-bit part of the target id
    vd.setId(5);
    EXPECT_EQ(vd.getId(), 5);
}

TEST(RmCfgTest, OwnsGroupsArraysAndVirtualDrivesButNotSpares) {
    FakeController c;
    RmCfg empty; // all lists null: nothing to delete
    EXPECT_EQ(empty.getArrayList(), nullptr);

    RmCfg* cfg = new RmCfg();
    // The list is null in a new configuration, so the first addArray() has to create it; the count
    // of 1 below confirms that.
    EXPECT_EQ(cfg->addArray(makeArray(&c, 10, 0)), 0);
    EXPECT_EQ(cfg->addVd(makeVd(&c, VdState())), 0);
    ArrayList<DiskGroup*>* groups = new ArrayList<DiskGroup*>(4);
    groups->add(makeDiskGroup(&c, 0));
    cfg->setDiskGroupList(groups);
    // The configuration deletes its list of spares but not the spares in it. This one therefore
    // stays valid after delete cfg and is deleted by the test.
    Spare* spare = makeSpare(&c, 0, 0);
    ArrayList<Spare*>* spares = new ArrayList<Spare*>(4);
    spares->add(spare);
    cfg->setSpareList(spares);
    cfg->setCfgData(new uint8_t[64]);
    cfg->setForeign(1);
    EXPECT_EQ(cfg->isForeign(), 1);
    EXPECT_EQ(cfg->getArrayList()->getCount(), 1);
    // A null virtual drive is accepted and reported as success.
    EXPECT_EQ(cfg->deleteVd(nullptr, 0, 0, 0), 0);
    delete cfg; // the sanitizer build reports anything left or freed twice
    delete spare;
}

} // namespace
