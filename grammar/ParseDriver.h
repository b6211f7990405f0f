// The parse driver: tries the legacy grammar, then the new one; the syntax-error
// report and the conversions that the grammar actions use.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "base/ParseResults.h"
#include "grammar/Scanner.h"

// The command the driver fills and its option list (fetched by the first action
// of every new-syntax parse).
extern CmdObject* gCurrentCmdObject;
extern KeyValueList* gOptionList;

// The token list of the pass that accepted the line, or null when neither did.
// The list and its tokens belong to the caller. Whatever a failed new-syntax pass
// stored in cmd stays there.
ArrayList<Token*>* parseCommandLine(const char* line, CmdObject* cmd);

// One pass each: 0 accepted, 1 syntax error (or a failed check), 2 stack
// exhausted; the legacy pass gives -1 when the line is no legacy line at its
// first token.
int parseLegacySyntax(yyscan_t scanner);
int parseNewSyntax(yyscan_t scanner);

// Prints a new-syntax error message: a blank line, the message, two newlines.
void reportSyntaxError(yyscan_t scanner, const char* message);

// "%d" of n in a static buffer that the next call overwrites.
const char* intToText(int n);
// "%d" of n into the caller's buffer (at least 12 bytes); returns the buffer.
char* intToTextInto(int n, char* buffer);
// A size (TOKEN_NUMBER or TOKEN_DEC_NUMBER text) in the unit of TOKEN_SZ_MB,
// TOKEN_SZ_GB or TOKEN_SZ_TB (any other token: megabytes) as the decimal text of
// a count of 512-byte sectors, in a static buffer that the next call overwrites.
// Null for a size whose whole part does not fit in 31 bits.
const char* sizeToSectorsText(const char* text, uint16_t unitToken);

// The name under which each parser declares the symbol that a token code maps to
// ("$end"-like names are the generator's own), or null for an undefined code.
const char* newGrammarDeclaredName(unsigned code);
const char* legacyGrammarDeclaredName(unsigned code);
