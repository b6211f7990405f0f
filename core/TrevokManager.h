// The command-line manager: normalises and parses a command line, turns it into
// one command per addressed controller and runs the controller loop.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"

class CmdObject;
class Token;

class TrevokManager {
public:
    static TrevokManager* getInstance();
    virtual ~TrevokManager() {}

    // Puts blanks into the object path and, in help mode, replaces object numbers by x.
    int normalizeCommandLine(const char* line, std::string& out);
    // Parses and runs the line; command may be null. The status of the run.
    int executeCommand(const std::string& line, CmdObject* command);
    // Applies the global output and logging options of the token list; 0, or -1
    // when an option is followed by a token of the wrong kind.
    int processGlobalOptions(ArrayList<Token*>* tokens);
    bool isNewSyntaxCommand() const { return newSyntaxCommandRan != 0; }
    // Writes one stand-alone status reply; always 0.
    int printCommandStatus(int status, const std::string& description, uint8_t controller);

private:
    TrevokManager() : newSyntaxCommandRan(0) {}
    int runLegacyLine(ArrayList<Token*>* tokens);
    uint8_t newSyntaxCommandRan;
};

// Placed first on main's stack: at the end of the run it clears the list of
// vendor and device ids of the controller management.
class TrevokCleaner {
public:
    virtual ~TrevokCleaner();
};

// The whole run: argument rewriting, settings, joining, help mode, normalisation
// and execution; the exit status.
int runKelvane(int argc, char** argv);
