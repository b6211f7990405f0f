// The version query.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/CommandProcessor.h"

// Answers the version query with the tool's banner.
class AppVersionCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();
    int process(CpController* wrapper, ParsedObject* command) override;
};
