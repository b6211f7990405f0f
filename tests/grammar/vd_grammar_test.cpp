// Virtual-drive and drive-group display, properties and operations, and the two
// commands without a controller.
#include "GrammarCases.h"

namespace {

// A number written in the line is expected back as text, here "0", while word codes such as 704 or
// 639 are given as numbers.
const std::string kVd0 = O(TOKEN_OBJ_VD, "0");
// vall is expected as the same TOKEN_OBJ_VD option as a numbered drive, but with the number 704 in
// place of the drive's text.
const std::string kVdAll = O(TOKEN_OBJ_VD, 704);
const std::string kDg0 = O(TOKEN_OBJ_DG, "0");
// dall carries the same 704 as vall, so only the option token tells the two apart.
const std::string kDgAll = O(TOKEN_OBJ_DG, 704);

} // namespace

// Each row holds the input line, the expected verb token, the expected command code and the
// expected options in order. The word after show usually becomes an option without a value under
// INFO. vfmap and bbmt pick command codes of their own, and expansion changes the verb to
// TOKEN_ADD as well. A list such as v 0,1 yields one TOKEN_OBJ_VD option per drive, "0" and then
// "1", ahead of the display word.
ACCEPTED_LINES(DisplayLines) {
    const unsigned SHOW = TOKEN_SHOW, INFO = TOKEN_CPID_SHOW_VD_INFO;
    return {
        {"/ c 0/ v 0 show ", SHOW, INFO, {kCtrl0, kVd0}},
        {"/ c 0/ v 0 show all ", SHOW, INFO, {kCtrl0, kVd0, O(TOKEN_ALL)}},
        {"/ c 0/ v 0 show init ", SHOW, INFO, {kCtrl0, kVd0, O(TOKEN_INIT)}},
        {"/ c 0/ v 0 show cc ", SHOW, INFO, {kCtrl0, kVd0, O(TOKEN_CC)}},
        {"/ c 0/ v 0 show bgi ", SHOW, INFO, {kCtrl0, kVd0, O(TOKEN_BGI)}},
        {"/ c 0/ v 0 show autobgi ", SHOW, INFO, {kCtrl0, kVd0, O(TOKEN_AUTOBGI)}},
        {"/ c 0/ v 0 show unmap ", SHOW, INFO, {kCtrl0, kVd0, O(TOKEN_UNMAP)}},
        {"/ c 0/ v 0 show migrate ", SHOW, INFO, {kCtrl0, kVd0, O(TOKEN_MIGRATE)}},
        {"/ c 0/ v 0 show erase ", SHOW, INFO, {kCtrl0, kVd0, O(TOKEN_ERASE)}},
        {"/ c 0/ v 0 show vfmap ", SHOW, TOKEN_CPID_LD_VFMAP, {kCtrl0, kVd0, O(TOKEN_VFMAP)}},
        // The /vall options come as soon as the verb is read, before the option words.
        {"/ c 0/ vall show all ", SHOW, INFO, {kCtrl0, kVdAll, O(TOKEN_ALL)}},
        {"/ c 0/ vall show ", SHOW, INFO, {kCtrl0, kVdAll}},
        // The expansion display is the expansion processor's, told by TOKEN_SHOW 134.
        {"/ c 0/ v 0 show expansion ",
         TOKEN_ADD,
         TOKEN_CPID_VD_EXPANSION,
         {kCtrl0, kVd0, O(TOKEN_SHOW, 134)}},
        {"/ c 0/ vall show expansion ",
         TOKEN_ADD,
         TOKEN_CPID_VD_EXPANSION,
         {kCtrl0, kVdAll, O(TOKEN_SHOW, 134)}},
        {"/ c 0/ v 0,1 show bbmt ",
         SHOW,
         TOKEN_CPID_BBMT,
         {kCtrl0, kVd0, O(TOKEN_OBJ_VD, "1"), O(TOKEN_BBMT)}},
        {"/ c 0/ vall show BBMT ", SHOW, TOKEN_CPID_BBMT, {kCtrl0, kVdAll, O(TOKEN_BBMT)}},
        {"/ c 0/ v 0 delete bbmt ", TOKEN_DELETE, TOKEN_CPID_BBMT, {kCtrl0, kVd0, O(TOKEN_BBMT)}},
        {"/ c 0/ vall delete bbmt ", TOKEN_DELETE, TOKEN_CPID_BBMT, {kCtrl0, kVdAll, O(TOKEN_BBMT)}},
    };
}

TEST(NewGrammarVirtualDrives, Display) {
    expectAllParsed(DisplayLines());
    // init is a valid display word by itself, but all has already completed the command, so a
    // second word is refused and the message names $end as what was expected.
    expectAllFailed({
        {"/ c 0/ v 0 show all init ", "syntax error, unexpected TOKEN_INIT, expecting $end"},
    });
}

// Covers the set commands of virtual drives. A property may be repeated, and no value replaces an
// earlier one: wrcache=WT wrcache=fwb wrcache=awb must give three TOKEN_WRITE_CACHE options, 369,
// 731 and 732. A name list splits in the same way, so name=db,logs gives two TOKEN_NAME options.
// Numbers the user types, as in cbsize=1, stay text.
ACCEPTED_LINES(PropertiesLines) {
    const unsigned SET = TOKEN_SET, PROP = TOKEN_CPID_SET_VD_PROPERTY;
    // Takes the list by value, so it can put the controller and drive 0 in front of its own copy:
    // one option in gives {kCtrl0, kVd0, option} out. The vall row writes its list in full because
    // this helper fixes the drive.
    auto vd = [](std::vector<std::string> options) {
        options.insert(options.begin(), {kCtrl0, kVd0});
        return options;
    };
    // The value codes are shared between properties: on is 639 and off is 640 wherever they
    // appear, and default is 421 for both pdcache and vq. The vfmap rows depart from the written
    // order, as access comes before the function it applies to: vf=3 access=ro rdcache=ra must
    // give 381, then "3", then 372.
    return {
        // Values travel as the codes of the value words, in the order written.
        {"/ c 0/ v 0 set wrcache=wb rdcache=ra ", SET, PROP,
         vd({O(TOKEN_WRITE_CACHE, 368), O(TOKEN_RC, 372)})},
        {"/ c 0/ v 0 set wrcache=WT wrcache=fwb wrcache=awb ", SET, PROP,
         vd({O(TOKEN_WRITE_CACHE, 369), O(TOKEN_WRITE_CACHE, 731), O(TOKEN_WRITE_CACHE, 732)})},
        {"/ c 0/ v 0 set rdcache=nora iopolicy=cached iopolicy=direct ", SET, PROP,
         vd({O(TOKEN_RC, 374), O(TOKEN_IOPOLICY, 370), O(TOKEN_IOPOLICY, 371)})},
        {"/ c 0/ v 0 set accesspolicy=rw accesspolicy=ro accesspolicy=blocked accesspolicy=rmvblkd ", SET,
         PROP,
         vd({O(TOKEN_ACCPOLICY, 380), O(TOKEN_ACCPOLICY, 381), O(TOKEN_ACCPOLICY, 382),
             O(TOKEN_ACCPOLICY, 733)})},
        {"/ c 0/ v 0 set pdcache=on pdcache=off pdcache=default ", SET, PROP,
         vd({O(TOKEN_PDCACHE, 639), O(TOKEN_PDCACHE, 640), O(TOKEN_PDCACHE, 421)})},
        {"/ c 0/ v 0 set vq=default vq=auto vq=none vq=max vq=maxnocache ", SET, PROP,
         vd({O(TOKEN_VQ, 421), O(TOKEN_VQ, 327), O(TOKEN_VQ, 429), O(TOKEN_VQ, 418), O(TOKEN_VQ, 703)})},
        {"/ c 0/ v 0 set name=db,logs ", SET, PROP, vd({O(TOKEN_NAME, "db"), O(TOKEN_NAME, "logs")})},
        {"/ c 0/ v 0 set pi=off ssdcaching=on security=off ", SET, PROP,
         vd({O(TOKEN_PI, 640), O(TOKEN_SSDCACHING, 639), O(TOKEN_SECURITY, 640)})},
        {"/ c 0/ v 0 set hidden=on unmap=off bootdrive=on ", SET, PROP,
         vd({O(TOKEN_HIDE, 639), O(TOKEN_UNMAP, 640), O(TOKEN_BOOTDRIVE, 639)})},
        {"/ c 0/ v 0 set emulationtype=2 hostaccess=sharedaccess hostaccess=exclusiveaccess ", SET, PROP,
         vd({O(TOKEN_EMULATION_TYPE, "2"), O(TOKEN_HOSTACCESS, 502), O(TOKEN_HOSTACCESS, 501)})},
        {"/ c 0/ v 0 set cbsize=1 cbmode=2 ", SET, PROP,
         vd({O(TOKEN_CACHEBYPASSSIZE, "1"), O(TOKEN_CACHEBYPASSMODE, "2")})},
        // A later consistency or virtual-function setting takes the whole command.
        {"/ c 0/ v 0 set wrcache=wt consistent=on ", SET, TOKEN_CPID_SET_CONSIST_VD_PROPERTY,
         vd({O(TOKEN_WRITE_CACHE, 369), O(TOKEN_CONSISTENT, 639)})},
        {"/ c 0/ v 0 set consistent=on force ", SET, TOKEN_CPID_SET_CONSIST_VD_PROPERTY,
         vd({O(TOKEN_CONSISTENT, 639), O(TOKEN_FORCE)})},
        {"/ c 0/ v 0 set vfmap pf access=hidden ", SET, TOKEN_CPID_LD_VFMAP,
         vd({O(TOKEN_ACCESS, 383), O(TOKEN_PF, "pf")})},
        {"/ c 0/ v 0 set vfmap vf=3 access=ro rdcache=ra ", SET, TOKEN_CPID_LD_VFMAP,
         vd({O(TOKEN_ACCESS, 381), O(TOKEN_VF, "3"), O(TOKEN_RC, 372)})},
        {"/ c 0/ vall set autobgi=on ", SET, PROP, {kCtrl0, kVdAll, O(TOKEN_AUTOBGI, 639)}},
    };
}

TEST(NewGrammarVirtualDrives, Properties) {
    expectAllParsed(PropertiesLines());
    // pi can only be switched off and consistent only switched on, so the opposite word is the
    // unexpected token. cbsize and cbmode form a pair in that fixed order: cbmode first fails at
    // once, and cbsize alone fails at the end of the line. A virtual drive's set needs at least
    // one property, unlike a drive group's.
    expectAllFailed({
        {"/ c 0/ v 0 set pi=on ", "syntax error, unexpected TOKEN_ON, expecting TOKEN_OFF"},
        {"/ c 0/ v 0 set consistent=off ", "syntax error, unexpected TOKEN_OFF, expecting TOKEN_ON"},
        {"/ c 0/ v 0 set cbmode=2 cbsize=1 ", "syntax error, unexpected TOKEN_CACHEBYPASSMODE"},
        {"/ c 0/ v 0 set cbsize=1 ", "syntax error, unexpected $end, expecting TOKEN_CACHEBYPASSMODE"},
        {"/ c 0/ v 0 set ", "syntax error, unexpected $end"},
    });
}

// TOKEN_TRANSPORT is expected after the options that qualify it, although transport is written
// first: transport=on EDHSP=off SDHSP=on gives 640, 639 and then transport's own 639. Independent
// properties such as security and hidden keep their written order. The closing J adds no option;
// it is matched by the 1 in the row's last field.
ACCEPTED_LINES(DriveGroupPropertiesLines) {
    const unsigned SET = TOKEN_SET, PROP = TOKEN_CPID_SET_DG_PROPERTY;
    return {
        {"/ c 0/ d 0 set transport=on EDHSP=off SDHSP=on ",
         SET,
         PROP,
         {kCtrl0, kDg0, O(TOKEN_EXCLUSIVE_DHSP, 640), O(TOKEN_SHARED_DHSP, 639), O(TOKEN_TRANSPORT, 639)}},
        {"/ c 0/ d 0 set transport=on sdhsp=off ",
         SET,
         PROP,
         {kCtrl0, kDg0, O(TOKEN_SHARED_DHSP, 640), O(TOKEN_TRANSPORT, 639)}},
        {"/ c 0/ d 0 set transport=off ", SET, PROP, {kCtrl0, kDg0, O(TOKEN_TRANSPORT, 640)}},
        {"/ c 0/ d 0 set security=on hidden=off ",
         SET,
         PROP,
         {kCtrl0, kDg0, O(TOKEN_SECURITY, 639), O(TOKEN_HIDE, 640)}},
        {"/ c 0/ dall set hidden=on ", SET, PROP, {kCtrl0, kDgAll, O(TOKEN_HIDE, 639)}},
        // An empty property is a member too: set alone is accepted.
        {"/ c 0/ d 0 set ", SET, PROP, {kCtrl0, kDg0}},
        {"/ c 0/ dall set J ", SET, PROP, {kCtrl0, kDgAll}, 1},
    };
}

TEST(NewGrammarVirtualDrives, DriveGroupProperties) {
    expectAllParsed(DriveGroupPropertiesLines());
    // EDHSP may follow transport=on but not transport=off, and it may not be given twice. The
    // messages name the token, so upper and lower case spellings of the word report the same
    // error.
    expectAllFailed({
        {"/ c 0/ d 0 set transport=off EDHSP=on ",
         "syntax error, unexpected TOKEN_EXCLUSIVE_DHSP, expecting $end"},
        {"/ c 0/ d 0 set transport=on edhsp=on edhsp=off ",
         "syntax error, unexpected TOKEN_EXCLUSIVE_DHSP, expecting $end"},
    });
}

// Covers start, stop, pause and resume, each with its own verb and command code. For erase the
// pattern is expected before TOKEN_ERASE and force after it; with no pattern written, TOKEN_SIMPLE
// still appears as if it had been given.
ACCEPTED_LINES(OperationsLines) {
    const unsigned START = TOKEN_START, STARTOP = TOKEN_CPID_START_VD_OPERATION;
    const std::string init = O(TOKEN_INIT), force = O(TOKEN_FORCE);
    // In the migrate rows TOKEN_MIGRATE closes the list, even after force. raid5 and r6 both
    // shrink to the bare digit. Each drive is a pair with the drive before its enclosure: 8:4
    // gives "4" and "8", while the range 8:4-5 gives the numbers 4 and 5, each followed by "8".
    // TOKEN_DG then holds the number of drives in these rows, "1" and "2". The option's word keeps
    // its written case, as in "Remove", and is followed by its own token.
    return {
        {"/ c 0/ v 0 start init ", START, STARTOP, {kCtrl0, kVd0, init}},
        {"/ c 0/ v 0 start init force ", START, STARTOP, {kCtrl0, kVd0, init, force}},
        {"/ c 0/ v 0 start init full ", START, STARTOP, {kCtrl0, kVd0, init, O(TOKEN_FULL)}},
        {"/ c 0/ v 0 start init full force ", START, STARTOP, {kCtrl0, kVd0, init, O(TOKEN_FULL), force}},
        {"/ c 0/ v 0 start cc force ", START, STARTOP, {kCtrl0, kVd0, O(TOKEN_CC), force}},
        {"/ c 0/ v 0 start erase ", START, STARTOP, {kCtrl0, kVd0, O(TOKEN_SIMPLE), O(TOKEN_ERASE)}},
        {"/ c 0/ v 0 start erase thorough patterna=3 force ",
         START,
         STARTOP,
         {kCtrl0, kVd0, O(TOKEN_THOROUGH), O(TOKEN_ERASEPATTERN_A, "3"), O(TOKEN_ERASE), force}},
        {"/ c 0/ v 0 start erase threepass ",
         START,
         STARTOP,
         {kCtrl0, kVd0, O(TOKEN_THREE_PASS), O(TOKEN_ERASE)}},
        {"/ c 0/ v 0 start migrate type=raid5 option=add drives=8:4 force ",
         START,
         STARTOP,
         {kCtrl0, kVd0, O(TOKEN_RAID_TYPE, "5"), O(TOKEN_OBJ_PD, "4"), O(TOKEN_OBJ_ENCLOSURE, "8"),
          O(TOKEN_DG, "1"), O(TOKEN_OPTION, "add"), O(TOKEN_ADD), force, O(TOKEN_MIGRATE)}},
        {"/ c 0/ v 0 start migrate type=r6 option=Remove drives=8:4-5 ",
         START,
         STARTOP,
         {kCtrl0, kVd0, O(TOKEN_RAID_TYPE, "6"), O(TOKEN_OBJ_PD, 4), O(TOKEN_OBJ_ENCLOSURE, "8"),
          O(TOKEN_OBJ_PD, 5), O(TOKEN_OBJ_ENCLOSURE, "8"), O(TOKEN_DG, "2"), O(TOKEN_OPTION, "Remove"),
          O(TOKEN_REMOVE), O(TOKEN_MIGRATE)}},
        {"/ c 0/ v 0 start migrate type=raid0 ",
         START,
         STARTOP,
         {kCtrl0, kVd0, O(TOKEN_RAID_TYPE, "0"), O(TOKEN_MIGRATE)}},
        {"/ c 0/ vall start cc ", START, STARTOP, {kCtrl0, kVdAll, O(TOKEN_CC)}},
        {"/ c 0/ v 0 stop init ", TOKEN_STOP, TOKEN_CPID_STOP_VD_OPERATION, {kCtrl0, kVd0, init}},
        {"/ c 0/ vall stop erase ",
         TOKEN_STOP,
         TOKEN_CPID_STOP_VD_OPERATION,
         {kCtrl0, kVdAll, O(TOKEN_ERASE)}},
        {"/ c 0/ v 1 pause cc ",
         TOKEN_PAUSE,
         TOKEN_CPID_SUSPEND_VD_OPERATION,
         {kCtrl0, O(TOKEN_OBJ_VD, "1"), O(TOKEN_CC)}},
        {"/ c 0/ vall pause bgi ",
         TOKEN_PAUSE,
         TOKEN_CPID_SUSPEND_VD_OPERATION,
         {kCtrl0, kVdAll, O(TOKEN_BGI)}},
        {"/ c 0/ v 0 resume bgi ",
         TOKEN_RESUME,
         TOKEN_CPID_RESUME_VD_OPERATION,
         {kCtrl0, kVd0, O(TOKEN_BGI)}},
        {"/ c 0/ vall resume cc ",
         TOKEN_RESUME,
         TOKEN_CPID_RESUME_VD_OPERATION,
         {kCtrl0, kVdAll, O(TOKEN_CC)}},
    };
}

TEST(NewGrammarVirtualDrives, Operations) {
    expectAllParsed(OperationsLines());
    // The order of words is fixed: full belongs directly to init, so it is refused once force has
    // been read. stop needs an operation and takes four of them, while pause takes only cc or bgi.
    // A migrate may end after its type, as the raid0 row shows, but option=add makes drives
    // compulsory.
    expectAllFailed({
        {"/ c 0/ v 0 start init force full ", "syntax error, unexpected TOKEN_FULL, expecting $end"},
        {"/ c 0/ v 0 stop ",
         "syntax error, unexpected $end, expecting TOKEN_ERASE or TOKEN_INIT or TOKEN_CC or TOKEN_BGI"},
        {"/ c 0/ v 0 pause init ", "syntax error, unexpected TOKEN_INIT, expecting TOKEN_CC or TOKEN_BGI"},
        {"/ c 0/ v 0 start migrate type=raid5 option=add ",
         "syntax error, unexpected $end, expecting TOKEN_DRIVES"},
    });
}

// These lines name no controller, so the expected options start with the command's own words, and
// a bare show has none. The file path must come through whole, slashes and dot included. A closing
// help or ? replaces both the verb and the command code, and the words before it survive only as
// two TOKEN_HELP_TAG values.
ACCEPTED_LINES(SystemCommandsLines) {
    const unsigned SHOW = TOKEN_SHOW, SYS = TOKEN_CPID_SYSTEM_SHOW;
    return {
        {"show ", SHOW, SYS, {}},
        {"show all ", SHOW, SYS, {O(TOKEN_ALL)}},
        {"show ctrlcount ", SHOW, SYS, {O(TOKEN_CTRL_CNT)}},
        {"show file=/tmp/img.rom ", SHOW, SYS, {O(TOKEN_FILEPATH, "/tmp/img.rom")}},
        {"show all J ", SHOW, SYS, {O(TOKEN_ALL)}, 1},
        {"get rttdump ", TOKEN_GET, TOKEN_CPID_SYSTEM_GET, {O(TOKEN_RTTDUMP)}},
        // With a help word these two are help requests of their own.
        {"show ctrlcount help ",
         TOKEN_HELP_JQCLI,
         TOKEN_CPID_HELP,
         {O(TOKEN_HELP_TAG, 650), O(TOKEN_HELP_TAG, 757)}},
        {"get rttdump ? ",
         TOKEN_HELP_JQCLI,
         TOKEN_CPID_HELP,
         {O(TOKEN_HELP_TAG, 759), O(TOKEN_HELP_TAG, 937)}},
    };
}

TEST(NewGrammarVirtualDrives, SystemCommands) {
    expectAllParsed(SystemCommandsLines());
    // For the bare show, the parse result must also report type 0.
    EXPECT_EQ(probeParse("show ").type, 0u);
}
