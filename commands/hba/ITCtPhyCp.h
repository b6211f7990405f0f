// /cx/px on a host bus adapter: the link speed of PHYs shown or compared with
// an expected value, the PHY error counters, a PHY switched on or off, a PHY
// reset. The PHYs are entries of SAS IO unit page 0 and, on the IT library,
// of PCIe IO unit page 0 (entry n of both is PHY n).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "commands/hba/HbaProcessor.h"
#include "dispatch/JqCliRootCp.h"
#include "output/Json.h"

class KeyValueView;

class ITCtPhyCp : public JqCliRootCp {
public:
    ITCtPhyCp();
    int process(CommandContext& context) override;

    // Texts of a SAS logical link rate and of a PCIe link rate.
    static const char* GetSASPhyLinkSpeed(uint8_t code);
    static const char* GetPCIePhyLinkRate(uint8_t code);
    static std::string getLegend();

private:
    // The unit pages: 0, -1 when the header request fails, else the status of
    // the read (whose failure replies at once).
    int GetSasIoUnitPage0(std::vector<uint8_t>* page);
    int GetPcieIoUnitPage0(std::vector<uint8_t>* page);
    int readUnitPage0(uint8_t extType, uint8_t version, std::vector<uint8_t>* page);
    // The library status; on failure error receives the text.
    int SetPhyState(uint8_t enable, uint8_t phy, std::string* error);
    int PhyLinkReset(uint8_t hard, uint16_t phy, std::string* error);
    // Reads SAS PHY page 1 of the PHY and writes its counter row or failure row.
    int GetPhyLinkErrorStat(uint32_t phy);

    int errorCounters(KeyValueView& view, bool all);
    int phyOperation(KeyValueView& view, bool all, bool reset);
    int showPhys(KeyValueView& view, bool all);
    int comparePhys(KeyValueView& view, bool all);
    // The end of the counter, state and reset operations, and of show and compare.
    int endOperation(int result, const char* member, const char* text, bool legend);
    // The first named PHY must lie below the SAS page's count; false once replied.
    bool firstPhyValid(KeyValueView& view, int* status);

    void crtPhyInfoRow(int phy, const char* sas, const char* pcie);
    void crtLinkTestRow(int phy, bool passed);
    void crtErrorCounterRow(int phy, const uint8_t* page1);
    void crtErrorCounterStatus(int phy, int status, const char* text);
    void crtPhyOperationRow(int phy, const std::string& operation, int status, const std::string& text);
    void crtDtldStatusForPhy(int phy, int code, const char* text);
    // The PHY's link-rate byte in a unit page 0, 0 when the page has no such entry.
    static uint8_t linkRateOf(const std::vector<uint8_t>& page, uint32_t phy);
    static uint32_t phyCountOf(const std::vector<uint8_t>& page);

    json::Object failureRow;
    json::Object row;
    json::Array failureRows;
    json::Array rows;
    uint32_t phyLoop;
    hba::Adapter adapter;
    std::vector<uint8_t> sasPage;
    std::vector<uint8_t> pciePage;
    bool hasPciePage;
};
