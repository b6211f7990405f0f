// Process-wide flags of the command core. Each is 0 at start and is only ever set to 1.
#pragma once
#include <cstdint>

extern uint8_t gHelpMode;        // the line asks for help
extern uint8_t gAllControllers;  // the command addresses every controller (/call)
extern uint8_t gDownloadCommand; // a download command: accept adapters waiting for firmware
extern uint8_t gEraseCommand;    // a flash-erase command
extern uint8_t gSetGetCommand;   // a set or get command
extern uint8_t gHxOnly;          // the keyword that limits discovery to RAID controllers
extern uint8_t gControllerBusy;  // a controller answered busy during its pre-checks
extern uint8_t gOemWording;      // OEM wording of objects and firmware status texts
extern uint8_t gNewSyntaxMode;   // the scanner and parsers work in new-syntax mode
