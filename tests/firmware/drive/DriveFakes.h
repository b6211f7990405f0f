// Fakes of the layers around the drive data object: the controller's adapter
// capabilities and a RAID configuration model, installed for one controller so
// that RaidManager::getInstance(controller) builds its manager over them. The
// drives in the model are PhysicalDevice facades over real PdDataQmx objects
// of that controller, so every drive command still goes to the controller.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "firmware/records/HxPdInfo.h"
#include "model/PhysicalDevice.h"
#include "tests/model/StubData.h"

namespace drivetest {

// A drive information record of enclosure 252 with no connector and a
// standard INQUIRY vendor and product.
inline HX_PD_INFO driveRecord(uint16_t deviceId, uint16_t seqNum, uint16_t state,
                              uint8_t interfaceType = HX_PD_INTF_SAS) {
    HX_PD_INFO info;
    std::memset(&info, 0, sizeof(info));
    info.deviceId = deviceId;
    info.seqNum = seqNum;
    info.fwState = state;
    info.enclDeviceId = 252;
    info.intf.deviceInterface = interfaceType;
    info.deviceInterfaceType = interfaceType;
    info.connectorIndex[0] = info.connectorIndex[1] = HX_PD_NO_CONNECTOR;
    std::memcpy(info.inquiryData + 8, "VARTEK  VK1200S12E", 18);
    return info;
}

struct Phy {
    uint32_t port;
    uint32_t valid;
    uint8_t connector;
};

struct Caps {
    uint16_t revertible = 1;
    uint32_t revertibleStatus = 0;
    uint8_t enclEnum = 1;
    uint8_t partnerDevId = 0;
    uint8_t validation = 1;
    uint32_t validationStatus = 0;
    uint8_t raid1e = 0;
    uint8_t more8 = 1;
    uint8_t more16 = 0;
    uint8_t autoPdCache = 0;
    uint32_t autoPdCacheStatus = 0;
    std::vector<std::string> connectors = {"C0.0", "C0.1"};
    std::vector<Phy> phys;
    std::vector<uint8_t> lanes; // the lane connection record, empty: the read fails
    // Capabilities the detail display asks for.
    uint8_t pdTemp = 1;
    uint8_t ssdWear = 1;
    uint8_t ombrel = 0;
    uint8_t ncq = 1;
    uint8_t wce = 1;
    uint8_t unmapVd = 1;
    uint32_t unmapVdStatus = 0;
    uint8_t scsiUnmap = 1;
};

struct ArraySpec {
    uint16_t ref = 0;
    std::vector<uint16_t> drives;
    bool vd = true;      // the array carries a virtual drive
    bool epd = false;    // that virtual drive is an EPD volume
    uint8_t prl = 1;     // its primary RAID level
    uint16_t target = 0; // its target id
};

struct SpareSpec {
    uint16_t deviceId = 0;
    std::vector<uint16_t> refs; // empty: a global spare
};

struct Setup {
    Caps caps;
    std::vector<std::vector<ArraySpec>> groups; // drive groups, each a list of arrays
    std::vector<SpareSpec> spares;              // the spare section of the configuration
    std::vector<uint16_t> others;               // further devices the manager knows (enclosures ...)
    int32_t cfgStatus = 0;                      // status of the configuration read
    std::vector<uint8_t> cfgOverride;           // the configuration's bytes as given (not built)
    uint8_t enclConnId = 0;
    // Filled by the fakes.
    std::map<uint16_t, std::unique_ptr<PhysicalDevice>> facades;
    std::vector<uint8_t> cfgData;
};

class DriveAdapterData : public modeltest::StubAdapterData {
public:
    DriveAdapterData(Controller* controller, Caps* caps) : StubAdapterData(controller, nullptr), caps(caps) {}
    uint32_t getRevertibleHotSparesState(uint16_t* out) override;
    uint32_t isEnclEnumSupported(uint8_t* out) override { return put(out, caps->enclEnum); }
    uint32_t isEnclPartnerDevIdSupported(uint8_t* out) override { return put(out, caps->partnerDevId); }
    uint32_t moreThan8Phys(uint8_t* out) override { return put(out, caps->more8); }
    uint32_t moreThan16Phys(uint8_t* out) override { return put(out, caps->more16); }
    uint32_t doesFWSupportAllowedOpValdation(uint8_t* out) override;
    uint32_t isEnhancedRaid1Esupported(uint8_t* out) override { return put(out, caps->raid1e); }
    uint32_t getConnectorCount(uint8_t* out) override {
        return put(out, static_cast<uint8_t>(caps->connectors.size()));
    }
    uint32_t getPhyCount(uint32_t* out) override {
        *out = static_cast<uint32_t>(caps->phys.size());
        return 0;
    }
    uint32_t getSASPortNumber(uint32_t phy, uint32_t* port) override;
    uint32_t getSASPortNumberValid(uint32_t phy, uint32_t* valid) override;
    uint32_t getConnectorIndex(uint32_t phy, uint8_t* index) override;
    uint32_t getConnectorName(uint8_t connector, std::string** name) override;
    uint32_t getConnectorLocation(uint8_t connector, uint8_t* location) override;
    uint32_t getAllLaneConnectionInfo(void* buffer) override;
    uint32_t getAutoPDCache(uint8_t* out) override;
    uint32_t isPDTempSupported(uint8_t* out) override { return put(out, caps->pdTemp); }
    uint32_t isSSDPercentUsedSupported(uint8_t* out) override { return put(out, caps->ssdWear); }
    uint32_t isCtrlOmbrelHalvorn() override { return caps->ombrel; }
    uint32_t isNCQSupported() override { return caps->ncq; }
    uint32_t isWCESupported() override { return caps->wce; }
    uint32_t isUnmapVDSupported(uint8_t* out) override {
        if (caps->unmapVdStatus != 0)
            return caps->unmapVdStatus;
        return put(out, caps->unmapVd);
    }
    uint32_t getScsiUnmap(uint8_t* out) override { return put(out, caps->scsiUnmap); }

private:
    uint32_t put(uint8_t* out, uint8_t value) {
        *out = value;
        return 0;
    }
    Caps* caps;
};

// RaidManager::getInstance(controller) builds its manager over this setup.
void install(Controller* controller, Setup* setup);
// The facade of a device of the setup (made once, over a PdDataQmx).
PhysicalDevice* facade(Controller* controller, Setup* setup, uint16_t deviceId);

} // namespace drivetest
