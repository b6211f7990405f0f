#include "output/CtMessage.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "output/CtPrint.h"
#include "output/FileIO.h"

namespace {

enum { kPrintBufferSize = 2048, kFileBufferSize = 1024, kExitCodeMessage = 0x80002 };

} // namespace

CtMessage::CtMessage(uint32_t messageCode) : code(messageCode), text(new std::string()) {}

CtMessage::~CtMessage() {
    delete text;
}

const std::string& CtMessage::getText() {
    delete text;
    text = nullptr;
    for (uint32_t i = 0; i < kCtMessageCatalogueSize; ++i) {
        if (kCtMessageCatalogue[i].code == code) {
            text = new std::string(kCtMessageCatalogue[i].text);
            break;
        }
    }
    if (!text)
        text = new std::string();
    static const std::string empty;
    return text ? *text : empty;
}

namespace {
std::string* gCapture = nullptr;
} // namespace

void CtMessage::captureInto(std::string* into) {
    gCapture = into;
}

void CtMessage::print(uint32_t code, ...) {
    CtMessage message(code);
    const std::string& format = message.getText();
    if (format.empty())
        return;
    char text[kPrintBufferSize];
    memset(text, 0, sizeof(text));
    va_list args;
    va_start(args, code);
    vsnprintf(text, sizeof(text), format.c_str(), args);
    va_end(args);
    if (gCapture)
        gCapture->append(text);
    CtPrint::getInstance()->print(text, code == kExitCodeMessage);
}

int CtMessage::writeToFile(FileHandle* file, uint32_t code, ...) {
    CtMessage message(code);
    const std::string& format = message.getText();
    if (format.empty())
        return 0;
    char text[kFileBufferSize];
    va_list args;
    va_start(args, code);
    vsnprintf(text, sizeof(text), format.c_str(), args);
    va_end(args);
    return FileIO::getInstance()->printf(file, "%s", text) < 0 ? -1 : 0;
}
