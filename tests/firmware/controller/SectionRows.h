// Reading the rows of a controller report section in the tests: member names
// in order, a text row ("(none)" when missing), a number row.
#pragma once
#include <string>
#include <vector>

#include "output/Json.h"

namespace fwtest {

inline std::vector<std::string> names(json::Object& rows) {
    std::vector<std::string> out;
    for (json::Object::const_iterator it = rows.Begin(); !it.isEnd(); ++it)
        out.push_back(it->name);
    return out;
}

inline std::string text(json::Object& rows, const char* name) {
    if (rows.Find(name).isEnd())
        return "(none)";
    return static_cast<json::String&>(rows[name]).Value();
}

inline long number(json::Object& rows, const char* name) {
    return static_cast<json::Number&>(rows[name]).Value();
}

} // namespace fwtest
