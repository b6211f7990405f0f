// The simulator's own copy of the firmware interface's opcode tables: for each
// DCMD, private DCMD and driver opcode the direction and data length a correct
// caller sends. Kept apart from the tool's tables on purpose, so that a wrong
// row in one shows up as a mismatch against the other.
#include "sim/OpcodeRules.h"

#include <map>
#include <sstream>

namespace sim {

namespace {

// "<table> <opcode> <direction> <length>"; length is N, "caller" or "caller|N".
const char kRules[] = R"rules(
general 0x01010000 from 2384
general 0x01020100 from 64
general 0x01020200 to 64
general 0x01030100 from 1
general 0x01040100 from 20
general 0x01040300 from caller|20
general 0x01040400 from 4
general 0x01040500 from 256
general 0x01070100 from 16
general 0x01070200 from caller|208
general 0x01070300 to caller|208
general 0x01080101 from 8
general 0x01080102 to 8
general 0x01080201 from 4
general 0x01080202 to 4
general 0x01090200 from caller|1024
general 0x010A0100 from 1
general 0x010B0100 from caller|1024
general 0x010C0100 from 64
general 0x010C0200 to 64
general 0x010C0300 from 1032
general 0x010C0400 to 4
general 0x010C0700 from caller|64
general 0x010E0100 from 8
general 0x010E0101 from 8
general 0x010E0201 from 76
general 0x010E0202 to 76
general 0x010E0203 from 76
general 0x010E0301 from 32
general 0x010E0302 from 32
general 0x010E0384 from caller
general 0x010E0385 to caller
general 0x010E8481 from 24
general 0x010EE100 from caller
general 0x010EE101 to caller
general 0x010F0200 to caller
general 0x010F0500 from caller|80
general 0x010F0600 both caller|24
general 0x010F0800 from caller
general 0x01102000 from 24
general 0x01120100 from caller|204800
general 0x01120400 from caller|72
general 0x01130200 to 1032
general 0x01130300 from 16928
general 0x01140100 from 16
general 0x01140200 from caller|168
general 0x01140300 to caller|168
general 0x01150100 to 364
general 0x01150200 from 256
general 0x01150301 from 256
general 0x01150302 to 256
general 0x01150500 to 104
general 0x01150700 to 104
general 0x01150800 to 104
general 0x01170200 from caller
general 0x01170300 from caller|44
general 0x01170400 from caller|65544
general 0x01170500 from caller|4
general 0x01170600 from caller|8472
general 0x01180100 none 65535
general 0x01180200 from caller|32768
general 0x01180300 from caller|40
general 0x01190200 from 32
general 0x01190500 to caller|80
general 0x011A0100 from caller|1
general 0x011A0200 none caller|1
general 0x011B0100 none caller|1
general 0x011C0100 from 24
general 0x011C0300 from caller|80
general 0x01200100 from caller|16
general 0x01200200 to caller|16
general 0x01200300 from caller|16
general 0x02010000 from caller|32
general 0x02010100 from caller|32
general 0x02020000 from 512
general 0x02020100 from 32
general 0x02020200 from caller
general 0x02020300 from 256
general 0x02060000 from 32
general 0x020A0000 from 4
general 0x020D0100 from caller|32
general 0x020D0200 both caller|32
general 0x02200000 from 1
general 0x03010000 from 4104
general 0x03010100 from caller|16
general 0x03010200 from caller|40
general 0x03020000 from 384
general 0x03020200 both caller|28
general 0x03030000 from 32
general 0x03040000 to 32
general 0x03070100 to 136
general 0x03070200 from 136
general 0x03080000 from 36
general 0x030B0000 from caller|4
general 0x030B0100 from 65535
general 0x030D0000 from caller|8
general 0x030E0100 from caller|32
general 0x030E0200 from caller|262152
general 0x030F0100 to caller|16
general 0x030F0300 both caller|72
general 0x030F0400 to caller|8
general 0x030F0500 to caller|72
general 0x030F0600 to caller|8
general 0x030F0700 to caller|8
general 0x030F0800 from caller|288
general 0x030F0900 from caller|144
general 0x030F0A00 from caller|152
general 0x030F0B00 from caller|16
general 0x030F0C00 from caller|40
general 0x03100100 to caller|16
general 0x03100200 from caller|16
general 0x03100300 from caller|20
general 0x03100400 to caller|8
general 0x03110200 from caller|872
general 0x03150100 from caller|16
general 0x03150200 from caller|32
general 0x03150300 to caller|16
general 0x03150400 to caller|32
general 0x04010000 from caller|872
general 0x04020000 to caller|872
general 0x04040000 to 40
general 0x04060000 to caller|288
general 0x04060100 from 196
general 0x04060200 from caller|872
general 0x04060300 from caller|872
general 0x04070000 from 4
general 0x04070100 both 16
general 0x05010000 from 64
general 0x05020000 from 48
general 0x05030000 from 64
general 0x05050100 from 32
general 0x05050200 to 32
general 0x05070100 from caller|12
general 0x05070200 from 64
general 0x07010000 from 392
general 0x07020100 from 5
general 0x07020200 to 5
general 0x07030000 from 168
general 0x07040000 both caller|32
general 0x09010000 from caller|4616
general 0x0A010000 from 16
general 0x0A020000 from caller|96
general 0x0B050000 to caller|8
general 0x0B060000 from caller|8
general 0x0C010000 from caller|392
general 0x0C020000 from caller|80
general 0x0C030000 to caller
general 0x0C040000 to caller
general 0x01030200 none 0
general 0x01030300 none 0
general 0x01030400 none 0
general 0x01030500 none 0
general 0x01040200 none 0
general 0x01050000 none 0
general 0x01070400 none 0
general 0x01070500 none 0
general 0x01070600 none 0
general 0x01090100 none 0
general 0x010A0200 none 0
general 0x010A0300 none 0
general 0x010A0400 none 0
general 0x010D0000 none 0
general 0x010E0103 none 0
general 0x010E0204 none 0
general 0x010F0100 none 0
general 0x010F0300 none 0
general 0x010F0400 none 0
general 0x01101000 none 0
general 0x01120200 none 0
general 0x01120500 none 0
general 0x01130100 none 0
general 0x01150900 none 0
general 0x01170100 none 0
general 0x01190000 none 0
general 0x011C0200 none 0
general 0x01200400 none 0
general 0x01200600 none 0
general 0x0200E100 none 0
general 0x0200E101 none 0
general 0x02020400 none 0
general 0x02030100 none 0
general 0x02040100 none 0
general 0x02040200 none 0
general 0x02050100 none 0
general 0x02050200 none 0
general 0x02070100 none 0
general 0x02070200 none 0
general 0x02080100 none 0
general 0x02080200 none 0
general 0x02090100 none 0
general 0x02090200 none 0
general 0x020B0100 none 0
general 0x020B0200 none 0
general 0x020C0100 none 0
general 0x020C0300 none 0
general 0x020C0500 none 0
general 0x020E0100 none 0
general 0x020E0200 none 0
general 0x020F0100 none 0
general 0x020F0200 none 0
general 0x03040010 none 0
general 0x03040020 none 0
general 0x03040030 none 0
general 0x03040070 none 0
general 0x03040080 none 0
general 0x03050100 none 0
general 0x03050200 none 0
general 0x03060100 none 0
general 0x03060200 none 0
general 0x03090000 none 0
general 0x030A0100 none 0
general 0x030A0200 none 0
general 0x030C0000 none 0
general 0x030D0100 none 0
general 0x030E0000 none 0
general 0x030F0200 none 0
general 0x030F0D00 none 0
general 0x03110100 none 0
general 0x03110300 none 0
general 0x03120100 none 0
general 0x03120200 none 0
general 0x03130100 none 0
general 0x03130200 none 0
general 0x03140100 none 0
general 0x04030000 none 0
general 0x04050000 none 0
general 0x04060400 none 0
general 0x04060500 none 0
general 0x04070200 none 0
general 0x05040000 none 0
general 0x05060100 none 0
general 0x05060200 none 0
general 0x07050000 none 0
general 0x09020000 none 0
general 0x0A030000 none 0
private 0x010DE100 none 0
private 0x010E0182 to 8
private 0x010E0382 to 32
private 0x010E0383 to 32
private 0x010E0482 to caller
private 0x010E8481 from 24
private 0x010E8482 to 24
private 0x010E8483 from 24
private 0x010E8486 to caller
private 0x010EE100 from caller
private 0x010EE101 to caller
private 0x010EE300 from caller
private 0x01120600 from caller
private 0x011E0401 to 0
private 0x011E0402 to 0
private 0x0200E100 none 0
private 0x0305E100 none 0
driver 0xF0010100 from 112
driver 0xF0010200 from 112
driver 0xF0010300 from 1536
driver 0xF0020100 from 0
driver 0xF0020200 none 4
driver 0xF0020300 from 4
driver 0xF0020B00 both caller|12
driver 0xF0020C00 both caller|20
driver 0xF0040200 none 64
driver 0xF0040500 from caller|65535
)rules";

struct Tables {
    std::map<uint32_t, OpcodeRule> general;
    std::map<uint32_t, OpcodeRule> privateRules;
    std::map<uint32_t, OpcodeRule> driver;
};

uint8_t directionCode(const std::string& word) {
    if (word == "to")
        return 1;
    if (word == "from")
        return 2;
    if (word == "both")
        return 3;
    return 0;
}

OpcodeRule parseLength(uint8_t direction, const std::string& word) {
    OpcodeRule rule;
    rule.direction = direction;
    if (word == "caller") {
        rule.kind = OpcodeRule::kCaller;
    } else if (word.compare(0, 7, "caller|") == 0) {
        rule.kind = OpcodeRule::kCallerElse;
        rule.length = static_cast<uint32_t>(std::stoul(word.substr(7)));
    } else {
        rule.kind = OpcodeRule::kFixed;
        rule.length = static_cast<uint32_t>(std::stoul(word));
    }
    return rule;
}

const Tables& tables() {
    static const Tables parsed = [] {
        Tables t;
        std::istringstream in(kRules);
        std::string table, opcode, direction, length;
        while (in >> table >> opcode >> direction >> length) {
            uint32_t code = static_cast<uint32_t>(std::stoul(opcode, nullptr, 16));
            OpcodeRule rule = parseLength(directionCode(direction), length);
            rule.known = true;
            if (table == "general")
                t.general[code] = rule;
            else if (table == "private")
                t.privateRules[code] = rule;
            else
                t.driver[code] = rule;
        }
        return t;
    }();
    return parsed;
}

} // namespace

OpcodeRule lookupOpcodeRule(uint32_t opcode) {
    const Tables& t = tables();
    if ((opcode >> 24) == 0xF0) {
        auto it = t.driver.find(opcode);
        if (it != t.driver.end())
            return it->second;
        OpcodeRule none;
        none.direction = 0;
        none.kind = OpcodeRule::kCallerElse;
        none.length = 65535;
        return none;
    }
    auto it = t.general.find(opcode);
    if (it != t.general.end())
        return it->second;
    it = t.privateRules.find(opcode);
    if (it != t.privateRules.end())
        return it->second;
    OpcodeRule none;
    none.direction = 2;
    none.kind = OpcodeRule::kFixed;
    none.length = 65535;
    return none;
}

std::string checkOpcodeRule(const OpcodeRule& rule, uint8_t direction, uint32_t length, bool hasBuffer) {
    static const char* const names[] = {"none", "to", "from", "both"};
    if (direction != rule.direction) {
        return std::string("direction ") + names[direction & 3] + ", expected " + names[rule.direction & 3];
    }
    bool lengthOk = true;
    switch (rule.kind) {
    case OpcodeRule::kFixed:
        lengthOk = length == rule.length;
        break;
    case OpcodeRule::kCallerElse:
        lengthOk = length != 0;
        break;
    case OpcodeRule::kCaller:
        break;
    }
    if (!lengthOk) {
        std::string expected = rule.kind == OpcodeRule::kFixed ? std::to_string(rule.length) : "non-zero";
        return "length " + std::to_string(length) + ", expected " + expected;
    }
    if (direction != 0 && length != 0 && !hasBuffer)
        return "no data buffer";
    return "";
}

size_t knownOpcodeCount() {
    const Tables& t = tables();
    return t.general.size() + t.privateRules.size() + t.driver.size();
}

} // namespace sim
