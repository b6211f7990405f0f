// The simulated firmware's DCMD handlers: one table keyed by opcode, filled by
// one registration function per area (ctrl/ControllerArea.cpp, ...). A handler
// reads the request and the world, writes the reply bytes (data from the
// controller) and returns the firmware status; a handler that changes the
// world calls World::markChanged so that the session writes it back.
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/JsonUtil.h"
#include "sim/World.h"

namespace sim {

struct DcmdRequest {
    uint32_t ctrlId = 0;
    uint32_t opcode = 0;
    uint32_t mbox[3] = {0, 0, 0};
    uint8_t mboxByte(unsigned i) const { return static_cast<uint8_t>(mbox[i / 4] >> (8 * (i % 4))); }
    uint8_t direction = 0;   // 0 none, 1 to, 2 from, 3 both
    uint32_t length = 0;     // data transfer length
    std::vector<uint8_t> in; // the caller's data, for directions to and both
};

struct DcmdContext {
    World& world;
    Json& controller;
    const DcmdRequest& request;
    // Data for the caller (directions from and both); the session copies at
    // most the transfer length of it into the caller's buffer.
    std::vector<uint8_t>& reply;
};

typedef uint32_t (*DcmdHandler)(DcmdContext& context);

class DcmdTable {
public:
    // One handler per opcode: a second registration of an opcode is refused
    // (the first one stays) and named in duplicates(), which the library
    // checks at QV_INIT_LIB.
    bool add(uint32_t opcode, const char* name, DcmdHandler handler) {
        auto added = handlers.emplace(opcode, Entry{name, handler});
        if (added.second)
            return true;
        char code[16];
        std::snprintf(code, sizeof(code), "0x%08X", opcode);
        duplicated.push_back(std::string(code) + " " + name + " is registered twice (first as " +
                             added.first->second.name + ")");
        return false;
    }
    const std::vector<std::string>& duplicates() const { return duplicated; }
    DcmdHandler find(uint32_t opcode) const {
        auto it = handlers.find(opcode);
        return it == handlers.end() ? nullptr : it->second.handler;
    }
    size_t size() const { return handlers.size(); }
    // The journal line of this opcode carries the data the caller sent
    // ("data"); only for records that hold no secrets.
    void journalData(uint32_t opcode) { dataJournaled.insert(opcode); }
    bool journalsData(uint32_t opcode) const { return dataJournaled.count(opcode) != 0; }

private:
    struct Entry {
        std::string name;
        DcmdHandler handler;
    };
    std::map<uint32_t, Entry> handlers;
    std::set<uint32_t> dataJournaled;
    std::vector<std::string> duplicated;
};

// The table of every area.
const DcmdTable& dcmdTable();

// Area registrations.
void registerControllerArea(DcmdTable& table);
void registerConfigArea(DcmdTable& table);
void registerDriveArea(DcmdTable& table);
// Part of the controller area: the settings reached by one direct command each.
void registerControllerSettings(DcmdTable& table);
// Part of the controller area: energy pack, schedules, event log, diagnostics
// (ctrl/ControllerData.cpp) and the SAS side, keys, cache and dumps
// (ctrl/ControllerSas.cpp, registered by the first).
void registerControllerData(DcmdTable& table);
void registerControllerSas(DcmdTable& table);
// The AEC capture state code (0 disabled, 1 stopped, 2 running) of a world
// "aec.state" name (ctrl/ControllerSas.cpp); -1 for an unknown name.
int aecStateCode(const std::string& name);
void registerControllerEnergyPack(DcmdTable& table);
// 0x010EE100 with mailbox byte 0 = 1: the energy pack's gas-gauge EEPROM.
uint32_t getGasGaugeEeprom(DcmdContext& context);
void registerControllerReadouts(DcmdTable& table);
// Part of the controller area: snapdumps and the terminal log (ctrl/ControllerDumps.cpp).
void registerControllerDumps(DcmdTable& table);
// Part of the controller area: the clock, link configuration and personality sets.
void registerControllerSetCommands(DcmdTable& table);
// Part of the controller area: VPD and lane speed (ctrl/ControllerMaintenance.cpp).
void registerControllerMaintenance(DcmdTable& table);
// Part of the controller area: the terminal log's setting and clear (ctrl/ControllerTermLog.cpp).
void registerControllerTermLog(DcmdTable& table);
// Part of the controller area: the firmware flash transfer (ctrl/FlashTransfer.cpp).
void registerFlashTransfer(DcmdTable& table);

} // namespace sim
