#include "grammar/GrammarActions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "grammar/ParseDriver.h"
#include "grammar/TokenCodes.h"

const char kInvalidRangeOrCount[] = "Invalid object range or count ";
const char kInvalidRangeOrCountNoBlank[] = "Invalid object range or count";

namespace {

// Drive-list state of one parse.
int gDriveCount = 0;
uint32_t gCurrentEnclosure = 65535;
// The enclosure's decimal text, for the slots written without one.
char gEnclosureText[16];
uint16_t gRecordedCode = 0;

const char* checkDriveLimits() {
    if (optionCount(TOKEN_OBJ_PD) > 255 || optionCount(TOKEN_OBJ_ENCLOSURE) > 255)
        return kInvalidRangeOrCount;
    return nullptr;
}

} // namespace

void beginNewSyntaxCommand() {
    gOptionList = gCurrentCmdObject->getKeyValueList();
    gCurrentCmdObject->setNewSyntax(1);
}

void setCommandToken(uint16_t token) {
    gCurrentCmdObject->setTokenId(token);
}

void setSubToken(uint16_t token) {
    gCurrentCmdObject->setSubTokenId(token);
}

void setCommand(uint16_t token, uint16_t subToken) {
    setCommandToken(token);
    setSubToken(subToken);
}

void setObjectType(uint32_t type) {
    gCurrentCmdObject->setObjectType(type);
}

void setNewSyntax() {
    gCurrentCmdObject->setNewSyntax(1);
}

void setOutputModeOf(uint32_t mode) {
    gCurrentCmdObject->setOutputMode(mode);
}

void setPageLengthOf(uint32_t length) {
    gCurrentCmdObject->setPageLength(length);
}

void addOption(uint16_t key, const char* value) {
    if (!gOptionList)
        return;
    KeyValue* option = new KeyValue(key, value ? value : "");
    if (option)
        gOptionList->pushBack(option);
}

void addOptionNumber(uint16_t key, long long number) {
    char text[24];
    std::snprintf(text, sizeof(text), "%lld", number);
    addOption(key, text);
}

int optionCount(uint16_t key) {
    return KeyValueView(gOptionList).count(key);
}

bool anyOptionAbove(uint16_t key, int limit) {
    KeyValueView view(gOptionList);
    for (int i = 0, n = view.count(key); i < n; ++i) {
        if (view.get(key, static_cast<uint32_t>(i))->getIntValue() > limit)
            return true;
    }
    return false;
}

int firstOptionValue(uint16_t key) {
    KeyValue* option = KeyValueView(gOptionList).get(key, 0);
    return option ? option->getIntValue() : 0;
}

int textToInt(const char* text) {
    if (!text)
        return 0;
    errno = 0;
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX || (errno == ERANGE && value > 0))
        return INT_MAX;
    if (value < INT_MIN || (errno == ERANGE && value < 0))
        return INT_MIN;
    return static_cast<int>(value);
}

void rangeBounds(const char* text, long long* low, long long* high) {
    std::string copy(text ? text : "");
    char* save = nullptr;
    char* first = strtok_r(&copy[0], "-", &save);
    char* second = first ? strtok_r(nullptr, "-", &save) : nullptr;
    long long a = textToInt(first);
    long long b = second ? textToInt(second) : a;
    *low = a < b ? a : b;
    *high = a < b ? b : a;
}

const char* expandControllerRange(const char* text) {
    long long low, high;
    rangeBounds(text, &low, &high);
    for (long long n = low; n <= high; ++n) {
        addOptionNumber(TOKEN_OBJ_CONTROLLER, n);
        if (optionCount(TOKEN_OBJ_CONTROLLER) > 255)
            return kInvalidRangeOrCountNoBlank;
    }
    return nullptr;
}

const char* expandPhyLaneRange(uint16_t key, const char* text) {
    long long low, high;
    rangeBounds(text, &low, &high);
    for (long long n = low; n <= high; ++n) {
        addOptionNumber(key, n);
        if (optionCount(key) > 255)
            return kInvalidRangeOrCountNoBlank;
    }
    return nullptr;
}

const char* expandEnclosureRange(const char* text) {
    long long low, high;
    rangeBounds(text, &low, &high);
    for (long long n = low; n <= high; ++n) {
        addOptionNumber(TOKEN_OBJ_ENCLOSURE, n);
        if (n > 255)
            return kInvalidRangeOrCountNoBlank;
        if (optionCount(TOKEN_OBJ_ENCLOSURE) > 255)
            return kInvalidRangeOrCount;
    }
    return nullptr;
}

const char* expandCountedRange(uint16_t key, const char* text, int maxCount) {
    long long low, high;
    rangeBounds(text, &low, &high);
    for (long long n = low; n <= high; ++n) {
        addOptionNumber(key, n);
        if (optionCount(key) > maxCount)
            return kInvalidRangeOrCount;
    }
    return nullptr;
}

void beginDriveList() {
    gDriveCount = 0;
    gCurrentEnclosure = 65535;
}

void resetDriveCount() {
    gDriveCount = 0;
}

const char* driveCountText() {
    return intToText(gDriveCount);
}

const char* checkAddDrive(const char* slot, const char* enclosure) {
    addOption(TOKEN_OBJ_PD, slot);
    if (enclosure) {
        addOption(TOKEN_OBJ_ENCLOSURE, enclosure);
        gCurrentEnclosure = static_cast<uint32_t>(textToInt(enclosure));
    } else {
        addOption(TOKEN_OBJ_ENCLOSURE, intToTextInto(static_cast<int>(gCurrentEnclosure), gEnclosureText));
    }
    ++gDriveCount;
    return checkDriveLimits();
}

const char* expandDriveRange(const char* range, const char* enclosure) {
    if (enclosure)
        gCurrentEnclosure = static_cast<uint32_t>(textToInt(enclosure));
    long long low, high;
    rangeBounds(range, &low, &high);
    for (long long n = low; n <= high; ++n) {
        addOptionNumber(TOKEN_OBJ_PD, n);
        if (enclosure)
            addOption(TOKEN_OBJ_ENCLOSURE, enclosure);
        else
            addOption(TOKEN_OBJ_ENCLOSURE,
                      intToTextInto(static_cast<int>(gCurrentEnclosure), gEnclosureText));
        ++gDriveCount;
        if (const char* failure = checkDriveLimits())
            return failure;
    }
    return nullptr;
}

void addNameOptions(const char* text) {
    addCommaSeparatedOptions(TOKEN_NAME, text);
}

void addCommaSeparatedOptions(uint16_t key, const char* text) {
    std::string names(text ? text : "");
    size_t start = 0;
    while (start <= names.size()) {
        size_t comma = names.find(',', start);
        size_t end = comma == std::string::npos ? names.size() : comma;
        if (end > start)
            addOption(key, names.substr(start, end - start).c_str());
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

void setRecordedCode(uint16_t code) {
    gRecordedCode = code;
}

uint16_t recordedCode() {
    return gRecordedCode;
}

const char* sizeValue(const char* text, uint16_t unitToken, char** out) {
    const char* sectors = sizeToSectorsText(text, unitToken);
    if (!sectors)
        return "syntax error";
    *out = keepSemanticText(sectors);
    return nullptr;
}

const char* expandSlotRange(const char* text) {
    long long low, high;
    rangeBounds(text, &low, &high);
    for (long long n = low; n <= high; ++n) {
        addOptionNumber(TOKEN_OBJ_SLOT, n);
        if (n > 255 || optionCount(TOKEN_OBJ_SLOT) > 255)
            return kInvalidRangeOrCountNoBlank;
    }
    return nullptr;
}

const char* checkAddArray(const char* number) {
    if (optionCount(TOKEN_ARRAYS) > 255)
        return kInvalidRangeOrCount;
    addOption(TOKEN_ARRAYS, number);
    return nullptr;
}

const char* expandArrayRange(const char* text) {
    long long low, high;
    rangeBounds(text, &low, &high);
    for (long long n = low; n <= high; ++n) {
        if (optionCount(TOKEN_ARRAYS) > 255)
            return kInvalidRangeOrCount;
        addOptionNumber(TOKEN_ARRAYS, n);
    }
    return nullptr;
}

const char* checkAddEpd(const char* number) {
    addOption(TOKEN_OBJ_EPD, number);
    if (firstOptionValue(TOKEN_OBJ_EPD) > 254)
        return kInvalidRangeOrCount;
    return nullptr;
}

const char* expandEpdRange(const char* text) {
    return expandCountedRange(TOKEN_OBJ_EPD, text, 254);
}

const char* checkEpdList() {
    std::vector<int> values;
    if (gOptionList) {
        for (KeyValueList::Iterator it = gOptionList->begin(); !it.isEnd(); it.next())
            if (it.value() && it.value()->getKeyId() == TOKEN_OBJ_EPD)
                values.push_back(it.value()->getIntValue());
    }
    std::vector<int> sorted(values);
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return "Duplicate objects not accepted ";
    if (!sorted.empty() && sorted.back() > 255)
        return kInvalidRangeOrCount;
    return nullptr;
}

void addHelpTag(uint16_t code) {
    addOptionNumber(TOKEN_HELP_TAG, code);
}

void endHelpRequest(uint16_t kind) {
    setCommandToken(TOKEN_HELP_JQCLI);
    setSubToken(TOKEN_CPID_HELP);
    addHelpTag(kind);
}
