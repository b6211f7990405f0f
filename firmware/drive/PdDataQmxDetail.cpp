// The detailed display of one drive: its layout and titles, the tape layout,
// the "Inquiry Data" dump, the state section and the temperature read, and the
// two table legends. The members are added to the caller's object only at the
// end, so a failing step leaves it untouched.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/Globals.h"
#include "firmware/drive/DriveDecode.h"
#include "firmware/drive/PdDataQmx.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/ControllerId.h"
#include "transport/QmxDataProvider.h"

using drivedecode::fieldText;
using drivedecode::printableCopy;
using drivedecode::rawCopy;

namespace {

enum : uint32_t { kInquirySize = 256, kIdentifySize = 512, kTempPageSize = 32 };

json::String str(const std::string& value) {
    return json::String(value);
}
json::Number num(long value) {
    return json::Number(value);
}
const char* yesNo(bool flag) {
    return flag ? "Yes" : "No";
}

const char* interfaceTypeName(uint8_t code) {
    switch (code) {
    case HX_PD_INTF_PARALLEL_SCSI:
        return "Parallel SCSI";
    case HX_PD_INTF_SAS:
        return "SAS";
    case HX_PD_INTF_SATA:
        return "SATA";
    case HX_PD_INTF_FC:
        return "FC";
    case HX_PD_INTF_NVME:
        return "NVMe";
    default:
        return "Unknown";
    }
}

} // namespace

std::string PdDataQmx::detailTitle(const char* prefix, const char* suffix) const {
    uint8_t index = getControllerId() ? getControllerId()->getIndex() : 0;
    char text[96];
    if (pdInfo->enclDeviceId == HX_PD_NO_ENCLOSURE)
        std::snprintf(text, sizeof(text), "%s /c%d/s%d%s", prefix, index, pdInfo->slotNumber, suffix);
    else
        std::snprintf(text, sizeof(text), "%s /c%d/e%d/s%d%s", prefix, index, pdInfo->enclDeviceId,
                      pdInfo->slotNumber, suffix);
    return text;
}

uint32_t PdDataQmx::sendStandardInquiry(uint8_t* buffer) {
    DebugScope scope("PdDataQmx::sendStandardInquiry");
    if (!QmxDataProvider::getProvider(255))
        return kPdFailure;
    std::memset(buffer, 0, kInquirySize);
    const uint8_t cdb[6] = {0x12, 0x00, 0x00, 0x00, 0xFF, 0x00};
    return sendDriveScsi(cdb, sizeof(cdb), buffer, kInquirySize, 0, static_cast<uint8_t>(pdInfo->deviceId));
}

// The "Inquiry Data" member: the identify words of a directly attached SATA
// drive, else the standard INQUIRY; -1 without a data provider.
uint32_t PdDataQmx::addInquiryDump(json::Object* detail) {
    DebugScope scope("PdDataQmx::addInquiryDump");
    if (pdInfo->intf.deviceInterface == HX_PD_INTF_SATA && pdInfo->satBridgeExists == 0) {
        uint8_t identify[kIdentifySize];
        std::memset(identify, 0, sizeof(identify)); // a failed read dumps zeros
        getSATAIdentifyData(identify);
        (*detail)["Inquiry Data"] = json::String(drivedecode::hexDump(identify, sizeof(identify)), 1);
        return 0;
    }
    if (!QmxDataProvider::getProvider(255))
        return kPdFailure;
    uint8_t inquiry[kInquirySize];
    if (sendStandardInquiry(inquiry) == 0)
        (*detail)["Inquiry Data"] = json::String(drivedecode::hexDump(inquiry, sizeof(inquiry)), 1);
    return 0;
}

uint32_t PdDataQmx::getPdTemparatureData(uint8_t* buffer) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getPdTemparatureData) ", pdInfo->deviceId);
    if (!buffer)
        return kPdFailure;
    const uint8_t cdb[10] = {0x4D, 0x00, 0x4D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00};
    return sendDriveScsi(cdb, sizeof(cdb), buffer, kTempPageSize, 0, static_cast<uint8_t>(pdInfo->deviceId));
}

void PdDataQmx::buildStateRows(json::Object* state) {
    DebugScope scope("PdDataQmx::buildStateRows");
    json::Object& rows = *state;
    rows["Shield Counter"] = num(pdInfo->shieldCounter);
    rows["Media Error Count"] = num(static_cast<long>(pdInfo->mediaErrorCount));
    rows["Other Error Count"] = num(static_cast<long>(pdInfo->otherErrorCount));
    if (pdInfo->bbmError & 1)
        rows["BBM Error Count"] = num(static_cast<long>(pdInfo->bbmError >> 1));

    Adapter* adapter = nullptr;
    getAdapter(&adapter);
    uint8_t tempSupported = 0;
    if (adapter)
        adapter->isPDTempSupported(&tempSupported);
    std::string temperature;
    if (tempSupported == 1 && pdInfo->temperatureValue != 0xFF) {
        temperature = drivedecode::temperatureText(pdInfo->temperatureValue);
    } else {
        uint8_t page[kTempPageSize];
        std::memset(page, 0, sizeof(page));
        getPdTemparatureData(page);
        uint8_t celsius = drivedecode::logPageTemperature(page, sizeof(page));
        temperature = celsius == 0 ? std::string("N/A") : drivedecode::temperatureText(celsius);
    }
    rows["Drive Temperature"] = str(temperature);
    rows["Predictive Failure Count"] = num(static_cast<long>(pdInfo->predFailCount));
    rows["S.M.A.R.T alert flagged by drive"] = str(yesNo(pdInfo->predFailCount != 0));

    uint8_t wearSupported = 0;
    if (adapter)
        adapter->isSSDPercentUsedSupported(&wearSupported);
    if (wearSupported && pdInfo->properties.ssdWearValid) {
        if (pdInfo->ssdPercentUsed)
            rows["SSD Percent Used"] = num(pdInfo->ssdPercentUsed);
        else
            rows["SSD Percent Used"] = str("NA");
        if (pdInfo->ssdLifeRemainingDays)
            rows["SSD Life Remaining (Days)"] = num(pdInfo->ssdLifeRemainingDays);
        else
            rows["SSD Life Remaining (Days)"] = str("NA");
    }

    if (isSMARTSupported() && getHxPdDFFInfo() == 0) {
        const HX_PD_SMART_INFO& smart = *smartInfo;
        rows["Drive Temperature Warning Threshold"] = num(smart.tempWarningThreshold);
        rows["Drive Temperature Error Threshold"] = num(smart.tempErrorThreshold);
        char life[24];
        if (smart.lifeLeftFraction != 0 && smart.lifeLeftFraction != 255)
            std::snprintf(life, sizeof(life), " %d.%d", smart.lifeLeft, smart.lifeLeftFraction);
        else
            std::snprintf(life, sizeof(life), " %d.00", smart.lifeLeft);
        rows["SSD Life Left"] = str(life);
        rows["Life Curve Status"] = num(smart.lifeCurveStatus);
        rows["SSD Life Left Warning Threshold"] = num(smart.lifeLeftWarningThreshold);
        rows["ThermalIOThrottleStatus"] =
            str(smart.status.thermalThrottleActive ? "Active" : "Optimal, No IO Throttling ");
        getAdapter(&adapter);
        bool ombrel = adapter && adapter->isCtrlOmbrelHalvorn();
        rows[ombrel ? "Ombrel Life Left Error Threshold" : "SSD Life Left Error Threshold"] =
            num(smart.lifeLeftErrorThreshold);
        static const char* const kFlash[] = {"SLC", "cMLC", "eMLC"};
        if (smart.flashType <= 2)
            rows["SSD Flash Type"] = str(kFlash[smart.flashType]);
        rows["Flash Module In  Locked State"] = str(yesNo(smart.status.flashModuleLocked));
    }
}

uint32_t PdDataQmx::buildTapeLayout(json::Object* rows) {
    DebugScope scope("PdDataQmx::buildTapeLayout");
    json::Object tape;
    tape["Device Id"] = num(pdInfo->deviceId);
    tape["Slot No"] = num(pdInfo->slotNumber);
    tape["SCSI Device Type"] = str("Tape");
    char sas[32];
    std::snprintf(sas, sizeof(sas), "0x%llx", static_cast<unsigned long long>(pdInfo->sasAddr[0]));
    tape["SAS address"] = str(sas);
    tape["Interface Type"] = str(interfaceTypeName(pdInfo->deviceInterfaceType));
    uint8_t link = pdInfo->pdLinkSpeed;
    tape["Link Speed"] = str(link >= 1 && link <= 4 ? drivedecode::speedName(link) : "Unknown");
    tape["Manufacturer Id"] = str(fieldText(pdInfo->inquiryData + 8, 8));
    tape["Model Number"] = str(fieldText(pdInfo->inquiryData + 16, 16));
    char serial[256];
    std::memset(serial, 0, sizeof(serial));
    getVPDPage80SNo(serial);
    serial[sizeof(serial) - 1] = '\0';
    if (serial[0] == '\0')
        tape["SN"] = str(fieldText(pdInfo->inquiryData + 36, 20));
    else
        tape["SN"] = str(trimSpaces(serial));
    tape["Firmware Revision"] = str(rawCopy(pdInfo->inquiryData + 32, 4));
    const char* state = pdInfo->fwState == HX_PD_STATE_UNCONFIGURED_GOOD  ? "UGood"
                        : pdInfo->fwState == HX_PD_STATE_UNCONFIGURED_BAD ? "UBad"
                                                                          : "-";
    tape["State"] = str(state);
    uint32_t status = addInquiryDump(&tape);
    if (status != 0)
        return status;
    (*rows)[detailTitle("Tape Drive", "")] = tape;
    return 0;
}

uint32_t PdDataQmx::PdInfoDetail(json::Object* rows) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(3, "Drive deviceID=%d (PdDataQmx::PdInfoDetail) ", pdInfo->deviceId);
    if (!rows)
        return kPdFailure;
    if (pdInfo->deviceType == 1)
        return buildTapeLayout(rows);

    json::Object detail;
    json::Object state;
    buildStateRows(&state);
    detail[detailTitle("Drive", " State")] = state;

    json::Object attributes;
    status = buildIdentityRows(&attributes);
    if (status != 0)
        return status;
    uint8_t enclType = 0;
    uint8_t locationKind = 0;
    uint8_t position = 0;
    bool haveRecord = buildLocationRows(&attributes, &enclType, &locationKind, &position);
    detail[detailTitle("Drive", " Device attributes")] = attributes;

    json::Object policies;
    status = buildPolicyRows(&policies, haveRecord, locationKind, position);
    if (status != 0)
        return status;
    buildPortRows(&policies);
    detail[detailTitle("Drive", " Policies/Settings")] = policies;

    status = addInquiryDump(&detail);
    if (status != 0)
        return status;

    json::Array summary;
    json::Object row;
    PdInfo(&row);
    summary.Insert(row);
    (*rows)[detailTitle("Drive", "")] = summary;
    (*rows)["Legacy Message"] = str(getPdLegend());
    (*rows)[detailTitle("Drive", " - Detailed Information")] = detail;
    return 0;
}

std::string PdDataQmx::getPdLegend() {
    if (gOemWording)
        return "EID=Enclosure Device ID|Slt=Drive Bay No|DID=Device ID|DG=Arrays\n"
               "DHS=Dedicated Spare Drive|UGood=Unconfigured Good|GHS=Global Spare Drive\n"
               "UBad=Unconfigured Bad|Sntze=Sanitize|Onln=Online|Offln=Offline|Intf=Interface\n"
               "Med=Media Type|SED=Self Encryptive Drive|PI=Data Integrity Info\n"
               "SeSz=Sector Size|Sp=Spun|U=Up|D=Down|T=Transition|F=Foreign\n"
               "UGUnsp=Unsupported|UGShld=UnConfigured shielded|HSPShld=Spare shielded\n"
               "CFShld=Configured shielded|Cpybck=CopyBack|CBShld=Copyback Shielded\n"
               "UBUnsp=UBad Unsupported\n";
    return "EID=Enclosure Device ID|Slt=Slot No.|DID=Device ID|DG=DriveGroup\n"
           "DHS=Dedicated Hot Spare|UGood=Unconfigured Good|GHS=Global Hotspare\n"
           "UBad=Unconfigured Bad|Onln=Online|Offln=Offline|Intf=Interface\n"
           "Med=Media Type|SED=Self Encryptive Drive|PI=Protection Info\n"
           "SeSz=Sector Size|Sp=Spun|U=Up|D=Down|T=Transition|F=Foreign\n"
           "UGUnsp=Unsupported|UGShld=UnConfigured shielded|HSPShld=Hotspare shielded\n"
           "CFShld=Configured shielded|Cpybck=CopyBack|CBShld=Copyback Shielded\n"
           "UBUnsp=UBad Unsupported\n";
}

std::string PdDataQmx::getJbodLegend() {
    if (gOemWording)
        return "EID=Enclosure Device ID|Slt=Drive Bay No|DID=Device ID|Onln=Online|\n"
               "Offln=Offline|Intf=Interface|Med=Media Type|SeSz=Sector Size\n";
    return "EID=Enclosure Device ID|Slt=Slot No.|DID=Device ID|Onln=Online|\n"
           "Offln=Offline|Intf=Interface|Med=Media Type|SeSz=Sector Size\n";
}
