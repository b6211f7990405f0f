// The scanner's actions and process-wide state. The patterns are in Scanner.l.
#include "grammar/ScannerActions.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "grammar/Keywords.h"
#include "grammar/Scanner.h"
#include "grammar/TokenCodes.h"

uint16_t gKeywordContext = 0;
uint8_t gValueMayBeKeyword = 0;
uint8_t gValueAfterEqual = 0;
uint8_t gValueOpenedByEqual = 0;
uint8_t gMirrorSeen = 0;
ArrayList<Token*>* gTokenList = nullptr;

namespace {

const char* gScanInput = "";
size_t gScanCursor = 0;
std::vector<char*> gSemanticTexts;

// The largest whole number the scanner passes on is one below INT32_MAX: at
// INT32_MAX (the value an overflowing conversion also gives on the 32-bit target)
// and above, a number is no number, on every build.
const long kNumberLimit = 2147483647L;

void appendToken(int code, const std::string& text) {
    if (!gTokenList)
        return;
    TokenValue* value = nullptr;
    if (code == TOKEN_NUMBER)
        value = new TokenValueInt(static_cast<int>(std::strtol(text.c_str(), nullptr, 10)));
    else
        value = new TokenValueStr(text);
    if (!value)
        return;
    Token* token = new Token(static_cast<uint16_t>(code), value);
    if (!token) {
        delete value;
        return;
    }
    gTokenList->add(token);
}

// The match without surrounding white space.
std::string trimmed(const char* text) {
    std::string copy(text);
    size_t first = 0;
    while (first < copy.size() && std::isspace(static_cast<unsigned char>(copy[first])))
        ++first;
    size_t last = copy.size();
    while (last > first && std::isspace(static_cast<unsigned char>(copy[last - 1])))
        --last;
    return copy.substr(first, last - first);
}

std::string withoutLeadingDash(const std::string& word) {
    return (!word.empty() && word[0] == '-') ? word.substr(1) : word;
}

// True when the decimal digits at the start of text reach kNumberLimit.
bool digitsReachLimit(const char* text) {
    errno = 0;
    long value = std::strtol(text, nullptr, 10);
    return errno == ERANGE || value >= kNumberLimit;
}

bool isValueKeyword(int code) {
    switch (code) {
    case TOKEN_OFFSET:
    case TOKEN_SET_LOG_FILE_NAME:
    case TOKEN_KEYID:
    case TOKEN_OLDSECURITYKEY:
    case TOKEN_PASSPHRASE:
    case TOKEN_SECURITYKEY:
    case TOKEN_LEVEL:
    case TOKEN_SASADDRESS:
    case TOKEN_FIRMWARE:
    case TOKEN_FWPRODID:
    case TOKEN_SSID:
    case TOKEN_SASADD:
    case TOKEN_SASADDHI:
    case TOKEN_SASADDLOW:
    case TOKEN_TRACERNUMBER:
    case TOKEN_ASSEMBLYNUMBER:
    case TOKEN_VER:
    case TOKEN_SLAVEADDRESS:
    case TOKEN_CONNECTOR_NAME:
    case TOKEN_FILEPATHONE:
    case TOKEN_FILEPATHTWO:
    case TOKEN_LOG_FILE:
        return true;
    default:
        return false;
    }
}

// First words after which the next raw value is first tried as a keyword.
bool firstWordTakesValue(int code) {
    switch (code) {
    case legacy::TOKEN_SET_LDPROPERTY:
    case legacy::TOKEN_ADPFRNCFG:
    case legacy::TOKEN_CHANGESECURITYKEY:
    case legacy::TOKEN_CREATESECURITYKEY:
    case legacy::TOKEN_SET_KEYID:
    case legacy::TOKEN_VERIFYSECURITYKEY:
    case legacy::TOKEN_SNAPSHOT:
    case legacy::TOKEN_CFGCINDRELADD:
    case TOKEN_OFFSET:
    case TOKEN_SET_LOG_FILE_NAME:
    case TOKEN_OLDSECURITYKEY:
    case TOKEN_PASSPHRASE:
    case TOKEN_LEVEL:
    case TOKEN_SASADDRESS:
    case TOKEN_FIRMWARE:
    case TOKEN_FWPRODID:
    case TOKEN_SSID:
    case TOKEN_SASADD:
    case TOKEN_SASADDHI:
    case TOKEN_SASADDLOW:
    case TOKEN_TRACERNUMBER:
    case TOKEN_BOARDNAME:
    case TOKEN_ASSEMBLYNUMBER:
    case TOKEN_VER:
    case TOKEN_SLAVEADDRESS:
    case TOKEN_CONNECTOR_NAME:
    case TOKEN_FILEPATHONE:
    case TOKEN_FILEPATHTWO:
    case TOKEN_LOG_FILE:
        return true;
    default:
        return false;
    }
}

int returnText(int code, const std::string& text, char** value) {
    *value = keepSemanticText(text.c_str());
    return code;
}

} // namespace

void setScanInput(const char* line) {
    gScanInput = line ? line : "";
    gScanCursor = 0;
    gTokenList = new ArrayList<Token*>(4);
}

int readScanInput(char* buffer, int max) {
    if (max <= 0)
        return 0;
    size_t rest = std::strlen(gScanInput + gScanCursor);
    size_t count = rest < static_cast<size_t>(max) ? rest : static_cast<size_t>(max);
    std::memcpy(buffer, gScanInput + gScanCursor, count);
    gScanCursor += count;
    return static_cast<int>(count);
}

char* keepSemanticText(const char* text) {
    static char empty[1] = {'\0'};
    size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    if (!copy)
        return empty;
    std::memcpy(copy, text, length + 1);
    gSemanticTexts.push_back(copy);
    return copy;
}

void releaseSemanticTexts() {
    for (char* text : gSemanticTexts)
        delete[] text;
    gSemanticTexts.clear();
}

void trimRight(char* text) {
    size_t length = std::strlen(text);
    while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1])))
        text[--length] = '\0';
}

void trimLeft(char* text) {
    size_t start = 0;
    while (text[start] && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    if (start)
        std::memmove(text, text + start, std::strlen(text + start) + 1);
}

char* skipLeadingDash(char* text) {
    return text[0] == '-' ? text + 1 : text;
}

int scanFirstWordAction(const char* text, char** value, int* next) {
    *next = kScanKeepCondition;
    std::string typed = trimmed(text);
    std::string word = gNewSyntaxMode ? typed : trimmed(withoutLeadingDash(typed).c_str());
    uint16_t code = TOKEN_UNKNOWN;
    uint16_t nextContext = 0;
    if (!lookupKeyword(gKeywordContext, word.c_str(), &code, &nextContext))
        return returnText(TOKEN_UNKNOWN, typed, value); // still a first word: the next word is tried as one
    appendToken(code, word);
    gKeywordContext = nextContext;
    if (firstWordTakesValue(code)) {
        gValueMayBeKeyword = 1;
        *next = kScanWords;
    } else if (code == legacy::TOKEN_LEGACY) {
        gValueMayBeKeyword = 1;
        *next = kScanRawValue;
    } else if (code == legacy::TOKEN_ADPSETSASA || code == legacy::TOKEN_ADPSETSUBOEMID) {
        *next = kScanRawValue;
    } else {
        *next = kScanWords;
    }
    return returnText(code, typed, value);
}

int scanKeywordAction(const char* text, char** value, int* next) {
    *next = kScanKeepCondition;
    std::string typed = trimmed(text);
    std::string word = gNewSyntaxMode ? typed : trimmed(withoutLeadingDash(typed).c_str());
    uint16_t code = TOKEN_UNKNOWN;
    uint16_t nextContext = kContextNone;
    if (!lookupKeyword(gKeywordContext, word.c_str(), &code, &nextContext))
        return returnText(TOKEN_UNKNOWN, typed, value);
    appendToken(code, word);
    if (code == TOKEN_MIRROR) {
        gMirrorSeen = 1;
    } else if (code == TOKEN_FILEPATH || code == TOKEN_KEY || code == TOKEN_NAME) {
        if (gValueMayBeKeyword)
            *next = kScanRawValue;
        gValueAfterEqual = 1;
    } else if (code == TOKEN_SOURCE_PATH) {
        if (gValueMayBeKeyword)
            *next = kScanRawValue;
        if (!gMirrorSeen)
            gValueAfterEqual = 1;
    } else if (code == legacy::TOKEN_STARTOFFSET || code == legacy::TOKEN_ENDOFFSET ||
               code == legacy::TOKEN_SNAPSHOT_NAME || code == legacy::TOKEN_VIEW_NAME) {
        *next = kScanRawValue;
    } else if (code == legacy::TOKEN_LEGACY) {
        gValueMayBeKeyword = 1;
        *next = kScanRawValue;
    } else if (isValueKeyword(code)) {
        // Legacy options take their value after a blank, new-syntax ones after '='.
        if (!gNewSyntaxMode || gValueMayBeKeyword)
            *next = kScanRawValue;
        gValueAfterEqual = 1;
    } else if (nextContext == kContextRawValue) {
        *next = kScanRawValue;
    }
    return returnText(code, typed, value);
}

int scanEqualAction(int code, const char* text, char** value, int* next) {
    *next = kScanKeepCondition;
    std::string typed = trimmed(text);
    appendToken(code, typed);
    if (gValueAfterEqual) {
        gValueOpenedByEqual = 1;
        *next = kScanRawValue;
    }
    gValueAfterEqual = 0;
    return returnText(code, typed, value);
}

int scanRawValueAction(const char* text, char** value, int* next) {
    std::string typed = trimmed(text);
    if (!gValueMayBeKeyword) {
        appendToken(TOKEN_ALPHANUM_CONSTANT, typed);
        *next = kScanWords;
        return returnText(TOKEN_ALPHANUM_CONSTANT, typed, value);
    }
    gValueMayBeKeyword = 0;
    std::string word = gNewSyntaxMode ? typed : withoutLeadingDash(typed);
    uint16_t code = TOKEN_UNKNOWN;
    uint16_t nextContext = kContextNone;
    lookupKeyword(gKeywordContext, word.c_str(), &code, &nextContext);
    int result = TOKEN_ALPHANUM_CONSTANT;
    switch (code) {
    case legacy::TOKEN_PAGEBRK:
    case legacy::TOKEN_SILENT:
    case TOKEN_PAGE:
    case legacy::TOKEN_NOLOG:
    case TOKEN_JSON:
        result = gValueOpenedByEqual ? static_cast<int>(TOKEN_ALPHANUM_CONSTANT) : static_cast<int>(code);
        break;
    case TOKEN_HELP_SHT:
    case TOKEN_HELP:
    case TOKEN_Q_MARK:
    case TOKEN_KEYID:
    case legacy::TOKEN_APP_LOG_FILE_NAME:
        result = code;
        break;
    default:
        break;
    }
    appendToken(result, typed);
    *next = result == legacy::TOKEN_APP_LOG_FILE_NAME ? kScanRawValue : kScanWords;
    gValueOpenedByEqual = 0;
    return returnText(result, typed, value);
}

int scanNumberAction(const char* text, char** value) {
    std::string digits = trimmed(text);
    if (digitsReachLimit(digits.c_str()))
        return returnText(TOKEN_UNKNOWN, digits, value);
    appendToken(TOKEN_NUMBER, digits);
    return returnText(TOKEN_NUMBER, digits, value);
}

int scanDecimalAction(const char* text, char** value) {
    std::string number = trimmed(text);
    // A size whose whole part does not fit is refused like an oversized whole number.
    if (number[0] != '.' && digitsReachLimit(number.c_str()))
        return returnText(TOKEN_UNKNOWN, number, value);
    appendToken(TOKEN_DEC_NUMBER, number);
    return returnText(TOKEN_DEC_NUMBER, number, value);
}

int scanTrimmedAction(int code, const char* text, char** value) {
    std::string token = trimmed(text);
    appendToken(code, token);
    return returnText(code, token, value);
}

int scanNewSyntaxOnlyAction(int code, const char* text, char** value) {
    if (!gNewSyntaxMode)
        return kScanSkip;
    return scanTrimmedAction(code, text, value);
}

int scanPunctuationAction(const char* text, char** value) {
    if (!gNewSyntaxMode)
        return kScanSkip;
    return returnText(TOKEN_UNKNOWN, trimmed(text), value);
}

int scanBracketListAction(int code, const char* text, char** value) {
    std::string list = trimmed(text);
    // Drop the brackets, then the blanks inside them.
    size_t open = list.find('[');
    size_t close = list.rfind(']');
    std::string inner = (open != std::string::npos && close != std::string::npos && close > open)
                            ? list.substr(open + 1, close - open - 1)
                            : list;
    return scanTrimmedAction(code, inner.c_str(), value);
}

int scanQuotedAction(const char* text, char** value) {
    std::string quoted(text);
    size_t open = quoted.find('"');
    size_t close = quoted.rfind('"');
    std::string inner = quoted.substr(open + 1, close - open - 1);
    appendToken(TOKEN_ALPHANUM_CONSTANT, inner);
    return returnText(TOKEN_ALPHANUM_CONSTANT, inner, value);
}

void scanNewlineAction() {
    gKeywordContext = 0;
}
