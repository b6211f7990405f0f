// The command side of one controller for one command: the discovered controller
// (or none), the parsed command it owns and the processor created for it.
#pragma once
#include <cstdint>

#include "base/CBFunctor.h"
#include "base/ControllerCodes.h"

class CommandProcessor;
class Controller;
class ControllerId;
class ParsedObject;

class CpController {
public:
    CpController(Controller* ctrl, ParsedObject* cmd) : controller(ctrl), command(cmd), processor(nullptr) {}
    virtual int getType() { return kCpTypeNone; }
    // Runs the RAID pre-checks, then the processor of the command's verb.
    virtual int process();
    virtual Controller* getController() { return controller; }
    // The identity of a listed controller that has no controller object
    // (UnavailableCpController); null for every other wrapper.
    virtual ControllerId* getUnavailableId() { return nullptr; }
    virtual ~CpController();
    CpController(const CpController&) = delete;
    CpController& operator=(const CpController&) = delete;

    ParsedObject* getCommand() const { return command; }

private:
    int runRaidPreChecks(uint8_t number);

    Controller* controller;      // not owned
    ParsedObject* command;       // owned
    CommandProcessor* processor; // owned
};

// The kinds of controller, as type codes that the processors accept or refuse.
class OemCpController : public virtual CpController {
public:
    OemCpController() : CpController(nullptr, nullptr) {}
    int getType() override { return kCpTypeOem; }
};

class ProtocolCpController : public virtual CpController {
public:
    ProtocolCpController() : CpController(nullptr, nullptr) {}
    int getType() override { return kCpTypeProtocol; }
};

class VekCpController : public OemCpController {
public:
    VekCpController() : CpController(nullptr, nullptr) {}
    int getType() override { return kCpTypeVek; }
};

class SasCpController : public ProtocolCpController {
public:
    SasCpController() : CpController(nullptr, nullptr) {}
    int getType() override { return kCpTypeSas; }
};

class RAIDCpController : public virtual CpController {
public:
    RAIDCpController() : CpController(nullptr, nullptr) {}
    int getType() override { return kCpTypeRaidFamily; }
};

class HwrCpController : public RAIDCpController {
public:
    HwrCpController() : CpController(nullptr, nullptr) {}
    int getType() override { return kCpTypeHwr; }
};

// A RAID controller.
class VekSasHwrCpController : public VekCpController, public SasCpController, public HwrCpController {
public:
    VekSasHwrCpController(Controller* ctrl, ParsedObject* cmd) : CpController(ctrl, cmd) {}
    int getType() override { return kCpTypeRaid; }
    static CpController* create(Controller* ctrl, ParsedObject* cmd);
};

// A host bus adapter of either HBA library.
class ITCpController : public VekCpController {
public:
    ITCpController(Controller* ctrl, ParsedObject* cmd) : CpController(ctrl, cmd) {}
    int getType() override { return kCpTypeHba; }
    static CpController* createInstance(Controller* ctrl, ParsedObject* cmd);
};

// What a controller that the library lists but that failed a later discovery
// step answers to every command, and what the system show says of it.
constexpr const char* kUnavailableControllerText = "Failed to get controller information";
// What every command addressed to a controller number, and the system show,
// answer when the controller list could not be read (ControllerMgmt::
// isControllerListUnreadable): no number names a controller then.
constexpr const char* kControllerListUnreadableText = "Failed to get controller list";

// Stands in for such a controller: it keeps its number (its identity's), and
// each command to it answers kUnavailableControllerText with status 255
// without sending anything to it.
class UnavailableCpController : public CpController {
public:
    UnavailableCpController(ControllerId* id, ParsedObject* cmd) : CpController(nullptr, cmd), identity(id) {}
    int process() override;
    ControllerId* getUnavailableId() override { return identity; }

private:
    ControllerId* identity; // not owned
};

class Resource;
// The edition resource chosen by the last RAID controller's pre-checks, or null.
Resource* getCommandResource();

typedef CBFunctor2wRet<Controller*, ParsedObject*, CpController*> CpControllerCreator;

class CpControllerFactory {
public:
    enum { kSlots = 32 };
    static CpControllerFactory* getInstance();
    virtual void registerCreator(uint16_t index, const CpControllerCreator& creator);
    // The wrapper for the controller's type code, or null.
    virtual CpController* create(Controller* ctrl, ParsedObject* cmd);
    virtual ~CpControllerFactory() {}

private:
    CpControllerFactory();
    CpControllerCreator creators[kSlots];
};

// Registers the two wrapper kinds once per process.
void registerCpControllers();
