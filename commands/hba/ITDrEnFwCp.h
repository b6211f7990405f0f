// /cx[/ex]/sx download src=<image> [mode=5|7|E|F] [delay=N] [offline]
// [activatenow] on a host bus adapter: drive firmware through the adapter's
// SCSI pass-through, with the preparation, the permission reads and their
// waits, the mode-5 fallback and a row per failed drive. The transfers are in
// HbaDriveFw.cpp.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "firmware/records/HxPdFwDownload.h"

struct _QV_LIB_CMD_PARAM;
class FileHandle;

class ITDrEnFwCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

    void setCtrlType(uint32_t type) { ctrlType = type; }
    uint32_t getCtrlType() const { return ctrlType; }

    // The transfers: each answers 0, the library status, the drive's SCSI
    // status, or -1 / 0x8015 for a file or memory failure.
    uint32_t IssueSCSIPassthroughCmd(_QV_LIB_CMD_PARAM* record);
    uint32_t PrepareForPDFirmwareDownload(uint8_t type, uint32_t ctrlId, uint16_t deviceId, uint8_t mode,
                                          HX_PD_FW_DOWNLOAD* param, const char* path);
    uint32_t DoPDFirmwareDownload(uint16_t deviceId, uint32_t ctrlId, uint8_t interfaceType, uint8_t mode,
                                  HX_PD_FW_DOWNLOAD param, const char* path);
    uint32_t DoPDFirmwareDownloadMode7(uint16_t deviceId, uint32_t ctrlId, uint8_t interfaceType,
                                       const HX_PD_FW_DOWNLOAD& param, FileHandle* file, int32_t offset,
                                       int32_t length, int32_t* sent);
    uint32_t DoPDFirmwareDownloadMode5(uint16_t deviceId, uint32_t ctrlId, uint8_t interfaceType,
                                       const HX_PD_FW_DOWNLOAD& param, FileHandle* file, int32_t size);
    uint32_t ModeEPdFwdownLoad(uint16_t deviceId, uint32_t ctrlId, uint8_t interfaceType,
                               HX_PD_FW_DOWNLOAD param, const char* path);
    uint32_t ModeFPdFwdownLoad(uint16_t deviceId, uint32_t ctrlId, uint8_t interfaceType);

private:
    struct Run;
    // The options in their order; a failed check reports and answers false.
    bool readOptions(KeyValueView& view, Run& run);
    // The steps of one drive; a failure becomes the drive's row.
    void downloadDrive(Run& run, uint16_t deviceId);
    void downloadNow(Run& run, uint16_t deviceId, uint8_t interfaceType, const char* name);
    // At most ten reads of the controller's permission, the delay after each refusal.
    bool downloadAllowed(Run& run);
    // One pass-through record of a request buffer of size bytes.
    uint32_t sendPassthrough(uint16_t deviceId, uint32_t ctrlId, uint8_t* request, uint32_t size);

    uint32_t ctrlType = 0;
};
