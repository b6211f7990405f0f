// Cache, capture and dump data by direct command: preserved cache, the
// SSD-cache target list, size and flushes, the AEC capture, the snapdump
// header and data, the span list of a virtual drive, and the check for target
// ids above 63. Lengths and counts from the firmware are bounded by the
// buffer they index.
#include <cstddef>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxCacheRecords.h"
#include "firmware/records/HxDiagnosticLogs.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"

using adpq::mailbox;

namespace {
HX_DCMD_MBOX byteMailbox(uint8_t b0, uint8_t b1 = 0, uint8_t b2 = 0) {
    HX_DCMD_MBOX mbox = mailbox();
    mbox.b[0] = b0;
    mbox.b[1] = b1;
    mbox.b[2] = b2;
    return mbox;
}
// Target id lists larger than this are refused (one id byte per entry).
const uint32_t kMaxTargetIdList = 64 * 1024;
} // namespace

uint32_t AdapterDataQmx::getPreservedCacheVDBits(void* bitmap) {
    DebugScope scope("AdapterDataQmx::getPreservedCacheVDBits");
    if (!bitmap)
        return kAdpFailure;
    return sendSized(HX_DCMD_LD_PRESERVED_CACHE_GET, mailbox(), bitmap, 0, 8);
}

uint32_t AdapterDataQmx::getPreservedCacheVDBitsExt(void* bitmap) {
    DebugScope scope("AdapterDataQmx::getPreservedCacheVDBitsExt");
    if (!bitmap)
        return kAdpFailure;
    return sendSized(HX_DCMD_LD_PRESERVED_CACHE_GET, mailbox(), bitmap, kHxPreservedCacheMapExt,
                     kHxPreservedCacheMapExt);
}

uint32_t AdapterDataQmx::clearPreservedCacheData(uint8_t target) {
    DebugScope scope("AdapterDataQmx::clearPreservedCacheData");
    return sendSized(HX_DCMD_LD_PRESERVED_CACHE_CLEAR, byteMailbox(target, 1), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::getSscdTargetIds(void** list, uint8_t selector) {
    DebugScope scope("AdapterDataQmx::getSscdTargetIds");
    if (!list)
        return kAdpFailure;
    HX_LD_TARGET_ID_LIST head = {};
    uint32_t status =
        sendSized(HX_DCMD_LD_SSC_TARGET_IDS_GET, byteMailbox(selector), &head, sizeof(head), sizeof(head));
    if (status != 0)
        return status;
    uint32_t size = head.count == 0 ? static_cast<uint32_t>(sizeof(head)) : head.count * 16;
    if (head.count > kMaxTargetIdList / 16)
        return kAdpFailure;
    uint8_t* buffer = new (std::nothrow) uint8_t[size];
    if (!buffer)
        return kAdpFailure;
    std::memset(buffer, 0, size);
    if (head.count == 0) {
        std::memcpy(buffer, &head, sizeof(head));
    } else {
        status = sendSized(HX_DCMD_LD_SSC_TARGET_IDS_GET, byteMailbox(selector), buffer, size, size);
        // The second answer's count must still fit the buffer read.
        if (status == 0 && uint64_t(kHxTargetIdFirst) + loadLe32(buffer + 4) > size)
            status = kAdpFailure;
        if (status != 0) {
            delete[] buffer;
            return status;
        }
    }
    *list = buffer;
    return 0;
}

uint32_t AdapterDataQmx::setSscdTargetIds(void* block) {
    DebugScope scope("AdapterDataQmx::setSscdTargetIds");
    if (!block)
        return kAdpFailure;
    uint32_t size = loadLe32(static_cast<const uint8_t*>(block));
    // An empty list is its 11-byte header and the slack after it.
    if (size < kHxTargetIdFirst || size > kMaxTargetIdList)
        return kAdpFailure;
    return sendSized(HX_DCMD_LD_SSC_TARGET_IDS_SET, byteMailbox(255), block, size, size);
}

uint32_t AdapterDataQmx::getCurrentConfigSSCSize(uint64_t* sectors) {
    DebugScope scope("AdapterDataQmx::getCurrentConfigSSCSize");
    AdapterData& self = *this;
    uint8_t selector = self.isSupportHxArrayExt() ? 2 : 0;
    uint8_t* buffer = new (std::nothrow) uint8_t[kHxConfigReadSize];
    if (!buffer)
        return kAdpFailure;
    std::memset(buffer, 0, kHxConfigReadSize);
    uint32_t status =
        sendSized(HX_DCMD_CFG_READ, byteMailbox(selector), buffer, kHxConfigReadSize, kHxConfigReadSize);
    if (sectors) {
        *sectors = 0;
        if (status == 0)
            *sectors = loadLe64(buffer + kHxConfigSscSizeOffset);
    }
    delete[] buffer;
    return status;
}

uint32_t AdapterDataQmx::sscForceFlush(uint8_t all, uint16_t target) {
    DebugScope scope("AdapterDataQmx::sscForceFlush");
    return sendSized(HX_DCMD_CTRL_CACHE_FLUSH, byteMailbox(all ? 7 : 4, static_cast<uint8_t>(target & 0xFF)),
                     nullptr, 0, 0);
}

uint32_t AdapterDataQmx::showSSCDFlush(json::Array* rows) {
    DebugScope scope("AdapterDataQmx::showSSCDFlush");
    HX_SSC_FLUSH_STATUS record = {};
    uint32_t status =
        sendSized(HX_DCMD_CTRL_SSC_FLUSH_STATUS_GET, mailbox(), &record, sizeof(record), sizeof(record));
    if (status == 0 && rows) {
        json::Object row;
        row["ForceFlushCount"] = json::Number(static_cast<long>(record.forceFlushCount));
        row["CurrentDirtyWindows"] = json::Number(static_cast<long>(record.currentDirtyWindows));
        rows->Insert(row);
    }
    return status;
}

// The AEC commands report what they did in the mailbox of the completed
// command; these need the parameters object itself.
namespace {
uint32_t aecCommand(Controller* controller, uint32_t opcode, const HX_DCMD_MBOX& mbox, void* buffer,
                    uint32_t length, HX_DCMD_MBOX* completed) {
    if (!controller)
        return kAdpFailure;
    DcmdQmxDpParams params(opcode, mbox, buffer, length);
    params.setBufferSize(buffer ? length : 0);
    uint32_t status = static_cast<uint32_t>(controller->execute(&params));
    if (completed)
        *completed = params.getMbox();
    return status;
}
} // namespace

uint32_t AdapterDataQmx::startAEC(uint32_t argument) {
    DebugScope scope("AdapterDataQmx::startAEC");
    return sendSized(HX_DCMD_CTRL_AEC_SET, mailbox(2, argument), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::stopAEC() {
    DebugScope scope("AdapterDataQmx::stopAEC");
    return sendSized(HX_DCMD_CTRL_AEC_SET, mailbox(1), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::disableAEC() {
    DebugScope scope("AdapterDataQmx::disableAEC");
    return sendSized(HX_DCMD_CTRL_AEC_SET, mailbox(0), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::setAECCaptureMode(uint8_t mode) {
    DebugScope scope("AdapterDataQmx::setAECCaptureMode");
    return sendSized(HX_DCMD_CTRL_AEC_SET, mailbox(3, mode), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::filterAECMask(uint32_t mask, uint8_t selector) {
    DebugScope scope("AdapterDataQmx::filterAECMask");
    HX_DCMD_MBOX completed = {};
    uint32_t status =
        aecCommand(controller, HX_DCMD_CTRL_AEC_SET, mailbox(4, selector, mask), nullptr, 0, &completed);
    if (status == 0 && completed.w[2] != mask)
        return kAdpFailure;
    return status;
}

uint32_t AdapterDataQmx::clearAECMask(uint32_t mask, uint8_t selector) {
    DebugScope scope("AdapterDataQmx::clearAECMask");
    HX_DCMD_MBOX completed = {};
    uint32_t status =
        aecCommand(controller, HX_DCMD_CTRL_AEC_SET, mailbox(5, selector, mask), nullptr, 0, &completed);
    if (status == 0 && completed.w[2] != mask)
        return kAdpFailure;
    return status;
}

uint32_t AdapterDataQmx::getAEC(void* buffer, uint8_t selector, uint32_t* count) {
    DebugScope scope("AdapterDataQmx::getAEC");
    if (!buffer)
        return kAdpFailure;
    HX_DCMD_MBOX completed = {};
    uint32_t status =
        aecCommand(controller, HX_DCMD_CTRL_AEC_GET, mailbox(selector), buffer, kHxAecBufferSize, &completed);
    if (status != 3 && count)
        *count = completed.w[1];
    return status;
}

uint32_t AdapterDataQmx::showAECSettings(uint32_t* settings) {
    DebugScope scope("AdapterDataQmx::showAECSettings");
    if (!settings)
        return kAdpFailure;
    std::memset(settings, 0, sizeof(HX_AEC_SETTINGS));
    uint32_t status = sendSized(HX_DCMD_CTRL_AEC_SETTINGS_GET, mailbox(), settings, sizeof(HX_AEC_SETTINGS),
                                sizeof(HX_AEC_SETTINGS));
    return status;
}

uint32_t AdapterDataQmx::getSnapDumpHDR(void* buffer, uint32_t length) {
    DebugScope scope("AdapterDataQmx::getSnapDumpHDR");
    if (!buffer || length == 0)
        return scope.exit(kAdpFailure);
    return scope.exit(sendSized(HX_DCMD_CTRL_SNAPDUMP_GET_DATA, byteMailbox(1), buffer, length, length));
}

uint32_t AdapterDataQmx::getSnapDumpData(void* buffer, uint8_t id, uint32_t offset, uint32_t length) {
    DebugScope scope("AdapterDataQmx::getSnapDumpData");
    if (!buffer || length == 0)
        return scope.exit(kAdpFailure);
    HX_DCMD_MBOX mbox = byteMailbox(2, id);
    mbox.w[1] = offset;
    // A chunk delivered short of its own length cannot continue the copy (a
    // length the buffer cannot hold is the caller's to refuse).
    return scope.exit(sendSized(HX_DCMD_CTRL_SNAPDUMP_GET_DATA, mbox, buffer, length, length, length));
}

// The argument is the address of the caller's buffer pointer; the buffer's
// first u32 is its length.
uint32_t AdapterDataQmx::getLDSpanList(void* spanList) {
    DebugScope scope("AdapterDataQmx::getLDSpanList");
    void* buffer = spanList ? *static_cast<void**>(spanList) : nullptr;
    if (!buffer)
        return kAdpFailure;
    uint32_t length = loadLe32(static_cast<const uint8_t*>(buffer));
    if (length < 4)
        return kAdpFailure;
    uint32_t status = sendSized(HX_DCMD_LD_GET_SPAN_LIST, mailbox(), buffer, length, length);
    return status;
}

uint32_t AdapterDataQmx::isCtrlhas64VDLimit() {
    DebugScope scope("AdapterDataQmx::isCtrlhas64VDLimit");
    uint32_t result = 1;
    HX_LD_TARGET_ID_LIST head = {};
    uint32_t status =
        sendSized(HX_DCMD_LD_LIST_QUERY, byteMailbox(0, 0, 1), &head, sizeof(head), sizeof(head));
    if (status == 0 && head.size >= kHxTargetIdFirst && head.size <= kMaxTargetIdList) {
        uint8_t* list = new (std::nothrow) uint8_t[head.size];
        if (list) {
            std::memset(list, 0, head.size);
            status = sendSized(HX_DCMD_LD_LIST_QUERY, byteMailbox(0, 0, 1), list, head.size, head.size);
            if (status == 0) {
                // The count may not reach past the list that was read.
                uint32_t count = loadLe32(list + 4);
                uint32_t room = head.size - kHxTargetIdFirst;
                if (count > room)
                    count = room;
                result = 0;
                for (uint32_t i = 0; i < count; ++i) {
                    if (list[kHxTargetIdFirst + i] > 63)
                        result = 1;
                }
            }
            delete[] list;
        }
    }
    return scope.exit(result, " retValue = ");
}
