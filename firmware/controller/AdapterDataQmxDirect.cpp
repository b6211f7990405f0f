// Controller settings and actions reached by one direct command each: drive
// performance monitoring, automatic configuration, maintenance mode, high
// availability, personality, out-of-band management, snapdump properties,
// firmware debug, the EPD patrol-read switch, the SAS address, memory scrub
// patterns, flash erase, learn cycle, downgrade and the IOV information; and
// the OEM id that other answers depend on.
#include <cstring>
#include <new>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxDirectCommandRecords.h"
#include "firmware/records/HxOemInfo.h"
#include "firmware/records/HxPersonalityInfo.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"

using adpq::mailbox;

namespace {
const uint32_t kMaxScrubPatterns = 1024;
} // namespace

uint32_t AdapterDataQmx::getOem(uint32_t* out) {
    DebugScope scope("AdapterDataQmx::getOem");
    HX_OEM_INFO info = {};
    uint32_t status = sendDcmd(HX_DCMD_CTRL_OEM_INFO_GET, &info, sizeof(info));
    if (status != 0)
        return status;
    if (out)
        *out = info.oemId;
    return 0;
}

uint32_t AdapterDataQmx::getDPMCfg(uint8_t* state, void* config) {
    DebugScope scope("AdapterDataQmx::getDPMCfg");
    HX_DPM_CONFIG record = {};
    uint32_t status = sendDcmd(HX_DCMD_DPM_GET_CONFIG, &record, sizeof(record));
    if (status == 0) {
        if (state)
            *state = record.state;
        if (config)
            std::memcpy(config, &record, sizeof(record));
    }
    return status;
}

uint32_t AdapterDataQmx::setDPMState(uint8_t mode, uint8_t value) {
    DebugScope scope("AdapterDataQmx::setDPMState");
    if (mode > 2)
        return 0;
    return sendDcmd(HX_DCMD_DPM_SET_STATE, mailbox(mode, mode == 2 ? value : 0), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::getAutoConfigParam(void* params, uint8_t variant, uint8_t mode) {
    DebugScope scope("AdapterDataQmx::getAutoConfigParam");
    if (!params)
        return kAdpFailure;
    std::memset(params, 0, sizeof(HX_AUTO_CFG_PARAMS));
    return sendDcmd(HX_DCMD_CFG_AUTO_PARAMS, mailbox(variant ? 3 : 0, mode), params, 0,
                    sizeof(HX_AUTO_CFG_PARAMS));
}

uint32_t AdapterDataQmx::setAutoConfigParam(void* params, uint8_t immediate) {
    DebugScope scope("AdapterDataQmx::setAutoConfigParam");
    if (!params)
        return kAdpFailure;
    return sendDcmd(HX_DCMD_CFG_AUTO_PARAMS, mailbox(immediate ? 2 : 1), params, 0, 0);
}

uint32_t AdapterDataQmx::getAutoPDCache(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getAutoPDCache");
    HX_AUTO_CFG_PARAMS record = {};
    uint32_t status = sendDcmd(HX_DCMD_CFG_AUTO_PARAMS, &record, sizeof(record));
    if (status == 0 && out)
        *out = static_cast<uint8_t>(record.autoConfigMode & 0xFF);
    return scope.exit(status);
}

// Reads the record, changes the mode word only and sends the rest back as read.
uint32_t AdapterDataQmx::setAutoPDCache(uint8_t* value, uint8_t variant) {
    DebugScope scope("AdapterDataQmx::setAutoPDCache");
    if (!value)
        return kAdpFailure;
    HX_AUTO_CFG_PARAMS record = {};
    uint32_t status = sendDcmd(HX_DCMD_CFG_AUTO_PARAMS, &record, sizeof(record));
    if (status == 0) {
        record.autoConfigMode = *value;
        status = sendDcmd(HX_DCMD_CFG_AUTO_PARAMS, mailbox(variant ? 2 : 1), &record, 0, 0);
    }
    return scope.exit(status, " = ");
}

uint32_t AdapterDataQmx::setMaintenanceMode(uint8_t value) {
    DebugScope scope("AdapterDataQmx::setMaintenanceMode");
    uint32_t status = sendDcmd(HX_DCMD_CTRL_MAINTENANCE_MODE_SET, mailbox(value), nullptr, 0, 0);
    return scope.exit(status, " retCode= ");
}

// The byte is written out also after a failure (then 0).
uint32_t AdapterDataQmx::getControllerHA(uint8_t* haInfo) {
    DebugScope scope("AdapterDataQmx::getControllerHA");
    uint8_t value = 0;
    uint32_t status = sendDcmd(HX_DCMD_CTRL_HA_GET, &value, 1);
    if (status != 0)
        value = 0;
    if (haInfo)
        *haInfo = value;
    return scope.exit(status);
}

uint32_t AdapterDataQmx::setControllerHA(uint8_t value) {
    DebugScope scope("AdapterDataQmx::setControllerHA");
    uint32_t status = sendDcmd(HX_DCMD_CTRL_HA_SET, mailbox(value), nullptr, 0, 0);
    return scope.exit(status);
}

uint32_t AdapterDataQmx::getPersonality(void* buffer) {
    DebugScope scope("AdapterDataQmx::getPersonality");
    if (!buffer)
        return kAdpFailure;
    return sendDcmd(HX_DCMD_CTRL_PERSONALITY_GET, buffer, sizeof(HX_PERSONALITY_INFO));
}

uint32_t AdapterDataQmx::setPersonality(uint16_t value) {
    DebugScope scope("AdapterDataQmx::setPersonality");
    return sendDcmd(HX_DCMD_CTRL_PERSONALITY_SET, mailbox(value), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::setPersonality(uint16_t personality, uint16_t profile) {
    DebugScope scope("AdapterDataQmx::setPersonality");
    return sendDcmd(HX_DCMD_CTRL_PERSONALITY_SET,
                    mailbox(personality | (static_cast<uint32_t>(profile) << 16)), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::isSDSsupported() {
    DebugScope scope("AdapterDataQmx::isSDSsupported");
    HX_PERSONALITY_INFO info = {};
    if (sendDcmd(HX_DCMD_CTRL_PERSONALITY_GET, &info, sizeof(info)) != 0)
        return 0;
    return (info.currentPersonalities & kHxPersonalitySds) ? 1 : 0;
}

uint32_t AdapterDataQmx::isJBODPersonalitysupported() {
    DebugScope scope("AdapterDataQmx::isJBODPersonalitysupported");
    HX_PERSONALITY_INFO info = {};
    if (sendDcmd(HX_DCMD_CTRL_PERSONALITY_GET, &info, sizeof(info)) != 0)
        return 0;
    return (info.currentPersonalities & kHxPersonalityJbod) ? 1 : 0;
}

uint32_t AdapterDataQmx::getPersonalitySettings(void* buffer, uint16_t size) {
    if (!buffer || size == 0)
        return kAdpFailure;
    return sendDcmd(HX_DCMD_CTRL_PROFILE_SET, mailbox(), buffer, size, 0);
}

uint32_t AdapterDataQmx::getOOBInfo(uint8_t* enabled, uint16_t* first, uint16_t* second, uint8_t selector) {
    HX_OOB_INFO info = {};
    uint32_t status = sendDcmd(HX_DCMD_OOB_GET_INFO, mailbox(selector), &info, 0, sizeof(info));
    if (status == 0) {
        if (enabled)
            *enabled = info.enabled;
        if (first)
            *first = info.first;
        if (second)
            *second = info.second;
    }
    return status;
}

uint32_t AdapterDataQmx::setOOBInfo(uint8_t enabled, uint16_t first, uint16_t second) {
    HX_OOB_INFO info = {};
    info.enabled = enabled;
    info.first = first;
    info.second = second;
    return sendDcmd(HX_DCMD_OOB_SET_INFO, &info, 0);
}

uint32_t AdapterDataQmx::getSnapDumpInfo(uint8_t* saveCount, uint8_t* delayOcr, uint8_t* readOnly) {
    DebugScope scope("AdapterDataQmx::getSnapDumpInfo");
    HX_SNAPDUMP_PROPERTIES props = {};
    uint32_t status = sendDcmd(HX_DCMD_CTRL_SNAPDUMP_GET_PROPERTIES, &props, sizeof(props));
    if (status == 0) {
        if (saveCount)
            *saveCount = props.snapDumpNum;
        if (delayOcr)
            *delayOcr = props.trigSnapdumpMinNumSecBforeOcr;
        if (readOnly)
            *readOnly = props.flags & 1u;
    }
    return status;
}

uint32_t AdapterDataQmx::setSnapDumpInfo(uint8_t saveCount, uint8_t delayOcr) {
    DebugScope scope("AdapterDataQmx::setSnapDumpInfo");
    HX_SNAPDUMP_PROPERTIES props = {};
    uint32_t status = sendDcmd(HX_DCMD_CTRL_SNAPDUMP_GET_PROPERTIES, &props, sizeof(props));
    debugLog(3, "AdapterDataQmx::setSnapDumpInfo Getting snapdump property retCode = %d",
             static_cast<int>(status));
    if (status != 0)
        return status;
    props.snapDumpNum = saveCount;
    props.trigSnapdumpMinNumSecBforeOcr = delayOcr;
    return sendDcmd(HX_DCMD_CTRL_SNAPDUMP_SET_PROPERTIES, mailbox(), &props, sizeof(props), 0);
}

uint32_t AdapterDataQmx::setFirmwareDebug(uint16_t type, uint8_t option, uint64_t level) {
    DebugScope scope("AdapterDataQmx::setFirmwareDebug");
    HX_FW_DEBUG_PARAMS params = {};
    params.type = type;
    params.option = option;
    params.valid = 1;
    params.levelLow = static_cast<uint32_t>(level);
    params.levelHigh = static_cast<uint32_t>(level >> 32);
    return sendDcmd(HX_DCMD_CTRL_FW_DEBUG_SET, &params, 0);
}

// Byte 2 of the patrol-read properties, in whichever layout the controller uses.
uint32_t AdapterDataQmx::setEPDPrStatus(uint8_t value) {
    DebugScope scope("AdapterDataQmx::setEPDPrStatus");
    if (!prProperties && !prPropertiesExt) {
        uint32_t status = getPrProperties();
        if (status != 0)
            return status;
    }
    bool extended = prPropertiesExt != nullptr;
    uint8_t* record = extended ? prPropertiesExt : prProperties;
    uint32_t size = extended ? adpq::kPrPropertiesExtSize : adpq::kPrPropertiesSize;
    record[adpq::kPrEpdStatusOffset] = value;
    return sendDcmd(HX_DCMD_CTRL_PR_SET_PROPERTIES, mailbox(extended ? 1 : 0), record, size, 0);
}

uint32_t AdapterDataQmx::adpSetSASAdd(uint64_t sasAddress, uint8_t secondGeneration) {
    DebugScope scope("AdapterDataQmx::adpSetSASAdd");
    uint32_t status;
    if (secondGeneration) {
        debugLog(4, "AdapterDataQmx::adpSetSASAdd - isGen2Adapter");
        status = sendDcmd(HX_DCMD_CTRL_MFC_SAS_ADDRESS_SET,
                          mailbox(static_cast<uint32_t>(sasAddress >> 32), static_cast<uint32_t>(sasAddress)),
                          nullptr, 0, 0);
        return scope.exit(status, ", retCode = ");
    }
    status = getMFCdata();
    if (status != 0)
        return status;
    mfcDefaults->sasAddress = sasAddress;
    return scope.exit(sendDcmd(HX_DCMD_CTRL_MFC_DEFAULTS_SET, mfcDefaults, 0));
}

uint32_t AdapterDataQmx::setMemScrubPattern(uint32_t pattern, uint8_t selector) {
    DebugScope scope("AdapterDataQmx::setMemScrubPattern");
    return sendDcmd(HX_DCMD_CTRL_MEM_SCRUB_PATTERN_SET, mailbox(selector, 1u << (pattern % 32)), nullptr, 0,
                    0);
}

uint32_t AdapterDataQmx::getMemScrubPatterns(void** patterns) {
    DebugScope scope("AdapterDataQmx::getMemScrubPatterns");
    if (!patterns)
        return kAdpFailure;
    HX_MEM_SCRUB_PATTERNS first = {};
    uint32_t status = sendDcmd(HX_DCMD_CTRL_MEM_SCRUB_PATTERNS_GET, &first, sizeof(first));
    if (status != 0)
        return status;
    // The firmware's count decides the size; an implausible count is refused
    // rather than turned into a huge allocation.
    if (first.count > kMaxScrubPatterns)
        return kAdpFailure;
    uint32_t size = kHxMemScrubHeaderSize + first.count * kHxMemScrubEntrySize;
    if (first.count == 0)
        size = sizeof(first);
    uint8_t* buffer = new (std::nothrow) uint8_t[size];
    if (!buffer)
        return kAdpFailure;
    std::memset(buffer, 0, size);
    if (first.count == 0) {
        std::memcpy(buffer, &first, sizeof(first));
        *patterns = buffer;
        return 0;
    }
    status = sendDcmd(HX_DCMD_CTRL_MEM_SCRUB_PATTERNS_GET, mailbox(), buffer, size, size);
    if (status != 0) {
        delete[] buffer;
        return status;
    }
    *patterns = buffer;
    return 0;
}

uint32_t AdapterDataQmx::adpFlashErase(uint64_t* count, uint8_t flag, uint64_t* second) {
    DebugScope scope("AdapterDataQmx::adpFlashErase");
    HX_FLASH_ERASE_INFO info = {};
    uint32_t status = sendDcmd(HX_DCMD_CTRL_FLASH_ERASE, mailbox(flag == 0 ? 1 : 0), &info, 0, sizeof(info));
    if (status == 0) {
        if (count)
            *count = info.first;
        if (second)
            *second = info.second;
    }
    return scope.exit(status);
}

uint32_t AdapterDataQmx::startManualLearnCycle() {
    DebugScope scope("AdapterDataQmx::startManualLearnCycle");
    return sendDcmd(HX_DCMD_BBU_LEARN, nullptr, 0);
}

uint32_t AdapterDataQmx::downgrade() {
    DebugScope scope("AdapterDataQmx::downgrade");
    return sendDcmd(HX_DCMD_CTRL_FW_TRANSFORM, nullptr, 0);
}

uint32_t AdapterDataQmx::getIOVPrivateInfo(void* buffer) {
    DebugScope scope("AdapterDataQmx::getIOVPrivateInfo");
    if (!buffer)
        return kAdpFailure;
    return sendDcmd(HX_DCMD_CTRL_IOV_PRIVATE_INFO_GET, buffer, 0);
}
