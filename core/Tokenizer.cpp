/*
 * Parses a line into tokens that the tokenizer owns; when that yields none, it parses the help
 * line into the same command and notes the fallback.
 */
#include "core/ParseResults.h"
#include "grammar/ParseDriver.h"

// The internal help line: its parse yields the general help request.
static const char kHelpLine[] = "pleh ? ";

Tokenizer::~Tokenizer() {
    deleteTokens();
}

void Tokenizer::deleteTokens() {
    if (!tokens)
        return;
    for (uint16_t i = 0; i < tokens->getCount(); ++i)
        delete tokens->get(i);
    delete tokens;
    tokens = nullptr;
}

ArrayList<Token*>* Tokenizer::tokenize(const std::string& line, CmdObject* command) {
    // Frees the previous list, so pointers from an earlier call become invalid.
    deleteTokens();
    tokens = parseCommandLine(line.c_str(), command);
    if (!tokens) {
        usedFallback = 1;
        tokens = parseCommandLine(kHelpLine, command);
    }
    return tokens;
}
