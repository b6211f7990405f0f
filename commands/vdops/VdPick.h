// The drive of one visit of the virtual-drive verbs: for an all request the
// visit's drive of the sorted list, else the visit's number on the command
// line, which must name a target id in use.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"

class KeyValueView;
class RaidManager;
class VirtualDisk;

namespace vdpick {

enum Pick {
    kPicked,  // targetId and vd are set
    kUnused,  // the number names no target id in use (targetId: its low byte)
    kNotFound // no drive of the list has the target id (or the list ended)
};

uint8_t targetIdOf(VirtualDisk* vd);
// The first drive of the list with the target id, or null.
VirtualDisk* findVd(ArrayList<VirtualDisk*>* list, uint8_t targetId);
Pick pick(RaidManager* manager, const KeyValueView& view, ArrayList<VirtualDisk*>* list, uint16_t key,
          bool isAll, int visit, uint8_t* targetId, VirtualDisk** vd);

} // namespace vdpick
