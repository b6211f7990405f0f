// The add vd command frame: the order of the checks, the path taken (one per
// drive, a virtual drive on fresh drives, further ones in the free space of
// the drive group), the hot spares, the size rows and the status.
#include "commands/vdconfig/AddVDCp.h"

#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "firmware/config/UnConfiguredVd.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"
#include "output/SizeFormat.h"

namespace {
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;

// Results of RaidManager::validatePdLists as command statuses.
const int32_t kValidateStatus[] = {0, 11, 38, 3, 3, 3, 3, 3, 3, 9, 3, 13, 13};
} // namespace

AddVDCp::AddVDCp()
    : userPdListListPtr_(nullptr), allSSDs(0), anySSD(0), raidLevel(kRaidLevelNone), stripSize(0xFF),
      writePolicy(0), readPolicy(0), pdCachePolicy(0), forceWriteBack(0), powerSaveLevel(25), ioPolicy(1),
      cbSize(0), cbMode(0), stripSizeError(0), totalPdCount(0), pdCount(0), numArrays(0), pdPerArray(0),
      exclusiveAccess(0), oemId(0), nameIndex(0), freshPdPlan(nullptr), freeSpacePlan(nullptr) {
    shortMessage[0] = 0;
}

AddVDCp::~AddVDCp() {
    clearUserPdList();
    delete freshPdPlan;
    delete freeSpacePlan;
}

void AddVDCp::clearUserPdList() {
    if (!userPdListListPtr_)
        return;
    for (uint16_t i = 0; i < userPdListListPtr_->getCount(); ++i)
        delete userPdListListPtr_->get(i);
    delete userPdListListPtr_;
    userPdListListPtr_ = nullptr;
}

int32_t AddVDCp::reportStatus(int32_t status, std::string& text, bool isVd, bool isEpd) {
    DebugScope scope("AddVDCp::reportStatus");
    Resource* resource = Resource::getInstance();
    if (status != 0 && text.empty()) {
        std::string firmware = getfwerrordescription(status);
        if (gCmdStatus != 0 && !description->empty())
            text = *description;
        else if (!firmware.empty())
            text = firmware;
        else
            text = resource->getString(isVd ? 16 : (isEpd ? 17 : 18));
    } else if (status != 0) {
        std::string firmware = getfwerrordescription(status);
        if (!firmware.empty())
            text = firmware + ", " + text;
    } else if (text.empty()) {
        text = resource->getString(isVd ? 4 : (isEpd ? 5 : 6));
    }
    setStatus(status, text);
    return scope.exit(status);
}

int AddVDCp::finish(int32_t status) {
    return handleOuput(status, *description);
}

int32_t AddVDCp::fail(int32_t status, const char* text) {
    std::string value = text ? text : "";
    return reportStatus(status, value, true, false);
}

void AddVDCp::addSizeRow(KeyValueView& options, uint32_t index, int32_t status, bool freeSpace) {
    DebugScope scope("AddVDCp::addSizeRow");
    KeyValue* size = options.get(TOKEN_SIZE, index);
    if (!size)
        return;
    int64_t blocks = size->getLongValue();
    char text[64] = {};
    uint64_t kb = blocks > 0 ? static_cast<uint64_t>(blocks) / 2 : 0;
    if (Resource::getInstance()->getEdition() == 3)
        formatSizeIec(kb, text);
    else
        formatSize(kb, text);
    json::Object row;
    row[Resource::getInstance()->vdTerm] = JString(text);
    row["ErrCd"] = JLong(status);
    row["Status"] = JString(status == 0 ? "Success" : "Failed");
    std::string described = "None";
    if (status != 0) {
        described = getfwerrordescription(status);
        if (described.empty())
            described = status != -2 ? Resource::getInstance()->getString(16)
                        : freeSpace  ? "Failed exposing to OS"
                                     : "Failed while adding the configuration to OS";
    }
    row["Description"] = JString(described);
    detailedStatus->Insert(row);
}

int AddVDCp::process(CommandContext& context) {
    DebugScope scope("AddVDCp::process");
    if (!context.controller)
        return scope.exit(finish(fail(-1, nullptr)));
    KeyValueView& options = context.options;
    int32_t status = 0;

    if (!GivenPdsValid(&options))
        return scope.exit(finish(fail(-1, "Invalid PDs specified")));

    debugLog(4, "Initializing RAID Manager");
    RaidManager* manager = context.manager;
    Adapter* adapter = nullptr;
    if (!manager || manager->refresh() != 0 || context.getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(finish(fail(-1, nullptr)));
    adapter->getOem(&oemId);

    if ((status = getPropertiesFromKeyval(context)) != 0)
        return scope.exit(finish(status));

    if (options.count(TOKEN_OBJ_EPD) > 0)
        return scope.exit(finish(processEPDEach(context)));

    if (options.count(TOKEN_EACH) == 0) {
        status = createUserPdList(context);
        debugLog(4, "createUserPdList returns %d", status);
        if (status != 0)
            return scope.exit(finish(fail(status, nullptr)));
    }
    if (options.count(TOKEN_STRPSZ) == 0 && allSSDs && Resource::getInstance()->getEdition() == 3)
        stripSize = 7;
    if (options.count(TOKEN_CINDREL) > 0) {
        status = processxj(context);
        debugLog(4, "processxj returns %d", status);
        return scope.exit(finish(status));
    }

    uint8_t enhanced = 0;
    if (!checkAddRequest(manager, adapter, options, &enhanced, &status))
        return scope.exit(finish(status));
    if (options.count(TOKEN_EACH) > 0)
        return scope.exit(finish(processR0each(context)));
    if (!checkStripSize(adapter, &status))
        return scope.exit(finish(status));

    uint8_t raid1e = enhanced && (raidLevel == 1 || raidLevel == 0x20) && pdPerArray > 2;
    DiskGroup* group = nullptr;
    int32_t r = manager->validatePdLists(userPdListListPtr_, &group, raid1e);
    debugLog(4, "getDgFromPds returns %d", r);
    if (r != 0) {
        int32_t mapped = (r >= 0 && r <= 12) ? kValidateStatus[r] : 3;
        return scope.exit(finish(fail(mapped, nullptr)));
    }
    return scope.exit(finish(addVirtualDrives(context, group, enhanced)));
}

bool AddVDCp::checkAddRequest(RaidManager* manager, Adapter* adapter, KeyValueView& options,
                              uint8_t* enhanced, int32_t* status) {
    DebugScope scope("AddVDCp::checkAddRequest");
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        debugLog(4, "getVdCount failed");
        *status = fail(-1, nullptr);
        return false;
    }
    int32_t result = static_cast<int32_t>(adapter->isEnhancedRaid1Esupported(enhanced));
    debugLog(4, "isEnhancedRaid1Esupported returns %d", result);
    if (result != 0) {
        *status = fail(result, nullptr);
        return false;
    }
    uint8_t piSupported = 0;
    result = static_cast<int32_t>(adapter->isPISupported(&piSupported));
    debugLog(4, "isPISupported returns %d", result);
    if (result != 0) {
        *status = fail(result, nullptr);
        return false;
    }
    if (options.count(TOKEN_PI) > 0 && !piSupported) {
        snprintf(message, sizeof(message), "Controller does not support %s.",
                 Resource::getInstance()->dataProtectionTerm);
        *status = fail(-1, message);
        return false;
    }
    if (raidLevel > 9 && raidLevel != kRaidLevelNone && numArrays < 2) {
        bool raid1e = *enhanced && options.intValue(TOKEN_RAID_TYPE, 0) == 10 && pdCount >= 4;
        if (!raid1e) {
            *status = fail(30, "Cannot create configuration with 1 span");
            return false;
        }
    }
    if (options.count(TOKEN_SIZE) > 0 && numArrays >= 2) {
        uint8_t slicing = 0;
        adapter->isSlicingSupportedWithSpanning(&slicing);
        if (slicing != 1) {
            *status = fail(3, "Slicing not allowed");
            return false;
        }
    }
    if (allSSDs && (powerSaveLevel == 2 || powerSaveLevel == 6)) {
        *status = fail(-1, "Invalid power savings level input");
        return false;
    }
    return true;
}

bool AddVDCp::checkStripSize(Adapter* adapter, int32_t* status) {
    DebugScope scope("AddVDCp::checkStripSize");
    ArrayList<uint8_t>* strips = nullptr;
    bool stripValid = false;
    if (adapter->getValidStrpSzLst(&strips) == 0 && strips) {
        for (uint16_t i = 0; i < strips->getCount(); ++i)
            if (strips->get(i) == stripSize)
                stripValid = true;
    }
    delete strips;
    if (!stripValid) {
        stripSizeError = 3;
        *status = fail(-1, "Controller Doesn't support the given Strip size\n");
        return false;
    }
    return true;
}

int32_t AddVDCp::addVirtualDrives(CommandContext& context, DiskGroup* group, uint8_t enhanced) {
    DebugScope scope("AddVDCp::addVirtualDrives");
    RaidManager* manager = context.manager;
    KeyValueView& options = context.options;
    uint8_t afterVd = 0xFF;
    if (options.count(TOKEN_AFTERLD) > 0)
        afterVd = static_cast<uint8_t>(options.intValue(TOKEN_AFTERLD, 0, 0));
    const bool sized = options.count(TOKEN_SIZE) > 0;
    const bool spares = options.count(TOKEN_HOTSPARE) > 0;
    const uint32_t vdTotal = sized ? static_cast<uint32_t>(options.count(TOKEN_SIZE)) : 1;
    uint32_t firstOnFresh = 0;
    VdId* newVdId = nullptr;
    int32_t status = 0, result = 0;
    // Every exit from here on frees the identity of the last drive made.
    auto done = [&](int32_t code) {
        delete newVdId;
        return scope.exit(code);
    };

    if (!group) {
        uint8_t allowed = 0, unused = 0;
        result = manager->canCreateVdOnFreshPds(&allowed, &unused);
        debugLog(4, "configAllowed returns %d", result);
        if (result != 0)
            return done(fail(result, nullptr));
        if (allowed != 1)
            return done(fail(11, "Configuration not allowed"));
        status = cfgOnNewArray(context, &newVdId);
        debugLog(4, "cfgOnNewArray returns %d", status);
        if (sized)
            addSizeRow(options, 0, status, false);
        if (status != 0 && status != -2 && status != -3)
            return done(fail(status, nullptr));
        if (status == -3)
            status = -1;
        firstOnFresh = 1;
        if (spares && (result = assignHotSpares(context, newVdId)) != 0)
            return done(result);
    }

    // Further drives, and the first one on an existing group, go into free space.
    for (uint32_t i = firstOnFresh; i < vdTotal; ++i) {
        if (i > 0) {
            debugLog(4, "Initializing RAID Manager");
            manager->refresh();
            if (newVdId && afterVd != 0xFF) {
                VirtualDisk* made = nullptr;
                if (manager->getVd(newVdId, &made) == 0 && made) {
                    VdId* id = dynamic_cast<VdId*>(made->getId());
                    if (id)
                        afterVd = id->getId();
                }
            }
            result = createUserPdList(context);
            debugLog(4, "createUserPdList returns %d", result);
            if (result != 0) {
                status = result;
                break;
            }
            uint8_t raid1e = enhanced && (raidLevel == 1 || raidLevel == 0x20) && pdPerArray > 2;
            group = nullptr;
            int32_t r = manager->validatePdLists(userPdListListPtr_, &group, raid1e);
            debugLog(4, "getDgFromPds returns %d", r);
            if (r != 0)
                return done(fail((r >= 0 && r <= 12) ? kValidateStatus[r] : 3, nullptr));
        }
        uint8_t allowed = 0;
        result = manager->canCreateVdOnFreeSpace(group, &allowed);
        debugLog(4, "configAllowedOnDg returns %d", result);
        if (result == -1) {
            snprintf(message, sizeof(message), "No free space left on %s", Resource::getInstance()->dgTerm);
            return done(fail(-1, message));
        }
        if (result != 0)
            return done(fail(result, nullptr));
        delete newVdId;
        newVdId = nullptr;
        status = cfgOnFreeSpace(context, group, &newVdId, static_cast<uint8_t>(i), afterVd);
        debugLog(4, "cfgOnFreeSpace returns %d", status);
        if (sized)
            addSizeRow(options, i, status, true);
        if (status != 0 && status != -2 && status != -3)
            break;
        if (status == -3)
            status = -1;
        if (i == 0 && spares && (result = assignHotSpares(context, newVdId)) != 0)
            return done(result);
    }
    return done(fail(status, nullptr));
}
