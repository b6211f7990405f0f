// The add vd command frame: the order of the checks, the path taken (one per
// drive, or one virtual drive on fresh drives), the size rows and the status.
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
      exclusiveAccess(0), oemId(0), nameIndex(0), freshPdPlan(nullptr) {
    shortMessage[0] = 0;
}

AddVDCp::~AddVDCp() {
    clearUserPdList();
    delete freshPdPlan;
}

void AddVDCp::clearUserPdList() {
    if (!userPdListListPtr_)
        return;
    for (uint16_t i = 0; i < userPdListListPtr_->getCount(); ++i)
        delete userPdListListPtr_->get(i);
    delete userPdListListPtr_;
    userPdListListPtr_ = nullptr;
}

CommandProcessor* AddVDCp::createInstance(uint16_t controllerType) {
    DebugScope scope("AddVDCp::createInstance");
    if (controllerType != kCpTypeRaid)
        return nullptr;
    return new AddVDCp();
}

ArrayList<unsigned short>* AddVDCp::getCpIds() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (ids)
        ids->add(TOKEN_CPID_ADD_VD);
    return ids;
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

void AddVDCp::addSizeRow(KeyValueView& options, uint32_t index, int32_t status) {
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
            described = status == -2 ? "Failed while adding the configuration to OS"
                                     : Resource::getInstance()->getString(16);
    }
    row["Description"] = JString(described);
    detailedStatus->Insert(row);
}

int AddVDCp::process(CpController* cpc, ParsedObject* parsed) {
    DebugScope scope("AddVDCp::process");
    CmdObject* command = dynamic_cast<CmdObject*>(parsed);
    Controller* controller = cpc ? cpc->getController() : nullptr;
    if (!command || !controller)
        return scope.exit(finish(fail(-1, nullptr)));
    KeyValueView options(command->getKeyValueList());
    int32_t status = 0;

    if (!GivenPdsValid(&options))
        return scope.exit(finish(fail(-1, "Invalid PDs specified")));

    debugLog(4, "Initializing RAID Manager");
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->refresh() != 0 || manager->getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(finish(fail(-1, nullptr)));
    adapter->getOem(&oemId);

    if ((status = getPropertiesFromKeyval(command, cpc)) != 0)
        return scope.exit(finish(status));

    if (options.count(TOKEN_OBJ_EPD) > 0)
        return scope.exit(finish(fail(-1, "Un-supported command")));

    if (options.count(TOKEN_EACH) == 0) {
        status = createUserPdList(cpc, command);
        debugLog(4, "createUserPdList returns %d", status);
        if (status != 0)
            return scope.exit(finish(fail(status, nullptr)));
    }
    if (options.count(TOKEN_STRPSZ) == 0 && allSSDs && Resource::getInstance()->getEdition() == 3)
        stripSize = 7;
    if (options.count(TOKEN_CINDREL) > 0)
        return scope.exit(finish(fail(-1, "Un-supported command")));

    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        debugLog(4, "getVdCount failed");
        return scope.exit(finish(fail(-1, nullptr)));
    }
    uint8_t enhanced = 0;
    int32_t result = static_cast<int32_t>(adapter->isEnhancedRaid1Esupported(&enhanced));
    debugLog(4, "isEnhancedRaid1Esupported returns %d", result);
    if (result != 0)
        return scope.exit(finish(fail(result, nullptr)));
    uint8_t piSupported = 0;
    result = static_cast<int32_t>(adapter->isPISupported(&piSupported));
    debugLog(4, "isPISupported returns %d", result);
    if (result != 0)
        return scope.exit(finish(fail(result, nullptr)));
    if (options.count(TOKEN_PI) > 0 && !piSupported) {
        snprintf(message, sizeof(message), "Controller does not support %s.",
                 Resource::getInstance()->dataProtectionTerm);
        return scope.exit(finish(fail(-1, message)));
    }

    if (raidLevel > 9 && raidLevel != kRaidLevelNone && numArrays < 2) {
        bool raid1e = enhanced && options.intValue(TOKEN_RAID_TYPE, 0) == 10 && pdCount >= 4;
        if (!raid1e)
            return scope.exit(finish(fail(30, "Cannot create configuration with 1 span")));
    }
    if (options.count(TOKEN_SIZE) > 0 && numArrays >= 2) {
        uint8_t slicing = 0;
        adapter->isSlicingSupportedWithSpanning(&slicing);
        if (slicing != 1)
            return scope.exit(finish(fail(3, "Slicing not allowed")));
    }
    if (allSSDs && (powerSaveLevel == 2 || powerSaveLevel == 6))
        return scope.exit(finish(fail(-1, "Invalid power savings level input")));

    if (options.count(TOKEN_EACH) > 0)
        return scope.exit(finish(processR0each(cpc, command)));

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
        return scope.exit(finish(fail(-1, "Controller Doesn't support the given Strip size\n")));
    }

    uint8_t raid1e = enhanced && (raidLevel == 1 || raidLevel == 0x20) && pdPerArray > 2;
    DiskGroup* group = nullptr;
    int32_t r = manager->validatePdLists(userPdListListPtr_, &group, raid1e);
    debugLog(4, "getDgFromPds returns %d", r);
    if (r != 0) {
        int32_t mapped = (r >= 0 && r <= 12) ? kValidateStatus[r] : 3;
        return scope.exit(finish(fail(mapped, nullptr)));
    }

    if (group) {
        // Placing a virtual drive in a drive group's free space is not built yet.
        return scope.exit(finish(fail(-1, "Un-supported command")));
    }

    if (options.count(TOKEN_SIZE) > 1 || options.intValue(TOKEN_HOTSPARE, 0, 0) > 0) {
        // Further sizes in the new group and hot spares are not built yet:
        // refused before anything is made.
        return scope.exit(finish(fail(-1, "Un-supported command")));
    }
    uint8_t allowed = 0, unused = 0;
    result = manager->canCreateVdOnFreshPds(&allowed, &unused);
    debugLog(4, "configAllowed returns %d", result);
    if (result != 0)
        return scope.exit(finish(fail(result, nullptr)));
    if (allowed != 1)
        return scope.exit(finish(fail(11, "Configuration not allowed")));

    VdId* newVdId = nullptr;
    status = cfgOnNewArray(cpc, &newVdId, command);
    debugLog(4, "cfgOnNewArray returns %d", status);
    if (options.count(TOKEN_SIZE) > 0)
        addSizeRow(options, 0, status);
    delete newVdId;
    if (status != 0 && status != -2 && status != -3)
        return scope.exit(finish(fail(status, nullptr)));
    if (status == -3)
        status = -1;
    return scope.exit(finish(fail(status, nullptr)));
}
