/*
 * Turns command lines into ProbeParse records by running the grammar probe program and reading
 * back its line-based output. The probeParse overloads and probeParseFresh go through
 * probeParseWith, which makes one runProbe call for all its lines and splits the single output
 * stream into records. A record stays open until its "pass: " line has been seen and then either
 * another "pass: " line or a message line arrives, so text printed before a summary belongs to the
 * parse that follows it.
 */
#include "ProbeRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/support/Support.h"

std::string runProbe(const std::vector<std::string>& arguments, const std::string& directory) {
    support::RunOptions options;
    options.directory = directory;
    support::RunResult result = support::runProgram(GRAMMAR_PROBE, arguments, options);
    // The probe's error output is passed on, so that a sanitizer report shows up beside the
    // failure it causes.
    std::fputs(result.err.c_str(), stderr);
    // A crash or a sanitizer report (leaks included) fails the calling test.
    if (result.exitCode != 0)
        ADD_FAILURE() << "grammar probe ended with status " << result.exitCode;
    return result.out;
}

namespace {

std::vector<ProbeParse> probeParseWith(const char* mode, const std::vector<std::string>& lines) {
    std::vector<std::string> arguments{mode};
    arguments.insert(arguments.end(), lines.begin(), lines.end());
    std::string output = runProbe(arguments);
    std::vector<ProbeParse> parses;
    ProbeParse current;
    size_t position = 0;
    while (position < output.size()) {
        size_t end = output.find('\n', position);
        // A last line without a newline is still read; position then lies past the end and stops
        // the loop.
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(position, end - position);
        position = end + 1;
        // Skips the prefix by its length alone, so the caller must have matched it first. Text
        // without digits gives 0.
        auto number = [&line](const char* prefix) {
            return static_cast<unsigned>(
                std::strtoul(line.c_str() + std::string(prefix).size(), nullptr, 10));
        };
        if (line.rfind("pass: ", 0) == 0) {
            // Two parses without messages between them meet here: the second "pass: " line closes
            // the first record.
            if (!current.pass.empty()) {
                parses.push_back(current);
                current = ProbeParse();
            }
            current.pass = line.substr(6);
        } else if (line.rfind("cmd: ", 0) == 0) {
            current.cmd = number("cmd: ");
        } else if (line.rfind("sub: ", 0) == 0) {
            current.sub = number("sub: ");
        } else if (line.rfind("type: ", 0) == 0) {
            current.type = number("type: ");
        } else if (line.rfind("output: ", 0) == 0) {
            current.output = number("output: ");
        } else if (line.rfind("page: ", 0) == 0) {
            current.page = number("page: ");
        } else if (line.rfind("opt ", 0) == 0) {
            current.options.push_back(line.substr(4));
        } else if (line.rfind("list ", 0) == 0) {
            current.tokens.push_back(line.substr(5));
        } else if (current.pass.empty()) {
            // Blank lines are kept, since expectFailed compares the message together with the
            // blank lines around it.
            current.messages += line + "\n";
        } else {
            // The next line's messages begin: the current parse is complete.
            parses.push_back(current);
            current = ProbeParse();
            current.messages = line + "\n";
        }
    }
    // Nothing follows the last summary to close it, so it is stored here. Messages with no summary
    // after them are dropped.
    if (!current.pass.empty())
        parses.push_back(current);
    return parses;
}

} // namespace

std::vector<ProbeParse> probeParse(const std::vector<std::string>& lines) {
    return probeParseWith("parse", lines);
}

std::vector<ProbeParse> probeParseFresh(const std::vector<std::string>& lines) {
    return probeParseWith("parse-fresh", lines);
}

ProbeParse probeParse(const std::string& line) {
    // Without any summary the result has an empty pass, which matches neither "new" nor "none", so
    // both kinds of expectation fail.
    std::vector<ProbeParse> parses = probeParse(std::vector<std::string>{line});
    return parses.empty() ? ProbeParse() : parses[0];
}
