#include "commands/system/AppVersionCp.h"

#include "base/ParseResults.h"
#include "base/Version.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "help/ToolName.h"
#include "output/CtMessage.h"
#include "output/CtPrint.h"
#include "output/DebugLog.h"

CommandProcessor* AppVersionCp::createInstance(uint16_t) {
    return new AppVersionCp();
}

ArrayList<unsigned short>* AppVersionCp::getCpIds() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (ids) {
        ids->add(legacy::TOKEN_APPVERSION);
        ids->add(TOKEN_HELP);
        ids->add(TOKEN_HELP_SHT);
        ids->add(TOKEN_Q_MARK);
    }
    return ids;
}

int AppVersionCp::process(CpController*, ParsedObject* command) {
    if (!command)
        return -1;
    CtPrint::printText(versionBanner());
    return 0;
}
