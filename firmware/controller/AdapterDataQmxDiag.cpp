// Controller diagnostics: the self-test with its per-test results, and the
// energy-pack test.
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxCacheRecords.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/DcmdOpcodes.h"
#include "transport/QmxDataProvider.h"

namespace {
const char* diagTypeWord(uint8_t type) {
    static const char* const kWords[] = {"DMA", "XOR", "DISK", "Memory", "NVRAM", "LINK"};
    return type < sizeof(kWords) / sizeof(kWords[0]) ? kWords[type] : "Unknown";
}
} // namespace

uint32_t AdapterDataQmx::startDiag(uint32_t mailboxWord0, json::Array* results) {
    DebugScope scope("AdapterDataQmx::startDiag");
    uint8_t* buffer = new (std::nothrow) uint8_t[kHxDiagResultsSize];
    if (!buffer)
        return kAdpFailure;
    std::memset(buffer, 0, kHxDiagResultsSize);
    uint32_t status = getCtlrInfo();
    if (status != 0) {
        delete[] buffer;
        return status;
    }
    bool withResults = hxrec::flag(ctrlInfo, hxinfo::adapterOperations2_supportDiagResults) != 0;
    if (withResults)
        storeLe32(buffer, kHxDiagSignature);
    status = sendSized(HX_DCMD_CTRL_DIAG_START, adpq::mailbox(mailboxWord0, withResults ? 1 : 0, 0), buffer,
                       kHxDiagResultsSize, kHxDiagResultsSize);
    if (status == 0 && withResults && results) {
        // The count is the firmware's: never more entries than the buffer holds.
        uint32_t count = loadLe16(buffer + 4);
        if (count > kHxDiagMaxTests) {
            debugLog(2, "AdapterDataQmx::startDiag test count %u exceeds the buffer", count);
            count = kHxDiagMaxTests;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* entry = buffer + kHxDiagHeader + i * sizeof(HX_DIAG_TEST);
            ByteReader in(entry, sizeof(HX_DIAG_TEST));
            json::Object test;
            test["Type"] = json::String(diagTypeWord(in.u8(offsetof(HX_DIAG_TEST, type))));
            test["Name"] = json::String(in.text(offsetof(HX_DIAG_TEST, name), sizeof(HX_DIAG_TEST::name)));
            test["Status"] = json::String(in.u8(offsetof(HX_DIAG_TEST, result)) == 0 ? "Success" : "Failed");
            results->Insert(test);
        }
    }
    delete[] buffer;
    return scope.exit(status);
}

uint32_t AdapterDataQmx::adpBBUTest() {
    DebugScope scope("AdapterDataQmx::adpBBUTest");
    if (!QmxDataProvider::getProvider(255))
        return kAdpFailure;
    return sendSized(HX_DCMD_CTRL_DIAG_BBU_TEST, adpq::mailbox(), nullptr, 0, 0);
}
