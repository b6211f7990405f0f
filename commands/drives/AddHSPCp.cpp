// Hot spares: each drive of the selection becomes a global spare, or one
// dedicated to the arrays of the named drive groups.
#include "commands/drives/AddHSPCp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/DriveLoopCp.h"
#include "grammar/TokenCodes.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {
const uint32_t kRuleFailure = static_cast<uint32_t>(-1);

// A drive group whose first array's first virtual drive is an EPD volume takes no number.
bool holdsEpd(DiskGroup* group, bool* readable) {
    ArrayList<Array*>* arrays = nullptr;
    *readable = group && group->getArrayList(&arrays) == 0 && arrays;
    if (!*readable || arrays->getCount() == 0 || !arrays->get(0))
        return false;
    ArrayList<VirtualDisk*>* vds = nullptr;
    return arrays->get(0)->getVdList(&vds) == 0 && vds && vds->getCount() > 0 && vds->get(0) &&
           vds->get(0)->isVolumeEPD();
}
} // namespace

AddHSPCp::AddHSPCp() : dedicated(nullptr) {
    snprintf(text, sizeof(text), "Add %s", Resource::getInstance()->spareTerm);
    *operationName = text;
    noMemoryText = "Memory allocation failed";
    byteStatus = false;
}

AddHSPCp::~AddHSPCp() {
    delete dedicated;
}

void AddHSPCp::getDedicatedArrayList(CommandContext& context, ArrayList<Array*>** list) {
    DebugScope scope("AddHSPCp::getDedicatedArrayList");
    *list = nullptr;
    KeyValueView& options = context.options;
    RaidManager* manager = context.manager;
    Resource* resource = Resource::getInstance();
    const bool byGroup = options.count(TOKEN_DG) > 0;
    const int values = options.count(TOKEN_ARRAYS);
    if (!byGroup) {
        ArrayList<Array*>* arrays = nullptr;
        if (manager->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0) {
            handleOuput(-1, resource->getString(11));
            return;
        }
        ArrayList<Array*>* result = new ArrayList<Array*>(4);
        if (!result) {
            handleOuput(-1, "Memory allocation failed");
            return;
        }
        for (int n = 0; n < values; ++n) {
            int wanted = options.intValue(TOKEN_ARRAYS, static_cast<uint32_t>(n));
            bool found = false;
            for (uint16_t a = 0; a < arrays->getCount() && !found; ++a) {
                uint16_t ref = 0xFFFF;
                if (arrays->get(a) && arrays->get(a)->getArrayRef(&ref) == 0 && ref == wanted) {
                    result->add(arrays->get(a));
                    found = true;
                }
            }
            if (!found) {
                delete result;
                snprintf(text, sizeof(text), resource->getString(13), wanted);
                handleOuput(-1, text);
                return;
            }
        }
        *list = result;
        return;
    }

    ArrayList<DiskGroup*>* groups = nullptr;
    if (manager->getDiskGroupList(&groups) != 0 || !groups || groups->getCount() == 0) {
        snprintf(text, sizeof(text), "No %s found.", resource->dgTerm);
        handleOuput(-1, text);
        return;
    }
    ArrayList<DiskGroup*>* candidates = new ArrayList<DiskGroup*>(4);
    if (!candidates) {
        handleOuput(-1, "Memory allocation failed");
        return;
    }
    for (uint16_t g = 0; g < groups->getCount(); ++g) {
        bool readable = false;
        if (!holdsEpd(groups->get(g), &readable) && readable)
            candidates->add(groups->get(g));
    }
    ArrayList<Array*>* result = new ArrayList<Array*>(4);
    if (!result) {
        delete candidates;
        handleOuput(-1, "Memory allocation failed");
        return;
    }
    for (int n = 0; n < values; ++n) {
        int number = options.intValue(TOKEN_ARRAYS, static_cast<uint32_t>(n));
        if (number < 0 || number >= candidates->getCount()) {
            delete result;
            delete candidates;
            snprintf(text, sizeof(text), resource->getString(14), number);
            handleOuput(-1, text);
            return;
        }
        ArrayList<Array*>* arrays = nullptr;
        if (candidates->get(static_cast<uint16_t>(number))->getArrayList(&arrays) != 0 || !arrays) {
            delete result;
            delete candidates;
            snprintf(text, sizeof(text), resource->getString(15), number);
            handleOuput(-1, text);
            return;
        }
        for (uint16_t a = 0; a < arrays->getCount(); ++a)
            result->add(arrays->get(a));
    }
    delete candidates;
    *list = result;
}

bool AddHSPCp::checkController(CommandContext& context, int* status) {
    DebugScope scope("AddHSPCp::checkController");
    delete dedicated;
    dedicated = nullptr;
    if (context.options.count(TOKEN_DG) || context.options.count(TOKEN_ARRAYS)) {
        getDedicatedArrayList(context, &dedicated);
        if (!dedicated) {
            debugLog(4, "Array list is empty");
            *status = -1;
            return false;
        }
    }
    return true;
}

DriveLoopCp::DriveStep AddHSPCp::workOnDrive(CommandContext& context, Drive& drive) {
    DebugScope scope("AddHSPCp::workOnDrive");
    PhysicalDevice* pd = drive.pd;
    uint8_t valid = 0;
    uint8_t configurable = 0;
    if (pd->isPdValidToMakeSpare(&valid) != 0)
        valid = 0;
    if (valid && pd->isConfigurable(&configurable) != 0)
        configurable = 0;
    if (!valid || !configurable) {
        snprintf(text, sizeof(text), "%s", Resource::getInstance()->getString(10));
        return refuse(drive, text);
    }
    const uint8_t revertible = context.options.count(TOKEN_NONREVERTIBLE) ? 0 : 1;
    const uint8_t affinity = context.options.count(TOKEN_ENCL_AFFINITY) ? 1 : 0;
    return finishDrive(drive, pd->makeSpare(dedicated, revertible, affinity));
}
