// The energy-pack views: the frame the displays share (records, rows, firmware
// times, the design-mode lines) and the one-row summary of a controller's pack.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "firmware/records/HxEnergyPack.h"
#include "output/Json.h"

class Adapter;
class CmdObject;
class CpController;
class KeyValueView;

class SwBbuCp : public JqCliRootCp {
public:
    SwBbuCp();
    ~SwBbuCp() override {}

    int process(CommandContext& context) override;

    // One direct command from the controller with an all-zero mailbox and the opcode's default length.
    // bufferSize: the bytes the buffer holds, so that the transport refuses a longer default.
    // moved, when given, gets the number of bytes the controller delivered (bufferSize when
    // it does not say).
    uint32_t sendCmd(uint32_t opcode, void* buffer, CpController* controller, uint32_t bufferSize = 0,
                     uint32_t* moved = nullptr);
    // The same for any energy-pack command (a null buffer: no data).
    static uint32_t sendTo(uint32_t opcode, void* buffer, CpController* controller, uint32_t bufferSize = 0,
                           uint32_t* moved = nullptr);
    // True when `moved` bytes of a mode list hold its count (the entries are
    // the transport's to judge, DcmdQmxDpParams::answerHolds).
    static bool modeListHoldsCount(uint32_t moved);
    void buildPropRow(int status, const std::string& property, const std::string& value,
                      const std::string& errMsg);
    void buildPropRowNum(int status, const std::string& property, uint32_t value, const std::string& errMsg);
    // Calendar text of a firmware time into out (at least 21 bytes).
    static void getFwTimeString(uint32_t fwTime, char* out);
    static uint32_t getDstOffset();
    int getBbuGetOem(uint32_t* oem);
    // 1 when both lines were written or the pack has no current mode, 0 on any failure.
    int printBbuDesignMode(CpController* controller, std::string& line1, std::string& line2);
    // The summary of the energy pack of the command's controller, added to out.
    uint32_t handleBbuShowInfo(CommandContext& context, json::Object* out);

    // The views of the show command; each publishes its sections in "Response Data".
    int handleGetBbuStatus(CpController* controller);
    int handleGetBbuCapacityInfo();
    int handleGetBbuDesignInfo();
    int handleGetBbuProperties();
    int handleGetGasGaugeEEPData(CpController* controller, KeyValueView& options);
    int handleShowBbuLearn();
    int handleShowAvailableBbuModes(CpController* controller);
    void printBbuStatus(CpController* controller);
    void printBbuCapInfo();
    void printBbuDesignInfo();
    void printBbuProperties();
    int printGaugeEEPData(CpController* controller, KeyValueView& options);
    // The whole mode list into a new buffer the caller deletes; 0 or the failing status.
    int getBBUModeList(CpController* controller, uint8_t** list);
    void printBbuModes(const uint8_t* list);

protected:
    // Appends a text or number row (status 0) to okRows.
    void addRow(const std::string& property, const std::string& value);
    void addRowNum(const std::string& property, uint32_t value);
    // Publishes okRows under name when it holds rows, then empties it.
    void publish(const char* name);
    // The records the views read, fetched once; false when the reply was printed.
    bool fetchRecords(CommandContext& context, int* status);
    void fetchModulePages(CpController* controller);
    void addPackRows(CpController* controller);
    // nvCache: the module reports the state of its non-volatile cache.
    void addFirmwareStatusRows(bool nvCache);
    void addGaugeRows();
    void addModulePageRows(const HX_BBU_MODULE_INFO& page, const char* prefix);
    // Runs the views the options name; the status of the last one, or false when replied.
    bool runViews(CommandContext& context, int* status);
    // Local-time text of a firmware time.
    static std::string localTimeText(uint32_t fwTime);

    // The failure reply: one row in "Detailed Status", printed at once.
    void failureReply(int status, const std::string& text);

    Adapter* adapter;
    HX_BBU_STATUS bbuStatus;
    HX_BBU_DESIGN_INFO designInfo;
    HX_BBU_CAPACITY_INFO capacityInfo;
    HX_MFC_MFG_2 mfgInfo2;
    HX_BBU_PROPERTIES bbuProperties;
    HX_BBU_MODULE_INFO moduleInfo1;
    HX_BBU_MODULE_INFO moduleInfo2;
    uint8_t ctrlIndex;
    json::Object failRow;
    json::Object okRow;
    json::Array failRows;
    json::Array okRows;
    std::string valueText;
    uint8_t stat_hx_bbu_design_info;
    uint8_t stat_hx_bbu_capacity_info;
    uint8_t stat_hx_bbu_properties;
    uint8_t moduleInfo1Ok;
    uint8_t moduleInfo2Ok;
    std::string messageText;
    uint32_t oemId;
    uint8_t isFQ;
};
