// The base of every command processor, the context of the command it carries
// out, and the one way a processor is created.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "output/OutputSink.h"

class Adapter;
class Controller;
class CpController;
class JqCliRootCp;
class ParsedObject;
class RaidManager;

// A host bus adapter as its HBA library knows it.
struct HbaHandle {
    bool valid;         // the controller is an adapter of an HBA library
    uint8_t libType;    // 15 IT, 16 IR3
    uint32_t libCtrlId; // the library's own id of the adapter
};

// The command in progress as the root processor hands it to the processor of
// its sub-command: built once per command on the root processor's stack
// (JqCliRootCp::runCommand), read by the processor's process and its steps. It
// lives only while the command runs: a processor keeps no pointer to it or to
// its members. A command on the system that reads every listed controller
// (getAllControllers) builds one of its own command on each RAID controller it
// reads, for that controller's manager and adapter.
class CommandContext {
public:
    CommandContext(CpController* wrapper, CmdObject& command);
    CommandContext(const CommandContext&) = delete;
    CommandContext& operator=(const CommandContext&) = delete;

    CpController* const wrapper;  // the command side of the controller
    Controller* const controller; // the discovered controller; null for a command on none
    CmdObject& command;
    KeyValueView options;       // the command's options, in command-line order
    const uint8_t ctrlIndex;    // the controller number of the reply
    const bool noController;    // the command names no controller
    RaidManager* const manager; // the controller's RAID manager; null without one
    const HbaHandle hba;
    const ReplyContainers& reply;

    // The RAID controller's adapter, asked of the manager at each call (a
    // refresh of the manager replaces it); the status of the look-up, -1
    // without a manager.
    int32_t getAdapter(Adapter** out) const;
    // The same; null when the look-up fails.
    Adapter* adapter() const;
    // The status a failed look-up replies: -1, or the look-up's own (-1 when
    // it answered none).
    enum class FailStatus : uint8_t { kMinusOne, kLookUp };
    // The same; when the look-up fails, the processor replies the failure
    // (handleOuput) with that status and the command's own text, *replied
    // (when given) takes what the reply returned, and the answer is null.
    Adapter* adapterOrReply(JqCliRootCp& processor, const char* text, int* replied = nullptr,
                            FailStatus status = FailStatus::kMinusOne) const;
};

// The number of the wrapper's controller (of a listed controller without a
// controller object too); false when the command names no controller.
bool controllerNumberOf(CpController* wrapper, uint8_t* number);

class CommandProcessor {
public:
    // Carries out the sub-command of the context; 0 on success.
    virtual int process(CommandContext& context) = 0;
    // The processor of a verb, run by the controller loop on the wrapper's
    // controller (CpController::process); 0 on success. The root processor
    // builds the command's context here and runs the sub-command's processor
    // on it; a processor that serves no verb answers -1.
    virtual int runCommand(CpController* wrapper, ParsedObject* command);
    virtual bool isComplete() { return true; }
    virtual ~CommandProcessor() {}

    // Resolves the enclosure id 0xCCCC (none given) to the controller's single
    // enclosure; any other id is left as it is. 0 on success.
    int validateEnclId(CpController* wrapper, uint16_t* enclosureId);
};

// The controllers a processor serves, by the wrapper's type code.
enum class Serves : uint8_t {
    Raid,         // kCpTypeRaid
    Hba,          // kCpTypeHba
    NoController, // kCpTypeNone: commands on the system, verbs
    Any,          // every type
};

inline bool servesType(Serves serves, uint16_t controllerType) {
    switch (serves) {
    case Serves::Raid:
        return controllerType == kCpTypeRaid;
    case Serves::Hba:
        return controllerType == kCpTypeHba;
    case Serves::NoController:
        return controllerType == kCpTypeNone;
    case Serves::Any:
        return true;
    }
    return false;
}

// The one creator of every processor: a new T for a controller type it
// serves, else null. The codes it serves and what it serves are its row of
// core/Registration.cpp.
template <class T, Serves S> CommandProcessor* createProcessor(uint16_t controllerType) {
    return servesType(S, controllerType) ? new T() : nullptr;
}
