// A program for the checks of the test runners: child_report_fixture [LINE
// [CODE [hold]]] writes LINE on its standard error, then "fixture" on its
// standard output, and exits with CODE (0 by default); with "hold" it first
// reads its standard input to its end.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1)
        std::fprintf(stderr, "%s\n", argv[1]);
    std::fputs("fixture\n", stdout);
    std::fflush(stdout);
    if (argc > 3 && std::strcmp(argv[3], "hold") == 0) {
        while (std::getchar() != EOF) {
        }
    }
    return argc > 2 ? std::atoi(argv[2]) : 0;
}
