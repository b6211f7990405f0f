// Firmware data objects of arrays, hot spares and spans. They point into the
// configuration record that the list cache (QmxData) owns and never free it;
// they become invalid when that record is read again.
#pragma once
#include <cstdint>

#include "model/Array.h"
#include "model/Span.h"
#include "model/Spare.h"

struct HX_ARRAY;
struct HX_ARRAY_EXT;
struct HX_SPAN;
struct HX_SPARE;

class ArrayDataQmx : public ArrayData {
public:
    ArrayDataQmx(Controller* controller, RaidElementId* id);
    ~ArrayDataQmx() override;

    // The configuration layer gives one of the two: the 288-byte or the 544-byte form.
    void setArray(HX_ARRAY* record) { array = record; }
    void setSecondData(HX_ARRAY_EXT* record) { arrayExt = record; }

    uint32_t getSize(uint64_t* size) override;
    uint32_t getArrayRef(uint16_t* ref) override;
    uint32_t getMaxLdPerArray(uint8_t* count) override;
    uint32_t isMissing(uint8_t* missing) override;
    uint32_t expandArray(uint64_t newSize) override;

private:
    HX_ARRAY* array;        // borrowed
    HX_ARRAY_EXT* arrayExt; // borrowed, stored only
    RaidElementId* ownId;   // the identity again; owned by the base
    Controller* ownController;
};

class SpareDataQmx : public SpareData {
public:
    SpareDataQmx(Controller* controller, RaidElementId* id);
    ~SpareDataQmx() override;
    void setSpare(HX_SPARE* record) { spare = record; }
    uint32_t isEnclAffinity(uint8_t* flag) override;
    uint32_t isRevertible(uint8_t* flag) override;

private:
    HX_SPARE* spare; // borrowed
};

class SpanDataQmx : public SpanData {
public:
    SpanDataQmx(Controller* controller, RaidElementId* id);
    ~SpanDataQmx() override;
    void setSpan(HX_SPAN* entry) { span = entry; }
    uint32_t getStartBlock(uint64_t* start) override;
    uint32_t getNumBlocks(uint64_t* count) override;

private:
    HX_SPAN* span; // borrowed
};
