#include "firmware/config/ElementData.h"

#include "firmware/records/HxConfigData.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

ArrayDataQmx::ArrayDataQmx(Controller* controller, RaidElementId* id)
    : ArrayData(controller, id), array(nullptr), arrayExt(nullptr), ownId(id), ownController(controller) {}

ArrayDataQmx::~ArrayDataQmx() {}

// Size and reference come from whichever form the array has: an array of the
// 544-byte form is as present as one of the 288-byte form.
uint32_t ArrayDataQmx::getSize(uint64_t* size) {
    DebugScope scope("ArrayDataQmx::getSize");
    if (array)
        *size = array->size;
    else if (arrayExt)
        *size = arrayExt->size;
    else
        return static_cast<uint32_t>(-1);
    return 0;
}

uint32_t ArrayDataQmx::getArrayRef(uint16_t* ref) {
    DebugScope scope("ArrayDataQmx::getArrayRef");
    if (array)
        *ref = array->arrayRef;
    else if (arrayExt)
        *ref = arrayExt->arrayRef;
    else
        return static_cast<uint32_t>(-1);
    return 0;
}

uint32_t ArrayDataQmx::getMaxLdPerArray(uint8_t* count) {
    DebugScope scope("ArrayDataQmx::getMaxLdPerArray");
    RaidManager* manager = RaidManager::getInstance(ownController);
    if (!manager)
        return static_cast<uint32_t>(-1);
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || !adapter)
        return static_cast<uint32_t>(-1);
    return adapter->getMaxLdPerArray(count);
}

uint32_t ArrayDataQmx::isMissing(uint8_t* missing) {
    DebugScope scope("ArrayDataQmx::isMissing");
    *missing = array || arrayExt ? 0 : 1;
    return 0;
}

uint32_t ArrayDataQmx::expandArray(uint64_t newSize) {
    DebugScope scope("ArrayDataQmx::expandArray");
    // The size command carries the 288-byte form; an array of the other form
    // is not resized rather than sent a record of the wrong layout.
    if (!array || !ownController)
        return static_cast<uint32_t>(-1);
    array->size = newSize;
    DcmdQmxDpParams params(HX_DCMD_CFG_ARRAY_SIZE_SET, 0, 0, 0, array, 0);
    return static_cast<uint32_t>(ownController->execute(&params));
}

SpareDataQmx::SpareDataQmx(Controller* controller, RaidElementId* id)
    : SpareData(controller, id), spare(nullptr) {}

SpareDataQmx::~SpareDataQmx() {}

uint32_t SpareDataQmx::isEnclAffinity(uint8_t* flag) {
    DebugScope scope("SpareDataQmx::isEnclAffinity");
    if (!spare)
        return static_cast<uint32_t>(-1);
    *flag = (spare->flags >> 2) & 1;
    return 0;
}

uint32_t SpareDataQmx::isRevertible(uint8_t* flag) {
    DebugScope scope("SpareDataQmx::isRevertible");
    if (!spare)
        return static_cast<uint32_t>(-1);
    *flag = (spare->flags >> 1) & 1;
    return 0;
}

SpanDataQmx::SpanDataQmx(Controller* controller, RaidElementId* id)
    : SpanData(controller, id), span(nullptr) {}

SpanDataQmx::~SpanDataQmx() {}

uint32_t SpanDataQmx::getStartBlock(uint64_t* start) {
    DebugScope scope("SpanDataQmx::getStartBlock");
    if (!span)
        return static_cast<uint32_t>(-1);
    *start = span->startBlock;
    return 0;
}

uint32_t SpanDataQmx::getNumBlocks(uint64_t* count) {
    DebugScope scope("SpanDataQmx::getNumBlocks");
    if (!span)
        return static_cast<uint32_t>(-1);
    *count = span->numBlocks;
    return 0;
}
