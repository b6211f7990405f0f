// RmDataQmx: foreign configurations (drives moved from another controller):
// count, read or preview as a configuration model, import, clear, and the
// orphan drives that belong to no foreign array.
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "firmware/config/ConfigRecord.h"
#include "firmware/config/RmDataQmx.h"
#include "firmware/records/HxConfigData.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/RmCfg.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/ControllerMgmt.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

enum : uint32_t { kForeignScanSize = 196, kAllForeign = 255, kMaxForeignSize = 16u * 1024 * 1024 };

int32_t notifyLdChange(Controller* controller) {
    ControllerId* id = controller->getControllerId();
    ExpLd* expLd = QvExpLd::getInstance(id ? id->getIndex() : 0);
    return expLd && expLd->prepareLdChange(controller, 0, 0) != 0 ? -2 : 0;
}

} // namespace

int32_t RmDataQmx::getFrnCfgCount(uint8_t* status) {
    DebugScope scope("RmDataQmx::getFrnCfgCount");
    uint8_t* reply = new (std::nothrow) uint8_t[kForeignScanSize]();
    if (!reply)
        return -1;
    DcmdQmxDpParams params(HX_DCMD_CFG_FOREIGN_SCAN, 0, 0, 0, reply, 0);
    params.setBufferSize(kForeignScanSize);
    int32_t result = controller->execute(&params);
    if (status)
        *status = static_cast<uint8_t>(result);
    int32_t count = result == 0 ? static_cast<int32_t>(loadLe32(reply)) : -1;
    delete[] reply;
    return count;
}

int32_t RmDataQmx::getFrnRmCfg(RmCfg** out, uint8_t index, uint8_t preview) {
    DebugScope scope("RmDataQmx::getFrnRmCfg");
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!out || !manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return -1;
    uint32_t opcode = preview ? HX_DCMD_CFG_FOREIGN_PREVIEW : HX_DCMD_CFG_FOREIGN_READ;
    uint8_t first[kHxConfigReadDefaultLength] = {};
    DcmdQmxDpParams params(opcode, index, 0, 0, first, 0);
    params.setBufferSize(sizeof(first));
    int32_t status = controller->execute(&params);
    if (status != 0)
        return status;
    const HX_CONFIG_DATA* header = reinterpret_cast<const HX_CONFIG_DATA*>(first);
    uint64_t size = ConfigRecord::requiredSize(header);
    if (!ConfigRecord::hasUsableSizes(header) || size > kMaxForeignSize)
        return -1;
    uint8_t* buffer = new (std::nothrow) uint8_t[size]();
    if (!buffer)
        return -1;
    DcmdQmxDpParams second(opcode, index, 0, 0, buffer, static_cast<uint32_t>(size));
    status = controller->execute(&second);
    HX_CONFIG_DATA* config = reinterpret_cast<HX_CONFIG_DATA*>(buffer);
    // The model reads as far as the record's own size field: it must lie
    // within the bytes read, and the counts must be the ones sized for.
    if (status == 0 && (config->size > size || ConfigRecord::requiredSize(config) > size))
        status = -1;
    if (status != 0) {
        delete[] buffer;
        return status;
    }
    config->size = static_cast<uint32_t>(size);
    RmCfg* cfg = nullptr;
    status = createRmCfg(config, &cfg, 1);
    if (status != 0 || !cfg) {
        delete[] buffer;
        return status != 0 ? status : -1;
    }
    status = cfg->setForeign(1);
    if (status != 0) {
        delete[] buffer;
        delete cfg;
        return status;
    }
    status = cfg->setCfgData(buffer);
    *out = cfg;
    return status;
}

int32_t RmDataQmx::importFrnCfg(uint8_t index) {
    DebugScope scope("RmDataQmx::importFrnCfg");
    DcmdQmxDpParams params(HX_DCMD_CFG_FOREIGN_IMPORT, index, 0, 0, nullptr, 0);
    int32_t status = controller->execute(&params);
    if (status != 0)
        return status;
    return notifyLdChange(controller);
}

int32_t RmDataQmx::clearFrnCfg(uint8_t index) {
    DebugScope scope("RmDataQmx::clearFrnCfg");
    if (index < kAllForeign) {
        int32_t count = getFrnCfgCount(nullptr);
        if (count < 0 || index >= count)
            return -1;
    }
    DcmdQmxDpParams params(HX_DCMD_CFG_FOREIGN_CLEAR, index, 0, 0, nullptr, 0);
    return controller->execute(&params);
}

int32_t RmDataQmx::getOrphanPdList(PdList* list) {
    DebugScope scope("RmDataQmx::getOrphanPdList");
    if (!list)
        return -1;
    if (!pdListPtr_ && (getPdList(&pdListPtr_) != 0 || !pdListPtr_))
        return -1;
    RmCfg* cfg = nullptr;
    int32_t status = getFrnRmCfg(&cfg, kAllForeign, 1);
    if (status != 0)
        return status;
    ArrayList<Array*>* arrays = cfg ? cfg->getArrayList() : nullptr;
    for (uint16_t i = 0; i < pdListPtr_->getCount(); ++i) {
        PhysicalDevice* drive = pdListPtr_->get(i);
        if (!drive || !drive->isForeign() || !drive->isForeignSupported())
            continue;
        uint16_t deviceId = 0xFFFF;
        drive->getDeviceId(&deviceId);
        bool inArray = false;
        for (uint16_t a = 0; arrays && a < arrays->getCount() && !inArray; ++a) {
            ArrayList<PhysicalDevice*>* drives = nullptr;
            if (!arrays->get(a) || arrays->get(a)->getPdList(&drives) != 0 || !drives)
                continue;
            for (uint16_t d = 0; d < drives->getCount() && !inArray; ++d) {
                uint16_t other = 0xFFFE;
                if (drives->get(d) && drives->get(d)->getDeviceId(&other) == 0 && other == deviceId)
                    inArray = true;
            }
        }
        if (!inArray)
            list->add(drive);
    }
    delete cfg;
    return 0;
}
