// Fuzz target of the configuration-record walker: any bytes as a record read
// from firmware; every element the checked access hands out is read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "firmware/config/ConfigRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size); // records sit in aligned buffers
    // An input shorter than the fixed header goes in as null, still with its real size, so the
    // record must refuse it itself.
    const HX_CONFIG_DATA* header =
        size >= sizeof(HX_CONFIG_DATA) ? reinterpret_cast<const HX_CONFIG_DATA*>(bytes.data()) : nullptr;
    ConfigRecord record(header, static_cast<uint32_t>(size));
    // Volatile, so the compiler cannot drop the reads that feed the sum.
    volatile uint64_t sink = 0;
    for (uint16_t a = 0; a < record.arrayCount(); ++a) {
        sink += record.arrayRefAt(a);
        for (uint16_t p = 0; p < record.driveCountAt(a); ++p) {
            uint16_t id = 0, seq = 0, state = 0;
            if (record.driveAt(a, p, &id, &seq, &state))
                sink += id + seq + state;
        }
        // No null check: an index below arrayCount() must yield an element, and a null here
        // crashes the run.
        sink += record.isExtended() ? record.arrayExt(a)->size : record.array(a)->size;
    }
    for (uint16_t l = 0; l < record.ldCount(); ++l) {
        const HX_LD_CONFIG* ld = record.ld(l);
        // The depth comes from the input, so it is capped before it indexes span: 200 walks spans
        // 0 to 7.
        uint8_t spans = ld->spanDepth > 8 ? 8 : ld->spanDepth;
        for (uint8_t s = 0; s < spans; ++s)
            sink += static_cast<uint64_t>(record.findArray(ld->span[s].arrayRef)) + ld->span[s].numBlocks;
    }
    for (uint16_t k = 0; k < record.spareCount(); ++k) {
        const HX_SPARE* spare = record.spare(k);
        // Capped likewise: a count of 40 looks up arrayRef 0 to 15.
        uint8_t refs = spare->arrayCount > 16 ? 16 : spare->arrayCount;
        for (uint8_t r = 0; r < refs; ++r)
            sink += static_cast<uint64_t>(record.findArray(spare->arrayRef[r]));
    }
    (void)sink;
    return 0;
}
