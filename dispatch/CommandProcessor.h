// The base of every command processor, and the version command.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"

class CpController;
class ParsedObject;

class CommandProcessor {
public:
    // Carries out the command on the wrapper's controller; 0 on success.
    virtual int process(CpController* wrapper, ParsedObject* command) = 0;
    virtual bool isComplete() { return true; }
    virtual ~CommandProcessor() {}

    // Resolves the enclosure id 0xCCCC (none given) to the controller's single
    // enclosure; any other id is left as it is. 0 on success.
    int validateEnclId(CpController* wrapper, uint16_t* enclosureId);
};

// Every processor class T provides:
//   static CommandProcessor* createInstance(uint16_t controllerType);
//     a new T when it accepts the type (7 RAID, 15 HBA, 0 no controller), else null;
//   static ArrayList<unsigned short>* getCpIds();
//     a new list of the codes it serves; the caller deletes it.
