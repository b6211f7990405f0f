// The controller data object: construction, the record loaders and the
// write-back protocols of the controller properties and the BIOS settings.
#include "firmware/controller/AdapterDataQmx.h"

#include <cstring>
#include <new>

#include "firmware/controller/AdapterDataQmxInternal.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"
#include "transport/ReadLengths.h"

namespace {

// The status of a sent DCMD: an answer short of what a read of `expected`
// bytes must hold is the same failed read as the transport's check gives.
uint32_t answerStatus(const char* name, DcmdQmxDpParams& params, uint32_t status, uint32_t expected) {
    if (status != 0 || params.answerHolds(expected))
        return status;
    debugLog(2, "AdapterDataQmx::%s DCMD=%lx answered %lu of %lu bytes", name,
             static_cast<unsigned long>(params.getOpcode()),
             static_cast<unsigned long>(params.getTransferredLength()), static_cast<unsigned long>(expected));
    return kStatusShortRead;
}

} // namespace

AdapterData* newAdapterDataQmx(Controller* controller) {
    DebugScope scope("newAdapterDataQmx");
    AdapterDataQmx* data = new (std::nothrow) AdapterDataQmx(controller, nullptr);
    return data;
}

AdapterDataQmx::AdapterDataQmx(Controller* controller, RaidElementId* id)
    : AdapterData(controller, id), ctlrProp(nullptr), biosData(nullptr), activeImages(nullptr),
      backupImages(nullptr), pendingImages(nullptr), ctrlInfo(nullptr), mfcDefaults(nullptr),
      prProperties(nullptr), prPropertiesExt(nullptr), bbuStatus(nullptr), bbuCapacity(nullptr),
      bbuDesign(nullptr), bbuProperties(nullptr), evtLogInfo(nullptr), ccSchedProperties(nullptr),
      ccSchedPropertiesExt(nullptr), muxSettings(nullptr), connectors(nullptr), phyConnections(nullptr),
      configAllowedOps(0), ctlrPropDirty(0), muxDirty(0), biosDataDirty(0), pendingImageCount(0),
      activeImageEntries(0), backupImageEntries(0), pendingImageEntries(0) {
    bbuDeviceName[0] = '\0';
    DebugScope scope("AdapterDataQmx::AdapterDataQmx");
    std::memset(textBuffer, 0, sizeof(textBuffer));
}

AdapterDataQmx::~AdapterDataQmx() {
    DebugScope scope("AdapterDataQmx::~AdapterDataQmx");
    delete ctlrProp;
    delete biosData;
    releaseImageTables();
    delete ctrlInfo;
    delete mfcDefaults;
    delete[] prProperties;
    delete[] prPropertiesExt;
    delete bbuStatus;
    delete bbuCapacity;
    delete bbuDesign;
    delete bbuProperties;
    delete evtLogInfo;
    delete[] ccSchedProperties;
    delete[] ccSchedPropertiesExt;
    delete muxSettings;
    delete connectors;
    delete phyConnections;
}

uint32_t AdapterDataQmx::sendDcmd(uint32_t opcode, const HX_DCMD_MBOX& mbox, void* buffer, uint32_t length,
                                  uint32_t expected) {
    if (!controller)
        return kAdpFailure;
    DcmdQmxDpParams params(opcode, mbox, buffer, length);
    return answerStatus("sendDcmd", params, static_cast<uint32_t>(controller->execute(&params)), expected);
}

uint32_t AdapterDataQmx::sendSized(uint32_t opcode, const HX_DCMD_MBOX& mbox, void* buffer, uint32_t length,
                                   uint32_t bufferSize, uint32_t expected) {
    if (!controller)
        return kAdpFailure;
    DcmdQmxDpParams params(opcode, mbox, buffer, length);
    params.setBufferSize(buffer ? bufferSize : 0);
    return answerStatus("sendSized", params, static_cast<uint32_t>(controller->execute(&params)), expected);
}

uint32_t AdapterDataQmx::sendDcmd(uint32_t opcode, void* buffer, uint32_t expected) {
    return sendDcmd(opcode, adpq::mailbox(), buffer, 0, expected);
}

template <typename Record>
uint32_t AdapterDataQmx::loadRecord(const char* name, uint32_t opcode, Record*& record) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name);
    if (record)
        return 0;
    record = new (std::nothrow) Record;
    if (!record)
        return scope.exit(kAdpFailure);
    std::memset(record, 0, sizeof(Record));
    uint32_t status = sendSized(opcode, adpq::mailbox(), record, 0, sizeof(Record), sizeof(Record));
    if (status != 0) {
        delete record;
        record = nullptr;
    }
    return scope.exit(status);
}

// The records of the other files of the object.
template uint32_t AdapterDataQmx::loadRecord(const char*, uint32_t, HX_BBU_STATUS*&);
template uint32_t AdapterDataQmx::loadRecord(const char*, uint32_t, HX_BBU_CAPACITY_INFO*&);
template uint32_t AdapterDataQmx::loadRecord(const char*, uint32_t, HX_BBU_DESIGN_INFO*&);
template uint32_t AdapterDataQmx::loadRecord(const char*, uint32_t, HX_BBU_PROPERTIES*&);
template uint32_t AdapterDataQmx::loadRecord(const char*, uint32_t, HX_SAS_MUX_INFO*&);
template uint32_t AdapterDataQmx::loadRecord(const char*, uint32_t, HX_SAS_CONNECTORS*&);
template uint32_t AdapterDataQmx::loadRecord(const char*, uint32_t, HX_SAS_PHY_CONNECTIONS*&);

uint32_t AdapterDataQmx::getCtlrInfo() {
    return loadRecord("getCtlrInfo", HX_DCMD_CTRL_GET_INFO, ctrlInfo);
}

uint32_t AdapterDataQmx::getHxCtlrProp() {
    bool held = ctlrProp != nullptr;
    uint32_t status = loadRecord("getHxCtlrProp", HX_DCMD_CTRL_GET_PROPERTIES, ctlrProp);
    if (!held && status != 0)
        debugLog(2, "Entering AdapterDataQmx::getHxCtlrProp - Get controller property failed");
    return status;
}

uint32_t AdapterDataQmx::getMFCdata() {
    return loadRecord("getMFCdata", HX_DCMD_CTRL_MFC_DEFAULTS_GET, mfcDefaults);
}

uint32_t AdapterDataQmx::getBIOSData() {
    return loadRecord("getBIOSData", HX_DCMD_CTRL_BIOS_DATA_GET, biosData);
}

uint32_t AdapterDataQmx::beginCtlrPropUpdate() {
    DebugScope scope("AdapterDataQmx::beginCtlrPropUpdate");
    return getHxCtlrProp();
}

uint32_t AdapterDataQmx::endCtlrPropUpdate() {
    DebugScope scope("AdapterDataQmx::endCtlrPropUpdate");
    if (ctlrPropDirty != 1)
        return 0;
    ctlrPropDirty = 0;
    if (!ctlrProp)
        return kAdpFailure;
    // The held record keeps the changed values whatever the firmware answers.
    return sendDcmd(HX_DCMD_CTRL_SET_PROPERTIES, ctlrProp, 0);
}

uint32_t AdapterDataQmx::beginBIOSDataUpdate() {
    DebugScope scope("AdapterDataQmx::beginBIOSDataUpdate");
    return getBIOSData();
}

uint32_t AdapterDataQmx::endBIOSDataUpdate() {
    DebugScope scope("AdapterDataQmx::endBIOSDataUpdate");
    if (biosDataDirty != 1)
        return 0;
    biosDataDirty = 0;
    if (!biosData)
        return kAdpFailure;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(biosData);
    uint8_t sum = 0;
    for (size_t i = 0; i < offsetof(HX_BIOS_DATA, checksum); ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    biosData->checksum = static_cast<uint8_t>(0x100 - sum);
    return sendDcmd(HX_DCMD_CTRL_BIOS_DATA_SET, biosData, 0);
}

uint32_t AdapterDataQmx::getPrProperties() {
    DebugScope scope("AdapterDataQmx::getPrProperties");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    delete[] prProperties;
    delete[] prPropertiesExt;
    prProperties = nullptr;
    prPropertiesExt = nullptr;
    bool extended = hxrec::flag(ctrlInfo, hxinfo::adapterOperations3_supportExtendedLd) != 0;
    uint32_t size = extended ? adpq::kPrPropertiesExtSize : adpq::kPrPropertiesSize;
    uint8_t* record = new (std::nothrow) uint8_t[size];
    if (!record)
        return kAdpFailure;
    std::memset(record, 0, size);
    HX_DCMD_MBOX mbox = adpq::mailbox();
    mbox.b[0] = extended ? 1 : 0;
    status = sendDcmd(HX_DCMD_CTRL_PR_GET_PROPERTIES, mbox, record, size, size);
    if (status != 0)
        delete[] record;
    else if (extended)
        prPropertiesExt = record;
    else
        prProperties = record;
    return scope.exit(status);
}
