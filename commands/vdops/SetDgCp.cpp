// Security, hiding and transport readiness of whole drive groups.
#include "commands/vdops/SetDgCp.h"

#include <cstdio>

#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/Spare.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/OutputMode.h"
#include "output/Resource.h"

namespace {
const int kTextOutput = 2;
} // namespace

int SetDgCp::setSecurityStatus(int status, std::string text) {
    DebugScope scope("SetDgCp::setSecurityStatus");
    return scope.exit(recordStatus(status, text, "Set Security Succeeded", "Set Security Failed"));
}

uint8_t SetDgCp::transportOptions(int exclusive, int shared) {
    DebugScope scope("SetDgCp::transportOptions");
    if (exclusive < 0 && shared < 0)
        return 0;
    const bool withExclusive = exclusive == TOKEN_ON, withShared = shared == TOKEN_ON;
    if (withExclusive == withShared)
        return withExclusive ? 0 : 1;
    return withExclusive ? 2 : 0;
}

void SetDgCp::addRow(uint8_t group, const char* property, const char* value, int32_t code,
                     const std::string& text) {
    DebugScope scope("SetDgCp::addRow");
    json::Object row;
    row["DG"] = json::Number(group);
    row["Property"] = json::String(property && *property ? property : "-");
    row["Value"] = json::String(value && *value ? value : "-");
    row["Status"] = json::String(code != 0 ? "Failed" : "Success");
    row["Description"] = json::String(text);
    detailedStatus->Insert(row);
    if (code != 0)
        failed = true;
}

std::string SetDgCp::firmwareText(int32_t status, const char* fallback) {
    DebugScope scope("SetDgCp::firmwareText");
    std::string text = getfwerrordescription(status);
    return text.empty() ? fallback : text;
}

bool SetDgCp::hasExclusiveSpare(DiskGroup* group, uint8_t number) {
    DebugScope scope("SetDgCp::hasExclusiveSpare");
    ArrayList<::Array*>* arrays = nullptr;
    ArrayList<Spare*>* spares = nullptr;
    if (group->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0 || !arrays->get(0) ||
        arrays->get(0)->getSpareList(&spares) != 0 || !spares)
        return false;
    for (uint16_t i = 0; i < spares->getCount(); ++i) {
        PhysicalDevice* pd = nullptr;
        if (!spares->get(i) || spares->get(i)->getPd(&pd) != 0 || !pd)
            continue;
        ArrayList<uint8_t> groups;
        if (pd->getDedicatedDGList(&groups) == 0 && groups.getCount() == 1 && groups.get(0) == number)
            return true;
    }
    return false;
}

int SetDgCp::process(CommandContext& context) {
    DebugScope scope("SetDgCp::process");
    RaidManager* manager = context.manager;
    if (!manager)
        return scope.exit(setSecurityStatus(255, ""));
    ArrayList<DiskGroup*>* shown = getShownDgList(manager);
    const uint8_t count = shown ? static_cast<uint8_t>(shown->getCount()) : 0;
    debugLog(4, "SetDgCp::process total DG's=%d", count);
    KeyValueView& options = context.options;
    const bool all = options.intValue(TOKEN_OBJ_DG, 0) == TOKEN_OBJ_ALL;
    const uint8_t visits = all ? count : static_cast<uint8_t>(options.count(TOKEN_OBJ_DG));
    const char* dgTerm = Resource::getInstance()->dgTerm;
    for (uint8_t i = 0; i < visits; ++i) {
        const int n = all ? i : options.intValue(TOKEN_OBJ_DG, i);
        if (n < 0 || n >= count) {
            snprintf(message, sizeof(message), "%s does not exist", dgTerm);
            addRow(static_cast<uint8_t>(n), "Property", "-", -1, message);
            continue;
        }
        DiskGroup* group = shown->get(static_cast<uint16_t>(n));
        ArrayList<::Array*>* arrays = nullptr;
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (!group || group->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0 ||
            !arrays->get(0) || arrays->get(0)->getVdList(&vds) != 0 || !vds || vds->getCount() == 0 ||
            !vds->get(0))
            continue;
        const bool exclusiveSpare = hasExclusiveSpare(group, static_cast<uint8_t>(n));
        Adapter* adapter = nullptr;
        if (context.getAdapter(&adapter) != 0)
            adapter = nullptr;
        debugLog(4, "SetDgCp::process processing for DG=%d", n);
        const uint8_t number = static_cast<uint8_t>(n);
        if (options.count(TOKEN_SECURITY) > 0)
            setSecurity(number, vds->get(0), options.intValue(TOKEN_SECURITY, 0));
        else if (options.count(TOKEN_HIDE) > 0 && adapter)
            setHidden(number, vds->get(0), adapter, options.intValue(TOKEN_HIDE, 0));
        else if (options.count(TOKEN_TRANSPORT) > 0 && adapter)
            setTransport(number, vds->get(0), adapter, options, options.intValue(TOKEN_TRANSPORT, 0),
                         exclusiveSpare);
    }
    if (detailedStatus->Empty() && getOutputMode() == kTextOutput)
        (*responseObject)["Legacy Message"] = json::String("No diskgroups found");
    delete shown;
    handleOuput(failed ? 1 : 0, "");
    return scope.exit(setSecurityStatus(failed ? -1 : 0, ""));
}

void SetDgCp::setSecurity(uint8_t group, VirtualDisk* vd, int value) {
    DebugScope scope("SetDgCp::setSecurity");
    if (value == TOKEN_ON) {
        int32_t status = static_cast<int32_t>(vd->makeSecure());
        debugLog(4, "SetDgCp::process processing LdMakeSecure returned with %d", status);
        if (status == 0)
            addRow(group, "Security", "On", 0, "Success");
        else
            addRow(group, "Security", "On", status, firmwareText(status, "Failed to enable security"));
    } else if (value == TOKEN_OFF) {
        addRow(group, "Security", "Off", -1, "disabling security is not supported");
    }
}

void SetDgCp::setHidden(uint8_t group, VirtualDisk* vd, Adapter* adapter, int value) {
    DebugScope scope("SetDgCp::setHidden");
    if (value != TOKEN_ON && value != TOKEN_OFF)
        return;
    const bool hide = value == TOKEN_ON;
    const char* dgTerm = Resource::getInstance()->dgTerm;
    if (!adapter->isLDHideSupported()) {
        snprintf(message, sizeof(message), hide ? "Hide %s not Supported" : "UnHide %s not Supported",
                 dgTerm);
        addRow(group, "Hidden", hide ? "on" : "off", -1, message);
        return;
    }
    int32_t status = static_cast<int32_t>(hide ? vd->hideDG() : vd->unhideDG());
    debugLog(4,
             hide ? "SetDgCp::process processing HideDG returned with %d"
                  : "SetDgCp::process processing UnHideDG returned with %d",
             status);
    if (status == 0) {
        addRow(group, "Hidden", hide ? "On" : "Off", 0, hide ? "hide success" : "unhide success");
        gShowDetailedStatus = 1;
    } else {
        addRow(group, "Hidden", hide ? "On" : "Off", status,
               firmwareText(status, hide ? "Failed to hide" : "Failed to unhide"));
    }
}

void SetDgCp::setTransport(uint8_t group, VirtualDisk* vd, Adapter* adapter, KeyValueView& options, int value,
                           bool exclusiveSpare) {
    DebugScope scope("SetDgCp::setTransport");
    const char* dgTerm = Resource::getInstance()->dgTerm;
    if (!adapter->isTransportReadySupported()) {
        snprintf(message, sizeof(message), "Transport %s is not Supported", dgTerm);
        addRow(group, "Transport", "-", -1, message);
        return;
    }
    if (value == TOKEN_ON) {
        const int exclusive =
            options.count(TOKEN_EXCLUSIVE_DHSP) ? options.intValue(TOKEN_EXCLUSIVE_DHSP, 0) : -1;
        const int shared = options.count(TOKEN_SHARED_DHSP) ? options.intValue(TOKEN_SHARED_DHSP, 0) : -1;
        if (exclusive == TOKEN_OFF && shared == TOKEN_ON && exclusiveSpare) {
            addRow(group, "Transport", "ON", -1, "Invalid option given, Exclusive hotspares present.");
            return;
        }
        const uint8_t transport = transportOptions(exclusive, shared);
        int32_t status = static_cast<int32_t>(vd->transportDG(transport));
        debugLog(4, "SetDgCp::process processing TransportDG with transOptions=%d returned with %d",
                 transport, status);
        if (status == 0) {
            snprintf(message, sizeof(message), "Transport %s success", dgTerm);
            addRow(group, "Transport", "ON", 0, message);
            gShowDetailedStatus = 1;
        } else {
            snprintf(message, sizeof(message), "Failed to transport %s", dgTerm);
            addRow(group, "Transport", "ON", status, firmwareText(status, message));
        }
    } else if (value == TOKEN_OFF) {
        int32_t status = static_cast<int32_t>(vd->clearTransportDG());
        if (status == 0) {
            addRow(group, "Transport", "OFF", 0, "Transport Clear success");
            gShowDetailedStatus = 1;
        } else {
            addRow(group, "Transport", "OFF", status, firmwareText(status, "Failed to clear Transport "));
        }
    }
}
