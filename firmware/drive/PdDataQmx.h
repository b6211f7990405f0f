// PdDataQmx: the drive data object of one drive behind a RAID controller, over
// the drive information record and the drive DCMDs and pass-through commands.
// The PhysicalDevice facade forwards every drive operation to it; HBA drive
// commands build one directly around a drive id. Every command goes through
// Controller::execute.
//
// The operations are split over files by area:
//   PdDataQmx.cpp            object, record cache, accessors, command helper
//   PdDataQmxOps.cpp         state changes and background operations
//   PdDataQmxSpares.cpp      hot spares
//   PdDataQmxChecks.cpp      operation validity checks
//   PdDataQmxSecurity.cpp    security, secure erase and sanitize
//   PdDataQmxPlacement.cpp   enclosures, connectors, drive groups, owner
//   PdDataQmxScsi.cpp        SCSI pass-through data (VPD pages, caches, WWN)
//   PdDataQmxAta.cpp         ATA identify and SMART
//   PdDataQmxNvme.cpp        NVMe identify and the HBA serial-number read
//   PdDataQmxRows.cpp        drive and JBOD table rows
//   PdDataQmxConnectors.cpp  connector names of ports
//   PdDataQmxCounters.cpp    link error counters and performance-monitoring data
//   PdDataQmxPartitions.cpp  partition scan
//   PdDataQmxOem.cpp         OEM drive and enclosure identification
//   PdDataQmxFailure.cpp     the carrier's failure record display
//   PdDataQmxPowerOn.cpp     power-on hours and the self-test wait
//   PdDataQmxDetail.cpp      detail display layout, state rows, legends
//   PdDataQmxDetailRows.cpp  identity, location, policy, port and bridge rows
//   DriveDecode.cpp          decoders of drive-supplied bytes (no commands)
#pragma once
#include <cstdint>
#include <string>

#include "firmware/drive/PdIdQmxRef.h"
#include "firmware/records/HxPdAllowedOps.h"
#include "firmware/records/HxPdInfo.h"
#include "firmware/records/HxPdSmartInfo.h"
#include "model/PdData.h"

class Adapter;
class RaidManager;

// Statuses named by the drive layer.
enum : uint32_t {
    kPdFailure = 0xFFFFFFFF,      // a failure the object detects itself
    kPdFwDeviceNotFound = 12,     // firmware: the device does not exist
    kPdFwPowerUpdateRunning = 85, // firmware: power state update in progress
    kPdFwPowerUpdateOther = 86,   // firmware: another power state update in progress
};

// The device id of no drive: an array member whose drive is missing.
enum : uint16_t { kPdNoDevice = 0xFFFF };

enum : uint32_t {
    HX_PD_FAILURE_INFO_SIZE = 256,
    kPdSpinUpMaxTries = 60, // spin-up requests while the firmware answers busy
};

class PdDataQmx : public PdData {
public:
    PdDataQmx(Controller* controller, PdIdQmx* id);
    ~PdDataQmx() override;

    // Record loaders: 0 when the record is held (loaded now or before), else the
    // status of the read (-1 without an id or memory).
    uint32_t getHxPdInfo();
    uint32_t getHxPdDFFInfo();
    uint32_t getHxPdFailureInfo();
    // Drops the failure record so that the next load reads it anew.
    void dropHxPdFailureInfo();

    // One DCMD without data.
    uint32_t startPdOperations(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2);
    // The controller's Adapter facade: 0, or -1 with a null result.
    int32_t getAdapter(Adapter** adapter);

    // In-place trimming; each returns its argument (null for null).
    static char* trimTrailingSpaces(char* text);
    static char* trimLeadingSpaces(char* text);
    static char* trimSpaces(char* text);

    // Validity support: reads the allowed-operations record when supported.
    uint32_t doesFWSupportPdValidation(uint8_t* supported);
    bool isSMARTSupported();

    // Placement: drive group, span and row of the drive (-1 when not found).
    int32_t getPdConfigInfo(uint8_t* driveGroup, uint8_t* span, uint8_t* row, uint8_t* spanFlag = nullptr);

    // SCSI pass-through data.
    bool isDrivePageSupported(uint8_t page);
    uint32_t getSASDriveInqInfo(char* text);
    uint8_t getSasSataBridgeVersion(uint8_t* buffer, uint16_t target);
    uint8_t getPdWwn(char* text);

    // ATA identify and SMART.
    int32_t getSATAPDRevision(char* text, uint8_t* length);
    uint32_t HandleSmartCommand(int32_t kind, uint8_t flag, void* buffer, uint32_t length);
    int32_t SmartGetCommandStatus();
    bool getPdNandVendor(std::string* vendor, const std::string& model);

    // NVMe identify and the HBA unit serial number.
    uint32_t getNVMeIdentityData(void* buffer);
    int32_t qvReadUnitSerialPage(char* text);

    // OEM drive check with the FRU text (at least 12 bytes, may be null).
    uint32_t checkOemDrive(uint8_t* result, uint8_t* fru);

    // Partition scan: count blocks from firstLba with READ(10), one per command.
    int32_t readSector(uint8_t* buffer, uint32_t firstLba, int32_t count);

    // Power-on hours support.
    uint32_t requestSenseData(uint8_t target, uint32_t* senseKey, uint32_t* asc, uint32_t* ascq,
                              std::string* message);
    uint32_t getSASPdPOH(uint8_t* page);
    void waitForSelfTest();
    static int64_t readBigEndian16(const uint8_t* buffer, uint32_t offset);

    // The temperature log page (32 bytes).
    uint32_t getPdTemparatureData(uint8_t* buffer);

    // Connector names of a port.
    uint32_t getConnectorName(uint8_t port, char* out, uint8_t noWidth);
    uint32_t sortConName(const char* name1, const char* name2, char* out);
    uint32_t splitConnectorName(const char* name, uint32_t* number);

    // The held drive information (null until loaded).
    const HX_PD_INFO* getHeldPdInfo() const { return pdInfo; }

    // PdData: every operation of its one list, in slot order.
#define PD_OP DATA_OP_OVERRIDE
#include "model/PdData.def"

private:
    // Detail display steps (PdDataQmxDetail.cpp, PdDataQmxDetailRows.cpp).
    std::string detailTitle(const char* prefix, const char* suffix) const;
    uint32_t sendStandardInquiry(uint8_t* buffer);
    uint32_t addInquiryDump(json::Object* detail);
    uint32_t buildTapeLayout(json::Object* rows);
    void buildStateRows(json::Object* state);
    uint32_t buildIdentityRows(json::Object* attributes);
    bool buildLocationRows(json::Object* attributes, uint8_t* enclType, uint8_t* locationKind,
                           uint8_t* position);
    uint32_t buildPolicyRows(json::Object* policies, bool haveRecord, uint8_t locationKind, uint8_t position);
    void buildPortRows(json::Object* policies);

    // The device id for log lines: the held record's, else the identity's.
    uint16_t logDeviceId() const;
    uint16_t idDeviceId() const;
    uint32_t pdRef() const {
        return static_cast<uint32_t>(pdInfo->deviceId) | (static_cast<uint32_t>(pdInfo->seqNum) << 16);
    }
    // The manager of the drive's controller, and its adapter; false when either is missing.
    bool getManagerAndAdapter(RaidManager** manager, Adapter** adapter);
    // The connector index of this drive's own paths; false when none qualifies.
    bool ownConnectorIndex(uint8_t* index) const;
    // Common prefix of the enclosure operations.
    int32_t enclosurePrefix(uint8_t force, bool checkInEnclosure);
    // The connector index of the enclosure (from the enclosure device) or own paths.
    void enclosureConnectorIndex(uint8_t force, uint8_t* index);
    // A validated check on one bit of the allowed-operations record.
    uint32_t validatedCheck(const char* name, uint8_t (*bit)(const HX_PD_ALLOWED_OPS&), uint8_t* valid);
    // One drive SCSI command from the device: the status.
    uint32_t sendDriveScsi(const uint8_t* cdb, uint8_t cdbLength, void* buffer, uint32_t length,
                           uint8_t senseLength, uint8_t target);
    // Appends the connector of one index to the list (distinct, at most 8).
    static void collectConnector(uint8_t index, uint8_t connectorCount, uint8_t* list, uint8_t* distinct);

    PdIdQmx* pdId;                // the identity (the base owns it)
    HX_PD_INFO* pdInfo;           // owned, null until loaded
    uint8_t* failureInfo;         // owned, HX_PD_FAILURE_INFO_SIZE bytes
    HX_PD_SMART_INFO* smartInfo;  // owned
    HX_PD_ALLOWED_OPS allowedOps; // read anew by every validated check
    uint16_t frnFwState;          // 0xFFFF: none
    uint8_t zeroSeqNumMark;
};

// The creator of drive data objects, registered from above for the
// configuration layer (firmware/FirmwareObjects.h). Takes the id; deletes it
// when no object can be made.
PdData* newPdDataQmx(Controller* controller, RaidElementId* id);
