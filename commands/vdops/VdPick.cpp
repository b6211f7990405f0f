#include "commands/vdops/VdPick.h"

#include "base/ParseResults.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"

namespace vdpick {

uint8_t targetIdOf(VirtualDisk* vd) {
    DebugScope scope("vdpick::targetIdOf");
    VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id ? static_cast<uint8_t>(id->getId()) : 0xFF;
}

VirtualDisk* findVd(ArrayList<VirtualDisk*>* list, uint8_t targetId) {
    DebugScope scope("vdpick::findVd", " targetId=%d", targetId);
    for (uint16_t j = 0; list && j < list->getCount(); ++j)
        if (targetIdOf(list->get(j)) == targetId)
            return list->get(j);
    return nullptr;
}

Pick pick(RaidManager* manager, const KeyValueView& view, ArrayList<VirtualDisk*>* list, uint16_t key,
          bool isAll, int visit, uint8_t* targetId, VirtualDisk** vd) {
    DebugScope scope("vdpick::pick", " visit=%d", visit);
    *vd = nullptr;
    if (isAll) {
        if (!list || visit >= list->getCount())
            return kNotFound;
        *targetId = targetIdOf(list->get(static_cast<uint16_t>(visit)));
    } else {
        const int number = view.intValue(key, static_cast<uint32_t>(visit), 0);
        *targetId = static_cast<uint8_t>(number);
        if (number < 0 || number > 255 || manager->isTargetIdAlreadyUsed(*targetId, 0) != 1)
            return kUnused;
    }
    *vd = findVd(list, *targetId);
    return *vd ? kPicked : kNotFound;
}

} // namespace vdpick
