// The controller information record and the records beside it as the
// controller report reads them: every firmware read is answered with the input
// (cut to the record's size, zeros behind a shorter input), and every section
// of the report is built over it, so counts, lengths and indexes taken from the
// record are exercised against the fixed record sizes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "firmware/controller/AdapterDataQmx.h"
#include "model/RaidManager.h"
#include "output/Json.h"
#include "tests/firmware/controller/FakeFirmware.h"

namespace {

// Answers every read with the same bytes and takes every write.
class EchoFirmware : public fwtest::FakeFirmware {
public:
    EchoFirmware(const uint8_t* data, size_t size) : bytes(data, data + size) {}
    int32_t process(DpParams* params) override {
        DcmdQmxDpParams* dcmd = dynamic_cast<DcmdQmxDpParams*>(params);
        if (!dcmd)
            return 1;
        uint8_t* buffer = static_cast<uint8_t*>(dcmd->getBuffer());
        const uint32_t length = dcmd->getDataLength();
        if (buffer && length && (flagsDirection(dcmd->getFlags()) & kDirFromCtrl)) {
            const uint32_t n = static_cast<uint32_t>(bytes.size() < length ? bytes.size() : length);
            if (n)
                std::memcpy(buffer, bytes.data(), n);
            dcmd->setTransferredLength(n);
        }
        return 0;
    }

private:
    std::vector<uint8_t> bytes;
};

typedef uint32_t (AdapterDataQmx::*Section)(json::Object*);

const Section kSections[] = {
    &AdapterDataQmx::getShowBasic,
    &AdapterDataQmx::getShowVersion,
    &AdapterDataQmx::getShowBus,
    &AdapterDataQmx::getShowPendingImages,
    &AdapterDataQmx::getShowStatus,
    &AdapterDataQmx::getShowSupportedAdpOperations,
    &AdapterDataQmx::getShowSupportedPDOperations,
    &AdapterDataQmx::getShowSupportedAdpOperations2,
    &AdapterDataQmx::getShowSupportedVDOperations,
    &AdapterDataQmx::getShowHwConfig,
    &AdapterDataQmx::getShowPolicies,
    &AdapterDataQmx::getShowBoot,
    &AdapterDataQmx::getShowClusterInfo,
    &AdapterDataQmx::getShowDefaults,
    &AdapterDataQmx::getShowCapabilities,
    &AdapterDataQmx::getShowNextSchdTask,
    &AdapterDataQmx::getBasicCtrlInfo,
    &AdapterDataQmx::getShowImageVersions,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192)
        return 0;
    {
        EchoFirmware firmware(data, size);
        fwtest::FakeController controller(&firmware);
        AdapterDataQmx adapter(&controller, nullptr);
        for (Section section : kSections) {
            json::Object rows;
            (adapter.*section)(&rows);
        }
    }
    RaidManager::releaseAll();
    return 0;
}
