// Online capacity expansion of virtual drives (/cx/vx show expansion and
// /cx/vx expand size=<xx> [expandarray]): what each virtual drive could gain in
// the free space of its arrays, with and without growing the arrays to their
// smallest drive first, and the reconstruction that grows it.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Array;
class ArraySpaceInfo;
class KeyValueView;
class RaidManager;
class Span;
class VirtualDisk;
namespace json {
class Array;
class Object;
} // namespace json

class ExpandVdCp : public JqCliRootCp {
public:
    ExpandVdCp() {}
    ~ExpandVdCp() override {}

    int process(CommandContext& context) override;
    int process_show(CommandContext& context);
    int process_expand(CommandContext& context);

    // Chooses and records the description of a status; the status back.
    int setCmdStatus(int status, std::string text);
    static int deleteArrSpInfoList(ArrayList<ArraySpaceInfo*>* list);

    // KiB of a block count for a block size (0 or 512: halves; else whole KiB per block).
    static uint64_t kibOf(uint64_t blocks, uint16_t blockSize);
    // The size text of a KiB value ("-" for 0 when dashed), in the edition's units.
    static std::string sizeText(uint64_t kib, bool dashForZero);
    // The "Size" text of the virtual drive's summary ("-" without one).
    static std::string vdSizeText(VirtualDisk* vd);
    // Virtual-drive capacity of an array of m drives of M blocks at a primary
    // RAID level (0, 1, 5, 6); false for another level. Saturates at 2^64 - 1.
    static bool capacityOf(uint8_t level, uint64_t minDriveBlocks, uint8_t drivesPerSpan, uint64_t* capacity);
    // ceil(requested x 100 / available) for requested <= available != 0, exact for every value.
    static uint8_t percentCeil(uint64_t requested, uint64_t available);
    // percent x available / 100 (integer division), exact for every value.
    static uint64_t shareOf(uint8_t percent, uint64_t available);

private:
    // Adapter and virtual-drive count checks shared by both forms: false with
    // the result to return once the reply is set.
    bool startChecks(CommandContext& context, int* result);
    // Not-found rows for named target ids that are not in use; true when any.
    bool addNotFoundRows(CommandContext& context);
    // kSpanDone: the next span; kVdFailed: a status row ends the virtual drive;
    // kVdEnds: the next virtual drive without a row; kCommandEnds: result is set.
    enum SpanEnd { kSpanDone, kVdFailed, kVdEnds, kCommandEnds };
    // Array expansion of a span's array: whether the array is smaller than its
    // smallest drive and, then, capacity - virtual-drive size - first (never
    // below 0). False for a RAID level without a capacity rule.
    bool arrayGrowth(VirtualDisk* vd, ::Array* array, uint64_t first, bool* grows, uint64_t* gain);
    // One display row of a span (none for a span without a readable array).
    SpanEnd showSpan(VirtualDisk* vd, Span* span, json::Object& row, json::Array& table);
    // One reconstruction of an expansion; kSpanFailed after a status row.
    struct Expansion {
        uint64_t sectors;     // the requested growth in 512-byte sectors
        bool expandArray;     // array expansion permitted
        json::Object* row;    // the result row
        json::Object* status; // the status row
        json::Array* table;   // the result rows
    };
    SpanEnd expandSpan(VirtualDisk* vd, Span* span, Expansion& run, int* result);
    SpanEnd failRow(Expansion& run, const std::string& text);
};
