// What the new grammar's actions do to the command being parsed (gCurrentCmdObject
// and gOptionList), and the object-number, drive-list and size conversions they
// share. Functions named check... or expand... return null when their check
// passed, or the message of the failed check.
#pragma once
#include <cstdint>

// The messages of failed object-number checks: two texts, with and without the
// final blank.
extern const char kInvalidRangeOrCount[];        // "Invalid object range or count "
extern const char kInvalidRangeOrCountNoBlank[]; // "Invalid object range or count"

// CliYaccInit: fetches the option list of the command and sets its new-syntax flag.
void beginNewSyntaxCommand();
void setCommandToken(uint16_t token);
void setSubToken(uint16_t token);
// The command token, then the sub-token.
void setCommand(uint16_t token, uint16_t subToken);
void setObjectType(uint32_t type);
void setNewSyntax();
void setOutputModeOf(uint32_t mode);
void setPageLengthOf(uint32_t length);

// Appends one option at the end of the list.
void addOption(uint16_t key, const char* value);
void addOptionNumber(uint16_t key, long long number);
// The number of options with the key, and whether one of them is above the limit.
int optionCount(uint16_t key);
bool anyOptionAbove(uint16_t key, int limit);
int firstOptionValue(uint16_t key);

// The decimal value of a text as atoi reads it, held to the int range.
int textToInt(const char* text);
// The two ends of a range a-b, the smaller first.
void rangeBounds(const char* text, long long* low, long long* high);

// Controller, PHY, lane and enclosure ranges: one option per number, each
// followed by the rule's check.
const char* expandControllerRange(const char* text);
const char* expandPhyLaneRange(uint16_t key, const char* text);
const char* expandEnclosureRange(const char* text);
// Virtual-drive (254), drive-group and connector-mode (255) ranges: at most
// maxCount options of the key.
const char* expandCountedRange(uint16_t key, const char* text, int maxCount);

// Drive lists: each drive is a TOKEN_OBJ_PD option followed by its
// TOKEN_OBJ_ENCLOSURE option; the drive count says how many the current list has.
void beginDriveList(); // count 0, current enclosure 65535 (slot only)
void resetDriveCount();
const char* driveCountText();
// A slot in the current enclosure, or in the given one (which becomes current).
const char* checkAddDrive(const char* slot, const char* enclosure);
const char* expandDriveRange(const char* range, const char* enclosure);

// Splits a text at its commas and appends every non-empty piece as an option with
// the key (TOKEN_NAME for addNameOptions); the text itself is left unchanged.
void addNameOptions(const char* text);
void addCommaSeparatedOptions(uint16_t key, const char* text);

// Drive slots: a range appends one TOKEN_OBJ_SLOT per member, each member at most
// 255 and at most 255 slot options in all.
const char* expandSlotRange(const char* text);
// Drive groups of a hot spare: before each append, at most 256 TOKEN_ARRAYS options.
const char* checkAddArray(const char* number);
const char* expandArrayRange(const char* text);
// JBOD (EPD) numbers: a single number while the first one is at most 254, ranges
// while the command holds at most 254; a comma list has no repeats and no value
// above 255.
const char* checkAddEpd(const char* number);
const char* expandEpdRange(const char* text);
const char* checkEpdList();
// A help keyword: a TOKEN_HELP_TAG option holding the code.
void addHelpTag(uint16_t code);
// Ends a help request: the help command, then TOKEN_HELP_TAG with the request's
// kind (TOKEN_TAG_CMDSYTX or TOKEN_TAG_DETAILED).
void endHelpRequest(uint16_t kind);

// The value that VqOpts recorded, read by OptVq right after.
void setRecordedCode(uint16_t code);
uint16_t recordedCode();

// A size (TOKEN_NUMBER or TOKEN_DEC_NUMBER text) in the unit of the token as the
// text of its sector count, kept for the rest of the pass.
const char* sizeValue(const char* text, uint16_t unitToken, char** out);
