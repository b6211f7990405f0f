// One new virtual drive on fresh drives: the plan is checked against the
// controller and the named drives, filled from the property block and
// committed.
#include <cstdio>
#include <cstring>

#include "base/ParseResults.h"
#include "commands/vdconfig/AddVDCp.h"
#include "dispatch/CpController.h"
#include "firmware/config/UnConfiguredVd.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

namespace {
bool hasLevel(ArrayList<uint8_t>* levels, uint8_t level) {
    for (uint16_t i = 0; levels && i < levels->getCount(); ++i)
        if (levels->get(i) == level)
            return true;
    return false;
}

void deleteSpans(PlanSpanLists* spans) {
    if (!spans)
        return;
    for (uint16_t i = 0; i < spans->getCount(); ++i)
        delete spans->get(i);
    delete spans;
}
} // namespace

int32_t AddVDCp::cfgOnNewArray(CpController* cpc, VdId** newVdId, CmdObject* command) {
    DebugScope scope("AddVDCp::cfgOnNewArray");
    KeyValueView options(command->getKeyValueList());
    Controller* controller = cpc->getController();
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(fail(-1, nullptr));
    const Resource* terms = Resource::getInstance();

    ArrayList<uint8_t>* supported = nullptr;
    int32_t status = static_cast<int32_t>(adapter->getSupportedRaidLevels(&supported));
    if (status != 0) {
        delete supported;
        return scope.exit(fail(status, nullptr));
    }
    uint8_t pi = 0;
    if ((status = static_cast<int32_t>(adapter->isPISupported(&pi))) != 0) {
        delete supported;
        return scope.exit(fail(status, nullptr));
    }
    const bool wantPi = options.count(TOKEN_PI) > 0;
    if (wantPi && !pi) {
        delete supported;
        snprintf(message, sizeof(message), "Controller does not support %s.", terms->dataProtectionTerm);
        return scope.exit(fail(-1, message));
    }
    const bool levelSupported = hasLevel(supported, raidLevel);
    delete supported;
    if (!levelSupported)
        return scope.exit(fail(30, "Un-supported RAID level."));
    if (!userPdListListPtr_ || userPdListListPtr_->getCount() == 0)
        return scope.exit(fail(-1, "Invalid PDs specified"));
    const uint16_t perSpan = userPdListListPtr_->get(0)->getCount();

    freshPdPlan = UnCfgdVdOnFreshPd::create(controller);
    if (!freshPdPlan)
        return scope.exit(fail(-1, "Cannot create configuration with current raid settings."));
    UnCfgdVdOnFreshPd* plan = freshPdPlan;
    PlanSpanLists** spans = plan->getPdList();
    // Ends the plan: its span lists (not the drives) and the plan go.
    auto endPlan = [&]() {
        deleteSpans(*spans);
        *spans = nullptr;
        delete freshPdPlan;
        freshPdPlan = nullptr;
    };

    PlanDriveList* candidates = nullptr;
    plan->getUncfgPdList(&candidates);
    ArrayList<uint8_t>* levels = nullptr;
    status = plan->getConfigurableRaidLevelList(&levels, 0);
    if (status != 0 || !levels) {
        delete levels;
        endPlan();
        return scope.exit(fail(status != 0 ? status : 30, nullptr));
    }
    const bool configurable = hasLevel(levels, raidLevel);
    delete levels;
    if (!configurable) {
        endPlan();
        return scope.exit(handleOuput(-1, "Operation not possible for the RAID level/Drives specified."));
    }

    plan->setRaidLevel(raidLevel);
    uint8_t minPerSpan = 0, maxPerSpan = 0;
    status = static_cast<int32_t>(adapter->getMinPdPerSpan(&minPerSpan, raidLevel));
    debugLog(4, "getMinPdPerSpan return code is %d minPdPerSpan is %d for raidlevel %d ", status, minPerSpan,
             raidLevel);
    if (status == 0) {
        status = static_cast<int32_t>(adapter->getMaxPdPerSpan(&maxPerSpan, raidLevel));
        debugLog(4, "getMaxPdPerSpan return code is %d maxPdPerSpan is %d for raidlevel %d", status,
                 maxPerSpan, raidLevel);
    }
    if (status != 0) {
        endPlan();
        return scope.exit(status);
    }
    if (perSpan < minPerSpan || perSpan > maxPerSpan) {
        snprintf(shortMessage, sizeof(shortMessage), "Cannot create configuration with %d drives", perSpan);
        endPlan();
        return scope.exit(fail(-1, shortMessage));
    }
    plan->setPdPerSpan(static_cast<uint8_t>(perSpan));
    *spans = new ArrayList<ArrayList<PhysicalDevice*>*>(4);
    if (!*spans) {
        endPlan();
        return scope.exit(fail(-1, nullptr));
    }

    const bool sed = options.count(TOKEN_SED) > 0, force = options.count(TOKEN_FORCE) > 0;
    for (uint16_t s = 0; s < userPdListListPtr_->getCount(); ++s) {
        ArrayList<PhysicalDevice*>* span = userPdListListPtr_->get(s);
        ArrayList<PhysicalDevice*>* chosen = new ArrayList<PhysicalDevice*>(span->getCount());
        if (!chosen) {
            endPlan();
            return scope.exit(fail(-1, nullptr));
        }
        uint16_t reference = 0;
        if (span->getCount())
            span->get(0)->getBlockSize(&reference);
        for (uint16_t i = 0; i < span->getCount(); ++i) {
            PhysicalDevice* drive = span->get(i);
            uint16_t blockSize = 0, secured = 0, eligible = 0;
            drive->getBlockSize(&blockSize);
            const char* refusal = nullptr;
            if (blockSize != reference) {
                refusal = "Cannot create configuration with drives of different block size.";
            } else if (wantPi && (drive->isPDPIEligibile(&eligible), eligible == 0)) {
                snprintf(message, sizeof(message), "One or more drives are not %s capable.",
                         terms->dataProtectionTerm);
                refusal = message;
            } else if (!plan->isPdMixAllowed(drive) || !plan->canAddPd(drive)) {
                refusal = "Invalid PDs specified";
            } else if ((drive->getPDSecuredState(&secured), secured == 1) && !sed && !force) {
                snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(39));
                refusal = message;
            }
            if (refusal) {
                delete chosen;
                std::string text = refusal;
                endPlan();
                return scope.exit(reportStatus(-1, text, true, false));
            }
            chosen->add(drive);
        }
        (*spans)->add(chosen);
    }
    if ((*spans)->getCount() < userPdListListPtr_->getCount()) {
        endPlan();
        return scope.exit(fail(-1, "Some of the specified drives cannot be used for configuration"));
    }

    status = SpinUpDrives(userPdListListPtr_);
    debugLog(4, "SpinUpDrives return code is %d", status);
    if (status != 0) {
        endPlan();
        return scope.exit(status);
    }
    if (stripSizeError != 0) {
        endPlan();
        return scope.exit(fail(stripSizeError, "Un-supported strip size"));
    }

    if (stripSize != 0xFF)
        plan->setStripeSize(stripSize);
    plan->setWritePolicy(writePolicy);
    plan->setReadPolicy(readPolicy);
    plan->setIoPolicy(ioPolicy);
    plan->setBadBbuWriteCache(forceWriteBack);
    plan->setDiskCachePolicy(pdCachePolicy);
    KeyValue* name = options.get(TOKEN_NAME, nameIndex);
    if (name && plan->setName(name->getValueCStr()) != 0) {
        snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(35));
        endPlan();
        return scope.exit(fail(-1, message));
    }
    ++nameIndex;
    plan->setExclusiveAccess(exclusiveAccess);

    uint8_t blocked = 0;
    if ((status = static_cast<int32_t>(adapter->isBlockSSDWriteCacheChange(&blocked))) != 0) {
        endPlan();
        return scope.exit(fail(status, "Failed to get the Controller properties."));
    }
    if (blocked && anySSD && !keepsSsdDiskCache())
        plan->setDiskCachePolicy(0);
    plan->setEncryptionType(sed ? 1 : 0);

    uint64_t available = 0;
    if (plan->getSizeAvailable(&available) != 0) {
        endPlan();
        return scope.exit(fail(-1, "Invalid number of drives specified"));
    }
    ArrayList<PhysicalDevice*>* lastSpan = userPdListListPtr_->get(userPdListListPtr_->getCount() - 1);
    uint16_t blockBytes = 0;
    if (!lastSpan->getCount() || lastSpan->get(0)->getBlockSize(&blockBytes) != 0 || blockBytes < 512)
        blockBytes = 512;
    const uint64_t sectorsPerBlock = blockBytes / 512;
    uint64_t size = available;
    KeyValue* sizeOption = options.get(TOKEN_SIZE, 0);
    if (sizeOption) {
        if (sizeOption->getValue() == "REMAINING") {
            char text[32];
            snprintf(text, sizeof(text), "%llu",
                     static_cast<unsigned long long>(available * sectorsPerBlock));
            sizeOption->getValueRef() = text;
        } else {
            // A count that does not fit 64 bits saturates and so exceeds any
            // drive, as does a negative one; 0 leaves the plan its own size.
            const int64_t sectors = sizeOption->getLongValue();
            size = sectors < 0 ? UINT64_MAX : static_cast<uint64_t>(sectors) / sectorsPerBlock;
        }
    }
    if (size > available) {
        endPlan();
        return scope.exit(fail(13, "Insufficient space."));
    }
    plan->setSize(static_cast<uint32_t>(size), static_cast<uint32_t>(size >> 32));
    uint64_t valid = size;
    plan->getValidSize(&valid);
    plan->setSize(static_cast<uint32_t>(valid), static_cast<uint32_t>(valid >> 32));
    debugLog(4, "VdSize user given is %llu and valid VdSize is %llu", static_cast<unsigned long long>(size),
             static_cast<unsigned long long>(valid));

    uint8_t unmapSupported = 0;
    if ((status = applyPowerSavings(controller, plan, &unmapSupported)) != 0) {
        endPlan();
        return scope.exit(status);
    }
    const char* refusal =
        applyEmulation(adapter, plan, options, "Controller does not support ForceEmulation on Drives ");
    if (refusal) {
        endPlan();
        return scope.exit(fail(-1, refusal));
    }
    if (options.count(TOKEN_CACHEBYPASSSIZE) > 0)
        plan->setCacheBypass(static_cast<uint8_t>(cbSize), static_cast<uint8_t>(cbMode));
    plan->setPiFlags(wantPi ? 8 : 0);
    if (options.count(TOKEN_UNMAP) > 0 && !unmapSupported) {
        endPlan();
        return scope.exit(fail(-1, "Controller does not support SCSI unmap "));
    }
    plan->setScsiUnmap(options.count(TOKEN_UNMAP) > 0 ? 1 : 0);

    status = manager->commitConfig(plan);
    debugLog(4, "commitConfig returns %d", status);
    RaidElementId* made = nullptr;
    plan->getElementId(&made);
    endPlan();
    VdId* madeVd = dynamic_cast<VdId*>(made);
    if (newVdId)
        *newVdId = madeVd;
    else
        delete made;
    if (status == 0 && newVdId && !madeVd)
        return scope.exit(fail(3, nullptr));
    if (status == 0 && newVdId && options.count(TOKEN_CACHEVD) > 0) {
        // A failed association keeps its own text; the drive stays.
        const int32_t associated = associateVDToCachePool(cpc, madeVd->getId());
        debugLog(4, "associateVDToCachePool returns %d", associated);
        if (associated != 0)
            status = -3;
    }
    return scope.exit(fail(status, nullptr));
}
