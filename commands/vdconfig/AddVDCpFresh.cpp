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
// A null list holds no level, so the caller gets a plain false and needs no null test of its own.
bool hasLevel(ArrayList<uint8_t>* levels, uint8_t level) {
    for (uint16_t i = 0; levels && i < levels->getCount(); ++i)
        if (levels->get(i) == level)
            return true;
    return false;
}

// Frees the inner lists and then the outer one. The PhysicalDevice objects they point to are not
// deleted here, since the same drives still stand in the user's lists.
void deleteSpans(PlanSpanLists* spans) {
    if (!spans)
        return;
    for (uint16_t i = 0; i < spans->getCount(); ++i)
        delete spans->get(i);
    delete spans;
}
} // namespace

// Returns a status and, when newVdId is given, hands the caller the new drive's id to own. Support
// is checked before the plan exists, so that failure has nothing to release. Once the plan is
// made, planFreshSpans and applyFreshSettings release it themselves whenever they return false.
int32_t AddVDCp::cfgOnNewArray(CommandContext& context, VdId** newVdId) {
    DebugScope scope("AddVDCp::cfgOnNewArray");
    KeyValueView& options = context.options;
    RaidManager* manager = context.manager;
    Adapter* adapter = nullptr;
    if (!manager || context.getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(fail(-1, nullptr));
    int32_t status = 0;
    if (!checkFreshSupport(adapter, options, &status))
        return scope.exit(status);

    freshPdPlan = UnCfgdVdOnFreshPd::create(context.controller);
    if (!freshPdPlan)
        return scope.exit(fail(-1, "Cannot create configuration with current raid settings."));
    // This is a second pointer to the plan held in freshPdPlan. After a helper has returned false
    // it points to a deleted object, so the failure path below returns without touching it.
    UnCfgdVdOnFreshPd* plan = freshPdPlan;
    if (!planFreshSpans(adapter, options, plan, &status) ||
        !applyFreshSettings(context, adapter, plan, &status))
        return scope.exit(status);

    status = manager->commitConfig(plan);
    debugLog(4, "commitConfig returns %d", status);
    // The id must be fetched before endFreshPlan deletes the plan. This is done whether or not the
    // commit succeeded, so made may still be null afterwards.
    RaidElementId* made = nullptr;
    plan->getElementId(&made);
    endFreshPlan();
    // The cast gives null both for a null id and for an element that is no virtual drive.
    VdId* madeVd = dynamic_cast<VdId*>(made);
    if (newVdId)
        *newVdId = madeVd;
    else
        delete made;
    // The commit went through but left no usable id, which a caller who asked for one must learn.
    // This test also guarantees that madeVd is not null when the association below reads it.
    if (status == 0 && newVdId && !madeVd)
        return scope.exit(fail(3, nullptr));
    // The association needs newVdId because without it the id object has already been deleted
    // above.
    if (status == 0 && newVdId && options.count(TOKEN_CACHEVD) > 0) {
        // A failed association keeps its own text; the drive stays.
        const int32_t associated = associateVDToCachePool(context, madeVd->getId());
        debugLog(4, "associateVDToCachePool returns %d", associated);
        if (associated != 0)
            status = -3;
    }
    return scope.exit(fail(status, nullptr));
}

// Releases the plan and the span lists hung on it. A second call finds freshPdPlan null and does
// nothing.
void AddVDCp::endFreshPlan() {
    DebugScope scope("AddVDCp::endFreshPlan");
    if (!freshPdPlan)
        return;
    // getPdList gives the address of the plan's own list pointer. Clearing that pointer before the
    // plan is deleted means its destructor meets null there and not freed lists.
    PlanSpanLists** spans = freshPdPlan->getPdList();
    deleteSpans(*spans);
    *spans = nullptr;
    delete freshPdPlan;
    freshPdPlan = nullptr;
}

// On false, *status already holds the value to return. The level list from the adapter belongs to
// this method, so it is deleted on every way out, including the failed read, where it may still be
// null.
bool AddVDCp::checkFreshSupport(Adapter* adapter, KeyValueView& options, int32_t* status) {
    DebugScope scope("AddVDCp::checkFreshSupport");
    ArrayList<uint8_t>* supported = nullptr;
    *status = static_cast<int32_t>(adapter->getSupportedRaidLevels(&supported));
    if (*status != 0) {
        delete supported;
        *status = fail(*status, nullptr);
        return false;
    }
    uint8_t pi = 0;
    if ((*status = static_cast<int32_t>(adapter->isPISupported(&pi))) != 0) {
        delete supported;
        *status = fail(*status, nullptr);
        return false;
    }
    // Missing protection support matters only when the option was given; otherwise the
    // controller's answer is ignored.
    if (options.count(TOKEN_PI) > 0 && !pi) {
        delete supported;
        snprintf(message, sizeof(message), "Controller does not support %s.",
                 Resource::getInstance()->dataProtectionTerm);
        *status = fail(-1, message);
        return false;
    }
    // The answer is taken before the list is freed, so that one delete serves both outcomes.
    const bool levelSupported = hasLevel(supported, raidLevel);
    delete supported;
    if (!levelSupported) {
        *status = fail(30, "Un-supported RAID level.");
        return false;
    }
    // Later steps rely on this test: planFreshSpans reads list 0 and applyFreshSize reads the list
    // at count - 1, and neither checks for an empty outer list.
    if (!userPdListListPtr_ || userPdListListPtr_->getCount() == 0) {
        *status = fail(-1, "Invalid PDs specified");
        return false;
    }
    return true;
}

// Fills the plan with RAID level, drives per span and one drive list per user list. On false the
// plan is already gone and *status is set, so the caller must not use its plan pointer again.
bool AddVDCp::planFreshSpans(Adapter* adapter, KeyValueView& options, UnCfgdVdOnFreshPd* plan,
                             int32_t* status) {
    DebugScope scope("AddVDCp::planFreshSpans");
    const uint16_t perSpan = userPdListListPtr_->get(0)->getCount();
    PlanDriveList* candidates = nullptr;
    plan->getUncfgPdList(&candidates);
    ArrayList<uint8_t>* levels = nullptr;
    *status = plan->getConfigurableRaidLevelList(&levels, 0);
    // A call that succeeds but yields no list is treated as a failure too, with status 30 in place
    // of the 0 that would otherwise read as success.
    if (*status != 0 || !levels) {
        delete levels;
        endFreshPlan();
        *status = fail(*status != 0 ? *status : 30, nullptr);
        return false;
    }
    // checkFreshSupport asked what the controller supports; this asks what the plan itself can
    // configure, which is a separate list and may refuse a level the first one allowed.
    const bool configurable = hasLevel(levels, raidLevel);
    delete levels;
    if (!configurable) {
        endFreshPlan();
        *status = handleOuput(-1, "Operation not possible for the RAID level/Drives specified.");
        return false;
    }

    plan->setRaidLevel(raidLevel);
    uint8_t minPerSpan = 0, maxPerSpan = 0;
    *status = static_cast<int32_t>(adapter->getMinPdPerSpan(&minPerSpan, raidLevel));
    debugLog(4, "getMinPdPerSpan return code is %d minPdPerSpan is %d for raidlevel %d ", *status, minPerSpan,
             raidLevel);
    if (*status == 0) {
        *status = static_cast<int32_t>(adapter->getMaxPdPerSpan(&maxPerSpan, raidLevel));
        debugLog(4, "getMaxPdPerSpan return code is %d maxPdPerSpan is %d for raidlevel %d", *status,
                 maxPerSpan, raidLevel);
    }
    if (*status != 0) {
        endFreshPlan();
        return false;
    }
    // Both bounds are inclusive. With a minimum of 3 and a maximum of 32, 3 and 32 drives pass,
    // while 2 gives "Cannot create configuration with 2 drives".
    if (perSpan < minPerSpan || perSpan > maxPerSpan) {
        snprintf(shortMessage, sizeof(shortMessage), "Cannot create configuration with %d drives", perSpan);
        endFreshPlan();
        *status = fail(-1, shortMessage);
        return false;
    }
    // The cast loses nothing, because perSpan has just been held to maxPerSpan, itself an 8-bit
    // value.
    plan->setPdPerSpan(static_cast<uint8_t>(perSpan));
    // The new outer list is stored straight into the plan, so from here on endFreshPlan frees it
    // with whatever spans were added.
    PlanSpanLists** spans = plan->getPdList();
    *spans = new ArrayList<ArrayList<PhysicalDevice*>*>(4);
    if (!*spans) {
        endFreshPlan();
        *status = fail(-1, nullptr);
        return false;
    }
    for (uint16_t s = 0; s < userPdListListPtr_->getCount(); ++s) {
        ArrayList<PhysicalDevice*>* span = userPdListListPtr_->get(s);
        ArrayList<PhysicalDevice*>* chosen = new ArrayList<PhysicalDevice*>(span->getCount());
        if (!chosen) {
            endFreshPlan();
            *status = fail(-1, nullptr);
            return false;
        }
        // Until it is added, chosen is unknown to the plan and endFreshPlan would miss it, hence
        // the separate delete on refusal.
        const char* refusal = chooseSpanDrives(options, plan, span, chosen);
        if (refusal) {
            delete chosen;
            // The refusal may point into the message member, so the text is copied before further
            // calls can reuse that buffer.
            std::string text = refusal;
            endFreshPlan();
            *status = reportStatus(-1, text, true, false);
            return false;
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

// Returns null when the whole span is accepted, otherwise the text of the first refusal, either a
// literal or the message member. On refusal chosen may hold the drives that passed earlier, and
// the caller discards it.
const char* AddVDCp::chooseSpanDrives(KeyValueView& options, UnCfgdVdOnFreshPd* plan,
                                      ArrayList<PhysicalDevice*>* span, ArrayList<PhysicalDevice*>* chosen) {
    DebugScope scope("AddVDCp::chooseSpanDrives");
    const bool wantPi = options.count(TOKEN_PI) > 0;
    const bool sed = options.count(TOKEN_SED) > 0, force = options.count(TOKEN_FORCE) > 0;
    // The first drive sets the block size that the rest of this span must match. An empty span
    // leaves 0, which is never compared because the loop does not run.
    uint16_t reference = 0;
    if (span->getCount())
        span->get(0)->getBlockSize(&reference);
    for (uint16_t i = 0; i < span->getCount(); ++i) {
        PhysicalDevice* drive = span->get(i);
        uint16_t blockSize = 0, secured = 0, eligible = 0;
        drive->getBlockSize(&blockSize);
        if (blockSize != reference)
            return "Cannot create configuration with drives of different block size.";
        // The comma runs the query first and then tests its result, and the query is skipped when
        // protection was not asked for. Since eligible starts at 0, a drive for which nothing is
        // written counts as not capable.
        if (wantPi && (drive->isPDPIEligibile(&eligible), eligible == 0)) {
            snprintf(message, sizeof(message), "One or more drives are not %s capable.",
                     Resource::getInstance()->dataProtectionTerm);
            return message;
        }
        if (!plan->isPdMixAllowed(drive) || !plan->canAddPd(drive))
            return "Invalid PDs specified";
        // A drive whose secured state is 1 is taken when either the SED or the FORCE option was
        // given.
        if ((drive->getPDSecuredState(&secured), secured == 1) && !sed && !force) {
            snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(39));
            return message;
        }
        chosen->add(drive);
    }
    return nullptr;
}

// Spins up the drives, then copies the values gathered by getPropertiesFromKeyval into the plan.
// On false the plan has been released and *status set.
bool AddVDCp::applyFreshSettings(CommandContext& context, Adapter* adapter, UnCfgdVdOnFreshPd* plan,
                                 int32_t* status) {
    DebugScope scope("AddVDCp::applyFreshSettings");
    KeyValueView& options = context.options;
    *status = SpinUpDrives(context.manager, userPdListListPtr_);
    debugLog(4, "SpinUpDrives return code is %d", *status);
    if (*status != 0) {
        endFreshPlan();
        return false;
    }
    // A bad strip size was noted while the options were read and is turned into a refusal here.
    if (stripSizeError != 0) {
        endFreshPlan();
        *status = fail(stripSizeError, "Un-supported strip size");
        return false;
    }
    // 0xFF means that no strip code is known, and the plan then keeps its own strip size.
    if (stripSize != 0xFF)
        plan->setStripeSize(stripSize);
    plan->setWritePolicy(writePolicy);
    plan->setReadPolicy(readPolicy);
    plan->setIoPolicy(ioPolicy);
    plan->setBadBbuWriteCache(forceWriteBack);
    plan->setDiskCachePolicy(pdCachePolicy);
    // Names are taken by position. A refused name leaves nameIndex where it is; otherwise it moves
    // on, even when no name was found, so the next drive looks at the next position.
    KeyValue* name = options.get(TOKEN_NAME, nameIndex);
    if (name && plan->setName(name->getValueCStr()) != 0) {
        snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(35));
        endFreshPlan();
        *status = fail(-1, message);
        return false;
    }
    ++nameIndex;
    plan->setExclusiveAccess(exclusiveAccess);

    uint8_t blocked = 0;
    if ((*status = static_cast<int32_t>(adapter->isBlockSSDWriteCacheChange(&blocked))) != 0) {
        endFreshPlan();
        *status = fail(*status, "Failed to get the Controller properties.");
        return false;
    }
    // This replaces the disk cache policy set earlier, so it has to come after that call.
    if (blocked && anySSD && !keepsSsdDiskCache())
        plan->setDiskCachePolicy(0);
    plan->setEncryptionType(options.count(TOKEN_SED) > 0 ? 1 : 0);
    // applyFreshSize releases the plan and sets the status itself, so a bare return is enough.
    if (!applyFreshSize(options, plan, status))
        return false;

    // applyPowerSavings also fills unmapSupported, so it must run before the unmap option is
    // judged below.
    uint8_t unmapSupported = 0;
    if ((*status = applyPowerSavings(context.controller, plan, &unmapSupported)) != 0) {
        endFreshPlan();
        return false;
    }
    const char* refusal =
        applyEmulation(adapter, plan, options, "Controller does not support ForceEmulation on Drives ");
    if (refusal) {
        endFreshPlan();
        *status = fail(-1, refusal);
        return false;
    }
    // readOtherPolicies has held both values to 0 through 7 under this same option, so the
    // narrowing casts are exact.
    if (options.count(TOKEN_CACHEBYPASSSIZE) > 0)
        plan->setCacheBypass(static_cast<uint8_t>(cbSize), static_cast<uint8_t>(cbMode));
    plan->setPiFlags(options.count(TOKEN_PI) > 0 ? 8 : 0);
    if (options.count(TOKEN_UNMAP) > 0 && !unmapSupported) {
        endFreshPlan();
        *status = fail(-1, "Controller does not support SCSI unmap ");
        return false;
    }
    plan->setScsiUnmap(options.count(TOKEN_UNMAP) > 0 ? 1 : 0);
    return true;
}

// Sizes in the plan count drive blocks, while the user's size counts 512-byte sectors. With
// 4096-byte blocks there are 8 sectors to a block, so 8000 sectors become 1000 blocks and 15
// sectors round down to 1.
bool AddVDCp::applyFreshSize(KeyValueView& options, UnCfgdVdOnFreshPd* plan, int32_t* status) {
    DebugScope scope("AddVDCp::applyFreshSize");
    uint64_t available = 0;
    if (plan->getSizeAvailable(&available) != 0) {
        endFreshPlan();
        *status = fail(-1, "Invalid number of drives specified");
        return false;
    }
    ArrayList<PhysicalDevice*>* lastSpan = userPdListListPtr_->get(userPdListListPtr_->getCount() - 1);
    uint16_t blockBytes = 0;
    // An empty span, a failed read or a size under 512 falls back to 512. This keeps
    // sectorsPerBlock at 1 or more, and the division below depends on that.
    if (!lastSpan->getCount() || lastSpan->get(0)->getBlockSize(&blockBytes) != 0 || blockBytes < 512)
        blockBytes = 512;
    const uint64_t sectorsPerBlock = blockBytes / 512;
    uint64_t size = available;
    KeyValue* sizeOption = options.get(TOKEN_SIZE, 0);
    if (sizeOption) {
        // size already equals available, so only the option's text changes. It is rewritten in
        // place as a sector count, and 1000 free blocks of 4096 bytes read "8000" afterwards.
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
        endFreshPlan();
        *status = fail(13, "Insufficient space.");
        return false;
    }
    // The 64-bit size travels as a low and a high half: 0x100000002 goes in as 2 and 1.
    plan->setSize(static_cast<uint32_t>(size), static_cast<uint32_t>(size >> 32));
    // The wanted size is in the plan before the valid one is asked for. Because valid starts as
    // size, a call that writes nothing leaves the wanted size in force.
    uint64_t valid = size;
    plan->getValidSize(&valid);
    plan->setSize(static_cast<uint32_t>(valid), static_cast<uint32_t>(valid >> 32));
    debugLog(4, "VdSize user given is %llu and valid VdSize is %llu", static_cast<unsigned long long>(size),
             static_cast<unsigned long long>(valid));
    return true;
}
