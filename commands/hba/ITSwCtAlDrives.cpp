// Show all on a host bus adapter: what the adapter supports ("Capabilities")
// and the details of its drives in (enclosure, slot) order.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "commands/hba/HbaDriveDetail.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/ITSwCtAlCp.h"
#include "dispatch/CpController.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/ITUtils.h"

uint32_t ITSwCtAlCp::getShowCapabilities(uint8_t type, uint32_t ctrlId, json::Object* section) {
    DebugScope scope("ITSwCtAlCp::getShowCapabilities");
    CtrlInfo info;
    if (uint32_t status = readCtrlInfo(type, ctrlId, &info))
        return scope.exit(status);
    ByteReader ci = info.reader();
    std::string drives;
    if (ci.bit(1520, 0))
        drives = "SAS";
    if (ci.bit(1520, 1))
        drives += drives.empty() ? "SATA" : ", SATA";
    if (ci.bit(2120, 4))
        drives += drives.empty() ? "NVMe" : ", NVMe";
    json::Object& out = *section;
    out["Supported Drives"] = json::String(drives.empty() ? "NONE" : drives);
    out["Boot Volume Supported"] = json::String(ci.bit(1958, 6) ? "YES" : "NO");
    out["Enable JBOD"] = json::String(ci.bit(1569, 5) ? "Yes" : "Not Allowed");
    out["Max Parallel Commands"] = json::Number(ci.u16(1464));
    out["Max SGE Count"] = json::Number(ci.u16(1466));
    char text[40];
    snprintf(text, sizeof(text), "%d sectors", static_cast<int32_t>(ci.u32(1468)));
    out["Max Data Transfer Size"] = json::String(text);
    out["Max Strips PerIO"] = json::Number(ci.u16(1498));
    out["Max Configurable Cindrel Size"] = json::Number(ci.u16(1936));
    return scope.exit(0u);
}

int ITSwCtAlCp::createSortedPdData(const HX_PD_LIST* list) {
    DebugScope scope("ITSwCtAlCp::createSortedPdData");
    delete[] sortedPd;
    sortedPd = nullptr;
    sortedCount = 0;
    // The list holds 256 entries; a larger count is held to them.
    const uint32_t count = list->count < HX_PD_LIST_MAX_ENTRIES ? list->count : HX_PD_LIST_MAX_ENTRIES;
    if (count == 0)
        return scope.exit(0);
    sortedPd = new (std::nothrow) SortedPd[count];
    if (!sortedPd)
        return scope.exit(ITUtils::kNoRequest);
    for (uint32_t i = 0; i < count; ++i)
        sortedPd[i] = {list->addr[i].enclDeviceId, list->addr[i].slotNumber, list->addr[i].deviceId};
    sortedCount = count;
    // By enclosure, then by slot within an enclosure; both sorts swap only on
    // a strict difference, so equal entries keep their list order.
    for (uint32_t i = 0; i + 1 < count; ++i)
        for (uint32_t j = 0; j + 1 < count - i; ++j)
            if (sortedPd[j].enclDeviceId > sortedPd[j + 1].enclDeviceId)
                std::swap(sortedPd[j], sortedPd[j + 1]);
    for (uint32_t i = 0; i + 1 < count; ++i)
        for (uint32_t j = 0; j + 1 < count - i; ++j)
            if (sortedPd[j].enclDeviceId == sortedPd[j + 1].enclDeviceId &&
                sortedPd[j].slot > sortedPd[j + 1].slot)
                std::swap(sortedPd[j], sortedPd[j + 1]);
    return scope.exit(0);
}

uint32_t ITSwCtAlCp::getShowPdInfo(uint8_t type, uint32_t ctrlId, json::Object* section,
                                   CpController* controller) {
    DebugScope scope("ITSwCtAlCp::getShowPdInfo");
    pdDetails = 0;
    std::unique_ptr<HX_PD_LIST> list(new (std::nothrow) HX_PD_LIST());
    if (!list)
        return scope.exit(static_cast<uint32_t>(ITUtils::kNoRequest));
    uint32_t status = static_cast<uint32_t>(ITUtils::GetPdList(type, ctrlId, list.get()));
    if (status != 0)
        return scope.exit(status);
    if (list->count != 0 && createSortedPdData(list.get()) != 0)
        return scope.exit(static_cast<uint32_t>(ITUtils::kNoRequest));
    Controller* ctrl = controller ? controller->getController() : nullptr;
    hba::CommandRecords& kept = recordsOf(type, ctrlId);
    for (uint32_t i = 0; ctrl && i < sortedCount; ++i)
        hba::qvPdInfoDetail(ctrl, kept, section, sortedPd[i].deviceId); // a failed drive leaves what it added
    if (!section->Empty())
        pdDetails = 1;
    delete[] sortedPd;
    sortedPd = nullptr;
    sortedCount = 0;
    return scope.exit(0u);
}
