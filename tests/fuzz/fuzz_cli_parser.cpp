// The command-line parser: one command line (up to the first NUL) through both
// grammars, as the tool parses what a user types.
#include <string>

#include "base/ParseResults.h"
#include "grammar/ParseDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    line = line.substr(0, line.find('\0'));
    CmdObject command;
    ArrayList<Token*>* tokens = parseCommandLine(line.c_str(), &command);
    KeyValueList* options = command.getKeyValueList();
    for (KeyValueList::Iterator it = options->begin(); !it.isEnd(); it.next())
        delete *it;
    if (tokens) {
        for (uint16_t i = 0; i < tokens->getCount(); ++i)
            delete tokens->get(i);
        delete tokens;
    }
    return 0;
}
