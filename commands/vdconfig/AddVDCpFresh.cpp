// One new virtual drive on fresh drives: the plan is checked against the
// controller and the named drives, filled from the property block and
// committed; and the each form, one RAID 0 per configurable drive.
#include <cstdio>
#include <cstring>
#include <vector>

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
#include "output/Json.h"
#include "output/Resource.h"

namespace {
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;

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
    if (blocked && anySSD)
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
            // A count that does not fit 64 bits saturates and so exceeds any drive.
            const int64_t sectors = sizeOption->getLongValue();
            if (sectors <= 0) {
                endPlan();
                return scope.exit(fail(-1, "Invalid size specified"));
            }
            size = static_cast<uint64_t>(sectors) / sectorsPerBlock;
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

    // Power saving: the level as given, 0 when none was chosen.
    int p = static_cast<uint8_t>(powerSaveLevel);
    if (p != 25) {
        uint8_t powerSaving = 0;
        adapter->isPowerSavingsSupported(&powerSaving);
        if (!powerSaving) {
            snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(40));
            endPlan();
            return scope.exit(fail(-1, message));
        }
    }
    if (p == 25)
        p = 0;
    plan->setPowerSavings(static_cast<uint8_t>(p));

    if (options.count(TOKEN_EMULATION_TYPE) > 0) {
        const int e = options.intValue(TOKEN_EMULATION_TYPE, 0, 0);
        uint8_t can = 0;
        if (e != 2) {
            adapter->isSupportEmulatedDrives(&can);
            if (!can) {
                endPlan();
                return scope.exit(fail(-1, "Controller does not support Emulated Drives "));
            }
        } else {
            adapter->isForceEmulationSupported(&can);
            if (!can) {
                endPlan();
                return scope.exit(fail(-1, "Controller does not support ForceEmulation on Drives "));
            }
        }
        if (e < 0 || e > 2) {
            endPlan();
            return scope.exit(fail(-1, "Valid range for EmulationType is from 0 to 2"));
        }
        plan->setEmulationType(static_cast<uint8_t>(e));
    }
    if (options.count(TOKEN_CACHEBYPASSSIZE) > 0)
        plan->setCacheBypass(static_cast<uint8_t>(cbSize), static_cast<uint8_t>(cbMode));
    plan->setPiFlags(wantPi ? 8 : 0);
    if (options.count(TOKEN_UNMAP) > 0) {
        uint8_t unmap = 0;
        adapter->isUnmapVDSupported(&unmap);
        if (!unmap) {
            endPlan();
            return scope.exit(fail(-1, "Controller does not support SCSI unmap "));
        }
        plan->setScsiUnmap(1);
    } else {
        plan->setScsiUnmap(0);
    }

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
    return scope.exit(fail(status, nullptr));
}

int32_t AddVDCp::processR0each(CpController* cpc, CmdObject* command) {
    DebugScope scope("AddVDCp::processR0each");
    KeyValueView options(command->getKeyValueList());
    RaidManager* manager = RaidManager::getInstance(cpc->getController());
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0)
        return scope.exit(-1);
    uint8_t allowed = 0, unused = 0;
    manager->canCreateVdOnFreshPds(&allowed, &unused);
    if (allowed != 1)
        return scope.exit(fail(-1, "Configuration not allowed"));

    // The work list: the named drives, or every unconfigured drive.
    struct PdAddress {
        uint8_t slot;
        uint16_t enclosure;
    };
    std::vector<PdAddress> work;
    const bool named = options.count(TOKEN_OBJ_PD) > 0;
    if (!named || options.intValue(TOKEN_OBJ_PD, 0, 0) == TOKEN_OBJ_ALL) {
        PdList* list = nullptr;
        if (manager->getUncfgPdList(&list) != 0 || !list) {
            std::string text = "Failed to get unconfig pd list";
            return scope.exit(reportStatus(-1, text, false, false));
        }
        for (uint16_t i = 0; i < list->getCount(); ++i) {
            uint8_t slot = 0;
            uint16_t enclosure = 0;
            list->get(i)->getSlotNumber(&slot);
            list->get(i)->getEnclDeviceId(&enclosure);
            work.push_back({slot, enclosure});
        }
    } else {
        for (int i = 0; i < options.count(TOKEN_OBJ_PD); ++i) {
            uint16_t enclosure = static_cast<uint16_t>(options.intValue(TOKEN_OBJ_ENCLOSURE, i, 0));
            if (validateEnclId(cpc, &enclosure) != 0)
                continue;
            work.push_back({static_cast<uint8_t>(options.intValue(TOKEN_OBJ_PD, i, 0)), enclosure});
        }
    }
    if (work.empty())
        return scope.exit(fail(-1, "Couldn't find configurable PDs"));

    clearUserPdList();
    userPdListListPtr_ = new ArrayList<ArrayList<PhysicalDevice*>*>(4);
    ArrayList<PhysicalDevice*>* inner = new ArrayList<PhysicalDevice*>(4);
    if (!userPdListListPtr_ || !inner) {
        delete inner;
        return scope.exit(fail(-1, nullptr));
    }
    bool failed = false;
    size_t notConfigurable = 0;
    for (const PdAddress& address : work) {
        manager->canCreateVdOnFreshPds(&allowed, &unused);
        if (allowed != 1) {
            delete inner;
            delete userPdListListPtr_;
            userPdListListPtr_ = nullptr;
            return scope.exit(fail(-1, "Configuration not allowed"));
        }
        EnclSlotId slotId(address.enclosure, address.slot);
        PhysicalDevice* drive = manager->getPd(&slotId);
        uint8_t configurable = 0;
        if (drive)
            drive->isConfigurable(&configurable);
        char driveName[16];
        snprintf(driveName, sizeof(driveName), "%d:%d", address.enclosure, address.slot);
        json::Object row;
        if (configurable) {
            while (inner->getCount())
                inner->removeAt(0);
            inner->add(drive);
            while (userPdListListPtr_->getCount())
                userPdListListPtr_->removeAt(0);
            userPdListListPtr_->add(inner);
            pdPerArray = 1;
            numArrays = 1;
            int32_t status = cfgOnNewArray(cpc, nullptr, command);
            if (named) {
                std::string text = "-";
                if (status != 0) {
                    text = getfwerrordescription(status);
                    if (text.empty())
                        text = "Configuration failed on PD";
                }
                row["Drive"] = JString(driveName);
                row["ErrCd"] = JLong(status);
                row["Status"] = JString(status == 0 ? "Success" : "Failed");
                row["Description"] = JString(text);
                detailedStatus->Insert(row);
            }
            if (status != 0)
                failed = true;
            debugLog(4, "Initializing RAID Manager");
            manager->refresh();
            manager->getAdapter(&adapter);
        } else {
            ++notConfigurable;
            if (named) {
                row["Drive"] = JString(driveName);
                row["ErrCd"] = JLong(-1);
                row["Status"] = JString("Failed");
                row["Description"] = JString("Not Configurable");
                detailedStatus->Insert(row);
                failed = true;
            }
        }
    }
    delete inner;
    delete userPdListListPtr_;
    userPdListListPtr_ = nullptr;
    if (notConfigurable == work.size())
        failed = true;
    if (failed)
        return scope.exit(fail(-1, nullptr));
    return scope.exit(0);
}
