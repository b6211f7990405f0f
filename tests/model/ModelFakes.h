// Small in-memory fakes of the model's data interfaces: a controller, its adapter
// capabilities, drives, virtual drives, arrays, spares and spans, and a fake
// RmData that hands out a test-built configuration. A World holds one
// controller's state; RaidManager::getInstance for its controller builds the
// manager over a FakeRmData of that world.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/RmCfg.h"
#include "model/Span.h"
#include "model/Spare.h"
#include "model/VirtualDisk.h"
#include "tests/model/StubData.h"
#include "transport/Controller.h"

namespace modeltest {

// Holds the controller's id in a base class so that it is constructed before Controller, whose
// constructor takes its address. As an ordinary member of FakeController it would be constructed
// only after Controller.
struct IdHolder {
    explicit IdHolder(uint8_t index) : id(index, index) {}
    QvCtrlId id;
};

// The order of the bases matters: C++ initializes them as declared here, so IdHolder has to stay
// in front of Controller.
class FakeController : private IdHolder, public Controller {
public:
    explicit FakeController(uint8_t index = 0) : IdHolder(index), Controller(&id) {}
    const char* getName() override { return "fake"; }
    uint32_t getAttributes() override { return 0; }
    const char* getVendorName() override { return "fake"; }
};

// Per-level limits of the fake controller.
struct LevelLimits {
    // Drive limits count the drives of one span, not of the whole virtual drive. Limits of {3, 16,
    // 2, 8} thus allow from 3 x 2 = 6 up to 16 x 8 = 128 drives.
    uint8_t minPd;
    uint8_t maxPd;
    uint8_t minSpans;
    uint8_t maxSpans;
};

// The adapter data keeps a pointer to this struct and reads it on each call, so a test can change
// a capability after the manager has been built. The constructor fills only levels and limits; the
// other fields start with the values below.
struct AdapterConfig {
    AdapterConfig();
    uint8_t raid1e = 0;
    uint8_t srl03 = 0;
    uint8_t slicing = 1;
    uint8_t maxAllowedVd = 64;
    uint8_t maxLdPerArray = 16;
    uint8_t hddSsdMix = 0;
    uint8_t ssdMix = 0;
    uint8_t mix = 0;
    uint32_t oem = 0;
    uint8_t defaultStripe = 7;
    uint8_t defaultDiskCache = 0;
    uint8_t newFrnApi = 1;
    uint32_t ombrel = 0;
    uint16_t maxSsc = 0;
    uint16_t currentSsc = 0;
    // When nonzero, both SSC size getters return this status and leave their outputs unwritten, so
    // one of them cannot be made to fail alone.
    uint32_t sscStatus = 0;
    // When nonzero, it fails the getters that go through putDefault: stripe size, cache, read and
    // write policy, and the write cache setting for a bad BBU. The default disk cache policy is
    // not affected.
    uint32_t defaultsStatus = 0;
    uint32_t bootVdStatus = 0;
    // Signed and wider than a target id, so that -1 fits beside the full range of 0 to 65535; 0 is
    // a real target.
    int32_t bootVdTarget = -1; // -1: no boot virtual drive
    uint16_t bootPdDevId = 0xFFFF;
    std::vector<uint8_t> levels;           // supported RAID levels
    std::map<uint8_t, LevelLimits> limits; // per level
    int getMinPdCalls = 0;
};

// Keeps the full 16-bit target itself, because the base class is given only the low 8 bits. For
// target 300 the base gets 300 - 256 = 44, while getTargetId still answers 300.
class TestVdId : public VdId {
public:
    explicit TestVdId(uint16_t target) : VdId(static_cast<uint8_t>(target)), target(target) {}
    uint16_t getTargetId() override { return target; }
    // The dynamic_cast yields null for a null pointer and for an id of another class, so both
    // compare as not equal instead of failing.
    uint32_t isEqual(VdId* other) override {
        TestVdId* same = dynamic_cast<TestVdId*>(other);
        return same && same->target == target ? 1 : 0;
    }

private:
    uint16_t target;
};

// Carries no value that tells drives apart; a fake drive is known by the device id, enclosure and
// slot in its PdState.
class TestPdId : public PhysicalDeviceId {
public:
    ~TestPdId() override {}
};

// Answers from the shared AdapterConfig. An operation that is not overridden here keeps the "not
// faked" answer of StubAdapterData, so a test that suddenly sees -1 may need another override.
class FakeAdapterData : public StubAdapterData {
public:
    FakeAdapterData(Controller* controller, AdapterConfig* config)
        : StubAdapterData(controller, nullptr), config(config) {}
    uint32_t isEnhancedRaid1Esupported(uint8_t* out) override { return put(out, config->raid1e); }
    uint32_t isSRL03Supported(uint8_t* out) override { return put(out, config->srl03); }
    uint32_t isSlicingSupportedWithSpanning(uint8_t* out) override { return put(out, config->slicing); }
    uint32_t getMaxAllowedVd(uint8_t* out) override { return put(out, config->maxAllowedVd); }
    uint32_t getMaxLdPerArray(uint8_t* out) override { return put(out, config->maxLdPerArray); }
    uint32_t isAllowHDDSSDMix(uint8_t* out) override { return put(out, config->hddSsdMix); }
    uint32_t isAllowSSDMixInLd(uint8_t* out) override { return put(out, config->ssdMix); }
    uint32_t isAllowMixInLd(uint8_t* out) override { return put(out, config->mix); }
    // Writes the value directly because put handles only 8-bit outputs.
    uint32_t getOem(uint32_t* out) override {
        *out = config->oem;
        return 0;
    }
    uint32_t getDefaultStrpSz(uint8_t* out) override { return putDefault(out, config->defaultStripe); }
    // This policy and the next three are fixed numbers, not fields of AdapterConfig; a test can
    // make them fail through defaultsStatus but cannot change their values.
    uint32_t getDefaultCachePolicy(uint8_t* out) override { return putDefault(out, 1); }
    uint32_t getDefaultRdPolicy(uint8_t* out) override { return putDefault(out, 2); }
    uint32_t getDefaultWrPolicy(uint8_t* out) override { return putDefault(out, 1); }
    uint32_t getDefaultWriteCacheBadBBU(uint8_t* out) override { return putDefault(out, 0); }
    uint32_t getDefaultDiskCachePolicy(uint8_t* out) override { return put(out, config->defaultDiskCache); }
    uint32_t isNewFrnCfgAPISupported(uint8_t* out) override { return put(out, config->newFrnApi); }
    // The result is the answer itself and not a status, so a nonzero value here means yes, not
    // failure.
    uint32_t isCtrlOmbrelHalvorn() override { return config->ombrel; }
    uint32_t getMaxConfigurableSSCSize(uint16_t* out) override;
    uint32_t getCurrentSSCSize(uint16_t* out) override;
    uint32_t getBootVdId(RaidElementId** id) override;
    uint32_t getBootPdDevId(uint16_t* out) override {
        *out = config->bootPdDevId;
        return 0;
    }
    uint32_t getSupportedRaidLevels(ArrayList<uint8_t>** out) override;
    // Names the same levels that the AdapterConfig constructor gives two or more spans. A new
    // spanned level has to be added in both places.
    uint32_t isMultiSpanRaidLevel(uint8_t level) override {
        return level == 32 || level == 33 || level == 34 || level == 36 ? 1 : 0;
    }
    uint32_t getMinPdPerSpan(uint8_t* count, uint8_t level) override;
    uint32_t getMaxPdPerSpan(uint8_t* count, uint8_t level) override;
    uint32_t getMinSpanCount(uint8_t* count, uint8_t level) override;
    uint32_t getMaxSpanCount(uint8_t* count, uint8_t level) override;
    uint32_t getValidStrpSzLst(ArrayList<uint8_t>** out) override;

private:
    uint32_t put(uint8_t* out, uint8_t value) {
        *out = value;
        return 0;
    }
    // Checks the status before writing, so a caller's variable keeps its old value when the
    // defaults are made to fail.
    uint32_t putDefault(uint8_t* out, uint8_t value) {
        if (config->defaultsStatus != 0)
            return config->defaultsStatus;
        *out = value;
        return 0;
    }
    // Not owned: it points into the World, which has to outlive the adapter.
    AdapterConfig* config;
};

// One drive's answers.
struct PdState {
    uint16_t deviceId = 0;
    // Equal to the id that FakeRmData::getEnclDevId reports, so a drive with another value lies
    // outside the enclosures listed there.
    uint16_t enclId = 252;
    uint8_t slot = 0;
    uint8_t deviceType = 0;
    uint16_t fwState = 0;
    uint64_t coerced = 1000000;
    uint8_t interface = 2; // SAS
    uint8_t medium = 0;    // hard disk
    uint16_t blockSize = 512;
    // A missing drive still answers its other queries with status 0; it is up to the model to
    // leave it out, as getMinPdSize of an array does.
    uint8_t missing = 0;
    uint8_t configurable = 1;
    uint8_t foreign = 0;
    uint16_t piEligible = 1;
    uint8_t copyBackAllowed = 0;
    uint32_t progress = 0;
    uint32_t disabledForRemoval = 0;
    // Fails PdInfo only; the single-value getters of the drive go on answering 0.
    uint32_t pdInfoStatus = 0;
    std::string state = "UGood";
    std::string sizeText = "1.0 TB";
};

class FakePd : public StubPdData {
public:
    // Copies the state, so later changes to the caller's PdState have no effect. To change a drive
    // after it was made, alter the public member s.
    FakePd(Controller* controller, const PdState& state) : StubPdData(controller, new TestPdId()), s(state) {}
    ~FakePd() override {
        if (deletions)
            ++*deletions;
    }
    PdState s;
    int* deletions = nullptr; // counts this drive's deletion when set
    uint32_t getDeviceId(uint16_t* out) override { return put(out, s.deviceId); }
    uint32_t getEnclDeviceId(uint16_t* out) override { return put(out, s.enclId); }
    uint32_t getSlotNumber(uint8_t* out) override { return put(out, s.slot); }
    uint32_t getDeviceType(uint8_t* out) override { return put(out, s.deviceType); }
    uint32_t getFwState(uint16_t* out) override { return put(out, s.fwState); }
    uint32_t getCoercedSize(uint64_t* out) override { return put(out, s.coerced); }
    uint32_t getDeviceInterface(uint8_t* out) override { return put(out, s.interface); }
    uint32_t getPhyDeviceType(uint8_t* out) override { return put(out, s.medium); }
    uint32_t getBlockSize(uint16_t* out) override { return put(out, s.blockSize); }
    uint32_t isPdMissing(uint8_t* out) override { return put(out, s.missing); }
    uint32_t isConfigurable(uint8_t* out) override { return put(out, s.configurable); }
    uint32_t doesPdContainFrnCfg(uint8_t* out) override { return put(out, s.foreign); }
    uint32_t isPDPIEligibile(uint16_t* out) override { return put(out, s.piEligible); }
    uint32_t isCopyBackAllowedToStart(uint8_t* out) override { return put(out, s.copyBackAllowed); }
    uint32_t isPDdisabledForRemoval() override { return s.disabledForRemoval; }
    // Fills only the first 32-bit word of the caller's record and leaves the rest as it was. The
    // record must therefore be at least four bytes long and aligned for a uint32_t.
    uint32_t getProgress(void* record) override {
        static_cast<uint32_t*>(record)[0] = s.progress;
        return 0;
    }
    uint32_t PdInfo(json::Object* rows) override;

private:
    // T is deduced from both arguments, so a field must have exactly the type of its output:
    // passing a uint8_t field for a uint16_t output does not compile. Keep this in mind when
    // changing a type in PdState.
    template <class T> uint32_t put(T* out, T value) {
        *out = value;
        return 0;
    }
};

// The defaults describe a RAID 5 virtual drive with one span of three drives. The fields are
// independent: changing prl does not adjust the drive count or the type text.
struct VdState {
    uint16_t target = 0;
    uint8_t prl = 5;
    uint8_t srl = 0;
    uint8_t depth = 1;
    uint8_t drivesPerSpan = 3;
    // The capacity of the whole virtual drive, not its share on each drive. With 1500000 on four
    // RAID 5 drives the model finds 1500000 / 3 = 500000 used per drive.
    uint64_t size = 0;
    // The spans carry a start of their own, passed to layVd, so a test has to give both the same
    // value if they are to agree.
    uint64_t start = 0;
    // 3 is the state an array counts as optimal; with 2 on one of its virtual drives the array is
    // no longer optimal.
    uint8_t state = 3;
    uint32_t sscd = 0;
    uint32_t epd = 0;
    uint8_t encryption = 0;
    uint8_t power = 0;
    uint8_t diskCache = 0;
    uint8_t access = 0;
    uint8_t piDisabled = 0;
    uint16_t blockSize = 512;
    uint32_t progress = 0;
    std::string type = "RAID5";
    std::string rowState = "Optl";
};

class FakeVd : public StubVdData {
public:
    // The span list is created here, so getSpanList gives an empty list, not null, before the
    // first span is added.
    FakeVd(Controller* controller, const VdState& state)
        : StubVdData(controller, new TestVdId(state.target)), s(state), spans(new ArrayList<Span*>(4)) {}
    ~FakeVd() override;
    VdState s;
    uint32_t getPrl(uint8_t* out) override { return put(out, s.prl); }
    uint32_t getSrl(uint8_t* out) override { return put(out, s.srl); }
    uint32_t getSpanDepth(uint8_t* out) override { return put(out, s.depth); }
    uint32_t getNumDrivesPerSpan(uint8_t* out) override { return put(out, s.drivesPerSpan); }
    uint32_t getVdSize(uint64_t* out) override { return put(out, s.size); }
    uint32_t getStartBlock(uint64_t* out) override { return put(out, s.start); }
    uint32_t getState(uint8_t* out) override { return put(out, s.state); }
    uint32_t isVdSSCD() override { return s.sscd; }
    uint32_t isVolumeEPD() override { return s.epd; }
    uint32_t getEncryptionType(uint8_t* out) override { return put(out, s.encryption); }
    uint32_t getPowerPolicy(uint8_t* out) override { return put(out, s.power); }
    uint32_t getDiskCachePolicy(uint8_t* out) override { return put(out, s.diskCache); }
    uint32_t getCurrentAccessPolicy(uint8_t* out) override { return put(out, s.access); }
    uint32_t getDsblPIInfo(uint8_t* out) override { return put(out, s.piDisabled); }
    uint32_t getBlockSizeOfVd(uint16_t* out) override { return put(out, s.blockSize); }
    uint32_t getProgress(void* record) override {
        static_cast<uint32_t*>(record)[0] = s.progress;
        return 0;
    }
    uint32_t getVdInfo(json::Object* rows) override;
    // Hands out the member list itself and not a copy, so a reader must not delete it. This
    // differs from the adapter's list getters, which make a new list for each call.
    uint32_t getSpanList(ArrayList<Span*>** out) override {
        *out = spans;
        return 0;
    }
    // Takes ownership of the span, which the destructor deletes.
    uint32_t addSpan(Span* span) override {
        spans->add(span);
        return 0;
    }

private:
    template <class T> uint32_t put(T* out, T value) {
        *out = value;
        return 0;
    }
    ArrayList<Span*>* spans; // owned with the spans
};

class FakeArrayData : public ArrayData {
public:
    FakeArrayData(Controller* controller, uint64_t size, uint16_t ref)
        : ArrayData(controller, new ArrayId()), size(size), ref(ref) {}
    // Blocks of the array on each of its drives, not the sum over the drives: four drives of
    // 1000000 blocks make an array of size 1000000.
    uint64_t size;
    uint16_t ref;
    uint8_t missing = 0;
    // Lets a test fail getArrayRef alone; getSize and isMissing have no such switch.
    uint32_t refStatus = 0;
    uint64_t expandedTo = 0;
    uint32_t getSize(uint64_t* out) override {
        *out = size;
        return 0;
    }
    uint32_t getArrayRef(uint16_t* out) override {
        if (refStatus != 0)
            return refStatus;
        *out = ref;
        return 0;
    }
    uint32_t getMaxLdPerArray(uint8_t* out) override;
    uint32_t isMissing(uint8_t* out) override {
        *out = missing;
        return 0;
    }
    // Only records the requested size. The size reported by getSize stays the same, so a test
    // checks expandedTo to see what the model asked for.
    uint32_t expandArray(uint64_t newSize) override {
        expandedTo = newSize;
        return 0;
    }
};

class FakeSpareData : public SpareData {
public:
    FakeSpareData(Controller* controller, uint8_t affinity, uint8_t revertible)
        : SpareData(controller, nullptr), affinity(affinity), revertible(revertible) {}
    uint8_t affinity;
    uint8_t revertible;
    // One status for both queries; when nonzero, neither writes its output.
    uint32_t failStatus = 0;
    uint32_t isEnclAffinity(uint8_t* out) override {
        if (failStatus)
            return failStatus;
        *out = affinity;
        return 0;
    }
    uint32_t isRevertible(uint8_t* out) override {
        if (failStatus)
            return failStatus;
        *out = revertible;
        return 0;
    }
};

// Start and length are stored separately from the virtual drive's own start and size, and nothing
// here checks that they match.
class FakeSpanData : public SpanData {
public:
    FakeSpanData(Controller* controller, uint64_t start, uint64_t count)
        : SpanData(controller, nullptr), start(start), count(count) {}
    uint64_t start;
    uint64_t count;
    uint32_t getStartBlock(uint64_t* out) override {
        *out = start;
        return 0;
    }
    uint32_t getNumBlocks(uint64_t* out) override {
        *out = count;
        return 0;
    }
};

class FakeRmData;

// One controller's fake state. Drives belong to the world (the manager never
// deletes drives); configuration models are built fresh for every read.
class World {
public:
    explicit World(uint8_t index = 0);
    // Leaves the map before the members are destroyed, so the creator cannot find a World that is
    // partly gone.
    ~World();

    // Declared first so that it is destroyed last: members are destroyed in reverse order, and the
    // drives at the end of the class hold pointers to this controller.
    FakeController controller;
    AdapterConfig adapter;
    // These pointers are not owned, and neither are those in system. They usually come from
    // drive(), which keeps the drives alive as long as the World.
    std::vector<PhysicalDevice*> unconfigured;
    std::vector<PhysicalDevice*> system;
    std::function<RmCfg*()> buildCfg; // null: no configuration can be read
    // The drives of RmData's list of all drives, made anew for every read with
    // the list (the reader's, counted in listedDeleted when deleted); empty:
    // the read fails.
    std::vector<PdState> listed;
    int listReads = 0;
    int listedDeleted = 0;
    uint32_t enclosureCount = 1;
    int32_t createAdapterStatus = 0;
    // Returned as it is by getFrnCfgCount. No foreign configurations are built to match it.
    int32_t frnCount = 2;
    int frnCountCalls = 0;
    int vdCount = 0;
    int canCreateCalls = 0;

    // A drive that the world owns.
    PhysicalDevice* drive(const PdState& state);
    // The manager of this world's controller.
    RaidManager* manager();

private:
    std::vector<std::unique_ptr<PhysicalDevice>> drives;
};

// Builders of configuration elements (owned by whoever takes them: an RmCfg).
VirtualDisk* makeVd(Controller* controller, const VdState& state);
// size is in blocks per drive, and ref is the number that getArrayRef reports.
Array* makeArray(Controller* controller, uint64_t size, uint16_t ref);
DiskGroup* makeDiskGroup(Controller* controller, uint8_t index);
Spare* makeSpare(Controller* controller, uint8_t affinity, uint8_t revertible);
// Puts the drives into the array (both links).
void addDrives(Array* array, const std::vector<PhysicalDevice*>& drives);
// Lays the virtual drive over the arrays: one span per array.
void layVd(VirtualDisk* vd, const std::vector<Array*>& arrays, uint64_t start, uint64_t blocks);

// The fake RmData creator is registered once per process; the world of a
// controller is found by its controller.
void installWorld(World* world);
// Only ends the lookup: a FakeRmData made earlier keeps its pointer to the World. Release the
// managers with RaidManager::releaseAll before the World is destroyed.
void removeWorld(World* world);

} // namespace modeltest
