// Test-only: shows what the scanner and the parse driver make of command lines.
//   grammar_probe parse LINE...        parses each line in turn (one process, so
//                                      the scanner state carries over) and prints
//                                      the accepting pass, the command and its options
//   grammar_probe parse-fresh LINE...  the same, but each line from the per-line
//                                      state a fresh run starts with: any number
//                                      of lines read as separate runs would, in one
//                                      program start
//   grammar_probe scan legacy|new LINE prints every token the scanner returns and
//                                      then the token list
// Error messages of the parse appear where the parser prints them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "grammar/ParseDriver.h"
#include "grammar/Scanner.h"
#include "output/CtPrint.h"
#include "output/DebugLog.h"

// Scanner state of ScannerActions.cpp that no header declares.
extern uint8_t gValueAfterEqual;
extern uint8_t gValueOpenedByEqual;

namespace {

void printTokenList(ArrayList<Token*>* tokens) {
    if (!tokens)
        return;
    for (uint16_t i = 0; i < tokens->getCount(); ++i) {
        Token* token = tokens->get(i);
        const TokenValue* value = token->getValue();
        bool number = dynamic_cast<const TokenValueInt*>(value) != nullptr;
        std::printf("list %u%s:%s\n", token->getCode(), number ? "#" : "",
                    value ? value->toString().c_str() : "");
    }
}

void deleteTokens(ArrayList<Token*>* tokens) {
    if (!tokens)
        return;
    for (uint16_t i = 0; i < tokens->getCount(); ++i)
        delete tokens->get(i);
    delete tokens;
}

int parseLines(int count, char** lines) {
    for (int i = 0; i < count; ++i) {
        CmdObject command;
        ArrayList<Token*>* tokens = parseCommandLine(lines[i], &command);
        std::fflush(stdout);
        const char* pass = !tokens ? "none" : command.isNewSyntax() ? "new" : "legacy";
        std::printf("pass: %s\n", pass);
        std::printf("cmd: %u\nsub: %u\ntype: %u\noutput: %u\npage: %u\n", command.getTokenId(),
                    command.getSubTokenId(), command.getObjectType(), command.getOutputMode(),
                    command.getPageLength());
        KeyValueList* options = command.getKeyValueList();
        for (KeyValueList::Iterator it = options->begin(); !it.isEnd(); it.next()) {
            std::printf("opt %u:%s\n", (*it)->getKeyId(), (*it)->getValueCStr());
            delete *it;
        }
        printTokenList(tokens);
        deleteTokens(tokens);
    }
    return 0;
}

// The globals of one parse that a fresh run starts with at their initial
// values; the parse functions leave them as the last line set them.
void resetLineState() {
    gHelpMode = 0;
    gAllControllers = 0;
    gDownloadCommand = 0;
    gEraseCommand = 0;
    gSetGetCommand = 0;
    gHxOnly = 0;
    gNewSyntaxMode = 0;
    gKeywordContext = 0;
    gValueMayBeKeyword = 0;
    gValueAfterEqual = 0;
    gValueOpenedByEqual = 0;
    gMirrorSeen = 0;
}

int parseFreshLines(int count, char** lines) {
    for (int i = 0; i < count; ++i) {
        resetLineState();
        parseLines(1, lines + i);
    }
    return 0;
}

int scanLine(const char* mode, const char* line) {
    gNewSyntaxMode = std::strcmp(mode, "new") == 0 ? 1 : 0;
    setScanInput(line);
    yyscan_t scanner = nullptr;
    if (createScanner(&scanner) != 0)
        return 1;
    char* value = nullptr;
    int code;
    while ((code = scanNextToken(&value, scanner)) > 0)
        std::printf("token %d:%s\n", code, value);
    std::fflush(stdout);
    releaseScanner(scanner);
    releaseSemanticTexts();
    printTokenList(gTokenList);
    deleteTokens(gTokenList);
    gTokenList = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The debug log as the tool sets it up (settings of the working directory);
    // messages go to the console only.
    DebugLogConfig::getInstance();
    CtPrint::getInstance()->setMode(kCtPrintConsole);
    if (argc >= 2 && std::strcmp(argv[1], "parse") == 0)
        return parseLines(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "parse-fresh") == 0)
        return parseFreshLines(argc - 2, argv + 2);
    if (argc == 4 && std::strcmp(argv[1], "scan") == 0)
        return scanLine(argv[2], argv[3]);
    std::fprintf(stderr, "usage: grammar_probe parse|parse-fresh LINE... | scan legacy|new LINE\n");
    return 2;
}
