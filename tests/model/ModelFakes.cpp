/*
 * Ties a test's World to the RAID model through a static map from controller address to World. The
 * one registered RmData creator looks its controller up there and returns a FakeRmData over that
 * World, or null when there is none. A World enters the map when constructed and leaves it when
 * destroyed, so its manager has to be obtained in between. FakeRmData reads the World's fields at
 * the time of each call, so a test can change them between reads. The builders at the end pair
 * model objects with fake data and link drives, spans, arrays and virtual drives.
 */
#include "tests/model/ModelFakes.h"

#include "model/RaidFactories.h"
#include "output/Json.h"

namespace modeltest {

namespace {

// The map is a function-local static, built on the first call, so it exists whenever a World
// registers, even one constructed before main. It holds plain pointers and owns neither side.
std::map<Controller*, World*>& worlds() {
    static std::map<Controller*, World*> registered;
    return registered;
}

// Uses find instead of operator[], because indexing would insert a null World for an unknown
// controller.
World* worldOf(Controller* controller) {
    auto found = worlds().find(controller);
    return found == worlds().end() ? nullptr : found->second;
}

// Makes a new list on each call but puts the same drive pointers in it, so the list goes to the
// caller while the drives stay with their owner. No drives gives an empty list, not null.
PdList* listOf(const std::vector<PhysicalDevice*>& drives) {
    PdList* list = new PdList(4);
    for (PhysicalDevice* drive : drives)
        list->add(drive);
    return list;
}

} // namespace

AdapterConfig::AdapterConfig() {
    // Keep levels and limits in step: a level listed here without an entry in limits is reported
    // as supported, yet its drive and span limits answer kNotFaked.
    levels = {0, 1, 5, 6, 32, 33, 34, 36};
    limits[0] = {1, 32, 1, 1};
    limits[1] = {2, 32, 1, 1};
    limits[5] = {3, 32, 1, 1};
    limits[6] = {3, 32, 1, 1};
    // The levels from here on are those isMultiSpanRaidLevel accepts, so they take 2 to 8 spans,
    // while the levels above are fixed at one. With level 33 the smallest layout is 3 drives x 2
    // spans = 6 drives.
    limits[32] = {2, 16, 2, 8};
    limits[33] = {3, 16, 2, 8};
    limits[34] = {3, 16, 2, 8};
    limits[36] = {1, 16, 2, 8};
}

uint32_t FakeAdapterData::getMaxConfigurableSSCSize(uint16_t* out) {
    if (config->sscStatus)
        return config->sscStatus;
    *out = config->maxSsc;
    return 0;
}

uint32_t FakeAdapterData::getCurrentSSCSize(uint16_t* out) {
    if (config->sscStatus)
        return config->sscStatus;
    *out = config->currentSsc;
    return 0;
}

// Has three outcomes: a nonzero bootVdStatus is returned with *id untouched, a negative target
// succeeds with a null id, and a target of 0 or more succeeds with an id made anew for this call.
uint32_t FakeAdapterData::getBootVdId(RaidElementId** id) {
    if (config->bootVdStatus)
        return config->bootVdStatus;
    *id = config->bootVdTarget < 0 ? nullptr : new TestVdId(static_cast<uint16_t>(config->bootVdTarget));
    return 0;
}

uint32_t FakeAdapterData::getSupportedRaidLevels(ArrayList<uint8_t>** out) {
    ArrayList<uint8_t>* list = new ArrayList<uint8_t>(4);
    for (uint8_t level : config->levels)
        list->add(level);
    *out = list;
    return 0;
}

uint32_t FakeAdapterData::getMinPdPerSpan(uint8_t* count, uint8_t level) {
    // Counted before the lookup, so a request for an unknown level counts too. The other three
    // limit getters keep no count.
    ++config->getMinPdCalls;
    // An unknown level leaves both *count and the map as they were; operator[] would have added a
    // zeroed entry for it.
    auto found = config->limits.find(level);
    if (found == config->limits.end())
        return kNotFaked;
    *count = found->second.minPd;
    return 0;
}

uint32_t FakeAdapterData::getMaxPdPerSpan(uint8_t* count, uint8_t level) {
    auto found = config->limits.find(level);
    if (found == config->limits.end())
        return kNotFaked;
    *count = found->second.maxPd;
    return 0;
}

uint32_t FakeAdapterData::getMinSpanCount(uint8_t* count, uint8_t level) {
    auto found = config->limits.find(level);
    if (found == config->limits.end())
        return kNotFaked;
    *count = found->second.minSpans;
    return 0;
}

uint32_t FakeAdapterData::getMaxSpanCount(uint8_t* count, uint8_t level) {
    auto found = config->limits.find(level);
    if (found == config->limits.end())
        return kNotFaked;
    *count = found->second.maxSpans;
    return 0;
}

// Offers the codes 3 to 8, six in all, whatever the configuration says. The default stripe of
// AdapterConfig, 7, is one of them, so a test that picks another default should stay within this
// range.
uint32_t FakeAdapterData::getValidStrpSzLst(ArrayList<uint8_t>** out) {
    ArrayList<uint8_t>* list = new ArrayList<uint8_t>(4);
    for (uint8_t code = 3; code <= 8; ++code)
        list->add(code);
    *out = list;
    return 0;
}

// A nonzero pdInfoStatus returns before any row is written. Otherwise the rows are set in the
// caller's object, replacing those with the same keys; a default PdState gives "252:0" for
// EID:Slt.
uint32_t FakePd::PdInfo(json::Object* rows) {
    if (s.pdInfoStatus)
        return s.pdInfoStatus;
    (*rows)["EID:Slt"] = json::String(std::to_string(s.enclId) + ":" + std::to_string(s.slot));
    (*rows)["DID"] = json::Number(s.deviceId);
    (*rows)["State"] = json::String(s.state);
    (*rows)["Size"] = json::String(s.sizeText);
    return 0;
}

// Deletes the spans received through addSpan and then their list. A span may therefore belong to
// one virtual drive only, and a test must not delete it itself.
FakeVd::~FakeVd() {
    for (uint16_t i = 0; i < spans->getCount(); ++i)
        delete spans->get(i);
    delete spans;
}

uint32_t FakeVd::getVdInfo(json::Object* rows) {
    (*rows)["TYPE"] = json::String(s.type);
    (*rows)["State"] = json::String(s.rowState);
    return 0;
}

// Takes the limit from the controller's adapter, so it follows AdapterConfig::maxLdPerArray
// instead of a value of its own. The adapter pointer starts as null to catch a getAdapter that
// reports success without setting it.
uint32_t FakeArrayData::getMaxLdPerArray(uint8_t* out) {
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return kNotFaked;
    return adapter->getMaxLdPerArray(out);
}

// The configuration interface of a World.
class FakeRmData : public RmData {
public:
    // Keeps a plain pointer to the World, so the World has to outlive this object and the manager
    // built on it.
    FakeRmData(Controller* controller, World* world) : RmData(controller), world(world) {}

    // The operations below with a fixed -1 leave their output parameters untouched, so a caller
    // must look at the result before using an output.
    PhysicalDevice* getPd(EnclSlotId*) override { return nullptr; }
    PhysicalDevice* getPd(uint16_t) override { return nullptr; }
    int32_t getPdCount(uint16_t*) override { return -1; }
    int32_t getLockedForeignPDCount(uint16_t*) override { return -1; }
    int32_t getEKMLockedFrgPDCnt(uint16_t*) override { return -1; }
    int32_t getVd(VdId*, VirtualDisk**) override { return -1; }
    // Unlike the overload above, this one reports success, but it writes nothing into the given
    // virtual drive.
    int32_t getVd(VdId*, VirtualDisk*, uint8_t) override { return 0; }
    // The count comes from World::vdCount and is not derived from buildCfg, so a test that needs
    // both to agree sets both. It is cut to 8 bits: 256 would be reported as 0.
    int32_t getVdCount(uint8_t* count) override {
        *count = static_cast<uint8_t>(world->vdCount);
        return 0;
    }
    int32_t SpinUpPds(PdSpanLists*, uint32_t*, uint32_t*) override { return -1; }
    int32_t initialize() override { return 0; }
    int32_t clearConfiguration(uint8_t) override { return -1; }
    int32_t saveConfiguration(const char*) override { return -1; }
    int32_t restoreConfiguration(const char*) override { return -1; }
    // Each adapter gets its own FakeAdapterData, but all of them point at the World's one
    // AdapterConfig. With a status set, nothing is allocated and *adapter keeps its value.
    int32_t createAdapter(Adapter** adapter) override {
        if (world->createAdapterStatus)
            return world->createAdapterStatus;
        *adapter = new Adapter(new FakeAdapterData(controller, &world->adapter), controller);
        return 0;
    }
    int32_t getPdList(PdList** list) override {
        // Counted before the empty check, so failed reads are included in listReads.
        ++world->listReads;
        if (world->listed.empty())
            return -1;
        PdList* made = new PdList(4);
        for (const PdState& state : world->listed) {
            FakePd* drive = new FakePd(controller, state);
            // The drive's destructor increments this counter inside the World, so the reader has
            // to delete its drives while the World still exists.
            drive->deletions = &world->listedDeleted;
            made->add(new PhysicalDevice(drive, controller));
        }
        *list = made;
        return 0;
    }
    int32_t getUnreadablePds(PdList*, PdAddressList*) override { return 0; }
    // Here the list is new but the drives are the test's own, in contrast to getPdList, so a
    // reader may delete the list and not its drives.
    int32_t getUncfgPdList(PdList** list) override {
        *list = listOf(world->unconfigured);
        return 0;
    }
    int32_t getEnclCount(uint32_t* count) override {
        *count = world->enclosureCount;
        return 0;
    }
    // Gives 252 for any index, the default enclId of PdState, so drives with default state belong
    // to this enclosure. Raising enclosureCount yields more enclosures with the same id.
    int32_t getEnclDevId(uint32_t, uint16_t* id) override {
        *id = 252;
        return 0;
    }
    int32_t getEnclConnId(uint16_t, uint8_t*) override { return -1; }
    // Fails both when buildCfg is empty and when it returns null; in the second case *cfg has
    // already been overwritten with null.
    int32_t getRmCfg(RmCfg** cfg) override {
        if (!world->buildCfg)
            return -1;
        *cfg = world->buildCfg();
        return *cfg ? 0 : -1;
    }
    int32_t deleteVd(VdId*, uint8_t, uint8_t, uint8_t) override { return -1; }
    int32_t addVd(AddVdRequest*) override { return -1; }
    int32_t CreateSvd(VirtualDisk*, PdSpanLists*, AddVdRequest*) override { return -1; }
    int32_t getEmptyVd(VirtualDisk**, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) override { return -1; }
    // The number of foreign configurations is the return value, not an output, so a result above 0
    // is no error here.
    int32_t getFrnCfgCount(uint8_t* status) override {
        ++world->frnCountCalls;
        *status = 0;
        return world->frnCount;
    }
    // Reports success without writing a configuration, so the caller's pointer keeps the value it
    // had.
    int32_t getFrnRmCfg(RmCfg**, uint8_t, uint8_t) override { return 0; }
    int32_t importFrnCfg(uint8_t) override { return 0; }
    int32_t clearFrnCfg(uint8_t) override { return -1; }
    int32_t getOrphanPdList(PdList*) override { return -1; }
    // Permission is granted unconditionally. Both canCreate operations raise the same counter, so
    // a test can tell that the question was asked but not which of the two was used.
    int32_t canCreateVdOnFreshPds(uint8_t* allowed) override {
        ++world->canCreateCalls;
        *allowed = 1;
        return 0;
    }
    int32_t canCreateVdOnFreeSpace(DiskGroup*, uint8_t* allowed) override {
        ++world->canCreateCalls;
        *allowed = 1;
        return 0;
    }
    int32_t commitConfig(UnCfgdVdOnFreshPd*) override { return -1; }
    int32_t commitConfig(UnCfgdVdOnFreeSpOnPd*) override { return -1; }
    int32_t getSystemPdList(PdList** list) override {
        *list = listOf(world->system);
        return 0;
    }
    int32_t sendSnapshotDcmd(uint32_t, void*, uint32_t) override { return -1; }
    int32_t getSnapshotInfo(uint8_t, void**) override { return -1; }
    int32_t getViewInfo(uint8_t, void*) override { return -1; }
    int32_t getViewList(void**) override { return -1; }
    int32_t getPinnedTargetIdsList(void**) override { return -1; }
    int32_t isTargetIdAlreadyUsed(uint8_t, uint8_t) override { return 0; }
    int32_t sortVdList(ArrayList<VirtualDisk*>*) override { return -1; }
    int32_t createRmCfg(HX_CONFIG_DATA*, RmCfg**) override { return -1; }
    int32_t getPdListInLd(PdList*, uint8_t) override { return -1; }
    int32_t getEnclPDInfo(uint16_t, uint8_t*) override { return -1; }
    int32_t getEnclListInfo(void*) override { return -1; }
    int32_t createAutoConfig(void*, uint8_t, uint8_t, uint8_t) override { return -1; }
    int32_t commitAutoConfig(void*) override { return -1; }
    uint8_t getControllerStatus() override { return 0; }
    int32_t getXjVdCount(uint8_t*) override { return -1; }
    int32_t getCindrelState(uint8_t*) override { return -1; }
    int32_t getSscdTargetIdsList(void**, uint8_t) override { return -1; }
    int32_t setSscdTargetIdsList(uint8_t, uint8_t) override { return -1; }
    int32_t getSSDCachingStatus(uint8_t, uint8_t*) override { return -1; }
    int32_t isAnyVDhasOS() override { return 0; }
    int32_t isVdOptimal(uint8_t*) override { return -1; }
    int32_t isPdOptimal(uint8_t*) override { return -1; }
    int32_t isEnclFaulty(uint8_t*) override { return -1; }
    int32_t getNonOptVdCount(uint16_t*) override { return -1; }
    int32_t isDriveMissing(uint16_t, uint8_t) override { return 0; }
    int32_t getHxCfgData(HX_CONFIG_DATA**) override { return -1; }
    int32_t getHxExtEnclList(void**) override { return -1; }
    int32_t getHxLDVFMapAffiliationList(void**, uint8_t) override { return -1; }
    int32_t setHxLDVFMapAffiliationList(void**) override { return -1; }
    int32_t getLdVfMap(void**, uint8_t) override { return -1; }
    int32_t setLdVfMap(void**, uint8_t, uint16_t) override { return -1; }

private:
    World* world;
};

namespace {

RmData* createFakeRmData(Controller* controller) {
    World* world = worldOf(controller);
    return world ? new FakeRmData(controller, world) : nullptr;
}

} // namespace

void installWorld(World* world) {
    // Each World constructor comes through here, but one creator serves them all because it looks
    // up the World by controller when it runs.
    static bool registered = false;
    if (!registered) {
        registered = true;
        RmDataFactory::getInstance()->registerCreator(
            makeFunctor((RmDataCreator*)nullptr, &createFakeRmData));
    }
    // Assignment replaces an existing entry, so installing the same World again changes nothing,
    // and a World taken out with removeWorld can be put back.
    worlds()[&world->controller] = world;
}

void removeWorld(World* world) {
    worlds().erase(&world->controller);
}

// The map key is the address of the controller, not its index, so two Worlds with the same index
// still get separate entries. The default buildCfg returns an empty configuration, which makes
// reads succeed until a test replaces or clears it.
World::World(uint8_t index) : controller(index) {
    buildCfg = [] { return new RmCfg(); };
    installWorld(this);
}

World::~World() {
    removeWorld(this);
}

// The returned pointer stays valid when more drives are added: growing the vector moves the
// unique_ptrs, not the drives they hold.
PhysicalDevice* World::drive(const PdState& state) {
    drives.emplace_back(new PhysicalDevice(new FakePd(&controller, state), &controller));
    return drives.back().get();
}

RaidManager* World::manager() {
    return RaidManager::getInstance(&controller);
}

VirtualDisk* makeVd(Controller* controller, const VdState& state) {
    return new VirtualDisk(new FakeVd(controller, state), controller);
}

Array* makeArray(Controller* controller, uint64_t size, uint16_t ref) {
    return new ArrayHmg(new FakeArrayData(controller, size, ref), controller);
}

DiskGroup* makeDiskGroup(Controller* controller, uint8_t index) {
    return new DiskGroup(new DgData(controller, new DiskGroupId(index)), controller);
}

Spare* makeSpare(Controller* controller, uint8_t affinity, uint8_t revertible) {
    return new Spare(new FakeSpareData(controller, affinity, revertible), controller);
}

void addDrives(Array* array, const std::vector<PhysicalDevice*>& drives) {
    for (PhysicalDevice* drive : drives) {
        array->addPd(drive);
        drive->setArray(array);
    }
}

// Gives each span the same start and length, so the virtual drive occupies the same range on each
// array. Its data takes over the spans, while the arrays are only referenced. The virtual drive is
// added once per list entry, so an array named twice would hold it twice.
void layVd(VirtualDisk* vd, const std::vector<Array*>& arrays, uint64_t start, uint64_t blocks) {
    for (Array* array : arrays) {
        Span* span = new Span(new FakeSpanData(vd->getController(), start, blocks), vd->getController());
        span->setArray(array);
        vd->addSpan(span);
        array->addVd(vd);
    }
}

} // namespace modeltest
