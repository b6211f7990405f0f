#include "tests/firmware/drive/DriveFakes.h"

#include <cstring>

#include "firmware/FirmwareObjects.h"
#include "firmware/config/ElementIds.h"
#include "firmware/drive/PdDataQmx.h"
#include "firmware/records/HxConfigData.h"
#include "model/RaidFactories.h"
#include "model/RmCfg.h"
#include "model/RmData.h"
#include "tests/model/ModelFakes.h"

namespace drivetest {

uint32_t DriveAdapterData::getRevertibleHotSparesState(uint16_t* out) {
    if (caps->revertibleStatus)
        return caps->revertibleStatus;
    *out = caps->revertible;
    return 0;
}

uint32_t DriveAdapterData::doesFWSupportAllowedOpValdation(uint8_t* out) {
    if (caps->validationStatus)
        return caps->validationStatus;
    return put(out, caps->validation);
}

uint32_t DriveAdapterData::getSASPortNumber(uint32_t phy, uint32_t* port) {
    if (phy >= caps->phys.size())
        return static_cast<uint32_t>(-1);
    *port = caps->phys[phy].port;
    return 0;
}

uint32_t DriveAdapterData::getSASPortNumberValid(uint32_t phy, uint32_t* valid) {
    if (phy >= caps->phys.size())
        return static_cast<uint32_t>(-1);
    *valid = caps->phys[phy].valid;
    return 0;
}

uint32_t DriveAdapterData::getConnectorIndex(uint32_t phy, uint8_t* index) {
    if (phy >= caps->phys.size())
        return static_cast<uint32_t>(-1);
    *index = caps->phys[phy].connector;
    return 0;
}

uint32_t DriveAdapterData::getConnectorName(uint8_t connector, std::string** name) {
    if (connector >= caps->connectors.size() || !name || !*name)
        return static_cast<uint32_t>(-1);
    **name = caps->connectors[connector];
    return 0;
}

uint32_t DriveAdapterData::getConnectorLocation(uint8_t connector, uint8_t* location) {
    if (connector >= caps->connectors.size())
        return static_cast<uint32_t>(-1);
    *location = 1;
    return 0;
}

uint32_t DriveAdapterData::getAllLaneConnectionInfo(void* buffer) {
    if (caps->lanes.empty())
        return static_cast<uint32_t>(-1);
    std::memcpy(buffer, caps->lanes.data(), caps->lanes.size() < 392 ? caps->lanes.size() : 392);
    return 0;
}

uint32_t DriveAdapterData::getAutoPDCache(uint8_t* out) {
    if (caps->autoPdCacheStatus)
        return caps->autoPdCacheStatus;
    return put(out, caps->autoPdCache);
}

PhysicalDevice* facade(Controller* controller, Setup* setup, uint16_t deviceId) {
    auto found = setup->facades.find(deviceId);
    if (found != setup->facades.end())
        return found->second.get();
    PdData* data = newPdDataQmx(controller, new PdIdQmx(0xFF, 0xFF, deviceId, 0xFFFF));
    PhysicalDevice* drive = new PhysicalDevice(data, controller);
    setup->facades[deviceId].reset(drive);
    return drive;
}

namespace {

std::map<Controller*, Setup*>& setups() {
    static std::map<Controller*, Setup*> registered;
    return registered;
}

class DriveRmData : public RmData {
public:
    DriveRmData(Controller* controller, Setup* setup) : RmData(controller), setup(setup) {}

    PhysicalDevice* getPd(EnclSlotId*) override { return nullptr; }
    PhysicalDevice* getPd(uint16_t deviceId) override { return facade(controller, setup, deviceId); }
    int32_t getPdCount(uint16_t*) override { return -1; }
    int32_t getLockedForeignPDCount(uint16_t*) override { return -1; }
    int32_t getEKMLockedFrgPDCnt(uint16_t*) override { return -1; }
    int32_t getVd(VdId*, VirtualDisk**) override { return -1; }
    int32_t getVd(VdId*, VirtualDisk*, uint8_t) override { return 0; }
    int32_t getVdCount(uint8_t* count) override {
        *count = 0;
        return 0;
    }
    int32_t SpinUpPds(PdSpanLists*, uint32_t*, uint32_t*) override { return -1; }
    int32_t initialize() override { return 0; }
    int32_t clearConfiguration(uint8_t) override { return -1; }
    int32_t saveConfiguration(const char*) override { return -1; }
    int32_t restoreConfiguration(const char*) override { return -1; }
    int32_t createAdapter(Adapter** adapter) override {
        *adapter = new Adapter(new DriveAdapterData(controller, &setup->caps), controller);
        return 0;
    }
    int32_t getPdList(PdList**) override { return -1; }
    int32_t getUnreadablePds(PdList*, PdAddressList*) override { return 0; }
    int32_t getUncfgPdList(PdList** list) override {
        *list = new PdList(4);
        for (uint16_t id : setup->others)
            (*list)->add(facade(controller, setup, id));
        return 0;
    }
    int32_t getEnclCount(uint32_t* count) override {
        *count = 0;
        return 0;
    }
    int32_t getEnclDevId(uint32_t, uint16_t*) override { return -1; }
    int32_t getEnclConnId(uint16_t, uint8_t* connectorId) override {
        *connectorId = setup->enclConnId;
        return 0;
    }
    int32_t getRmCfg(RmCfg** cfg) override {
        RmCfg* model = new RmCfg();
        ArrayList<DiskGroup*>* groups = new ArrayList<DiskGroup*>(4);
        for (size_t g = 0; g < setup->groups.size(); ++g) {
            DiskGroup* group = modeltest::makeDiskGroup(controller, static_cast<uint8_t>(g));
            groups->add(group);
            for (const ArraySpec& spec : setup->groups[g]) {
                Array* array = modeltest::makeArray(controller, 1000000, spec.ref);
                model->addArray(array);
                group->addArray(array);
                array->setDiskGroup(group);
                std::vector<PhysicalDevice*> drives;
                for (uint16_t id : spec.drives)
                    drives.push_back(facade(controller, setup, id));
                modeltest::addDrives(array, drives);
                if (spec.vd) {
                    modeltest::VdState state;
                    state.target = spec.target;
                    state.prl = spec.prl;
                    state.epd = spec.epd ? 1 : 0;
                    VirtualDisk* vd = modeltest::makeVd(controller, state);
                    modeltest::layVd(vd, {array}, 0, 1000);
                    model->addVd(vd);
                }
            }
        }
        model->setDiskGroupList(groups);
        *cfg = model;
        return 0;
    }
    int32_t deleteVd(VdId*, uint8_t, uint8_t, uint8_t) override { return -1; }
    int32_t addVd(AddVdRequest*) override { return -1; }
    int32_t CreateSvd(VirtualDisk*, PdSpanLists*, AddVdRequest*) override { return -1; }
    int32_t getEmptyVd(VirtualDisk**, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) override { return -1; }
    int32_t getFrnCfgCount(uint8_t* status) override {
        *status = 0;
        return 0;
    }
    int32_t getFrnRmCfg(RmCfg**, uint8_t, uint8_t) override { return -1; }
    int32_t importFrnCfg(uint8_t) override { return -1; }
    int32_t clearFrnCfg(uint8_t) override { return -1; }
    int32_t getOrphanPdList(PdList*) override { return -1; }
    int32_t canCreateVdOnFreshPds(uint8_t* allowed) override {
        *allowed = 1;
        return 0;
    }
    int32_t canCreateVdOnFreeSpace(DiskGroup*, uint8_t* allowed) override {
        *allowed = 1;
        return 0;
    }
    int32_t commitConfig(UnCfgdVdOnFreshPd*) override { return -1; }
    int32_t commitConfig(UnCfgdVdOnFreeSpOnPd*) override { return -1; }
    int32_t getSystemPdList(PdList** list) override {
        *list = new PdList(4);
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
    int32_t getPdListInLd(PdList* list, uint8_t targetId) override {
        for (const auto& group : setup->groups) {
            for (const ArraySpec& spec : group) {
                if (spec.vd && spec.target == targetId) {
                    for (uint16_t id : spec.drives)
                        list->add(facade(controller, setup, id));
                }
            }
        }
        return 0;
    }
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
    // The configuration: header and the spare section (no arrays or LDs are needed here).
    int32_t getHxCfgData(HX_CONFIG_DATA** config) override {
        if (setup->cfgStatus)
            return setup->cfgStatus;
        std::vector<uint8_t>& bytes = setup->cfgData;
        if (!setup->cfgOverride.empty()) {
            bytes = setup->cfgOverride;
            *config = reinterpret_cast<HX_CONFIG_DATA*>(bytes.data());
            return 0;
        }
        bytes.assign(sizeof(HX_CONFIG_DATA) + setup->spares.size() * sizeof(HX_SPARE), 0);
        HX_CONFIG_DATA header;
        std::memset(&header, 0, sizeof(header));
        header.size = static_cast<uint32_t>(bytes.size());
        header.arraySize = 288;
        header.logDrvSize = 256;
        header.sparesCount = static_cast<uint16_t>(setup->spares.size());
        header.sparesSize = sizeof(HX_SPARE);
        std::memcpy(bytes.data(), &header, sizeof(header));
        for (size_t i = 0; i < setup->spares.size(); ++i) {
            HX_SPARE spare;
            std::memset(&spare, 0, sizeof(spare));
            spare.deviceId = setup->spares[i].deviceId;
            spare.flags = setup->spares[i].refs.empty() ? 0 : 1;
            spare.arrayCount = static_cast<uint8_t>(setup->spares[i].refs.size());
            for (size_t a = 0; a < setup->spares[i].refs.size() && a < 16; ++a)
                spare.arrayRef[a] = setup->spares[i].refs[a];
            std::memcpy(bytes.data() + sizeof(header) + i * sizeof(HX_SPARE), &spare, sizeof(spare));
        }
        *config = reinterpret_cast<HX_CONFIG_DATA*>(bytes.data());
        return 0;
    }
    int32_t getHxExtEnclList(void**) override { return -1; }
    int32_t getHxLDVFMapAffiliationList(void**, uint8_t) override { return -1; }
    int32_t setHxLDVFMapAffiliationList(void**) override { return -1; }
    int32_t getLdVfMap(void**, uint8_t) override { return -1; }
    int32_t setLdVfMap(void**, uint8_t, uint16_t) override { return -1; }

private:
    Setup* setup;
};

RmData* createDriveRmData(Controller* controller) {
    auto found = setups().find(controller);
    return found == setups().end() ? nullptr : new DriveRmData(controller, found->second);
}

} // namespace

void install(Controller* controller, Setup* setup) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        RmDataFactory::getInstance()->registerCreator(
            makeFunctor((RmDataCreator*)nullptr, &createDriveRmData));
    }
    setups()[controller] = setup;
}

} // namespace drivetest
