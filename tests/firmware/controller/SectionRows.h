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

namespace fwtest {

struct SectionFixture {
    SectionFixture() : controller(&firmware), adapter(&controller, nullptr) {}
    ~SectionFixture() { RaidManager::releaseAll(); }
    FakeFirmware firmware;
    FakeController controller;
    AdapterDataQmx adapter;
};

// Fixes the zone for one test and restores the previous one.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        const char* old = getenv("TZ");
        had = old != nullptr;
        if (had)
            previous = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (had)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    bool had = false;
    std::string previous;
};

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
