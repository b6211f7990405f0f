// What new-syntax lines parse into: command token, sub-token, output options and
// every option in order, or the exact error text. Lines are written as the
// command core hands them over: normalised, ending in a blank.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GrammarCases.h"
#include "tests/support/Support.h"

namespace {

// Returns the numbers from 0 to count - 1 joined by commas, with no comma or blank at the end: 3
// gives "0,1,2". A count of zero or less gives an empty string.
std::string controllerList(int count) {
    std::string list;
    // The comma goes in front of each number but the first, where i is 0. The parentheses are
    // needed because + binds more tightly than the conditional operator.
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + std::to_string(i);
    return list;
}

} // namespace

// The numbers behind the options are the output settings: J gives 1, page gives 2 followed by 20,
// and page=30 gives 2 followed by 30. A log file is not one of them; it stays an ordinary option
// and gets a default name when none is typed.
ACCEPTED_LINES(ObjectNumbersAndOutputOptionsLines) {
    const unsigned SHOW = TOKEN_SHOW, ENCL = TOKEN_CPID_SHOW_ENCL_INFO;
    // A descending range is turned round, so "3-1" yields 1, 2, 3, but a list is not freed of
    // duplicates: "0,0" yields controller 0 twice. call and eall each yield a single option with
    // the value 704. A line without a command still parses and reports 0xFFFF with sub-token 0, so
    // a successful parse does not mean there is a command to run.
    return {
        {"/ c 0/ e 252,253 show status extended ",
         SHOW,
         ENCL,
         {kCtrl0, O(TOKEN_OBJ_ENCLOSURE, "252"), O(TOKEN_OBJ_ENCLOSURE, "253"), O(TOKEN_STATUS),
          O(TOKEN_EXTENDED)}},
        {"/ call/ eall show all ",
         SHOW,
         ENCL,
         {O(TOKEN_OBJ_CONTROLLER, 704), O(TOKEN_OBJ_ENCLOSURE, 704), O(TOKEN_ALL)}},
        {"/ c 0,2/ e 1 show ",
         SHOW,
         ENCL,
         {kCtrl0, O(TOKEN_OBJ_CONTROLLER, "2"), O(TOKEN_OBJ_ENCLOSURE, "1")}},
        {"/ c 3-1/ e 0-1 show phyerrorcounters ",
         SHOW,
         ENCL,
         {O(TOKEN_OBJ_CONTROLLER, "1"), O(TOKEN_OBJ_CONTROLLER, "2"), O(TOKEN_OBJ_CONTROLLER, "3"),
          O(TOKEN_OBJ_ENCLOSURE, "0"), O(TOKEN_OBJ_ENCLOSURE, "1"), O(TOKEN_PHY_ERROR_COUNTERS)}},
        {"/ c 0,0/ e 5 show status ",
         SHOW,
         ENCL,
         {kCtrl0, kCtrl0, O(TOKEN_OBJ_ENCLOSURE, "5"), O(TOKEN_STATUS)}},
        // Output options end the line.
        {"/ c 0/ e 0 show J ", SHOW, ENCL, {kCtrl0, O(TOKEN_OBJ_ENCLOSURE, "0")}, 1},
        {"/ c 0/ e 0 show page ", SHOW, ENCL, {kCtrl0, O(TOKEN_OBJ_ENCLOSURE, "0")}, 2, 20},
        {"/ c 0/ e 0 show page=30 ", SHOW, ENCL, {kCtrl0, O(TOKEN_OBJ_ENCLOSURE, "0")}, 2, 30},
        {"/ c 0/ e 0 show logfile ",
         SHOW,
         ENCL,
         {kCtrl0, O(TOKEN_OBJ_ENCLOSURE, "0"), O(TOKEN_LOG_FILE, "Kelsas.log")}},
        {"/ c 0/ e 0 show logfile=out.txt ",
         SHOW,
         ENCL,
         {kCtrl0, O(TOKEN_OBJ_ENCLOSURE, "0"), O(TOKEN_LOG_FILE, "out.txt")}},
        {"/ c 0/ e 0 show hxonly J ", SHOW, ENCL, {kCtrl0, O(TOKEN_OBJ_ENCLOSURE, "0"), O(TOKEN_HXONLY)}, 1},
        // A line without a command: only output options or the HXONLY word.
        {"page ", 0xFFFF, 0, {}, 2, 20},
        {"hxonly ", 0xFFFF, 0, {O(TOKEN_HXONLY)}},
        {"", 0xFFFF, 0, {}},
    };
}

TEST(NewGrammarFrame, ObjectNumbersAndOutputOptions) {
    expectAllParsed(ObjectNumbersAndOutputOptionsLines());
}

// The typed verb does not settle the command token: "get" with bios, mpb or nvdata goes under
// TOKEN_SET, with flash, vpd or sbr under TOKEN_GET, and "show vpd" under TOKEN_GET as well.
// persistentpage leaves no option and is known by its sub-token alone, whereas bios, vpd and sbr
// add one behind the file.
ACCEPTED_LINES(EnclosureFirmwareImagesVpdAndSbrLines) {
    // In the two-file form a type belongs to the file named before it. "fileone=a.bin
    // filetwo=b.bin fwtype=2" gives 0 for a.bin and 2 for b.bin; with fwtype=3 right behind
    // fileone the types are 3 and 0. A region is typed before the file but arrives as the last
    // option.
    return {
        {"/ c 0/ e 1,2 download src=/tmp/enc.fw forceactivate mode=5 ",
         TOKEN_DOWNLOAD,
         TOKEN_CPID_PD_FW_DOWNLOAD,
         {kCtrl0, O(TOKEN_OBJ_ENCLOSURE, "1"), O(TOKEN_OBJ_ENCLOSURE, "2"),
          O(TOKEN_SOURCE_PATH, "/tmp/enc.fw"), O(TOKEN_FORCEACTIVATE), O(TOKEN_MODE, "5")}},
        {"/ c 0 set persistentpage file=/tmp/p.bin ",
         TOKEN_SET,
         TOKEN_CPID_SET_PERSISTENTPAGE,
         {kCtrl0, O(TOKEN_FILEPATH, "/tmp/p.bin")}},
        // Getting an image travels under the command token of set.
        {"/ c 0 get bios file=b.rom ",
         TOKEN_SET,
         TOKEN_CPID_GET_IMAGE,
         {kCtrl0, O(TOKEN_FILEPATH, "b.rom"), O(TOKEN_BIOS)}},
        {"/ c 0 get mpb file=m.bin ",
         TOKEN_SET,
         TOKEN_CPID_GET_IMAGE,
         {kCtrl0, O(TOKEN_FILEPATH, "m.bin"), O(TOKEN_MPB)}},
        // Firmware type 2 selects the energy-pack processor, but the image rule sets
        // its own sub-token afterwards.
        {"/ c 0 get flash fileone=a.bin filetwo=b.bin fwtype=2 ",
         TOKEN_GET,
         TOKEN_CPID_GET_NON_OP_IMAGE,
         {kCtrl0, O(TOKEN_FILEPATHONE, "a.bin"), O(TOKEN_FWTYPE, "0"), O(TOKEN_FILEPATHTWO, "b.bin"),
          O(TOKEN_FWTYPE, "2"), O(TOKEN_FLASH)}},
        {"/ c 0 get flash fileone=a.bin fwtype=3 filetwo=b.bin ",
         TOKEN_GET,
         TOKEN_CPID_GET_NON_OP_IMAGE,
         {kCtrl0, O(TOKEN_FILEPATHONE, "a.bin"), O(TOKEN_FWTYPE, "3"), O(TOKEN_FILEPATHTWO, "b.bin"),
          O(TOKEN_FWTYPE, "0"), O(TOKEN_FLASH)}},
        {"/ c 0 show vpd ", TOKEN_GET, TOKEN_CPID_SHOW_IT_VPD, {kCtrl0, O(TOKEN_VPD)}},
        {"/ c 0 get vpd file=v.txt ",
         TOKEN_GET,
         TOKEN_CPID_GET_VPD,
         {kCtrl0, O(TOKEN_FILEPATH, "v.txt"), O(TOKEN_VPD)}},
        {"/ c 0 set vpd region=2 file=v.txt ",
         TOKEN_SET,
         TOKEN_CPID_SET_VPD,
         {kCtrl0, O(TOKEN_FILEPATH, "v.txt"), O(TOKEN_VPD), O(TOKEN_REGION, "2")}},
        {"/ c 0 get vpd region=1 file=v.txt ",
         TOKEN_GET,
         TOKEN_CPID_GET_VPD,
         {kCtrl0, O(TOKEN_FILEPATH, "v.txt"), O(TOKEN_VPD), O(TOKEN_REGION, "1")}},
        {"/ c 0 get sbr secondary file=s.bin ",
         TOKEN_GET,
         TOKEN_CPID_GET_SBR,
         {kCtrl0, O(TOKEN_FILEPATH, "s.bin"), O(TOKEN_SBR), O(TOKEN_SECONDARY)}},
        {"/ c 0 start flush ", TOKEN_FLUSH, TOKEN_CPID_FLUSH_CACHE, {kCtrl0}},
        {"/ c 0 flushcache all ", TOKEN_FLUSH, TOKEN_CPID_FLUSH_CACHE, {kCtrl0, O(TOKEN_ALL, 299)}},
        {"/ c 0 get nvdata file=nv.bin ",
         TOKEN_SET,
         TOKEN_CPID_GET_IMAGE,
         {kCtrl0, O(TOKEN_FILEPATH, "nv.bin"), O(TOKEN_NVDATA)}},
        {"/ c 0 get sbr primary file=s.bin ",
         TOKEN_GET,
         TOKEN_CPID_GET_SBR,
         {kCtrl0, O(TOKEN_FILEPATH, "s.bin"), O(TOKEN_SBR), O(TOKEN_PRIMARY)}},
    };
}

TEST(NewGrammarFrame, EnclosureFirmwareImagesVpdAndSbr) {
    expectAllParsed(EnclosureFirmwareImagesVpdAndSbrLines());
}

// The texts have Bison's form, and the tokens they name depend on the state the generated parser
// is in when it stops. A grammar change that still accepts the same lines can therefore alter
// these strings.
TEST(NewGrammarFrame, SyntaxErrorTexts) {
    const Failed cases[] = {
        {"foo ", "syntax error, unexpected TOKEN_UNKNOWN, expecting $end"},
        {"/ c 0 ", "syntax error, unexpected $end, expecting TOKEN_FLUSH"},
        // The whole command is reduced before the unknown word is found.
        {"/ c 0 show freespace foo ", "syntax error, unexpected TOKEN_UNKNOWN, expecting $end"},
        // ENBLAUTO scans to 256, the parser's error token.
        {"/ c 0 show freespace enblauto ", "syntax error, unexpected error, expecting $end"},
        // A code the new grammar does not declare.
        {"/ c 0 add vd r1 drives=[252:1] ", "syntax error, unexpected $undefined, expecting TOKEN_NUMBER or "
                                            "TOKEN_RANGE_OF_NUMBERS or TOKEN_OBJ_DG"},
        // More than four expected tokens are not named.
        {"/ c 0/ foo ", "syntax error, unexpected TOKEN_UNKNOWN"},
        // Default reductions: the empty option list and the whole command are
        // reduced before the error is found.
        {"/ c 0 add vd r1 drives=252:0 foo ", "syntax error, unexpected TOKEN_UNKNOWN, expecting $end"},
        // A legacy command word in new syntax: the first word is unknown after the
        // legacy pass recognised it.
        {"AdpAllInfo ", "syntax error, unexpected TOKEN_UNKNOWN, expecting $end"},
    };
    for (const Failed& c : cases)
        expectFailed(c);
}

TEST(NewGrammarFrame, ObjectNumberChecks) {
    // The blank at the end of a message is significant. "0-300" and "250-260" start within the
    // limit and cross it, and their text has no blank; "256", "300-301" and "1,300" get the text
    // with one. Controllers and enclosures behave alike in this.
    const Failed cases[] = {
        {"/ c 256/ e 0 show ", "Invalid object range or count "},
        {"/ c 300-301/ e 0 show ", "Invalid object range or count "},
        {"/ c 0-300/ e 0 show ", "Invalid object range or count"},
        {"/ c 0/ e 256 show ", "Invalid object range or count "},
        {"/ c 0/ e 250-260 show ", "Invalid object range or count"},
        {"/ c 0/ e 1,300 download src=f ", "Invalid object range or count "},
    };
    for (const Failed& c : cases)
        expectFailed(c);
    // The options appended before a failed check stay in the command.
    ProbeParse range = probeParse("/ c 0-300/ e 0 show ");
    // Expansion of 0-300 stops after 255, which leaves the 256 entries 0 to 255.
    EXPECT_EQ(range.options.size(), 256u);
    // The last entry is still a controller: parsing ended inside the range, so "e 0" added
    // nothing.
    EXPECT_EQ(range.options.back(), O(TOKEN_OBJ_CONTROLLER, "255"));
    ProbeParse pair = probeParse("/ c 300-301/ e 0 show ");
    // Both numbers of 300-301 are appended first and refused afterwards. A failed parse can
    // therefore hold numbers above 255, and its options must not be used as checked object
    // numbers.
    EXPECT_EQ(pair.options,
              (std::vector<std::string>{O(TOKEN_OBJ_CONTROLLER, "300"), O(TOKEN_OBJ_CONTROLLER, "301")}));
}

// The numbers stay on the stack until the list ends, so the stack depth limits how long a list can
// be, not just the highest number allowed. 98 numbers take 196 entries and leave 4 for the rest of
// the line; 99 take 198 and leave 2, which is not enough.
TEST(NewGrammarFrame, ControllerListFillsTheParserStack) {
    // Two stack entries per number: 98 numbers fit into the 200 entries, 99 do not.
    ProbeParse fits = probeParse("/ c " + controllerList(98) + " show freespace ");
    // The pass has to be checked as well as the option count, because a failed parse also keeps
    // the options it had appended.
    EXPECT_EQ(fits.pass, "new");
    // One option per controller; "show freespace" adds none of its own.
    EXPECT_EQ(fits.options.size(), 98u);
    // The 99 numbers run from 0 to 98 and are all within range, so the refusal comes from the
    // stack and not from the object check, which has another text.
    expectFailed({"/ c " + controllerList(99) + " show freespace ", "memory exhausted"});
}

// Each drives= list ends with a TOKEN_DG option holding the number of drives in it, and a spares
// list ends with TOKEN_HOTSPARE in the same way. "252:0-2,5,8:1,d:7" counts 3 + 1 + 1 + 1 = 6. Two
// drives= words give two groups, each closed by its own 2, while drives=all gives one drive option
// of 704 and the count 0. The count comes after its drives, so a reader has to collect them first.
ACCEPTED_LINES(AddVirtualDrivesLines) {
    // Every row has this pair, the each, cc and cindrel variants included; those are told apart by
    // the option in front of the RAID type.
    const unsigned ADD = TOKEN_ADD, ADDVD = TOKEN_CPID_ADD_VD;
    // A drive is a slot option followed by its enclosure option, the reverse of the typed "252:0".
    const std::string pd0 = O(TOKEN_OBJ_PD, "0"), pd1 = O(TOKEN_OBJ_PD, "1"), pd2 = O(TOKEN_OBJ_PD, "2");
    // The enclosure is repeated for each slot, so "252:0,1" gives four options. It stays current
    // within a list: in "252:0-2,5,8:1,d:7" slot 5 still gets 252, slot 1 gets 8, and d:7 gets
    // 65535.
    const std::string e252 = O(TOKEN_OBJ_ENCLOSURE, "252");
    // One GB is 2097152 sectors, so 1.5GB gives 3145728, and 1.1GB gives 2306867.2, cut to
    // 2306867. Terabyte sizes need 64 bits: 2.25TB is 4831838208. Empty entries in size and name
    // lists are dropped, size=all and a bare size= add no option, and remaining is passed on in
    // capitals. The pdcache words and vq=max become numbers, whereas cache policies keep their
    // typed spelling, as WB and ra show.
    return {
        {"/ c 0 add vd r1 drives=252:0,1 spares=252:2 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "1"), pd0, e252, pd1, e252, O(TOKEN_DG, "2"), pd2, e252,
          O(TOKEN_HOTSPARE, "1")}},
        // Ranges run upwards; a slot without enclosure takes the current one, 65535 at first.
        {"/ c 0 add vd r5 drives=252:4-2 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "5"), pd2, e252, O(TOKEN_OBJ_PD, "3"), e252, O(TOKEN_OBJ_PD, "4"), e252,
          O(TOKEN_DG, "3")}},
        {"/ c 0 add vd r0 drives=3 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "0"), O(TOKEN_OBJ_PD, "3"), O(TOKEN_OBJ_ENCLOSURE, "65535"),
          O(TOKEN_DG, "1")}},
        {"/ c 0 add vd r1 drives=252:0-2,5,8:1,d:7 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "1"), pd0, e252, pd1, e252, pd2, e252, O(TOKEN_OBJ_PD, "5"), e252, pd1,
          O(TOKEN_OBJ_ENCLOSURE, "8"), O(TOKEN_OBJ_PD, "7"), O(TOKEN_OBJ_ENCLOSURE, "65535"),
          O(TOKEN_DG, "6")}},
        {"/ c 0 add vd r10 drives=252:0-1 drives=252:2-3 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "10"), pd0, e252, pd1, e252, O(TOKEN_DG, "2"), pd2, e252,
          O(TOKEN_OBJ_PD, "3"), e252, O(TOKEN_DG, "2")}},
        // Sizes in 512-byte sectors: MB without a unit, fractions in thousandths.
        {"/ c 0 add vd type=raid1 size=1.5GB,2.25TB,100,2MB,1.10GB,1.1GB name=a,,b drives=252:0,1 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "1"), O(TOKEN_SIZE, 3145728), O(TOKEN_SIZE, 4831838208LL),
          O(TOKEN_SIZE, 204800), O(TOKEN_SIZE, 4096), O(TOKEN_SIZE, 2306867), O(TOKEN_SIZE, 2306867),
          O(TOKEN_NAME, "a"), O(TOKEN_NAME, "b"), pd0, e252, pd1, e252, O(TOKEN_DG, "2")}},
        {"/ c 0 add vd r1 size=remaining name=a,b,c drives=252:0,1 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "1"), O(TOKEN_SIZE, "REMAINING"), O(TOKEN_NAME, "a"), O(TOKEN_NAME, "b"),
          O(TOKEN_NAME, "c"), pd0, e252, pd1, e252, O(TOKEN_DG, "2")}},
        {"/ c 0 add vd r1 size=all drives=252:0 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "1"), pd0, e252, O(TOKEN_DG, "1")}},
        {"/ c 0 add vd r1 size= drives=252:0 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "1"), pd0, e252, O(TOKEN_DG, "1")}},
        {"/ c 0 add vd r1 size=,2GB drives=252:0 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "1"), O(TOKEN_SIZE, 4194304), pd0, e252, O(TOKEN_DG, "1")}},
        {"/ c 0 add vd r1 size=1.25TB drives=252:0 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "1"), O(TOKEN_SIZE, 2684354560LL), pd0, e252, O(TOKEN_DG, "1")}},
        // The level as typed; options in any order, each as written.
        {"/ c 0 add vd raid00 drives=252:0 pdcache=on WB ra strip=64 force ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "00"), pd0, e252, O(TOKEN_DG, "1"), O(TOKEN_PDCACHE, 639),
          O(TOKEN_WB, "WB"), O(TOKEN_RA, "ra"), O(TOKEN_STRPSZ, "64"), O(TOKEN_FORCE, "force")}},
        {"/ c 0 add vd r1 drives=252:0,1 pdperarray=2 aftervd=3 cbsize=1 cbmode=2 emulationtype=1 vq=max "
         "exclusiveaccess "
         "pdcache=default awb unmap ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "1"), pd0, e252, pd1, e252, O(TOKEN_DG, "2"), O(TOKEN_PD_PER_ARRAY, "2"),
          O(TOKEN_AFTERLD, "3"), O(TOKEN_CACHEBYPASSSIZE, "1"), O(TOKEN_CACHEBYPASSMODE, "2"),
          O(TOKEN_EMULATION_TYPE, "1"), O(TOKEN_VQ, 418), O(TOKEN_NONSHARED, "exclusiveaccess"),
          O(TOKEN_PDCACHE, 421), O(TOKEN_AWB, "awb"), O(TOKEN_UNMAP, "unmap")}},
        // One RAID 0 drive per drive, with or without lists.
        {"/ c 0 add vd each r0 ", ADD, ADDVD, {kCtrl0, O(TOKEN_EACH, "each"), O(TOKEN_RAID_TYPE, "0")}},
        {"/ c 0 add vd each r0 drives=all wt ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_EACH, "each"), O(TOKEN_RAID_TYPE, "0"), O(TOKEN_OBJ_PD, 704), O(TOKEN_DG, "0"),
          O(TOKEN_WT, "wt")}},
        // SSD-cache drives: a write policy and the drives they serve.
        {"/ c 0 add vd cc r1 drives=252:0,1 wb assignvds=0,1 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_CINDREL, "cc"), O(TOKEN_RAID_TYPE, "1"), pd0, e252, pd1, e252, O(TOKEN_DG, "2"),
          O(TOKEN_WB, "wb"), O(TOKEN_OBJ_VD, "0"), O(TOKEN_OBJ_VD, "1"), O(TOKEN_ASSIGNVD, "assignvds")}},
        // The short and singular spellings: sz, names, drive, hsp.
        {"/ c 0 add vd r5 sz=10GB names=a drive=252:0-2 strpsz=256 afterld=1 hsp=252:3 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "5"), O(TOKEN_SIZE, 20971520), O(TOKEN_NAME, "a"), pd0, e252, pd1, e252,
          pd2, e252, O(TOKEN_DG, "3"), O(TOKEN_STRPSZ, "256"), O(TOKEN_AFTERLD, "1"), O(TOKEN_OBJ_PD, "3"),
          e252, O(TOKEN_HOTSPARE, "1")}},
        {"/ c 0 add vd r1 drives=252:0,1 secure sed cachevd cachebypasssize=64 cachebypassmode=1 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_RAID_TYPE, "1"), pd0, e252, pd1, e252, O(TOKEN_DG, "2"), O(TOKEN_SECURE, "secure"),
          O(TOKEN_SED, "sed"), O(TOKEN_CACHEVD, "cachevd"), O(TOKEN_CACHEBYPASSSIZE, "64"),
          O(TOKEN_CACHEBYPASSMODE, "1")}},
        {"/ c 0 add vd cindrel r1 drives=252:4,5 wb assignvd=0 ",
         ADD,
         ADDVD,
         {kCtrl0, O(TOKEN_CINDREL, "cindrel"), O(TOKEN_RAID_TYPE, "1"), O(TOKEN_OBJ_PD, "4"), e252,
          O(TOKEN_OBJ_PD, "5"), e252, O(TOKEN_DG, "2"), O(TOKEN_WB, "wb"), O(TOKEN_OBJ_VD, "0"),
          O(TOKEN_ASSIGNVD, "assignvd")}},
    };
}

TEST(NewGrammarConfig, AddVirtualDrives) {
    expectAllParsed(AddVirtualDrivesLines());
}

// Deleting drives reports TOKEN_DEL even when delete is spelled out, whereas "delete config"
// reports TOKEN_DELETE; both share TOKEN_CPID_DEL_VD. Code that looks at the sub-token alone
// cannot tell a drive from the whole configuration and needs the command token or TOKEN_CONFIG.
ACCEPTED_LINES(DeleteExpandAndShowLines) {
    // Expansion travels under TOKEN_ADD. A size without a unit is in MB here too: 512 gives 512 *
    // 2048 = 1048576 sectors. expandarray is typed last but arrives before the drive and the size.
    return {
        {"/ c 0/ vall delete force ",
         TOKEN_DEL,
         TOKEN_CPID_DEL_VD,
         {kCtrl0, O(TOKEN_OBJ_VD, 704), O(TOKEN_FORCE, "force")}},
        {"/ c 0/ v 0 del ", TOKEN_DEL, TOKEN_CPID_DEL_VD, {kCtrl0, O(TOKEN_OBJ_VD, "0")}},
        {"/ c 0/ v 1,255 delete discardcache cindrel ",
         TOKEN_DEL,
         TOKEN_CPID_DEL_VD,
         {kCtrl0, O(TOKEN_OBJ_VD, "1"), O(TOKEN_OBJ_VD, "255"), O(TOKEN_DISCARDCACHE, "discardcache"),
          O(TOKEN_CINDREL, "cindrel")}},
        {"/ c 0 delete config ", TOKEN_DELETE, TOKEN_CPID_DEL_VD, {kCtrl0, O(TOKEN_CONFIG)}},
        {"/ c 0 delete config forcehcb ",
         TOKEN_DELETE,
         TOKEN_CPID_DEL_VD,
         {kCtrl0, O(TOKEN_FORCE_HCB, "forcehcb"), O(TOKEN_CONFIG)}},
        {"/ c 0/ v 0 expand size=10GB ",
         TOKEN_ADD,
         TOKEN_CPID_VD_EXPANSION,
         {kCtrl0, O(TOKEN_OBJ_VD, "0"), O(TOKEN_SIZE, 20971520)}},
        {"/ c 0/ vall expand size=512 expandarray ",
         TOKEN_ADD,
         TOKEN_CPID_VD_EXPANSION,
         {kCtrl0, O(TOKEN_EXPANDARRAY, 748), O(TOKEN_OBJ_VD, 704), O(TOKEN_SIZE, 1048576)}},
        {"/ c 0/ dall show all ",
         TOKEN_SHOW,
         TOKEN_CPID_SHOW_DG,
         {kCtrl0, O(TOKEN_OBJ_DG, 704), O(TOKEN_ALL, 299)}},
        {"/ c 0/ d 0,2-3 show mirror cc ",
         TOKEN_SHOW,
         TOKEN_CPID_SHOW_DG,
         {kCtrl0, O(TOKEN_OBJ_DG, "0"), O(TOKEN_OBJ_DG, "2"), O(TOKEN_OBJ_DG, "3"), O(TOKEN_MIRROR, 536),
          O(TOKEN_CINDREL, "cc")}},
        {"/ c 1 show freespace ", TOKEN_SHOW, TOKEN_CPID_SHOW_FREESPACE, {O(TOKEN_OBJ_CONTROLLER, "1")}},
    };
}

TEST(NewGrammarConfig, DeleteExpandAndShow) {
    expectAllParsed(DeleteExpandAndShowLines());
    // A range of virtual drives is counted, not tested number by number.
    ProbeParse range = probeParse("/ c 0/ v 250-260 del ");
    EXPECT_EQ(range.pass, "new");
    // The controller and the 11 numbers 250 to 260 make 12, so 256 to 260 get through in a range,
    // while the list "1,256" is refused.
    EXPECT_EQ(range.options.size(), 12u);
}

TEST(NewGrammarConfig, Refusals) {
    // Drive 255 is refused alone but accepted in the list "1,255" of the table above, so the two
    // forms have different limits. The refused sizes name TOKEN_DRIVES because size= may stand
    // empty: when no valid size follows, the parser moves on and wants the drives.
    const Failed cases[] = {
        {"/ c 0/ v 255 del ", "Invalid object range or count "},
        {"/ c 0/ v 1,256 del ", "Invalid object range or count "},
        {"/ c 0 add vd r1 drives=252:0-255 ", "Invalid object range or count "},
        // Sizes whose whole part does not fit in 31 bits are no sizes.
        {"/ c 0 add vd r1 size=2147483648.5GB drives=252:0 ",
         "syntax error, unexpected TOKEN_UNKNOWN, expecting TOKEN_DRIVES"},
        {"/ c 0 add vd r1 size=3000000000 drives=252:0 ",
         "syntax error, unexpected TOKEN_UNKNOWN, expecting TOKEN_DRIVES"},
        {"/ c 0 add vd r1 size=-5 drives=252:0 ",
         "syntax error, unexpected TOKEN_NEGATIVE_NUMBER, expecting TOKEN_DRIVES"},
        // The level, sizes, names and drives come in this order.
        {"/ c 0 add vd r1 name=x size=10 drives=252:0 ",
         "syntax error, unexpected TOKEN_SIZE, expecting TOKEN_DRIVES"},
        {"/ c 0 add vd r1 ", "syntax error, unexpected $end, expecting TOKEN_DRIVES"},
        {"/ c 0 add vd ",
         "syntax error, unexpected $end, expecting TOKEN_RAID or TOKEN_RAID_TYPE or TOKEN_RAID_STR"},
    };
    for (const Failed& c : cases)
        expectFailed(c);
    ProbeParse full = probeParse("/ c 0 add vd r1 drives=252:0-255 ");
    // The controller and the RAID type make 2, and each of the 256 slots adds itself and its
    // enclosure, 514 in all. No TOKEN_DG count is among them, so the refusal comes after the slots
    // are appended and before the list is closed.
    EXPECT_EQ(full.options.size(), 2u + 2u * 256u);
}

// Runs the probe with a debug level set, then reads its log back. Keys are given in both syntaxes.
// The parser has to keep a key's value while the log must not show it, so the token list is
// checked as well as the log.
TEST(NewGrammarSecrets, KeysNeverReachTheDebugLog) {
    support::TempFolder folder("grammar-secrets");
    // ASSERT ends the test at once; without the folder the settings file and the log would have no
    // place to go.
    ASSERT_TRUE(folder.ok());
    const char* directory = folder.dir().c_str();
    std::string settings = std::string(directory) + "/riduvodedav.ini";
    // The settings have to exist before the first probe runs, since the probes are given this
    // directory.
    FILE* file = std::fopen(settings.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("DEBUGLEVEL=4\n", file);
    // Closing writes out the buffered line, so the probes find the complete setting.
    std::fclose(file);
    // The output of these two runs is not looked at; they matter for what they leave in the log.
    for (const char* line : {"/ c 0 show freespace securitykey=S3cr3tK3y ",
                             "/ c 0 set vpd file=v.bin passphrase=Pa55Phrase keyid=K3yId "})
        runProbe({"parse", line}, directory);
    // The values reach the token list unchanged ...
    std::string legacy = runProbe({"parse", "-CfgForeign -Scan -SecurityKey LegacyK3y -a0 "}, directory);
    // This shows that the legacy key was really scanned. If the parser lost it early, its absence
    // from the log would prove nothing.
    EXPECT_NE(legacy.find("list 342:LegacyK3y"), std::string::npos);
    // ... and the log, which records the parse, none of them.
    std::string logName = std::string(directory) + "/kelvane.log";
    // Stays empty when the log cannot be opened, which makes the search for parseCommandLine below
    // fail.
    std::string log;
    if (FILE* in = std::fopen(logName.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        // fread does not end the buffer with a null character and the last block is usually
        // shorter, so the byte count decides how much is appended.
        while ((got = std::fread(buffer, 1, sizeof(buffer), in)) > 0)
            log.append(buffer, got);
        std::fclose(in);
    }
    // Confirms that the log was written and covers the parsing. Without this check an empty log
    // would pass the search for the keys below.
    EXPECT_NE(log.find("parseCommandLine"), std::string::npos);
    // Covers the key, passphrase and key id of the new syntax and the legacy key; on a failure the
    // message names the value that was found.
    for (const char* secret : {"S3cr3tK3y", "Pa55Phrase", "K3yId", "LegacyK3y"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    // rmdir removes only an empty directory, so the log and the settings file go first.
    std::remove(logName.c_str());
    std::remove(settings.c_str());
    rmdir(directory);
}
