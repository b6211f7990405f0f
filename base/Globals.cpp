#include "base/Globals.h"

uint8_t gHelpMode = 0;
uint8_t gAllControllers = 0;
uint8_t gDownloadCommand = 0;
uint8_t gEraseCommand = 0;
uint8_t gSetGetCommand = 0;
uint8_t gHxOnly = 0;
uint8_t gControllerBusy = 0;
uint8_t gOemWording = 0;
uint8_t gNewSyntaxMode = 0;
