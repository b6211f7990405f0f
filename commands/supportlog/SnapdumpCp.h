// /cx show|set|get|delete snapdump on a RAID controller: the controller's
// stored crash dumps, their properties, their download into files and their
// deletion.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "firmware/records/HxDiagnosticLogs.h"
#include "output/Json.h"

class Adapter;
class CmdObject;
class CpController;
class FileHandle;
class RaidManager;

class SnapdumpCp : public JqCliRootCp {
public:
    SnapdumpCp();

    int process(CommandContext& context) override;

    // A status row: "Ctrl", "Status", "Ctrl_Prop", "ErrCd", "ErrMsg".
    void fillStatusRow(uint8_t ctrlIndex, int status, const std::string& ctrlProp, const std::string& errMsg,
                       json::Object& row);

    // The stored snapdumps of a header read: the entries the header's count
    // names and its buffer holds.
    struct Header {
        uint32_t firstStatus = 0;  // the 40-byte read
        uint32_t secondStatus = 0; // the read of every entry, when there are several
        bool noMemory = false;
        uint8_t count = 0; // as the first read reports it
        std::vector<HX_SNAPDUMP_ENTRY> entries;
    };

private:
    int handleShowSnapdump(CpController* controller);
    int handleSetSnapdump(CommandContext& context);
    int handleDeleteSnapdump(CommandContext& context);
    int handleClearSnapdump(CpController* controller);
    int handleGetSnapdump(CommandContext& context);
    int handleTriggerSnapdump(CpController* controller);

    // The header and its entries (one read, and a second when several are stored).
    void readHeader(Header* header);
    // Copies one snapdump into an open file: 0, or the failure with its text.
    int saveSnapdump(const HX_SNAPDUMP_ENTRY& entry, FileHandle* file, std::string* errText);
    // Sets state=on|off: the status row or the property row.
    int setState(const std::string& value, json::Array* rows);
    // Sets savecount and delayocr; -1 when a value is out of range.
    int setCounts(KeyValueView& options, json::Array* rows);
    void addStatusRow(int status, const std::string& ctrlProp, const std::string& errMsg);
    // The firmware's text of a status.
    std::string errorText(int status);
    // Both the RAID manager and its adapter: 0, or -1 with the status text set.
    int needAdapter();

    std::string statusText;
    uint8_t ctrlIndex;
    RaidManager* raidManager;
    Adapter* adapter;
};
