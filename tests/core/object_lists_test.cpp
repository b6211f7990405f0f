// Drive-list expansion and object validation of the root processor, against an
// in-memory controller (one enclosure, 252, and the drives each case places).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/JqCliRootCp.h"
#include "grammar/TokenCodes.h"
#include "output/Json.h"
#include "output/OutputMode.h"
#include "output/OutputSink.h"
#include "tests/model/ModelFakes.h"
#include "tests/support/StatusRows.h"

using namespace modeltest;

namespace {

class ObjectListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setOutputMode(1);
        getOutputSink().totalReplies = 0;
        getOutputSink().remainingReplies = 0;
        getReplyContainers().detailedStatus->Clear();
        gReplyPrinted = 0;
        gCtrlIndex = 0;
        gNoController = 0;
    }
    void TearDown() override {
        gRaidManager = nullptr;
        RaidManager::releaseAll();
        setOutputMode(2);
    }
    void place(uint16_t device, uint16_t enclosure, uint8_t slot) {
        PdState s;
        s.deviceId = device;
        s.enclId = enclosure;
        s.slot = slot;
        world.unconfigured.push_back(world.drive(s));
    }
    // Options in the order the grammar gives them.
    void option(uint16_t key, const std::string& value) {
        values.emplace_back(new KeyValue(key, value));
        cmd.getKeyValueList()->pushBack(values.back().get());
    }
    int expand(std::vector<std::pair<int, int>>* got, ArrayList<EnclSlotId*>* missing = nullptr) {
        gRaidManager = world.manager();
        gRaidManager->refresh();
        ArrayList<PhysicalDevice*> drives(0);
        testing::internal::CaptureStdout();
        int result = root.extractDriveList(&wrapper, &cmd, &drives, missing);
        printed = testing::internal::GetCapturedStdout();
        for (uint16_t i = 0; i < drives.getCount(); ++i) {
            uint16_t e = 0;
            uint8_t s = 0;
            drives.get(i)->getEnclDeviceId(&e);
            drives.get(i)->getSlotNumber(&s);
            got->emplace_back(e, s);
        }
        return result;
    }
    std::vector<std::string> rows() { return support::statusRows(*getReplyContainers().detailedStatus); }

    World world;
    CpController wrapper{&world.controller, nullptr};
    JqCliRootCp root;
    CmdObject cmd;
    std::vector<std::unique_ptr<KeyValue>> values;
    std::string printed;
};

TEST_F(ObjectListsTest, AllSlotsWithoutDirectDrivesReportsAndReplies) {
    place(10, 252, 1);
    option(TOKEN_OBJ_ENCLOSURE, "65535");
    option(TOKEN_OBJ_SLOT, "704");
    std::vector<std::pair<int, int>> got;
    EXPECT_EQ(expand(&got), -1);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(rows(), (std::vector<std::string>{"/c0/sALL Failure -1 Drives not found"}));
    // The reply carries the row, its negative code printed as 255.
    const std::string tail = "\t\t\"Controller\" : 0,\n"
                             "\t\t\"Status\" : \"Failure\",\n"
                             "\t\t\"Description\" : \"No drive found!\",\n"
                             "\t\t\"Detailed Status\" : [\n"
                             "\t\t\t{\n"
                             "\t\t\t\t\"Drive\" : \"/c0/sALL\",\n"
                             "\t\t\t\t\"Status\" : \"Failure\",\n"
                             "\t\t\t\t\"ErrCd\" : 255,\n"
                             "\t\t\t\t\"ErrMsg\" : \"Drives not found\"\n"
                             "\t\t\t}\n"
                             "\t\t]\n"
                             "\t}\n"
                             "}\n"
                             "]\n"
                             "}\n";
    ASSERT_GE(printed.size(), tail.size());
    EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail) << printed;
}

TEST_F(ObjectListsTest, NamedSlotsKeepOrderAndRowTheMissingOne) {
    place(10, 252, 1);
    place(11, 252, 2);
    option(TOKEN_OBJ_ENCLOSURE, "252");
    option(TOKEN_OBJ_SLOT, "1");
    option(TOKEN_OBJ_SLOT, "3");
    option(TOKEN_OBJ_SLOT, "1");
    std::vector<std::pair<int, int>> got;
    EXPECT_EQ(expand(&got), 0);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{252, 1}, {252, 1}})); // asked twice, listed twice
    EXPECT_EQ(rows(), (std::vector<std::string>{"/c0/e252/s3 Failure -1 Drive not found"}));
    EXPECT_TRUE(printed.empty());
}

TEST_F(ObjectListsTest, UnknownEnclosureRowsEachSlotThenReplies) {
    place(10, 252, 1);
    option(TOKEN_OBJ_ENCLOSURE, "9");
    option(TOKEN_OBJ_SLOT, "1");
    std::vector<std::pair<int, int>> got;
    EXPECT_EQ(expand(&got), -1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"/c0/e9/s1 Failure -1 Enclosure 9 not found"}));
    EXPECT_NE(printed.find("No drive found!"), std::string::npos);
}

TEST_F(ObjectListsTest, AllEnclosuresAllSlotsSortedWithoutDirectDrives) {
    place(12, 252, 4);
    place(10, 252, 0);
    place(13, 0xFFFF, 2);
    place(11, 252, 2);
    option(TOKEN_OBJ_ENCLOSURE, "704");
    option(TOKEN_OBJ_SLOT, "704");
    std::vector<std::pair<int, int>> got;
    EXPECT_EQ(expand(&got), 0);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{252, 0}, {252, 2}, {252, 4}}));
}

TEST_F(ObjectListsTest, ErrorCountersCollectMissingDrivesSilently) {
    place(10, 252, 1);
    option(TOKEN_OBJ_ENCLOSURE, "252");
    option(TOKEN_OBJ_SLOT, "1");
    option(TOKEN_OBJ_SLOT, "5");
    option(TOKEN_ERRORCOUNTERS, "");
    ArrayList<EnclSlotId*> missing(0);
    std::vector<std::pair<int, int>> got;
    EXPECT_EQ(expand(&got, &missing), -1);
    EXPECT_TRUE(rows().empty());
    ASSERT_EQ(missing.getCount(), 1);
    EXPECT_EQ(missing.get(0)->getEnclId(), 252);
    EXPECT_EQ(missing.get(0)->getSlot(), 5);
    delete missing.get(0);
}

// The members of a per-virtual-drive row in order, "name=value".
std::vector<std::string> rowMembers(const json::Object& row) {
    std::vector<std::string> out;
    for (json::Object::iterator it = row.Begin(); !it.isEnd(); it.next()) {
        const std::string& name = it->name;
        const bool number = name == "VD" || name == "EPD" || name == "JBOD" || name == "ErrCd";
        out.push_back(name + "=" +
                      (number ? std::to_string(static_cast<const json::Number&>(it->element).Value())
                              : std::string(static_cast<const json::String&>(it->element).Value())));
    }
    return out;
}

TEST_F(ObjectListsTest, VirtualDriveChecks) {
    VdState epdState;
    epdState.target = 3;
    epdState.epd = 1;
    VirtualDisk* epd = makeVd(&world.controller, epdState);
    VdState vdState;
    vdState.target = 4;
    VirtualDisk* vd = makeVd(&world.controller, vdState);
    EXPECT_EQ(root.validateIsVDorEPD(epd, 1, "Delete", 1, 3, 0), -1);
    EXPECT_EQ(getReplyContainers().detailedStatus->Size(), 0u); // quiet
    // The right kind of object passes without a row.
    EXPECT_EQ(root.validateIsVDorEPD(epd, 0, "Delete", 0, 3, 1), 0);
    EXPECT_EQ(root.validateIsVDorEPD(vd, 1, "Delete", 0, 4, 0), 0);
    EXPECT_EQ(getReplyContainers().detailedStatus->Size(), 0u);

    // The wrong kind: a failure row with error code -1, keyed by what was asked for.
    const struct {
        VirtualDisk* object;
        uint8_t userAskedVd, isEpd;
        uint16_t number;
        std::vector<std::string> row;
    } wrongKinds[] = {
        {epd, 1, 0, 3, {"VD=3", "Operation=Delete", "Status=Failed", "ErrCd=-1", "ErrMsg=Invalid VD number"}},
        {vd,
         0,
         1,
         4,
         {"EPD=4", "Operation=Delete", "Status=Failed", "ErrCd=-1", "ErrMsg=Invalid EPD number"}},
        {vd,
         0,
         0,
         4,
         {"JBOD=4", "Operation=Delete", "Status=Failed", "ErrCd=-1", "ErrMsg=Invalid JBOD number"}},
    };
    for (const auto& c : wrongKinds) {
        SCOPED_TRACE(c.row.front());
        getReplyContainers().detailedStatus->Clear();
        EXPECT_EQ(root.validateIsVDorEPD(c.object, c.userAskedVd, "Delete", 0, c.number, c.isEpd), -1);
        ASSERT_EQ(getReplyContainers().detailedStatus->Size(), 1u);
        const json::Object& row = static_cast<const json::Object&>((*getReplyContainers().detailedStatus)[0]);
        EXPECT_EQ(rowMembers(row), c.row);
    }
    delete epd;
    delete vd;

    option(TOKEN_OBJ_VD, "704");
    KeyValueView view(cmd.getKeyValueList());
    EXPECT_TRUE(root.GivenVdsValid(&view, 1)); // all, without reading the configuration
}

TEST_F(ObjectListsTest, OperationRows) {
    const struct {
        uint16_t number;
        const char* operation;
        uint32_t code;
        const char* text;
        uint8_t isVd, isEpd;
        std::vector<std::string> row;
    } cases[] = {
        // Numbers are not cut to 8 bits; a success shows no message.
        {300, "", 0, "ignored", 0, 1, {"EPD=300", "Operation=-", "Status=Success", "ErrCd=0", "ErrMsg=-"}},
        {2,
         "Start BGI",
         0x0C,
         "Operation not possible",
         1,
         0,
         {"VD=2", "Operation=Start BGI", "Status=Failed", "ErrCd=12", "ErrMsg=Operation not possible"}},
        {7,
         "Delete",
         static_cast<uint32_t>(-1),
         "Invalid",
         0,
         0,
         {"JBOD=7", "Operation=Delete", "Status=Failed", "ErrCd=-1", "ErrMsg=Invalid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.front());
        json::Object row;
        root.crtDtldStatusForLdOp(c.number, c.operation, c.code, c.text, &row, c.isVd, c.isEpd);
        EXPECT_EQ(rowMembers(row), c.row);
    }
}

} // namespace
