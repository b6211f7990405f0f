// Drive and enclosure firmware download: an image to each selected drive in
// turn, to several drives in one firmware-managed download, or to enclosures;
// the deferred download and its activation in offline mode; and the table of
// drive downloads in progress.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "firmware/records/HxPdFwDownload.h"

class Adapter;
class CmdObject;
class Controller;
class CpController;
class PhysicalDevice;
class RaidManager;

class DrvOrEncFWDwnldCp : public JqCliRootCp {
public:
    DrvOrEncFWDwnldCp();
    ~DrvOrEncFWDwnldCp() override {}

    int process(CommandContext& context) override;

    // The firmware operations of a download; each returns 0 or a status and,
    // where it says so, the reason in `error`.
    int getFileSize(const std::string& path, uint32_t& size);
    // Size and the prepare record's chunk count (mode 7: 32,768-byte chunks,
    // one more for an activation; other modes 1).
    int getImageInfo(const std::string& path, uint32_t& size, uint32_t& chunks, uint8_t mode,
                     bool activation);
    // Announces a download to one device; `activation`: an activation follows the chunks.
    int prepareForDownload(uint16_t deviceId, const std::string& path, uint8_t mode, bool activation,
                           std::string& error);
    int prepareParallelDownload(HX_PD_FW_DOWNLOAD& record, bool force, std::string& error);
    int isAdapterReady();
    int sendEnableOfflineCmd(bool enable);
    int IssueSCSIPassthroughCmd(uint8_t target, uint8_t direction, uint8_t cdbLength, const uint8_t* cdb,
                                uint32_t length, void* buffer, std::string& error);
    int Mode7PdFwDownload(uint16_t deviceId, const std::string& path, uint8_t intf, bool forceActivate,
                          std::string& error);
    int Mode5PdFwDownload(uint16_t deviceId, const std::string& path, uint8_t intf, std::string& error);
    int ModeEPdFwDownload(uint16_t deviceId, const std::string& path, uint8_t intf, std::string& error);
    int ModeFPdFwdownLoad(uint16_t deviceId, std::string& error);
    int standardInquiry(uint16_t deviceId);
    // The firmware's table of drive downloads for the drives of the selection,
    // on the adapter of the command's controller.
    int DisplayFWDwnloadStatus(ArrayList<PhysicalDevice*>* drives, Adapter* adapter);
    int sendDcmd(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer);

private:
    // What the command line asks for.
    struct Request {
        std::string path;
        uint8_t mode = 7;
        bool modeNotGiven = true;
        bool modeE = false;
        bool modeF = false;
        uint32_t delay = 15;
        bool activateNow = false;
        bool force = false;
        bool forceActivate = false;
    };
    // One device's entry of the download-status table.
    struct StatusEntry {
        uint16_t deviceId;
        uint8_t status;
    };

    // The options; false when the command has ended with a reply (*status).
    bool readRequest(KeyValueView& options, int* status);
    int serialPath(ArrayList<PhysicalDevice*>* drives);
    void serialDrive(PhysicalDevice* pd);
    // Offline-mode steps of modes E and F; false when the drive has its row.
    bool deferredDownload(const char* name, uint16_t deviceId, uint8_t intf);
    bool activateDeferred(const char* name, uint16_t deviceId, bool enable);
    // Switches offline mode on or off; a failed switch gets a row (also after
    // a failed step, where offline mode is left whatever happened).
    bool switchOffline(const char* name, bool enable);
    // The size of an image that a download can carry; -1 and the reason otherwise.
    int imageSize(const std::string& path, uint32_t& size, std::string& error);
    void flashDrive(const char* name, uint16_t deviceId, uint8_t intf);
    int parallelPath(ArrayList<PhysicalDevice*>* drives, Adapter* adapter);
    int enclosurePath(KeyValueView& options);
    // Waits while the firmware does not allow a download on the drive (10 queries, 30 s apart).
    bool downloadAllowed(PhysicalDevice* pd);
    // The chunked transfer of modes 7 and E: WRITE BUFFER `writeMode` or, to a
    // SATA drive, DOWNLOAD MICROCODE with offsets.
    int sendChunks(uint16_t deviceId, const std::string& path, uint8_t intf, uint8_t writeMode,
                   const char* openFailure, std::string& error);
    void driveName(PhysicalDevice* pd, char* name, size_t size);
    int failureStatus(int status);
    // The row text of a failed transfer: "Unsupported Hardware" for 61 (when
    // `hardware`), else the transfer's reason, else the firmware's text.
    void transferFailureText(int status, const std::string& error, bool hardware, char* text, size_t size);

    CpController* cpController;
    Controller* ctrl;
    RaidManager* manager;
    Request request;
    uint8_t overall;
    std::vector<StatusEntry> statusEntries;
    uint8_t statusRequested;
};
