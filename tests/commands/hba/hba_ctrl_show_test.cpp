// The controller show of a host bus adapter against a fake HBA library: the
// basic members, the sorted drive table without the enclosure's own device,
// the boot drive from BIOS page 2, and the property rows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/hba/ITSwCtPrCp.h"
#include "dispatch/CpController.h"
#include "dispatch/JqCliRootCp.h"
#include "grammar/TokenCodes.h"
#include "output/Json.h"
#include "output/OutputMode.h"
#include "output/OutputSink.h"
#include "tests/commands/hba/HbaFixture.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/PellixItDp.h"
#include "transport/abi/HxDriveRecords.h"

namespace {

const uint32_t kCtrlId = 5;

// An enclosure of 0xFFFF stands for a drive outside any enclosure, and a device whose id equals
// its enclosure id is the enclosure itself.
struct Drive {
    uint16_t device, enclosure;
    uint8_t slot;
    uint64_t sas, logicalId;
};

// The library entry is a plain function pointer without a context argument, so the tests steer its
// answers through one global of this type, which SetUp puts back to its defaults.
struct Fake {
    std::vector<Drive> drives;
    uint8_t bootForm = 0;
    uint64_t bootTarget = 0;
    uint16_t bootSlot = 0;
    // Chooses only which error code the read gives: page 5 fails either way.
    bool page5Fails = false;
};
Fake gFake;

// Stores the low byte first, so 0x1D4B becomes 4B 1D, and asks no alignment of p.
void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Answers a page read inside the caller's own buffer. Bytes 23 and 22 select the page and its data
// starts at byte 31, so the offsets below count from there. Bytes not written here keep what the
// caller put in them.
uint32_t page(uint8_t* buffer) {
    uint8_t* data = buffer + 31;
    if (buffer[23] == 9 && buffer[22] == 0) {
        std::memcpy(data + 28, "HB-TEST", 7);
        std::memcpy(data + 60, "TRC123", 6); // no assembly number
        return 0;
    }
    if (buffer[23] == 9 && buffer[22] == 5)
        return gFake.page5Fails ? 0x8111u : static_cast<uint32_t>(QV_ERR_INVALID_COMMAND);
    // The form says how the target is matched. The tests pair 5 with a drive's SAS address, and 6
    // with an enclosure's logical id plus a slot.
    if (buffer[23] == 2 && buffer[22] == 2) {
        data[28] = gFake.bootForm;
        put64(data + 32, gFake.bootTarget);
        put16(data + 48, gFake.bootSlot);
        return 0;
    }
    return QV_ERR_INVALID_COMMAND;
}

uint32_t entry(QV_LIB_CMD_PARAM* r) {
    if (r->cmdType == QV_SYSTEM_CMD_TYPE)
        return 0;
    uint8_t* data = static_cast<uint8_t*>(r->pData);
    if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_CTRL_INFO) {
        put16(data, 0x1D4B);
        std::memcpy(data + 1344, "Test Adapter", 12);
        return 0;
    }
    if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_PD_LIST) {
        HX_PD_LIST* list = static_cast<HX_PD_LIST*>(r->pData);
        list->count = static_cast<uint32_t>(gFake.drives.size());
        for (size_t i = 0; i < gFake.drives.size(); ++i) {
            list->addr[i].deviceId = gFake.drives[i].device;
            list->addr[i].enclDeviceId = gFake.drives[i].enclosure;
            list->addr[i].slotNumber = gFake.drives[i].slot;
            list->addr[i].sasAddr[0] = gFake.drives[i].sas;
        }
        return 0;
    }
    // The device is looked up by the id in the command; an id outside the list gets status 12.
    if (r->cmdType == QV_PD_CMD_TYPE && r->cmd == 0) {
        for (const Drive& d : gFake.drives) {
            if (d.device != r->devId)
                continue;
            HX_PD_INFO* info = static_cast<HX_PD_INFO*>(r->pData);
            info->deviceId = d.device;
            info->enclDeviceId = d.enclosure;
            info->slotNumber = d.slot;
            info->enclosureLogicalId = d.logicalId;
            // Puts 2 in the high four bits of the byte, which makes it 0x20.
            reinterpret_cast<uint8_t*>(info)[189] = 2 << 4;
            return 0;
        }
        return 12;
    }
    // The record's data is an input block that in turn points to the page buffer, so two pointers
    // are followed before the page can be filled in.
    if (r->cmdType == QV_PASSTHRU_CMD_TYPE && r->cmd == 3) {
        const QV_DCMD_INPUT_S* input = static_cast<const QV_DCMD_INPUT_S*>(r->pData);
        return page(static_cast<uint8_t*>(input->pData));
    }
    return QV_ERR_INVALID_COMMAND; // the image upload and the PCI and driver reads among them
}

class HbaCtrlShow : public hbatest::Fixture {
protected:
    // The adapter id 5 and the number 2 differ on purpose of the checks below: a path such as
    // /c2/s5 comes out only if the number is used, not the id.
    HbaCtrlShow() : Fixture(kCtrlId, 2) {}
    void SetUp() override {
        gFake = Fake();
        begin(&entry);
        option(TOKEN_OBJ_CONTROLLER, "2");
    }
    // Each run gets a new processor, so nothing held in one carries over to the next. This
    // overload hides the inherited one, hence the qualified call.
    int run() {
        ITSwCtPrCp cp;
        return Fixture::run(cp);
    }
    json::Object& response() { return *getReplyContainers().responseObject; }
    std::string text(const char* name) {
        json::Object::iterator it = response().Find(name);
        return it == response().End() ? "<none>" : static_cast<const json::String&>(it->element).Value();
    }
};

TEST_F(HbaCtrlShow, BasicMembersDriveTableAndBootDrive) {
    // The devices are given out of order. Device 2 lies in enclosure 2 and is dropped; the other
    // three must come out as 2:1, 2:3 and last the drive without an enclosure.
    gFake.drives = {
        {21, 2, 3, 0x21, 0xAB}, {2, 2, 8, 0x2, 0xAB}, {20, 2, 1, 0x20, 0xAB}, {40, 0xFFFF, 5, 0x40, 0}};
    // Form 6 with logical id 0xAB fits three of the devices, and slot 3 narrows them to device 21,
    // hence /c2/e2/s3.
    gFake.bootForm = 6;
    gFake.bootTarget = 0xAB;
    gFake.bootSlot = 3;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(text("Product Name"), "Test Adapter");
    EXPECT_EQ(text("PCI Address"), "00:00:00:00");
    // A failed image upload shows N/A, never a status, and the show goes on.
    EXPECT_EQ(text("Firmware Product ID"), "N/A");
    // The failed PCI and driver reads are told on the console with their status.
    EXPECT_NE(printed.find("\nError executing command _GET_PCI_INFO.\nReturn Code: 0x800e \n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("\nError executing command _GET_DRIVER_VER.\nReturn Code: 0x800e \n"),
              std::string::npos);
    EXPECT_EQ(text("Vendor Id"), "0x1D4B");
    EXPECT_EQ(text("Board Name"), "HB-TEST");
    EXPECT_EQ(text("Board Assembly"), "N/A");
    EXPECT_EQ(text("Board Tracer Number"), "TRC123");
    EXPECT_EQ(static_cast<const json::Number&>(response()["Physical Drives"]).Value(), 3);
    const json::Array& rows = static_cast<const json::Array&>(response()["PD LIST"]);
    ASSERT_EQ(rows.Size(), 3u);
    std::vector<std::string> places;
    for (size_t i = 0; i < rows.Size(); ++i)
        places.push_back(static_cast<const json::String&>(rows[i]["EID:Slt"]).Value());
    EXPECT_EQ(places, (std::vector<std::string>{"2:1", "2:3", " :5"}));
    EXPECT_EQ(text("Requested Boot Drive"), "/c2/e2/s3");
    EXPECT_NE(text("Legacy Message").find("SeSz-Sector Size"), std::string::npos);
    // The order of the first members.
    std::vector<std::string> names;
    for (json::Object::iterator it = response().Begin(); it != response().End() && names.size() < 4; ++it)
        names.push_back(it->name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Product Name", "Serial Number", "SAS Address", "PCI Address"}));
}

// Three runs share one fixture: no drives, then a boot target that fits no drive, then one that
// does.
TEST_F(HbaCtrlShow, WithoutDrivesNoDriveMembersAndAnUnmatchedBootDriveIsNotSet) {
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(text("PD LIST"), "<none>");
    EXPECT_EQ(text("Requested Boot Drive"), "<none>");
    gFake.drives = {{40, 0xFFFF, 5, 0x40, 0}};
    gFake.bootForm = 5;
    gFake.bootTarget = 0x41;
    // The reply state is set up only once per test, so the response and the printed flag are
    // cleared by hand; otherwise members of the previous run would still be found.
    response().Clear();
    gReplyPrinted = 0;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(text("Requested Boot Drive"), "Not Set");
    gFake.bootTarget = 0x40;
    response().Clear();
    gReplyPrinted = 0;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(text("Requested Boot Drive"), "/c2/s5");
}

TEST_F(HbaCtrlShow, PropertyRowsInOptionOrder) {
    // Page 5 now fails with 0x8111 instead of the invalid-command status, and the reply must still
    // report success.
    gFake.page5Fails = true;
    gFake.drives = {{40, 0xFFFF, 5, 0x40, 0}};
    gFake.bootForm = 5;
    gFake.bootTarget = 0x40;
    // The options are added in the order in which the rows are expected, since the table follows
    // the command line.
    option(TOKEN_SASADD, "");
    option(TOKEN_ASSEMBLYNUMBER, "");
    option(TOKEN_BOOTDRIVE, "");
    EXPECT_EQ(run(), 0);
    EXPECT_NE(printed.find("\"Status\" : \"Success\""), std::string::npos) << printed;
    const json::Array& rows = static_cast<const json::Array&>(response()["Controller Properties"]);
    ASSERT_EQ(rows.Size(), 3u);
    std::vector<std::string> got;
    for (size_t i = 0; i < rows.Size(); ++i)
        got.push_back(static_cast<const json::String&>(rows[i]["Ctrl_Prop"]).Value() + "=" +
                      static_cast<const json::String&>(rows[i]["Value"]).Value());
    EXPECT_EQ(got, (std::vector<std::string>{
                       "SAS Address=SAS Address is not programmed on this controller.",
                       "Assembly Number=Assembly Number is not programmed on this controller.",
                       "BootDrive=/c2/s5"}));
}

TEST_F(HbaCtrlShow, AnUnknownOptionIsRefused) {
    option(TOKEN_SBR, "");
    EXPECT_EQ(run(), -1);
    EXPECT_NE(printed.find("\"Description\" : \"Un-supported Command\""), std::string::npos) << printed;
}

} // namespace
