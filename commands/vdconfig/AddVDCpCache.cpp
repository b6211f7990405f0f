// The SSD-cache virtual drive (add vd cindrel): the checks of the request,
// the cache drive planned on fresh SSDs within the controller's SSD-cache
// capacity, and the virtual drives then attached to its pool.
#include <cstdio>
#include <cstring>

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/vdconfig/AddVDCp.h"
#include "dispatch/CpController.h"
#include "firmware/config/UnConfiguredVd.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {
typedef json::TrivialType_T<std::string> JString;

const uint16_t kMaxRowSize = 32;
const uint64_t kSectorsPerGb = 2097152;

uint8_t targetIdOf(VirtualDisk* vd) {
    VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id ? id->getId() : 0xFF;
}
} // namespace

int32_t AddVDCp::processxj(CommandContext& context) {
    DebugScope scope("AddVDCp::processxj");
    gShowDetailedStatus = 1;
    KeyValueView& options = context.options;
    RaidManager* manager = context.manager;
    Adapter* adapter = nullptr;
    if (!manager || context.getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(fail(-1, nullptr));
    uint8_t supported = 0, maximumReached = 0;
    adapter->getSSCSizeStatus(&supported, &maximumReached);
    if (!supported)
        return scope.exit(fail(-1, "Cindrel is not supported"));
    if (maximumReached)
        return scope.exit(fail(-1, "Maximum Cindrel size is already configured"));
    uint8_t pi = 0;
    int32_t status = static_cast<int32_t>(adapter->isPISupported(&pi));
    if (status != 0)
        return scope.exit(fail(status, nullptr));
    if (options.count(TOKEN_PI) > 0 && !pi) {
        snprintf(message, sizeof(message), "Controller does not support %s.",
                 Resource::getInstance()->dataProtectionTerm);
        return scope.exit(fail(-1, message));
    }
    if (options.count(TOKEN_DG) == 0)
        return scope.exit(-1);
    uint8_t cacheWriteBack = 0;
    adapter->isSSCWriteBackEnabled(&cacheWriteBack);
    if (writePolicy == 0 && cacheWriteBack != 1)
        return scope.exit(fail(-1, "Cindrel doesn't support WriteBack Mode"));
    if (!allSSDs)
        return scope.exit(fail(-1, "Some of the PDs specified are not SSD"));

    DiskGroup* group = nullptr;
    status = manager->validatePdLists(userPdListListPtr_, &group, 0xFF);
    debugLog(4, "getDgFromPds returns %d", status);
    if (status != 0)
        return scope.exit(fail(-1, nullptr));
    if (!group) {
        uint8_t allowed = 0, nonPi = 0;
        status = manager->canCreateVdOnFreshPds(&allowed, &nonPi);
        debugLog(4, "configAllowed returns %d", status);
        if (status != 0)
            return scope.exit(fail(status, nullptr));
        if (!allowed)
            return scope.exit(fail(11, "Configuration not allowed"));
    }
    status = configSSSCD(context);
    debugLog(4, "configSSSCD returns %d", status);
    if (status != 0)
        return scope.exit(fail(status, nullptr));
    if (options.count(TOKEN_OBJ_VD) == 0)
        return scope.exit(fail(0, nullptr));
    return scope.exit(attachToCache(context));
}

int32_t AddVDCp::attachToCache(CommandContext& context) {
    DebugScope scope("AddVDCp::attachToCache");
    RaidManager* manager = context.manager;
    KeyValueView& options = context.options;
    debugLog(4, "Initializing RAID Manager");
    manager->refresh();
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || !vds)
        return scope.exit(fail(-1, nullptr));
    debugLog(4, "Sorting VD List");
    manager->sortVdList(vds);
    if (options.intValue(TOKEN_OBJ_VD, 0) == TOKEN_OBJ_ALL) {
        uint8_t count = 0;
        manager->getVdCount(&count);
        for (uint16_t i = 0; i < vds->getCount() && i < count; ++i) {
            VirtualDisk* vd = vds->get(i);
            if (!vd || vd->isVdSSCD())
                continue;
            int32_t status = associateVDToCachePool(context, targetIdOf(vd));
            debugLog(4, "associateVDToCachePool returns %d", status);
            if (status != 0)
                return scope.exit(status);
        }
        return scope.exit(fail(0, nullptr));
    }
    uint8_t cacheVdId = 0xFF;
    for (uint16_t i = 0; i < vds->getCount(); ++i) {
        if (vds->get(i) && vds->get(i)->isVdSSCD()) {
            cacheVdId = targetIdOf(vds->get(i));
            break;
        }
    }
    int32_t status = 0;
    for (int n = 0; n < options.count(TOKEN_OBJ_VD); ++n) {
        const uint8_t targetId = static_cast<uint8_t>(options.intValue(TOKEN_OBJ_VD, n, 0));
        description->clear();
        status = enblDsblSSDCaching(targetId, 1, manager, context.adapter(), cacheVdId);
        debugLog(4, "enblDsblSSDCaching returns %d", status);
        json::Object row;
        crtDtldStatusForVdProp(
            targetId, "SSDCaching", "On", status,
            status == 0 ? "" : (description->empty() ? "Failed to enable SSD caching" : description->c_str()),
            &row);
        detailedStatus->Insert(row);
    }
    std::string none;
    return scope.exit(reportStatus(status, none, true, false));
}

void AddVDCp::crtDtldStatusForVdProp(uint8_t targetId, const char* property, const char* value,
                                     int32_t status, const char* text, json::Object* row) {
    DebugScope scope("AddVDCp::crtDtldStatusForVdProp");
    (*row)[Resource::getInstance()->vdTerm] = json::Number(targetId);
    (*row)["Property"] = JString(property && *property ? property : "-");
    (*row)["Value"] = JString(value && *value ? value : "-");
    (*row)["Status"] = JString(status == 0 ? "Success" : "Failed");
    (*row)["ErrCd"] = json::Number(static_cast<long>(status));
    (*row)["ErrMsg"] = JString(status != 0 && text && *text ? text : "-");
}

int32_t AddVDCp::configSSSCD(CommandContext& context) {
    DebugScope scope("AddVDCp::configSSSCD");
    KeyValueView& options = context.options;
    if (options.count(TOKEN_DG) == 0 || !userPdListListPtr_ || userPdListListPtr_->getCount() == 0)
        return scope.exit(-1);
    Controller* controller = context.controller;
    RaidManager* manager = context.manager;
    Adapter* adapter = nullptr;
    if (!manager || context.getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(fail(-1, nullptr));
    uint16_t maxGb = 0, currentGb = 0;
    adapter->getMaxConfigurableSSCSize(&maxGb);
    adapter->getCurrentSSCSize(&currentGb);
    debugLog(4, "currSscSize is %d maxSscSize is %d", currentGb, maxGb);
    const uint64_t maxSectors = uint64_t(maxGb) * kSectorsPerGb;
    uint8_t cacheWriteBack = 0, raid5 = 0;
    adapter->isSSCWriteBackEnabled(&cacheWriteBack);
    adapter->isSSCSupportRaid5(&raid5);

    const int perSpan = options.intValue(TOKEN_DG, 0, 0);
    uint8_t minPerSpan = 0, maxPerSpan = 0;
    int32_t status = static_cast<int32_t>(adapter->getMinPdPerSpan(&minPerSpan, raidLevel));
    debugLog(4, "getMinPdPerSpan returns %d minPdPerSpan is %d", status, minPerSpan);
    if (status == 0) {
        status = static_cast<int32_t>(adapter->getMaxPdPerSpan(&maxPerSpan, raidLevel));
        debugLog(4, "getMaxPdPerSpan returns %d maxPdPerSpan is %d", status, maxPerSpan);
    }
    if (status != 0)
        return scope.exit(fail(status, nullptr));
    if (perSpan < minPerSpan || perSpan > maxPerSpan) {
        snprintf(shortMessage, sizeof(shortMessage), "Cannot create configuration with %d drives", perSpan);
        return scope.exit(fail(-1, shortMessage));
    }
    freshPdPlan = UnCfgdVdOnFreshPd::create(controller);
    if (!freshPdPlan) {
        snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(16));
        return scope.exit(fail(-1, message));
    }
    UnCfgdVdOnFreshPd* plan = freshPdPlan;
    PlanDriveList* candidates = nullptr;
    plan->getUncfgPdList(&candidates);
    const bool levelAccepted =
        raidLevel == 0 || (cacheWriteBack == 1 && (raidLevel == 1 || (raidLevel == 5 && raid5 == 1)));
    if (!levelAccepted) {
        endFreshPlan();
        return scope.exit(fail(-1, "Unsupported RAID level"));
    }
    plan->setRaidLevel(raidLevel);
    plan->setWritePolicy(writePolicy);
    plan->setPdPerSpan(static_cast<uint8_t>(perSpan));
    if (!planCacheSpans(options, plan, &status))
        return scope.exit(status);
    KeyValue* name = options.get(TOKEN_NAME, 0);
    if (name)
        plan->setName(name->getValueCStr());

    uint64_t available = 0;
    plan->getSizeAvailable(&available);
    uint64_t size = available;
    if (adapter->isSupportExtendedSSCSize()) {
        if (currentGb == 0) {
            size = available < maxSectors ? available : maxSectors;
        } else {
            uint64_t configured = 0;
            if (adapter->getCurrentConfigSSCSize(&configured) != 0) {
                endFreshPlan();
                return scope.exit(fail(-1, "Not able to read config information"));
            }
            const uint64_t left = maxSectors > configured ? maxSectors - configured : 0;
            if (configured != 0)
                size = available < left ? available : left;
        }
    }
    plan->setSize(static_cast<uint32_t>(size), static_cast<uint32_t>(size >> 32));
    uint64_t valid = size;
    plan->getValidSize(&valid);
    plan->setSize(static_cast<uint32_t>(valid), static_cast<uint32_t>(valid >> 32));
    // The cache drive is not shown to the host.
    plan->setSscd(1);
    status = manager->commitConfig(plan);
    debugLog(4, "commitConfig returns %d", status);
    RaidElementId* made = nullptr;
    plan->getElementId(&made);
    endFreshPlan();
    if (!made)
        return scope.exit(status != 0 ? status : 3);
    delete made;
    return scope.exit(status);
}

bool AddVDCp::planCacheSpans(KeyValueView& options, UnCfgdVdOnFreshPd* plan, int32_t* status) {
    DebugScope scope("AddVDCp::planCacheSpans");
    PlanSpanLists** spans = plan->getPdList();
    *spans = new ArrayList<ArrayList<PhysicalDevice*>*>(4);
    if (!*spans) {
        endFreshPlan();
        *status = fail(-1, nullptr);
        return false;
    }
    const bool wantPi = options.count(TOKEN_PI) > 0;
    bool refused = false;
    for (uint16_t s = 0; s < userPdListListPtr_->getCount() && !refused; ++s) {
        ArrayList<PhysicalDevice*>* span = userPdListListPtr_->get(s);
        if (span->getCount() > kMaxRowSize) {
            endFreshPlan();
            *status = fail(-1, "Can't Configure more than Max Row Size");
            return false;
        }
        ArrayList<PhysicalDevice*>* chosen = new ArrayList<PhysicalDevice*>(span->getCount());
        if (!chosen) {
            endFreshPlan();
            *status = fail(-1, nullptr);
            return false;
        }
        for (uint16_t i = 0; i < span->getCount(); ++i) {
            PhysicalDevice* drive = span->get(i);
            if (!plan->isPdMixAllowed(drive) || !plan->canAddPd(drive)) {
                refused = true;
                break;
            }
            chosen->add(drive);
        }
        if (refused) {
            delete chosen;
            break;
        }
        for (uint16_t i = 0; wantPi && i < span->getCount(); ++i) {
            uint16_t eligible = 0;
            if (span->get(i)->isPDPIEligibile(&eligible) != 0) {
                delete chosen;
                endFreshPlan();
                *status = fail(-1, nullptr);
                return false;
            }
            if (!eligible) {
                delete chosen;
                snprintf(message, sizeof(message), "PD Doesn't support %s.",
                         Resource::getInstance()->dataProtectionTerm);
                endFreshPlan();
                *status = fail(-1, message);
                return false;
            }
        }
        (*spans)->add(chosen);
    }
    if ((*spans)->getCount() < userPdListListPtr_->getCount()) {
        endFreshPlan();
        *status = fail(-1, "Some of the specified drives cannot be used for configuration");
        return false;
    }
    return true;
}
