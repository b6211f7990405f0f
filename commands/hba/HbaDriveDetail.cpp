#include "commands/hba/HbaDriveDetail.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "commands/hba/HbaDriveRow.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/HbaProcessor.h"
#include "firmware/config/ElementIds.h"
#include "firmware/drive/PdDataQmx.h"
#include "firmware/records/HxLinkSpeed.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/SizeFormat.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/abi/HxDriveRecords.h"
#include "transport/abi/HxEnclRecords.h"

namespace hba {
namespace {

// Controller information flags.
enum : uint32_t {
    kCiEnclosureFlags = 1959, // bit 4: extended enclosure list
    kCiOperationFlags = 1506, // bit 5: enclosure enumeration (chassis slots)
};
// Bytes of the drive record read whole.
enum : uint32_t { kPdFlags408 = 408, kPdFlags409 = 409, kPdSecurity = 368, kPdNotCertified = 371 };
enum : uint8_t { kIntfNibbleSas = 2, kIntfNibbleSata = 3, kIntfNibbleNvme = 5 };
enum : uint8_t { kPositionChassisSlot = 2, kPositionIom = 3 };
const uint8_t kTapeDevice = 1;
const uint32_t kNvmeIdentifySize = 4096;
const uint32_t kInquirySize = 128;

// The tape form names SAS link rates only.
const char* sasSpeedName(uint8_t code) {
    return code >= 1 && code <= 4 ? hxLinkSpeedText(code) : "Unknown";
}

const char* interfaceName(uint8_t type) {
    static const char* const kNames[] = {"Unknown", "Parallel SCSI", "SAS", "SATA", "FC", "NVMe", "AHCI"};
    return type < sizeof(kNames) / sizeof(kNames[0]) ? kNames[type] : "Unknown";
}

json::String yesNo(bool flag) {
    return json::String(flag ? "Yes" : "No");
}

// A text field of at most length bytes, ending at its first zero.
std::string field(const char* p, size_t length) {
    size_t n = 0;
    while (n < length && p[n])
        ++n;
    return std::string(p, n);
}

// The product revision level with its zero bytes left out.
std::string revision(const HX_PD_INFO& info) {
    std::string text;
    for (int i = 32; i < 36; ++i) {
        if (info.inquiryData[i])
            text += info.inquiryData[i];
    }
    return text;
}

std::string sizeText(uint64_t blocks, uint16_t blockSize) {
    const uint64_t kb = (blockSize == 0 || blockSize == 512) ? blocks / 2 : blocks * (blockSize / 1024);
    char text[120];
    formatSize(kb, text);
    size_t used = std::strlen(text);
    snprintf(text + used, sizeof(text) - used, " [0x%llx Sectors]", static_cast<unsigned long long>(blocks));
    return text;
}

std::string hexAddress(uint64_t value) {
    char text[24];
    snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string inquiryDump(const uint8_t* bytes) {
    std::string text;
    char hex[4];
    for (uint32_t i = 0; i < kInquirySize; ++i) {
        snprintf(hex, sizeof(hex), "%02x ", bytes[i]);
        text += hex;
    }
    return text;
}

bool dumpsInquiry(uint8_t nibble) {
    return nibble == kIntfNibbleSas || nibble == kIntfNibbleSata || nibble == kIntfNibbleNvme;
}

// "Drive /c0/e3/s1" and the like, with the suffix.
std::string titled(const char* prefix, uint8_t ctrl, const HX_PD_INFO& info, const char* suffix) {
    char path[64];
    drivePath(path, sizeof(path), ctrl, info);
    return std::string(prefix) + " " + path + suffix;
}

// What one call holds: the records read and the drive's data object.
struct Detail {
    uint8_t type = 0;
    uint32_t ctrlId = 0;
    uint8_t ctrl = 0;
    const uint8_t* ctrlInfo = nullptr; // the command's records hold it
    HX_PD_INFO info;
    std::unique_ptr<uint8_t[]> extList;
    uint32_t extSize = 0;
    const QV_ENCL_INFO_EXT* encl = nullptr; // the drive's entry of the extended list
    bool extListFlag = false;
    bool chassisFlag = false;
    uint8_t inquiry[kInquirySize];
    std::unique_ptr<uint8_t[]> identify;
    bool identified = false;
    std::unique_ptr<PdDataQmx> pd;

    uint8_t nibble() const { return info.intf.deviceInterface; }
    const uint8_t* raw() const { return reinterpret_cast<const uint8_t*>(&info); }

    std::string unitSerial() {
        char text[32];
        std::memset(text, 0, sizeof(text));
        if (pd)
            pd->qvReadUnitSerialPage(text);
        return field(text, sizeof(text));
    }
};

void stateObject(const Detail& d, json::Object& state) {
    DebugScope scope("hba::stateObject");
    const HX_PD_INFO& info = d.info;
    state["Shield Counter"] = json::Number(info.shieldCounter);
    state["Media Error Count"] = json::Number(static_cast<long>(info.mediaErrorCount));
    state["Other Error Count"] = json::Number(static_cast<long>(info.otherErrorCount));
    if (info.bbmError & 1)
        state["BBM Error Count"] = json::Number(static_cast<long>(info.bbmError >> 1));
    state["Predictive Failure Count"] = json::Number(static_cast<long>(info.predFailCount));
    state["S.M.A.R.T alert flagged by drive"] = yesNo(info.predFailCount != 0);
}

void attributesObject(Detail& d, json::Object& attributes) {
    DebugScope scope("hba::attributesObject");
    const HX_PD_INFO& info = d.info;
    attributes["Manufacturer Id"] = json::String(field(info.inquiryData + 8, 8));
    std::string model;
    if (driveModel(d.type, d.ctrlId, info, &model, nullptr))
        attributes["Model Number"] = json::String(model);
    attributes["NAND Vendor"] = json::String("NA");
    std::string serial;
    if (d.nibble() == kIntfNibbleNvme && d.identified) {
        for (int i = 4; i < 24; ++i) {
            const uint8_t c = d.identify[i];
            if (c >= 0x20 && c <= 0x7E)
                serial += static_cast<char>(c);
        }
    } else {
        serial = d.unitSerial();
        if (serial.empty())
            serial = field(info.inquiryData + 36, 20);
    }
    attributes["SN"] = json::String(serial);
    std::string wwn = getPdWwn(d.type, d.ctrlId, info);
    attributes["WWN"] = json::String(wwn.empty() ? "NA" : wwn);
    attributes["Firmware Revision"] = json::String(revision(info));
    attributes["Raw size"] = json::String(sizeText(info.rawSize, info.blockSize));
    attributes["Coerced size"] = json::String(sizeText(info.coercedSize, info.blockSize));
    attributes["Non Coerced size"] = json::String(sizeText(info.nonCoercedSize, info.blockSize));
    attributes["Device Speed"] = json::String(hxLinkSpeedText(info.pdSpeed));
    attributes["Link Speed"] = json::String(hxLinkSpeedText(info.pdLinkSpeed));
    if (info.deviceInterfaceType == HX_PD_INTF_SATA)
        attributes["NCQ setting"] = json::String("N/A");
    if (info.blockSize == 0 || info.blockSize == 512) {
        attributes["Sector Size"] = json::String("512B");
    } else {
        char text[80];
        formatSize(info.blockSize / 1024, text);
        attributes["Sector Size"] = json::String(text);
    }
    attributes["Config ID"] = json::String("NA");
    attributes["Number of Blocks"] = json::Number64(info.rawSize);
    if (d.extListFlag && d.encl && d.encl->positionKind == kPositionIom)
        attributes["IOM Port number"] = json::String("NA");
}

json::Array portObjects(const HX_PD_INFO& info) {
    DebugScope scope("hba::portObjects");
    json::Array ports;
    const uint8_t broken = info.paths.passivePaths;
    for (uint8_t i = 0; i < info.pathCount && i < 2; ++i) {
        const bool passive = (broken >> i) & 1;
        uint8_t speed = info.pdLinkSpeed;
        if (passive || (i == 1 && broken == 0))
            speed = info.otherPathLinkSpeed;
        json::Object port;
        port["Port"] = json::Number(i);
        port["Status"] = json::String(passive ? "Passive" : "Active");
        port["Linkspeed"] = json::String(hxLinkSpeedText(speed));
        port["SAS address"] = json::String(hexAddress(info.sasAddr[i]));
        ports.Insert(port);
    }
    return ports;
}

void settingsObject(const Detail& d, json::Object& settings) {
    DebugScope scope("hba::settingsObject");
    const HX_PD_INFO& info = d.info;
    const uint8_t* raw = d.raw();
    if (d.encl && d.encl->positionKind == kPositionChassisSlot)
        settings["Chassis slot ID"] =
            json::String(d.chassisFlag ? std::to_string(d.encl->position) : std::string("Unavailable"));
    else
        settings["Enclosure position"] = json::Number(info.enclosurePosition);
    char text[64] = "";
    size_t used = 0;
    if (info.sasAddr[0])
        used += snprintf(text + used, sizeof(text) - used, "%d(path0) ", info.connectedPortNumbers & 0x0F);
    if (info.sasAddr[1])
        snprintf(text + used, sizeof(text) - used, "%d(path1) ", info.connectedPortNumbers >> 4);
    settings["Connected Port Number"] = json::String(text);
    settings["Sequence Number"] = json::Number(info.seqNum);
    settings["Commissioned Spare"] = yesNo(raw[kPdFlags408] & 0x80);
    settings["Emergency Spare"] = yesNo(raw[kPdFlags409] & 0x01);
    settings["Last Predictive Failure Event Sequence Number"] =
        json::Number(static_cast<long>(info.lastPredFailEventSeqnum));
    if (info.diagCompletion.month == 0) {
        settings["Successful diagnostics completion on"] = json::String("N/A");
    } else {
        snprintf(text, sizeof(text), "%d%s%d%s%d%s %d%s%d%s%d\n", info.diagCompletion.month, "-",
                 info.diagCompletion.day, "-", info.diagCompletion.year, " ", info.diagCompletion.hour, ":",
                 info.diagCompletion.minute, ":", info.diagCompletion.second);
        settings["Successful diagnostics completion on"] = json::String(text);
    }
    settings["SED Capable"] = yesNo(raw[kPdSecurity] & 0x01);
    settings["SED Enabled"] = yesNo(raw[kPdSecurity] & 0x02);
    settings["Secured"] = yesNo(raw[kPdSecurity] & 0x04);
    settings["Needs EKM Attention"] = yesNo(raw[kPdSecurity] & 0x20);
    settings["PI Eligible"] = yesNo(raw[kPdFlags408] & 0x10);
    settings["Certified"] = yesNo(raw[kPdNotCertified] == 0);
    settings["Wide Port Capable"] = yesNo(info.paths.widePortCapable);
    settings["Port Information"] = portObjects(info);
}

void tapeObject(Detail& d, json::Object* response) {
    DebugScope scope("hba::tapeObject");
    const HX_PD_INFO& info = d.info;
    json::Object tape;
    tape["Device Id"] = json::Number(info.deviceId);
    tape["Slot No"] = json::Number(info.slotNumber);
    tape["SCSI Device Type"] = json::String("Tape");
    tape["SAS address"] = json::String(hexAddress(info.sasAddr[0]));
    tape["Interface Type"] = json::String(interfaceName(info.deviceInterfaceType));
    tape["Link Speed"] = json::String(sasSpeedName(info.pdLinkSpeed));
    tape["Manufacturer Id"] = json::String(field(info.inquiryData + 8, 8));
    tape["Model Number"] = json::String(field(info.inquiryData + 16, 16));
    std::string serial = d.unitSerial();
    tape["SN"] = json::String(serial.empty() ? field(info.inquiryData + 36, 20) : serial);
    tape["Firmware Revision"] = json::String(revision(info));
    const char* state = "-";
    if (info.fwState == HX_PD_STATE_UNCONFIGURED_GOOD)
        state = "UGood";
    else if (info.fwState == HX_PD_STATE_UNCONFIGURED_BAD)
        state = "UBad";
    else if (info.fwState == HX_PD_STATE_SYSTEM)
        state = "JBOD";
    tape["State"] = json::String(state);
    if (dumpsInquiry(d.nibble()))
        tape["Inquiry Data"] = json::String(inquiryDump(d.inquiry));
    (*response)[titled("Tape Drive", d.ctrl, info, "")] = tape;
}

} // namespace

int qvPdInfoDetail(Controller* controller, CommandRecords& records, json::Object* response,
                   uint16_t deviceId) {
    DebugScope scope("hba::qvPdInfoDetail", " deviceId=%d", deviceId);
    ControllerId* id = controller ? controller->getControllerId() : nullptr;
    if (!id || !response)
        return scope.exit(-1);
    Detail d;
    d.type = records.type();
    d.ctrlId = records.ctrlId();
    d.ctrl = id->getIndex();

    int status = records.ctrlInfo(&d.ctrlInfo);
    if (!d.ctrlInfo)
        return scope.exit(-1);
    if (status != 0)
        return scope.exit(status);
    d.extListFlag = d.ctrlInfo[kCiEnclosureFlags] & 0x10;
    d.chassisFlag = d.ctrlInfo[kCiOperationFlags] & 0x20;

    std::memset(&d.info, 0, sizeof(d.info));
    status = records.pdInfo(deviceId, &d.info);
    if (status != 0)
        return scope.exit(status);

    if (d.extListFlag) {
        uint8_t* list = nullptr;
        status = GetEnclListFuncExt(d.type, d.ctrlId, &list, &d.extSize);
        if (status != 0)
            return scope.exit(status);
        d.extList.reset(list);
        d.encl = findExtEnclEntry(list, d.extSize, d.info.enclDeviceId);
    }
    if (d.info.enclDeviceId == deviceId)
        return scope.exit(0); // the enclosure's own device

    d.pd.reset(new (std::nothrow)
                   PdDataQmx(controller, new (std::nothrow) PdIdQmx(255, d.info.slotNumber, deviceId, 255)));
    std::memset(d.inquiry, 0, sizeof(d.inquiry));
    readInquiryData(d.type, d.ctrlId, d.nibble(), deviceId, d.inquiry); // zeros when it fails
    if (d.nibble() == kIntfNibbleNvme) {
        d.identify.reset(new (std::nothrow) uint8_t[kNvmeIdentifySize]());
        d.identified =
            d.identify && getNvmeIdentifyController(d.type, d.ctrlId, deviceId, d.identify.get()) == 0;
    }

    if (d.info.deviceType == kTapeDevice) {
        if (d.type != kLibTypeIr3)
            tapeObject(d, response);
        return scope.exit(0);
    }

    json::Object state, attributes, settings, detail;
    stateObject(d, state);
    attributesObject(d, attributes);
    settingsObject(d, settings);
    detail[titled("Drive", d.ctrl, d.info, " State")] = state;
    detail[titled("Drive", d.ctrl, d.info, " Device attributes")] = attributes;
    detail[titled("Drive", d.ctrl, d.info, " Policies/Settings")] = settings;
    if (dumpsInquiry(d.nibble()))
        detail["Inquiry Data"] = json::String(inquiryDump(d.inquiry));

    json::Object row;
    uint8_t isEnclosure = 0;
    uint8_t logicalId[8];
    std::memset(logicalId, 0, sizeof(logicalId));
    qvGetPdInfo(records, deviceId, &row, &isEnclosure, logicalId); // the row as built
    json::Array table;
    table.Insert(row);
    (*response)[titled("Drive", d.ctrl, d.info, "")] = table;
    (*response)["Legacy Message"] = json::String(d.pd ? d.pd->getPdLegend() : std::string());
    (*response)[titled("Drive", d.ctrl, d.info, " - Detailed Information")] = detail;
    return scope.exit(0);
}

} // namespace hba
