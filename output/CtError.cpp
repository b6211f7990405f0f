#include "output/CtError.h"

#include <cstdarg>
#include <cstdio>

#include "output/CtPrint.h"
#include "output/Loggers.h"

uint16_t CtError::lastStatus = 0;

namespace {

const struct {
    uint32_t code;
    const char* text;
} kStatusTexts[] = {
    {1, "Unable to obtain the list of Drives."},
    {2, "Unable to obtain the list of Virtual Drives."},
};

} // namespace

CtError* CtError::getInstance() {
    static CtError instance;
    return &instance;
}

std::string* CtError::getStatusText(uint32_t code) {
    for (const auto& row : kStatusTexts) {
        if (row.code == code)
            return new std::string(row.text);
    }
    return new std::string("None");
}

int CtError::fillStatus(uint32_t code, const std::string& description, const json::Object& objectInformation,
                        json::Object& out) {
    std::string* statusText = getStatusText(code);
    out["Status Code"] = json::Number(static_cast<int32_t>(code));
    out["Status"] = json::String(code == 0 ? "Success" : "Failure");
    if (!description.empty())
        out["Description"] = json::String(description);
    else
        out["Description"] = json::String(statusText ? *statusText : std::string("None"));
    if (!objectInformation.Empty())
        out["Object Information"] = objectInformation;
    delete statusText;
    return 0;
}

void CtError::printError(int16_t code, ...) {
    lastStatus = static_cast<uint16_t>(code);
    const char* format = getTrevokErrorString(static_cast<uint16_t>(code));
    if (!format || !*format)
        return;
    char text[1024];
    va_list args;
    va_start(args, code);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    CtPrint::printText(text);
}

void CtError::setLastStatus(int16_t status) {
    lastStatus = static_cast<uint16_t>(status);
}

int CtError::getLastStatus() {
    return -static_cast<int>(lastStatus);
}
