// The rules of the maintenance processors that no world reaches in every case:
// the key strength rule, the link-speed values, the PHY texts, the mux names
// and the controller types each processor accepts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ControllerCodes.h"
#include "commands/maintenance/CtModeMuxCp.h"
#include "commands/maintenance/CtPhyCp.h"
#include "commands/maintenance/ScrtyCp.h"
#include "commands/maintenance/StopCtrP.h"
#include "commands/maintenance/SusCtrP.h"
#include "core/Registration.h"

namespace {

TEST(MaintenanceRules, KeyStrength) {
    struct Case {
        std::string text;
        int passes;
    };
    const Case cases[] = {
        {"Ab1@efgh", 1},                    // 8 characters, one of each class
        {"Ab1efghi", 0},                    // no special character
        {"Ab1@efg", 0},                     // 7 characters
        {"Ab1@" + std::string(28, 'x'), 1}, // 32 characters
        {"Ab1@" + std::string(29, 'x'), 0}, // 33 characters
        {"Ab1 efgh", 0},                    // a blank is not a special character
        {"Ab1 @fgh", 1},                    // ... but counts for nothing else either
        {"ab1@efgh", 0},                    // no upper-case letter
        {"AB1@EFGH", 0},                    // no lower-case letter
        {"Abc@efgh", 0},                    // no digit
        {"Ab1~efgh", 1},                    // 126 is special
        {"Ab1\x7f"
         "efgh",
         0}, // 127 is not
        {"Ab1[efgh", 1},
        {"Ab1`efgh", 1},
        {"Ab1:efgh", 1},
        {"Ab1/efgh", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrtyCp::validatePasswordStrength(c.text, "Security Key"), c.passes) << c.text;
}

TEST(MaintenanceRules, LinkSpeedValues) {
    struct Case {
        const char* value;
        const char* normalised;
        int code;
    };
    const Case cases[] = {
        {"0", "0.0", 0},         {"1.5", "1.5", 1}, {"1.50", "1.5", 1},   {"3", "3.0", 2},
        {"6.00", "6.0", 4},      {"12", "12.0", 8}, {"2", "2.0", -1},     {"1.55", "Not_Valid", -1},
        {"3.", "Not_Valid", -1}, {"", ".0", -1},    {"12.5", "12.5", -1},
    };
    for (const Case& c : cases) {
        std::string normalised = CtPhyCp::normaliseLinkSpeed(c.value);
        EXPECT_EQ(normalised, c.normalised) << c.value;
        EXPECT_EQ(CtPhyCp::linkSpeedCode(normalised), c.code) << c.value;
    }
}

TEST(MaintenanceRules, PhyTexts) {
    EXPECT_STREQ(CtPhyCp::linkSpeedText(0), "No limit ");
    EXPECT_STREQ(CtPhyCp::linkSpeedText(4), "6.0Gb/s ");
    EXPECT_STREQ(CtPhyCp::linkSpeedText(8), "12.0Gb/s ");
    for (uint32_t code : {3u, 5u, 6u, 7u, 9u, 63u})
        EXPECT_STREQ(CtPhyCp::linkSpeedText(code), "Not In Range ") << code;
    struct Case {
        uint32_t bits;
        const char* text;
    };
    const Case cases[] = {
        {1, "End Device"},
        {2, "Edge Expander"},
        {3, "Fanout Expander"},
        {1 | 1u << 3, "End Device"}, // the type field comes first
        {1u << 3, "SATA Device"},
        {1u << 5 | 1u << 9, "STP Initiator"},
        {1u << 9, "SSP Target"},
        {4 | 1u << 10, "-"},
        {0, "-"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CtPhyCp::deviceTypeText(c.bits), c.text) << c.bits;
}

TEST(MaintenanceRules, MuxModeNames) {
    EXPECT_STREQ(CtModeMuxCp::getMuxModeName(1), "Internal");
    EXPECT_STREQ(CtModeMuxCp::getMuxModeName(2), "External");
    EXPECT_STREQ(CtModeMuxCp::getMuxModeName(3), "Auto");
    EXPECT_STREQ(CtModeMuxCp::getMuxModeName(0), "Unknown");
    EXPECT_STREQ(CtModeMuxCp::getMuxModeName(9), "Unknown");
}

// The creator of the class's row in the registration table.
CommandProcessor* (*creatorOf(const std::string& className))(uint16_t) {
    ProcessorTable table = processorTable();
    for (size_t i = 0; i < table.count; ++i) {
        if (className == table.rows[i].className)
            return table.rows[i].createInstance;
    }
    return nullptr;
}

// The pause serves every controller type, the others RAID controllers only.
TEST(MaintenanceRules, ControllerTypes) {
    auto pauseCreator = creatorOf("SusCtrP");
    auto stopCreator = creatorOf("StopCtrP");
    ASSERT_NE(pauseCreator, nullptr);
    ASSERT_NE(stopCreator, nullptr);
    for (uint16_t type : {kCpTypeRaid, kCpTypeHba, kCpTypeNone}) {
        std::unique_ptr<CommandProcessor> pause(pauseCreator(type));
        EXPECT_NE(pause, nullptr) << type;
        std::unique_ptr<CommandProcessor> stop(stopCreator(type));
        EXPECT_EQ(stop != nullptr, type == kCpTypeRaid) << type;
    }
}

} // namespace
