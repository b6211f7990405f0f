// The "Bus" section of the controller report: PCI identity, host and device
// interfaces, and the controller's place on the host's PCI bus.
#include <cstdio>

#include "base/ByteOrder.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/records/HxRecordBits.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/Controller.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

// The first name whose bit is set, in the table's order; "UNKNOWN" when none is.
struct NamedBit {
    hxrec::Bit bit;
    const char* name;
};

template <size_t N> const char* firstSet(const HX_CTRL_INFO* info, const NamedBit (&names)[N]) {
    for (const NamedBit& entry : names) {
        if (hxrec::flag(info, entry.bit))
            return entry.name;
    }
    return "UNKNOWN";
}

const char* linkRateName(uint8_t code) {
    switch (code) {
    case 1:
        return "2.5GT/s";
    case 2:
        return "5GT/s";
    case 3:
        return "8GT/s";
    default:
        return "Unrecognized Link Rate";
    }
}

} // namespace

uint32_t AdapterDataQmx::getShowBus(json::Object* rows) {
    DebugScope scope("AdapterDataQmx::getShowBus");
    uint32_t status = getCtlrInfo();
    if (status != 0 || !rows)
        return status != 0 ? status : static_cast<uint32_t>(-1);
    const HX_CTRL_INFO* info = ctrlInfo;
    const bool linkRows = hxrec::flag(info, hxinfo::ldOperations_ovnController) != 0;
    json::Object& out = *rows;
    out["Vendor Id"] = json::Number(info->pci.vendorId, 1);
    out["Device Id"] = json::Number(info->pci.deviceId, 1);
    out["SubVendor Id"] = json::Number(info->pci.subVendorId, 1);
    out["SubDevice Id"] = json::Number(info->pci.subDeviceId, 1);
    static const NamedBit kHost[] = {{hxinfo::hostInterface_pcix, "PCI-X"},
                                     {hxinfo::hostInterface_pcie, "PCI-E"},
                                     {hxinfo::hostInterface_iscsi, "iSCSI"},
                                     {hxinfo::hostInterface_sas3g, "SAS-3G"}};
    out["Host Interface"] = json::TrivialType_T<std::string>(firstSet(info, kHost));
    if (linkRows && hxrec::flag(info, hxinfo::hostInterface_pcie)) {
        char rate[48];
        snprintf(rate, sizeof(rate), "0x%02x (%s)", info->hostInterface.pcieLinkRate,
                 linkRateName(info->hostInterface.pcieLinkRate));
        out["PCIe Link Rate"] = json::TrivialType_T<std::string>(rate);
    }
    // Not in bit order: the faster SAS rates are tested first.
    static const NamedBit kDevice[] = {
        {hxinfo::deviceInterface_sas12g, "SAS-12G"}, {hxinfo::deviceInterface_sas6g, "SAS-6G"},
        {hxinfo::deviceInterface_sas3g, "SAS-3G"},   {hxinfo::deviceInterface_sata6g, "SATA-6G"},
        {hxinfo::deviceInterface_sata3g, "SATA-3G"}, {hxinfo::deviceInterface_sata1_5g, "SATA-1-5G"},
        {hxinfo::deviceInterface_spi, "SPI"}};
    out["Device Interface"] = json::TrivialType_T<std::string>(firstSet(info, kDevice));

    debugLog(3, "Entering AdapterDataQmx::getShowBus - Getting PCI info");
    uint8_t pci[QV_PCI_INFO_SIZE] = {};
    Controller* owner = getController();
    uint32_t pciStatus = static_cast<uint32_t>(owner ? owner->getPciInfo(pci) : -1) & 0xFF;
    if (pciStatus != 0)
        return pciStatus;
    ByteReader reader(pci, sizeof(pci));
    out["Bus Number"] = json::Number(static_cast<long>(reader.u32(QV_PCI_INFO_BUS)));
    out["Device Number"] = json::Number(reader.u8(QV_PCI_INFO_DEVICE));
    out["Function Number"] = json::Number(reader.u8(QV_PCI_INFO_FUNCTION));
    if (linkRows) {
        char width[32];
        snprintf(width, sizeof(width), "X%x Lane(s)", (reader.u16(QV_PCI_INFO_LINK_STATUS) >> 4) & 0x3F);
        out["PCIe Link Width"] = json::TrivialType_T<std::string>(width);
    }
    return scope.exit(0, " retcode = ");
}
