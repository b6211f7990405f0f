// The manufacturing data of a host bus adapter through the binary: the SAS
// addresses of manufacturing page 5 with the adapter's reset, the assembly
// and tracer numbers of page 0 and the SBR refresh of page 2, checked in the
// replies, the pages written (the journal) and what the adapter shows after.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/HbaSetRun.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;
using hbaset::pageWrites;
using hbaset::prepare;
using hbaset::reply;
using hbaset::u64At;

size_t resets(const Kelvane& k) {
    size_t n = 0;
    for (const Json& line : k.journal())
        n += line.value("lib", "") == "hba" && line.value("name", "") == "RESET" ? 1 : 0;
    return n;
}

const char* const kFourPhys = R"({"phys": [{"port": 0}, {"port": 0}, {"port": 1}, {"port": 3}]})";

TEST(HbaMfgRun, SasAddressNumbersThePhysAndResetsTheAdapterOnce) {
    const struct {
        std::vector<std::string> options;
        uint64_t wwids[4];
        uint64_t deviceName; // 0: untouched
        const char* value;
    } cases[] = {
        // The low word wraps between PHYs 1 and 2; the high word steps.
        {{"sasadd=50060500FFFFFFFE"},
         {0x50060500FFFFFFFEull, 0x50060500FFFFFFFFull, 0x5006050100000000ull, 0x5006050100000001ull},
         0,
         "50060500FFFFFFFE"},
        // High word with its low four bits all ones: they are cleared instead.
        {{"sasadd=5006050FFFFFFFFF"},
         {0x5006050FFFFFFFFFull, 0x5006050000000000ull, 0x5006050000000001ull, 0x5006050000000002ull},
         0,
         "5006050FFFFFFFFF"},
        // The split form gives the same address as the whole one.
        {{"sasaddhi=5006050", "sasaddlow=0FFFFFFFE"},
         {0x50060500FFFFFFFEull, 0x50060500FFFFFFFFull, 0x5006050100000000ull, 0x5006050100000001ull},
         0,
         "50060500FFFFFFFE"},
        // By port: the PHYs' ports 0, 0, 1, 3 are added.
        {{"sasadd=5006050000000010", "methodport"},
         {0x5006050000000010ull, 0x5006050000000010ull, 0x5006050000000011ull, 0x5006050000000013ull},
         0,
         "5006050000000010"},
        // Device names: every PHY gets the address, the WWIDs stay.
        {{"sasadd=5006050000000010", "devicename"},
         {0x5001D4B0C2A5F100ull, 0x5001D4B0C2A5F100ull, 0x5001D4B0C2A5F100ull, 0x5001D4B0C2A5F100ull},
         0x5006050000000010ull,
         "5006050000000010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options[0]);
        Kelvane k;
        prepare(k, kFourPhys);
        std::vector<std::string> args = {"/c2", "set"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("J");
        auto r = k(args);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(reply(r)["Response Data"]["Controller Properties"],
                  Json::array({{{"Ctrl_Prop", "SAS Address"}, {"Value", c.value}}}))
            << r.out;
        auto writes = pageWrites(k, 9, 5);
        ASSERT_EQ(writes.size(), 1u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(u64At(writes[0], 16 + 16 * i), c.wwids[i]) << "PHY " << i;
            EXPECT_EQ(u64At(writes[0], 24 + 16 * i), c.deviceName) << "PHY " << i;
        }
        EXPECT_EQ(resets(k), 1u);
    }
}

// Addresses that are not sixteen hexadecimal digits are refused before the
// page is written and the adapter is reset.
TEST(HbaMfgRun, BadAddressesWriteNothing) {
    const struct {
        std::vector<std::string> options;
        const char* description;
    } cases[] = {
        {{"sasadd=50060500FFFFFFF"}, "Invalid SAS Address \n"},
        {{"sasadd=50060500FFFFFFFG"}, "Invalid SAS Address"},
        {{"sasadd=0x060500FFFFFFFE"}, "Invalid SAS Address"},
        {{"sasaddhi=500605", "sasaddlow=00FFFFFFFE"}, "Partial SAS Address should be 7 hex digits only\n"},
        {{"sasaddhi=5006050", "sasaddlow=0FFFF"}, "Invalid SAS Address"},
    };
    Kelvane k;
    prepare(k, kFourPhys);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options[0]);
        k.clearJournal();
        std::vector<std::string> args = {"/c2", "set"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("J");
        auto r = k(args);
        EXPECT_EQ(r.exitCode, 255) << r.out;
        EXPECT_EQ(reply(r)["Command Status"]["Description"], c.description) << r.out;
        EXPECT_TRUE(pageWrites(k, 9, 5).empty());
        EXPECT_EQ(resets(k), 0u);
    }
}

TEST(HbaMfgRun, AFailedPage5ReadIsReportedAndNothingIsReset) {
    Kelvane k;
    prepare(k, R"({"faults": [{"function": "0x04", "pageType": 9, "pageNumber": 5, "action": 6,
                               "iocStatus": "0x0022"}]})");
    auto r = k({"/c2", "set", "sasadd=50060500FFFFFFFE", "J"});
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(reply(r)["Command Status"]["Detailed Status"],
              Json::parse(R"([{"Ctrl":2,"Status":"Failed","Ctrl_Prop":"SAS Address","Value":"-",
                              "ErrMsg":"Failed to programmed SAS Address ","ErrCd":255}])"))
        << r.out;
    EXPECT_TRUE(pageWrites(k, 9, 5).empty());
    EXPECT_EQ(resets(k), 0u);
}

TEST(HbaMfgRun, AssemblyAndTracerNumbersFillTheirSixteenCharacterFields) {
    const struct {
        const char* option;
        const char* shown; // what the adapter shows afterwards; null: refused
    } cases[] = {
        {"assemblynumber=0123456789ABCDEF", "0123456789ABCDEF"},
        {"assemblynumber=0123456789ABCDEFG", "0123456789ABCDEF"}, // 17: the last character is lost
        {"assemblynumber=0123456789ABCDEFGH", nullptr},
        {"assemblynumber=A5", "A5"}, // zero-padded: nothing of the old number stays
        {"tracernumber=SP9%T", "SP9%T"},
        {"tracernumber=0123456789ABCDEFGH", nullptr},
    };
    Kelvane k;
    prepare(k);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        k.clearJournal();
        const bool assembly = std::string(c.option).rfind("assembly", 0) == 0;
        auto r = k({"/c2", "set", c.option, "J"});
        if (!c.shown) {
            EXPECT_EQ(r.exitCode, 255) << r.out;
            EXPECT_EQ(reply(r)["Command Status"]["Description"],
                      assembly ? "Invalid Assembly Number. \n" : "Invalid Tracer Number. \n");
            EXPECT_TRUE(pageWrites(k, 9, 0).empty()) << "nothing written";
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(pageWrites(k, 9, 0).size(), 1u);
        auto shown = k({"/c2", "show", assembly ? "assemblynumber" : "tracernumber", "J"});
        EXPECT_EQ(reply(shown)["Response Data"]["Controller Properties"][0]["Value"], c.shown) << shown.out;
    }
}

TEST(HbaMfgRun, SbrIsWrittenOnlyWhenTheCopiesDiffer) {
    Kelvane k;
    prepare(k, R"({"sbr": {"current": "00 11 22 33", "nvram": "00 11 22 34"}})");
    auto r = k({"/c2", "set", "sbr", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(reply(r)["Response Data"]["Controller Properties"][0]["Value"],
              "SBR has been updated.Please reset the adapter.");
    auto writes = pageWrites(k, 9, 2);
    ASSERT_EQ(writes.size(), 1u);
    ASSERT_GE(writes[0].size(), 12u);
    EXPECT_EQ(writes[0][11], 0x34) << "the non-volatile copy is written back";
    EXPECT_EQ(resets(k), 0u) << "the user resets the adapter";

    // Written back, the copies agree.
    k.clearJournal();
    r = k({"/c2", "set", "sbr", "J"});
    EXPECT_EQ(reply(r)["Response Data"]["Controller Properties"][0]["Value"], "SBR update is not required.");
    EXPECT_TRUE(pageWrites(k, 9, 2).empty());
}

} // namespace
