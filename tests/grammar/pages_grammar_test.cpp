// Configuration pages, device pages, the configuration file, personality, JBOD
// drives and snapdump.
#include "GrammarCases.h"

namespace {

const std::string kJbod = O(TOKEN_OBJ_JBOD, 1);
const std::string kEpdAll = O(TOKEN_OBJ_EPD, 704);

std::string epd(int n) {
    return O(TOKEN_OBJ_EPD, n);
}

} // namespace

ACCEPTED_LINES(FactoryPagesAndConfigurationLines) {
    const std::string file = O(TOKEN_FILEPATH, "p.bin");
    return {
        // A page type right after the equal sign would be one raw value with it.
        {"/ c 0 get configpage persistent pagetype= 2A pagenumber=1 pageaddress=16 file=p.bin ",
         TOKEN_GET,
         TOKEN_CPID_FACTORY_CONFIG_PAGE,
         {kCtrl0, O(TOKEN_PERSISTENT), O(TOKEN_PAGETYPE, "2A"), O(TOKEN_PAGENUM, "1"),
          O(TOKEN_PAGEADDRESS, "16"), file}},
        {"/ c 0 set configpage pagetype= 2 pagenumber=0 pageaddress=0 file=p.bin ",
         TOKEN_SET,
         TOKEN_CPID_FACTORY_CONFIG_PAGE,
         {kCtrl0, O(TOKEN_PAGETYPE, "2"), O(TOKEN_PAGENUM, "0"), O(TOKEN_PAGEADDRESS, "0"), file}},
        {"/ c 0 get hwdevice devicetype=3 file=p.bin ",
         TOKEN_GET,
         TOKEN_CPID_FACTORY_HWDEVICE_PAGE,
         {kCtrl0, file, O(TOKEN_DEVICETYPE, "3")}},
        {"/ c 0 set hwdevice devicetype=3 bus=1 slaveaddress=0xA0 offset=0x10 size=64 file=p.bin ",
         TOKEN_SET,
         TOKEN_CPID_FACTORY_HWDEVICE_PAGE,
         {kCtrl0, O(TOKEN_BUS, "1"), O(TOKEN_SLAVEADDRESS, "0xA0"), O(TOKEN_OFFSET, "0x10"),
          O(TOKEN_SIZE, "64"), file, O(TOKEN_DEVICETYPE, "3")}},
        // The page's sub-token replaces the one of a firmware type 2.
        {"/ c 0 set hwdevice devicetype=1 fileone=a.bin fwtype=2 filetwo=b.bin ",
         TOKEN_SET,
         TOKEN_CPID_FACTORY_HWDEVICE_PAGE,
         {kCtrl0, O(TOKEN_FILEPATHONE, "a.bin"), O(TOKEN_FWTYPE, "2"), O(TOKEN_FILEPATHTWO, "b.bin"),
          O(TOKEN_FWTYPE, "0"), O(TOKEN_DEVICETYPE, "1")}},
        {"/ c 0 set config file=cfg.bin ",
         TOKEN_SET,
         TOKEN_CPID_SET_GET_CONFIG,
         {kCtrl0, O(TOKEN_FILEPATH, "cfg.bin")}},
        {"/ c 0 get config file=cfg.bin ",
         TOKEN_GET,
         TOKEN_CPID_SET_GET_CONFIG,
         {kCtrl0, O(TOKEN_FILEPATH, "cfg.bin")}},
        {"/ c 0 set hwdevice devicetype=3 bus=1 slaveaddress=0xA0 startoffset=0x10 size=64 file=p.bin ",
         TOKEN_SET,
         TOKEN_CPID_FACTORY_HWDEVICE_PAGE,
         {kCtrl0, O(TOKEN_BUS, "1"), O(TOKEN_SLAVEADDRESS, "0xA0"), O(TOKEN_OFFSET, "0x10"),
          O(TOKEN_SIZE, "64"), O(TOKEN_FILEPATH, "p.bin"), O(TOKEN_DEVICETYPE, "3")}},
    };
}

TEST(NewGrammarPages, FactoryPagesAndConfiguration) {
    expectAllParsed(FactoryPagesAndConfigurationLines());
    expectAllFailed({
        {"/ c 0 get configpage pagetype= 2 pagenumber=1 pageaddress=16 ",
         "syntax error, unexpected $end, expecting TOKEN_FILEPATH"},
        {"/ c 0 get hwdevice devicetype=3 size=64 file=p.bin ",
         "syntax error, unexpected TOKEN_SIZE, expecting TOKEN_FILEPATH"},
        {"/ c 0 set config ", "syntax error, unexpected $end, expecting TOKEN_FILEPATH"},
    });
}

ACCEPTED_LINES(PersonalityLines) {
    const unsigned SET = TOKEN_SET, PERS = TOKEN_CPID_SET_PERSONALITY;
    return {
        // personality= is a controller property, not the personality command.
        {"/ c 0 set personality=eHBA ",
         SET,
         TOKEN_CPID_SET_CTRL_PROPS,
         {kCtrl0, O(TOKEN_PERSONALITY, "eHBA")}},
        {"/ c 0 set personality=raid ",
         SET,
         TOKEN_CPID_SET_CTRL_PROPS,
         {kCtrl0, O(TOKEN_PERSONALITY, "raid")}},
        {"/ c 0 set personality behavior=JBOD ", SET, PERS, {kCtrl0, O(TOKEN_BEHAVIOR, "JBOD")}},
        {"/ c 0 set personality behavior multipath=on sesmgmt=off ",
         SET,
         PERS,
         {kCtrl0, O(TOKEN_MULTIPATH, "on"), O(TOKEN_SESMGMT, "off")}},
        // With a behaviour word and flags the behaviour comes after the flags.
        {"/ c 0 set personality behavior=none lowlatency=low discardpinnedcache=1 immediate ",
         SET,
         PERS,
         {kCtrl0, O(TOKEN_LOW_LATENCY, "low"), O(TOKEN_AUTOPINNEDCACHEDISCARD, "1"), O(TOKEN_IMMEDIATE),
          O(TOKEN_BEHAVIOR, "none")}},
        {"/ c 0 set personality behavior failpdonreadme=on multiinit=off securesed=on ",
         SET,
         PERS,
         {kCtrl0, O(TOKEN_FAILPDONREADME, "on"), O(TOKEN_MULTI_INIT, "off"), O(TOKEN_SECURE_SED, "on")}},
        {"/ c 0 set personality=hba ", SET, TOKEN_CPID_SET_CTRL_PROPS, {kCtrl0, O(TOKEN_PERSONALITY, "hba")}},
    };
}

TEST(NewGrammarPages, Personality) {
    expectAllParsed(PersonalityLines());
    expectAllFailed({
        {"/ c 0 set personality behavior=jbod immediate ",
         "syntax error, unexpected TOKEN_IMMEDIATE, expecting $end"},
        {"/ c 0 set personality behavior ", "syntax error, unexpected $end"},
    });
}

ACCEPTED_LINES(JbodDrivesLines) {
    return {
        {"/ c 0/ jbod 5 show ", TOKEN_SHOW, TOKEN_CPID_SHOW_EPD_INFO, {kCtrl0, epd(5), kJbod}},
        {"/ c 0/ jbod 5 show all ",
         TOKEN_SHOW,
         TOKEN_CPID_SHOW_EPD_INFO,
         {kCtrl0, epd(5), kJbod, O(TOKEN_ALL)}},
        {"/ c 0/ jbod 5 show unmap ",
         TOKEN_SHOW,
         TOKEN_CPID_SHOW_EPD_INFO,
         {kCtrl0, epd(5), kJbod, O(TOKEN_UNMAP)}},
        {"/ c 0/ jbod 5 show init ",
         TOKEN_SHOW,
         TOKEN_CPID_SHOW_VD_INFO,
         {kCtrl0, epd(5), kJbod, O(TOKEN_INIT)}},
        {"/ c 0/ jbod 5 show erase ",
         TOKEN_SHOW,
         TOKEN_CPID_SHOW_VD_INFO,
         {kCtrl0, epd(5), kJbod, O(TOKEN_ERASE)}},
        {"/ c 0/ jbodall show ", TOKEN_SHOW, TOKEN_CPID_SHOW_EPD_INFO, {kCtrl0, kJbod, kEpdAll}},
        {"/ c 0/ jbodall show erase ",
         TOKEN_SHOW,
         TOKEN_CPID_SHOW_VD_INFO,
         {kCtrl0, kJbod, kEpdAll, O(TOKEN_ERASE)}},
        {"/ c 0/ jbod 1,3 set bootdrive=on unmap=off ",
         TOKEN_SET,
         TOKEN_CPID_SET_VD_PROPERTY,
         {kCtrl0, epd(1), epd(3), kJbod, O(TOKEN_BOOTDRIVE, 639), O(TOKEN_UNMAP, 640)}},
        {"/ c 0/ jbodall set unmap=on ",
         TOKEN_SET,
         TOKEN_CPID_SET_VD_PROPERTY,
         {kCtrl0, kJbod, kEpdAll, O(TOKEN_UNMAP, 639)}},
        {"/ c 0/ jbod 2 start init full force ",
         TOKEN_START,
         TOKEN_CPID_START_VD_OPERATION,
         {kCtrl0, epd(2), kJbod, O(TOKEN_INIT), O(TOKEN_FULL), O(TOKEN_FORCE)}},
        {"/ c 0/ jbod 2 start erase ",
         TOKEN_START,
         TOKEN_CPID_START_VD_OPERATION,
         {kCtrl0, epd(2), kJbod, O(TOKEN_SIMPLE), O(TOKEN_ERASE)}},
        {"/ c 0/ jbodall start erase normal patterna=5 force ",
         TOKEN_START,
         TOKEN_CPID_START_VD_OPERATION,
         {kCtrl0, kJbod, kEpdAll, O(TOKEN_NORMAL), O(TOKEN_ERASEPATTERN_A, "5"), O(TOKEN_ERASE),
          O(TOKEN_FORCE)}},
        {"/ c 0/ jbod 2 stop init ",
         TOKEN_STOP,
         TOKEN_CPID_STOP_VD_OPERATION,
         {kCtrl0, epd(2), kJbod, O(TOKEN_INIT)}},
        {"/ c 0/ jbodall stop erase ",
         TOKEN_STOP,
         TOKEN_CPID_STOP_VD_OPERATION,
         {kCtrl0, kJbod, kEpdAll, O(TOKEN_ERASE)}},
        // Either delete word gives del; in the list form force comes before the JBOD mark.
        {"/ c 0/ jbod 2 del ", TOKEN_DEL, TOKEN_CPID_DEL_VD, {kCtrl0, epd(2), kJbod}},
        {"/ c 0/ jbod 2 delete force ",
         TOKEN_DEL,
         TOKEN_CPID_DEL_VD,
         {kCtrl0, epd(2), O(TOKEN_FORCE, "force"), kJbod}},
        {"/ c 0/ jbodall delete force ",
         TOKEN_DEL,
         TOKEN_CPID_DEL_VD,
         {kCtrl0, kJbod, kEpdAll, O(TOKEN_FORCE, "force")}},
        {"/ c 0 add jbod ", TOKEN_ADD, TOKEN_CPID_ADD_VD, {kCtrl0, kJbod, O(TOKEN_OBJ_EPD, "jbod")}},
        {"/ c 0 add JBOD drives=8:1-2 ",
         TOKEN_ADD,
         TOKEN_CPID_ADD_VD,
         {kCtrl0, kJbod, O(TOKEN_OBJ_EPD, "JBOD"), O(TOKEN_OBJ_PD, 1), O(TOKEN_OBJ_ENCLOSURE, "8"),
          O(TOKEN_OBJ_PD, 2), O(TOKEN_OBJ_ENCLOSURE, "8"), O(TOKEN_DG, "2")}},
    };
}

TEST(NewGrammarPages, JbodDrives) {
    expectAllParsed(JbodDrivesLines());
    expectAllFailed({
        {"/ c 0/ jbod 5 show all unmap ", "syntax error, unexpected TOKEN_UNMAP, expecting $end"},
        {"/ c 0/ jbod 5 stop init force ", "syntax error, unexpected TOKEN_FORCE, expecting $end"},
        {"/ c 0/ jbod 5 set ", "syntax error, unexpected $end, expecting TOKEN_UNMAP or TOKEN_BOOTDRIVE"},
        {"/ c 0/ jbod 5 start ", "syntax error, unexpected $end, expecting TOKEN_ERASE or TOKEN_INIT"},
    });
}

ACCEPTED_LINES(JbodNumbersLines) {
    const unsigned SHOW = TOKEN_SHOW, EPD = TOKEN_CPID_SHOW_EPD_INFO;
    return {
        {"/ c 0/ jbod 254 show ", SHOW, EPD, {kCtrl0, epd(254), kJbod}},
        {"/ c 0/ jbod 1,255 show ", SHOW, EPD, {kCtrl0, epd(1), epd(255), kJbod}},
        {"/ c 0/ jbod 7-4 show ", SHOW, EPD, join({{kCtrl0}, optionRun(TOKEN_OBJ_EPD, 4, 7), {kJbod}})},
        {"/ c 0/ jbod 0-253 show ", SHOW, EPD, join({{kCtrl0}, optionRun(TOKEN_OBJ_EPD, 0, 253), {kJbod}})},
        // A lone range has no bound on its values.
        {"/ c 0/ jbod 300-301 show ", SHOW, EPD, {kCtrl0, epd(300), epd(301), kJbod}},
    };
}

TEST(NewGrammarPages, JbodNumbers) {
    expectAllParsed(JbodNumbersLines());
    expectAllFailed({
        {"/ c 0/ jbod 255 show ", "Invalid object range or count "},
        {"/ c 0/ jbod 1,256 show ", "Invalid object range or count "},
        {"/ c 0/ jbod 255,1 show ", "Invalid object range or count "},
        {"/ c 0/ jbod 0-254 show ", "Invalid object range or count "},
        // Repeats are refused, also through overlapping ranges; before the value test.
        {"/ c 0/ jbod 3,3 show ", "Duplicate objects not accepted "},
        {"/ c 0/ jbod 1-4,3 show ", "Duplicate objects not accepted "},
        {"/ c 0/ jbod 1,300,300 show ", "Duplicate objects not accepted "},
    });
}

ACCEPTED_LINES(SnapdumpLines) {
    const unsigned SNAP = TOKEN_CPID_SNAPDUMP;
    return {
        {"/ c 0 show snapdump ", TOKEN_SHOW, SNAP, {kCtrl0}},
        {"/ c 0 set snapdump state=On ", TOKEN_SET, SNAP, {kCtrl0, O(TOKEN_STATE, "On")}},
        {"/ c 0 set snapdump savecount=5 delayocr=20 ",
         TOKEN_SET,
         SNAP,
         {kCtrl0, O(TOKEN_SAVECOUNT, "5"), O(TOKEN_DELAYOCR, "20")}},
        {"/ c 0 get snapdump ", TOKEN_GET, SNAP, {kCtrl0}},
        {"/ c 0 get snapdump norttdump ", TOKEN_GET, SNAP, {kCtrl0, O(TOKEN_NORTTDUMP, "norttdump")}},
        {"/ c 0 get snapdump id=3 file=s.zip norttdump ",
         TOKEN_GET,
         SNAP,
         {kCtrl0, O(TOKEN_FILEPATH, "s.zip"), O(TOKEN_NORTTDUMP, "norttdump"), O(TOKEN_ID, "3")}},
        {"/ c 0 get snapdump id=all ", TOKEN_GET, SNAP, {kCtrl0, O(TOKEN_ALL)}},
        {"/ c 0 delete snapdump force ", TOKEN_DELETE, SNAP, {kCtrl0, O(TOKEN_FORCE)}},
    };
}

TEST(NewGrammarPages, Snapdump) {
    expectAllParsed(SnapdumpLines());
    expectAllFailed({
        {"/ c 0 get snapdump id=3 ", "syntax error, unexpected $end, expecting TOKEN_FILEPATH"},
        {"/ c 0 get snapdump id=all file=s.zip ", "syntax error, unexpected TOKEN_FILEPATH, expecting $end"},
        {"/ c 0 set snapdump ",
         "syntax error, unexpected $end, expecting TOKEN_STATE or TOKEN_SAVECOUNT or TOKEN_DELAYOCR"},
    });
}
