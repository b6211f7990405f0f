// The root processor of the new syntax and the base of every command processor:
// dispatch by sub-token, the shared reply containers, the status block and the
// object-list helpers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "dispatch/CommandProcessor.h"
#include "transport/abi/HxLibRecords.h"

class CmdObject;
class CpController;
class DiskGroup;
class EnclSlotId;
class KeyValueView;
class PhysicalDevice;
class RaidManager;
class VirtualDisk;
namespace json {
class Array;
class Object;
} // namespace json

// One drive of a host bus adapter's drive list, as the drive-selection
// expansion keeps it: sorted by enclosure device id, then slot.
struct HbaDriveRecord {
    uint16_t enclDeviceId; // sort key; 0xFFFF for a directly attached drive
    uint16_t slot;
    uint16_t deviceId; // 0xFFFF: no drive
    uint16_t reserved6;
    uint32_t sasAddrLow; // first SAS address
    uint32_t sasAddrHigh;
    uint16_t enclDeviceIdCopy;
    uint16_t reserved18;
};

// Status of the command in progress, shared by every processor.
extern uint8_t gCtrlIndex;
extern uint8_t gNoController;
extern RaidManager* gRaidManager;
extern CpController* gCpController;
extern uint8_t gReplyPrinted;
extern int gCmdStatus;
extern uint8_t gShowDetailedStatus;

class JqCliRootCp : public CommandProcessor {
public:
    JqCliRootCp();
    ~JqCliRootCp() override { delete hbaDriveTable; }
    JqCliRootCp(const JqCliRootCp&) = delete;
    JqCliRootCp& operator=(const JqCliRootCp&) = delete;

    // The verb of the new syntax: starts the command (beginCommand), builds its
    // context, runs the sub-command's processor on it and prints the reply.
    int runCommand(CpController* controller, ParsedObject* command) final;
    // A processor that serves no sub-command of its own answers "Un-supported command".
    int process(CommandContext& context) override;
    virtual int printError(uint8_t retCode, uint8_t controllerNumber, const char* text);

    // Starts a command on the wrapper's controller: an empty reply, the
    // controller's index, the RAID manager of a RAID controller.
    void beginCommand(CpController* controller);
    // The one reply of a command that failed before its processor ran: Status
    // "Failure" and the firmware status's text. The status back.
    int replyFailure(CpController* controller, int status);
    // Prints the reply of the current command unless one was printed; retCode back.
    int handleOuput(int retCode, std::string description);
    void setStatus(int code, std::string text);
    // Records a status and its description: for 0 an empty text becomes
    // succeeded; otherwise an empty text becomes the description already
    // recorded for a failure, else the firmware text of the status, else
    // failed, and a given text gives way to a firmware text. The status back.
    int recordStatus(int code, std::string text, const char* succeeded, const char* failed);
    int BuildJsonResponse(int retCode, const char* text, json::Object& objectInfo, json::Object& out);
    int BuildnPrntJsonResponse(int retCode, const char* text, json::Object& objectInfo, json::Object& out);
    void printCommandResponse(json::Object& status, json::Object& data);
    void writeReplyAndCloseFile(json::Object& reply);
    uint8_t getCtrlIndex();
    void setCtrlIndex(CpController* controller);
    void getFWErrorMsg(uint32_t statusCode, char* text);
    std::string getfwerrordescription(int statusCode);

    // Object lists and validation of the objects named on the command line.
    int extractDriveList(CpController* controller, CmdObject* command, ArrayList<PhysicalDevice*>* drives,
                         ArrayList<EnclSlotId*>* missing);
    void crtDtldStatusForPdOp(const char* drive, const char* message, uint32_t errorCode);
    void crtDtldStatusForLdOp(uint16_t number, std::string operation, uint32_t errorCode, std::string message,
                              json::Object* row, uint8_t isVd, uint8_t isEpd);
    bool GivenVdsValid(KeyValueView* view, uint8_t isVd);
    bool isVdInUsrList(VirtualDisk* vd, KeyValueView* view);
    bool GivenPdsValid(KeyValueView* view);
    bool isDgInGivenDgList(uint32_t dg, KeyValueView* view);
    bool isVdInGivenDgList(VirtualDisk* vd, KeyValueView* view);
    bool isPdInGivenDgList(PhysicalDevice* pd, KeyValueView* view);
    // How a drive group takes part in the numbering the user sees (/cx/dx, "DG"):
    // shown groups are numbered from 0 in list order; EPD groups (first virtual
    // drive of the first array an EPD) and groups whose arrays cannot be read are not.
    enum DgKind { kDgShown, kDgEpd, kDgUnreadable };
    static DgKind getDgKind(DiskGroup* group);
    // The shown drive groups in order: a new list (not its groups) the caller
    // deletes; null without a drive-group list.
    static ArrayList<DiskGroup*>* getShownDgList(RaidManager* manager);
    int validateVDorEPDList(CpController* controller, KeyValueView* view, const char* operation, bool* isVd,
                            bool* isAll);
    // The virtual drives a command on VDs, EPDs or JBODs works on: the named
    // kind and numbers checked (validateVDorEPDList, which replies itself), then
    // the manager's list, for the caller to sort.
    struct VdSelection {
        bool isVd;                    // the command names VDs (else EPDs or JBODs)
        bool isAll;                   // ... all of them
        ArrayList<VirtualDisk*>* vds; // the controller's list; not owned
    };
    enum VdListResult { kVdListReady, kVdListReplied, kVdListUnreadable };
    VdListResult selectVds(CpController* controller, RaidManager* manager, KeyValueView* view,
                           const char* operation, VdSelection* selection);
    int validateIsVDorEPD(VirtualDisk* vd, uint8_t userAskedVd, const char* operation, uint8_t quiet,
                          uint16_t number, uint8_t isEpd);
    // Host bus adapters: the device ids of the drives named on the command line.
    int qvExtractDriveList(CpController* controller, CmdObject* command,
                           ArrayList<unsigned short>* deviceIds);
    // Library status of the adapter's configuration page of one enclosure (0: it exists).
    uint32_t GetEnclConfigInfo(uint32_t libraryType, uint16_t enclosureId, uint32_t libraryControllerId);
    // Replaces the HBA drive table with the sorted records of the library's drive list.
    void buildQvPdTable(HX_PD_LIST* list);
    std::string getLegend();
    static int comparePdByEnclSlot(const void* a, const void* b);

protected:
    json::Array* detailedStatus;
    json::Array* responseArray;
    json::Object* responseObject;
    std::string* description;
    std::string* operationName;
    char message[200];
    std::vector<HbaDriveRecord>* hbaDriveTable; // during an HBA drive-list expansion, else null
    uint8_t enclosureNotFound;
};
