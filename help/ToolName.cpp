#include "help/ToolName.h"

#include <cstring>

#include "base/Version.h"
#include "output/OutputSink.h"

namespace {
// Writes length bytes of text as they stand.
void writePiece(json::Writer* writer, const char* text, size_t length) {
    if (length == 0)
        return;
    writer->printf("%.*s", static_cast<int>(length), text);
}
} // namespace

const char* getToolName(uint8_t mixedCase) {
    return mixedCase == 1 ? "Kelvane" : "kelvane";
}

std::string versionBanner() {
    std::string banner(getToolName(1));
    banner += " CLI Version ";
    banner += KELVANE_CLI_VERSION;
    banner += "\n\n";
    return banner;
}

void printWithToolName(const char* text) {
    json::Writer* writer = getOutputWriter();
    if (!writer || !text)
        return;
    const char* name = getToolName(0);
    const char* rest = text;
    for (const char* mark = strstr(rest, "%s"); mark; mark = strstr(rest, "%s")) {
        writePiece(writer, rest, static_cast<size_t>(mark - rest));
        writePiece(writer, name, strlen(name));
        rest = mark + 2;
    }
    writePiece(writer, rest, strlen(rest));
}
