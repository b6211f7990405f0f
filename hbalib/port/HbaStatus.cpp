/*
 * Finds the wording of an IOC status by scanning a fixed table. The answer is a string literal or
 * the caller's own pointer, so it must not be freed.
 */
#include "hbalib/port/HbaStatus.h"

namespace {

struct IocStatusRow {
    uint16_t status;
    const char* text;
};

const uint16_t kTaskManagementFailed = 74;

// Gaps such as 5 and 65 end in the empty string; 74 is answered before the scan.
const IocStatusRow kIocStatusTexts[] = {
    {0, "Success"},
    {1, "Invalid Function"},
    {2, "IOC Busy"},
    {3, "Invalid SGL"},
    {4, "Internal Error"},
    {6, "Insufficient Resources"},
    {7, "Invalid Field"},
    {8, "Invalid State"},
    {9, "Operational State Not Supported"},
    {10, "Insufficient Power"},
    {32, "Invalid Action"},
    {33, "Invalid Type"},
    {34, "Invalid Page"},
    {35, "Invalid Data"},
    {36, "No Defaults"},
    {37, "Can't Commit"},
    {64, "Recovered Error"},
    {66, "Invalid Bus"},
    {67, "Device Not There"},
    {68, "Data Overrun"},
    {69, "Data Underrun"},
    {70, "I/O Data Error"},
    {71, "Protocol Error"},
    {72, "Task Terminated"},
    {73, "Residual Mismatch"},
    {75, "IOC Terminated"},
    {76, "Externally Terminated"},
    {160, "Diagnostic Buffer Released"},
};

} // namespace

const char* HbaIocStatusText(uint32_t status, const char* taskManagementFailed) {
    if (status == kTaskManagementFailed)
        return taskManagementFailed;
    // The whole 32-bit value is compared, so flag bits must be masked off first: 67 is found,
    // 0x4043 is not.
    for (const IocStatusRow& row : kIocStatusTexts)
        if (row.status == status)
            return row.text;
    return "";
}
