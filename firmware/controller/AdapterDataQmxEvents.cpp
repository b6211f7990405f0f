// One command each: the event log (information, count, list, clear), cache
// flush, factory defaults, shutdown and restart, the drive-security key
// identifier and the configuration operations the firmware allows.
#include <cstring>
#include <new>
#include <string>

#include "base/ByteOrder.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxEvents.h"
#include "firmware/records/HxSecurityKey.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"

using adpq::mailbox;

namespace {
// Clears a buffer that held key material before it is released.
void wipe(void* buffer, size_t size) {
    volatile uint8_t* p = static_cast<volatile uint8_t*>(buffer);
    for (size_t i = 0; i < size; ++i)
        p[i] = 0;
}

const uint32_t kAllowAdd = 1u << 0;
const uint32_t kAllowClear = 1u << 1;
} // namespace

uint32_t AdapterDataQmx::getEventLogInfo(HX_EVT_LOG_INFO** info) {
    DebugScope scope("AdapterDataQmx::getEventLogInfo");
    if (!evtLogInfo) {
        evtLogInfo = new (std::nothrow) HX_EVT_LOG_INFO;
        if (!evtLogInfo)
            return kAdpFailure;
    }
    std::memset(evtLogInfo, 0, sizeof(*evtLogInfo));
    uint32_t status = sendSized(HX_DCMD_CTRL_EVENT_GET_INFO, mailbox(), evtLogInfo, 0,
                                sizeof(HX_EVT_LOG_INFO), sizeof(HX_EVT_LOG_INFO));
    if (status != 0) {
        delete evtLogInfo;
        evtLogInfo = nullptr;
    } else if (info) {
        *info = evtLogInfo;
    }
    return scope.exit(status);
}

uint32_t AdapterDataQmx::getEventCnt(uint32_t* count, uint32_t word0, uint32_t word1) {
    DebugScope scope("AdapterDataQmx::getEventCnt");
    uint32_t value = 0;
    uint32_t status = sendSized(HX_DCMD_CTRL_EVENT_COUNT, mailbox(word0, word1, 0), &value, 0, sizeof(value),
                                sizeof(value));
    if (status == 0 && count)
        *count = value;
    return status;
}

uint32_t AdapterDataQmx::getEventList(uint32_t word0, void* buffer, uint32_t length, uint32_t word1) {
    DebugScope scope("AdapterDataQmx::getEventList");
    if (!buffer)
        return kAdpFailure;
    // A length of 0 is the opcode's default of 20 bytes; the buffer has at least that.
    uint32_t room = length ? length : 20;
    // A list delivered short of the records it counts (within its buffer) is no list.
    return scope.exit(
        sendSized(HX_DCMD_CTRL_EVENT_GET, mailbox(word0, word1, 0), buffer, length, room, room));
}

uint32_t AdapterDataQmx::clearEventLog() {
    DebugScope scope("AdapterDataQmx::clearEventLog");
    return sendSized(HX_DCMD_CTRL_EVENT_CLEAR, mailbox(), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::flushCache() {
    DebugScope scope("AdapterDataQmx::flushCache");
    return sendSized(HX_DCMD_CTRL_CACHE_FLUSH, mailbox(3), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::setfactoryDefaults() {
    DebugScope scope("AdapterDataQmx::setfactoryDefaults");
    return sendSized(HX_DCMD_CTRL_FACTORY_DEFAULTS, mailbox(), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::adpShutDown(uint8_t value) {
    DebugScope scope("AdapterDataQmx::adpShutDown");
    HX_DCMD_MBOX mbox = mailbox();
    mbox.b[0] = value;
    return sendSized(HX_DCMD_CTRL_SHUTDOWN, mbox, nullptr, 0, 0);
}

uint32_t AdapterDataQmx::adpRestart(uint8_t value) {
    DebugScope scope("AdapterDataQmx::adpRestart");
    HX_DCMD_MBOX mbox = mailbox();
    mbox.b[1] = value;
    return sendSized(HX_DCMD_CTRL_SHUTDOWN, mbox, nullptr, 0, 0);
}

// The key identifier is key material: it is never logged, and the buffers that
// carried it are cleared before they are released.
uint32_t AdapterDataQmx::getKeyID(std::string* keyId, uint8_t selector) {
    DebugScope scope("AdapterDataQmx::getKeyID");
    char buffer[kHxKeyIdBufferSize] = {};
    HX_DCMD_MBOX mbox = mailbox();
    mbox.b[0] = 0xFF;
    mbox.b[1] = 0xFF;
    mbox.b[2] = selector;
    uint32_t status = sendSized(HX_DCMD_CTRL_LOCK_KEY_KEYID_GET, mbox, buffer, 0, sizeof(buffer));
    if (status == 0 && keyId)
        keyId->assign(buffer, strnlen(buffer, sizeof(buffer)));
    wipe(buffer, sizeof(buffer));
    return status;
}

uint32_t AdapterDataQmx::setKeyID(std::string* keyId) {
    DebugScope scope("AdapterDataQmx::setKeyID");
    // The text and its terminator must fit the 256-byte buffer.
    if (!keyId || keyId->size() >= kHxKeyIdBufferSize) {
        debugLog(2, "AdapterDataQmx::setKeyID the key identifier does not fit its buffer");
        return kAdpFailure;
    }
    char buffer[kHxKeyIdBufferSize] = {};
    std::memcpy(buffer, keyId->data(), keyId->size());
    HX_DCMD_MBOX mbox = mailbox();
    mbox.b[0] = 0xFF;
    mbox.b[1] = 0xFF;
    uint32_t status = sendSized(HX_DCMD_CTRL_LOCK_KEY_KEYID_SET, mbox, buffer, 0, sizeof(buffer));
    wipe(buffer, sizeof(buffer));
    return status;
}

uint32_t AdapterDataQmx::getConfigAllowedOps() {
    DebugScope scope("AdapterDataQmx::getConfigAllowedOps");
    configAllowedOps = 0;
    uint32_t status = sendSized(HX_DCMD_CFG_ALLOWED_OPS_GET, mailbox(), &configAllowedOps,
                                sizeof(configAllowedOps), sizeof(configAllowedOps));
    return scope.exit(status, "  retCode = ");
}

namespace {
uint32_t allowedOp(AdapterDataQmx& self, const char* name, uint8_t* allowed, uint32_t bit) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name);
    uint8_t validated = 0;
    AdapterData& data = self;
    uint32_t status = data.doesFWSupportAllowedOpValdation(&validated);
    if (status != 0)
        return status;
    if (validated != 1) {
        if (allowed)
            *allowed = 1;
        return 0;
    }
    status = self.getConfigAllowedOps();
    if (status != 0)
        return status;
    if (allowed)
        *allowed = (self.allowedOpsWord() & bit) ? 1 : 0;
    return 0;
}
} // namespace

uint32_t AdapterDataQmx::isClearConfigAllowed(uint8_t* allowed) {
    return allowedOp(*this, "isClearConfigAllowed", allowed, kAllowClear);
}

uint32_t AdapterDataQmx::isAddConfigAllowed(uint8_t* allowed) {
    return allowedOp(*this, "isAddConfigAllowed", allowed, kAllowAdd);
}
