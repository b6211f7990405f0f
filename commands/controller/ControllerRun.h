// What one controller command (a property show or a set) works on: the
// controller, its data, the options and the information read at its start.
#pragma once
#include <cstdint>

struct HX_CTRL_INFO;
class Adapter;
class CommandContext;
class Controller;
class CpController;
class KeyValueView;
class RaidManager;

struct ControllerRun {
    CommandContext* context = nullptr; // the command's; the run lives inside it
    CpController* cpc = nullptr;
    Controller* controller = nullptr;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    KeyValueView* options = nullptr;
    const HX_CTRL_INFO* info = nullptr; // HX_CTRL_INFO as read at the start of the command
    uint8_t ctrlIndex = 0;
    uint32_t oem = 0;
};
