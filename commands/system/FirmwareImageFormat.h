// The image layouts live with the records the tool, the simulator and the
// test generators share.
#pragma once
#include "firmware/records/FirmwareImageFormat.h"
