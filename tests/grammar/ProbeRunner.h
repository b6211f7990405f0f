// Runs the grammar probe program on command lines and returns what it printed.
#pragma once
#include <string>
#include <vector>

// The probe's standard output for the given arguments (no shell involved), run in
// the given working directory or in the test's own.
std::string runProbe(const std::vector<std::string>& arguments, const std::string& directory = "");

// One parsed line as the probe reports it.
struct ProbeParse {
    std::string messages; // what the parse printed before the summary
    std::string pass;     // "new", "legacy" or "none"
    unsigned cmd = 0, sub = 0, type = 0, output = 0, page = 0;
    std::vector<std::string> options; // "key:value"
    std::vector<std::string> tokens;  // "code:value" ("code#:value" for numbers)
};

// Parses the lines in one probe run (the scanner state carries over from line to line).
std::vector<ProbeParse> probeParse(const std::vector<std::string>& lines);
// Parses each line from the state a fresh run starts with, all in one probe run.
std::vector<ProbeParse> probeParseFresh(const std::vector<std::string>& lines);
ProbeParse probeParse(const std::string& line);
