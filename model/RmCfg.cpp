/*
 * Holds the lists of one configuration and frees them together. The setters take over the pointer
 * they are given, while addArray() and addVd() grow a list through a shared helper that makes it
 * when missing.
 */
#include "model/RmCfg.h"

#include <new>

#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/VirtualDisk.h"

namespace {

// Elements go before the list that holds their pointers. A null list is accepted because the
// members start out null.
template <class T> void deleteWithElements(ArrayList<T*>* list) {
    if (!list)
        return;
    for (uint16_t i = 0; i < list->getCount(); ++i)
        delete list->get(i);
    delete list;
}

// The list comes in by reference so that a newly made one lands in the caller's member. On -1 the
// element was not stored and still belongs to the caller.
template <class T> int32_t appendCreating(ArrayList<T*>*& list, T* element) {
    if (!list) {
        list = new (std::nothrow) ArrayList<T*>(4);
        if (!list)
            return -1;
    }
    list->add(element);
    return 0;
}

} // namespace

RmCfg::RmCfg()
    : diskGroups(nullptr), arrays(nullptr), vds(nullptr), spares(nullptr), cfgData(nullptr), foreign(0) {}

RmCfg::~RmCfg() {
    deleteWithElements(diskGroups);
    deleteWithElements(arrays);
    deleteWithElements(vds);
    delete spares;
    delete[] cfgData;
}

int32_t RmCfg::setDiskGroupList(ArrayList<DiskGroup*>* list) {
    diskGroups = list;
    return 0;
}

int32_t RmCfg::setArrayList(ArrayList<Array*>* list) {
    arrays = list;
    return 0;
}

int32_t RmCfg::setVdList(ArrayList<VirtualDisk*>* list) {
    vds = list;
    return 0;
}

int32_t RmCfg::setSpareList(ArrayList<Spare*>* list) {
    spares = list;
    return 0;
}

int32_t RmCfg::setCfgData(uint8_t* buffer) {
    cfgData = buffer;
    return 0;
}

int32_t RmCfg::setForeign(uint8_t isForeign) {
    foreign = isForeign;
    return 0;
}

int32_t RmCfg::addArray(Array* array) {
    return appendCreating(arrays, array);
}

int32_t RmCfg::addVd(VirtualDisk* vd) {
    return appendCreating(vds, vd);
}

int32_t RmCfg::deleteVd(VdId*, uint8_t, uint8_t, uint8_t) {
    return 0;
}
