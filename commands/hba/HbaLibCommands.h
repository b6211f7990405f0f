// Library commands that only the processors of host bus adapters send: each
// fills one library command record for one request and passes the library
// status back unchanged.
#pragma once
#include <cstdint>

struct _HX_PD_INFO;

namespace hba {

// Command codes of the library command record used here.
enum : uint8_t {
    kCmdResetCtrl = 26,    // controller command: hard reset of the adapter
    kCmdGetPdInfo = 0,     // drive command: the drive information record
    kCmdStartLocatePd = 8, // drive command: identify light on
    kCmdStopLocatePd = 9,  // drive command: identify light off
};

// The drive information of one drive, read from the library on every call;
// out is left untouched when the read fails.
int getPdInfo(uint8_t type, uint32_t ctrlId, uint16_t deviceId, _HX_PD_INFO* out);
// Hard reset of the adapter; no data.
int qvResetCtrl(uint8_t type, uint32_t ctrlId);
// Starts (start true) or stops the locate indication of one drive.
int locatePd(uint8_t type, uint32_t ctrlId, uint16_t deviceId, bool start);

} // namespace hba
