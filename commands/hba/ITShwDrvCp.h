// /cx[/ex]/sx show [all] on a host bus adapter: one drive-table row per selected
// disk and the legend, or the full detail of every selected device.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Controller;
struct _HX_PD_INFO;
namespace hba {
class CommandRecords;
}

class ITShwDrvCp : public JqCliRootCp {
public:
    ITShwDrvCp();
    int process(CommandContext& context) override;

private:
    // The table row of one device (none for a tape or the enclosure itself);
    // last: the drive list's last device, which sets the table and the legend.
    void showRow(Controller* ctrl, hba::CommandRecords& records, const _HX_PD_INFO& info, const char* path,
                 bool last);

    uint8_t overall = 0;
};
