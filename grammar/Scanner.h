// The command-line scanner: one call per token, three start conditions (first
// word, command words, raw value), keyword lookup in the table of the current
// mode. While scanning it also fills gTokenList with a Token for every token it
// returns except TOKEN_UNKNOWN, for the passes that read the token list later.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "base/ParseResults.h"

#ifndef YY_TYPEDEF_YY_SCANNER_T
#define YY_TYPEDEF_YY_SCANNER_T
typedef void* yyscan_t;
#endif

// Process-wide scanner state: zero at start, never reset between passes or lines.
extern uint16_t gKeywordContext;    // context of keyword lookups
extern uint8_t gValueMayBeKeyword;  // the next raw value is first tried as a keyword
extern uint8_t gValueAfterEqual;    // a value keyword was seen: '=' or ':' opens a raw value
extern uint8_t gValueOpenedByEqual; // the current raw value was opened by '=' or ':'
extern uint8_t gMirrorSeen;         // TOKEN_MIRROR was scanned
// The token list of the current pass (created by setScanInput).
extern ArrayList<Token*>* gTokenList;

// Makes the line the scanner input and creates a new, empty gTokenList.
void setScanInput(const char* line);
// The scanner's input source: copies up to max bytes of the rest of the line.
int readScanInput(char* buffer, int max);

// A scanner state for one pass, in the first-word condition; 0 on success.
int createScanner(yyscan_t* scanner);
void releaseScanner(yyscan_t scanner);
// The next token code (0 at the end of the input); *value receives the token's
// text, which stays valid until releaseSemanticTexts.
int scanNextToken(char** value, yyscan_t scanner);

// Semantic texts of one pass (the scanner's and those that grammar actions pass
// up): copies that live until the pass ends.
char* keepSemanticText(const char* text);
void releaseSemanticTexts();

// In-place trimming by isspace; skipLeadingDash returns the text after one '-'.
void trimRight(char* text);
void trimLeft(char* text);
char* skipLeadingDash(char* text);
