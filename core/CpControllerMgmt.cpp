#include "core/CpControllerMgmt.h"
#include "base/ControllerCodes.h"
#include "core/Registration.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "core/TrevokManager.h"
#include "dispatch/CpController.h"
#include "dispatch/CpRegistry.h"
#include "grammar/TokenCodes.h"
#include "model/RaidManager.h"
#include "output/CtMessage.h"
#include "output/OutputMode.h"
#include "output/OutputSink.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/ControllerMgmt.h"
#include "transport/DpParams.h"
#include "transport/PellixItDp.h"
#include "transport/QmxDataProvider.h"
#include "transport/abi/LibCmdRecord.h"

namespace {
const uint32_t kOemInfoOpcode = 0x010E8481;
const uint32_t kOemInfoSize = 24;
// Statuses of the OEM-information query, besides 0, after which the controller
// stays in use: busy (which the run remembers), and 251.
const uint32_t kOemQueryBusy = kStatusControllerBusy;
const uint32_t kOemQueryKept = 251;

bool isHelpOrVersion(uint16_t token, bool withJqcliHelp) {
    return token == TOKEN_HELP || token == TOKEN_HELP_SHT || token == TOKEN_Q_MARK ||
           token == legacy::TOKEN_APPVERSION || (withJqcliHelp && token == TOKEN_HELP_JQCLI);
}

bool isHbaType(ControllerId* id) {
    return id && (id->getType() == kLibTypeIt || id->getType() == kLibTypeIr3);
}
} // namespace

CpControllerMgmt::CpControllerMgmt() : identities(nullptr), controllers(nullptr) {
    registerCpControllers();
    gControllerBusy = 0;
    ControllerMgmt::getInstance();
    ControllerMgmtRegistration::registerAll();
}

CpControllerMgmt* CpControllerMgmt::getInstance() {
    static CpControllerMgmt instance;
    return &instance;
}

void CpControllerMgmt::discoverControllers() {
    if (!identities)
        identities = ControllerMgmt::getInstance()->discover();
}

Controller* CpControllerMgmt::findController(uint8_t number, ArrayList<Controller*>* list) {
    if (!list)
        return nullptr;
    for (uint16_t i = 0; i < list->getCount(); ++i) {
        Controller* c = list->get(i);
        if (c && c->getControllerId() && c->getControllerId()->getIndex() == number)
            return c;
    }
    return nullptr;
}

bool CpControllerMgmt::passesOemQuery(Controller* controller) {
    if (isHbaType(controller->getControllerId()))
        return true;
    uint8_t info[kOemInfoSize];
    memset(info, 0, sizeof(info));
    DcmdQmxDpParams params(kOemInfoOpcode, 0, 0, 0, info, sizeof(info), 0, 0);
    params.setFromFirmware(true); // a busy controller answers 250 here
    uint32_t status = controller->execute(&params);
    if (status == kOemQueryBusy)
        gControllerBusy = 1;
    if (status != 0 && status != kOemQueryBusy && status != kOemQueryKept)
        return false;
    if (info[0] == 3)
        gOemWording = 1;
    return true;
}

Controller* CpControllerMgmt::createUsableController(ControllerId* id) {
    Controller* controller = ControllerMgmt::getInstance()->createController(id);
    if (controller && !passesOemQuery(controller)) {
        delete controller;
        controller = nullptr;
    }
    return controller;
}

void CpControllerMgmt::keepNumbered(ControllerId* id, uint8_t number, Controller* controller) {
    id->setIndex(number);
    if (!controller)
        return;
    if (!controllers)
        controllers = new ArrayList<Controller*>(4);
    controllers->add(controller);
}

ControllerId* CpControllerMgmt::findUnavailable(uint8_t number) {
    for (uint16_t i = 0; identities && i < identities->getCount(); ++i) {
        ControllerId* id = identities->get(i);
        if (id->getIndex() == number)
            return findController(number, controllers) ? nullptr : id;
    }
    return nullptr;
}

CpController* CpControllerMgmt::getCpController(ParsedObject* command) {
    uint8_t number = command->getControllerId();
    uint16_t token = command->getTokenId();
    bool legacyCommand = !gNewSyntaxMode;
    if (number == kNoController)
        return new CpController(nullptr, command);

    Controller* found = controllers ? findController(number, controllers) : nullptr;
    ControllerId* unavailable = found ? nullptr : findUnavailable(number);
    if (!found && !unavailable) {
        if (!identities)
            discoverControllers();
        if (!identities) {
            if (isHelpOrVersion(token, false))
                return new CpController(nullptr, command);
            if (ControllerMgmt::isControllerListUnreadable())
                return nullptr; // the controller loop says why
            if (legacyCommand) {
                printf("ERROR:Could not detect controller.\n");
                CtMessage::print(0x30002);
            }
            return nullptr;
        }
        // Numbering resumes after the last identity that already has a number.
        int start = 0;
        int lastNumber = -1;
        for (int i = identities->getCount() - 1; i >= 0; --i) {
            uint8_t index = identities->get(static_cast<uint16_t>(i))->getIndex();
            if (index != kUnnumberedIndex) {
                lastNumber = index;
                start = i + 1;
                break;
            }
        }
        if (start >= identities->getCount())
            return nullptr;
        // Every identity takes a number, also one whose controller cannot be
        // used: the numbers of the others must not move.
        for (int i = start; i < identities->getCount() && !found && !unavailable; ++i) {
            ControllerId* id = identities->get(static_cast<uint16_t>(i));
            Controller* controller = createUsableController(id);
            uint8_t next = static_cast<uint8_t>(lastNumber + 1);
            lastNumber = next;
            keepNumbered(id, next, controller);
            if (next == number) {
                found = controller;
                unavailable = controller ? nullptr : id;
            }
        }
        if (!found && !unavailable) {
            if (isHelpOrVersion(token, false))
                return new CpController(nullptr, command);
            if (legacyCommand)
                CtMessage::print(0x30003);
            return nullptr;
        }
    }
    if (unavailable) {
        if (isHelpOrVersion(token, false))
            return new CpController(nullptr, command);
        return new UnavailableCpController(unavailable, command);
    }
    CpController* wrapper = CpControllerFactory::getInstance()->create(found, command);
    if (!wrapper)
        CtMessage::print(0x30004);
    return wrapper;
}

ArrayList<CpController*>* CpControllerMgmt::getAllControllers(ParsedObject* command) {
    if (!identities || identities->getCount() == 0 || identities->get(0)->getIndex() == kUnnumberedIndex) {
        discoverControllers();
        if (!identities || identities->getCount() == 0)
            return nullptr;
        // All controllers first, then the OEM queries, then the numbers: one
        // for every identity, with or without a controller that can be used.
        const uint16_t count = identities->getCount();
        Controller** created = new (std::nothrow) Controller*[count]();
        if (!created)
            return nullptr;
        for (uint16_t i = 0; i < count; ++i)
            created[i] = ControllerMgmt::getInstance()->createController(identities->get(i));
        for (uint16_t i = 0; i < count; ++i) {
            if (created[i] && !passesOemQuery(created[i])) {
                delete created[i];
                created[i] = nullptr;
            }
        }
        for (uint16_t i = 0; i < count; ++i)
            keepNumbered(identities->get(i), static_cast<uint8_t>(i), created[i]);
        delete[] created;
    }

    // The numbered identities in order; the controllers list follows the same
    // order, so each controller is met where its identity is.
    ArrayList<CpController*>* wrappers = new ArrayList<CpController*>(4);
    uint16_t nextController = 0;
    for (uint16_t i = 0; i < identities->getCount(); ++i) {
        ControllerId* id = identities->get(i);
        if (id->getIndex() == kUnnumberedIndex)
            break;
        Controller* controller = nullptr;
        if (controllers && nextController < controllers->getCount() &&
            controllers->get(nextController)->getControllerId() == id)
            controller = controllers->get(nextController++);
        ParsedObject* copy =
            command->isNewSyntax() ? new CmdObject(*static_cast<CmdObject*>(command), 0) : command->create();
        CpController* wrapper = nullptr;
        if (copy) {
            copy->setControllerId(id->getIndex());
            if (controller)
                wrapper = CpControllerFactory::getInstance()->create(controller, copy);
            else
                wrapper = new UnavailableCpController(id, copy);
            if (!wrapper)
                delete copy;
        }
        if (!wrapper) {
            for (uint16_t k = 0; k < wrappers->getCount(); ++k)
                delete wrappers->get(k);
            delete wrappers;
            return nullptr;
        }
        wrappers->add(wrapper);
    }
    return wrappers;
}

int CpControllerMgmt::process(ArrayList<ParsedObject*>* commands) {
    TrevokManager* manager = TrevokManager::getInstance();
    int status = 0;
    uint16_t count = commands ? commands->getCount() : 0;
    setReplyCounters(count);

    for (uint16_t c = 0; c < count; ++c) {
        ParsedObject* command = commands->get(c);
        bool newSyntax = gNewSyntaxMode != 0;
        uint8_t number = command->getControllerId();
        ArrayList<CpController*>* wrappers = nullptr;

        if (number == kAllControllers) {
            wrappers = getAllControllers(command);
            if (!wrappers) {
                if (isHelpOrVersion(command->getTokenId(), true)) {
                    wrappers = new ArrayList<CpController*>(1);
                    wrappers->add(new CpController(nullptr, command));
                } else if (ControllerMgmt::isControllerListUnreadable()) {
                    status = refuseUnnumbered(number, newSyntax);
                    delete command;
                    if (!newSyntax)
                        break;
                    continue;
                } else if (!newSyntax) {
                    status = -1;
                    break;
                } else {
                    manager->printCommandStatus(-1, "No Controller found", kAllControllers);
                    delete command;
                    continue;
                }
            } else {
                delete command; // each wrapper owns a copy; the options are shared
            }
            setReplyCounters(wrappers->getCount());
        } else {
            CpController* wrapper = getCpController(command);
            if (!wrapper && ControllerMgmt::isControllerListUnreadable()) {
                status = refuseUnnumbered(number, newSyntax);
                delete command;
                if (!newSyntax)
                    break;
                continue;
            }
            if (!wrapper && !gControllerBusy) {
                if (newSyntax) {
                    char text[64];
                    snprintf(text, sizeof(text), "Controller %d not found", number);
                    manager->printCommandStatus(-1, text, number);
                    delete command;
                    continue;
                }
                CtMessage::print(0x30005);
                delete command;
                status = -1;
                break;
            }
            if (!wrapper)
                delete command;
            wrappers = new ArrayList<CpController*>(1);
            wrappers->add(wrapper);
        }

        for (uint16_t w = 0; w < wrappers->getCount(); ++w) {
            CpController* wrapper = wrappers->get(w);
            if (!wrapper)
                continue;
            Controller* controller = wrapper->getController();
            registerVersionProcessor();
            if (controller && isHbaType(controller->getControllerId()))
                registerHbaProcessors();
            else
                registerRaidProcessors();

            uint8_t wrapperNumber = wrapper->getCommand() ? wrapper->getCommand()->getControllerId() : number;
            uint8_t replyNumber = number == kAllControllers ? kAllControllers : wrapperNumber;
            status = wrapper->process();
            delete wrapper;
            if (status == kStatusControllerBusy) {
                if (newSyntax) {
                    manager->printCommandStatus(-1, "At least one controller is busy, try after some time",
                                                replyNumber);
                    continue;
                }
                CtMessage::print(1, "At least one controller is busy, try after some time ");
                status = -1;
                break;
            }
            if (status == -1) {
                if (newSyntax) {
                    manager->printCommandStatus(-1, "Incomplete configuration data received", replyNumber);
                    continue;
                }
                CtMessage::print(1, "Incomplete configuration data received");
                break;
            }
            if (status != 0 && !newSyntax)
                break;
        }
        json::Writer::endCommandOutput();
        delete wrappers;
    }
    delete commands;
    // A JSON run always answers with one document, also when a command wrote
    // fewer replies than counted or none at all.
    json::Writer::finishDocument(getOutputMode() == 1 && gNewSyntaxMode != 0);

    int exitStatus = exitLibraries();
    if (exitStatus != 0)
        return exitStatus;
    releaseControllers();
    return status;
}

int CpControllerMgmt::refuseUnnumbered(uint8_t number, bool newSyntax) {
    if (!newSyntax) {
        CtMessage::print(1, kControllerListUnreadableText);
        return kStatusFailure;
    }
    TrevokManager::getInstance()->printCommandStatus(-1, kControllerListUnreadableText, number);
    return kStatusCommandFailed;
}

int CpControllerMgmt::exitLibraries() {
    static const struct {
        uint8_t type;
        const char* failure;
    } hbaLibraries[] = {
        {15, "Failed to Exit From Pellix IT Library.\n"},
        {16, "Failed to Exit From Pellix IR3 Library.\n"},
    };
    for (const auto& library : hbaLibraries) {
        PellixItDp* provider = PellixItDp::getInstance(library.type);
        if (!provider || !provider->isInitialised())
            continue;
        QV_LIB_CMD_PARAM record;
        memset(&record, 0, sizeof(record));
        record.cmdType = QV_SYSTEM_CMD_TYPE;
        record.cmd = QV_EXIT_LIB;
        uint32_t result = provider->processLibCommand(&record);
        if (result != 0) {
            CtMessage::print(1, library.failure);
            return static_cast<int>(result);
        }
    }
    PellixQmxDp* raid = PellixQmxDp::getInstance();
    if (!raid)
        return -1;
    int result = raid->unloadLibrary();
    if (result != 0) {
        CtMessage::print(1, "Failed to Exit From Pellix HX Library.\n");
        return result;
    }
    return 0;
}

void CpControllerMgmt::releaseControllers() {
    RaidManager::releaseAll();
    if (controllers) {
        for (uint16_t i = 0; i < controllers->getCount(); ++i)
            delete controllers->get(i);
        delete controllers;
        controllers = nullptr;
    }
    if (identities) {
        for (uint16_t i = 0; i < identities->getCount(); ++i)
            delete identities->get(i);
        delete identities;
        identities = nullptr;
    }
}
