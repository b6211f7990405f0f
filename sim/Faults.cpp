/*
 * Reads the world's "faults" array into entries and picks the one that applies to a library call.
 * load checks each entry in full, and matches and match rely on that when they convert members
 * without checking again. The shared state is the entries with their seen counters: match advances
 * them, load starts them afresh, and reload keeps them when the faults are unchanged.
 */
#include "sim/Faults.h"

#include "sim/SimStatus.h"
#include "transport/abi/LibCmdRecord.h"

namespace sim {

namespace {

struct NamedCommand {
    const char* name;
    uint8_t type;
    uint8_t cmd;
};
// Searched both ways, by commandName and commandByName. A command missing here can still be named
// in a fault by its [type, cmd] pair.
const NamedCommand kCommands[] = {
    {"QV_INIT_LIB", QV_SYSTEM_CMD_TYPE, QV_INIT_LIB},
    {"QV_GET_CTRL_LIST", QV_SYSTEM_CMD_TYPE, QV_GET_CTRL_LIST},
    {"QV_GET_LIB_VERSION", QV_SYSTEM_CMD_TYPE, QV_GET_LIB_VERSION},
    {"QV_EXIT_LIB", QV_SYSTEM_CMD_TYPE, QV_EXIT_LIB},
    {"QV_GET_LIB_VERSION_EX", QV_SYSTEM_CMD_TYPE, QV_GET_LIB_VERSION_EX},
    {"QV_GET_CTRL_INFO", QV_CTRL_CMD_TYPE, QV_GET_CTRL_INFO},
    {"QV_GET_PCI_INFO", QV_CTRL_CMD_TYPE, QV_GET_PCI_INFO},
    {"QV_GET_DRIVER_INFO", QV_CTRL_CMD_TYPE, QV_GET_DRIVER_INFO},
    {"QV_SCSI_PASSTHRU", QV_PASSTHRU_CMD_TYPE, QV_SCSI_PASSTHRU},
    {"QV_SMP_PASSTHRU", QV_PASSTHRU_CMD_TYPE, QV_SMP_PASSTHRU},
    {"QV_STP_PASSTHRU", QV_PASSTHRU_CMD_TYPE, QV_STP_PASSTHRU},
    {"QV_DCMD_PASSTHRU", QV_PASSTHRU_CMD_TYPE, QV_DCMD_PASSTHRU},
    {"QV_NVME_PASSTHRU", QV_PASSTHRU_CMD_TYPE, QV_NVME_PASSTHRU},
};

// A member must be listed here or in kEffectKeys, or load refuses the entry. "label" narrows
// nothing; it is only carried into the action.
const char* const kMatchKeys[] = {"command", "opcode", "controller", "mbox0",
                                  "mbox1",   "mbox2",  "call",       "label"};
const char* const kEffectKeys[] = {"status", "busy", "busyStatus", "shortData"};

bool knownKey(const std::string& key) {
    for (const char* k : kMatchKeys) {
        if (key == k)
            return true;
    }
    for (const char* k : kEffectKeys) {
        if (key == k)
            return true;
    }
    return false;
}

// Each numeric member: its range and, where 0 means nothing, its least value.
const NumericMember kNumbers[] = {
    {"opcode", 0, 0xFFFFFFFFu, "a 32-bit opcode"},
    {"controller", 0, 0xFFFFFFFFu, "a 32-bit controller id"},
    {"mbox0", 0, 0xFFFFFFFFu, "a 32-bit mailbox word"},
    {"mbox1", 0, 0xFFFFFFFFu, "a 32-bit mailbox word"},
    {"mbox2", 0, 0xFFFFFFFFu, "a 32-bit mailbox word"},
    {"call", 1, 0xFFFFFFFFu, "a call number from 1"},
    {"status", 0, 0xFFFFFFFFu, "a 32-bit status"},
    {"busy", 1, 0xFFFFFFFFu, "a count of calls from 1"},
    {"busyStatus", 0, 0xFFFFFFFFu, "a 32-bit status"},
    {"shortData", 0, 0xFFFFFFFFu, "a 32-bit byte count"},
};

} // namespace

bool checkNumericMembers(const Json& spec, const NumericMember* table, size_t count, const std::string& where,
                         std::string* error) {
    // Absent members pass, and the first bad one ends the check. For example, "call": 0 in the
    // third fault is below the minimum of 1 and gives: fault 2: "call" 0 is not a call number from
    // 1.
    for (size_t i = 0; i < count; ++i) {
        const NumericMember& member = table[i];
        auto it = spec.find(member.key);
        if (it == spec.end())
            continue;
        uint64_t value = 0;
        if (!wholeNumber(*it, member.max, &value) || value < member.min) {
            *error = where + ": \"" + member.key + "\" " + it->dump() + " is not " + member.meaning;
            return false;
        }
    }
    return true;
}

std::string commandName(uint8_t type, uint8_t cmd) {
    for (const NamedCommand& c : kCommands) {
        if (c.type == type && c.cmd == cmd)
            return c.name;
    }
    // to_string takes the bytes as integers, so an unlisted pair 9 and 3 becomes "QV_9_3".
    // commandByName does not read this form back.
    return "QV_" + std::to_string(type) + "_" + std::to_string(cmd);
}

bool commandByName(const std::string& name, uint8_t* type, uint8_t* cmd) {
    for (const NamedCommand& c : kCommands) {
        if (name == c.name) {
            *type = c.type;
            *cmd = c.cmd;
            return true;
        }
    }
    return false;
}

bool Faults::load(const Json& world, std::string* error) {
    // The old entries and their counters go first, so none of them survive, even when the new
    // faults are refused.
    entries.clear();
    auto it = world.find("faults");
    if (it == world.end())
        return true;
    if (!it->is_array()) {
        *error = "\"faults\" is not an array";
        return false;
    }
    size_t index = 0;
    for (const Json& spec : *it) {
        std::string where = "fault " + std::to_string(index);
        if (!spec.is_object()) {
            *error = where + " is not an object";
            return false;
        }
        // A misspelled member is refused because ignoring it would widen the fault: with "opcod"
        // for "opcode" it would match whatever the opcode.
        for (auto member = spec.begin(); member != spec.end(); ++member) {
            if (!knownKey(member.key())) {
                *error = where + ": unknown member \"" + member.key() + "\"";
                return false;
            }
        }
        if (spec.contains("command")) {
            const Json& command = spec["command"];
            uint8_t type = 0, cmd = 0;
            // Either a listed name or an array of two whole numbers up to 255. The values found
            // here are dropped; matches works them out again from the spec.
            bool ok = command.is_string()
                          ? commandByName(command.get<std::string>(), &type, &cmd)
                          : command.is_array() && command.size() == 2 && wholeNumber(command[0], 0xFF) &&
                                wholeNumber(command[1], 0xFF);
            if (!ok) {
                *error = where + ": unknown command " + command.dump();
                return false;
            }
        }
        if (!checkNumericMembers(spec, kNumbers, sizeof(kNumbers) / sizeof(kNumbers[0]), where, error))
            return false;
        if (spec.contains("label") && !spec["label"].is_string()) {
            *error = where + ": \"label\" is not a text";
            return false;
        }
        // "busyStatus" alone is no effect, since it is only read together with "busy".
        if (!spec.contains("status") && !spec.contains("busy") && !spec.contains("shortData")) {
            *error = where + ": no effect (status, busy or shortData)";
            return false;
        }
        Entry entry;
        // The whole spec is kept, both for matching and so that reload can compare it with the
        // world's new text.
        entry.spec = spec;
        entry.label = text(spec, "label", where);
        entries.push_back(entry);
        ++index;
    }
    return true;
}

bool Faults::reload(const Json& world, std::string* error) {
    auto it = world.find("faults");
    // Entries are compared by position and in full, so a changed label or a new order also loads
    // everything again and sets the counters back to zero.
    if (it != world.end() && it->is_array() && it->size() == entries.size()) {
        bool same = true;
        for (size_t i = 0; same && i < entries.size(); ++i)
            same = (*it)[i] == entries[i].spec;
        if (same)
            return true;
    } else if ((it == world.end() || (it->is_array() && it->empty())) && entries.empty()) {
        return true;
    }
    return load(world, error);
}

// Each condition present must hold, and an absent one accepts anything, so an entry with only
// effects matches every call. "call" and "busy" are left to match, which does the counting.
bool Faults::matches(const Entry& entry, const CallKey& call) const {
    const Json& spec = entry.spec;
    if (spec.contains("command")) {
        const Json& command = spec["command"];
        uint8_t type = 0, cmd = 0;
        if (command.is_string()) {
            // The result needs no check, as load has refused unknown names; the casts below lose
            // nothing, as load has limited both numbers to 255.
            commandByName(command.get<std::string>(), &type, &cmd);
        } else {
            type = static_cast<uint8_t>(toNumber(command[0]));
            cmd = static_cast<uint8_t>(toNumber(command[1]));
        }
        if (type != call.type || cmd != call.cmd)
            return false;
    }
    // The isDcmd test matters for zero: a call that is no DCMD may carry opcode 0 by default, and
    // must not match "opcode": 0. The mailbox words below follow the same rule.
    if (spec.contains("opcode") && (!call.isDcmd || toNumber(spec["opcode"]) != call.opcode))
        return false;
    if (spec.contains("controller") && toNumber(spec["controller"]) != call.ctrlId)
        return false;
    const char* const mboxKeys[] = {"mbox0", "mbox1", "mbox2"};
    for (int i = 0; i < 3; ++i) {
        if (spec.contains(mboxKeys[i]) && (!call.isDcmd || toNumber(spec[mboxKeys[i]]) != call.mbox[i]))
            return false;
    }
    return true;
}

// Goes through the entries in world order and stops at the first that applies, so later ones do
// not count that call. Take two entries for one command, both with "call": 1. The first call is
// answered by the first entry; on the second call that entry has seen 2 and is passed over, while
// the other has seen 1 and applies.
FaultAction Faults::match(const CallKey& call) {
    FaultAction action;
    for (Entry& entry : entries) {
        if (!matches(entry, call))
            continue;
        // Counted before the tests below, so numbering starts at 1 and a matching call counts even
        // when the entry then does not apply.
        ++entry.seen;
        const Json& spec = entry.spec;
        if (spec.contains("call") && toNumber(spec["call"]) != entry.seen)
            continue;
        // "busy" takes precedence: "status" and "shortData" in the same entry are not looked at.
        // With "busy": 2 the first two matching calls get the busy status, and the third goes on
        // to the later entries.
        if (spec.contains("busy")) {
            if (entry.seen > toNumber(spec["busy"]))
                continue; // busy is over: the command runs normally
            action.matched = true;
            action.answerOnly = true;
            action.hasStatus = true;
            action.status = static_cast<uint32_t>(number(spec, "busyStatus", kFwBusy));
            action.label = entry.label;
            return action;
        }
        action.matched = true;
        action.label = entry.label;
        if (spec.contains("status")) {
            action.hasStatus = true;
            action.status = static_cast<uint32_t>(toNumber(spec["status"]));
        }
        // Short data needs the command to run, so answerOnly stays false, even with a status
        // beside it. The separate flag lets a length of 0 count as a real limit.
        if (spec.contains("shortData")) {
            action.shortData = true;
            action.shortLength = static_cast<uint32_t>(toNumber(spec["shortData"]));
        } else {
            action.answerOnly = true;
        }
        return action;
    }
    // Nothing applied: matched is still false, though counters may have advanced.
    return action;
}

} // namespace sim
