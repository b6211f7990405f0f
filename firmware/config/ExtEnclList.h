// The controller's enclosures in one record form, from either the standard
// enclosure list or the extended one: the loaded records (every entry) and the
// extracted records (entries with a device id, one of each pair of partner
// enclosures reached over two paths).
#pragma once
#include <cstddef>
#include <cstdint>

class Controller;

#pragma pack(push, 4)
struct ExtEnclRecord {
    uint16_t deviceId;
    uint16_t slotCount;
    uint8_t reserved0;
    uint8_t psCount;
    uint8_t fanCount;
    uint8_t tempSensorCount;
    uint8_t alarmCount;
    uint8_t SIMCount;
    uint8_t faultFlag;
    uint8_t enclType; // kind code
    uint8_t attributes;
    uint8_t position;
    uint8_t connectorIndex;
    uint8_t attachCode; // type code of the extended list, 0 from the standard list
    uint16_t reserved1;
    uint16_t pdCount;
    uint8_t reserved2[512];
};
#pragma pack(pop)

static_assert(sizeof(ExtEnclRecord) == 532, "ExtEnclRecord");
static_assert(offsetof(ExtEnclRecord, enclType) == 11, "ExtEnclRecord.enclType");
static_assert(offsetof(ExtEnclRecord, position) == 13, "ExtEnclRecord.position");
static_assert(offsetof(ExtEnclRecord, attachCode) == 15, "ExtEnclRecord.attachCode");
static_assert(offsetof(ExtEnclRecord, pdCount) == 18, "ExtEnclRecord.pdCount");

class ExtEnclList {
public:
    // The process-wide list, made on the first call.
    static ExtEnclList* getInstance(Controller* controller);
    // A new list of the caller's.
    static ExtEnclList* create(Controller* controller);
    virtual ~ExtEnclList();
    ExtEnclList(const ExtEnclList&) = delete;
    ExtEnclList& operator=(const ExtEnclList&) = delete;

    // 0, or -1 without RAID manager, adapter or readable list.
    int32_t loadEnclosureList(Controller* controller);
    int32_t loadExtEnclosureList(Controller* controller);
    // keepAll 1 keeps both enclosures of a partner pair.
    int32_t extractEnclosureList(Controller* controller, uint8_t keepAll);

    uint8_t getEnclCount() const { return loadedCount; }
    uint8_t getExtractedCount() const { return extractedCount; }
    uint8_t isAllEnclHealthy() const { return allHealthy; }
    uint8_t isExtended() const { return extended; }
    // Index below the matching count (not tested, as callers stay below it).
    int32_t getExtractedDeviceId(uint8_t index, uint16_t* deviceId);
    int32_t getExtractedConnectorId(uint8_t index, uint16_t* connectorId);
    int32_t getExtractedKind(uint8_t index, uint16_t* kind);
    uint8_t isExtractedFaulty(uint8_t index);
    int32_t getExtractedRecord(uint8_t index, ExtEnclRecord** record);
    int32_t getEnclDeviceId(uint8_t index, uint16_t* deviceId);
    int32_t getEnclRecord(uint8_t index, ExtEnclRecord** record);

private:
    explicit ExtEnclList(Controller* controller);
    // The entries of the controller's list in record form; false on failure.
    bool readEntries(Controller* controller, bool zeroStandard, ExtEnclRecord** records, uint32_t* count);
    void fill(ExtEnclRecord* records, uint32_t count);

    Controller* controller;
    uint8_t extractedCount;
    uint8_t loadedCount;
    uint8_t extended;
    uint8_t allHealthy;
    ExtEnclRecord* extracted; // owned
    ExtEnclRecord* loaded;    // owned
};
