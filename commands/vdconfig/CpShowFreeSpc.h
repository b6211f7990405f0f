// The free-space display of a RAID controller (/cx show freespace): one row per
// free segment of a drive group that can take a new virtual drive. The row
// builder also serves the drive-group display.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class KeyValueView;
class RaidManager;
namespace json {
class Array;
} // namespace json

class CpShowFreeSpc : public JqCliRootCp {
public:
    CpShowFreeSpc() {}
    ~CpShowFreeSpc() override {}

    int process(CommandContext& context) override;
    // The rows of every shown drive group, "ID" running from 1; the row count back.
    int32_t getallfreespace(RaidManager* manager, json::Array* rows);
    // The rows of the drive groups the options name (TOKEN_OBJ_DG; all for the
    // value TOKEN_OBJ_ALL), "ID" running from 1 over the call; the row count back.
    int32_t getFreeSpaceForDgs(RaidManager* manager, json::Array* rows, KeyValueView& options);
    // The rows of one group: its index in the controller's drive-group list and
    // the number of groups before it that are not shown. -1 when the index is
    // past the list or the group's arrays or their space cannot be read.
    int32_t getfreespace(RaidManager* manager, json::Array* rows, uint16_t index, uint16_t hiddenBefore);
    std::string getLegend();
    // Chooses and records the description of a status; the status back.
    int32_t reportStatus(int32_t status, std::string text);

private:
    // Appends the rows of one group to the reply's rows with running "ID" numbers.
    static void appendNumbered(json::Array& found, json::Array* rows, int32_t* lastId);
};
