// The "Capabilities" section of the controller report: supported drive types
// and RAID levels, the drive mixes the defaults allow, configuration limits.
#include <cstdio>
#include <string>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxOemInfo.h"
#include "firmware/records/HxRecordBits.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/DcmdOpcodes.h"

namespace {

// The OEM whose controllers call JBOD drives "SystemPD".
const uint8_t kSystemPdOem = 2;

void setText(json::Object& rows, const char* name, const std::string& value) {
    rows[name] = json::TrivialType_T<std::string>(value);
}

// Appends an item to a ", "-separated list.
void addItem(std::string& list, const std::string& item) {
    if (!list.empty())
        list += ", ";
    list += item;
}

const char* allowed(uint8_t value) {
    return value ? "Allowed" : "Not Allowed";
}

const char* yesNo(bool value) {
    return value ? "Yes" : "No";
}

std::string driveTypes(const HX_CTRL_INFO* info) {
    std::string list;
    if (hxrec::flag(info, hxinfo::pdMixSupport_allowSas))
        addItem(list, "SAS");
    if (hxrec::flag(info, hxinfo::pdMixSupport_allowSata))
        addItem(list, "SATA");
    if (hxrec::flag(info, hxinfo::adapterOperations5_supportPcie))
        addItem(list, "NVMe");
    return list.empty() ? "NONE" : list;
}

std::string raidLevels(const HX_CTRL_INFO* info, uint8_t treatR1eAsR10) {
    std::string list;
    if (hxrec::flag(info, hxinfo::raidLevels_raid0))
        addItem(list, "RAID0");
    if (hxrec::flag(info, hxinfo::raidLevels_raid1))
        addItem(list, treatR1eAsR10 == 0 && hxrec::flag(info, hxinfo::raidLevels_raid1MoreThanTwoDrives)
                          ? "RAID1(2 or more drives)"
                          : "RAID1");
    if (hxrec::flag(info, hxinfo::raidLevels_raid5))
        addItem(list, "RAID5");
    if (hxrec::flag(info, hxinfo::raidLevels_raid1e))
        addItem(list, "RAID1E");
    if (hxrec::flag(info, hxinfo::raidLevels_raid6))
        addItem(list, "RAID6");
    if (!hxrec::flag(info, hxinfo::raidLevels_raid00Disabled))
        addItem(list, "RAID00");
    if (hxrec::flag(info, hxinfo::raidLevels_raid10))
        addItem(list, hxrec::flag(info, hxinfo::raidLevels_raid10MoreThanTwoDrivesPerSpan)
                          ? "RAID10(2 or more drives per span)"
                          : "RAID10");
    if (hxrec::flag(info, hxinfo::raidLevels_raid50))
        addItem(list, "RAID50");
    if (hxrec::flag(info, hxinfo::raidLevels_raid60))
        addItem(list, "RAID60");
    return list;
}

} // namespace

uint32_t AdapterDataQmx::getShowCapabilities(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowCapabilities");
    uint32_t status = getMFCdata();
    if (status != 0)
        return status;
    status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!out || !mfcDefaults || !ctrlInfo)
        return kAdpFailure;
    json::Object& rows = *out;
    const HX_CTRL_INFO* info = ctrlInfo;

    // The OEM information is asked on every call. A failed command only
    // changes two rows: the SAS function counts as enabled, and the OEM id is
    // whatever the controller wrote before failing (0 when nothing).
    HX_OEM_INFO oem = {};
    if (sendSized(HX_DCMD_CTRL_OEM_INFO_GET, adpq::mailbox(), &oem, 0, sizeof(oem), sizeof(oem)) != 0) {
        oem.reserved01 = 1;
        oem.sasDisable = 0;
    }

    setText(rows, "Supported Drives", driveTypes(info));
    setText(rows, "RAID Level Supported", raidLevels(info, mfcDefaults->treatR1eAsR10));
    setText(rows, oem.oemId == kSystemPdOem ? "Enable SystemPD" : "Enable JBOD",
            yesNo(hxrec::flag(info, hxinfo::properties_jbod) != 0));

    status = getMFCdata(); // held by now: sends nothing
    if (status != 0)
        return status;
    const HX_MFC_DEFAULTS& mfc = *mfcDefaults;
    char text[100] = {};
    setText(rows, "Mix in Enclosure", allowed(mfc.allowMixInEnclosure));
    setText(rows, "Mix of SAS/SATA of HDD type in VD", allowed(mfc.allowSasSataHddMixInVd));
    setText(rows, "Mix of SAS/SATA of SSD type in VD", allowed(mfc.allowSasSataSsdMixInVd));
    setText(rows, "Mix of SSD/HDD in VD", allowed(mfc.allowSsdHddMixInVd));
    setText(rows, "SAS Disable", yesNo(oem.sasDisable != 0));
    rows["Max Arms Per VD"] = json::Number(info->maxArms);
    rows["Max Spans Per VD"] = json::Number(info->maxSpans);
    rows["Max Arrays"] = json::Number(info->maxArrays);
    rows["Max VD per array"] = json::Number(info->maxLdsPerArray);
    rows["Max Number of VDs"] = json::Number(info->maxLds);
    rows["Max Parallel Commands"] = json::Number(info->maxCmds);
    rows["Max SGE Count"] = json::Number(info->maxSgeCount);
    snprintf(text, sizeof(text), "%lu sectors", static_cast<unsigned long>(info->maxDataTransferSize));
    setText(rows, "Max Data Transfer Size", text);
    rows["Max Strips PerIO"] = json::Number(info->maxStripsPerIo);
    rows["Max Configurable Cindrel Size(GB)"] = json::Number(info->maxConfigurableCindrelSize);
    rows["Max Transportable DGs"] = json::Number(info->maxTransportableDgs);
    setText(rows, "Enable Snapdump", yesNo(hxrec::flag(info, hxinfo::properties_enableSnapDump) != 0));
    setText(rows, "Enable SCSI Unmap", yesNo(hxrec::flag(info, hxinfo::properties_disableScsiUnmap) == 0));
    setText(rows, "FDE Drive Mix Support",
            yesNo(hxrec::flag(info, hxinfo::adapterOperations5_supportFdeDriveMix) != 0));
    return scope.exit(status);
}
