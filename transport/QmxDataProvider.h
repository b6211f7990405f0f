// The data provider of RAID controllers: it owns the loaded RAID controller
// library and turns parameter objects into library command records with their
// pass-through payloads. QmxDataProvider dispatches a parameter kind to one of
// six send operations; PellixDp implements them over the library's entry point;
// PellixQmxDp is the one instance of a run, bound to "pellix"/"ProcessLibCommand".
#pragma once
#include <cstdint>

#include "base/CBFunctor.h"
#include "transport/DataProvider.h"
#include "transport/DpParams.h"
#include "transport/RecordCache.h"
#include "transport/abi/LibCmdRecord.h"

typedef CBFunctor1wRet<DpParams*, uint32_t> SendOperation;

class QmxDataProvider : public DataProvider {
public:
    QmxDataProvider();
    // The library status of the command, reduced to its low 16 bits; -1 when no
    // send operation is registered for the kind.
    int32_t process(DpParams* params) override;
    bool supports(uint16_t type) override;
    ~QmxDataProvider() override;
    QmxDataProvider(const QmxDataProvider&) = delete;
    QmxDataProvider& operator=(const QmxDataProvider&) = delete;

    virtual uint32_t sendDcmd(DpParams* params) = 0;
    virtual uint32_t sendDcdb(DpParams* params) = 0;
    virtual uint32_t sendDriverCmd(DpParams* params) = 0;
    virtual uint32_t sendStp(DpParams* params) = 0;
    virtual uint32_t sendSmp(DpParams* params) = 0;
    virtual uint32_t sendNvme(DpParams* params) = 0;

    // Kind 0 or 255: the RAID library's provider (created on first use); else null.
    static QmxDataProvider* getInstance(uint8_t kind);
    static QmxDataProvider* getProvider(uint8_t kind) { return getInstance(kind); }

private:
    enum { kMaxEntries = 32 };
    struct Entry {
        uint16_t type;
        SendOperation send;
    };
    void registerSend(uint16_t type, const SendOperation& send);

    Entry* table;
    uint8_t entryCount;
};

class PellixDp : public QmxDataProvider {
public:
    // Loads the library through the host services, resolves the entry and sends
    // QV_INIT_LIB; any failure leaves a provider that answers every command with 1.
    PellixDp(const char* libraryName, const char* entryName);
    ~PellixDp() override {}

    uint32_t sendDcmd(DpParams* params) override;
    uint32_t sendDcdb(DpParams* params) override;
    uint32_t sendDriverCmd(DpParams* params) override;
    uint32_t sendStp(DpParams* params) override;
    uint32_t sendSmp(DpParams* params) override;
    uint32_t sendNvme(DpParams* params) override;
    virtual uint32_t getOption() = 0;

    // The library's status for one record; 1 without an entry point.
    uint32_t sendLibCommand(QV_LIB_CMD_PARAM* record);
    // Builds and sends one pass-through command (DCMD, DCDB, SMP, STP or NVMe).
    uint32_t Send_QmxFrame(QmxDpParams* params);
    // The driver-command variant.
    uint32_t sendDriverFrame(DriverQmxDPParams* params);
    uint32_t sendExitCommand();
    // At the end of a run: QV_EXIT_LIB, then the library is closed when that
    // answered 0. 0 when no library was loaded.
    int32_t unloadLibrary();

    bool hasEntryPoint() const { return entry != nullptr; }

private:
    uint32_t sendDcdbFrame(QmxDpParams* params, QV_LIB_CMD_PARAM* record);
    uint32_t sendSmpFrame(SMPQmxDpParams* params, QV_LIB_CMD_PARAM* record);
    uint32_t sendStpFrame(StpQmxDpParams* params, QV_LIB_CMD_PARAM* record);
    uint32_t sendNvmeFrame(NvmeQmxDpParams* params, QV_LIB_CMD_PARAM* record);
    uint32_t sendDcmdFrame(QmxDpParams* params, uint32_t requestedLength, QV_LIB_CMD_PARAM* record);

    void* handle;
    QV_PROCESS_LIB_COMMAND entry;
    // The run's copies of the records this library answered (RecordCache.h).
    RecordCache records;
};

class PellixQmxDp : public PellixDp {
public:
    PellixQmxDp() : PellixDp("pellix", "ProcessLibCommand") {}
    ~PellixQmxDp() override {}
    uint32_t getOption() override { return 0; }

    // The run's provider, created (and the library loaded) on the first call;
    // the same object afterwards, also when loading failed. Null only when it
    // could not be allocated.
    static PellixQmxDp* getInstance();
};
