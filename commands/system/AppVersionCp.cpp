#include "commands/system/AppVersionCp.h"

#include "help/ToolName.h"
#include "output/CtPrint.h"

int AppVersionCp::runCommand(CpController*, ParsedObject* command) {
    if (!command)
        return -1;
    CtPrint::printText(versionBanner());
    return 0;
}

int AppVersionCp::process(CommandContext&) {
    CtPrint::printText(versionBanner());
    return 0;
}
