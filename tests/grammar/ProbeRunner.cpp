#include "ProbeRunner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

std::string runProbe(const std::vector<std::string>& arguments, const std::string& directory) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "pipe failed";
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        if (!directory.empty() && chdir(directory.c_str()) != 0)
            _exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(GRAMMAR_PROBE));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(GRAMMAR_PROBE, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A crash or a sanitizer report (leaks included) fails the calling test.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "grammar probe ended with status " << status;
    return output;
}

std::vector<ProbeParse> probeParse(const std::vector<std::string>& lines) {
    std::vector<std::string> arguments{"parse"};
    arguments.insert(arguments.end(), lines.begin(), lines.end());
    std::string output = runProbe(arguments);
    std::vector<ProbeParse> parses;
    ProbeParse current;
    size_t position = 0;
    while (position < output.size()) {
        size_t end = output.find('\n', position);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(position, end - position);
        position = end + 1;
        auto number = [&line](const char* prefix) {
            return static_cast<unsigned>(
                std::strtoul(line.c_str() + std::string(prefix).size(), nullptr, 10));
        };
        if (line.rfind("pass: ", 0) == 0) {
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
            current.messages += line + "\n";
        } else {
            // The next line's messages begin: the current parse is complete.
            parses.push_back(current);
            current = ProbeParse();
            current.messages = line + "\n";
        }
    }
    if (!current.pass.empty())
        parses.push_back(current);
    return parses;
}

ProbeParse probeParse(const std::string& line) {
    std::vector<ProbeParse> parses = probeParse(std::vector<std::string>{line});
    return parses.empty() ? ProbeParse() : parses[0];
}
