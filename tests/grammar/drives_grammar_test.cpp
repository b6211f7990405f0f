// Drive commands of the new syntax: drive addressing, display, kxnvram, hot spares,
// operations, states, missing drives, spin-up, firmware download, secure erase.
#include "GrammarCases.h"

namespace {

const std::string kE8 = O(TOKEN_OBJ_ENCLOSURE, "8");
const std::string kS1 = O(TOKEN_OBJ_SLOT, "1");

// /c0/e8/s1 followed by the words.
std::string drive(const std::string& words) {
    return "/ c 0/ e 8/ s 1 " + words + " ";
}

std::vector<std::string> withDrive(std::vector<std::string> options) {
    options.insert(options.begin(), {kCtrl0, kE8, kS1});
    return options;
}

} // namespace

ACCEPTED_LINES(AddressingLines) {
    const unsigned SHOW = TOKEN_SHOW, INFO = TOKEN_CPID_SHOW_DRIVE_INFO;
    return {
        {"/ c 0/ e 8/ s 5-2 show ", SHOW, INFO, join({{kCtrl0, kE8}, optionRun(TOKEN_OBJ_SLOT, 2, 5)})},
        // A slot alone: the enclosure option 65535 follows the slots.
        {"/ c 0/ s 3 show ", SHOW, INFO, {kCtrl0, O(TOKEN_OBJ_SLOT, "3"), O(TOKEN_OBJ_ENCLOSURE, 65535)}},
        {"/ c 0/ s 3,4 show ",
         SHOW,
         INFO,
         {kCtrl0, O(TOKEN_OBJ_SLOT, "3"), O(TOKEN_OBJ_SLOT, "4"), O(TOKEN_OBJ_ENCLOSURE, 65535)}},
        {"/ c 0/ sall show ", SHOW, INFO, {kCtrl0, O(TOKEN_OBJ_ENCLOSURE, 65535), O(TOKEN_OBJ_SLOT, 704)}},
        {"/ c 0/ e 8/ sall show ", SHOW, INFO, {kCtrl0, kE8, O(TOKEN_OBJ_SLOT, 704)}},
        {"/ c 0/ eall/ s 2 show ", SHOW, INFO, {kCtrl0, O(TOKEN_OBJ_ENCLOSURE, 704), O(TOKEN_OBJ_SLOT, "2")}},
        {"/ c 0/ e 8,9/ s 1,3-4,7 show ",
         SHOW,
         INFO,
         {kCtrl0, kE8, O(TOKEN_OBJ_ENCLOSURE, "9"), kS1, O(TOKEN_OBJ_SLOT, 3), O(TOKEN_OBJ_SLOT, 4),
          O(TOKEN_OBJ_SLOT, "7")}},
        // 255 slots from a range are the most.
        {"/ c 0/ e 8/ s 1-255 show ", SHOW, INFO, join({{kCtrl0, kE8}, optionRun(TOKEN_OBJ_SLOT, 1, 255)})},
    };
}

TEST(NewGrammarDrives, Addressing) {
    expectAllParsed(AddressingLines());
    expectAllFailed({
        // The range check has no final blank, the single-number check has one.
        {"/ c 0/ e 8/ s 0-255 show ", "Invalid object range or count"},
        {"/ c 0/ e 8/ s 250-256 show ", "Invalid object range or count"},
        {"/ c 0/ e 8/ s 256 show ", "Invalid object range or count "},
        {"/ c 0/ e 8/ s 1,300 show ", "Invalid object range or count "},
        {"/ c 0/ e 8/ s 1-200,201-256 show ", "Invalid object range or count"},
    });
    // The failed range keeps what it appended, up to the member that failed.
    ProbeParse range = probeParse("/ c 0/ e 8/ s 250-256 show ");
    EXPECT_EQ(range.options.back(), O(TOKEN_OBJ_SLOT, 256));
}

ACCEPTED_LINES(DisplayLines) {
    const unsigned SHOW = TOKEN_SHOW, INFO = TOKEN_CPID_SHOW_DRIVE_INFO, OPER = TOKEN_CPID_SHOW_DRV_OPER_STAT;
    return {
        {drive("show"), SHOW, INFO, withDrive({})},
        {drive("show all"), SHOW, INFO, withDrive({O(TOKEN_ALL)})},
        {drive("show rebuild"), SHOW, OPER, withDrive({O(TOKEN_REBUILD)})},
        {drive("show initialization"), SHOW, OPER, withDrive({O(TOKEN_INITIALIZATION)})},
        {drive("show init"), SHOW, OPER, withDrive({O(TOKEN_INITIALIZATION)})},
        {drive("show copyback"), SHOW, OPER, withDrive({O(TOKEN_COPYBACK)})},
        {drive("show securitykey keyid"), SHOW, INFO, withDrive({O(TOKEN_KEYID)})},
        {drive("show poh"), SHOW, INFO, withDrive({O(TOKEN_POH)})},
        {drive("show poh ignoreselftest"), SHOW, INFO, withDrive({O(TOKEN_POH), O(TOKEN_IGNORESELFTEST)})},
        {drive("show erase"), SHOW, OPER, withDrive({O(TOKEN_ERASE)})},
        {drive("show sanitize"), SHOW, OPER, withDrive({O(TOKEN_SANITIZE)})},
        {drive("show phyerrorcounters"), SHOW, OPER, withDrive({O(TOKEN_PHY_ERROR_COUNTERS)})},
        {drive("show kxnvram"), SHOW, TOKEN_CPID_KX_NVRAM, withDrive({O(TOKEN_SHOW), O(TOKEN_KXNVRAM)})},
        {drive("show smart"), SHOW, OPER, withDrive({O(TOKEN_SMART)})},
        {drive("show patrolread"), SHOW, OPER, withDrive({O(TOKEN_PATROLREAD)})},
        {drive("show jbod"), SHOW, INFO, withDrive({O(TOKEN_JBOD, 0)})},
        {drive("show jbod all"), SHOW, INFO, withDrive({O(TOKEN_JBOD, 1)})},
        {drive("show errorcounters"), SHOW, OPER, withDrive({O(TOKEN_ERRORCOUNTERS)})},
        {drive("show all J"), SHOW, INFO, withDrive({O(TOKEN_ALL)}), 1},
        {drive("clear kxnvram"), TOKEN_CLEAR, TOKEN_CPID_KX_NVRAM,
         withDrive({O(TOKEN_CLEAR), O(TOKEN_KXNVRAM)})},
    };
}

TEST(NewGrammarDrives, Display) {
    expectAllParsed(DisplayLines());
    expectAllFailed({
        {drive("show all rebuild"), "syntax error, unexpected TOKEN_REBUILD, expecting $end"},
        {drive("show ignoreselftest"), "syntax error, unexpected TOKEN_IGNORESELFTEST, expecting $end"},
    });
}

ACCEPTED_LINES(HotSparesLines) {
    const unsigned ADD = TOKEN_ADD, HSP = TOKEN_CPID_ADD_HSP_DRIVE;
    const std::string a1 = O(TOKEN_ARRAYS, "1");
    return {
        {drive("add hotsparedrive"), ADD, HSP, withDrive({})},
        {drive("add hotsparedrive dgs=1,1"), ADD, HSP, withDrive({a1, a1, O(TOKEN_DG)})},
        {drive("add hotsparedrive dgs=0-2,5 enclaffinity nonrevertible"), ADD, HSP,
         withDrive({O(TOKEN_ARRAYS, 0), O(TOKEN_ARRAYS, 1), O(TOKEN_ARRAYS, 2), O(TOKEN_ARRAYS, "5"),
                    O(TOKEN_DG), O(TOKEN_ENCL_AFFINITY), O(TOKEN_NONREVERTIBLE)})},
        {drive("add hotsparedrive nonrevertible"), ADD, HSP, withDrive({O(TOKEN_NONREVERTIBLE)})},
        // Drive-group numbers have no upper bound; 256 options are the most.
        {drive("add hotsparedrive dgs=1000,0-254"), ADD, HSP,
         join({withDrive({O(TOKEN_ARRAYS, "1000")}), optionRun(TOKEN_ARRAYS, 0, 254), {O(TOKEN_DG)}})},
        {drive("delete hotsparedrive"), TOKEN_DELETE, TOKEN_CPID_DELETE_HSP_DRIVE, withDrive({})},
    };
}

TEST(NewGrammarDrives, HotSpares) {
    expectAllParsed(HotSparesLines());
    // The hot-spare command is the only one with object type 6.
    EXPECT_EQ(probeParse(drive("add hotsparedrive")).type, 6u);
    expectAllFailed({
        {drive("add hotsparedrive nonrevertible enclaffinity"),
         "syntax error, unexpected TOKEN_ENCL_AFFINITY, expecting $end"},
        {drive("add hotsparedrive dgs=0-300"), "Invalid object range or count "},
        {drive("add hotsparedrive dgs=0-255,7"), "Invalid object range or count "},
    });
    ProbeParse tooMany = probeParse(drive("add hotsparedrive dgs=0-300"));
    EXPECT_EQ(tooMany.options.size(), 3u + 256u);
}

ACCEPTED_LINES(OperationsLines) {
    const unsigned START = TOKEN_START, STARTOP = TOKEN_CPID_START_DRV_OPERATION;
    const std::string init = O(TOKEN_INITIALIZATION);
    return {
        {drive("start rebuild"), START, STARTOP, withDrive({O(TOKEN_REBUILD)})},
        {drive("start initialization"), START, STARTOP, withDrive({init})},
        {drive("start init"), START, STARTOP, withDrive({init})},
        {drive("start locate"), START, STARTOP, withDrive({O(TOKEN_LOCATE)})},
        // The copyback target travels under the legacy grammar's codes 410 and 449.
        {drive("start copyback target=8:5"), START, STARTOP,
         withDrive({O(TOKEN_COPYBACK), O(legacy::TOKEN_ENCDEVID, "8"), O(legacy::TOKEN_PD, "5")})},
        {drive("start copyback target=:5"), START, STARTOP,
         withDrive({O(TOKEN_COPYBACK), O(legacy::TOKEN_ENCDEVID, 65535), O(legacy::TOKEN_PD, "5")})},
        {drive("start erase"), START, STARTOP, withDrive({O(TOKEN_SIMPLE), O(TOKEN_ERASE)})},
        {drive("start erase crypto"), START, STARTOP, withDrive({O(TOKEN_CRYPTO), O(TOKEN_ERASE)})},
        {drive("start erase normal patterna=1 patternb=2"), START, STARTOP,
         withDrive(
             {O(TOKEN_NORMAL), O(TOKEN_ERASEPATTERN_A, "1"), O(TOKEN_ERASEPATTERN_B, "2"), O(TOKEN_ERASE)})},
        {drive("start erase simple patternb=9"), START, STARTOP,
         withDrive({O(TOKEN_SIMPLE), O(TOKEN_ERASEPATTERN_B, "9"), O(TOKEN_ERASE)})},
        {drive("start sanitize overwrite Ause"), START, STARTOP,
         withDrive({O(TOKEN_AUSE, "Ause"), O(TOKEN_SANITIZE), O(TOKEN_OVERWRITE)})},
        {drive("start sanitize cryptoerase"), START, STARTOP,
         withDrive({O(TOKEN_SANITIZE), O(TOKEN_CRYPTOERASE)})},
        {drive("start sanitize blockerase"), START, STARTOP,
         withDrive({O(TOKEN_SANITIZE), O(TOKEN_BLOCKERASE)})},
        {drive("stop init"), TOKEN_STOP, TOKEN_CPID_STOP_DRV_OPERATION, withDrive({init})},
        {drive("stop locate"), TOKEN_STOP, TOKEN_CPID_STOP_DRV_OPERATION, withDrive({O(TOKEN_LOCATE)})},
        {drive("stop erase"), TOKEN_STOP, TOKEN_CPID_STOP_DRV_OPERATION, withDrive({O(TOKEN_ERASE)})},
        {drive("pause rebuild"), TOKEN_PAUSE, TOKEN_CPID_PAUSE_DRV_OPERATION, withDrive({O(TOKEN_REBUILD)})},
        {drive("resume copyback"), TOKEN_RESUME, TOKEN_CPID_RESUME_DRV_OPERATION,
         withDrive({O(TOKEN_COPYBACK)})},
        {drive("reset phyerrorcounters"), TOKEN_RESET, TOKEN_CPID_CTRL_RESET_PHY_ERROR,
         withDrive({O(TOKEN_PHY_ERROR_COUNTERS)})},
        {drive("reset errorcounters type=2"), TOKEN_RESET, TOKEN_CPID_CTRL_RESET_PHY_ERROR,
         withDrive({O(TOKEN_ERRORCOUNTERS), O(TOKEN_RAID_TYPE, "2")})},
        // Spin-up and spin-down are served by the start processor under set.
        {drive("spinup"), TOKEN_SET, STARTOP, withDrive({O(TOKEN_SPINUP)})},
        {drive("spindown"), TOKEN_SET, STARTOP, withDrive({O(TOKEN_SPINDOWN)})},
        {drive("secureerase"), START, STARTOP, withDrive({O(TOKEN_SECUREERASE)})},
        {drive("secureerase force"), START, STARTOP, withDrive({O(TOKEN_FORCE), O(TOKEN_SECUREERASE)})},
        {drive("start erase standard"), START, STARTOP, withDrive({O(TOKEN_STANDARD), O(TOKEN_ERASE)})},
    };
}

TEST(NewGrammarDrives, Operations) {
    expectAllParsed(OperationsLines());
    expectAllFailed({
        {drive("start erase simple patterna=1 patternb=2"),
         "syntax error, unexpected TOKEN_ERASEPATTERN_B, expecting $end"},
        {drive("pause locate"),
         "syntax error, unexpected TOKEN_LOCATE, expecting TOKEN_COPYBACK or TOKEN_REBUILD"},
        {drive("stop"), "syntax error, unexpected $end"},
    });
}

ACCEPTED_LINES(StatesAndMissingDrivesLines) {
    const unsigned SET = TOKEN_SET, STATE = TOKEN_CPID_SET_DRV_STATE;
    return {
        {drive("set offline"), SET, STATE, withDrive({O(TOKEN_OFFLINE)})},
        {drive("set online"), SET, STATE, withDrive({O(TOKEN_ONLINE)})},
        {drive("set missing"), SET, STATE, withDrive({O(TOKEN_MISSING)})},
        {drive("set good"), SET, STATE, withDrive({O(TOKEN_GOOD)})},
        {drive("set good force"), SET, STATE, withDrive({O(TOKEN_GOOD), O(TOKEN_FORCE)})},
        {drive("set jbod"), SET, STATE, withDrive({O(TOKEN_JBOD)})},
        {drive("set jbod force"), SET, STATE, withDrive({O(TOKEN_FORCE), O(TOKEN_JBOD)})},
        {drive("set bootdrive=on"), SET, STATE, withDrive({O(TOKEN_ON), O(TOKEN_BOOTDRIVE)})},
        {drive("set bootdrive=off"), SET, STATE, withDrive({O(TOKEN_OFF), O(TOKEN_BOOTDRIVE)})},
        {drive("set security=on"), SET, STATE, withDrive({O(TOKEN_SECURITY, 639)})},
        {drive("set taskmgmt stop"), SET, STATE, withDrive({O(TOKEN_STOP), O(TOKEN_TASKMGMT)})},
        {drive("set taskmgmt reset"), SET, STATE, withDrive({O(TOKEN_RESET), O(TOKEN_TASKMGMT)})},
        {drive("set taskmgmt lunreset"), SET, STATE, withDrive({O(TOKEN_LUNRESET), O(TOKEN_TASKMGMT)})},
        // delete jbod: the state command, with the force option first.
        {drive("delete jbod force"), SET, STATE, withDrive({O(TOKEN_FORCE), O(TOKEN_DELETE)})},
        {drive("del jbod"), SET, STATE, withDrive({O(TOKEN_DELETE)})},
        {drive("insert dg=0 array=1 row=2"), TOKEN_INSERT, TOKEN_CPID_REPLACE_MISSING_DRV,
         withDrive({O(TOKEN_DG, "0"), O(TOKEN_ARRAY, "1"), O(TOKEN_ROWNUM, "2")})},
        {drive("set taskmgmt abort"), SET, STATE, withDrive({O(TOKEN_STOP), O(TOKEN_TASKMGMT)})},
    };
}

TEST(NewGrammarDrives, StatesAndMissingDrives) {
    expectAllParsed(StatesAndMissingDrivesLines());
    expectAllFailed({
        {drive("set security=off"), "syntax error, unexpected TOKEN_OFF, expecting TOKEN_ON"},
        {drive("insert array=1 dg=0 row=2"), "syntax error, unexpected TOKEN_ARRAY, expecting TOKEN_DG"},
        {drive("set"), "syntax error, unexpected $end"},
    });
}

ACCEPTED_LINES(FirmwareDownloadLines) {
    const unsigned DL = TOKEN_DOWNLOAD, FW = TOKEN_CPID_PD_FW_DOWNLOAD;
    const std::string src = O(TOKEN_SOURCE_PATH, "/tmp/fw.bin");
    const std::string mode = O(TOKEN_MODE), offline = O(TOKEN_OFFLINE);
    return {
        {drive("download src=/tmp/fw.bin"), DL, FW, withDrive({src})},
        {drive("download src=/tmp/fw.bin satabridge mode=5 parallel force"), DL, FW,
         withDrive({src, O(TOKEN_SATA_BRIDGE), O(TOKEN_MODE, "5"), O(TOKEN_PARALLEL), O(TOKEN_FORCE)})},
        {drive("download src=/tmp/fw.bin mode=7 force"), DL, FW,
         withDrive({src, O(TOKEN_MODE, "7"), O(TOKEN_FORCE)})},
        {drive("download status"), DL, FW, withDrive({O(TOKEN_STATUS)})},
        {drive("download src=/tmp/fw.bin mode=e offline"), DL, FW,
         withDrive({src, offline, mode, O(TOKEN_MODE_E)})},
        {drive("download src=/tmp/fw.bin mode=E offline activatenow"), DL, FW,
         withDrive({src, offline, O(TOKEN_ACTIVATENOW), mode, O(TOKEN_MODE_E)})},
        {drive("download src=/tmp/fw.bin mode=e offline activatenow delay=5"), DL, FW,
         withDrive({src, O(TOKEN_DELAY, "5"), offline, O(TOKEN_ACTIVATENOW), mode, O(TOKEN_MODE_E)})},
        {drive("download mode=f offline"), DL, FW, withDrive({offline, mode, O(TOKEN_MODE_F)})},
        {drive("download mode=F offline delay=3"), DL, FW,
         withDrive({O(TOKEN_DELAY, "3"), offline, mode, O(TOKEN_MODE_F)})},
        // The bare form appends no option at all.
        {drive("download"), DL, FW, withDrive({})},
    };
}

TEST(NewGrammarDrives, FirmwareDownload) {
    expectAllParsed(FirmwareDownloadLines());
    expectAllFailed({
        // The delay of mode=E comes only after activatenow.
        {drive("download src=f mode=e offline delay=5"),
         "syntax error, unexpected TOKEN_DELAY, expecting $end"},
        {drive("download src=f parallel satabridge"),
         "syntax error, unexpected TOKEN_SATA_BRIDGE, expecting $end"},
    });
}
