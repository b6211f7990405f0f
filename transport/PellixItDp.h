// The tool's side of the two HBA libraries (IT: ProcessLibCommandIT, IR3:
// ProcessLibCommandIR3): one provider per library that binds the entry point
// directly, initialises the library and forwards records; the parameter kind
// that carries a ready-made record through Controller::execute; and the HBA
// manager with its explorer and detector data provider.
#pragma once
#include <cstdint>

#include "transport/ControllerMgmt.h"
#include "transport/DataProvider.h"
#include "transport/DpParams.h"
#include "transport/abi/LibCmdRecord.h"

class PellixItDp : public DataProvider {
public:
    // "pellixit" binds ProcessLibCommandIT, "pellixir-3" ProcessLibCommandIR3,
    // any other name nothing. Sends QV_INIT_LIB.
    explicit PellixItDp(const char* libraryName);
    // Null with HXONLY, for a type other than 15 and 16, or when the library's
    // initialisation failed (retried on the next call).
    static PellixItDp* getInstance(uint32_t libraryType);

    // The library's full 32-bit status; 1 without an entry point.
    uint32_t processLibCommand(QV_LIB_CMD_PARAM* record);
    bool isInitialised() const { return initialised == 1; }
    int32_t process(DpParams* params) override;
    bool supports(uint16_t type) override { return type == kParamsHbaLib; }
    ~PellixItDp() override {}

    // Test seam: entry points that replace the built-in ones (null: built-in),
    // with the providers and ready flags dropped so that the next getInstance
    // initialises again.
    static void resetForTest(QV_PROCESS_LIB_COMMAND itEntry, QV_PROCESS_LIB_COMMAND ir3Entry);

private:
    QV_PROCESS_LIB_COMMAND entry;
    uint8_t initialised;
};

// An HBA library record carried through Controller::execute (kind 4). The
// record stays the caller's; the DpParams buffer is null.
class PellixItDpParams : public DpParams {
public:
    explicit PellixItDpParams(QV_LIB_CMD_PARAM* record) : DpParams(nullptr), record(record) {}
    uint32_t getType() override { return kParamsHbaLib; }
    ~PellixItDpParams() override {}
    QV_LIB_CMD_PARAM* getRecord() const { return record; }

private:
    QV_LIB_CMD_PARAM* record;
};

// The manager of the HBA libraries.
class QvItControllerMgmt : public ControllerMgmt {
public:
    static QvItControllerMgmt* getInstance(uint8_t kind);
    ArrayList<ControllerId*>* discover() override { return explore(); }
    ArrayList<ControllerId*>* explore();
    Controller* createController(ControllerId* id) override;
    ~QvItControllerMgmt() override {}

private:
    explicit QvItControllerMgmt(uint8_t kind);
    uint8_t kind;
};

// Lists the adapters of both libraries: IT adapters first, then IR3 adapters.
class QvItControllerExplorer : public ControllerExplorer {
public:
    static QvItControllerExplorer* getInstance();
    ArrayList<ControllerId*>* explore(ArrayList<CtVendorDeviceId*>* vendorDeviceIds) override;

private:
    ArrayList<ControllerId*>* exploreIr3(uint32_t* reported);
    ArrayList<ControllerId*>* exploreIt(uint32_t* reported, bool* failed);
};

class QvItCddp : public ControllerDetectorDataProvider {
public:
    static QvItCddp* getInstance();
    CddpData* getCddpData(ControllerId* id) override;
    int32_t getPciInfo(ControllerId*, void*) override { return 0; }
};
