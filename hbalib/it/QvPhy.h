// The adapter's links as the RAID firmware reports them: what is attached to
// each SAS PHY, which PCIe lanes carry NVMe devices, which PHYs belong to
// which connector, and the PHY loop-back test; and the readers of the SAS
// expander pages that the topology walk uses.
#pragma once
#include <cstdint>

#include "hbalib/it/QvDeviceCache.h"
#include "transport/abi/HxPhyRecords.h"
#include "transport/abi/LibCmdRecord.h"

// A zeroed heap buffer that the page readers may replace by a larger one;
// released when it goes out of scope.
struct QvPageBuffer {
    explicit QvPageBuffer(uint32_t size);
    ~QvPageBuffer();
    QvPageBuffer(const QvPageBuffer&) = delete;
    QvPageBuffer& operator=(const QvPageBuffer&) = delete;
    // Zeroes the first `size` bytes given at construction.
    void clear();
    uint8_t* data;
    uint32_t size;
};

// Expander page forms of devSel::form.
enum : uint8_t {
    QV_EXP_FORM_NEXT = 0,      // page 0: the next expander after the handle; page 1: by handle
    QV_EXP_FORM_HANDLE = 1,    // the expander with that handle (page 1: its PHY 0)
    QV_EXP_FORM_HANDLE_PHY = 2 // page 1: PHY phyNum of the expander with that handle
};

enum : uint32_t {
    QV_EXPANDER_PAGE0_SIZE = 60,
    QV_EXPANDER_PAGE1_SIZE = 44,
    QV_LOOPBACK_MAX_SECONDS = 180,
    QV_LOOPBACK_RETRY_MS = 10000,
};

// The emulated firmware commands of the links (the record's pData is a
// QV_DCMD_INPUT_S).
uint32_t GetPhyConnections(QV_LIB_CMD_PARAM* plcp);
uint32_t GetCtrlPcieConfigLaneConnectionInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t GetControllerConnectorInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t StartPhyLoopbackTest(QV_LIB_CMD_PARAM* plcp);

// The library's own readers of the same data.
uint32_t GetSASPhyConnection(uint32_t ctrlId, HX_PHY_CONNECTION_BLOCK* block);
uint32_t GetPCIeLaneConnection(uint32_t ctrlId, HX_PCIE_LANE_CONNECTIONS* list);
// The MPI2 DeviceInfo bits a PHY connection entry carries (no SATA host bit).
uint32_t QvConnectionDeviceInfo(const HX_PHY_CONNECTION& entry);

// SAS expander pages 0 and 1 by devSel (ctrlId, handle, phyNum, form); the page
// buffer may be replaced by a larger one.
uint32_t GetSASExpanderPage0(const devSel* sel, uint8_t** page);
uint32_t GetSASExpanderPage1(const devSel* sel, uint8_t** page);
