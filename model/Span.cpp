/*
 * Answers block-range queries from the typed data object and holds a borrowed array pointer, which
 * setArray must supply before getArray can succeed.
 */
#include "model/Span.h"

#include <new>

Span::Span(SpanData* data, Controller* controller)
    : RaidElement(data, controller), spanData(data), array(nullptr) {}

RaidElement* Span::create(RaidElementData* data, Controller* controller) {
    if (!data)
        return nullptr;
    // A data object of another kind casts to null and is refused; it is not deleted here.
    SpanData* spanData = dynamic_cast<SpanData*>(data);
    if (!spanData)
        return nullptr;
    return new (std::nothrow) Span(spanData, controller);
}

uint32_t Span::getArray(Array** out) {
    if (!array)
        return static_cast<uint32_t>(-1);
    *out = array;
    return 0;
}

uint32_t Span::getStartBlock(uint64_t* start) {
    if (!spanData)
        return static_cast<uint32_t>(-1);
    return spanData->getStartBlock(start);
}

uint32_t Span::getNumBlocks(uint64_t* count) {
    if (!spanData)
        return static_cast<uint32_t>(-1);
    return spanData->getNumBlocks(count);
}
