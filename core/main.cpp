#include <cstdio>

#include "output/DebugLog.h"

// Until the command core lands the program only reads its settings.
int main() {
    DebugLogConfig::getInstance();
    std::printf("kelvane 007.0916.0000.0000 Apr 05, 2019\n");
    return 0;
}
