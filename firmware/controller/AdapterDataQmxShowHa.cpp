// The "High Availability" section of the controller report: the cluster
// topology, domain, peer and its incompatibilities, all from the controller
// information.
#include <cstdio>
#include <string>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxRecordBits.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"

namespace {

void setText(json::Object& rows, const char* name, const char* value) {
    rows[name] = json::TrivialType_T<std::string>(value);
}

// The cluster domain as hexadecimal: a byte below 0x10 gets a leading zero,
// an unset byte (0xFF) adds nothing.
std::string domainText(const uint8_t* id, size_t size) {
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        if (id[i] == 0xFF)
            continue;
        char digits[4] = {};
        snprintf(digits, sizeof(digits), "%02x", id[i]);
        out += digits;
    }
    return out;
}

const char* peerText(const HX_CTRL_INFO* info) {
    if (!hxrec::flag(info, hxinfo::cluster_peerIsPresent))
        return "Inactive";
    return hxrec::flag(info, hxinfo::cluster_peerIsIncompatible) ? "Incompatible" : "Active";
}

struct Reason {
    hxrec::Bit flag;
    const char* text;
};

const Reason kReasons[] = {
    {hxinfo::cluster_hwIncompatible, "Hardware Incompatible"},
    {hxinfo::cluster_fwVersionMismatch, "FW Level Mismatch"},
    {hxinfo::cluster_ctrlPropIncompatible, "Controller Property Mismatch"},
    {hxinfo::cluster_passive, "Cluster is Passive"},
    {hxinfo::cluster_securityKeyMismatch, "Security key mismatch between controllers"},
};

} // namespace

uint32_t AdapterDataQmx::getShowClusterInfo(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowClusterInfo");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!out)
        return kAdpFailure;
    json::Object& rows = *out;
    const HX_CTRL_INFO* info = ctrlInfo;
    const bool clustered = info->clusterPermitted > 1;

    setText(rows, "Topology Type", clustered ? "Server Storage Cluster" : "None");
    if (clustered) {
        rows["Domain Id"] =
            json::TrivialType_T<std::string>(domainText(info->clusterId, sizeof(info->clusterId)));
        setText(rows, "Peer Controller Status", peerText(info));
        rows["Maximum Controller Nodes"] = json::Number(info->clusterPermitted);
        if (hxrec::flag(info, hxinfo::cluster_exclusiveLdNotSupported)) {
            if (hxrec::flag(info, hxinfo::adapterOperations2_supportConfigAutoBalance))
                setText(rows, "ConfigAutoBalance",
                        hxrec::flag(info, hxinfo::properties_configAutoBalance) ? "Enable" : "Disable");
            else
                setText(rows, "Configuration Auto Balance", "Not supported");
        }
        json::Array details;
        json::Object detail;
        bool found = false;
        for (const Reason& reason : kReasons) {
            if (!hxrec::flag(info, reason.flag))
                continue;
            detail["Details"] = json::TrivialType_T<std::string>(reason.text);
            details.Insert(detail);
            found = true;
        }
        if (found && !details.Empty())
            rows["Incompatible Details"] = details;
        else if (!found)
            setText(rows, "Incompatible Details", "None");
    } else {
        setText(rows, "Cluster Permitted", info->clusterPermitted ? "Yes" : "No");
        setText(rows, "Cluster Active", info->clusterActive ? "Yes" : "No");
    }
    return scope.exit(0, " retcode = ");
}
