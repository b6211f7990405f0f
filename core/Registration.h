// The registration table (Registration.cpp): one row per processor of each set,
// in registration order. Each set registers the classes of its built rows on its
// first call in the run only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ArrayList.h"

class CommandProcessor;

// The version processor, registered for every controller; the HBA set; the RAID
// set (also for commands that address no controller).
enum class ProcessorSet : uint8_t { Version, Hba, Raid };
// Verb: the codes are command tokens (CpRegistry); SubCommand: sub-tokens (CpSubRegistry).
enum class ProcessorRegistry : uint8_t { Verb, SubCommand };
// Built: the class is registered under its codes. AnswersUnsupported: the class
// exists (other code uses its parts) but its process still answers
// "Un-supported command"; it is not registered, so its codes answer that from
// the root processor. NotBuilt: there is no class yet, and no creator for its codes.
enum class ProcessorMark : uint8_t { Built, AnswersUnsupported, NotBuilt };

struct CodeList {
    const uint16_t* codes;
    uint8_t count;
};

struct ProcessorRow {
    ProcessorSet set;
    uint8_t number; // position in the set's registration order, from 1 (0: the version processor)
    const char* className;
    ProcessorRegistry registry;
    CodeList codes; // the codes the class is registered under, in order
    ProcessorMark mark;
    // The class's creator (createProcessor with what the class serves); null
    // for a row not built.
    CommandProcessor* (*createInstance)(uint16_t controllerType);
};

struct ProcessorTable {
    const ProcessorRow* rows;
    size_t count;
};

// Every row: the version processor, the HBA set, the RAID set, each in order.
ProcessorTable processorTable();
// The sub-tokens that the grammar sets and that no processor serves: a lookup
// finds no creator and the root processor answers "Un-supported command".
CodeList codesWithoutProcessor();

void registerVersionProcessor();
void registerHbaProcessors();
void registerRaidProcessors();
