// What the start, stop, pause and resume verbs on virtual drives, EPDs and
// JBODs share: the controller's manager and adapter, the drive count, the named
// drives checked and visited in target-id order, one row per drive acted on,
// and the closing reply. A processor gives its texts and the work on one drive.
#pragma once
#include <cstdint>
#include <string>

#include "dispatch/JqCliRootCp.h"

class Adapter;
class KeyValueView;
class RaidManager;
class VirtualDisk;

class VdOpLoopCp : public JqCliRootCp {
public:
    // A text per kind of request: a Resource row (VD, EPD, JBOD are rows
    // row, row + 1, row + 2) or, when row is 0, the three fixed texts.
    struct KindTexts {
        uint32_t row;
        const char* fixed[3];
    };
    // The frame's texts of one verb.
    struct LoopTexts {
        const char* noManager;     // no RAID manager
        const char* adapterFailed; // fallback when the adapter cannot be had
        const char* countFailed;   // fallback when the drive count cannot be read
        const char* verb;          // of the drive-list validation
        bool earlyFirmwareStatus;  // the two early replies carry the firmware status (else -1)
        KindTexts noList;          // the controller's drive list cannot be read
        KindTexts unused;          // a number names no drive
        KindTexts noOperation;     // success without an operation keyword
    };

protected:
    enum DriveEnd { kNextDrive, kEndCommand };

    VdOpLoopCp()
        : view(nullptr), cpc(nullptr), manager(nullptr), adapter(nullptr), isVd(0), isEpd(0), isAll(false),
          failed(false), retVal(0), endResult(0) {}

    // The whole command; process of the verb calls it.
    int runVdLoop(CommandContext& context, const LoopTexts& texts);
    // A check of the controller before any drive (the reply printed when false).
    virtual bool checkAdapter() { return true; }
    // The work on one drive; kEndCommand ends the command with endResult.
    virtual DriveEnd workOnVd(VirtualDisk* vd, uint8_t targetId) = 0;
    // The closing description of a command without a failed row whose last
    // operation was opText (not empty).
    virtual std::string closingText() = 0;

    // The text of the request's kind.
    std::string kindText(const KindTexts& texts);
    // The firmware's description of a status, or the fallback.
    std::string fallback(int32_t status, const std::string& text);
    // A row of the current drive with the operation text.
    void addRow(uint8_t targetId, int32_t status, const std::string& text);
    // A failed row: the failure flag set.
    DriveEnd failRow(uint8_t targetId, int32_t status, const std::string& text);
    // A failed row with the firmware's description of status, or the fallback.
    DriveEnd firmwareFailRow(uint8_t targetId, int32_t status, const char* text);
    // The drive's row after its action: success, or the failed row with the
    // firmware's description of status or the fallback; the status kept in retVal.
    DriveEnd finishDrive(uint8_t targetId, int32_t status, const char* failedText);
    // A check whether the drive may do the operation, its status kept in
    // retVal: true when it may; else the failed row is out (for a failed
    // check with the check's status, or -1 when !rowHasStatus, and the
    // description or failedText; for a refusal -1 and notPossible).
    typedef uint32_t (VirtualDisk::*AllowedCheck)(uint8_t*);
    bool allowedTo(VirtualDisk* vd, AllowedCheck check, uint8_t targetId, const char* failedText,
                   const char* notPossible, bool rowHasStatus = true);

    KeyValueView view; // the options of the command in progress (over its option list)
    CpController* cpc;
    RaidManager* manager;
    Adapter* adapter;
    uint8_t isVd;       // the command names VDs
    uint8_t isEpd;      // not a VD request: EPDs (1) or JBODs (0)
    bool isAll;         // all drives of the kind
    bool failed;        // a row failed
    int32_t retVal;     // the status of the last check or action: the result
    int32_t endResult;  // the result when a drive ends the command
    std::string opText; // the operation of the last drive acted on
};
