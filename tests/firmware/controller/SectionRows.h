// For the tests of the report sections: a controller data object over the
// fake firmware, reading a section's rows, and a fixed time zone for the
// sections that print local times.
#pragma once
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "firmware/controller/AdapterDataQmx.h"
#include "model/RaidManager.h"
#include "output/Json.h"
#include "tests/firmware/controller/FakeFirmware.h"
#include "tests/support/Support.h"

namespace fwtest {

struct SectionFixture {
    SectionFixture() : controller(&firmware), adapter(&controller, nullptr) {}
    ~SectionFixture() { RaidManager::releaseAll(); }
    FakeFirmware firmware;
    FakeController controller;
    AdapterDataQmx adapter;
};

using support::ZoneGuard;

// The member names of a section, in order.
inline std::vector<std::string> names(json::Object& rows) {
    std::vector<std::string> out;
    for (json::Object::const_iterator it = rows.Begin(); !it.isEnd(); ++it)
        out.push_back(it->name);
    return out;
}

// A text row, or "(none)" when the row is missing.
inline std::string text(json::Object& rows, const char* name) {
    if (rows.Find(name).isEnd())
        return "(none)";
    return static_cast<json::String&>(rows[name]).Value();
}

inline long number(json::Object& rows, const char* name) {
    return static_cast<json::Number&>(rows[name]).Value();
}

} // namespace fwtest
