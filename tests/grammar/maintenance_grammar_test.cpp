// Energy pack, firmware and controller maintenance commands of the new syntax.
#include "GrammarCases.h"

namespace {

// The bbu and fq words lead to the same sub-tokens for set and show, so this object option is what
// tells the two apart in the parsed result.
const std::string kBbu = O(TOKEN_OBJ_BBU);
const std::string kFq = O(TOKEN_OBJ_FQ);
// The file option lands directly behind the controller even when another word is typed before it:
// in "download bios file=f.rom" TOKEN_BIOS follows the file and its type.
const std::string kFile = O(TOKEN_FILEPATH, "f.rom");
// A download line without fwtype= still gets type "0". The package form gets none, and the
// two-file forms get one per file: "completeflash fileone=a.rom fwtype=2 filetwo=b.rom" yields 2
// for the first file and this default for the second.
const std::string kType0 = O(TOKEN_FWTYPE, "0");

} // namespace

// Each row holds the typed line, the command token, the sub-token and the options in the order
// they must arrive; a further number is the output mode, such as the 1 expected for J. The order
// is not always the typed one: "bbu set mfg file=m.txt" gives the file first and TOKEN_MFG after
// it, so swapping options in a row changes what is tested.
ACCEPTED_LINES(EnergyPackLines) {
    // BBUSET is not tied to the set command: "bbu start learn" uses it too, with TOKEN_START as
    // its command. The retention test and the mfg file have sub-tokens of their own.
    const unsigned SET = TOKEN_SET, BBUSET = TOKEN_CPID_CTRL_BBUSET;
    // BBUINFO belongs to show on the bbu or fq object. Asked of the controller itself, as in "/ c
    // 0 show energypack" or its short form ep, the request goes to TOKEN_CPID_CTRL_MCINFO.
    const unsigned SHOW = TOKEN_SHOW, BBUINFO = TOKEN_CPID_CTRL_BBUINFO;
    const std::string start = O(TOKEN_BBULEARN_STARTTIME);
    // A learn start time of day and number becomes two options under the same key, the day first:
    // "Mon 3" gives "Mon" and then "3", while OFF gives just one. Five repeated settings give ten
    // options in typed order, with nothing merged, so code reading them has to pair them by
    // position. Keywords may differ in letter case, as learnStartTime shows.
    return {
        {"/ c 0/ bbu set learndelayinterval=24 bbumode=3 autolearnmode=1 ",
         SET,
         BBUSET,
         {kCtrl0, kBbu, O(TOKEN_BBULEARN_INT, "24"), O(TOKEN_BBUMODE, "3"), O(TOKEN_BBUAUTOLEARNMODE, "1")}},
        // Words are kept as typed.
        {"/ c 0/ fq set learnStartTime=Mon 3 powermode=Sleep ",
         SET,
         BBUSET,
         {kCtrl0, kFq, O(TOKEN_BBULEARN_STARTTIME, "Mon"), O(TOKEN_BBULEARN_STARTTIME, "3"),
          O(TOKEN_POWERMODE, "Sleep")}},
        {"/ c 0/ bbu set learnstarttime=OFF writeaccess=sealed ",
         SET,
         BBUSET,
         {kCtrl0, kBbu, O(TOKEN_BBULEARN_STARTTIME, "OFF"), O(TOKEN_WRITEACCESS, "sealed")}},
        {"/ c 0/ bbu start learn ", TOKEN_START, BBUSET, {kCtrl0, kBbu, O(TOKEN_LEARNJOB)}},
        {"/ c 0/ bbu start retentiontest ",
         TOKEN_START,
         TOKEN_CPID_BBU_RETENTIONTEST,
         {kCtrl0, kBbu, O(TOKEN_RETENTIONTEST)}},
        {"/ c 0/ bbu set mfg file=m.txt ",
         SET,
         TOKEN_CPID_CTRL_BBUMFG,
         {kCtrl0, kBbu, O(TOKEN_FILEPATH, "m.txt"), O(TOKEN_MFG)}},
        // Without a display word the display gets TOKEN_BBU_SHOW, once.
        {"/ c 0/ bbu show ", SHOW, BBUINFO, {kCtrl0, kBbu, O(TOKEN_BBU_SHOW)}},
        {"/ c 0/ fq show J ", SHOW, BBUINFO, {kCtrl0, kFq, O(TOKEN_BBU_SHOW)}, 1},
        {"/ c 0/ bbu show all status ", SHOW, BBUINFO, {kCtrl0, kBbu, O(TOKEN_ALL), O(TOKEN_STATUS)}},
        {"/ c 0/ bbu show learn properties modes ",
         SHOW,
         BBUINFO,
         {kCtrl0, kBbu, O(TOKEN_LEARNJOB), O(TOKEN_BBU_PROP), O(TOKEN_MODES)}},
        // The offset stays the text as written.
        {"/ c 0/ bbu show gasgauge offset=0x1F numbytes=16 ",
         SHOW,
         BBUINFO,
         {kCtrl0, kBbu, O(TOKEN_BBU_GASGAUGEGEEPDATA), O(TOKEN_OFFSET, "0x1F"), O(TOKEN_NUMBYTES, "16")}},
        {"/ c 0 show energypack ", SHOW, TOKEN_CPID_CTRL_MCINFO, {kCtrl0, O(TOKEN_ENERGYPACK)}},
        {"/ c 0/ bbu set learnstarttime=sun 2 ",
         SET,
         BBUSET,
         {kCtrl0, kBbu, O(TOKEN_BBULEARN_STARTTIME, "sun"), O(TOKEN_BBULEARN_STARTTIME, "2")}},
        {"/ c 0/ bbu set learnstarttime=tue 3 learnstarttime=wed 4 learnstarttime=thu 5 learnstarttime=fri 6 "
         "learnstarttime=sat 7 ",
         SET,
         BBUSET,
         {kCtrl0, kBbu, O(TOKEN_BBULEARN_STARTTIME, "tue"), O(TOKEN_BBULEARN_STARTTIME, "3"),
          O(TOKEN_BBULEARN_STARTTIME, "wed"), O(TOKEN_BBULEARN_STARTTIME, "4"),
          O(TOKEN_BBULEARN_STARTTIME, "thu"), O(TOKEN_BBULEARN_STARTTIME, "5"),
          O(TOKEN_BBULEARN_STARTTIME, "fri"), O(TOKEN_BBULEARN_STARTTIME, "6"),
          O(TOKEN_BBULEARN_STARTTIME, "sat"), O(TOKEN_BBULEARN_STARTTIME, "7")}},
        {"/ c 0 show ep ", SHOW, TOKEN_CPID_CTRL_MCINFO, {kCtrl0, O(TOKEN_ENERGYPACK)}},
    };
}

TEST(NewGrammarMaintenance, EnergyPack) {
    expectAllParsed(EnergyPackLines());
    // Both lines end too early. The message after start names TOKEN_LEARNJOB alone although the
    // table above also accepts retentiontest there, so the expected tokens in an error text are
    // not a full list of the words the grammar takes.
    expectAllFailed({
        {"/ c 0/ bbu set ", "syntax error, unexpected $end"},
        {"/ c 0/ bbu start ", "syntax error, unexpected $end, expecting TOKEN_LEARNJOB"},
    });
}

// The command token is the same in all rows; what follows the word download selects the sub-token.
// Types 0, 1 and 3 give FLASH, type 2 gives TOKEN_CPID_GG_FLASH, and the Package, completeflash
// and component words each have their own. The type option keeps its typed text, so a reader of
// "02" must compare it as a number.
ACCEPTED_LINES(ControllerFirmwareDownloadLines) {
    const unsigned DL = TOKEN_DOWNLOAD, FLASH = TOKEN_CPID_CTRL_FWFLASH;
    // A locale becomes two options, one keyed by the word itself and one by TOKEN_LOCALE, both
    // with the typed spelling. Trailing flags follow no common order: "noverchk nosigchk" arrives
    // reversed, yet "resetnow noverchk nosigchk force" arrives as typed, so the expected order has
    // to be worked out for each combination. forcehcb carries its word after noverchk but an empty
    // value after completeflash.
    return {
        {"/ c 0 download file=f.rom ", DL, FLASH, {kCtrl0, kFile, kType0}},
        // Firmware type 2 is the energy-pack module firmware; 02 counts as 2.
        {"/ c 0 download file=f.rom fwtype=2 ",
         DL,
         TOKEN_CPID_GG_FLASH,
         {kCtrl0, kFile, O(TOKEN_FWTYPE, "2")}},
        {"/ c 0 download file=f.rom fwtype=02 ",
         DL,
         TOKEN_CPID_GG_FLASH,
         {kCtrl0, kFile, O(TOKEN_FWTYPE, "02")}},
        {"/ c 0 download file=f.rom fwtype=3 ", DL, FLASH, {kCtrl0, kFile, O(TOKEN_FWTYPE, "3")}},
        {"/ c 0 download file=f.rom locale=Dual ",
         DL,
         FLASH,
         {kCtrl0, kFile, O(TOKEN_DUAL, "Dual"), O(TOKEN_LOCALE, "Dual"), kType0}},
        {"/ c 0 download file=f.rom locale=backup fwtype=1 ",
         DL,
         FLASH,
         {kCtrl0, kFile, O(TOKEN_BACKUP, "backup"), O(TOKEN_LOCALE, "backup"), O(TOKEN_FWTYPE, "1")}},
        // noreset after a component word carries the word, alone an empty value.
        {"/ c 0 download bios file=f.rom noreset ",
         DL,
         FLASH,
         {kCtrl0, kFile, kType0, O(TOKEN_BIOS), O(TOKEN_NORESET, "noreset")}},
        {"/ c 0 download file=f.rom noreset ", DL, FLASH, {kCtrl0, kFile, kType0, O(TOKEN_NORESET)}},
        {"/ c 0 download efibios file=f.rom ", DL, FLASH, {kCtrl0, kFile, kType0, O(TOKEN_EFIBIOS)}},
        {"/ c 0 download cpld file=f.rom NoReset ",
         DL,
         FLASH,
         {kCtrl0, kFile, kType0, O(TOKEN_CPLD), O(TOKEN_NORESET, "NoReset")}},
        {"/ c 0 download fcode file=f.rom ", DL, FLASH, {kCtrl0, kFile, kType0, O(TOKEN_FCODE)}},
        {"/ c 0 download file=f.rom nosigchk ",
         DL,
         FLASH,
         {kCtrl0, kFile, kType0, O(TOKEN_NOSIGCHK, "nosigchk")}},
        {"/ c 0 download file=f.rom masterbb ",
         DL,
         FLASH,
         {kCtrl0, kFile, kType0, O(TOKEN_MASTERBB, "masterbb")}},
        {"/ c 0 download file=f.rom noverchk nosigchk ",
         DL,
         FLASH,
         {kCtrl0, kFile, kType0, O(TOKEN_NOSIGCHK, "nosigchk"), O(TOKEN_NOVERCHK, "noverchk")}},
        {"/ c 0 download file=f.rom noreset noverchk ",
         DL,
         FLASH,
         {kCtrl0, kFile, kType0, O(TOKEN_NORESET, "noreset"), O(TOKEN_NOVERCHK, "noverchk")}},
        {"/ c 0 download file=f.rom resetnow nosigchk ",
         DL,
         FLASH,
         {kCtrl0, kFile, kType0, O(TOKEN_NOSIGCHK, "nosigchk"), O(TOKEN_RESETNOW, "resetnow")}},
        {"/ c 0 download file=f.rom resetnow nosigchk noverchk ",
         DL,
         FLASH,
         {kCtrl0, kFile, kType0, O(TOKEN_NOSIGCHK, "nosigchk"), O(TOKEN_RESETNOW, "resetnow"),
          O(TOKEN_NOVERCHK, "noverchk")}},
        {"/ c 0 download file=f.rom resetnow noverchk nosigchk force ",
         DL,
         FLASH,
         {kCtrl0, kFile, kType0, O(TOKEN_RESETNOW, "resetnow"), O(TOKEN_NOVERCHK, "noverchk"),
          O(TOKEN_NOSIGCHK, "nosigchk"), O(TOKEN_FORCE, "force")}},
        {"/ c 0 download file=f.rom noverchk forcehcb ",
         DL,
         FLASH,
         {kCtrl0, kFile, kType0, O(TOKEN_NOVERCHK, "noverchk"), O(TOKEN_FORCE_HCB, "forcehcb")}},
        // The package form: no firmware type, its own sub-token.
        {"/ c 0 download file=f.rom Package ",
         DL,
         TOKEN_CPID_CTRL_FWPAKFLASH,
         {kCtrl0, kFile, O(TOKEN_PACKAGE, "Package")}},
        // Complete and component flash: the rule's sub-token replaces fwtype=2.
        {"/ c 0 download completeflash fileone=a.rom fwtype=2 filetwo=b.rom ",
         DL,
         TOKEN_CPID_COMPLETE_CTRL_FWFLASH,
         {kCtrl0, O(TOKEN_FILEPATHONE, "a.rom"), O(TOKEN_FWTYPE, "2"), O(TOKEN_FILEPATHTWO, "b.rom"), kType0,
          O(TOKEN_COMPLETEFLASH)}},
        {"/ c 0 download completeflash file=f.rom forcehcb ",
         DL,
         TOKEN_CPID_COMPLETE_CTRL_FWFLASH,
         {kCtrl0, kFile, kType0, O(TOKEN_COMPLETEFLASH), O(TOKEN_FORCE_HCB)}},
        {"/ c 0 download component fileone=a.rom filetwo=b.rom ",
         DL,
         TOKEN_CPID_COMPONENT_CTRL_FWFLASH,
         {kCtrl0, O(TOKEN_FILEPATHONE, "a.rom"), kType0, O(TOKEN_FILEPATHTWO, "b.rom"), kType0,
          O(TOKEN_COMPONENT)}},
        {"/ c 0 download file=f.rom locale=active ",
         DL,
         FLASH,
         {kCtrl0, kFile, O(TOKEN_ACTIVE, "active"), O(TOKEN_LOCALE, "active"), kType0}},
    };
}

TEST(NewGrammarMaintenance, ControllerFirmwareDownload) {
    expectAllParsed(ControllerFirmwareDownloadLines());
    // Flags are accepted in certain orders only: "resetnow nosigchk" is in the table above, and
    // its reverse is refused here. The first flag already completes the command, so the parser
    // wants $end and reports the second word as unexpected. A component word narrows the choice:
    // after bios, noreset is accepted and nosigchk is not.
    expectAllFailed({
        {"/ c 0 download file=f.rom nosigchk resetnow ",
         "syntax error, unexpected TOKEN_RESETNOW, expecting $end"},
        {"/ c 0 download file=f.rom noreset nosigchk ",
         "syntax error, unexpected TOKEN_NOSIGCHK, expecting $end"},
        {"/ c 0 download file=f.rom nosigchk noverchk resetnow ",
         "syntax error, unexpected TOKEN_RESETNOW, expecting $end"},
        // The locale comes before the firmware type only.
        {"/ c 0 download file=f.rom fwtype=1 locale=dual ",
         "syntax error, unexpected TOKEN_LOCALE, expecting $end"},
        {"/ c 0 download bios file=f.rom nosigchk ",
         "syntax error, unexpected TOKEN_NOSIGCHK, expecting $end"},
    });
}

// Words that only name the action leave no option: restart, shutdown and flasherase carry the
// controller alone, and so does transform, whose iHX word is not passed on. Deleting the preserved
// cache gives the drives, then force, then TOKEN_PRESERVED_CACHE, although force is typed last.
ACCEPTED_LINES(EraseRestartAndOthersLines) {
    // CTRLERASE covers the erase lines without a file. "erase all file=x.bin" keeps ERASE as its
    // command but changes to TOKEN_CPID_HX_CTRL_ERASE, and the file option then precedes
    // TOKEN_ALL.
    const unsigned ERASE = TOKEN_ERASE, CTRLERASE = TOKEN_CPID_CTRL_ERASE;
    // The word all is encoded by context: after erase it has an empty value, after flushcache it
    // is 299, and vall becomes a single drive option with the value 704 instead of a list of
    // numbers. "start flushcache" is reported as TOKEN_FLUSH, not TOKEN_START.
    return {
        {"/ c 0 erase nvsram ", ERASE, CTRLERASE, {kCtrl0, O(TOKEN_NVSRAM)}},
        {"/ c 0 erase fwbackup ", ERASE, CTRLERASE, {kCtrl0, O(TOKEN_FWBACKUP)}},
        {"/ c 0 erase perconfpage ", ERASE, CTRLERASE, {kCtrl0, O(TOKEN_PERCONFPAGE)}},
        {"/ c 0 erase mpb ", ERASE, CTRLERASE, {kCtrl0, O(TOKEN_MPB)}},
        {"/ c 0 erase bootservices ", ERASE, CTRLERASE, {kCtrl0, O(TOKEN_BOOTSERVICES)}},
        {"/ c 0 erase hxfw ", ERASE, CTRLERASE, {kCtrl0, O(TOKEN_HXFW)}},
        {"/ c 0 erase all ", ERASE, CTRLERASE, {kCtrl0, O(TOKEN_ALL)}},
        // excludemfg replaces the all option; a file moves it to the other processor.
        {"/ c 0 erase all excludemfg ", ERASE, CTRLERASE, {kCtrl0, O(TOKEN_EXCLUDEMFG)}},
        {"/ c 0 erase all file=x.bin ",
         ERASE,
         TOKEN_CPID_HX_CTRL_ERASE,
         {kCtrl0, O(TOKEN_FILEPATH, "x.bin"), O(TOKEN_ALL)}},
        {"/ c 0 erase all excludemfg file=x.bin ",
         ERASE,
         TOKEN_CPID_HX_CTRL_ERASE,
         {kCtrl0, O(TOKEN_FILEPATH, "x.bin"), O(TOKEN_EXCLUDEMFG)}},
        {"/ c 0 flasherase ", TOKEN_FLASHERASE, TOKEN_CPID_CTRL_FLASHERASE, {kCtrl0}},
        {"/ c 0 restart ", TOKEN_RESTART, TOKEN_CPID_CTRL_RESTART, {kCtrl0}},
        {"/ c 0 shutdown ", TOKEN_SHUTDOWN, TOKEN_CPID_CTRL_SHUTDOWN, {kCtrl0}},
        {"/ c 0 transform iHX ", TOKEN_TRANSFORM, TOKEN_CPID_CTRL_TRANSFORM, {kCtrl0}},
        {"/ c 0 set pcilinkspeed=3 ",
         TOKEN_SET,
         TOKEN_CPID_FACTORY_SET_PCILINKSPPED,
         {kCtrl0, O(TOKEN_PCI_SET_LINKSPEED, "3")}},
        {"/ c 0 show preservedcache ",
         TOKEN_SHOW,
         TOKEN_CPID_PRESERVED_CACHE,
         {kCtrl0, O(TOKEN_PRESERVED_CACHE)}},
        {"/ c 0/ v 1,2 delete preservedcache force ",
         TOKEN_DELETE,
         TOKEN_CPID_PRESERVED_CACHE,
         {kCtrl0, O(TOKEN_OBJ_VD, "1"), O(TOKEN_OBJ_VD, "2"), O(TOKEN_FORCE), O(TOKEN_PRESERVED_CACHE)}},
        {"/ c 0/ vall delete preservedcache ",
         TOKEN_DELETE,
         TOKEN_CPID_PRESERVED_CACHE,
         {kCtrl0, O(TOKEN_OBJ_VD, 704), O(TOKEN_PRESERVED_CACHE)}},
        {"/ c 0 flush ", TOKEN_FLUSH, TOKEN_CPID_FLUSH_CACHE, {kCtrl0}},
        {"/ c 0 flush cindrel ", TOKEN_FLUSH, TOKEN_CPID_FLUSH_CACHE, {kCtrl0, O(TOKEN_CINDREL, "cindrel")}},
        {"/ c 0 start flushcache all ", TOKEN_FLUSH, TOKEN_CPID_FLUSH_CACHE, {kCtrl0, O(TOKEN_ALL, 299)}},
    };
}

TEST(NewGrammarMaintenance, EraseRestartAndOthers) {
    expectAllParsed(EraseRestartAndOthersLines());
    // Once excludemfg has replaced all, the erase command is complete and a second all is refused.
    // A fractional link speed is scanned as TOKEN_DEC_NUMBER, so 1.5 is a syntax error and is not
    // cut down to 1.
    expectAllFailed({
        {"/ c 0 erase all excludemfg all ", "syntax error, unexpected TOKEN_ALL, expecting $end"},
        {"/ c 0 transform ", "syntax error, unexpected $end, expecting TOKEN_IHX"},
        {"/ c 0 set pcilinkspeed=1.5 ", "syntax error, unexpected TOKEN_DEC_NUMBER, expecting TOKEN_NUMBER"},
    });
}

ACCEPTED_LINES(MirrorsAndConnectorModesLines) {
    // MIRROR serves both add and split, and MUX both show and set, so the command token is needed
    // to tell the actions apart.
    const unsigned MIRROR = TOKEN_CPID_DG_MIRROR, MUX = TOKEN_CPID_CTRL_CONNECTORMODE;
    const std::string dgAll = O(TOKEN_OBJ_DG, 704), allModes = O(TOKEN_OBJ_CONNECTORMODE, 704);
    // A range is expanded before it reaches the options: "d 0-1" gives two entries, 0 and 1.
    // Connector modes are passed as the numbers 325, 326 and 327 and the typed word is lost,
    // unlike a download locale, which keeps its text.
    return {
        // The source number after src= travels under the source-path key.
        {"/ c 0/ d 1 add mirror src=3 ",
         TOKEN_ADD,
         MIRROR,
         {kCtrl0, O(TOKEN_OBJ_DG, "1"), O(TOKEN_SOURCE_PATH, "3")}},
        {"/ c 0/ d 1,2 add mirror src=3 force ",
         TOKEN_ADD,
         MIRROR,
         {kCtrl0, O(TOKEN_OBJ_DG, "1"), O(TOKEN_OBJ_DG, "2"), O(TOKEN_SOURCE_PATH, "3"), O(TOKEN_FORCE)}},
        {"/ c 0/ dall add mirror src=3 ", TOKEN_ADD, MIRROR, {kCtrl0, dgAll, O(TOKEN_SOURCE_PATH, "3")}},
        {"/ c 0/ dall add mirror src=3 force ",
         TOKEN_ADD,
         MIRROR,
         {kCtrl0, dgAll, O(TOKEN_SOURCE_PATH, "3"), O(TOKEN_FORCE)}},
        {"/ c 0/ d 0-1 split mirror ", TOKEN_SPLIT, MIRROR, {kCtrl0, O(TOKEN_OBJ_DG, 0), O(TOKEN_OBJ_DG, 1)}},
        {"/ c 0/ dall split mirror ", TOKEN_SPLIT, MIRROR, {kCtrl0, dgAll}},
        {"/ c 0/ m 0,1 show ",
         TOKEN_SHOW,
         MUX,
         {kCtrl0, O(TOKEN_OBJ_CONNECTORMODE, "0"), O(TOKEN_OBJ_CONNECTORMODE, "1")}},
        {"/ c 0/ mall show ", TOKEN_SHOW, MUX, {kCtrl0, allModes}},
        {"/ c 0/ m 2 set mode=internal ",
         TOKEN_SET,
         MUX,
         {kCtrl0, O(TOKEN_OBJ_CONNECTORMODE, "2"), O(TOKEN_MODE, 325)}},
        {"/ c 0/ m 2 set mode=External ",
         TOKEN_SET,
         MUX,
         {kCtrl0, O(TOKEN_OBJ_CONNECTORMODE, "2"), O(TOKEN_MODE, 326)}},
        // All connectors: the mode first, then the object option.
        {"/ c 0/ mall set mode=auto ", TOKEN_SET, MUX, {kCtrl0, O(TOKEN_MODE, 327), allModes}},
    };
}

TEST(NewGrammarMaintenance, MirrorsAndConnectorModes) {
    expectAllParsed(MirrorsAndConnectorModesLines());
    // One number out of range refuses the whole list: 256 fails although 1 is valid. The blank at
    // the end of that message belongs to the expected text. A mirror source must be a number,
    // although an enclosure download takes a path after the same src= word.
    expectAllFailed({
        {"/ c 0/ m 256,1 show ", "Invalid object range or count "},
        {"/ c 0/ d 1 add mirror src=x ", "syntax error, unexpected TOKEN_UNKNOWN, expecting TOKEN_NUMBER"},
    });
}
