#include "firmware/config/VdDataQmx.h"

#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "base/RaidLevel.h"
#include "firmware/config/ElementIds.h"
#include "firmware/records/HxLdInfo.h"
#include "model/Array.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/Span.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

const uint32_t kFailure = static_cast<uint32_t>(-1);
enum : uint32_t { kPartSize = 32 };

} // namespace

VdDataQmx::VdDataQmx(Controller* controller, VdIdQmx* id)
    : VdData(controller, id), bootPartition(0), userPartition(0), useCachedInfo(0), propertiesDirty(0),
      ldProperties(nullptr), ldParameters(nullptr), ldInfo(nullptr), ldInfoStore(nullptr), allowedOps(0),
      allowedOpsExt(0), spans(nullptr), vdId(id), ownsParts(false) {}

VdDataQmx::VdDataQmx(Controller* controller, VdIdQmx* id, uint8_t raidLevel, uint8_t stripeSize,
                     uint8_t currentCachePolicy, uint8_t defaultCachePolicy, uint8_t encryptionType,
                     uint8_t powerPolicy)
    : VdDataQmx(controller, id) {
    debugLog(3, "VdDataQmx::VdDataQmx created VD prl=%d defCachePolicy=%d", raidLevel, defaultCachePolicy);
    ldProperties = new (std::nothrow) uint8_t[kPartSize]();
    ldParameters = new (std::nothrow) uint8_t[kPartSize]();
    ownsParts = true;
    if (ldParameters) {
        ldParameters[kLdParPrl] = raidLevel;
        ldParameters[kLdParStripe] = stripeSize;
        ldParameters[kLdParEncryption] = encryptionType;
    }
    if (ldProperties) {
        ldProperties[kLdPropDefaultCache] = defaultCachePolicy;
        ldProperties[kLdPropCurrentCache] = currentCachePolicy;
        ldProperties[kLdPropPowerPolicy] = powerPolicy;
    }
}

VdDataQmx::~VdDataQmx() {
    delete[] reinterpret_cast<uint8_t*>(ldInfoStore);
    if (ownsParts) {
        delete[] ldProperties;
        delete[] ldParameters;
    }
    if (spans) {
        for (uint16_t i = 0; i < spans->getCount(); ++i)
            delete spans->get(i);
        delete spans;
    }
}

uint16_t VdDataQmx::targetId() const {
    return vdId ? vdId->getTargetId() : 0xFF;
}

// Loaders

uint32_t VdDataQmx::getHxLdInfo() {
    DebugScope scope("VdDataQmx::getHxLdInfo");
    if (ldInfo && useCachedInfo)
        return 0;
    if (!ldInfoStore) {
        ldInfoStore = reinterpret_cast<HX_LD_INFO*>(new (std::nothrow) uint8_t[sizeof(HX_LD_INFO)]());
        if (!ldInfoStore)
            return kFailure;
    }
    ldInfo = ldInfoStore;
    debugLog(3, "VdDataQmx::getHxLdInfo targetId=%d", targetId());
    DcmdQmxDpParams params(HX_DCMD_LD_GET_INFO, targetId() & 0xFF, 0, 0, ldInfo, 0);
    int32_t status = controller ? controller->execute(&params) : -1;
    if (status == 0) {
        if (!ownsParts) {
            ldProperties = ldInfo->properties;
            if (!useCachedInfo)
                ldParameters = ldInfo->parameters;
        }
        return 0;
    }
    memset(ldInfo, 0, sizeof(HX_LD_INFO));
    if (useCachedInfo)
        return 0;
    // No record is held any more: the parts taken from it go with it, so the
    // next getter reads the record again instead of the stale bytes.
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(ldInfo);
    const uint8_t* end = begin + sizeof(HX_LD_INFO);
    if (ldProperties >= begin && ldProperties < end)
        ldProperties = nullptr;
    if (ldParameters >= begin && ldParameters < end)
        ldParameters = nullptr;
    ldInfo = nullptr;
    return static_cast<uint32_t>(status);
}

uint32_t VdDataQmx::getHxLdProperties() {
    DebugScope scope("VdDataQmx::getHxLdProperties");
    if (ldProperties && useCachedInfo)
        return 0;
    uint32_t status = getHxLdInfo();
    if (status != 0)
        return status;
    if (!ownsParts)
        ldProperties = ldInfo->properties;
    debugLog(3, "VdDataQmx::getHxLdProperties targetId=%d", targetId());
    return 0;
}

uint32_t VdDataQmx::getHxLdParameters() {
    DebugScope scope("VdDataQmx::getHxLdParameters");
    if (ldParameters && useCachedInfo)
        return 0;
    if (!ldInfo) {
        uint32_t status = getHxLdInfo();
        if (status != 0)
            return status;
    }
    if (!ownsParts)
        ldParameters = ldInfo->parameters;
    debugLog(3, "VdDataQmx::getHxLdParameters targetId=%d", targetId());
    return 0;
}

uint32_t VdDataQmx::loadProperties() {
    return ldProperties ? 0 : getHxLdProperties();
}

uint32_t VdDataQmx::loadParameters() {
    return ldParameters ? 0 : getHxLdParameters();
}

uint32_t VdDataQmx::readProperty(uint32_t offset, uint8_t* out, const char* name) {
    uint32_t status = loadProperties();
    if (status != 0)
        return status;
    if (!ldProperties)
        return kFailure;
    *out = ldProperties[offset];
    debugLog(4, "VdDataQmx::%s targetId=%d, value=%d", name, targetId(), *out);
    return 0;
}

uint32_t VdDataQmx::readParameter(uint32_t offset, uint8_t* out, const char* name) {
    uint32_t status = loadParameters();
    if (status != 0)
        return status;
    if (!ldParameters)
        return kFailure;
    *out = ldParameters[offset];
    debugLog(4, "VdDataQmx::%s targetId=%d, value=%d", name, targetId(), *out);
    return 0;
}

// Properties (bytes 0-31)

uint32_t VdDataQmx::getName(char** name) {
    DebugScope scope("VdDataQmx::getName");
    uint32_t status = loadProperties();
    if (status != 0)
        return status;
    if (!ldProperties)
        return kFailure;
    // The field holds 15 characters and its NUL; keep it terminated whatever
    // the firmware sent.
    ldProperties[kLdPropName + kLdPropNameLength - 1] = 0;
    *name = reinterpret_cast<char*>(ldProperties + kLdPropName);
    debugLog(4, "VdDataQmx::getName targetId=%d, name=%s", targetId(), *name);
    return 0;
}

uint32_t VdDataQmx::getDefaultCachePolicy(uint8_t* out) {
    return readProperty(kLdPropDefaultCache, out, "getDefaultCachePolicy");
}
uint32_t VdDataQmx::getAccessPolicy(uint8_t* out) {
    return readProperty(kLdPropAccess, out, "getDefaultCachePolicy");
}
uint32_t VdDataQmx::getDiskCachePolicy(uint8_t* out) {
    return readProperty(kLdPropDiskCache, out, "getDefaultCachePolicy");
}
uint32_t VdDataQmx::getCurrentCachePolicy(uint8_t* out) {
    return readProperty(kLdPropCurrentCache, out, "getDefaultCachePolicy");
}
uint32_t VdDataQmx::getNoBgi(uint8_t* out) {
    return readProperty(kLdPropNoBgi, out, "getNoBgi");
}
uint32_t VdDataQmx::getPowerPolicy(uint8_t* out) {
    return readProperty(kLdPropPowerPolicy, out, "getPowerPolicy");
}
uint32_t VdDataQmx::getCurrentPowerSavingsPolicy(uint8_t* out) {
    return readProperty(kLdPropCurrentPower, out, "getCurrentPowerSavingsPolicy");
}

uint32_t VdDataQmx::getScsiUnmapConfig(uint8_t* out) {
    uint8_t flags = 0;
    uint32_t status = readProperty(kLdPropFlags, &flags, "getScsiUnmapConfig");
    if (status == 0)
        *out = (flags >> 4) & 1;
    return status;
}

uint32_t VdDataQmx::getExclusiveAccess(uint8_t* out) {
    uint8_t flags = 0;
    uint32_t status = readProperty(kLdPropFlags, &flags, "getExclusiveAccess");
    if (status == 0)
        *out = (flags >> 2) & 1;
    return status;
}

uint32_t VdDataQmx::getEmulationType(uint8_t* out) {
    if (!ldProperties)
        return kFailure;
    *out = (ldProperties[kLdPropFlags] >> 3) & 1;
    debugLog(4, "VdDataQmx::getEmulationType targetId=%d, value=%d", targetId(), *out);
    return 0;
}

uint32_t VdDataQmx::getForceEmulation(uint8_t* out) {
    if (!ldProperties)
        return kFailure;
    *out = (ldProperties[kLdPropFlags] >> 5) & 1;
    debugLog(4, "VdDataQmx::getForceEmulation targetId=%d, value=%d", targetId(), *out);
    return 0;
}

uint32_t VdDataQmx::getCachebypassType(uint8_t* size, uint8_t* mode) {
    uint8_t value = 0;
    uint32_t status = readProperty(kLdPropCacheBypass, &value, "getCachebypassType");
    if (status != 0)
        return status;
    *size = (value >> 2) & 7;
    *mode = (value >> 5) & 7;
    return 0;
}

// Parameters (bytes 32-63)

uint32_t VdDataQmx::getPrlR1E(uint8_t* out) {
    return readParameter(kLdParPrl, out, "getPrlR1E");
}

uint32_t VdDataQmx::getPrl(uint8_t* out) {
    uint8_t level = 0;
    uint32_t status = readParameter(kLdParPrl, &level, "getPrl");
    if (status != 0)
        return status;
    if (level == kRaid1E)
        level = (ldParameters[kLdParRlq] == 1 && ldParameters[kLdParSscd] == 2) ? 0 : 1;
    *out = level;
    return 0;
}

uint32_t VdDataQmx::getRlq(uint8_t* out) {
    return readParameter(kLdParRlq, out, "getPrl");
}
uint32_t VdDataQmx::getSrl(uint8_t* out) {
    return readParameter(kLdParSrl, out, "getSrl");
}
uint32_t VdDataQmx::getStripeSize(uint8_t* out) {
    return readParameter(kLdParStripe, out, "getStripeSize");
}
uint32_t VdDataQmx::getNumDrivesPerSpan(uint8_t* out) {
    return readParameter(kLdParNumDrives, out, "getNumDrivesPerSpan");
}
uint32_t VdDataQmx::getSpanDepth(uint8_t* out) {
    return readParameter(kLdParSpanDepth, out, "getSpanDepth");
}
uint32_t VdDataQmx::getState(uint8_t* out) {
    return readParameter(kLdParState, out, "getState");
}
uint32_t VdDataQmx::getConsistentState(uint8_t* out) {
    return readParameter(kLdParConsistent, out, "getConsistentState");
}
uint32_t VdDataQmx::getEncryptionType(uint8_t* out) {
    return readParameter(kLdParEncryption, out, "getEncryptionType");
}
uint32_t VdDataQmx::getBadBlockStatus(uint8_t* out) {
    return readParameter(kLdParBadBlock, out, "getBadBlockStatus");
}
uint32_t VdDataQmx::getDsblPIInfo(uint8_t* out) {
    return readParameter(kLdParDsblPi, out, "getDsblPIInfo");
}
uint32_t VdDataQmx::getCurrentAccessPolicy(uint8_t* out) {
    return readParameter(kLdParCurrentAccess, out, "getCurrentAccessPolicy");
}
uint32_t VdDataQmx::getAccessPolicyStatus(uint8_t* out) {
    return readParameter(kLdParAccessStatus, out, "getAccessPolicyStatus");
}
uint32_t VdDataQmx::getPowerSavingsOptions(uint8_t* out) {
    return readParameter(kLdParPowerOptions, out, "getPowerSavingsOptions");
}
uint32_t VdDataQmx::getSSCDType(uint8_t* out) {
    return readParameter(kLdParSscd, out, "getSSCDType");
}

uint32_t VdDataQmx::isVdSSCD() {
    uint8_t type = 0;
    if (readParameter(kLdParSscd, &type, "isVdSSCD") != 0)
        return 1;
    return type == 1 || type == 2 ? 1 : 0;
}

uint32_t VdDataQmx::isSscdKind2() {
    uint8_t type = 0;
    if (readParameter(kLdParSscd, &type, "isSscdKind2") != 0)
        return 1;
    return type == 2 ? 1 : 0;
}

uint32_t VdDataQmx::isVolumeEPD() {
    uint8_t flags = 0;
    if (readParameter(kLdParFlags, &flags, "isVolumeEPD") != 0)
        return 1;
    return (flags >> 2) & 1;
}

// The information record

uint32_t VdDataQmx::isSnapshotEnabled() {
    DebugScope scope("VdDataQmx::isSnapshotEnabled");
    if (!ldInfo) {
        uint32_t status = getHxLdInfo();
        if (status != 0)
            return status;
    }
    return ldInfo->parameters[kLdParSnapshot] != 0 ? 1 : 0;
}

uint32_t VdDataQmx::getNumBlocks(uint64_t* blocks) {
    DebugScope scope("VdDataQmx::getNumBlocks");
    if (!ldInfo) {
        uint32_t status = getHxLdInfo();
        if (status != 0)
            return status;
    }
    *blocks = ldInfo->size;
    debugLog(4, "VdDataQmx::getNumBlocks targetId=%d, blocks=%llu", targetId(),
             static_cast<unsigned long long>(*blocks));
    return 0;
}

uint32_t VdDataQmx::getLdInfoFlag303Bit2() {
    if (!ldInfo && getHxLdInfo() != 0)
        return 0;
    return (ldInfo->flags303 >> 2) & 1;
}

uint32_t VdDataQmx::getLdInfoFlag303Bit3() {
    if (!ldInfo && getHxLdInfo() != 0)
        return 0;
    return (ldInfo->flags303 >> 3) & 1;
}

// Drives of the virtual drive

uint32_t VdDataQmx::getDrives(ArrayList<PhysicalDevice*>** drives) {
    RaidManager* manager = RaidManager::getInstance(controller);
    if (!manager)
        return kFailure;
    ArrayList<PhysicalDevice*>* list = new (std::nothrow) ArrayList<PhysicalDevice*>(32);
    if (!list)
        return kFailure;
    int32_t status = manager->getPdListInLd(list, static_cast<uint8_t>(targetId()));
    if (status != 0) {
        delete list;
        return static_cast<uint32_t>(status);
    }
    *drives = list;
    return 0;
}

uint32_t VdDataQmx::getBlockSizeOfVd(uint16_t* out) {
    DebugScope scope("VdDataQmx::getBlockSizeOfVd");
    ArrayList<PhysicalDevice*>* drives = nullptr;
    uint32_t status = getDrives(&drives);
    if (status != 0)
        return status;
    uint16_t blockSize = 0;
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* drive = drives->get(i);
        uint8_t missing = 0;
        if (!drive || (drive->isPdMissing(&missing) == 0 && missing))
            continue;
        status = drive->getBlockSize(&blockSize);
        break;
    }
    delete drives;
    if (status != 0)
        return status;
    *out = blockSize;
    debugLog(3, "VdDataQmx::getBlockSizeOfVd ID=%d blocksizeOfVd=%ld ", targetId(),
             static_cast<long>(blockSize));
    return 0;
}

uint32_t VdDataQmx::isVdEmulated(uint16_t* out) {
    DebugScope scope("VdDataQmx::isVdEmulated");
    ArrayList<PhysicalDevice*>* drives = nullptr;
    uint32_t status = getDrives(&drives);
    if (status != 0)
        return status;
    uint16_t emulated = 0;
    for (uint16_t i = 0; i < drives->getCount() && !emulated; ++i) {
        PhysicalDevice* drive = drives->get(i);
        uint8_t missing = 0;
        if (!drive || (drive->isPdMissing(&missing) == 0 && missing))
            continue;
        uint16_t size = 0;
        if (drive->getEmulatedBlockSize(&size) == 0)
            emulated = size;
    }
    delete drives;
    *out = emulated;
    debugLog(3, "VdDataQmx::isVdEmulated ID=%d Vdemulated=%d ", targetId(), emulated);
    return 0;
}

uint32_t VdDataQmx::getNumberOfDrives(uint8_t* out) {
    DebugScope scope("VdDataQmx::getNumberOfDrives");
    ArrayList<PhysicalDevice*>* drives = nullptr;
    uint32_t status = getDrives(&drives);
    if (status != 0)
        return status;
    *out = static_cast<uint8_t>(drives->getCount());
    delete drives;
    debugLog(3, "VdDataQmx::getNumberOfDrives ID=%d noOfDrives=%d", targetId(), *out);
    return 0;
}

uint32_t VdDataQmx::allDrivesHavePhyType2() {
    DebugScope scope("VdDataQmx::allDrivesHavePhyType2");
    if (loadParameters() != 0)
        return 1;
    ArrayList<PhysicalDevice*>* drives = nullptr;
    if (getDrives(&drives) != 0)
        return 0;
    uint32_t all = 1;
    for (uint16_t i = 0; i < drives->getCount() && all; ++i) {
        uint8_t type = 0;
        PhysicalDevice* drive = drives->get(i);
        if (!drive || drive->getPhyDeviceType(&type) != 0 || type != 2)
            all = 0;
    }
    delete drives;
    return all;
}

// Spans and sizes

uint32_t VdDataQmx::addSpan(Span* span) {
    if (!spans) {
        spans = new (std::nothrow) ArrayList<Span*>(4);
        if (!spans)
            return kFailure;
    }
    uint16_t before = spans->getCount();
    spans->add(span);
    return spans->getCount() > before ? 0 : kFailure;
}

uint32_t VdDataQmx::getSpanList(ArrayList<Span*>** out) {
    if (!spans)
        return kFailure;
    *out = spans;
    return 0;
}

uint32_t VdDataQmx::getStartBlock(uint64_t* start) {
    if (!spans || spans->getCount() == 0 || !spans->get(0))
        return kFailure;
    return spans->get(0)->getStartBlock(start);
}

uint32_t VdDataQmx::getSpanNumBlocks(uint64_t* blocks, uint8_t span) {
    if (!spans || span >= spans->getCount() || !spans->get(span))
        return kFailure;
    return spans->get(span)->getNumBlocks(blocks);
}

uint32_t VdDataQmx::sizeWalk(uint64_t* data, uint64_t* redundancy) {
    uint8_t drives = 0, depth = 0, level = 0;
    getNumDrivesPerSpan(&drives);
    getSpanDepth(&depth);
    getPrlR1E(&level);
    uint64_t dataSum = 0, redundancySum = 0;
    for (uint8_t i = 0; i < depth; ++i) {
        uint64_t n = 0;
        if (getSpanNumBlocks(&n, i) != 0)
            n = 0;
        uint64_t d = drives;
        switch (level) {
        case kRaid0:
            dataSum += n * d;
            break;
        case kRaid1:
        case kRaid1E:
            if (level == kRaid1E) {
                Array* array = nullptr;
                ArrayList<PhysicalDevice*>* arrayDrives = nullptr;
                Span* span = spans && i < spans->getCount() ? spans->get(i) : nullptr;
                if (span && span->getArray(&array) == 0 && array && array->getPdList(&arrayDrives) == 0 &&
                    arrayDrives)
                    d = arrayDrives->getCount();
            }
            dataSum += n * d / 2;
            redundancySum += n * d / 2;
            break;
        case kRaid5:
            if (d < 1)
                return kFailure;
            dataSum += n * (d - 1);
            redundancySum += n;
            break;
        case kRaid6:
            if (d < 2)
                return kFailure;
            dataSum += n * (d - 2);
            redundancySum += 2 * n;
            break;
        default:
            return kFailure;
        }
    }
    *data = dataSum;
    if (redundancy)
        *redundancy = redundancySum;
    return 0;
}

uint32_t VdDataQmx::getVdSize(uint64_t* out) {
    DebugScope scope("VdDataQmx::getVdSize");
    return sizeWalk(out, nullptr);
}

uint32_t VdDataQmx::getDataAndParitySize(uint64_t* data, uint64_t* redundancy) {
    DebugScope scope("VdDataQmx::getDataAndParitySize");
    return sizeWalk(data, redundancy);
}

// Setters and the update bracket

uint32_t VdDataQmx::setProperty(uint32_t offset, uint8_t value, const char* name) {
    propertiesDirty = 1;
    if (!ldProperties)
        return kFailure;
    ldProperties[offset] = value;
    debugLog(3, "VdDataQmx::%s targetId=%d", name, targetId());
    return 0;
}

uint32_t VdDataQmx::setPropertyBit(uint32_t bit, uint8_t value, const char* name) {
    propertiesDirty = 1;
    if (!ldProperties)
        return kFailure;
    uint8_t mask = static_cast<uint8_t>(1u << bit);
    ldProperties[kLdPropFlags] =
        static_cast<uint8_t>((ldProperties[kLdPropFlags] & ~mask) | ((value & 1) ? mask : 0));
    debugLog(3, "VdDataQmx::%s targetId=%d", name, targetId());
    return 0;
}

uint32_t VdDataQmx::setName(const char* name) {
    if (!ldProperties || !name)
        return kFailure;
    propertiesDirty = 1;
    // At most 15 characters and the NUL: a longer name is cut, never written
    // past the field.
    char* field = reinterpret_cast<char*>(ldProperties + kLdPropName);
    memset(field, 0, kLdPropNameLength);
    strncpy(field, name, kLdPropNameLength - 1);
    debugLog(3, "VdDataQmx::setName targetId=%d", targetId());
    return 0;
}

uint32_t VdDataQmx::setdefaultCachePolicy(uint8_t value) {
    return setProperty(kLdPropDefaultCache, value, "setdefaultCachePolicy");
}
uint32_t VdDataQmx::setAccessPolicy(uint8_t value) {
    return setProperty(kLdPropAccess, value, "setAccessPolicy");
}
uint32_t VdDataQmx::setDiskCachePolicy(uint8_t value) {
    return setProperty(kLdPropDiskCache, value, "setDiskCachePolicy");
}
uint32_t VdDataQmx::setCurrentCachePolicy(uint8_t value) {
    return setProperty(kLdPropCurrentCache, value, "setCurrentCachePolicy");
}
uint32_t VdDataQmx::setNoBgi(uint8_t value) {
    return setProperty(kLdPropNoBgi, value, "setNoBgi");
}
uint32_t VdDataQmx::setPowerPolicy(uint8_t value) {
    return setProperty(kLdPropPowerPolicy, value, "setPowerPolicy");
}
uint32_t VdDataQmx::setNonShared(uint8_t value) {
    return setPropertyBit(2, value, "setNonShared");
}
uint32_t VdDataQmx::setEmulationType(uint8_t value) {
    return setPropertyBit(3, value, "setEmulationType");
}
uint32_t VdDataQmx::setScsiUnmap(uint8_t value) {
    return setPropertyBit(4, value, "setScsiUnmap");
}
uint32_t VdDataQmx::setForceEmulation(uint8_t value) {
    return setPropertyBit(5, value, "setForceEmulation");
}

uint32_t VdDataQmx::setDsblPIInfo(uint8_t value) {
    propertiesDirty = 1;
    if (!ldParameters)
        return kFailure;
    ldParameters[kLdParDsblPi] = value;
    debugLog(3, "VdDataQmx::setDsblPIInfo targetId=%d", targetId());
    return 0;
}

uint32_t VdDataQmx::setCacheBypass(uint8_t size, uint8_t mode) {
    propertiesDirty = 1;
    if (!ldProperties)
        return kFailure;
    uint8_t value = ldProperties[kLdPropCacheBypass] & 0x03;
    ldProperties[kLdPropCacheBypass] = static_cast<uint8_t>(value | ((size & 7) << 2) | ((mode & 7) << 5));
    return 0;
}

uint16_t VdDataQmx::quotedSeqNum() const {
    // The properties as last read carry the drive's sequence number, newer
    // than the identity's when a change of this run raised it.
    if (!ownsParts && ldProperties)
        return loadLe16(ldProperties + kLdPropSeqNum);
    return vdId ? static_cast<uint16_t>(vdId->getSeqNum()) : 0;
}

uint32_t VdDataQmx::setUseCachedInfo() {
    useCachedInfo = 1;
    return 0;
}

uint32_t VdDataQmx::beginUpdate() {
    DebugScope scope("VdDataQmx::beginUpdate");
    return getHxLdProperties();
}

uint32_t VdDataQmx::endUpdate() {
    DebugScope scope("VdDataQmx::endUpdate");
    if (propertiesDirty != 1)
        return 0;
    propertiesDirty = 0;
    if (!ldProperties)
        return kFailure;
    uint32_t ldRef = ldReference();
    debugLog(3, "VdDataQmx::endUpdate targetId=%d", targetId());
    DcmdQmxDpParams params(HX_DCMD_LD_SET_PROPERTIES, ldRef, 0, 0, ldProperties, 0);
    int32_t status = controller ? controller->execute(&params) : -1;
    return static_cast<uint32_t>(status);
}
