// The enclosure fault monitor's work in the IR3 library: the first status of
// every enclosure recorded at discovery (the baseline), and the poll that
// compares each enclosure with its baseline, raising library events, after
// checking the firmware revisions of the controller's disks.
#pragma once
#include <cstdint>

#include "transport/abi/HxEventRecords.h"

namespace __VEK_PELLIX_IR3__ {

enum : uint32_t {
    QV_ENCL_BASELINE_SIZE = 4096,
    QV_ENCL_BASELINE_SLOTS = 32,
};

// Discovery's pass over the drive list: the firmware revision of every disk
// and the baseline of every enclosure.
uint32_t DiscoverDriveListPass(uint32_t ctrlId);
uint32_t initEnclosureStatus(uint32_t ctrlId, uint16_t enclDevId, uint32_t enclIndex);
uint32_t getEnclosureFault(uint32_t ctrlId, uint16_t enclDevId, uint32_t enclIndex);
// The description of a library event from its arguments (at most 127
// characters).
void QvDescribeLibEvent(HX_EVT_DETAIL* record, uint8_t argType, const char* format);
// One poll of every controller (the monitor thread's, about every 300 s).
void QvPollEnclosures();

} // namespace __VEK_PELLIX_IR3__
