// The drive list of the add vd command (one list of drives per array, in
// command order) and the spin-up of those drives before a commit.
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
#include "output/Resource.h"

#include <cstdio>

namespace {
bool isShielded(uint16_t state) {
    return state == 0x80 || state == 0x82 || state == 0x90;
}
// Busy answers of the spin-up request are repeated at most this often.
const int kSpinUpAttempts = 64;
} // namespace

int32_t AddVDCp::createUserPdList(CommandContext& context) {
    DebugScope scope("AddVDCp::createUserPdList");
    KeyValueView& options = context.options;
    RaidManager* manager = context.manager;
    if (!manager)
        return scope.exit(-1);
    debugLog(4, "Cleaning up the existing UserPdList");
    clearUserPdList();
    allSSDs = anySSD = 0;
    message[0] = 0;
    if (options.count(TOKEN_DG) == 0)
        return scope.exit(-1);

    userPdListListPtr_ = new ArrayList<ArrayList<PhysicalDevice*>*>(4);
    if (!userPdListListPtr_)
        return scope.exit(fail(-1, nullptr));
    uint32_t d = 0;
    for (int a = 0; a < numArrays; ++a) {
        ArrayList<PhysicalDevice*>* inner = new ArrayList<PhysicalDevice*>(4);
        if (!inner)
            return scope.exit(fail(-1, nullptr));
        if (options.intValue(TOKEN_OBJ_PD, 0, 0) == TOKEN_OBJ_ALL) {
            delete inner;
            snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(22));
            return scope.exit(fail(-1, message));
        }
        uint8_t ssdCount = 0;
        for (int k = 0; k < pdPerArray; ++k) {
            KeyValue* slotValue = options.get(TOKEN_OBJ_PD, d);
            KeyValue* enclValue = options.get(TOKEN_OBJ_ENCLOSURE, d);
            if (!slotValue || !enclValue)
                break;
            uint8_t slot = static_cast<uint8_t>(slotValue->getIntValue());
            uint16_t enclosure = static_cast<uint16_t>(enclValue->getIntValue());
            debugLog(4, "EnclDevId is %d and Slot number is %d", enclosure, slot);
            int s = validateEnclId(context.wrapper, &enclosure);
            if (s != 0) {
                debugLog(4, "EnclId validation failed with %d", s);
                delete inner;
                return scope.exit(s);
            }
            EnclSlotId address(enclosure, slot);
            PhysicalDevice* drive = manager->getPd(&address);
            if (!drive)
                break;
            uint8_t medium = 0;
            drive->getPhyDeviceType(&medium);
            if (medium == 1)
                ++ssdCount;
            uint16_t state = 0;
            drive->getFwState(&state);
            debugLog(4, "PD FW state is %d", state);
            if (isShielded(state)) {
                delete inner;
                snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(23));
                return scope.exit(fail(-1, message));
            }
            inner->add(drive);
            ++d;
        }
        if (inner->getCount() != pdPerArray) {
            debugLog(4, "Mismatch between user given drive count %d and valid drive count %d", pdPerArray,
                     inner->getCount());
            delete inner;
            return scope.exit(12);
        }
        if (ssdCount)
            anySSD = 1;
        allSSDs = (ssdCount == inner->getCount()) ? 1 : 0;
        userPdListListPtr_->add(inner);
    }
    debugLog(4, "Values of anySSD is %d allSSDs is %d", anySSD, allSSDs);
    Adapter* adapter = nullptr;
    if (context.getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(0);
    return scope.exit(respanForRaid1E(adapter, d));
}

int32_t AddVDCp::SpinUpDrives(RaidManager* manager, ArrayList<ArrayList<PhysicalDevice*>*>* drives) {
    DebugScope scope("AddVDCp::SpinUpDrives");
    PhysicalDevice* first =
        (drives && drives->getCount() && drives->get(0)->getCount()) ? drives->get(0)->get(0) : nullptr;
    if (!first)
        return scope.exit(0);
    if (!manager)
        return scope.exit(-1);
    for (int attempt = 0; attempt < kSpinUpAttempts; ++attempt) {
        uint32_t spun = 0, total = 0;
        int32_t status = manager->SpinUpPds(drives, &spun, &total);
        debugLog(4, "SpinUpPds return value is %d DrvSpunUpCnt is %d totalDriveCnt is %d", status, spun,
                 total);
        if (status == 0 && (total == 0 || spun == total))
            return scope.exit(0);
        if (status == 0) {
            snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(2));
            return scope.exit(fail(-1, message));
        }
        if (status != 85 && status != 86)
            return scope.exit(status);
    }
    return scope.exit(fail(-1, nullptr));
}
