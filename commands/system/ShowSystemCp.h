// The system-wide show: the forms of the show verb that name no controller
// (the controller count, the system summary and the system overview with the
// drives that need attention). Prints its replies itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class CmdObject;
class CpController;
class PhysicalDevice;
namespace json {
class Array;
class Object;
} // namespace json

// Set by the summary just before it asks for a RAID row; cleared when that row is built.
extern uint8_t ISvek;

class ShowSystemCp : public JqCliRootCp {
public:
    ShowSystemCp();
    ~ShowSystemCp() override;

    int process(CommandContext& context) override;

    void getHeadline(json::Object& status);
    void PrintCtrlCount(uint8_t count);
    int getHostInfo(uint8_t count, json::Object& out);
    int getQvITVersion(char* text);
    int getQvIR3Version(char* text);

    // The summary and the overview visit every listed controller: each RAID
    // controller's rows are read through a context of the command on it.
    void ShowSystemSummary(CommandContext& context, uint8_t count);
    int GetBasicCtrlInfo(int controllerType, CpController* controller, CmdObject& command, json::Array& rows);
    int GetCtrlInfo(CommandContext& listed, json::Object& row);
    int GetITCtrlInfo(int libraryType, CpController* controller, json::Object& row);
    // A controller that failed discovery: its row (the number, the failure in
    // the model's place, "-" in the other columns) goes into its table where
    // the controller stands in the list, that is in number order; false for a
    // wrapper of a working controller.
    bool addIfUnavailable(CpController* controller, json::Array& raidRows, json::Array& hbaRows,
                          json::Object& response);
    int getITPciInfo(int libraryType, uint32_t libraryCtrlId, uint8_t* block);
    std::string getSummaryLegend();

    void ShwSystemOverview(CommandContext& context, uint8_t count);

    // show file=<image>: what a controller or adapter firmware image holds.
    int ShowFirmwareImage(KeyValueView& options);
    bool readImageFile(const std::string& name);
    int readITImageContents(const uint8_t* data, size_t size);
    void fillImageStatus(int code, const std::string& description, json::Object& status);
    int getNeedAttnDriveLists(CmdObject& command, json::Object& out);
    int getNeedAttnDrives(CommandContext& listed, json::Array& rows);

private:
    ArrayList<CpController*>* controllers; // owned, with every wrapper in it
    PhysicalDevice* lastNeedAttnDrive;     // the last drive found needing attention
    uint8_t* imageBuffer;                  // the image file of show file= (owned), null before
    size_t imageSize;
};

// Drive order of the overview: enclosure device id, then slot; equal when either cannot be read.
int compareDrivesByEnclSlot(const void* a, const void* b);
