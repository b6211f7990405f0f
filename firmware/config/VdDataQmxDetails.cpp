// The detail answer of one virtual drive (its "show all"): the list row and
// legend, the table of its drives with their legend, and the named properties.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Globals.h"
#include "firmware/config/VdDataQmx.h"
#include "firmware/config/VdDisplayText.h"
#include "firmware/records/HxLdInfo.h"
#include "firmware/records/HxMfcDefaults.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"
#include "transport/Controller.h"
#include "transport/ControllerMgmt.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

const uint32_t kFailure = static_cast<uint32_t>(-1);

enum : uint32_t {
    kProgressSize = 36,
    kOsNameSize = 100,
    kGuidListFirst = 40,
    kGuidListHead = 8,
    kGuidEntrySize = 32,
    kGuidAt = 4,
    kGuidLength = 24,
    kGuidListMax = kGuidListHead + 256 * kGuidEntrySize, // one entry per possible target id
};

void setText(json::Object& object, const char* name, const std::string& text) {
    object[name] = json::String(text);
}

// "Active Operations": the first running operation in the order consistency
// check, initialisation, background initialisation, reconstruction, erase.
std::string activeOperationText(ByteReader progress) {
    const uint8_t active = progress.u8(0);
    const uint8_t paused = progress.u8(24);
    struct Operation {
        uint8_t bit;
        uint32_t offset;
        bool pausable;
        const char* name;
    };
    const Operation operations[] = {
        {0x01, 4, true, "Consistency Check"},
        {0x04, 12, false, "Initialization"},
        {0x02, 8, true, "Background Initialization"},
        {0x08, 16, true, Resource::getInstance()->reconTerm},
        {0x10, 4, true, "Erase"}, // erase reports in the consistency-check word
    };
    for (const Operation& op : operations) {
        if (!(active & op.bit))
            continue;
        char text[128];
        if (op.pausable && (paused & op.bit))
            snprintf(text, sizeof(text), "%s (paused)", op.name);
        else
            snprintf(text, sizeof(text), "%s (%d%%)", op.name,
                     static_cast<int>(progress.u16(op.offset) * 100u / 65535u));
        return text;
    }
    return "None";
}

const char* cacheBypassSizeText(uint8_t code) {
    switch (code) {
    case 0:
        return "Cachebypass-64k";
    case 1:
        return "Cachebypass-128k";
    case 2:
        return "Cachebypass-256k";
    default:
        return nullptr;
    }
}

const char* cacheBypassModeText(uint8_t code) {
    switch (code) {
    case 0:
        return "Cachebypass Intelligent";
    case 1:
        return "Cachebypass Standard";
    case 2:
        return "Cachebypass Enable Custum Mode 1";
    case 3:
        return "Cachebypass Enable Custum Mode 2";
    case 4:
        return "Cachebypass Enable Custum Mode 3";
    case 7:
        return "Cachebypass Disable";
    default:
        return nullptr;
    }
}

// The GUID as the display prints it: each byte as "%x" with a leading 0 below
// 16, the value 255 left out.
std::string guidText(const uint8_t* guid) {
    std::string text;
    for (uint32_t i = 0; i < kGuidLength; ++i) {
        if (guid[i] == 0xFF)
            continue;
        char hex[4];
        snprintf(hex, sizeof(hex), "%s%x", guid[i] < 16 ? "0" : "", guid[i]);
        text += hex;
    }
    return text;
}

uint32_t send(Controller* controller, DcmdQmxDpParams& params) {
    return controller ? static_cast<uint32_t>(controller->execute(&params)) : kFailure;
}

// The bytes of a DCMD answer that can be trusted: the length asked for, or
// less when the library reports a shorter transfer.
uint32_t delivered(const DcmdQmxDpParams& params, uint32_t asked) {
    uint32_t moved = params.getTransferredLength();
    return moved == DcmdQmxDpParams::kTransferNotReported || moved > asked ? asked : moved;
}

} // namespace

// "VD GUID" from the virtual-drive list with GUIDs: the entry of this target
// id. Answers the status of the two reads (the line is left out unless 0 and
// found).
uint32_t VdDataQmx::addVdGuid(json::Object& properties, uint8_t recordTargetId) {
    DebugScope scope("VdDataQmx::addVdGuid");
    uint8_t first[kGuidListFirst] = {};
    DcmdQmxDpParams head(HX_DCMD_LD_GET_LIST_EXT, 0, 0, 0, first, 0);
    head.setBufferSize(sizeof(first));
    uint32_t status = send(controller, head);
    if (status != 0)
        return status;
    uint32_t total = loadLe32(first);
    if (total < kGuidListHead || total > kGuidListMax) {
        debugLog(1, "VdDataQmx::addVdGuid list size %u refused", total);
        return kFailure;
    }
    uint8_t* list = static_cast<uint8_t*>(calloc(1, total));
    if (!list)
        return kFailure;
    DcmdQmxDpParams whole(HX_DCMD_LD_GET_LIST_EXT, 0, 0, 0, list, total);
    whole.setBufferSize(total);
    status = send(controller, whole);
    if (status == 0) {
        const uint32_t held = delivered(whole, total);
        const uint32_t count = held >= kGuidListHead ? loadLe32(list + 4) : 0;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t at = kGuidListHead + i * kGuidEntrySize;
            if (at + kGuidEntrySize > held)
                break;
            if (list[at] == recordTargetId) {
                setText(properties, "VD GUID", guidText(list + at + kGuidAt));
                break;
            }
        }
    }
    free(list);
    return status;
}

uint32_t VdDataQmx::getVdDetldInfo(json::Object* out) {
    DebugScope scope("VdDataQmx::getVdDetldInfo");
    if (!out)
        return kFailure;
    const uint16_t target = targetId();
    json::Object row;
    uint8_t status = static_cast<uint8_t>(getVdInfo(&row));
    if (status != 0)
        return status;
    if (!ldProperties || !ldParameters)
        return static_cast<uint8_t>(kFailure);
    debugLog(3, "VdDataQmx::getVdDetldInfo displaying ID=%d ", target);
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return static_cast<uint8_t>(kFailure);
    uint32_t oem = 0;
    adapter->getOem(&oem);

    const uint8_t index = getControllerId() ? getControllerId()->getIndex() : 0;
    char name[64];
    snprintf(name, sizeof(name), "/c%d/v%d", index, target);
    json::Array rows;
    rows.Insert(row);
    (*out)[name] = rows;
    (*out)["Legacy Message"] = json::String(getVdLegend(oem));

    ArrayList<PhysicalDevice*> drives(32);
    if ((status = static_cast<uint8_t>(manager->getPdListInLd(&drives, static_cast<uint8_t>(target)))) != 0)
        return status;
    json::Array driveRows;
    PhysicalDevice* lastShown = nullptr;
    for (uint16_t i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* drive = drives.get(i);
        if (!drive)
            continue;
        uint8_t missing = 0;
        if ((status = static_cast<uint8_t>(drive->isPdMissing(&missing))) != 0)
            return status;
        if (missing)
            continue;
        json::Object driveRow;
        if ((status = static_cast<uint8_t>(drive->PdInfo(&driveRow))) != 0)
            return status;
        lastShown = drive;
        if (!driveRow.Empty())
            driveRows.Insert(driveRow);
    }
    snprintf(name, sizeof(name), "PDs for VD %d", target);
    (*out)[name] = driveRows;
    if (lastShown)
        (*out)["Legacy Message"] = json::String(lastShown->getPdLegend());

    json::Object props;
    uint32_t recorded = 0;
    if ((status = static_cast<uint8_t>(addVdLayoutProperties(props, *adapter))) != 0)
        return status;
    if ((status = static_cast<uint8_t>(addVdStateProperties(props, *adapter))) != 0)
        return status;
    recorded = addVdHostProperties(props, *adapter);
    if ((status = static_cast<uint8_t>(addVdEmulationProperties(props, *adapter, recorded))) != 0)
        return status;

    // Not ready for host requests, the NAA identifier, unmap.
    setText(props, "Is LD Ready for OS Requests", ldParameters[kLdParNotReady] ? "No" : "Yes");
    if (ldInfo) {
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(ldInfo);
        char naa[2 * kLdInfoNaaIdLength + 1] = {};
        for (uint32_t i = 0; i < kLdInfoNaaIdLength; ++i)
            snprintf(naa + 2 * i, 3, "%02x", raw[kLdInfoNaaId + i]);
        setText(props, "SCSI NAA Id", naa);
    }
    uint8_t unmapSupported = 0;
    if (adapter->isUnmapVDSupported(&unmapSupported) == 0 && unmapSupported) {
        uint8_t ctrlUnmap = 0;
        if (adapter->getScsiUnmap(&ctrlUnmap) != 0 || !ctrlUnmap)
            setText(props, "Unmap Enabled", "N/A");
        else
            setText(props, "Unmap Enabled", (ldProperties[kLdPropFlags] & 0x10) ? "Yes" : "No");
    }
    snprintf(name, sizeof(name), "VD%d Properties", target);
    (*out)[name] = props;
    return static_cast<uint8_t>(recorded);
}

// Strip size, blocks, emulated drives, spans, cache and disk-cache policies,
// encryption, protection information.
uint32_t VdDataQmx::addVdLayoutProperties(json::Object& props, Adapter& adapter) {
    DebugScope scope("VdDataQmx::addVdLayoutProperties");
    uint8_t stripe = 0;
    uint32_t status = getStripeSize(&stripe);
    if (status != 0)
        return status;
    const bool sscd = isVdSSCD() != 0;
    if (!sscd)
        setText(props, "Strip Size", vddisplay::stripSizeText(stripe));
    if (ldInfo)
        props["Number of Blocks"] = json::Number64(ldInfo->size, 2);
    uint8_t emulatedSupported = 0;
    if (adapter.isSupportEmulatedDrives(&emulatedSupported) == 0 && emulatedSupported) {
        uint16_t emulated = 0;
        isVdEmulated(&emulated);
        setText(props, gOemWording ? "VD has Emulated Drive" : "VD has Emulated PD", emulated ? "Yes" : "No");
    }
    uint8_t depth = 0, perSpan = 0, prl = 0, r1e = 0, driveCount = 0;
    if ((status = getSpanDepth(&depth)) != 0 || (status = getNumDrivesPerSpan(&perSpan)) != 0 ||
        (status = getPrl(&prl)) != 0)
        return status;
    adapter.isEnhancedRaid1Esupported(&r1e);
    getNumberOfDrives(&driveCount);
    if (r1e && prl == 1 && driveCount > 2) {
        setText(props, "Span Depth", "N/A");
        setText(props, "Number of Drives Per Span", "N/A");
    } else {
        props["Span Depth"] = json::Number(static_cast<long>(depth));
        props["Number of Drives Per Span"] = json::Number(static_cast<long>(perSpan));
    }
    uint8_t diskCache = 0;
    if ((status = getDiskCachePolicy(&diskCache)) != 0)
        return status;
    const uint8_t defaultCache = ldProperties[kLdPropDefaultCache];
    const uint8_t currentCache = ldProperties[kLdPropCurrentCache];
    setText(props, "Write Cache(initial setting)", (defaultCache & 0x01) ? "WriteBack" : "WriteThrough");
    setText(props, "Disk Cache Policy",
            diskCache == 0   ? "Disk's Default"
            : diskCache == 1 ? "Enabled"
                             : "Disabled");
    if (gOemWording) {
        const char* text = ((defaultCache & 0x11) && !(currentCache & 0x01)) ? "Temp-disabled"
                           : (currentCache & 0x11)                           ? "Enabled"
                                                                             : "Disabled";
        setText(props, "Write Cache Status", text);
    }
    uint8_t encryption = 0;
    if ((status = getEncryptionType(&encryption)) != 0)
        return status;
    setText(props, "Encryption", vddisplay::encryptionText(encryption));
    uint8_t piSupported = 0;
    if ((status = adapter.isPISupported(&piSupported)) != 0)
        return status;
    setText(props, Resource::getInstance()->dataProtectionTerm,
            !piSupported                 ? "None"
            : ldParameters[kLdParDsblPi] ? "Enabled"
                                         : "Disabled");
    return 0;
}

// Active operations, exposure to the host, OS name, cached drives, creation.
uint32_t VdDataQmx::addVdStateProperties(json::Object& props, Adapter&) {
    DebugScope scope("VdDataQmx::addVdStateProperties");
    uint8_t progress[kProgressSize] = {};
    uint32_t status = getProgress(progress);
    if (status != 0)
        return status;
    setText(props, "Active Operations", activeOperationText(ByteReader(progress, sizeof(progress))));
    const bool sscd = isVdSSCD() != 0;
    const uint8_t access = ldProperties[kLdPropAccess];
    setText(props, "Exposed to OS", (sscd || access == 14 || access == 15) ? "No" : "Yes");
    char osName[kOsNameSize] = {};
    const uint8_t index = getControllerId() ? getControllerId()->getIndex() : 0;
    QvExpLd::getInstance(index)->getLdOsDriveName(ldProperties[kLdPropTargetId], osName, controller);
    osName[sizeof(osName) - 1] = '\0';
    setText(props, "OS Drive Name", osName);
    if (sscd) {
        // An unreadable list leaves the line out rather than claim "None".
        std::vector<uint8_t> ids;
        if (readSscdTargetIds(ids) == 0) {
            std::string text;
            for (uint8_t id : ids)
                text += (text.empty() ? "" : ",") + std::to_string(id);
            setText(props, "Target ID of associated VDs", text.empty() ? "None" : text);
        }
    }
    char date[16] = {}, time[16] = {};
    if (getVdCreatedDateTime(date, time) == 0) {
        setText(props, "Creation Date", date);
        setText(props, "Creation Time", time);
    } else {
        setText(props, "Creation Date", "N/A");
    }
    return 0;
}

// Host access on controllers of two or more nodes: the policy, the peer's
// access, the GUID. Answers the status of the GUID reads (0 when none ran).
uint32_t VdDataQmx::addVdHostProperties(json::Object& props, Adapter& adapter) {
    DebugScope scope("VdDataQmx::addVdHostProperties");
    uint8_t nodes = 0;
    if (adapter.getMaxHANodes(&nodes) != 0 || nodes < 2)
        return 0;
    const bool exclusive = (ldProperties[kLdPropFlags] & 0x04) != 0;
    const uint8_t flags303 = ldInfo ? ldInfo->flags303 : 0;
    setText(props, "Host Access Policy",
            !exclusive          ? "Shared"
            : (flags303 & 0x04) ? "Exclusive to peer Controller"
                                : "Exclusive");
    if (!exclusive)
        setText(props, "Peer Has Access", (flags303 & 0x08) ? "NO" : "YES");
    return addVdGuid(props, ldProperties[kLdPropTargetId]);
}

// Emulation type and cache bypass after the manufacturing defaults. Answers the
// status that the whole display reports: the defaults' read when it fails,
// else the SSD-cache list's when that ran and failed, else 0; a failing
// current SSD-cache size is returned as the display's own failure.
uint32_t VdDataQmx::addVdEmulationProperties(json::Object& props, Adapter& adapter, uint32_t& recorded) {
    DebugScope scope("VdDataQmx::addVdEmulationProperties");
    HX_MFC_DEFAULTS mfc = {};
    DcmdQmxDpParams defaults(HX_DCMD_CTRL_MFC_DEFAULTS_GET, 0, 0, 0, &mfc, 0);
    defaults.setBufferSize(sizeof(mfc));
    recorded = send(controller, defaults);
    if (recorded != 0)
        return 0;
    uint8_t forceSupported = 0, force = 0, emulatedSupported = 0;
    adapter.isForceEmulationSupported(&forceSupported);
    getForceEmulation(&force);
    adapter.isSupportEmulatedDrives(&emulatedSupported);
    if (forceSupported && force) {
        if (emulatedSupported && (ldProperties[kLdPropFlags] & 0x20))
            setText(props, "Emulation type", "512E-force");
    } else {
        uint8_t emulation = 0;
        const bool noEmulationOffered = hxrec::flag(&mfc, hxmfc::disable512eEmulation);
        const bool none =
            emulatedSupported && noEmulationOffered && getEmulationType(&emulation) == 0 && emulation == 1;
        setText(props, "Emulation type", none ? "None" : "default");
    }

    uint8_t bypassSupported = 0;
    adapter.isCbsupported(&bypassSupported);
    uint16_t currentSsc = 0;
    uint32_t status = adapter.getCurrentSSCSize(&currentSsc);
    if (status != 0)
        return status;
    bool involved = ldParameters[kLdParSscd] != 0;
    if (!involved && currentSsc != 0) {
        std::vector<uint8_t> ids;
        recorded = readSscdTargetIds(ids);
        for (uint8_t id : ids)
            involved = involved || id == static_cast<uint8_t>(targetId());
    }
    if (bypassSupported && !involved) {
        uint8_t size = 0, mode = 0;
        // The properties are loaded by now, so the read cannot fail.
        getCachebypassType(&size, &mode);
        const char* sizeText = cacheBypassSizeText(size);
        if (mode != 7 && sizeText)
            setText(props, "Cachebypass size", sizeText);
        if (const char* modeText = cacheBypassModeText(mode))
            setText(props, "Cachebypass Mode", modeText);
    }
    return 0;
}
