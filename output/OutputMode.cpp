#include "output/OutputMode.h"

namespace {
int gProcessOutputMode = 2;
}

void setOutputMode(int mode) {
    gProcessOutputMode = mode;
}
int getOutputMode() {
    return gProcessOutputMode;
}
