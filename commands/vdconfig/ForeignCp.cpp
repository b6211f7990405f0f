// The foreign-configuration summary: one row per drive group that holds
// foreign drives (numbered in list order), one per drive locked by a foreign
// key, the totals and the legend.
#include "commands/vdconfig/ForeignCp.h"

#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/RmCfg.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"
#include "output/SizeFormat.h"

int ForeignCp::process(CommandContext& context) {
    DebugScope scope("ForeignCp::process");
    lockPDCnt = 0;
    std::string text;
    if (context.noController || !context.manager)
        return scope.exit(handleOuput(static_cast<int>(setOperationStatus(0xFF, text)), *description));
    KeyValueView& options = context.options;
    uint32_t status = verifySettings(context);
    if (status != 0)
        status = setOperationStatus(status, text);
    else if (foreignCount == 0 && lockPDCnt == 0)
        status = endWith(0, "Couldn't find any foreign Configuration");
    else if (options.count(TOKEN_SHOW))
        status = process_show(context, 1);
    else if (options.count(TOKEN_DEL))
        status = process_del(context.manager);
    else if (options.count(TOKEN_PREVIEW))
        status = process_preview(context.manager);
    else if (options.count(TOKEN_IMPORT))
        status = process_import(context.manager);
    else
        status = setOperationStatus(0, text);
    return scope.exit(handleOuput(static_cast<int>(status), *description));
}

uint32_t ForeignCp::verifySettings(CommandContext& context) {
    DebugScope scope("ForeignCp::verifySettings");
    KeyValueView& options = context.options;
    securityEnabled = lockKeyFailed = lockKeyAssigned = newFrnCfgApi = 0;
    foreignCount = allForeign = piSupported = 0;
    adapter = nullptr;
    RaidManager* manager = context.manager;
    manager->refresh();
    if (context.getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(static_cast<uint32_t>(0xFF));
    adapter->isSecurityEnabled(&securityEnabled);
    if (securityEnabled) {
        adapter->isLockKeyAssigned(&lockKeyAssigned);
        adapter->isLockKeyFailed(&lockKeyFailed);
    }
    uint8_t statusByte = static_cast<uint8_t>(adapter->isNewFrnCfgAPISupported(&newFrnCfgApi));
    KeyValue* key = options.count(TOKEN_KEY) ? options.get(TOKEN_KEY, 0) : nullptr;
    if (key && !key->getValue().empty()) {
        if (!securityEnabled)
            return scope.exit(endWith(static_cast<uint32_t>(-1), "Security is not enabled on Controller"));
        // The escrow record holds the key and its terminating NUL: a longer
        // key is refused here, never cut short.
        if (key->getValue().size() > kMaxKeyLength) {
            snprintf(message, sizeof(message), "Security key is longer than %u characters",
                     static_cast<unsigned>(kMaxKeyLength));
            return scope.exit(endWith(static_cast<uint32_t>(-1), message));
        }
        uint32_t status = adapter->lockKeyFromEscrow(key->getValue());
        if (status != 0)
            return scope.exit(endWith(status, "Could not set escrow key"));
        // The key may have opened locked drives: count them as they are now.
        if (manager->refresh() != 0 || context.getAdapter(&adapter) != 0 || !adapter)
            return scope.exit(static_cast<uint32_t>(0xFF));
    }
    foreignCount = static_cast<uint8_t>(manager->getFrnCfgCount(&statusByte));
    if (statusByte != 0)
        return scope.exit(statusByte);
    debugLog(4, "ForeignCp::verifySettings - Foreign count:%d", foreignCount);
    allForeign = options.intValue(TOKEN_OBJ_FOREIGN, 0, 0) == TOKEN_OBJ_ALL ? 1 : 0;
    if (!allForeign)
        return scope.exit(endWith(static_cast<uint32_t>(-1),
                                  "Individual foreign configuration display not supported. Use /fall"));
    adapter->isPISupported(&piSupported);
    PdList* drives = nullptr;
    if (manager->getPdList(&drives) == 0 && drives) {
        for (uint16_t d = 0; d < drives->getCount(); ++d)
            if (drives->get(d) && lockedByForeignKey(drives->get(d)))
                ++lockPDCnt;
    }
    debugLog(4, "Exiting ForeignCp::verifySettings lockPDCnt=%d", lockPDCnt);
    return scope.exit(0);
}

uint32_t ForeignCp::endWith(uint32_t status, const char* text) {
    DebugScope scope("ForeignCp::endWith");
    std::string described(text ? text : "");
    return scope.exit(setOperationStatus(status, described));
}

uint32_t ForeignCp::setOperationStatus(uint32_t status, std::string& text) {
    DebugScope scope("ForeignCp::setOperationStatus");
    if (status != 0 && text.empty()) {
        std::string firmware = getfwerrordescription(static_cast<int>(status));
        if (gCmdStatus != 0 && !description->empty())
            text = *description;
        else if (!firmware.empty())
            text = firmware;
        else
            text = "Operation on foreign configuration failed";
    } else if (status != 0) {
        std::string firmware = getfwerrordescription(static_cast<int>(status));
        if (!firmware.empty())
            text = firmware;
    } else if (text.empty()) {
        text = "Operation on foreign configuration Succeeded";
    }
    setStatus(static_cast<int>(status), text);
    return scope.exit(status);
}

namespace {
typedef json::TrivialType_T<std::string> JString;

void resetRow(json::Object& row) {
    static const char* const kMembers[] = {"DG", "EID:Slot", "Type", "State", "Size", "NoVDs"};
    for (const char* member : kMembers)
        row[member] = JString("-");
}
} // namespace

std::string ForeignCp::memberText(const json::Object& row, const char* name) {
    json::Object::iterator it = row.Find(name);
    if (it == row.End())
        return std::string();
    json::UnknownElement::const_toStringVisitor visitor;
    (*it).element.Accept(visitor);
    return visitor.text;
}

uint32_t ForeignCp::readForeignGroups(RaidManager* manager, RmCfg** cfg, ArrayList<DiskGroup*>** groups,
                                      bool* noGroups) {
    DebugScope scope("ForeignCp::readForeignGroups");
    *cfg = nullptr;
    *groups = nullptr;
    *noGroups = false;
    uint32_t status = static_cast<uint32_t>(manager->getFrnRmCfg(cfg, 255, 1));
    if (status == 0 && *cfg)
        *groups = (*cfg)->getDiskGroupList();
    if (status != 0 || !*groups) {
        delete *cfg;
        *cfg = nullptr;
        *noGroups = status == 0;
    }
    return scope.exit(status);
}

bool ForeignCp::holdsForeignDrives(DiskGroup* group) {
    uint8_t foreign = 0;
    return group && group->doesAnyPdContainFrnCfg(&foreign) == 0 && foreign == 1;
}

bool ForeignCp::lockedByForeignKey(PhysicalDevice* drive) {
    uint8_t foreignKey = 0, locked = 0;
    drive->isLockedByForeignKey(&foreignKey);
    drive->isLocked(&locked);
    return foreignKey == 1 && locked == 1;
}

std::string ForeignCp::sizeText(uint64_t blocks, uint16_t blockSize) {
    uint64_t kb = (blockSize == 0 || blockSize == 512) ? blocks / 2 : blocks * (blockSize / 1024);
    char size[64];
    memset(size, 0, sizeof(size));
    if (gOemWording)
        formatSizeIec(kb, size);
    else
        formatSize(kb, size);
    return size;
}

uint8_t ForeignCp::appendLockedRows(RaidManager* manager, json::Array& rows, json::Object& row,
                                    bool topology) {
    DebugScope scope("ForeignCp::appendLockedRows");
    uint8_t added = 0;
    PdList* drives = nullptr;
    if (manager->getPdList(&drives) != 0 || !drives)
        return added;
    for (uint16_t d = 0; d < drives->getCount(); ++d) {
        PhysicalDevice* drive = drives->get(d);
        if (!drive || !lockedByForeignKey(drive))
            continue;
        json::Object pdRow;
        if (drive->PdInfo(&pdRow) != 0)
            continue;
        row["EID:Slot"] = JString(memberText(pdRow, "EID:Slt"));
        row["Type"] = JString("DRIVE");
        if (topology) {
            row["Row"] = JString("-");
            json::Object::iterator id = pdRow.Find("DID");
            row["DID"] = id != pdRow.End() ? (*id).element : json::UnknownElement(JString("-"));
            row["FSpace"] = JString("-");
        }
        row["State"] = JString("Locked");
        row["Size"] = JString(memberText(pdRow, "Size"));
        rows.Insert(row);
        ++added;
    }
    return added;
}

uint32_t ForeignCp::process_show(CommandContext& context, uint8_t readCount) {
    DebugScope scope("ForeignCp::process_show");
    RaidManager* manager = context.manager;
    if (context.options.count(TOKEN_ALL))
        return scope.exit(process_show_all(manager));
    if (!manager)
        return scope.exit(static_cast<uint32_t>(0xFF));
    json::Object row;
    resetRow(row);
    json::Array rows;
    uint8_t n = 0;
    uint8_t lockedRows = 0;
    uint8_t statusByte = 0;
    std::string text;

    if (readCount) {
        foreignCount = static_cast<uint8_t>(manager->getFrnCfgCount(&statusByte));
        if (foreignCount == 0 && lockPDCnt == 0)
            return scope.exit(statusByte);
    }
    RmCfg* cfg = nullptr;
    ArrayList<DiskGroup*>* groups = nullptr;
    bool noGroups = false;
    statusByte = static_cast<uint8_t>(readForeignGroups(manager, &cfg, &groups, &noGroups));
    if (statusByte != 0)
        return scope.exit(setOperationStatus(statusByte, text));
    if (noGroups)
        return scope.exit(static_cast<uint32_t>(0xFF));
    for (uint16_t g = 0; g < groups->getCount(); ++g) {
        DiskGroup* group = groups->get(g);
        if (!holdsForeignDrives(group))
            continue;
        ArrayList<Array*>* arrays = nullptr;
        uint8_t status = static_cast<uint8_t>(group->getArrayList(&arrays));
        if (status != 0) {
            delete cfg;
            return scope.exit(status);
        }
        if (!arrays || arrays->getCount() == 0 || !arrays->get(0))
            continue;
        ArrayList<VirtualDisk*>* vds = nullptr;
        status = static_cast<uint8_t>(arrays->get(0)->getVdList(&vds));
        if (status != 0) {
            delete cfg;
            text = "Failed to get VdList";
            return scope.exit(setOperationStatus(status, text));
        }
        json::Object vdRow;
        if (vds && vds->getCount() > 0 && vds->get(0))
            vds->get(0)->getVdInfo(&vdRow);
        ArrayList<PhysicalDevice*>* drives = nullptr;
        for (uint16_t a = 0; a < arrays->getCount(); ++a) {
            ArrayList<PhysicalDevice*>* list = nullptr;
            if (arrays->get(a) && arrays->get(a)->getPdList(&list) == 0 && list && list->getCount() > 0) {
                drives = list;
                break;
            }
        }
        if (!drives)
            continue;
        uint16_t blockSize = 0;
        for (uint16_t d = 0; d < drives->getCount() && blockSize == 0; ++d) {
            uint16_t size = 0;
            if (drives->get(d) && drives->get(d)->getBlockSize(&size) == 0)
                blockSize = size;
        }
        std::string size = sizeText(group->getCapacity(), blockSize);
        row["DG"] = json::Number(n);
        row["Type"] = JString(memberText(vdRow, "TYPE"));
        row["State"] = JString("Frgn");
        row["Size"] = JString(size);
        row["NoVDs"] = json::Number(vds ? vds->getCount() : 0);
        rows.Insert(row);
        ++n;
    }
    delete cfg;
    manager->refresh();
    resetRow(row);
    lockedRows = appendLockedRows(manager, rows, row, false);
    Resource* terms = Resource::getInstance();
    if (!rows.Empty()) {
        (*responseObject)["FOREIGN CONFIGURATION"] = rows;
        snprintf(message, sizeof(message), "NoVDs - Number of %s in %s|DG - %s", terms->vdTerm, terms->dgTerm,
                 terms->dgsTerm);
        (*responseObject)["Legacy Message"] = JString(message);
    }
    snprintf(message, sizeof(message), "Total foreign %s", terms->dgsTerm);
    (*responseObject)[message] = json::Number(n);
    if (lockedRows)
        (*responseObject)["Total Locked Foreign PDs"] = json::Number(lockedRows);
    return scope.exit(setOperationStatus(0, text));
}
