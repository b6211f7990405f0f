// /cx set <property>=<value> ... on a RAID controller: the frame (one key
// handler per option in command-line order, the staged properties record and
// its single write-back at the end, the reply) and the helpers every handler
// shares. Each group of keys has its handlers in a file of its own
// (StCtPrCp<Group>.cpp); a key is added by one row of the dispatch table in
// StCtPrCp.cpp and the declaration of its handler below.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "commands/controller/ControllerRun.h"
#include "dispatch/JqCliRootCp.h"
#include "model/Adapter.h"
#include "output/Json.h"

struct HX_CTRL_INFO;
class Controller;
class CpController;
class KeyValue;
class KeyValueView;
class RaidManager;
class VirtualDisk;
// State of the handlers' own steps, defined in their files.
struct CcWalk;
struct ExcludeTexts;
struct LinkConnectors;
struct ScheduleParts;
struct VqCmdFull;

// The working state of one set command, shared by the frame and the handlers.
struct SetRun : ControllerRun {
    bool scheduleDisabled = false; // set by the consistency-check schedule option

    // The option in hand. A handler that takes the next option as its own
    // (a type word) advances index past it.
    uint32_t index = 0;
    KeyValue* option = nullptr;
    uint16_t key = 0;
    std::string text;   // the value, upper-cased
    int32_t number = 0; // the value's leading decimal number (0 without digits)
    uint16_t number16 = 0;
    uint8_t number8 = 0;
    std::string label; // "Ctrl_Prop" of the option's rows

    int32_t status = 0;        // result of the last step
    bool failed = false;       // some option produced a failure row
    int32_t lastFailure = 0;   // status of the last failure row
    bool ownWriteDone = false; // a handler wrote its settings itself: no write-back
    std::string description;
    json::Array success;
    json::Array failure;
    int endResult = 0; // what process returns when a handler ended the command
};

// An Adapter setter as the key tables hold it: the value converted to the
// setter's own type, handed over by value or through a pointer.
typedef uint32_t (*ValueSetter)(Adapter* adapter, uint32_t value);
template <typename T, uint32_t (Adapter::*Set)(T)> uint32_t setByValue(Adapter* adapter, uint32_t value) {
    return (adapter->*Set)(static_cast<T>(value));
}
template <typename T, uint32_t (Adapter::*Set)(T*)> uint32_t setByPointer(Adapter* adapter, uint32_t value) {
    T converted = static_cast<T>(value);
    return (adapter->*Set)(&converted);
}

// The row of a key in a handler group's table (rows with a member key), or null.
template <typename Row, size_t N> const Row* findKeyRow(const Row (&rows)[N], uint16_t key) {
    for (const Row& row : rows)
        if (row.key == key)
            return &row;
    return nullptr;
}

class StCtPrCp : public JqCliRootCp {
public:
    StCtPrCp() {}
    ~StCtPrCp() override {}

    int process(CommandContext& context) override;

    // Hexadecimal text ("0x" optional, at most 16 characters) into low and, for
    // more than 8 characters, high. 1 when converted; 0 for a null text, or
    // after replying "Given String is not a valid number!" for a bad one.
    uint32_t ConvertHex(const char* text, uint32_t* low, uint32_t* high);
    // The digit's value in base 10 or 16; 255 for no digit of that base.
    static uint8_t digitValue(char c, int8_t base);
    // A whole decimal number: an optional sign, digits and nothing else. A text
    // without any digit is a failure unless noDigitsIsZero.
    static bool wholeNumber(const std::string& text, bool noDigitsIsZero, int64_t* out);
    static std::string upperCased(const std::string& text);

    // What a handler tells the loop.
    enum class Step { kNext, kEnd };
    typedef Step (StCtPrCp::*KeyHandler)(SetRun& run);

    // Key handlers (the rows of the dispatch table name them).
    // StCtPrCpNumeric.cpp: rates, intervals, counts and modes by number.
    Step setNumeric(SetRun& run);
    // StCtPrCpBios.cpp: the BIOS record, option by option, and boot with pinned cache.
    Step setBiosSwitch(SetRun& run);
    Step setBiosMode(SetRun& run);
    Step setDeviceExposure(SetRun& run);
    // StCtPrCpEvents.cpp: the drive-failure event options and their companions.
    Step setPdFailEventOptions(SetRun& run);
    // StCtPrCpSwitches.cpp: on/off switches, with and without a capability.
    Step setSwitch(SetRun& run);
    // StCtPrCpModes.cpp: the settings of more than two values.
    Step setAlarm(SetRun& run);
    Step setWordOrNumber(SetRun& run);
    Step setBackplane(SetRun& run);
    Step setMaintenance(SetRun& run);
    Step setLdLimit(SetRun& run);
    Step setDirectPdMapping(SetRun& run);
    // StCtPrCpJbod.cpp: JBOD mode and the copyback policy.
    Step setJbod(SetRun& run);
    Step setCopyback(SetRun& run);
    // StCtPrCpSchedules.cpp: the patrol-read and consistency-check schedules.
    Step setPatrolRead(SetRun& run);
    Step setConsistencyCheck(SetRun& run);
    // StCtPrCpTime.cpp: the controller clock.
    Step setTime(SetRun& run);
    // StCtPrCpPersonality.cpp: the personality; ends the command.
    Step setPersonality(SetRun& run);
    // StCtPrCpPerf.cpp: the performance mode and its tuning values.
    Step setPerfMode(SetRun& run);
    // StCtPrCpDebug.cpp: a firmware debug option.
    Step setDebug(SetRun& run);
    // StCtPrCpAutoConfig.cpp: the automatic configuration record.
    Step setAutoConfig(SetRun& run);
    // StCtPrCpLink.cpp: the PCIe link configuration.
    Step setLinkConfig(SetRun& run);
    // StCtPrCpPower.cpp: power saving of drives and virtual drives.
    Step setPowerSaving(SetRun& run);

protected:
    // Row helpers of the handlers; each row carries run.label.
    void addSuccess(SetRun& run, const std::string& value);
    // A failure row with the status (never 0: a refusal without a code is -1);
    // sets the failed mark.
    void addFailure(SetRun& run, int32_t status, const std::string& message);
    // Status 0: a success row with value; otherwise a failure row with failureText.
    void report(SetRun& run, int32_t status, const std::string& value, const std::string& failureText);
    // The firmware's description of a status, or fallback when it has none.
    std::string firmwareText(int32_t status, const std::string& fallback);
    // Ends the whole command with its own reply; process returns what that reply returns.
    Step endCommand(SetRun& run, int32_t status, const std::string& text);

    // Steps of the schedule handlers (StCtPrCpSchedules.cpp).
    void patrolReadOption(SetRun& run, KeyValue* option, ScheduleParts& parts);
    void ccOption(SetRun& run, KeyValue* option, CcWalk& walk, ScheduleParts& parts);
    void includeSsds(SetRun& run, const std::string& value);
    void includeEpds(SetRun& run, const std::string& value);
    void maxConcurrentPds(SetRun& run, int32_t count);
    void scheduleStart(SetRun& run, const ScheduleParts& parts, bool consistencyCheck);
    void ccMode(SetRun& run, CcWalk& walk, const std::string& mode);
    void ccExclude(SetRun& run, CcWalk& walk, const std::string& value);
    bool sendCcExcluded(SetRun& run, CcWalk& walk);
    void prExclude(SetRun& run, const std::string& value);
    // The controller's virtual drives; a failure row when it has none.
    ArrayList<VirtualDisk*>* excludableVds(SetRun& run);
    // The target ids of the TOKEN_OBJ_VD numbers (see the schedules' file).
    bool collectExcluded(SetRun& run, const ExcludeTexts& texts, ArrayList<VirtualDisk*>* vds,
                         ArrayList<uint16_t>& list, CcWalk* walk);
    // Steps of the other handlers of this group.
    Step finishPersonality(SetRun& run);
    void debugRow(SetRun& run, int32_t status, const char* description);
    int32_t processLinkConfig(SetRun& run, uint16_t configId, const LinkConnectors& connectors,
                              uint8_t switches, std::string& message);
    void buildLinkConfigRow(uint8_t controllerIndex, int32_t status, uint16_t configId,
                            const std::string& connectors, const std::string& message, json::Object& row);
    Step processSetVqCmd(SetRun& run, const VqCmdFull& request);
    Step ldPowerSavingPolicy(SetRun& run, const VqCmdFull& request);
    void powerSavingProperties(SetRun& run, const VqCmdFull& request);
    void disableWindow(SetRun& run, const VqCmdFull& request);

private:
    // The handler of a key: null for a key that is passed over.
    static KeyHandler findHandler(uint16_t key);
    // The steps before the loop; false when the command ended (its reply is out).
    bool beginRun(SetRun& run, CommandContext& context, int* result);
    // One option: its value prepared, its handler run.
    Step runOption(SetRun& run);
    // The write-back and the reply.
    int finishRun(SetRun& run);
    // 0 when the controller has the switch of the key; else the refusal's status.
    int32_t switchRefusal(SetRun& run, uint16_t key);
    // The setter's status; when 0, the status of writing the BIOS record.
    int32_t writeBios(SetRun& run, uint32_t setterStatus);
    // A JBOD drive of the controller holds a boot or user partition.
    bool jbodDriveHasPartitions(SetRun& run);

    alignas(8) uint8_t infoRecord[2384]; // HX_CTRL_INFO of the command
};
