// The drive data object against the simulated controller: what it sends (the
// simulator's journal), what the world holds afterwards, and what it answers.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/firmware/drive/DriveWorlds.h"
#include "tests/sim/SimWorkspace.h"

namespace {

using Json = nlohmann::ordered_json;

class DriveData : public ::testing::Test {
protected:
    simtest::RunResult harness(const std::vector<std::string>& args) { return ws.run(DRIVE_HARNESS, args); }
    // The DCMD journal lines of one opcode.
    std::vector<Json> dcmds(const std::string& opcode) {
        std::vector<Json> lines;
        for (Json& line : ws.journal("QV_DCMD_PASSTHRU")) {
            if (line.value("opcode", "") == opcode)
                lines.push_back(line);
        }
        return lines;
    }
    Json drive(uint32_t deviceId) {
        Json world = ws.worldJson();
        for (Json& d : world["controllers"][0]["drives"]) {
            if (d["deviceId"] == deviceId)
                return d;
        }
        return Json();
    }
    simtest::SimWorkspace ws;
};

TEST_F(DriveData, LocateSendsOneDcmdWithTheDeviceId) {
    ws.writeWorld(drivetest::driveWorld());
    simtest::RunResult r = harness({"locate", "10"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("locate status=0\n"), std::string::npos) << r.out;
    std::vector<Json> locate = dcmds("0x02070100");
    ASSERT_EQ(locate.size(), 1u);
    EXPECT_EQ(locate[0]["mbox"], Json({10, 0, 0}));
    EXPECT_EQ(locate[0]["length"], 0);
    EXPECT_EQ(drive(10)["locate"], true);

    r = harness({"locatestop", "10", "locate", "99"});
    EXPECT_NE(r.out.find("locatestop status=0\nlocate status=12\n"), std::string::npos) << r.out;
    EXPECT_EQ(dcmds("0x02070200").at(0)["mbox"], Json({10, 0, 0}));
    EXPECT_EQ(dcmds("0x02070100").size(), 0u); // an unknown drive: its information read fails first
    EXPECT_EQ(drive(10)["locate"], false);
}

TEST_F(DriveData, OfflineTwiceSendsOneStateChange) {
    ws.writeWorld(drivetest::driveWorld());
    simtest::RunResult r = harness({"state", "8", "16"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("state status=0 fwState=16\n"), std::string::npos) << r.out;
    std::vector<Json> changes = dcmds("0x02030100");
    ASSERT_EQ(changes.size(), 1u);
    // Drive reference: device id 8, sequence number 0; the new state in word 1.
    EXPECT_EQ(changes[0]["mbox"], Json({8, 16, 0}));
    // The new state needed no second information read.
    EXPECT_EQ(dcmds("0x02020000").size(), 1u);
    EXPECT_EQ(drive(8)["state"], "offline");
    EXPECT_EQ(drive(8)["seqNum"], 1);

    // The same request again (the drive is offline now): nothing is sent, -1.
    r = harness({"state", "8", "16"});
    EXPECT_NE(r.out.find("state status=-1 fwState=16\n"), std::string::npos) << r.out;
    EXPECT_EQ(dcmds("0x02030100").size(), 0u);
}

TEST_F(DriveData, RefusedStateChangesReportTheFirmwareStatus) {
    // The firmware refuses a state the drive cannot take, and a reference whose
    // sequence number is stale; the held state stays as it was.
    ws.writeWorld(drivetest::driveWorld());
    simtest::RunResult r = harness({"state", "10", "16"}); // unconfigured good to offline
    EXPECT_NE(r.out.find("state status=50 fwState=0\n"), std::string::npos) << r.out;
    EXPECT_EQ(drive(10)["state"], "unconfiguredGood");

    // A drive record of 2 bytes (the device id alone) is a failed read: no
    // reference is quoted and nothing is sent.
    Json world =
        Json::parse(drivetest::driveWorld("", R"([{"opcode": "0x02020000", "mbox0": 8, "shortData": 2}])"));
    world["controllers"][0]["drives"][0]["seqNum"] = 5;
    ws.writeWorld(world.dump());
    r = harness({"state", "8", "16"});
    EXPECT_NE(r.out.find("state status=254 fwState=65535\n"), std::string::npos) << r.out;
    EXPECT_EQ(dcmds("0x02030100").size(), 0u);
    EXPECT_EQ(drive(8)["state"], "online");
}

TEST_F(DriveData, SpinUpRetriesWhileBusyWithoutRealWaits) {
    ws.writeWorld(drivetest::driveWorld("", R"([{"opcode": "0x020D0200", "busy": 2}])"));
    ws.skipSleeps();
    simtest::RunResult r = harness({"spinup", "11"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("spinup status=0\n"), std::string::npos) << r.out;
    std::vector<Json> spins = dcmds("0x020D0200");
    ASSERT_EQ(spins.size(), 3u);
    for (const Json& spin : spins) {
        EXPECT_EQ(spin["length"], 12);
        // size 12, one device id, device id 11.
        EXPECT_EQ(spin["in"], "0c 00 00 00 01 00 00 00 00 00 0b 00");
    }
    EXPECT_EQ(spins[0]["status"], 85);
    EXPECT_EQ(spins[1]["status"], 85);
    EXPECT_EQ(spins[2]["status"], 0);
    std::vector<Json> sleeps = ws.journal("sleep");
    ASSERT_EQ(sleeps.size(), 2u);
    EXPECT_EQ(sleeps[0]["seconds"], 5);
    EXPECT_EQ(drive(11)["powerState"], "active");
}

TEST_F(DriveData, SpinUpSendsNothingWhenThereIsNothingToDo) {
    // A spun-up drive, and a controller that does not manage power states.
    ws.writeWorld(drivetest::driveWorld());
    simtest::RunResult r = harness({"spinup", "10"});
    EXPECT_NE(r.out.find("spinup status=0\n"), std::string::npos) << r.out;
    EXPECT_EQ(dcmds("0x020D0200").size(), 0u);
    ws.writeWorld(drivetest::driveWorld("", "[]", "\"pdOperations.supportPowerState\""));
    r = harness({"spinup", "11"});
    EXPECT_NE(r.out.find("spinup status=0\n"), std::string::npos) << r.out;
    EXPECT_EQ(dcmds("0x01010000").size(), 1u);
    EXPECT_EQ(dcmds("0x020D0200").size(), 0u);
    EXPECT_EQ(dcmds("0x02020000").size(), 0u);
}

TEST_F(DriveData, DedicatedSpareForDriveGroupZero) {
    ws.writeWorld(drivetest::driveWorld());
    simtest::RunResult r = harness({"--groups", "0:8,9", "spare", "14", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("spare status=0\n"), std::string::npos) << r.out;
    std::vector<Json> spares = dcmds("0x04040000");
    ASSERT_EQ(spares.size(), 1u);
    EXPECT_EQ(spares[0]["mbox"], Json({0, 0, 0}));
    EXPECT_EQ(spares[0]["length"], 40);
    // Device id 14, sequence 0, dedicated (revertible as the controller allows),
    // one array: reference 0.
    EXPECT_EQ(spares[0]["in"].get<std::string>().substr(0, 29), "0e 00 00 00 03 00 00 01 00 00");
    Json world = ws.worldJson();
    EXPECT_EQ(world["controllers"][0]["config"]["spares"][1],
              Json::parse(R"({"deviceId": 14, "kind": "dedicated", "arrays": [0], "revertible": true,
                              "enclAffinity": false})"));
    EXPECT_EQ(drive(14)["state"], "hotSpare");
}

TEST_F(DriveData, SpareRecordFlagsFollowTheController) {
    // A global spare on a controller without revertible spares; an unknown array is refused.
    ws.writeWorld(drivetest::driveWorld());
    simtest::RunResult r = harness(
        {"--groups", "0:8,9|7:", "--cap", "revertible=0", "spare", "14", "global", "spare", "13", "7"});
    EXPECT_NE(r.out.find("spare status=0\nspare status=9\n"), std::string::npos) << r.out;
    std::vector<Json> spares = dcmds("0x04040000");
    ASSERT_EQ(spares.size(), 2u);
    EXPECT_EQ(spares[0]["in"].get<std::string>().substr(0, 23), "0e 00 00 00 00 00 00 00");
    EXPECT_EQ(spares[1]["in"].get<std::string>().substr(0, 29), "0d 00 00 00 01 00 00 01 07 00");
    EXPECT_EQ(drive(13)["state"], "unconfiguredGood");
}

TEST_F(DriveData, RemoveSpareAndOperationsOnTheReference) {
    ws.writeWorld(drivetest::driveWorld());
    simtest::RunResult r =
        harness({"removespare", "12", "erase", "10", "0", "0", "0", "sanitize", "14", "0x42", "7"});
    EXPECT_NE(r.out.find("removespare status=0\nerase status=0\nsanitize status=0\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(dcmds("0x04050000").at(0)["mbox"], Json({12, 0, 0}));
    std::vector<Json> erases = dcmds("0x020F0100");
    ASSERT_EQ(erases.size(), 2u);
    // Zero patterns become 0xAA and 0x55 in bytes 5 and 6.
    EXPECT_EQ(erases[0]["mbox"], Json({10, 0x0055AA00, 0}));
    // Sanitize: the type in byte 4, byte 7 = 1 for any non-zero flag.
    EXPECT_EQ(erases[1]["mbox"], Json({14, 0x01000042, 0}));
    EXPECT_EQ(drive(12)["state"], "unconfiguredGood");
    EXPECT_EQ(drive(14)["state"], "sanitize");
    EXPECT_EQ(ws.worldJson()["controllers"][0]["config"]["spares"], Json::array());
}

TEST_F(DriveData, ValidityChecksReadTheAllowedOperationsEachTime) {
    ws.writeWorld(drivetest::driveWorld());
    simtest::RunResult r = harness({"valid", "8"});
    EXPECT_NE(r.out.find("valid status=0,0,0,0 online=0 offline=1 locate=1 clear=0 erase=0 smart=0\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(dcmds("0x020A0000").size(), 6u); // four checks, erase and SMART
    // Without validation support every operation counts as allowed and nothing is read.
    r = harness({"--cap", "validation=0", "valid", "8"});
    EXPECT_NE(r.out.find("valid status=0,0,0,0 online=1 offline=1 locate=1 clear=1 erase=1 smart=0\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(dcmds("0x020A0000").size(), 0u);
}

TEST_F(DriveData, IdentityDataFromTheDrive) {
    ws.writeWorld(drivetest::driveWorld());
    simtest::RunResult r = harness({"serial", "8", "sasinq", "8", "wwn", "8", "wwn", "10", "sata", "10",
                                    "nvme", "15", "cache", "8", "sasinq", "10"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("serial [V3K0A81Q]\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sasinq status=0 [A104    ]\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("wwn length=24 [5001D4B000A1C000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("wwn length=8 [5001D4B1C7A20120]\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sata status=0 length=68 [QT48A1190K          QUILLON QT480E"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("nvme status=0 [QUILLON QN3200 1.6TB                    ]\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("cache status=0 wce=1\n"), std::string::npos) << r.out;
    // A SATA drive lists no vendor page: "N/A" and the status of the page list.
    EXPECT_NE(r.out.find("sasinq status=0 [N/A]\n"), std::string::npos) << r.out;
    std::vector<Json> scsi = ws.journal("QV_SCSI_PASSTHRU");
    bool identify = false;
    for (const Json& line : scsi)
        identify = identify || line["cdb"] == "a1 08 0b 00 00 00 00 00 00 ec 00 00";
    EXPECT_TRUE(identify);
    std::vector<Json> nvme = ws.journal("QV_NVME_PASSTHRU");
    ASSERT_EQ(nvme.size(), 1u);
    EXPECT_EQ(nvme[0]["length"], 4096);
}

TEST_F(DriveData, UnitSerialNumberPages) {
    // A 20-byte page from one INQUIRY, non-printable bytes dropped; a page of
    // 100 characters takes a second INQUIRY with room for all of it and its
    // header (104 bytes), so that no character of the serial number is lost.
    std::string longSerial(100, 'S');
    longSerial[99] = 'E';
    std::string extra = R"(,
      {"deviceId": 20, "enclosure": 252, "slot": 7, "interface": "SAS", "serial": ")" +
                        longSerial + R"("})";
    Json world = Json::parse(drivetest::driveWorld(extra));
    world["controllers"][0]["fixtures"] = Json::parse(R"([{"path": "scsi", "target": 9, "match": "12 01 80",
        "data": "00 80 00 14 41 42 01 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50 51 52 53"}])");
    ws.writeWorld(world.dump());
    simtest::RunResult r = harness({"serial", "9", "serial", "20"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("serial [ABCDEFGHIJKLMNOPQRS]\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("serial [" + longSerial + "]\n"), std::string::npos) << r.out;
    std::vector<Json> scsi = ws.journal("QV_SCSI_PASSTHRU");
    ASSERT_EQ(scsi.size(), 3u);
    EXPECT_EQ(scsi[0]["cdb"], "12 01 80 00 40 00");
    EXPECT_EQ(scsi[1]["cdb"], "12 01 80 00 40 00");
    EXPECT_EQ(scsi[2]["cdb"], "12 01 80 00 68 00");
}

TEST_F(DriveData, BackgroundOperationsChangeTheWorld) {
    Json world = Json::parse(drivetest::driveWorld());
    world["controllers"][0]["drives"][1]["state"] = "offline"; // drive 9, in array 0
    ws.writeWorld(world.dump());
    simtest::RunResult r = harness({"rebuild", "9", "suspend", "9", "progress", "9"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A suspended rebuild is flagged in the paused byte, not the running one.
    EXPECT_NE(r.out.find("rebuild status=0\nsuspend status=0\nprogress status=0 active=0 rebuild=0\n"),
              std::string::npos)
        << r.out;
    Json nine = drive(9);
    EXPECT_EQ(nine["state"], "rebuild");
    EXPECT_EQ(nine["progress"]["rebuild"]["paused"], true);
    // Each step is a new drive object: the sequence number advanced with the
    // rebuild, and the suspend quoted the new one.
    EXPECT_EQ(dcmds("0x020E0100").at(0)["mbox"], Json({9 | (1 << 16), 0, 0}));

    // A suspended rebuild cannot be suspended again; it resumes once.
    r = harness({"suspend", "9", "resume", "9", "resume", "9"});
    EXPECT_NE(r.out.find("suspend status=50\nresume status=0\nresume status=50\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(dcmds("0x020E0100").at(1)["mbox"], Json({9 | (1 << 16), 1, 0}));

    // Copyback from an online drive to an unconfigured one: the target first.
    r = harness({"copyback", "8", "14", "copyback", "10", "13"}); // the second source is not online
    EXPECT_NE(r.out.find("copyback status=0\ncopyback status=50\n"), std::string::npos) << r.out;
    EXPECT_EQ(dcmds("0x020B0100").at(0)["mbox"], Json({14, 8, 0}));
    EXPECT_EQ(drive(14)["state"], "copyback");
    EXPECT_EQ(drive(14)["copyBackPartner"], 8);
    EXPECT_EQ(drive(8)["copyBackPartner"], 14);
}

TEST_F(DriveData, MissingDriveLeavesItsRowAndIsReplaced) {
    Json world = Json::parse(drivetest::driveWorld());
    world["controllers"][0]["drives"][1]["state"] = "offline";
    ws.writeWorld(world.dump());
    simtest::RunResult r = harness({"missing", "9", "replace", "14", "0", "0", "replace", "14", "0", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Row 1 of array 0 is missing now; row 0 is not, so only row 1 takes drive 14.
    EXPECT_NE(r.out.find("missing status=0\nreplace status=9\nreplace status=0\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(dcmds("0x02080200").at(1)["mbox"], Json({14, 0x00010000, 0}));
    Json cfg = ws.worldJson()["controllers"][0]["config"];
    EXPECT_EQ(cfg["arrays"][0]["drives"], Json({8, 14}));
    EXPECT_EQ(drive(9)["state"], "unconfiguredGood");
    EXPECT_EQ(drive(14)["state"], "offline");
}

} // namespace
