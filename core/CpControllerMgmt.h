// The controller loop: discovers and numbers the controllers, wraps each addressed
// controller with its command, registers the processors, runs the wrappers, and at
// the end releases the controller-access libraries and every controller.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"

class Controller;
class ControllerId;
class CpController;
class ParsedObject;

class CpControllerMgmt {
public:
    static CpControllerMgmt* getInstance();
    virtual ~CpControllerMgmt() {}

    // Runs every command; the status of the run.
    int process(ArrayList<ParsedObject*>* commands);
    // The wrapper for the command's single controller, or null.
    CpController* getCpController(ParsedObject* command);
    // One wrapper per controller, each with its own copy of the command, or null.
    ArrayList<CpController*>* getAllControllers(ParsedObject* command);
    void discoverControllers();
    Controller* findController(uint8_t number, ArrayList<Controller*>* list);

private:
    CpControllerMgmt();
    // Whether a RAID controller stays in use after the OEM-information query.
    bool passesOemQuery(Controller* controller);
    // The identity's controller when it can be created and passes the OEM
    // query, else null.
    Controller* createUsableController(ControllerId* id);
    // Gives the identity its number and keeps its controller, when it has one.
    void keepNumbered(ControllerId* id, uint8_t number, Controller* controller);
    // The numbered identity that has no controller for that number, or null.
    ControllerId* findUnavailable(uint8_t number);
    // The reply of a command addressed to a controller number when the
    // controller list could not be read; the command's status.
    int refuseUnnumbered(uint8_t number, bool newSyntax);
    int exitLibraries();
    void releaseControllers();

    ArrayList<ControllerId*>* identities;
    ArrayList<Controller*>* controllers;
};
