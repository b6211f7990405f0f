// The data object of one virtual drive over the firmware interface: the LD
// properties and parameters (from the configuration record, or from the
// drive's 384-byte information record), the spans, sizes and property setters.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/VdData.h"

class Adapter;
class VdIdQmx;
struct HX_LD_INFO;

class VdDataQmx : public VdData {
public:
    // An existing virtual drive; the identity is owned from here on.
    VdDataQmx(Controller* controller, VdIdQmx* id);
    // A new virtual drive: its own zeroed properties and parameters.
    VdDataQmx(Controller* controller, VdIdQmx* id, uint8_t raidLevel, uint8_t stripeSize,
              uint8_t currentCachePolicy, uint8_t defaultCachePolicy, uint8_t encryptionType,
              uint8_t powerPolicy);
    ~VdDataQmx() override;

    // The configuration layer points these into an LD configuration it keeps.
    void setLdProperties(uint8_t* properties) { ldProperties = properties; }
    void setLdParameters(uint8_t* parameters) { ldParameters = parameters; }

    // Loaders of the information record and of the two 32-byte parts.
    uint32_t getHxLdInfo();
    uint32_t getHxLdProperties();
    uint32_t getHxLdParameters();

    // Queries that are not slots of the interface.
    uint32_t getSSCDType(uint8_t* out);
    uint32_t isSscdKind2();
    uint32_t getNumberOfDrives(uint8_t* out);
    uint32_t allDrivesHavePhyType2();

    VdIdQmx* getVdIdQmx() const { return vdId; }

    // VdData: every operation of its one list, in slot order.
#define VD_OP DATA_OP_OVERRIDE
#include "model/VdData.def"

    // Operations (VdDataQmxOps.cpp, VdDataQmxBlocks.cpp, VdDataQmxJbod.cpp), the
    // list row and legend (VdDataQmxRow.cpp), the properties summary
    // (VdDataQmxInfo.cpp), the details (VdDataQmxDetails.cpp) and the JBOD
    // details and legend (VdDataQmxJbodDetails.cpp).
    uint32_t getRAIDLvl(char* out);
    uint32_t getDgIndex(uint16_t wantedTargetId, uint8_t& dgNumber);
    uint32_t getCacheDetails(uint8_t wantedTargetId, char* out);
    uint32_t getCcSchedStatus(bool& on);

    // Background operations and the firmware's allowed-operation words.
    uint32_t startVdOperations(uint32_t opcode, uint8_t mode);
    uint32_t getLdAllowedOps(uint8_t* validated);
    // Looks for MBR and GPT partitions in the first blocks; sets the two flags.
    uint32_t scanPartitions();
    // The target ids of this drive's SSD-cache target list, bounded by the
    // bytes read.
    uint32_t readSscdTargetIds(std::vector<uint8_t>& ids);

private:
    uint32_t ldReference() const;
    uint16_t quotedSeqNum() const;
    uint32_t progressBit(unsigned bit, uint8_t* out);
    uint32_t allowedCheck(unsigned bit, uint8_t* out, const char* name);
    uint32_t allowedAnswer(unsigned bit, uint32_t notValidated, uint32_t failure, const char* name);
    uint32_t loadProperties();
    uint32_t loadParameters();
    uint32_t readProperty(uint32_t offset, uint8_t* out, const char* name);
    uint32_t readParameter(uint32_t offset, uint8_t* out, const char* name);
    uint32_t setProperty(uint32_t offset, uint8_t value, const char* name);
    uint32_t setPropertyBit(uint32_t bit, uint8_t value, const char* name);
    uint16_t targetId() const;
    // Drives of the virtual drive in a new list (the caller deletes the list).
    uint32_t getDrives(ArrayList<PhysicalDevice*>** drives);
    uint32_t sizeWalk(uint64_t* data, uint64_t* redundancy);
    // Groups of properties of the detail display (VdDataQmxDetails.cpp).
    uint32_t addVdLayoutProperties(json::Object& props, Adapter& adapter);
    uint32_t addVdStateProperties(json::Object& props, Adapter& adapter);
    uint32_t addVdHostProperties(json::Object& props, Adapter& adapter);
    uint32_t addVdEmulationProperties(json::Object& props, Adapter& adapter, uint32_t& recorded);
    uint32_t addVdGuid(json::Object& props, uint8_t recordTargetId);
    // Cells the list row and the foreign row share (VdDataQmxRow.cpp): TYPE
    // to Cache, and Size with Name. 0 or the status that ends the row.
    uint8_t addTypeToCacheCells(json::Object* row, Adapter* adapter, const char* level, uint8_t sscdType,
                                uint8_t flags, uint32_t oem, const char* caller);
    uint8_t addSizeAndNameCells(json::Object* row, uint8_t sscdType, bool byBlockSize);

    uint8_t bootPartition;
    uint8_t userPartition;
    uint8_t useCachedInfo;
    uint8_t propertiesDirty;
    uint8_t* ldProperties; // 32 bytes in use
    uint8_t* ldParameters; // 32 bytes in use
    HX_LD_INFO* ldInfo;    // the record when one is held: ldInfoStore or null
    // The record's memory, owned and kept for the object's life: a failed
    // re-read drops the record (ldInfo null) but the pointers handed out into
    // it (the name) stay valid.
    HX_LD_INFO* ldInfoStore;
    uint32_t allowedOps;
    uint64_t allowedOpsExt;
    ArrayList<Span*>* spans; // owned with its spans
    VdIdQmx* vdId;           // the identity the base owns
    bool ownsParts;          // the new-drive form owns ldProperties and ldParameters
};
