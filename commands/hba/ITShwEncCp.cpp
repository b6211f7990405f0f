#include "commands/hba/ITShwEncCp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/ParseResults.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/HbaProcessor.h"
#include "grammar/TokenCodes.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/ITUtils.h"
#include "transport/abi/HxDriveRecords.h"
#include "transport/abi/HxEnclRecords.h"
#include "transport/abi/HxLibRecords.h"

namespace {

const uint32_t kFailure = static_cast<uint32_t>(-1);
const char* const kNotFound = "Enclosure  not found";
enum : uint8_t { kTypeSafte = 1, kTypeSes = 2, kTypeSgpio = 3 };
enum : uint32_t {
    kCiExpanderFlags = 1456,  // bit 7: on-board expander
    kCiOperationFlags = 1506, // bit 5: enclosure enumeration
    kCiEnclosureFlags = 1959, // bit 4: extended enclosure list
};
const uint8_t kPositionChassisSlot = 2;

std::string text(const char* buffer, uint32_t at) {
    return std::string(buffer + at, strnlen(buffer + at, 20));
}

const char* typeName(uint8_t type) {
    switch (type) {
    case kTypeSafte:
        return "SAFTE";
    case kTypeSes:
        return "SES";
    case kTypeSgpio:
        return "SGPIO";
    default:
        return "Unknown";
    }
}

} // namespace

std::string ITShwEncCp::getLegend() {
    DebugScope scope("ITShwEncCp::getLegend");
    return "EID-Enclosure Device ID |PD-Physical drive count |PS-Power Supply count|\n"
           "TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count \n";
}

void ITShwEncCp::crtDtldStatusForEncl(uint8_t ctrl, uint8_t eid, uint32_t errorCode, const char* message,
                                      json::Object* row) {
    DebugScope scope("ITShwEncCp::crtDtldStatusForEncl");
    (*row)["Ctrl"] = json::Number(ctrl);
    (*row)["EID"] = json::Number(eid);
    (*row)["Status"] = json::String(errorCode ? "Failed" : "Success");
    (*row)["ErrCd"] = json::Number(static_cast<int32_t>(errorCode));
    (*row)["ErrMsg"] = json::String(errorCode ? message : "-");
}

void ITShwEncCp::notFound(uint16_t eid) {
    DebugScope scope("ITShwEncCp::notFound");
    json::Object row;
    crtDtldStatusForEncl(getCtrlIndex(), static_cast<uint8_t>(eid), kFailure, kNotFound, &row);
    detailedStatus->Insert(row);
}

void ITShwEncCp::getEnclProperties(hba::CommandRecords& records, const HX_ENCL_INFO& entry,
                                   json::Object* row) {
    DebugScope scope("ITShwEncCp::getEnclProperties");
    json::Object& r = *row;
    r["EID"] = json::Number(entry.deviceId);
    r["State"] = json::String(entry.faultFlag ? "Fault" : "OK");
    r["Slots"] = json::Number(entry.slotCount);
    r["PD"] = json::Number(entry.pdCount);
    r["PS"] = json::Number(entry.psCount);
    r["Fans"] = json::Number(entry.fanCount);
    r["TSs"] = json::Number(entry.tempSensorCount);
    r["Alms"] = json::Number(entry.alarmCount);
    r["SIM"] = json::Number(entry.simCount);
    HX_PD_INFO info;
    std::memset(&info, 0, sizeof(info));
    if (records.pdInfo(entry.deviceId, &info) != 0) {
        r["ProdID"] = json::String("-");
        r["VendorSpecific"] = json::String("-");
        return;
    }
    char texts[hba::kInquiryTextSize];
    std::memset(texts, 0, sizeof(texts));
    hba::GetInquiryData(info, texts);
    r["ProdID"] = json::String(text(texts, hba::kInquiryProduct));
    r["VendorSpecific"] = json::String(text(texts, hba::kInquiryVendorSpecific));
}

void ITShwEncCp::getEnclDetails(uint8_t type, uint32_t ctrlId, const HX_ENCL_INFO& entry,
                                json::Object* detail) {
    DebugScope scope("ITShwEncCp::getEnclDetails");
    const uint8_t* ctrlInfo = nullptr;
    if (records.ctrlInfo(&ctrlInfo) != 0 || !ctrlInfo)
        return;
    const bool extSupported = ctrlInfo[kCiEnclosureFlags] & 0x10;
    const bool enumeration = ctrlInfo[kCiOperationFlags] & 0x20;
    const bool expander = ctrlInfo[kCiExpanderFlags] & 0x80;
    std::unique_ptr<uint8_t[]> extList;
    const QV_ENCL_INFO_EXT* ext = nullptr;
    if (extSupported) {
        uint8_t* list = nullptr;
        uint32_t size = 0;
        if (hba::GetEnclListFuncExt(type, ctrlId, &list, &size) != 0)
            return;
        extList.reset(list);
        ext = hba::findExtEnclEntry(list, size, entry.deviceId);
    }
    HX_PD_INFO info;
    std::memset(&info, 0, sizeof(info));
    if (records.pdInfo(entry.deviceId, &info) != 0)
        return;

    json::Object information;
    information["Device ID"] = json::Number(entry.deviceId);
    if (ext && ext->positionKind == kPositionChassisSlot)
        information["Chassis slot ID"] =
            json::String(enumeration ? std::to_string(ext->position) : std::string("Unavailable"));
    else
        information["Position"] = json::Number(entry.position);
    information["Enclosure Type"] = json::String(typeName(entry.enclType));
    information["Status"] = json::String(entry.faultFlag ? "Faulty" : "OK");
    information["FRU Part Number"] = json::String("N/A");
    information["Enclosure Serial Number"] = json::String("N/A");
    information["ESM Serial Number"] = json::String("N/A");
    information["Enclosure Zoning Mode"] = json::String("N/A");
    if (info.enclPartnerDevId < HX_PD_NO_PARTNER)
        information["Partner Device ID"] = json::Number(info.enclPartnerDevId);
    else
        information["Partner Device ID"] = json::String("Unavailable");
    const bool isExpander =
        expander && entry.psCount == 0 && entry.fanCount == 0 && entry.enclType != kTypeSgpio;
    information["Device Type"] = json::String(isExpander ? "Expander" : "Enclosure");

    char texts[hba::kInquiryTextSize];
    std::memset(texts, 0, sizeof(texts));
    hba::GetInquiryData(info, texts);
    json::Object inquiry;
    inquiry["Vendor Identification"] = json::String(text(texts, hba::kInquiryVendor));
    inquiry["Product Identification"] = json::String(text(texts, hba::kInquiryProduct));
    inquiry["Product Revision Level"] = json::String(text(texts, hba::kInquiryRevision));
    (*detail)["Information"] = information;
    (*detail)["Inquiry Data"] = inquiry;
}

int ITShwEncCp::GetEnclConfigInfo(uint8_t type, uint16_t enclDeviceId, uint32_t ctrlId) {
    DebugScope scope("ITShwEncCp::GetEnclConfigInfo");
    int status = static_cast<int>(JqCliRootCp::GetEnclConfigInfo(type, enclDeviceId, ctrlId));
    if (status != 0)
        handleOuput(status, "Failed to get GetEnclConfigInfo.");
    return scope.exit(status);
}

const HX_ENCL_INFO* ITShwEncCp::findEnclosure(const HX_ENCL_LIST& list, uint32_t count, uint16_t deviceId) {
    DebugScope scope("ITShwEncCp::findEnclosure");
    for (uint32_t i = 0; i < count; ++i) {
        if (list.encl[i].deviceId == deviceId)
            return &list.encl[i];
    }
    return nullptr;
}

int ITShwEncCp::listEnclosures(uint8_t type, uint32_t ctrlId, const HX_ENCL_LIST& list, uint32_t count,
                               ArrayList<const HX_ENCL_INFO*>* listed) {
    DebugScope scope("ITShwEncCp::listEnclosures");
    // A partnered enclosure without a drive is hidden (SGPIO ones excepted).
    for (uint32_t i = 0; i < count; ++i) {
        const HX_ENCL_INFO& entry = list.encl[i];
        HX_PD_INFO info;
        std::memset(&info, 0, sizeof(info));
        records.pdInfo(entry.deviceId, &info); // a failed read counts as partnered
        bool hidden = false;
        if (info.enclPartnerDevId != HX_PD_NO_PARTNER) {
            uint64_t drives = 0;
            int status = hba::GetEnclPdCount(type, ctrlId, entry.deviceId, &drives);
            if (status != 0)
                return scope.exit(status);
            hidden = entry.enclType != kTypeSgpio && drives == 0;
        }
        if (!hidden)
            listed->add(&entry);
    }
    return scope.exit(0);
}

void ITShwEncCp::showDetail(uint8_t type, uint32_t ctrlId, const HX_ENCL_INFO& entry, json::Array* table) {
    DebugScope scope("ITShwEncCp::showDetail");
    char title[64];
    snprintf(title, sizeof(title), "Enclosure /c%d/e%d ", getCtrlIndex(), entry.deviceId);
    json::Object detail, row;
    getEnclDetails(type, ctrlId, entry, &detail);
    getEnclProperties(records, entry, &row);
    table->Clear();
    table->Insert(row);
    detail["Properties"] = *table;
    (*responseObject)[title] = detail;
}

bool ITShwEncCp::showNamed(uint8_t type, uint32_t ctrlId, const HX_ENCL_LIST& list, uint32_t count,
                           uint16_t eid, bool all, json::Array* table) {
    DebugScope scope("ITShwEncCp::showNamed", " eid=%d", eid);
    if (all)
        table->Clear();
    const HX_ENCL_INFO* entry = findEnclosure(list, count, eid);
    if (!entry) {
        notFound(eid);
        return false;
    }
    if (!all)
        debugLog(4, "ITShwEncCp::process  processing show for enclosure ID=%d ", eid);
    if (GetEnclConfigInfo(type, eid, ctrlId) != 0) {
        notFound(eid);
        (*responseObject)["Detailed Status "] = *detailedStatus;
        return false;
    }
    if (all) {
        showDetail(type, ctrlId, *entry, table);
        return true;
    }
    json::Object row;
    getEnclProperties(records, *entry, &row);
    table->Insert(row);
    (*responseObject)["Properties"] = *table;
    return true;
}

int ITShwEncCp::process(CommandContext& context) {
    DebugScope scope("ITShwEncCp::process");
    hba::Adapter adapter;
    if (!hba::adapterOf(context, &adapter))
        return scope.exit(handleOuput(-1, ""));
    KeyValueView& view = context.options;
    if (view.count(TOKEN_STATUS) || view.count(TOKEN_PHY_ERROR_COUNTERS)) {
        handleOuput(-1, "Un-supported command");
        return scope.exit(-1);
    }
    const uint8_t type = adapter.libType;
    const uint32_t ctrlId = adapter.libCtrlId;
    records.serve(type, ctrlId);
    const bool all = view.count(TOKEN_ALL) != 0;

    std::unique_ptr<HX_ENCL_LIST> list(new (std::nothrow) HX_ENCL_LIST());
    if (!list)
        return scope.exit(handleOuput(-1, "Memory allocation failed."));
    int status = ITUtils::GetEnclListFunc(type, list.get(), ctrlId);
    if (status != 0) {
        handleOuput(status, "Failed to get enclosure information");
        return scope.exit(status);
    }
    // The list holds 32 entries, whatever count the library reports.
    const uint32_t count = std::min<uint32_t>(list->count, HX_ENCL_LIST_MAX_ENTRIES);
    const int options = view.count(TOKEN_OBJ_ENCLOSURE);
    std::unique_ptr<ArrayList<const HX_ENCL_INFO*>> listed(new (std::nothrow)
                                                               ArrayList<const HX_ENCL_INFO*>(4));
    if (!listed)
        return scope.exit(handleOuput(-1, "Memory allocation failed."));
    status = listEnclosures(type, ctrlId, *list, count, listed.get());
    if (status != 0)
        return scope.exit(status);
    const bool allEnclosures = view.intValue(TOKEN_OBJ_ENCLOSURE, 0) == TOKEN_OBJ_ALL;
    debugLog(4, "ITShwEncCp::process  processing all enclosures");
    if (count == 0) {
        notFound(0);
        return scope.exit(-1);
    }

    bool failed = false;
    json::Array table;
    if (allEnclosures) {
        for (uint16_t i = 0; i < listed->getCount(); ++i) {
            const HX_ENCL_INFO& entry = *listed->get(i);
            if (all) {
                showDetail(type, ctrlId, entry, &table);
                continue;
            }
            json::Object row;
            getEnclProperties(records, entry, &row);
            table.Insert(row);
            (*responseObject)["Properties"] = table;
        }
    } else {
        for (int n = 0; n < options; ++n) {
            const uint16_t eid =
                static_cast<uint16_t>(view.intValue(TOKEN_OBJ_ENCLOSURE, static_cast<uint32_t>(n)));
            if (!showNamed(type, ctrlId, *list, count, eid, all, &table))
                failed = true;
        }
    }
    (*responseObject)["Legacy Message"] = json::String(getLegend());
    return scope.exit(failed ? -1 : 0);
}
