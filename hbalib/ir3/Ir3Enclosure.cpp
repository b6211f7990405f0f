// The enclosure services of the IR3 library (shared with the IT library,
// hbalib/port/HbaEnclosure): its SES pages go by SCSI IO to the enclosure
// processor's target, and the extended status reads a 4096-byte page.
#include "hbalib/ir3/Ir3Enclosure.h"

#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Scsi.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaEnclosure.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kSesTimeout = 180;
// The extended status reads the Enclosure Status page at this length.
const uint32_t kStatusExPageSize = 4096;

// What the IR3 library gives the shared enclosure services.
class Ir3EnclKind final : public HbaEnclKind {
public:
    const HbaKind& kind() const override { return gIr3Kind; }
    uint32_t statusExPageSize() const override { return kStatusExPageSize; }

    // The target id of a cached enclosure device.
    uint32_t findDevice(uint32_t ctrlId, uint16_t devId, uint16_t* targetId,
                        bool* isEnclosure) const override {
        CQvIRPDInfo* cache = CacheOf(ctrlId);
        if (!cache)
            return QV_ERR_INVALID_CTRL;
        // The entry is read under read access: a rebuild on the event thread
        // may otherwise clear it between the look-up and the reads.
        WaitAndGetReadAccess(0);
        QV_PD_ENTRY* entry = GetPdInfoByDeviceId(cache, devId);
        if (entry) {
            *targetId = entry->targetId;
            *isEnclosure = entry->DeviceId == entry->EnclDeviceId;
        }
        ReleaseReadAccess();
        return entry ? 0u : static_cast<uint32_t>(QV_ERR_DEVICE_NOT_PRESENT);
    }

    uint32_t transfer(uint32_t ctrlId, uint16_t targetId, const uint8_t cdb[6], bool write, uint16_t length,
                      uint8_t* data, uint32_t* transferred) const override {
        return QvScsiTransfer(ctrlId, targetId, QV_ADDR_TARGET, cdb, 6, data, length, write, kSesTimeout,
                              transferred);
    }

    void log(const char* text) const override { Ir3DebugLog("%s", text); }

    void unknownElement(uint8_t type) const override {
        Ir3DebugLog("GetEnclStatusExFunc: Unknown SES element type %d\n", type);
    }

    void dumpThresholdIn(const uint8_t* page, uint32_t length) const override {
        gQVDebugIR.HexDump("Threshold In", page, static_cast<int>(length));
    }
};

const Ir3EnclKind kEnclKind{};

} // namespace

const HbaEnclKind& gIr3EnclKind = kEnclKind;

uint32_t GetEnclConfig(QV_LIB_CMD_PARAM* plcp) {
    return HbaEnclConfigCommand(gIr3EnclKind, plcp);
}

uint32_t GetEnclStatus(QV_LIB_CMD_PARAM* plcp) {
    return HbaEnclStatusCommand(gIr3EnclKind, false, plcp);
}

uint32_t GetEnclStatusExFunc(uint32_t ctrlId, uint16_t enclDevId, uint32_t bufferLength, uint8_t* block) {
    return HbaEnclStatusBlock(gIr3EnclKind, true, ctrlId, enclDevId, bufferLength, block);
}

uint32_t GetEnclStatusEx(QV_LIB_CMD_PARAM* plcp) {
    return HbaEnclStatusCommand(gIr3EnclKind, true, plcp);
}

uint32_t SetEnclElement(QV_LIB_CMD_PARAM* plcp) {
    return HbaEnclSetElementCommand(gIr3EnclKind, plcp);
}

uint32_t ShutdownEncl(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("ShutdownEncl");
    return HbaEnclShutdown(gIr3EnclKind, plcp->ctrlId, plcp->devId);
}

} // namespace __VEK_PELLIX_IR3__
