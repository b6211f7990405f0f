// The tokenizer: turns a command line into a parsed command and its tokens.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "base/ParseResults.h"

// Runs the parse driver and owns the resulting token list.
class Tokenizer {
public:
    Tokenizer() : usedFallback(0), tokens(nullptr) {}
    virtual ~Tokenizer();
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    // Parses the line into the command; a line neither grammar accepts is replaced
    // by the internal help line, and usedFallback is set.
    ArrayList<Token*>* tokenize(const std::string& line, CmdObject* command);
    uint8_t hasUsedFallback() const { return usedFallback; }
    ArrayList<Token*>* getTokenList() const { return tokens; }

private:
    void deleteTokens();
    uint8_t usedFallback;
    ArrayList<Token*>* tokens;
};
