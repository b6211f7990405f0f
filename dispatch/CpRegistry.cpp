#include "dispatch/CpRegistry.h"

#include <cstdio>

#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "output/CtMessage.h"

namespace {
// Registry messages go to the console through message code 1, to no log.
void printRegistryMessage(const char* format, int a, int b = 0) {
    char text[100];
    snprintf(text, sizeof(text), format, a, b);
    CtMessage::print(1, text);
}
} // namespace

CpRegistry* CpRegistry::getInstance() {
    static CpRegistry instance;
    return &instance;
}

void CpRegistry::registerCreator(uint16_t token, const ProcessorCreator& creator) {
    if (token >= kSlots)
        return; // no verb lies beyond the table
    if (!slots.add(token, creator))
        printRegistryMessage("Count %d exceeded for token id %d\n", kCreatorsPerSlot, token);
}

CommandProcessor* CpRegistry::createProcessor(CpController*, ParsedObject* command) {
    return command ? slots.create(command->getTokenId(), 0) : nullptr;
}

CpSubRegistry* CpSubRegistry::getInstance() {
    static CpSubRegistry instance;
    return &instance;
}

void CpSubRegistry::registerCreator(uint16_t subToken, const ProcessorCreator& creator) {
    if (subToken >= kSlots) {
        printRegistryMessage("TokenID %d exceeded MAX_FIRST_OPTION_TOKENS\n", subToken);
        return;
    }
    if (!slots.add(subToken, creator))
        printRegistryMessage("Count %d exceeded for token id %d\n", kCreatorsPerSlot, subToken);
}

CommandProcessor* CpSubRegistry::createProcessor(CpController* controller, CmdObject* command) {
    if (!command)
        return nullptr;
    uint16_t type = controller ? static_cast<uint16_t>(controller->getType()) : 0;
    return slots.create(command->getSubTokenId(), type);
}
