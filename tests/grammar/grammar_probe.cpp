// Test-only: shows what the scanner and the parse driver make of command lines.
//   grammar_probe parse LINE...        parses each line in turn (one process, so
//                                      the scanner state carries over) and prints
//                                      the accepting pass, the command and its options
//   grammar_probe parse-each LINE...   the same for each line in a child process of
//                                      its own, so every line meets the state of a
//                                      fresh run as the tool's one parse does; one
//                                      program start for any number of lines
//   grammar_probe scan legacy|new LINE prints every token the scanner returns and
//                                      then the token list
// Error messages of the parse appear where the parser prints them.
#include <sys/wait.h>
#include <unistd.h>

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

// Each line in a forked child: the parser keeps per-run state in globals, so a
// line parsed after another in one process can read differently. A child ends
// without the exit-time work (the leak check of each line is the family
// tests' job); the first child that fails ends the run with its status.
int parseEachLine(int count, char** lines) {
    for (int i = 0; i < count; ++i) {
        std::fflush(stdout);
        pid_t child = fork();
        if (child < 0)
            return 3;
        if (child == 0) {
            int status = parseLines(1, lines + i);
            std::fflush(stdout);
            _exit(status);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child)
            return 3;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
    if (argc >= 2 && std::strcmp(argv[1], "parse-each") == 0)
        return parseEachLine(argc - 2, argv + 2);
    if (argc == 4 && std::strcmp(argv[1], "scan") == 0)
        return scanLine(argv[2], argv[3]);
    std::fprintf(stderr, "usage: grammar_probe parse|parse-each LINE... | scan legacy|new LINE\n");
    return 2;
}
