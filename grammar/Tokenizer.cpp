#include "grammar/Tokenizer.h"
#include "grammar/ParseDriver.h"

// The internal help line: its parse yields the general help request.
static const char kHelpLine[] = "pleh ? ";

Tokenizer::~Tokenizer() {
    deleteTokens();
}

void Tokenizer::deleteTokens() {
    deleteTokenList(tokens);
    tokens = nullptr;
}

ArrayList<Token*>* Tokenizer::tokenize(const std::string& line, CmdObject* command) {
    deleteTokens();
    tokens = parseCommandLine(line.c_str(), command);
    if (!tokens) {
        usedFallback = 1;
        tokens = parseCommandLine(kHelpLine, command);
    }
    return tokens;
}
