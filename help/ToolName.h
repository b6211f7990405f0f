// The tool's name and version banner, and printing of texts that name the tool
// with "%s".
#pragma once
#include <cstdint>
#include <string>

// "Kelvane" when mixedCase is 1, else "kelvane".
const char* getToolName(uint8_t mixedCase);

// The version banner of the version query and of the help command: the tool's
// name and version on one line, then an empty line.
std::string versionBanner();

// Writes the text through the writer of the current output mode with the tool
// name in place of every "%s". The text is data: any other '%' is written as it
// stands. Null writes nothing.
void printWithToolName(const char* text);
