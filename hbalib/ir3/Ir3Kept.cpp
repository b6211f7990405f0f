#include "hbalib/ir3/Ir3Kept.h"

#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaRequestCache.h"

namespace __VEK_PELLIX_IR3__ {

bool QvKeptKeyOf(uint32_t ctrlId, QvKeptKey* key) {
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    uint32_t slot = GetCtrlIndex(ctrlId);
    if (!ctrl || slot >= QV_MAX_CONTROLLERS || !HbaRequestCacheServes())
        return false;
    key->slot = slot;
    key->ctrlId = ctrlId;
    key->generation = ctrl->pdInfo.m_generation;
    // Asked after the generation: a rebuild that forgets in between is seen
    // by the check after the read.
    key->changes = HbaRequestCacheChanges(HbaKindId::Ir3, ctrlId);
    return key->generation != 0;
}

bool QvKeptStands(const QvKeptKey& before) {
    QvKeptKey now;
    return QvKeptKeyOf(before.ctrlId, &now) && now == before;
}

} // namespace __VEK_PELLIX_IR3__
