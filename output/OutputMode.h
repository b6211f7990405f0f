// The process output mode.
#pragma once

// The process output mode every writer obeys: 1 JSON, 2 text, other values nothing.
void setOutputMode(int mode);
int getOutputMode();
