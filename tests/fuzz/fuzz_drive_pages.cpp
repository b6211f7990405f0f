// What a drive answers through the controller's pass-through, as the drive
// rows and the drive details read it: the caching mode page of MODE SENSE,
// the VPD and log pages, ATA IDENTIFY data and NVMe Identify Controller data.
// Byte 0 of the input picks the drive's interface (SAS, SATA or NVMe); every
// SCSI, SATA and NVMe pass-through is answered with the rest of the input (cut
// to the length asked for, zeros behind a shorter input), and so is every
// controller read other than the drive information record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "firmware/drive/PdDataQmx.h"
#include "firmware/records/HxPdInfo.h"
#include "model/RaidManager.h"
#include "output/Json.h"
#include "tests/firmware/drive/DriveFakes.h"
#include "tests/model/ModelFakes.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

const uint16_t kDeviceId = 8;

class EchoDrive : public DataProvider {
public:
    EchoDrive(const HX_PD_INFO& info, const uint8_t* data, size_t size)
        : info(info), bytes(data, data + size) {}
    bool supports(uint16_t type) override {
        return type == kParamsDcmd || type == kParamsDcdb || type == kParamsStp || type == kParamsNvme;
    }
    int32_t process(DpParams* params) override {
        QmxDpParams* qmx = dynamic_cast<QmxDpParams*>(params);
        uint8_t* buffer = static_cast<uint8_t*>(params->getBuffer());
        if (!qmx || !buffer)
            return 0;
        const uint32_t length = qmx->getDataLength();
        DcmdQmxDpParams* dcmd = dynamic_cast<DcmdQmxDpParams*>(params);
        if (dcmd && dcmd->getOpcode() == HX_DCMD_PD_GET_INFO) {
            if (length < sizeof(info))
                return 1;
            std::memcpy(buffer, &info, sizeof(info));
            return 0;
        }
        if (!(flagsDirection(qmx->getFlags()) & kDirFromCtrl))
            return 0;
        const uint32_t n = static_cast<uint32_t>(bytes.size() < length ? bytes.size() : length);
        if (n)
            std::memcpy(buffer, bytes.data(), n);
        if (dcmd)
            dcmd->setTransferredLength(n);
        return 0;
    }

private:
    HX_PD_INFO info;
    std::vector<uint8_t> bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 8192)
        return 0;
    static const uint8_t kInterfaces[] = {HX_PD_INTF_SAS, HX_PD_INTF_SATA, HX_PD_INTF_NVME};
    const HX_PD_INFO info = drivetest::driveRecord(kDeviceId, 0, 0, kInterfaces[data[0] % 3]);
    {
        modeltest::FakeController controller;
        drivetest::Setup setup;
        drivetest::install(&controller, &setup);
        EchoDrive provider(info, data + 1, size - 1);
        controller.setDataProvider(&provider);
        {
            PdDataQmx drive(&controller, new PdIdQmx(0xFF, 0xFF, kDeviceId, 0xFFFF));
            uint8_t wce = 0;
            drive.getDiskCacheInfo(&wce);
            json::Object row;
            drive.PdInfo(&row);
            json::Object detail;
            drive.PdInfoDetail(&detail);
        }
        RaidManager::releaseAll();
        setup.facades.clear();
    }
    return 0;
}
