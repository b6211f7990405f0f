/*
 * Takes a run from its raw arguments to an exit status. The arguments are joined, the object path
 * is spaced out, the line is parsed, and a list of commands goes to CpControllerMgmt, with a copy
 * for each addressed controller; old-syntax lines branch off after parsing. The steps also share
 * globals such as gHelpMode and gAllControllers, the output sink and the printer's mode bits, so
 * their order matters: help mode is settled before normalising, and output routing before the
 * commands run.
 */
#include "core/TrevokManager.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/Version.h"
#include "core/CpControllerMgmt.h"
#include "grammar/LegacyParser.h"
#include "grammar/TokenCodes.h"
#include "grammar/Tokenizer.h"
#include "output/CtMessage.h"
#include "output/CtPrint.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Loggers.h"
#include "output/OutputMode.h"
#include "output/OutputSink.h"
#include "output/UserFile.h"
#include "transport/ControllerMgmt.h"
#include "transport/System.h"

namespace {
const char kHelpLine[] = "pleh ? ";

bool isObjectLetter(char c) {
    // c is tested first because strchr also finds the terminating zero of its string; the cast is
    // needed because toupper is undefined for negative char values.
    return c && strchr("CDEFPSV", toupper(static_cast<unsigned char>(c))) != nullptr;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The output option J can only be the last word of a line.
bool endsInJsonOption(const std::string& line) {
    // Trailing blanks are skipped because runKelvane leaves one behind the last argument. In "show
    // J " the last word starts and ends at index 5, so it is a single letter; in "showJ" it runs
    // from 0 to 4 and is refused.
    size_t end = line.find_last_not_of(' ');
    if (end == std::string::npos)
        return false;
    size_t start = line.find_last_of(' ', end);
    start = start == std::string::npos ? 0 : start + 1;
    return end == start && (line[start] == 'J' || line[start] == 'j');
}

// The parser's message without the blank lines around it.
std::string messageText(const std::string& printed) {
    size_t first = printed.find_first_not_of('\n');
    if (first == std::string::npos)
        return std::string();
    size_t last = printed.find_last_not_of('\n');
    return printed.substr(first, last - first + 1);
}

void setPrintModeBits(uint8_t set, uint8_t clear) {
    CtPrint* printer = CtPrint::getInstance();
    printer->setMode(static_cast<uint8_t>((printer->getMode() | set) & ~clear));
}
} // namespace

TrevokManager* TrevokManager::getInstance() {
    static TrevokManager instance;
    return &instance;
}

TrevokCleaner::~TrevokCleaner() {
    ControllerMgmt::getInstance()->clearVendorDeviceIds();
}

// Copies the line in one pass and adds blanks so that the parts of the object path become separate
// words: "/c0/v1 show" becomes "/ c 0/ v 1 show". In help mode a run of digits in the path becomes
// one x instead, so "/c0/v12 show help" becomes "/ cx/ vx show help". The path ends at the first
// blank; letters and digits behind it are copied as they are. A null line gives an empty result.
int TrevokManager::normalizeCommandLine(const char* line, std::string& out) {
    out.clear();
    if (!line)
        return 0;
    // With this option the line is copied untouched; blanks put behind slashes would split a path
    // in it.
    if (strstr(line, " -f ")) {
        out = line;
        return 0;
    }
    bool equalSeen = false, blankSeen = false, slashSeen = false;
    long lastReplaced = -1;
    for (long i = 0; line[i]; ++i) {
        char c = line[i];
        if (c == ' ') {
            blankSeen = true;
            out += c;
        } else if (c == '/' || c == '\\') {
            out += c;
            // Behind an equal sign slashes get no blank, so a value such as file=/tmp/a stays one
            // word.
            if (!equalSeen)
                out += ' ';
            slashSeen = true;
        } else if (isObjectLetter(c)) {
            out += c;
            if (!blankSeen && slashSeen && isDigit(line[i + 1]) && !gHelpMode)
                out += ' ';
        } else if (isDigit(c) && gHelpMode && !blankSeen && slashSeen) {
            // In v12 the 1 writes an x and is remembered; the 2 directly follows it and writes
            // nothing.
            if (lastReplaced != i - 1)
                out += 'x';
            lastReplaced = i;
        } else {
            if (c == '=')
                equalSeen = true;
            out += c;
        }
    }
    return 0;
}

// Marks each option it knows, and the operands it takes, as consumed. Advancing i over an operand
// keeps the loop from visiting it as an option. A wrong operand sets the result to -1, but the
// loop goes on and later options still take effect.
int TrevokManager::processGlobalOptions(ArrayList<Token*>* tokens) {
    if (!tokens)
        return 0;
    int result = 0;
    CtPrint* printer = CtPrint::getInstance();
    uint16_t count = tokens->getCount();
    // Answers -1 behind the end of the list, so looking ahead needs no bounds test, and a negative
    // code means the option came last. intAt has no such test and relies on a codeAt check before
    // it.
    auto codeAt = [&](uint16_t i) -> int { return i < count ? tokens->get(i)->getCode() : -1; };
    auto intAt = [&](uint16_t i) -> int {
        TokenValue* v = tokens->get(i)->getValue();
        return v ? atoi(v->toString().c_str()) : 0;
    };
    for (uint16_t i = 0; i < count; ++i) {
        Token* token = tokens->get(i);
        switch (token->getCode()) {
        case TOKEN_PAGE:
        case legacy::TOKEN_PAGEBRK:
            token->setConsumed(1);
            // An option that comes last sets size 24; the operands "30" and "= 30" both set 30.
            // The cast keeps the low 8 bits, so 300 would become 44.
            if (codeAt(i + 1) < 0) {
                printer->setPageSize(24);
            } else if (codeAt(i + 1) == TOKEN_NUMBER) {
                tokens->get(++i)->setConsumed(1);
                printer->setPageSize(static_cast<uint8_t>(intAt(i)));
            } else if (codeAt(i + 1) == TOKEN_EQUAL && codeAt(i + 2) == TOKEN_NUMBER) {
                tokens->get(++i)->setConsumed(1);
                tokens->get(++i)->setConsumed(1);
                printer->setPageSize(static_cast<uint8_t>(intAt(i)));
            } else {
                result = -1;
            }
            break;
        case legacy::TOKEN_SILENT:
            token->setConsumed(1);
            setPrintModeBits(0, kCtPrintConsole);
            break;
        case legacy::TOKEN_SET_LOG_LEVEL:
            token->setConsumed(1);
            if (codeAt(i + 1) == TOKEN_NUMBER) {
                tokens->get(++i)->setConsumed(1);
                setDebugLogLevel(static_cast<uint8_t>(intAt(i)));
            } else {
                result = -1;
            }
            break;
        case TOKEN_SET_LOG_FILE_NAME:
        case legacy::TOKEN_APP_LOG_FILE_NAME:
            token->setConsumed(1);
            if (codeAt(i + 1) == TOKEN_ALPHANUM_CONSTANT) {
                Token* name = tokens->get(++i);
                name->setConsumed(1);
                printer->setFileName(name->getValue() ? name->getValue()->toString() : std::string());
                setPrintModeBits(0, kCtPrintConsole);
            } else if (codeAt(i + 1) < 0) {
                setPrintModeBits(0, kCtPrintConsole);
            } else {
                result = -1;
            }
            break;
        case legacy::TOKEN_NOLOG:
            token->setConsumed(1);
            setAppLogMode(2);
            setDebugLogMode(2);
            setPrintModeBits(0, kCtPrintFile);
            break;
        case legacy::TOKEN_NEWLOGFILE:
            token->setConsumed(1);
            setAppLogMode(1);
            setDebugLogMode(1);
            break;
        default:
            break;
        }
    }
    return result;
}

// Any status but 0 reads as Failure, and an empty description as None. The controller entry is
// left out when all controllers are addressed or none is given.
int TrevokManager::printCommandStatus(int status, const std::string& description, uint8_t controller) {
    char osName[256] = "Unknown";
    System::getInstance()->getOsName(osName);
    json::Object block;
    block["CLI Version"] = json::TrivialType_T<std::string>(KELVANE_CLI_VERSION);
    block["Operating system"] = json::TrivialType_T<std::string>(osName);
    if (!gAllControllers && controller != kNoController)
        block["Controller"] = json::TrivialType_T<long>(controller);
    block["Status"] = json::TrivialType_T<std::string>(status ? "Failure" : "Success");
    block["Description"] = json::TrivialType_T<std::string>(description.empty() ? "None" : description);
    json::Object reply;
    reply["Command Status"] = block;
    json::Writer::Write(reply);
    return 0;
}

// Of the old syntax only TOKEN_APPVERSION runs; another first token gets the deprecation reply and
// -1. An empty list counts as code 0.
int TrevokManager::runLegacyLine(ArrayList<Token*>* tokens) {
    uint16_t code = tokens->getCount() ? tokens->get(0)->getCode() : 0;
    registerLegacyParsers();
    if (code != legacy::TOKEN_APPVERSION) {
        printCommandStatus(-1, "Deprecated command. Please use the new syntax.", kNoController);
        return -1;
    }
    Parser* parser = ParserFactory::getInstance()->create(code);
    if (!parser)
        return -1;
    ArrayList<ParsedObject*>* commands = parser->parse(tokens);
    delete parser;
    if (!commands) {
        CtMessage::print(0x80001);
        return -1;
    }
    return CpControllerMgmt::getInstance()->process(commands);
}

// Parses the line, applies the global options, then either runs the old-syntax path or builds a
// command list and runs that. A command made here is freed on the early returns, while one passed
// in is left to the caller there.
int TrevokManager::executeCommand(const std::string& line, CmdObject* command) {
    DebugScope scope("TrevokManager::executeCommand");
    setPrintModeBits(0, kCtPrintFile);
    newSyntaxCommandRan = 0;

    Tokenizer* tokenizer = new Tokenizer();
    if (!tokenizer)
        return -1;
    bool ownCommand = !command;
    if (!command)
        command = new CmdObject();
    if (!command) {
        delete tokenizer;
        return -1;
    }
    // A line ending in J keeps standard output for its one document from the
    // first character on: what the scanner echoes and every console line go to
    // standard error. The parser's message is kept for the document's reply.
    const bool jsonLine = endsInJsonOption(line);
    std::string parseMessages;
    if (jsonLine) {
        routeConsoleToStderr();
        CtMessage::captureInto(&parseMessages);
    }
    ArrayList<Token*>* tokens = tokenizer->tokenize(line, command);
    // The capture ends with the parse, so messages of later steps are not collected with the
    // parser's.
    CtMessage::captureInto(nullptr);
    const bool syntaxErrorInJson = jsonLine && tokenizer->hasUsedFallback() != 0;
    // After a fallback the command was parsed from the help line, so its output mode says nothing
    // about the J that was typed; a syntax error is therefore tested apart.
    if (!tokens || !command->isNewSyntax() || (!syntaxErrorInJson && command->getOutputMode() != 1))
        restoreConsole(); // J was no output option after all
    if (syntaxErrorInJson)
        getOutputSink().textOut = nullptr; // the help that follows the error is console text
    // The file bit is switched on before the global options are applied, because TOKEN_NOLOG among
    // them switches it off again.
    if (!command->isNewSyntax())
        setPrintModeBits(kCtPrintFile, 0);
    if (!tokens) {
        delete tokenizer;
        if (ownCommand)
            delete command;
        return -1;
    }
    // The tokens belong to the tokenizer, so everything that reads them runs before it is deleted;
    // usedFallback is copied out for the same reason.
    processGlobalOptions(tokens);

    if (!command->isNewSyntax()) {
        // Legacy lines run from their own parsed objects; the command stays empty.
        int result = runLegacyLine(tokens);
        delete tokenizer;
        if (ownCommand)
            delete command;
        return result;
    }

    newSyntaxCommandRan = 1;
    bool usedFallback = tokenizer->hasUsedFallback() != 0;
    delete tokenizer;

    setOutputMode(static_cast<int>(command->getOutputMode()));
    OutputSink& sink = getOutputSink();
    sink.lineCount = 0;
    sink.pageLength = command->getPageLength();

    ArrayList<ParsedObject*>* commands = new ArrayList<ParsedObject*>(4);
    KeyValueView options(command->getKeyValueList());

    if (options.count(TOKEN_LOG_FILE) > 0) {
        std::string fileName = options.get(TOKEN_LOG_FILE, 0)->getValue();
        setPrintModeBits(kCtPrintFile, 0);
        sink.fileName = fileName;
        CtPrint::getInstance()->setFileName(fileName);
        sink.toFile = 1;
        setPrintModeBits(0, kCtPrintConsole);
    }

    // Each controller number gets its own copy of the command. A line that names none, or that
    // fell back to help, runs the command itself.
    int controllerOptions = options.count(TOKEN_OBJ_CONTROLLER);
    if (controllerOptions > 0 && !usedFallback) {
        std::vector<int> absent; // numbers no controller can have
        for (int n = 0; n < controllerOptions; ++n) {
            int number;
            if (options.get(TOKEN_OBJ_CONTROLLER, 0)->getIntValue() == TOKEN_OBJ_ALL) {
                number = kAllControllers;
                gAllControllers = 1;
            } else {
                number = options.get(TOKEN_OBJ_CONTROLLER, n)->getIntValue();
            }
            // The check needs the full int, because the cast below keeps 8 bits and would turn 256
            // into controller 0. gAllControllers is set before it, so kAllControllers passes
            // whatever its value.
            if (number > kLastControllerNumber && !gAllControllers) {
                absent.push_back(number);
                continue;
            }
            commands->add(new CmdObject(*command, static_cast<uint8_t>(number)));
        }
        // Their replies come first, counted with the others' into one document.
        setReplyCounters(static_cast<uint32_t>(absent.size()) + commands->getCount());
        for (int number : absent) {
            char text[64];
            snprintf(text, sizeof(text), "Controller %d not found ", number);
            printCommandStatus(-1, text, static_cast<uint8_t>(number));
        }
        if (ownCommand)
            delete command; // the copies share its options; nothing else refers to it
    } else {
        commands->add(command);
    }

    for (uint16_t i = 0; i < commands->getCount(); ++i) {
        uint16_t token = commands->get(i)->getTokenId();
        if (token == TOKEN_DOWNLOAD) {
            gDownloadCommand = 1;
            break;
        }
        if (token == TOKEN_ERASE) {
            gEraseCommand = 1;
            break;
        }
        if (token == TOKEN_SET || token == TOKEN_GET) {
            gSetGetCommand = 1;
            break;
        }
    }

    for (uint16_t i = 0; i < commands->getCount(); ++i) {
        CmdObject* entry = static_cast<CmdObject*>(commands->get(i));
        KeyValueView view(entry->getKeyValueList());
        // The number of controller options serves as the start position, which relies on their
        // standing first in the list: with two of them the search begins at position 2.
        int first = view.count(TOKEN_OBJ_CONTROLLER);
        for (int pos = first; pos < view.size(); ++pos) {
            if (view.at(static_cast<uint32_t>(pos))->getKeyId() == TOKEN_HXONLY) {
                gHxOnly = 1;
                break;
            }
        }
    }

    int result = CpControllerMgmt::getInstance()->process(commands);
    // Output that could not reach its file is a failed run whatever the command
    // answered; a file it could not be written to whole is left as it was.
    if (sink.outputLost) {
        if (sink.file)
            sink.fileIO->close(sink.file); // what it still holds never reaches the file
        sink.file = nullptr;
        undoUserFileAppends();
    }
    // A failure status from the command itself is kept; only a 0 is replaced.
    if (result == 0 && (sink.fileRefused || sink.outputLost))
        result = kStatusFailure;
    if (syntaxErrorInJson) {
        // The line asked for JSON: the parser's message is the document's reply.
        std::string text = messageText(parseMessages);
        // The mode set earlier came from the help line, so JSON is chosen again here, with a count
        // of one for the single reply that follows.
        setOutputMode(1);
        setReplyCounters(1);
        printCommandStatus(-1, text.empty() ? "Failed to parse command." : text, kNoController);
        json::Writer::endCommandOutput();
    }
    return result;
}

int runKelvane(int argc, char** argv) {
    // Declared first, so it is destroyed last, after the other locals of the run.
    TrevokCleaner cleaner;
    std::string commandLine;
    TrevokManager* manager = TrevokManager::getInstance();

    for (int i = 0; i < argc; ++i) {
        // These spellings become h, which the help test below recognises in upper case. The
        // argument then points to a literal, so its text must not be written to.
        if (!strcasecmp(argv[i], "-HELP") || !strcasecmp(argv[i], "-h") || !strcasecmp(argv[i], "-?"))
            argv[i] = const_cast<char*>("h");
    }
    DebugLogConfig::getInstance();

    if (argc == 1) {
        manager->normalizeCommandLine(kHelpLine, commandLine);
    } else if (argc > 1) {
        std::string joined;
        bool helpAsked = false, legacyGiven = false;
        joined += argv[1];
        joined += ' ';
        // Help words count from the second argument on: "/c0 show -h" is joined as "/c0 show h "
        // and asks for help mode.
        for (int i = 2; i < argc; ++i) {
            joined += argv[i];
            joined += ' ';
            std::string upper(argv[i]);
            for (char& ch : upper)
                ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
            if (upper == "HELP" || upper == "H" || upper == "?")
                helpAsked = true;
            if (upper == "LEGACY")
                legacyGiven = true;
        }
        // This has to come before the normalising, which reads gHelpMode; the line from that
        // example then becomes "/ cx show h ".
        if (helpAsked && !legacyGiven)
            gHelpMode = 1;
        manager->normalizeCommandLine(joined.c_str(), commandLine);
    }

    int result = manager->executeCommand(commandLine, nullptr);
    // An old-syntax failure exits as 1, while a new-syntax -1 is passed on and reaches the shell
    // as 255.
    if (!manager->isNewSyntaxCommand() && result == -1)
        result = 1;
    restoreConsole();
    // The shell sees the low 8 bits only: a failure must never read as success.
    if (result != 0 && (result & 0xFF) == 0)
        result = kStatusCommandFailed;
    return result;
}
