#include "core/CpRegistry.h"

#include <cstdio>
#include <cstring>

#include "core/CpController.h"
#include "core/ParseResults.h"
#include "output/CtMessage.h"

namespace {
void printOverflow(const char* format, int a, int b) {
    char text[100];
    snprintf(text, sizeof(text), format, a, b);
    CtMessage::print(1, text);
}
} // namespace

CpRegistry::CpRegistry() {
    std::memset(static_cast<void*>(slots), 0, sizeof(slots));
}

CpRegistry* CpRegistry::getInstance() {
    static CpRegistry instance;
    return &instance;
}

void CpRegistry::registerCreator(uint16_t token, const ProcessorCreator& creator) {
    if (token >= kSlots)
        return; // no verb lies beyond the table
    Slot& slot = slots[token];
    if (slot.count < kCreatorsPerSlot)
        slot.creators[slot.count++] = creator;
    else
        printOverflow("Count %d exceeded for token id %d\n", slot.count, token);
}

CommandProcessor* CpRegistry::createProcessor(CpController*, ParsedObject* command) {
    if (!command || command->getTokenId() >= kSlots)
        return nullptr;
    const Slot& slot = slots[command->getTokenId()];
    for (uint8_t i = 0; i < slot.count; ++i) {
        ProcessorCreator creator = slot.creators[i];
        if (CommandProcessor* processor = creator(0))
            return processor;
    }
    return nullptr;
}

CpSubRegistry::CpSubRegistry() {
    std::memset(static_cast<void*>(slots), 0, sizeof(slots));
}

CpSubRegistry* CpSubRegistry::getInstance() {
    static CpSubRegistry instance;
    return &instance;
}

void CpSubRegistry::registerCreator(uint16_t subToken, const ProcessorCreator& creator) {
    if (subToken >= kSlots) {
        char text[100];
        snprintf(text, sizeof(text), "TokenID %d exceeded MAX_FIRST_OPTION_TOKENS\n", subToken);
        CtMessage::print(1, text);
        return;
    }
    Slot& slot = slots[subToken];
    if (slot.count < kCreatorsPerSlot)
        slot.creators[slot.count++] = creator;
    else
        printOverflow("Count %d exceeded for token id %d\n", slot.count, subToken);
}

CommandProcessor* CpSubRegistry::createProcessor(CpController* controller, CmdObject* command) {
    if (!command || command->getSubTokenId() >= kSlots)
        return nullptr;
    const Slot& slot = slots[command->getSubTokenId()];
    uint16_t type = controller ? static_cast<uint16_t>(controller->getType()) : 0;
    for (uint8_t i = 0; i < slot.count; ++i) {
        ProcessorCreator creator = slot.creators[i];
        if (CommandProcessor* processor = creator(type))
            return processor;
    }
    return nullptr;
}

bool CpSubRegistry::isEmpty(uint16_t subToken) const {
    return subToken >= kSlots || slots[subToken].count == 0;
}
