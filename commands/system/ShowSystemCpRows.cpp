// The system summary: the host block, one row per RAID controller and per host
// bus adapter, and the legend of the RAID rows.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ByteOrder.h"
#include "base/Globals.h"
#include "commands/system/ShowSystemCp.h"
#include "dispatch/CpController.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/CtError.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/PellixItDp.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

const uint32_t kCtrlInfoSize = 2384;
const uint32_t kCtrlInfoProductName = 1344;

// Chip names of the host bus adapters by PCI device id.
struct ChipModel {
    uint16_t deviceId;
    const char* name;
};
const ChipModel kChipModels[25] = {
    {0x0090, "KV3108"}, {0x0091, "KV3116"}, {0x0094, "KV3208"}, {0x0095, "KV3216"}, {0x0096, "KV3224"},
    {0x0097, "KV3308"}, {0x00AA, "KV3316"}, {0x00AB, "KV3408"}, {0x00AC, "KV3416"}, {0x00AD, "KV3424"},
    {0x00AE, "KV3508"}, {0x00AF, "KV3516"}, {0x00B0, "KV3524"}, {0x00B1, "KV3608"}, {0x00B2, "KV3616"},
    {0x00C0, "KV3708"}, {0x00C1, "KV3716"}, {0x00C2, "KV3724"}, {0x00C3, "KV3808"}, {0x00C4, "KV3816"},
    {0x00C5, "KV3824"}, {0x00C6, "KV3908"}, {0x00C7, "KV3916"}, {0x00C8, "KV3924"}, {0x00D2, "KV4008"},
};

std::string chipName(uint16_t deviceId) {
    char text[64];
    for (const ChipModel& model : kChipModels)
        if (model.deviceId == deviceId) {
            snprintf(text, sizeof(text), " %s", model.name);
            return text;
        }
    return " UNKNOWN";
}

json::Number hexNumber(uint16_t value) {
    json::Number number(value);
    number.SetFormat(1);
    return number;
}

const char* batteryStateText(uint32_t state) {
    switch (state) {
    case 0:
        return "Msng";
    case 1:
        return "Opt";
    case 2:
        return "Fld";
    case 3:
    case 5:
    case 6:
    case 7:
        return "Dgd";
    case 4:
        return "NdAtn";
    case 255:
        return "Unkwn";
    default:
        return nullptr;
    }
}

const char* bbuStatusText(uint32_t fwStatus) {
    if (fwStatus & (1u << 0))
        return "Msng";
    if (fwStatus & (1u << 3))
        return "Chrg";
    if (fwStatus & ((1u << 9) | (1u << 10)))
        return "Fld";
    if (fwStatus & (1u << 19))
        return "MsngCbl";
    return "Opt";
}

} // namespace

void ShowSystemCp::ShowSystemSummary(CommandContext& context, uint8_t count) {
    DebugScope scope("ShowSystemCp::ShowSystemSummary");
    json::Object host, status, objectInfo, response;
    json::Array raidRows, hbaRows;
    std::string text;
    getHeadline(status);
    CtError* error = CtError::getInstance();

    int r = getHostInfo(count, host);
    if (r == 0 && count == 0) {
        error->fillStatus(0, text, objectInfo, status);
        printCommandResponse(status, host);
        return;
    }
    if (r != 0) {
        text = getfwerrordescription(r);
        if (text.empty())
            text = "Failed to get Information from Host";
        error->fillStatus(static_cast<uint32_t>(r), text, objectInfo, status);
    }
    response.InsertAll(host);
    for (uint16_t i = 0; controllers && i < controllers->getCount(); ++i) {
        CpController* controller = controllers->get(i);
        if (!controller || addIfUnavailable(controller, raidRows, hbaRows, response))
            continue;
        ControllerId* id =
            controller->getController() ? controller->getController()->getControllerId() : nullptr;
        if (controller->getType() == kCpTypeRaid) {
            ISvek = 1;
            r = GetBasicCtrlInfo(kCpTypeRaid, controller, context.command, raidRows);
            error->fillStatus(static_cast<uint32_t>(r), text, objectInfo, status);
            response["System Overview"] = raidRows;
        } else if (id && (id->getType() == kLibTypeIt || id->getType() == kLibTypeIr3)) {
            r = GetBasicCtrlInfo(static_cast<int>(id->getType()), controller, context.command, hbaRows);
            error->fillStatus(static_cast<uint32_t>(r), text, objectInfo, status);
            response["IT System Overview"] = hbaRows;
        }
    }
    if (!raidRows.Empty())
        response["Legacy Message"] = json::String(getSummaryLegend());
    printCommandResponse(status, response);
}

namespace {
bool isAdapter(const ControllerId* id) {
    return id->getType() == kLibTypeIt || id->getType() == kLibTypeIr3;
}
} // namespace

bool ShowSystemCp::addIfUnavailable(CpController* controller, json::Array& raidRows, json::Array& hbaRows,
                                    json::Object& response) {
    // The columns of the working rows; those that hold numbers there align
    // their "-" as numbers, so the table keeps one layout whichever row is first.
    struct Column {
        const char* name;
        bool number;
    };
    static const Column kRaidColumns[] = {{"Ports", true}, {"PDs", true},   {"DGs", true},  {"DNOpt", true},
                                          {"VDs", true},   {"VNOpt", true}, {"BBU", false}, {"sPR", false},
                                          {"VQ", false},   {"EHS", false},  {"Hlth", false}};
    static const Column kHbaColumns[] = {{"AdapterType", false}, {"VendId", true},   {"DevId", true},
                                         {"SubVendId", true},    {"SubDevId", true}, {"PCI Address", false}};
    ControllerId* id = controller->getUnavailableId();
    if (!id)
        return false;
    const bool adapter = isAdapter(id);
    json::Object row;
    row["Ctl"] = json::Number(id->getIndex());
    row["Model"] = json::String(kUnavailableControllerText);
    if (adapter)
        for (const Column& column : kHbaColumns)
            row[column.name] = json::String("-", column.number ? 2 : 0);
    else
        for (const Column& column : kRaidColumns)
            row[column.name] = json::String("-", column.number ? 2 : 0);
    json::Array& rows = adapter ? hbaRows : raidRows;
    rows.Insert(row);
    response[adapter ? "IT System Overview" : "System Overview"] = rows;
    return true;
}

int ShowSystemCp::GetBasicCtrlInfo(int controllerType, CpController* controller, CmdObject& command,
                                   json::Array& rows) {
    DebugScope scope("ShowSystemCp::GetBasicCtrlInfo", " ISvek=%d ctrlType=%d", ISvek, controllerType);
    int r = 0;
    json::Object row;
    if (ISvek) {
        ISvek = 0;
        CommandContext listed(controller, command);
        r = GetCtrlInfo(listed, row);
    } else if (controllerType == kLibTypeIt || controllerType == kLibTypeIr3) {
        r = GetITCtrlInfo(controllerType, controller, row);
    } else {
        return scope.exit(0);
    }
    if (r == 0 && !row.Empty())
        rows.Insert(row);
    return scope.exit(r);
}

int ShowSystemCp::GetCtrlInfo(CommandContext& listed, json::Object& row) {
    DebugScope scope("ShowSystemCp::GetCtrlInfo");
    Controller* ctrl = listed.controller;
    RaidManager* manager = listed.manager;
    if (!manager)
        return scope.exit(-1);
    ArrayList<DiskGroup*>* groups = nullptr;
    Adapter* adapter = nullptr;
    if (manager->getDiskGroupList(&groups) != 0)
        return scope.exit(-1);
    if (listed.getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(-1);
    row["Ctl"] = json::Number(ctrl->getControllerId() ? ctrl->getControllerId()->getIndex() : 0);

    std::string product;
    int32_t status = static_cast<int32_t>(adapter->getProductName(&product));
    if (status != 0)
        return scope.exit(status);
    std::string model;
    for (char c : product.substr(0, 89))
        if (c != ' ')
            model += c;
    row["Model"] = json::String(model);

    uint8_t ports = 0;
    if ((status = static_cast<int32_t>(adapter->getPortCount(&ports))) != 0)
        return scope.exit(status);
    row["Ports"] = json::Number(ports);

    uint16_t pdCount = 0;
    if ((status = static_cast<int32_t>(adapter->getPdCount(&pdCount))) != 0)
        return scope.exit(status);
    uint8_t notOptimal = 0, epdGroups = 0;
    uint8_t groupCount = groups ? static_cast<uint8_t>(groups->getCount()) : 0;
    for (uint8_t i = 0; i < groupCount; ++i) {
        DiskGroup* group = groups->get(i);
        if (!group)
            continue;
        uint8_t optimal = 1;
        group->isOptimal(&optimal);
        if (!optimal)
            ++notOptimal;
        ArrayList<Array*>* arrays = nullptr;
        if (group->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0 || !arrays->get(0))
            continue;
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (arrays->get(0)->getVdList(&vds) != 0 || !vds || vds->getCount() == 0 || !vds->get(0))
            continue;
        if (vds->get(0)->isVolumeEPD())
            ++epdGroups;
    }
    row["PDs"] = json::Number(pdCount);
    row["DGs"] = json::Number(static_cast<long>(groupCount) - epdGroups);
    row["DNOpt"] = json::Number(notOptimal);

    uint16_t vdCount = 0;
    if ((status = static_cast<int32_t>(adapter->getVdCount(&vdCount))) != 0)
        return scope.exit(status);
    row["VDs"] = json::Number(static_cast<long>(vdCount) - epdGroups);
    uint16_t nonOptimalVds = 0;
    if ((status = manager->getNonOptVdCount(&nonOptimalVds)) != 0)
        return scope.exit(status);
    row["VNOpt"] = json::Number(nonOptimalVds);

    uint32_t batteryState = 0;
    if ((status = static_cast<int32_t>(adapter->getBatteryState(&batteryState))) != 0)
        return scope.exit(status);
    uint8_t present = 0;
    adapter->isBBUPresent(&present);
    if (gOemWording) {
        uint8_t record[64];
        memset(record, 0, sizeof(record));
        if (adapter->getBbuStatus(record) != 0)
            row["BBU"] = json::String("Msng");
        else
            row["BBU"] = json::String(bbuStatusText(loadLe32(record + 8)));
    } else if (!present) {
        row["BBU"] = json::String("N/A");
    } else if (const char* text = batteryStateText(batteryState)) {
        row["BBU"] = json::String(text);
    }

    row["sPR"] = json::String(adapter->getPrMode() == 2 ? "Off" : "On");

    uint32_t unconfigured = 0, hotSpares = 0;
    uint8_t onVds = 0;
    adapter->getEnableSpinDnUnconfState(&unconfigured);
    adapter->getDisableSpinDnHSState(&hotSpares);
    adapter->isPsSupportedOnVDs(&onVds);
    std::string scope1;
    if (unconfigured)
        scope1 += "1";
    if (hotSpares == 0)
        scope1 += scope1.empty() ? "2" : "&2";
    if (onVds)
        scope1 += scope1.empty() ? "3" : "&3";
    if (scope1 == "1&2&3")
        scope1 = "All";
    else if (scope1.empty())
        scope1 = "-";
    row["VQ"] = json::String(scope1);

    uint8_t emergency = 0;
    adapter->isSupportEmergencySpares(&emergency);
    row["EHS"] = json::String(emergency ? "Y" : "N");

    uint8_t health = manager->getControllerStatus();
    row["Hlth"] = json::String(health == 2 ? "Safe" : health == 1 ? "NdAtn" : health == 3 ? "Fld" : "Opt");
    return scope.exit(0);
}

int ShowSystemCp::GetITCtrlInfo(int libraryType, CpController* controller, json::Object& row) {
    DebugScope scope("ShowSystemCp::GetITCtrlInfo");
    Controller* ctrl = controller ? controller->getController() : nullptr;
    ControllerId* id = ctrl ? ctrl->getControllerId() : nullptr;
    uint32_t libraryId = libraryCtrlId(id);
    uint8_t info[kCtrlInfoSize];
    memset(info, 0, sizeof(info));
    PellixItDp* provider = PellixItDp::getInstance(static_cast<uint32_t>(libraryType));
    if (provider) {
        QV_LIB_CMD_PARAM record;
        memset(&record, 0, sizeof(record));
        record.cmdType = QV_CTRL_CMD_TYPE;
        record.cmd = QV_GET_CTRL_INFO;
        record.ctrlId = libraryId;
        record.dataSize = sizeof(info);
        record.pData = info;
        provider->processLibCommand(&record); // a failed query shows zeros
    }
    row["Ctl"] = json::Number(id ? id->getIndex() : 0);
    size_t nameLength = strnlen(reinterpret_cast<const char*>(info + kCtrlInfoProductName),
                                kCtrlInfoSize - kCtrlInfoProductName);
    row["Model"] =
        json::String(std::string(reinterpret_cast<const char*>(info + kCtrlInfoProductName), nameLength));
    char type[96];
    snprintf(type, sizeof(type), " %s(%.2s)", chipName(loadLe16(info + 2)).c_str(),
             reinterpret_cast<const char*>(info + 10));
    row["AdapterType"] = json::String(type);
    row["VendId"] = hexNumber(loadLe16(info + 0));
    row["DevId"] = hexNumber(loadLe16(info + 2));
    row["SubVendId"] = hexNumber(loadLe16(info + 4));
    row["SubDevId"] = hexNumber(loadLe16(info + 6));

    uint8_t pci[kPciInfoSize];
    memset(pci, 0, sizeof(pci));
    getITPciInfo(libraryType, libraryId, pci);
    char address[64];
    snprintf(address, sizeof(address), "00:%02x:%02x:%02x", loadLe32(pci + QV_PCI_INFO_BUS),
             pci[QV_PCI_INFO_DEVICE], pci[QV_PCI_INFO_FUNCTION]);
    row["PCI Address"] = json::String(address);
    return scope.exit(0);
}

int ShowSystemCp::getITPciInfo(int libraryType, uint32_t libraryId, uint8_t* block) {
    DebugScope scope("ShowSystemCp::getITPciInfo");
    PellixItDp* provider = PellixItDp::getInstance(static_cast<uint32_t>(libraryType));
    if (!provider)
        return scope.exit(-1);
    QV_LIB_CMD_PARAM record;
    memset(&record, 0, sizeof(record));
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.cmd = QV_GET_PCI_INFO;
    record.ctrlId = libraryId;
    record.dataSize = kPciInfoSize;
    record.pData = block;
    int status = static_cast<int>(provider->processLibCommand(&record));
    if (status != 0) {
        debugLog(4, "Entering ShowSystemCp::getITPciInfo Error executing command _GET_PCI_INFO.");
        handleOuput(-1, "Error executing command _GET_PCI_INFO.");
    }
    return scope.exit(status);
}

std::string ShowSystemCp::getSummaryLegend() {
    if (gOemWording)
        return "Ctl=Adapter Index|DGs=Arrays|VDs=Virtual drives/Logical drives|Fld=Failed\n"
               "PDs=Physical drives|DNOpt=Array NotOptimal|VNOpt=LD NotOptimal|Opt=Optimal\n"
               "Msng=Missing|Dgd=Degraded|NdAtn=Need Attention|Chrg=Charging|MsngCbl=Missing Cable\n"
               "Unkwn=Unknown|sPR=Scheduled Patrol Read|VQ=Somnar|EHS=Emergency Spare Drive\n"
               "Y=Yes|N=No|BBU=Energy Pack\n"
               "Hlth=Health|Safe=Safe-mode boot\n";
    return "Ctl=Controller Index|DGs=Drive groups|VDs=Virtual drives|Fld=Failed\n"
           "PDs=Physical drives|DNOpt=Array NotOptimal|VNOpt=LD NotOptimal|Opt=Optimal\n"
           "Msng=Missing|Dgd=Degraded|NdAtn=Need Attention|Unkwn=Unknown\n"
           "sPR=Scheduled Patrol Read|VQ=Somnar|EHS=Emergency Spare Drive\n"
           "Y=Yes|N=No|BBU=Battery backup unit\n"
           "Hlth=Health|Safe=Safe-mode boot\n";
}
