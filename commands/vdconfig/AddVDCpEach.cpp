// The per-drive forms of add vd: one RAID 0 virtual drive per configurable
// drive ("each"), or each configurable drive made an EPD or a JBOD; one row
// per drive when the command names its drives.
#include <cstdio>
#include <vector>

#include "base/ParseResults.h"
#include "commands/vdconfig/AddVDCp.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"

namespace {
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;
} // namespace

PhysicalDevice* AddVDCp::PdId::getPd(RaidManager* manager) const {
    DebugScope scope("AddVDCp::PdId::getPd");
    if (!manager)
        return nullptr;
    EnclSlotId address(enclosure, slot);
    return manager->getPd(&address);
}

std::string AddVDCp::PdId::toString() const {
    DebugScope scope("AddVDCp::PdId::toString");
    char text[16];
    snprintf(text, sizeof(text), "%d:%d", enclosure, slot);
    return text;
}

void AddVDCp::addDriveRow(const PdId& drive, int32_t status, const std::string& text) {
    DebugScope scope("AddVDCp::addDriveRow");
    json::Object row;
    row["Drive"] = JString(drive.toString());
    row["ErrCd"] = JLong(status);
    row["Status"] = JString(status == 0 ? "Success" : "Failed");
    row["Description"] = JString(text);
    detailedStatus->Insert(row);
}

PhysicalDevice* AddVDCp::configurableDrive(const PdId& address, RaidManager* manager, bool named,
                                           size_t* notConfigurable, bool* failed) {
    DebugScope scope("AddVDCp::configurableDrive");
    PhysicalDevice* drive = address.getPd(manager);
    uint8_t configurable = 0;
    if (drive)
        drive->isConfigurable(&configurable);
    if (configurable)
        return drive;
    ++*notConfigurable;
    if (named) {
        addDriveRow(address, -1, "Not Configurable");
        *failed = true;
    }
    return nullptr;
}

int32_t AddVDCp::buildDriveWorkList(CpController* cpc, RaidManager* manager, KeyValueView& options,
                                    bool logList, std::vector<PdId>* work) {
    DebugScope scope("AddVDCp::buildDriveWorkList");
    if (options.count(TOKEN_OBJ_PD) == 0 || options.intValue(TOKEN_OBJ_PD, 0, 0) == TOKEN_OBJ_ALL) {
        PdList* list = nullptr;
        const int32_t status = manager->getUncfgPdList(&list);
        if (logList)
            debugLog(4, "getUncfgPdList returns %d", status);
        if (status != 0 || !list) {
            std::string text = "Failed to get unconfig pd list";
            return scope.exit(reportStatus(-1, text, false, false));
        }
        for (uint16_t i = 0; i < list->getCount(); ++i) {
            PdId drive = {0, 0};
            list->get(i)->getSlotNumber(&drive.slot);
            list->get(i)->getEnclDeviceId(&drive.enclosure);
            work->push_back(drive);
        }
    } else {
        // A drive whose enclosure cannot be resolved is left out (the
        // resolver says why).
        for (int i = 0; i < options.count(TOKEN_OBJ_PD); ++i) {
            uint16_t enclosure = static_cast<uint16_t>(options.intValue(TOKEN_OBJ_ENCLOSURE, i, 0));
            if (validateEnclId(cpc, &enclosure) != 0)
                continue;
            work->push_back({static_cast<uint8_t>(options.intValue(TOKEN_OBJ_PD, i, 0)), enclosure});
        }
    }
    if (work->empty())
        return scope.exit(fail(-1, "Couldn't find configurable PDs"));
    return scope.exit(0);
}

int32_t AddVDCp::processR0each(CommandContext& context) {
    DebugScope scope("AddVDCp::processR0each");
    KeyValueView& options = context.options;
    RaidManager* manager = context.manager;
    Adapter* adapter = nullptr;
    if (!manager || context.getAdapter(&adapter) != 0)
        return scope.exit(-1);
    uint8_t allowed = 0, unused = 0;
    manager->canCreateVdOnFreshPds(&allowed, &unused);
    if (allowed != 1)
        return scope.exit(fail(-1, "Configuration not allowed"));

    std::vector<PdId> work;
    int32_t status = buildDriveWorkList(context.wrapper, manager, options, false, &work);
    if (status != 0)
        return scope.exit(status);
    const bool named = options.count(TOKEN_OBJ_PD) > 0;

    clearUserPdList();
    userPdListListPtr_ = new ArrayList<ArrayList<PhysicalDevice*>*>(4);
    ArrayList<PhysicalDevice*>* inner = new ArrayList<PhysicalDevice*>(4);
    if (!userPdListListPtr_ || !inner) {
        delete inner;
        return scope.exit(fail(-1, nullptr));
    }
    bool failed = false;
    size_t notConfigurable = 0;
    for (const PdId& address : work) {
        manager->canCreateVdOnFreshPds(&allowed, &unused);
        if (allowed != 1) {
            delete inner;
            delete userPdListListPtr_;
            userPdListListPtr_ = nullptr;
            return scope.exit(fail(-1, "Configuration not allowed"));
        }
        PhysicalDevice* drive = configurableDrive(address, manager, named, &notConfigurable, &failed);
        if (!drive)
            continue;
        while (inner->getCount())
            inner->removeAt(0);
        inner->add(drive);
        while (userPdListListPtr_->getCount())
            userPdListListPtr_->removeAt(0);
        userPdListListPtr_->add(inner);
        pdPerArray = 1;
        numArrays = 1;
        status = cfgOnNewArray(context, nullptr);
        if (named) {
            std::string text = "-";
            if (status != 0) {
                text = getfwerrordescription(status);
                if (text.empty())
                    text = "Configuration failed on PD";
            }
            addDriveRow(address, status, text);
        }
        if (status != 0)
            failed = true;
        debugLog(4, "Initializing RAID Manager");
        manager->refresh();
        context.getAdapter(&adapter);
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

int32_t AddVDCp::processEPDEach(CommandContext& context) {
    DebugScope scope("AddVDCp::processEPDEach");
    KeyValueView& options = context.options;
    RaidManager* manager = context.manager;
    Adapter* adapter = nullptr;
    if (!manager || context.getAdapter(&adapter) != 0)
        return scope.exit(-1);
    raidLevel = 0;
    const bool isEpd = options.count(TOKEN_OBJ_JBOD) == 0;
    std::vector<PdId> work;
    int32_t status = buildDriveWorkList(context.wrapper, manager, options, true, &work);
    if (status != 0)
        return scope.exit(status);
    const bool named = options.count(TOKEN_OBJ_PD) > 0;

    bool failed = false;
    size_t notConfigurable = 0;
    status = 0;
    for (const PdId& address : work) {
        PhysicalDevice* drive = configurableDrive(address, manager, named, &notConfigurable, &failed);
        if (!drive)
            continue;
        status = static_cast<int32_t>(drive->makeDriveAsEPD());
        std::string text = "-";
        if (status != 0) {
            text = getfwerrordescription(status);
            if (text.empty())
                text = "Configuration failed on PD";
            failed = true;
        }
        addDriveRow(address, status, text);
    }
    // Nothing made is no success, as in the each form.
    if (notConfigurable == work.size())
        failed = true;
    std::string none;
    return scope.exit(reportStatus(failed ? -1 : status, none, false, isEpd));
}
