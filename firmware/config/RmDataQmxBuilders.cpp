// The direct builders of one new virtual drive, through the list cache.
#include "firmware/config/QmxData.h"
#include "firmware/config/RmDataQmx.h"
#include "output/DebugScope.h"

int32_t RmDataQmx::addVd(AddVdRequest* request) {
    DebugScope scope("RmDataQmx::addVd");
    return qmxData ? qmxData->addVd(request) : -1;
}

int32_t RmDataQmx::CreateSvd(VirtualDisk* planned, PdSpanLists* spans, AddVdRequest* request) {
    DebugScope scope("RmDataQmx::CreateSvd");
    return qmxData ? qmxData->CreateSvd(planned, spans, request) : -1;
}
