// /cx/ex show on a RAID controller: the properties row of each enclosure (or of
// all, /cx/eall show), the information and inquiry sections (show all), the
// element tables of the enclosure services pages (show status [extended]) and
// the error counters of the phys of the enclosure's expander (show
// phyerrorcounters).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "commands/enclosure/SesPages.h"
#include "dispatch/JqCliRootCp.h"
#include "output/Json.h"

class Adapter;
class CpController;
class PhysicalDevice;
class RaidManager;
class SasTopology;
struct ExtEnclRecord;

class ShowEncInfoCp : public JqCliRootCp {
public:
    // The operations of the rows, the sections and the connector texts:
    // 0 success; kRowAdded when a result row went into the detailed status
    // and the next enclosure follows; any other value stops the command.
    enum : int { kRowAdded = -2 };
    enum : size_t { kPortTextRoom = 40, kDeviceTextRoom = 200, kPartnerTextRoom = 100, kEnclTextRoom = 200 };

    ShowEncInfoCp();
    ~ShowEncInfoCp() override;

    int process(CommandContext& context) override;

    // Ctrl, EID (low 8 bits), Status, ErrCd, ErrMsg.
    void makeResultRow(uint8_t controllerNumber, uint16_t enclosureId, int32_t errorCode,
                       const std::string& message, json::Object& row);
    std::string getPropertiesLegend();
    std::string getPhyErrorLegend();

    // The properties rows, the list of every enclosure and the show-all sections.
    int showAllEnclosures(CommandContext& context, json::Array& rows);
    int addEnclosureRow(CommandContext& context, const ExtEnclRecord* record, json::Array& rows);
    int addEnclosureInfo(CommandContext& context, const ExtEnclRecord* record, json::Object& section);
    // The 90-byte block of the four inquiry texts (vendor at 0, product at 20,
    // revision at 40, vendor specific at 60) from a drive information record.
    static int getInquiryFields(const uint8_t* pdInfo, char* block);
    static void trimTrailingBlanks(char* text);

    // Connector texts: the controller connectors that serve an enclosure's paths.
    void getEnclConnectorText(CommandContext& context, uint16_t deviceId, uint16_t partnerDeviceId, char* out,
                              size_t room);
    void getDeviceConnectorText(CommandContext& context, uint16_t deviceId, char* out, size_t room);
    void getPortConnectorText(Adapter* adapter, uint8_t sasPort, char* out, size_t room);
    bool isEnclMultipath(CommandContext& context, uint16_t deviceId);
    static int joinConnectorTexts(const char* a, const char* b, char* out, size_t room);
    static int getFirstNumber(const char* text, uint32_t* number);

    // The enclosure services pages. Each answers 0 or the failing status; a
    // failure leaves the text of the enclosure's result row in pageFailure.
    int GetEnclosurePages(uint16_t enclDeviceId, uint8_t pageCode, uint16_t allocationLength, void* dest,
                          CpController* controller);
    int GetEnclConfig(uint16_t enclDeviceId, uint8_t* configBlock, CpController* controller);
    int GetEnclStatusFunc(uint16_t enclDeviceId, uint32_t blockSize, ses::EnclStatusBlock* block,
                          CpController* controller);
    int GetEnclExStatusFunc(uint16_t enclDeviceId, uint32_t blockSize, ses::EnclStatusExBlock* block,
                            CpController* controller);
    // The element tables of a filled block.
    static void setElementStatus(uint32_t code, json::Object& row);
    static int showEnclStatus(const ses::EnclStatusBlock* block, json::Object& out);
    static int showEnclStatusEx(const ses::EnclStatusExBlock* block, json::Object& out);

    // The SAS topology behind the controller (the expander table).
    int getTopology(CpController* controller);
    void showPhyErrorCounters(const ExtEnclRecord* record, uint16_t enclosureId, int validateResult);
    void makePhyErrorRow(uint16_t enclosureId, uint8_t phyNumber, uint32_t invalidDword,
                         uint32_t runningDisparity, uint32_t lossOfDwordSync, uint32_t phyResetProblem,
                         json::Object& row);

private:
    // A result row into the detailed status; the command then fails.
    void addFailureRow(uint16_t enclosureId, int32_t errorCode, const std::string& message);
    // The firmware's text of a status, or the fallback when it has none.
    std::string describe(int status, const char* fallback);
    // The work of one enclosure in each form; a non-zero result ends the command.
    int processPlain(CommandContext& context, const ExtEnclRecord* record, bool* done);
    int processShowAll(CommandContext& context, const ExtEnclRecord* record);
    int processStatus(const ExtEnclRecord* record);
    void checkNothingGathered(uint16_t deviceId);
    // The text of a page read that failed with status, unless an earlier one stands.
    void notePageFailure(const char* prefix, uint8_t pageCode, uint16_t enclDeviceId, int status);
    // The enclosure's adapter, device object and partner (0xFFFF when it has
    // none): 0, kRowAdded (no device object: a row with the text) or the
    // status of the reply given.
    int findEnclosureDevice(CommandContext& context, const ExtEnclRecord* record, const char* noDeviceText,
                            Adapter** adapter, PhysicalDevice** pd, uint16_t* partner);
    // The enclosure's own record read fresh into a new 512-byte block the
    // caller deletes: 0, kRowAdded (unreadable: a row) or the reply's status.
    int readEnclPdInfo(RaidManager* manager, uint16_t deviceId, const char* noMemoryText, uint8_t** info);
    // The rule of a row operation's result: true when the command stops (at result).
    bool stops(int result);

    CpController* cpc;
    RaidManager* manager;
    uint32_t oem;
    bool allEnclosures;
    bool showAll;
    bool status;
    bool extended;
    bool phy;
    bool anyFailure;
    bool propertiesLegendDue;
    bool phyLegendDue;
    SasTopology* topology;   // after getTopology, owned
    std::string pageFailure; // the result-row text of the enclosure's failed page read
};
