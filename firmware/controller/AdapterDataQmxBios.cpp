// BIOS settings and the boot device over the held HX_BIOS_DATA. Setters change
// the held record; endBIOSDataUpdate writes it back with its checksum.
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include <new>

#include "base/ByteOrder.h"
#include "firmware/config/ElementIds.h"
#include "model/PhysicalDevice.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"

uint32_t AdapterDataQmx::biosGet(const char* name, uint8_t* out, uint8_t (*read)(const HX_BIOS_DATA&)) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name);
    uint32_t status = getBIOSData();
    if (status != 0)
        return status;
    if (out)
        *out = read(*biosData);
    return 0;
}

uint32_t AdapterDataQmx::biosSet(const char* name, void (*write)(HX_BIOS_DATA&, int), int value) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name);
    uint32_t status = getBIOSData();
    if (status != 0)
        return status;
    write(*biosData, value);
    biosDataDirty = 1;
    return 0;
}

uint32_t AdapterDataQmx::getbiosStatus(uint8_t* out) {
    return biosGet("getbiosStatus", out, [](const HX_BIOS_DATA& b) -> uint8_t { return b.disableBios == 0; });
}
uint32_t AdapterDataQmx::setbiosStatus(int8_t value) {
    return biosSet(
        "setbiosStatus", [](HX_BIOS_DATA& b, int v) { b.disableBios = v ? 0 : 1; }, value);
}
uint32_t AdapterDataQmx::getbiosSOEStatus(uint8_t* out) {
    return biosGet("getbiosSOEStatus", out,
                   [](const HX_BIOS_DATA& b) -> uint8_t { return b.continueOnError == 1; });
}
uint32_t AdapterDataQmx::setbiosSOEStatus(int8_t value) {
    return biosSet(
        "setbiosSOEStatus", [](HX_BIOS_DATA& b, int v) { b.continueOnError = v == 1 ? 0 : 1; }, value);
}
uint32_t AdapterDataQmx::getbiosBEStatus(uint8_t* out) {
    return biosGet("getbiosBEStatus", out,
                   [](const HX_BIOS_DATA& b) -> uint8_t { return b.continueOnError != 0; });
}
uint32_t AdapterDataQmx::setbiosBEStatus(int8_t value) {
    return biosSet(
        "setbiosBEStatus", [](HX_BIOS_DATA& b, int v) { b.continueOnError = v ? 1 : 0; }, value);
}
uint32_t AdapterDataQmx::getbiosHCOEStatus(uint8_t* out) {
    return biosGet("getbiosHCOEStatus", out,
                   [](const HX_BIOS_DATA& b) -> uint8_t { return b.continueOnError == 2 ? 2 : 0; });
}
uint32_t AdapterDataQmx::setbiosHCOEStatus(int8_t value) {
    return biosSet(
        "setbiosHCOEStatus", [](HX_BIOS_DATA& b, int v) { b.continueOnError = v == 2 ? 2 : 0; }, value);
}
uint32_t AdapterDataQmx::getbiosHSMStatus(uint8_t* out) {
    return biosGet("getbiosHSMStatus", out,
                   [](const HX_BIOS_DATA& b) -> uint8_t { return b.continueOnError == 3 ? 3 : 0; });
}
uint32_t AdapterDataQmx::setbiosHSMStatus(int8_t value) {
    return biosSet(
        "setbiosHSMStatus", [](HX_BIOS_DATA& b, int v) { b.continueOnError = v == 3 ? 3 : 0; }, value);
}
uint32_t AdapterDataQmx::getbiosABS(uint8_t* out) {
    return biosGet("getbiosABS", out, [](const HX_BIOS_DATA& b) -> uint8_t { return b.autoBootSelect != 0; });
}
// The argument says "off": nonzero turns auto boot select off.
uint32_t AdapterDataQmx::setbiosABS(int8_t value) {
    return biosSet(
        "setbiosABS", [](HX_BIOS_DATA& b, int v) { b.autoBootSelect = v ? 0 : 1; }, value);
}
uint32_t AdapterDataQmx::getbiosDeviceExposure(uint8_t* out) {
    return biosGet("getbiosDeviceExposure", out,
                   [](const HX_BIOS_DATA& b) -> uint8_t { return b.deviceExposure; });
}
uint32_t AdapterDataQmx::setbiosDeviceExposure(uint8_t value) {
    return biosSet(
        "setbiosDeviceExposure", [](HX_BIOS_DATA& b, int v) { b.deviceExposure = static_cast<uint8_t>(v); },
        value);
}
uint32_t AdapterDataQmx::getBIOSBootMode(uint8_t* out) {
    return biosGet("getBIOSBootMode", out,
                   [](const HX_BIOS_DATA& b) -> uint8_t { return b.continueOnError; });
}
uint32_t AdapterDataQmx::setBIOSBootMode(uint8_t value) {
    return biosSet(
        "setBIOSBootMode", [](HX_BIOS_DATA& b, int v) { b.continueOnError = static_cast<uint8_t>(v); },
        value);
}

uint32_t AdapterDataQmx::setBootVd(VirtualDisk* vd) {
    DebugScope scope("AdapterDataQmx::setBootVd with vdPtr");
    VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    if (!id)
        return kAdpFailure;
    uint16_t targetId = id->getTargetId();
    uint32_t status = getBIOSData();
    if (status == 0) {
        biosData->bootTargetId = targetId;
        biosData->bootDeviceIsPd = 0;
        biosDataDirty = 1;
    }
    return scope.exit(status);
}

uint32_t AdapterDataQmx::setBootVd(PhysicalDevice* pd) {
    DebugScope scope("AdapterDataQmx::setBootVd with pdPtr");
    if (!pd)
        return kAdpFailure;
    uint16_t deviceId = 0;
    uint32_t status = pd->getDeviceId(&deviceId);
    if (status == 0)
        status = getBIOSData();
    if (status == 0) {
        biosData->bootTargetId = deviceId;
        biosData->bootDeviceIsPd = 1;
        biosDataDirty = 1;
    }
    return scope.exit(status);
}

uint32_t AdapterDataQmx::unsetBootVd() {
    DebugScope scope("AdapterDataQmx::unsetBootVd");
    uint32_t status = getBIOSData();
    if (status != 0)
        return status;
    biosData->bootTargetId = kHxBootTargetNone;
    biosData->bootDeviceIsPd = 0;
    biosDataDirty = 1;
    return 0;
}

uint32_t AdapterDataQmx::getBootPdDevId(uint16_t* out) {
    DebugScope scope("AdapterDataQmx::getBootPdDevId");
    uint32_t status = getBIOSData();
    if (status != 0)
        return status;
    uint16_t deviceId = kHxBootTargetNone;
    if (biosData->bootDeviceIsPd) {
        deviceId = biosData->bootTargetId;
        debugLog(4, "AdapterDataQmx::getBootPdDevId - PDDevId = %d", deviceId);
    }
    if (out)
        *out = deviceId;
    return 0;
}

// The BIOS word (the first u32 of its 64-byte reply), independent of the held
// BIOS record.
uint32_t AdapterDataQmx::getBiosWord(uint32_t* out) {
    DebugScope scope("AdapterDataQmx::getBiosWord");
    uint8_t word[64] = {};
    uint32_t status = sendDcmd(HX_DCMD_CTRL_BIOS_WORD_GET, adpq::mailbox(), word, sizeof(word), 1);
    if (status == 0 && out)
        *out = loadLe32(word);
    return scope.exit(status);
}

uint32_t AdapterDataQmx::getPciSlotNumber(uint8_t* slot) {
    DebugScope scope("AdapterDataQmx::getPciSlotNumber");
    uint32_t word = 0;
    uint32_t status = getBiosWord(&word);
    if (status == 0 && slot)
        *slot = static_cast<uint8_t>(word & 0xFF);
    return scope.exit(status);
}

// The boot virtual drive as a new identity the caller owns; null when the boot
// device is a drive or none is set.
uint32_t AdapterDataQmx::getBootVdId(RaidElementId** out) {
    DebugScope scope("AdapterDataQmx::getBootVdId");
    if (out)
        *out = nullptr;
    uint32_t status = getBIOSData();
    if (status != 0)
        return status;
    if (biosData->bootDeviceIsPd || biosData->bootTargetId == kHxBootTargetNone || !out)
        return 0;
    VdIdQmx* id = new (std::nothrow) VdIdQmx(255, biosData->bootTargetId, VdIdQmx::kSeqNumUnassigned);
    if (!id)
        return kAdpFailure;
    *out = id;
    return 0;
}
