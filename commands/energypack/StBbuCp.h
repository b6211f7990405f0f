// The energy-pack set command: learn delay, pack mode, auto-learn mode, the
// learn start time, sleep and seal of a battery, and the start of a learn
// cycle. Every option is checked before anything is written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "firmware/records/HxEnergyPack.h"

class CpController;
class KeyValueView;
namespace json {
class Object;
}

class StBbuCp : public JqCliRootCp {
public:
    StBbuCp() : isFerrix(false) {}
    ~StBbuCp() override {}

    int process(CommandContext& context) override;

    // One direct command with an all-zero mailbox and the opcode's default length.
    uint32_t sendCmd(uint32_t opcode, void* buffer, CpController* controller, uint32_t bufferSize = 0);
    void addResultRows(uint8_t ctrl, int32_t status, const std::string& property, const std::string& text,
                       json::Object& detail, json::Object& response);
    // The controller clock into seconds; a failure is replied here.
    uint32_t getControllerTime(CpController* controller, uint32_t* seconds);
    static uint32_t getDstOffset();
    // The next start of hour on weekday day (0 Sunday) after the controller time now,
    // in firmware seconds; false when now lies at the start of that very hour.
    static bool nextLearnTime(uint32_t now, int day, int hour, uint32_t* next);

    // One option as checked: what to write and what to say.
    struct Step {
        uint16_t key;
        int value;
        std::string property;
        std::string success;
        std::string failure;
        uint32_t nextLearn; // learnStartTime with a day and hour
        bool off;           // learnStartTime=off
    };

private:
    bool prepare(CommandContext& context, int* status);
    // Checks every option; false when one is refused (replied here, *status set).
    bool planSteps(CpController* controller, KeyValueView& options, std::vector<Step>* steps, int* status);
    bool planLearnStart(CpController* controller, KeyValueView& options, uint32_t* index, Step* step,
                        std::string* refusal, int* status);
    uint32_t applyStep(CpController* controller, const Step& step);

    bool isFerrix;
    HX_BBU_DESIGN_INFO design;
    HX_BBU_PROPERTIES properties;
    HX_BBU_STATUS status;
};
