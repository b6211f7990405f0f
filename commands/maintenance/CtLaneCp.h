// /cx/lnx show and /cx/lnx set lanespeed=0|2.5|5|8|16: the controller's PCIe
// lanes and their link speed (lnall: every lane).
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "output/Json.h"

class Adapter;
class CmdObject;

class CtLaneCp : public JqCliRootCp {
public:
    CtLaneCp();

    int process(CommandContext& context) override;

    int handleShowCommand(CommandContext& context);
    int handleSetCommand(CommandContext& context);
    // The speed bits as "2.5,5,8,16" (the set ones, in that order).
    static std::string mapSpeed(uint8_t speedBits);
    // The lanespeed value as "2.5", "16.0" ...; "Not_Valid" when malformed.
    static std::string normaliseSpeed(const std::string& value);
    void addLaneInfoRow(uint32_t laneNo, uint16_t laneId, bool disabled, uint8_t connector, uint8_t link,
                        bool linkValid, const std::string& currentSpeed, const std::string& wwid,
                        const std::string& supportedSpeed);
    int sendQmxSetCmd(uint32_t opcode, void* buffer, uint8_t lane, uint8_t speedCode,
                      CpController* controller);
    void addSetResultRow(int status, uint32_t laneNo, const std::string& speedText, const std::string& text);

private:
    // The lane table into the buffer and its count, capped at the entries it holds.
    int readLanes(uint8_t* table, uint32_t* count);
    // The row of one set answer (116 counts as taken); the status the command reports for it.
    int reportLane(int status, uint32_t laneNo, const std::string& speedText);

    Adapter* adapter;
    uint8_t ctrlIndex;
    json::Object failureRow;
    json::Object resultRow;
    json::Array failureRows;
    json::Array resultRows;
    std::string rebootText;
    uint8_t allLanes;
    std::string laneSpeed;
};
