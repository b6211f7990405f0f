// One span of a virtual drive: its block range on one array of the drive group.
#pragma once
#include <cstdint>
#include <string>

#include "model/RaidElement.h"

class Array;

class SpanData : public RaidElementData {
public:
    SpanData(Controller* controller, RaidElementId* id) : RaidElementData(controller, id) {}
    ~SpanData() override {}
    virtual uint32_t getStartBlock(uint64_t* start) = 0;
    virtual uint32_t getNumBlocks(uint64_t* count) = 0;
};

class Span : public RaidElement {
public:
    Span(SpanData* data, Controller* controller);
    ~Span() override {}

    // Element creator (type 6): null for a null data object or one of another kind.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    void setArray(Array* owner) { array = owner; }
    // -1 while no array is set (the output untouched).
    uint32_t getArray(Array** out);
    // -1 without data object, else the data object's answer.
    uint32_t getStartBlock(uint64_t* start);
    uint32_t getNumBlocks(uint64_t* count);
    std::string getName() const { return std::string(); }

private:
    SpanData* spanData; // the base's data object, typed
    Array* array;       // not owned
};
