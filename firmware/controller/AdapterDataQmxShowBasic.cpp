// The "Basics" section of the controller report: identity, the controller's
// and the host's clocks, SAS and PCI addresses, manufacturing dates.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/ByteOrder.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxMfcDefaults.h"
#include "firmware/records/HxMfgData.h"
#include "firmware/records/HxRecordBits.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

std::string clockText(const struct tm& when) {
    char text[48];
    snprintf(text, sizeof(text), "%02d/%02d/%02d, %02d:%02d:%02d", when.tm_mon + 1, when.tm_mday,
             when.tm_year + 1900, when.tm_hour, when.tm_min, when.tm_sec);
    return text;
}

std::string boundedText(const char* field, size_t width) {
    return std::string(field, hxrec::textLength(field, width));
}

void setText(json::Object& rows, const char* name, const std::string& value) {
    rows[name] = json::TrivialType_T<std::string>(value);
}

} // namespace

uint32_t AdapterDataQmx::getShowBasic(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowBasic");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!out)
        return kAdpFailure;
    json::Object& rows = *out;
    HX_MFG_DATA mfg = {};
    status = sendDcmd(HX_DCMD_CTRL_MFC_MFG_GET, adpq::mailbox(), &mfg, 0, sizeof(mfg));
    if (status != 0)
        return status;

    setText(rows, "Model", boundedText(ctrlInfo->productName, sizeof(ctrlInfo->productName)));
    setText(rows, "Serial Number", boundedText(mfg.serialNumber, sizeof(mfg.serialNumber)));
    if (hxrec::flag(ctrlInfo, hxinfo::adapterOperations4_supportPciSlotNumber)) {
        uint8_t slot = 0;
        status = getPciSlotNumber(&slot);
        if (status != 0)
            return status;
        rows["PCI Slot Number"] = json::Number(slot);
    }
    struct tm when = {};
    if (firmwareToLocal(ctrlInfo->currentFwTime, &when))
        setText(rows, "Current Controller Date/Time", clockText(when));
    else
        setText(rows, "Current Controller Date/Time", "NA");
    time_t now = time(nullptr);
    struct tm local = {};
    if (localtime_r(&now, &local))
        setText(rows, "Current System Date/time", clockText(local));
    else
        setText(rows, "Current System Date/time", "NA");
    if (getMFCdata() == 0 && mfcDefaults) {
        char address[24];
        snprintf(address, sizeof(address), "%llx", static_cast<unsigned long long>(mfcDefaults->sasAddress));
        setText(rows, "SAS Address", mfcDefaults->sasAddress ? address : "N/A");
    }
    uint8_t pci[QV_PCI_INFO_SIZE] = {};
    Controller* owner = getController();
    status = static_cast<uint32_t>(owner ? owner->getPciInfo(pci) : -1) & 0xFF;
    if (status != 0) {
        setText(rows, "PCI Address", "NA");
    } else {
        ByteReader pciReader(pci, sizeof(pci));
        char address[32];
        snprintf(address, sizeof(address), "00:%02x:%02x:%02x", pciReader.u32(QV_PCI_INFO_BUS),
                 pciReader.u8(QV_PCI_INFO_DEVICE), pciReader.u8(QV_PCI_INFO_FUNCTION));
        setText(rows, "PCI Address", address);
    }
    setText(rows, "Mfg Date", adpq::packedDateText(mfg.mfgDate));
    setText(rows, "Rework Date", adpq::packedDateText(mfg.reworkDate));
    std::string revision = boundedText(mfg.revisionNo, sizeof(mfg.revisionNo));
    setText(rows, "Revision No", revision);
    return scope.exit(status);
}
