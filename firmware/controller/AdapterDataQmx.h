// AdapterDataQmx: the controller data object of one RAID controller, over its
// firmware records. Records are read on first use into buffers of their own
// size and kept until the object is destroyed; a failed read keeps nothing.
// Property and BIOS setters change only the held record and mark it changed;
// the matching end operation writes the whole record back once.
//
// The operations are spread over files by area:
//   AdapterDataQmx.cpp         object, record loaders, write-back protocols
//   AdapterDataQmxProps.cpp    controller properties (HX_CTLR_PROP) and alarm
//   AdapterDataQmxInfo.cpp     controller information accessors (HX_CTRL_INFO)
//   AdapterDataQmxCaps.cpp     capability flags
//   AdapterDataQmxLimits.cpp   RAID-level limits and virtual-drive defaults
//   AdapterDataQmxBios.cpp     BIOS settings and boot device
//   AdapterDataQmxBasic.cpp    basic information and image versions
//   AdapterDataQmxDirect.cpp   settings and actions by direct command
//   AdapterDataQmxEnergyPack.cpp energy-pack records and state
//   AdapterDataQmxPatrolRead.cpp patrol read
//   AdapterDataQmxSchedules.cpp  consistency-check schedule
//   AdapterDataQmxTime.cpp     controller time base (64-bit host time)
//   AdapterDataQmxDiag.cpp     diagnostics
//   AdapterDataQmxEvents.cpp   event log, actions, key id, allowed operations
//   AdapterDataQmxSas.cpp      mux, connectors, PHYs, lanes, loop-back test
//   AdapterDataQmxPages.cpp    configuration and manufacturing pages
//   AdapterDataQmxSecurity.cpp drive-security keys
//   AdapterDataQmxCache.cpp    cache, capture and dump data
//   AdapterDataQmxBus.cpp, AdapterDataQmxShow*.cpp  the sections of the
//                              controller report, one file per section
#pragma once
#include <cstdint>
#include <string>

#include "firmware/records/HxBiosData.h"
#include "firmware/records/HxCtlrProp.h"
#include "firmware/records/HxCtrlInfo.h"
#include "firmware/records/HxEnergyPack.h"
#include "firmware/records/HxFlashComponent.h"
#include "firmware/records/HxMfcDefaults.h"
#include "firmware/records/HxSasRecords.h"
#include "firmware/records/HxSchedules.h"
#include "model/AdapterData.h"

struct HX_CTRL_TIME;
union HX_DCMD_MBOX;

class AdapterDataQmx : public AdapterData {
public:
    AdapterDataQmx(Controller* controller, RaidElementId* id);
    ~AdapterDataQmx() override;

    // Record loaders: 0 when the record is held (read now or before), else the
    // read's status; a failed read holds nothing, so the next call reads again.
    uint32_t getCtlrInfo();
    uint32_t getHxCtlrProp();
    uint32_t getMFCdata();
    uint32_t getBIOSData();
    // The three flash component tables, fetched anew on every call.
    uint32_t getImageComponentInfo();
    // The patrol-read properties, read anew on every call (either layout).
    uint32_t getPrProperties();
    // The controller clock (8-byte HX_CTRL_TIME).
    uint32_t getCtrlTime(HX_CTRL_TIME* time);
    // The controller's PCI slot number: the low byte of the BIOS word.
    uint32_t getPciSlotNumber(uint8_t* slot);
    // Energy-pack records, each read once and held.
    uint32_t getBatteryInfo();
    uint32_t getBatteryCapacityInfo();
    uint32_t getBatteryDesignInfo();
    uint32_t getBBUProperties();
    // The configuration operations the firmware allows, read on every call.
    uint32_t getConfigAllowedOps();
    uint32_t allowedOpsWord() const { return configAllowedOps; }
    // Patrol read: write the held properties (1 when none is held), read the status.
    uint32_t setPrProperties();
    uint32_t getPrStatus(HX_PR_STATUS* status);
    // Consistency-check schedule: the standard layout is held once read, the
    // extended one is read on every call.
    uint32_t getCcScProperties();
    uint32_t setCcScProperties();
    uint32_t getCcScStatus(HX_CC_SCHED_STATUS* status);
    // Mux settings, connectors and PHY connections, read once and held.
    uint32_t getMuxInfo();
    uint32_t getConnectors();
    uint32_t getAllPhyConnections();
    uint32_t getConfigPageHeader(uint8_t pageType, uint8_t extType, uint8_t pageNumber, uint32_t address,
                                 void* header);
    static const char* GetSASPhyLinkSpeed(uint8_t code);

    // Controller time base: firmware times are u32 seconds since 1 January 2000
    // 00:00:00 local standard time. Host times are 64-bit under every build.
    static int64_t y2kTime();
    static uint32_t getdstInSec();
    // Host time of a firmware time, broken down in local time; a time in
    // daylight saving is moved back by the shift so that it reads as the wall
    // clock the firmware keeps. False when it cannot be converted.
    static bool firmwareToLocal(uint32_t firmwareTime, struct tm* out);
    // The firmware time of a calendar time read with daylight saving off;
    // false when the time cannot be converted or lies outside the u32 range.
    static bool localToFirmware(const struct tm* start, uint32_t* firmwareTime);

    // Read-only views for the display sections (null when not held).
    const HX_CTRL_INFO* ctrlInfoRecord() const { return ctrlInfo; }
    const HX_CTLR_PROP* ctlrPropRecord() const { return ctlrProp; }
    const HX_BIOS_DATA* biosDataRecord() const { return biosData; }
    const HX_MFC_DEFAULTS* mfcDefaultsRecord() const { return mfcDefaults; }
    const HX_FLASH_COMPONENT_TABLE* activeImageTable() const { return activeImages; }
    const HX_FLASH_COMPONENT_TABLE* backupImageTable() const { return backupImages; }
    const HX_FLASH_COMPONENT_TABLE* pendingImageTable() const { return pendingImages; }

    // One row of the policies table: "Policy", "Current", "Default", in this order.
    void addPolicyRow(const char* policy, const char* current, const char* defaultValue, json::Object& row);
    uint32_t getPendingImageCount() const { return pendingImageCount; }
    // The number of entries a held table really has room for.
    static uint32_t tableEntries(const HX_FLASH_COMPONENT_TABLE* table, uint32_t allocatedEntries);

    // The OEM code for which the personality display says "eHBA-Mode".
    static const uint32_t kAlternateOemId = 0x17;
    // Component counts the firmware may report for one table; more is refused.
    static const uint32_t kMaxTableComponents = 64;

    // AdapterData: every operation of its one list, in slot order; the files of
    // their bodies by area are listed above.
#define ADAPTER_OP DATA_OP_OVERRIDE
#include "model/AdapterData.def"

private:
    // One DCMD to the controller: the status of Controller::execute, or
    // kStatusShortRead when the answer holds less than a read of `expected`
    // bytes must (DcmdQmxDpParams::answerHolds).
    uint32_t sendDcmd(uint32_t opcode, const HX_DCMD_MBOX& mbox, void* buffer, uint32_t length,
                      uint32_t expected);
    uint32_t sendDcmd(uint32_t opcode, void* buffer, uint32_t expected);
    // Reads one fixed-size record into a new zeroed buffer held in `record`.
    template <typename Record> uint32_t loadRecord(const char* name, uint32_t opcode, Record*& record);
    // Fetches one flash component table (mailbox byte 0 = which) into `table`.
    uint32_t fetchImageTable(uint8_t which, HX_FLASH_COMPONENT_TABLE*& table, uint32_t& entries,
                             uint32_t* count);
    void releaseImageTables();

    // Property accessor frames: load the record, then read or change it.
    template <typename Field> uint32_t propGet(const char* name, Field HX_CTLR_PROP::*field, Field* out);
    template <typename Field> uint32_t propSet(const char* name, Field HX_CTLR_PROP::*field, Field value);
    template <typename Out> uint32_t propBitGet(const char* name, hxrec::Bit bit, Out* out, bool log = true);
    uint32_t propBitSet(const char* name, hxrec::Bit bit, uint32_t value, bool log = true);
    // Controller information accessor frames (result style S).
    template <typename Out> uint32_t infoBit(const char* name, hxrec::Bit bit, Out* out, bool log = true);
    // Result styles F and T: the flag itself, `onFailure` when the record cannot be read.
    uint32_t infoFlag(const char* name, hxrec::Bit bit, uint32_t onFailure, bool log = true,
                      bool logExit = true);
    uint32_t biosGet(const char* name, uint8_t* out, uint8_t (*read)(const HX_BIOS_DATA&));
    uint32_t biosSet(const char* name, void (*write)(HX_BIOS_DATA&, int), int value);
    // One DCMD whose buffer size is told to the transport, so that a default
    // length larger than the buffer is refused before it is sent; `expected`
    // as for sendDcmd.
    uint32_t sendSized(uint32_t opcode, const HX_DCMD_MBOX& mbox, void* buffer, uint32_t length,
                       uint32_t bufferSize, uint32_t expected = 0);
    // The held schedule records and their sizes (null when none is held).
    uint8_t* prRecord(uint32_t* size) const;
    uint8_t* ccRecord(uint32_t* size) const;
    uint32_t prSetByte(const char* name, uint32_t offset, uint8_t value);
    uint32_t ccStatusGet(const char* name, HX_CC_SCHED_STATUS* status);
    template <typename Out>
    uint32_t phyGet(const char* name, uint32_t phy, Out* out, Out (*read)(const HX_SAS_PHY_CONNECTION&));
    uint32_t sendConfigPage(uint8_t* request, uint32_t size);
    uint32_t sendKeyRecord(uint32_t opcode, const HX_DCMD_MBOX& mbox, void* record, uint32_t size);

    HX_CTLR_PROP* ctlrProp;
    HX_BIOS_DATA* biosData;
    HX_FLASH_COMPONENT_TABLE* activeImages;
    HX_FLASH_COMPONENT_TABLE* backupImages;
    HX_FLASH_COMPONENT_TABLE* pendingImages;
    HX_CTRL_INFO* ctrlInfo;
    HX_MFC_DEFAULTS* mfcDefaults;
    // Patrol-read properties: at most one layout held (208 bytes standard, 120 extended).
    uint8_t* prProperties;
    uint8_t* prPropertiesExt;
    HX_BBU_STATUS* bbuStatus;
    HX_BBU_CAPACITY_INFO* bbuCapacity;
    HX_BBU_DESIGN_INFO* bbuDesign;
    char bbuDeviceName[sizeof(HX_BBU_DESIGN_INFO::deviceName) + 1]; // the held name, terminated
    HX_BBU_PROPERTIES* bbuProperties;
    HX_EVT_LOG_INFO* evtLogInfo;
    // Consistency-check schedule: 168 bytes standard, 120 extended.
    uint8_t* ccSchedProperties;
    uint8_t* ccSchedPropertiesExt;
    HX_SAS_MUX_INFO* muxSettings;
    HX_SAS_CONNECTORS* connectors;
    HX_SAS_PHY_CONNECTIONS* phyConnections;
    uint32_t configAllowedOps;
    uint8_t ctlrPropDirty;
    uint8_t muxDirty;
    uint8_t biosDataDirty;
    uint32_t pendingImageCount;
    uint32_t activeImageEntries;
    uint32_t backupImageEntries;
    uint32_t pendingImageEntries;
    char textBuffer[100];
};

// The creator of the controller data object, registered from above for the
// configuration layer (firmware/FirmwareObjects.h).
AdapterData* newAdapterDataQmx(Controller* controller);
