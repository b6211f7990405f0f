#include "grammar/ParseDriver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/Globals.h"
#include "grammar/TokenCodes.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/SizeFormat.h"

CmdObject* gCurrentCmdObject = nullptr;
KeyValueList* gOptionList = nullptr;

namespace {

char gIntText[16];
char gSectorsText[32];

// A failed pass leaves no token list.
void dropTokenList() {
    deleteTokenList(gTokenList);
    gTokenList = nullptr;
}

// One pass over the line; a pass that fails leaves no token list.
int runPass(const char* line, int (*parse)(yyscan_t)) {
    setScanInput(line);
    yyscan_t scanner = nullptr;
    if (createScanner(&scanner) != 0) {
        dropTokenList();
        return 2;
    }
    int result = parse(scanner);
    if (result != 0)
        dropTokenList();
    releaseScanner(scanner);
    releaseSemanticTexts();
    return result;
}

} // namespace

ArrayList<Token*>* parseCommandLine(const char* line, CmdObject* cmd) {
    DebugScope scope("parseCommandLine");
    if (!line)
        line = "";
    // Without a command the actions still need one to work on; it is thrown away.
    CmdObject scratch;
    gCurrentCmdObject = cmd ? cmd : &scratch;
    if (runPass(line, parseLegacySyntax) != 0) {
        gNewSyntaxMode = 1;
        runPass(line, parseNewSyntax);
    }
    if (!cmd) {
        KeyValueList* options = scratch.getKeyValueList();
        for (KeyValueList::Iterator it = options->begin(); !it.isEnd(); it.next())
            delete *it;
        gOptionList = nullptr;
    }
    gCurrentCmdObject = cmd;
    return gTokenList;
}

void reportSyntaxError(yyscan_t, const char* message) {
    CtMessage::print(1, "\n");
    CtMessage::print(1, message);
    CtMessage::print(1, "\n\n");
}

const char* intToText(int n) {
    return intToTextInto(n, gIntText);
}

char* intToTextInto(int n, char* buffer) {
    std::snprintf(buffer, 12, "%d", n);
    return buffer;
}

const char* sizeToSectorsText(const char* text, uint16_t unitToken) {
    int16_t unit = 0;
    if (unitToken == TOKEN_SZ_GB)
        unit = 1;
    else if (unitToken == TOKEN_SZ_TB)
        unit = 2;
    // The whole part is converted in 32 bits: a larger one is no size (it would
    // wrap into a negative count on one build and saturate on the other).
    errno = 0;
    long whole = std::strtol(text, nullptr, 10);
    if (errno == ERANGE || whole < 0 || whole >= 2147483647L)
        return nullptr;
    uint64_t wholePart = 0;
    uint32_t thousandths = 0;
    parseDecimal(text, &wholePart, &thousandths);
    uint64_t sectors = 0;
    sizeToSectors(unit, wholePart, thousandths, thousandths != 0, &sectors);
    std::snprintf(gSectorsText, sizeof(gSectorsText), "%lld", static_cast<long long>(sectors));
    return gSectorsText;
}
