// RmDataQmx: the controller's health for the system overview (0 optimal,
// 1 needs attention, 2 safe mode, 3 failed) and the commit of an automatic
// configuration record.
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "firmware/config/RmDataQmx.h"
#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxLists.h"
#include "firmware/records/HxPdInfo.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

// Offsets of single fields in the raw controller info reply, together with the sizes of the two
// buffers. The offsets have to stay below kCtrlInfoSize, because the buffer is indexed with them
// directly.
enum : uint32_t {
    kCtrlInfoSize = 2384,
    kMemUncorrectable = 1494,
    kBootFlags = 1529,
    kFlashStatusValid = 2027,
    kEnclListSize = 4616,
};

enum : uint8_t { kOptimal = 0, kNeedsAttention = 1, kSafeMode = 2, kFailed = 3 };

} // namespace

// Runs the checks one after another and returns at the first finding, so their order decides which
// code wins: a failed flash hides safe mode, and safe mode hides memory errors. The result is 0xFF
// when the adapter or the buffers cannot be had. The virtual drives from getVdList are deleted
// here, whereas the physical drives stay in pdListPtr_ for later use.
uint8_t RmDataQmx::getControllerStatus() {
    DebugScope scope("RmDataQmx::getControllerStatus");
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return static_cast<uint8_t>(-1);
    ArrayList<VirtualDisk*>* vds = nullptr;
    int32_t status = getVdList(&vds);
    if (status != 0)
        return static_cast<uint8_t>(status);
    uint8_t* encl = new (std::nothrow) uint8_t[kEnclListSize]();
    uint8_t* info = new (std::nothrow) uint8_t[kCtrlInfoSize]();
    uint8_t answer = kOptimal;
    // From here on each return goes through done, which frees the virtual drives, their list and
    // both buffers. Deleting a null buffer does nothing, so it also serves a failed allocation.
    auto done = [&](uint8_t result) {
        for (uint16_t i = 0; vds && i < vds->getCount(); ++i)
            delete vds->get(i);
        delete vds;
        delete[] encl;
        delete[] info;
        return result;
    };
    if (!encl || !info)
        return done(static_cast<uint8_t>(-1));
    // A failed enclosure query leaves a zeroed list with a count of 0, so the enclosure loop
    // further down finds nothing to check.
    if (manager->getEnclListInfo(encl) != 0)
        memset(encl, 0, kEnclListSize);
    DcmdQmxDpParams params(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, info, kCtrlInfoSize);
    status = controller->execute(&params);
    if (status != 0)
        return done(static_cast<uint8_t>(status));
    // Bits 5 and 6 hold the flash state: 0x40 gives 2, answered as failed, and 0x20 gives 1,
    // answered as needs attention. Neither counts unless bit 0x02 at kFlashStatusValid is set.
    uint8_t flash = (info[kBootFlags] >> 5) & 3;
    debugLog(3, "\t getControllerStatus  fwFlashDeviceStatus=%d", flash << 5);
    if (info[kFlashStatusValid] & 0x02) {
        if (flash == 1)
            return done(kNeedsAttention);
        if (flash == 2)
            return done(kFailed);
    }
    uint8_t safeMode = (info[kBootFlags] >> 2) & 1;
    uint16_t memErrors = loadLe16(info + kMemUncorrectable);
    debugLog(3, "\t getControllerStatus  safeModeBoot=%d memUnCorrectableErrorCount =%ld", safeMode,
             static_cast<long>(memErrors));
    if (safeMode)
        return done(kSafeMode);
    if (memErrors != 0)
        return done(kNeedsAttention);
    uint32_t battery = 0;
    uint32_t result = adapter->getBatteryState(&battery);
    if (result != 0)
        return done(static_cast<uint8_t>(result));
    if (battery >= 2)
        return done(kNeedsAttention);
    const HX_ENCL_LIST* list = reinterpret_cast<const HX_ENCL_LIST*>(encl);
    uint32_t enclosures = list->count > kHxEnclListMaxEntries ? uint32_t(kHxEnclListMaxEntries) : list->count;
    for (uint32_t i = 0; i < enclosures; ++i) {
        if (list->encl[i].faultFlag)
            return done(kNeedsAttention);
    }
    // Fetched when no list is held yet. If that fails, the pointer is null again and the drive
    // loop is skipped without an error.
    if (!pdListPtr_ && getPdList(&pdListPtr_) != 0)
        pdListPtr_ = nullptr;
    for (uint16_t i = 0; pdListPtr_ && i < pdListPtr_->getCount(); ++i) {
        PhysicalDevice* drive = pdListPtr_->get(i);
        uint16_t state = 0;
        uint32_t predFail = 0;
        if (!drive)
            continue;
        drive->getFwState(&state);
        drive->getPredFailCount(&predFail);
        if (state == HX_PD_STATE_UNCONFIGURED_BAD || state == HX_PD_STATE_OFFLINE ||
            state == HX_PD_STATE_FAILED || predFail != 0)
            return done(kNeedsAttention);
    }
    for (uint16_t i = 0; vds && i < vds->getCount(); ++i) {
        uint8_t state = 3;
        vds->get(i)->getState(&state);
        // State 3 is optimal and also the start value. The log line must come before done, which
        // deletes the drive whose id it reads.
        if (state != 3) {
            VdId* id = dynamic_cast<VdId*>(vds->get(i)->getId());
            debugLog(3, "\t getControllerStatus  ld=%d not optimal", id ? id->getTargetId() : 0xFF);
            return done(kNeedsAttention);
        }
    }
    return done(answer);
}

// Takes over the record: it is released with delete[] whether or not the command succeeds, so it
// must come from new uint8_t[] and must not be used afterwards.
int32_t RmDataQmx::commitAutoConfig(void* record) {
    DebugScope scope("RmDataQmx::commitAutoConfig");
    if (!record)
        return -1;
    uint8_t* bytes = static_cast<uint8_t*>(record);
    // The length to send is the record's own first field, so the bytes 00 10 00 00 mean 4096
    // bytes.
    DcmdQmxDpParams params(HX_DCMD_CFG_ADD, 0, 0, 0, bytes, loadLe32(bytes));
    int32_t status = controller->execute(&params);
    delete[] bytes;
    return status;
}
