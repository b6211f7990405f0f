// What the scanner's rules do with a match (used by Scanner.l). Each action
// returns the token code to return, or kScanSkip to go on scanning, and sets
// *next to the start condition to switch to, or kScanKeepCondition.
#pragma once

enum {
    kScanFirstWord = 0, // start condition: first word of a command
    kScanWords = 1,     // start condition: command words
    kScanRawValue = 2,  // start condition: raw value
    kScanKeepCondition = -1,
    kScanSkip = -1
};

int scanFirstWordAction(const char* text, char** value, int* next);
int scanKeywordAction(const char* text, char** value, int* next);
// '=' or ':' (code TOKEN_EQUAL or TOKEN_COLON).
int scanEqualAction(int code, const char* text, char** value, int* next);
int scanRawValueAction(const char* text, char** value, int* next);
// A digit run: TOKEN_NUMBER, or TOKEN_UNKNOWN at 2147483647 and above.
int scanNumberAction(const char* text, char** value);
// A decimal number: TOKEN_DEC_NUMBER, or TOKEN_UNKNOWN when the digits before the
// point reach 2147483647.
int scanDecimalAction(const char* text, char** value);
// Tokens whose entry and text are the match without surrounding blanks.
int scanTrimmedAction(int code, const char* text, char** value);
// Tokens that only new-syntax mode returns (comma, slash): skipped in legacy mode.
int scanNewSyntaxOnlyAction(int code, const char* text, char** value);
// A punctuation run: TOKEN_UNKNOWN in new-syntax mode, skipped in legacy mode.
int scanPunctuationAction(const char* text, char** value);
// A bracketed list: the text between the brackets without surrounding blanks.
int scanBracketListAction(int code, const char* text, char** value);
// Double-quoted text: the characters between the quotes, unchanged.
int scanQuotedAction(const char* text, char** value);
// A newline among command words: back to the first-word condition.
void scanNewlineAction();
