// Controller operations of the new syntax: patrol read, diagnostics, factory data,
// host-bus-adapter properties, out-of-band management, schedules, PHYs and lanes.
#include "GrammarCases.h"

// Options are compared as an ordered list, so each row gives them in the order the grammar emits
// them, which is often not the order typed. In the diagnostics lines the settings come before
// their word: start diag duration=60 type=2 gives the duration, the type and then TOKEN_DIAG. The
// set factory lines go the other way, with TOKEN_FACTORY straight after the controller and the
// file last. A new row must follow the emitted order.
ACCEPTED_LINES(PatrolReadDiagnosticsAndFactoryLines) {
    // O without a value gives the key and a bare colon, which is not equal to a value of 0. The
    // patrol read lines share this one option, so their command and sub-token alone tell start,
    // stop, resume and pause apart; abort gives the same result as stop.
    const std::string pr = O(TOKEN_PATROLREAD), file = O(TOKEN_FILEPATH, "fac.bin");
    // Rows stop after the options, which leaves output at 2 and page at 0. Both defaults are
    // compared as well.
    return {
        {"/ c 0 start patrolread ", TOKEN_START, TOKEN_CPID_CTRL_START, {kCtrl0, pr}},
        {"/ c 0 stop patrolread ", TOKEN_STOP, TOKEN_CPID_CTRL_STOP, {kCtrl0, pr}},
        {"/ c 0 stop flushcache cindrel ",
         TOKEN_STOP,
         TOKEN_CPID_FLUSH_CACHE,
         {kCtrl0, O(TOKEN_CINDREL, "cindrel"), O(TOKEN_FLUSH)}},
        {"/ c 0 resume patrolread ", TOKEN_RESUME, TOKEN_CPID_CTRL_RESUME, {kCtrl0, pr}},
        {"/ c 0 pause pr ", TOKEN_PAUSE, TOKEN_CPID_CTRL_SUSPEND, {kCtrl0, pr}},
        {"/ c 0 start diag ", TOKEN_START, TOKEN_CPID_CTRL_START_DIAG, {kCtrl0, O(TOKEN_DIAG)}},
        {"/ c 0 start diag duration=60 type=2 ",
         TOKEN_START,
         TOKEN_CPID_CTRL_START_DIAG,
         {kCtrl0, O(TOKEN_DURATION, "60"), O(TOKEN_RAID_TYPE, "2"), O(TOKEN_DIAG)}},
        {"/ c 0 start diag type=1 ",
         TOKEN_START,
         TOKEN_CPID_CTRL_START_DIAG,
         {kCtrl0, O(TOKEN_RAID_TYPE, "1"), O(TOKEN_DIAG)}},
        {"/ c 0 set factory defaults ",
         TOKEN_SET,
         TOKEN_CPID_SET_FACTORY_DEFAULTS,
         {kCtrl0, O(TOKEN_FACTORY), O(TOKEN_DEFAULTS)}},
        {"/ c 0 set factory file=fac.bin ",
         TOKEN_SET,
         TOKEN_CPID_SET_FACTORY_SETTINGS,
         {kCtrl0, O(TOKEN_FACTORY), file}},
        {"/ c 0 set factory pcidata file=fac.bin ",
         TOKEN_SET,
         TOKEN_CPID_SET_FACTORY_SETTINGS,
         {kCtrl0, O(TOKEN_FACTORY), O(TOKEN_SETPCIDATA), file}},
        {"/ c 0 set factory mfgdata file=fac.bin ",
         TOKEN_SET,
         TOKEN_CPID_SET_FACTORY_SETTINGS,
         {kCtrl0, O(TOKEN_FACTORY), O(TOKEN_SETMFGDATA), file}},
        {"/ c 0 set factory sasaddress file=fac.bin ",
         TOKEN_SET,
         TOKEN_CPID_SET_FACTORY_SETTINGS,
         {kCtrl0, O(TOKEN_FACTORY), O(TOKEN_SASADDRESS), file}},
        // compare factory travels under the command token of set.
        {"/ c 0 compare factory file=fac.bin ",
         TOKEN_SET,
         TOKEN_CPID_SET_FACTORY_SETTINGS,
         {kCtrl0, file, O(TOKEN_COMPARE)}},
        {"/ c 0 set sasaddress=0x5000ABCD ",
         TOKEN_SET,
         TOKEN_CPID_SET_SASADDRESS,
         {kCtrl0, O(TOKEN_SASADDRESS, "0x5000ABCD")}},
        {"/ c 0 set memscrubpattern=3 force ",
         TOKEN_SET,
         TOKEN_CPID_CTRL_MEM_SCRUB,
         {kCtrl0, O(TOKEN_FORCE), O(TOKEN_MEMSCRUBPATTERN, "3")}},
        {"/ c 0 show memscrubpatterns ",
         TOKEN_SHOW,
         TOKEN_CPID_CTRL_MEM_SCRUB,
         {kCtrl0, O(TOKEN_MEMSCRUBPATTERNS)}},
        {"/ c 0 show alilog ", TOKEN_SHOW, TOKEN_CPID_CTRL_JQ_ALILOG, {kCtrl0, O(TOKEN_JQ_ALILOG)}},
        {"/ c 0 abort patrolread ", TOKEN_STOP, TOKEN_CPID_CTRL_STOP, {kCtrl0, pr}},
        // The factory data to write: one word, mfcdata and setmfcdata alike.
        {"/ c 0 set factory setmfgdata file=fac.bin ",
         TOKEN_SET,
         TOKEN_CPID_SET_FACTORY_SETTINGS,
         {kCtrl0, O(TOKEN_FACTORY), O(TOKEN_SETMFGDATA), file}},
        {"/ c 0 set factory setpcidata file=fac.bin ",
         TOKEN_SET,
         TOKEN_CPID_SET_FACTORY_SETTINGS,
         {kCtrl0, O(TOKEN_FACTORY), O(TOKEN_SETPCIDATA), file}},
        {"/ c 0 set factory setmfcdata file=fac.bin ",
         TOKEN_SET,
         TOKEN_CPID_SET_FACTORY_SETTINGS,
         {kCtrl0, O(TOKEN_FACTORY), O(TOKEN_SETMFCDATA), file}},
        {"/ c 0 set factory mfcdata file=fac.bin ",
         TOKEN_SET,
         TOKEN_CPID_SET_FACTORY_SETTINGS,
         {kCtrl0, O(TOKEN_FACTORY), O(TOKEN_SETMFCDATA), file}},
    };
}

TEST(NewGrammarControllerOps, PatrolReadDiagnosticsAndFactory) {
    // Each row gets a probe run of its own, so no scanner state passes from one row to the next
    // and rows can be added or moved freely.
    expectAllParsed(PatrolReadDiagnosticsAndFactoryLines());
    // The order of the diagnostics settings is fixed: duration then type is accepted above, type
    // then duration is refused here. The message for a bare set factory names the file alone,
    // although defaults and the data words are accepted in that place too, so the expecting part
    // is not a full list of what may follow.
    expectAllFailed({
        {"/ c 0 start diag type=1 duration=60 ", "syntax error, unexpected TOKEN_DURATION, expecting $end"},
        {"/ c 0 set factory ", "syntax error, unexpected $end, expecting TOKEN_FILEPATH"},
        {"/ c 0 stop flush ", "syntax error, unexpected $end, expecting TOKEN_CINDREL or TOKEN_CC"},
    });
}

// Some options here do not mirror the words typed. A set sbr line with a file also gains
// TOKEN_FWTYPE with 0, which the plain set sbr line lacks. The out-of-band mode is stored under
// TOKEN_SET, so mode=pcie gives TOKEN_SET with "pcie", while mode=i2c gives two options, TOKEN_I
// with "2" and TOKEN_SET with "i"; the letter c leaves none.
ACCEPTED_LINES(AdapterPropertiesAndOutOfBandLines) {
    const unsigned SET = TOKEN_SET, IT = TOKEN_CPID_IT_SET_CTRL_PROPS, OOB = TOKEN_CPID_OOBINFO;
    // Address halves stay text: the 0x, the leading zeros and the capitals must come back exactly
    // as typed.
    const std::string high = O(TOKEN_SASADDHI, "0x500605B0"), low = O(TOKEN_SASADDLOW, "0x0000AB00");
    return {
        {"/ c 0 set assemblynumber=A-123 ", SET, IT, {kCtrl0, O(TOKEN_ASSEMBLYNUMBER, "A-123")}},
        {"/ c 0 set tracernumber=T9 ", SET, IT, {kCtrl0, O(TOKEN_TRACERNUMBER, "T9")}},
        {"/ c 0 set sasaddhi=0x500605B0 sasaddlow=0x0000AB00 ", SET, IT, {kCtrl0, high, low}},
        {"/ c 0 set sasaddhi=0x500605B0 sasaddlow=0x0000AB00 devicename ",
         SET,
         IT,
         {kCtrl0, high, low, O(TOKEN_DEVICENAME)}},
        {"/ c 0 set sasadd=0x500605B00000AB00 methodport ",
         SET,
         IT,
         {kCtrl0, O(TOKEN_SASADD, "0x500605B00000AB00"), O(TOKEN_METHODPORT)}},
        {"/ c 0 set sbr ", SET, IT, {kCtrl0, O(TOKEN_SBR)}},
        {"/ c 0 set sbr file=sbr.bin ",
         SET,
         IT,
         {kCtrl0, O(TOKEN_FILEPATH, "sbr.bin"), O(TOKEN_FWTYPE, "0"), O(TOKEN_SBR)}},
        {"/ c 0 set oob mode=pcie maxpayloadsize=64 maxpacketsize=256 ",
         SET,
         OOB,
         {kCtrl0, O(TOKEN_SET, "pcie"), O(TOKEN_PAYLOAD, "64"), O(TOKEN_PACKET, "256")}},
        // i2c reaches the grammar as the word i, the number 2 and the letter c.
        {"/ c 0 set oob mode=i2c maxpayloadsize=64 maxpacketsize=256 ",
         SET,
         OOB,
         {kCtrl0, O(TOKEN_I, "2"), O(TOKEN_SET, "i"), O(TOKEN_PAYLOAD, "64"), O(TOKEN_PACKET, "256")}},
        {"/ c 0 show oob ", TOKEN_SHOW, OOB, {kCtrl0, O(TOKEN_SHOW)}},
    };
}

TEST(NewGrammarControllerOps, AdapterPropertiesAndOutOfBand) {
    expectAllParsed(AdapterPropertiesAndOutOfBandLines());
    // The i3c line is well formed but its number is not the accepted 2, so it ends in the range
    // message instead of a syntax error; the blank at the end of that text is part of the
    // comparison. The address halves must come high before low, and a line sets either the
    // assembly number or the tracer number, not both.
    expectAllFailed({
        {"/ c 0 set oob mode=i3c maxpayloadsize=64 maxpacketsize=256 ", "Invalid object range or count "},
        {"/ c 0 set sasaddlow=1 sasaddhi=2 ", "syntax error, unexpected TOKEN_SASADDLOW"},
        {"/ c 0 set assemblynumber=A tracernumber=T ",
         "syntax error, unexpected TOKEN_TRACERNUMBER, expecting $end"},
    });
}

// One typed setting can become several options. The start time 2019/04/05 10 gives four
// TOKEN_STARTTIME options, "2019", "04", "05" and "10", whose order alone tells the parts apart.
// The range excludevd=0-2 gives virtual drives 0, 1 and 2 and then TOKEN_EXCLUDE_VD with the word
// itself, whereas excludevd=none carries "none" as the value. A repeated delay is kept twice, not
// replaced.
ACCEPTED_LINES(SchedulesLines) {
    const unsigned SET = TOKEN_SET, PROPS = TOKEN_CPID_SET_CTRL_PROPS;
    // Patrol read has an empty value when on and "off" under its own key when off. Consistency
    // check differs: its off is a TOKEN_MODE value, followed by a bare TOKEN_CC.
    const std::string manual = O(TOKEN_MODE, "manual"), pr = O(TOKEN_PATROLREAD);
    return {
        // =on adds nothing: the two forms give the same options.
        {"/ c 0 set patrolread=on mode=manual ", SET, PROPS, {kCtrl0, manual, pr}},
        {"/ c 0 set patrolread mode=manual ", SET, PROPS, {kCtrl0, manual, pr}},
        {"/ c 0 set patrolread=off ", SET, PROPS, {kCtrl0, O(TOKEN_PATROLREAD, "off")}},
        {"/ c 0 set patrolread=on mode=auto maxconcurrentpd=4 includessds=onlymixed uncfgareas=on ",
         SET,
         PROPS,
         {kCtrl0, O(TOKEN_MODE, "auto"), O(TOKEN_MAXCONCURRENT_PD, "4"), O(TOKEN_INCLUDESSDS, "onlymixed"),
          O(TOKEN_UNCFGAREAS, "on"), pr}},
        {"/ c 0 set pr delay=12 includessds=Off excludevd=none ",
         SET,
         PROPS,
         {kCtrl0, O(TOKEN_DELAY, "12"), O(TOKEN_INCLUDESSDS, "Off"), O(TOKEN_EXCLUDE_VD, "none"), pr}},
        {"/ c 0 set cc=seq delay=168 starttime=2019/04/05 10 excludevd=0-2 ",
         SET,
         PROPS,
         {kCtrl0, O(TOKEN_MODE, "seq"), O(TOKEN_DELAY, "168"), O(TOKEN_STARTTIME, "2019"),
          O(TOKEN_STARTTIME, "04"), O(TOKEN_STARTTIME, "05"), O(TOKEN_STARTTIME, "10"), O(TOKEN_OBJ_VD, 0),
          O(TOKEN_OBJ_VD, 1), O(TOKEN_OBJ_VD, 2), O(TOKEN_EXCLUDE_VD, "excludevd"), O(TOKEN_CC)}},
        {"/ c 0 set cc=off ", SET, PROPS, {kCtrl0, O(TOKEN_MODE, "off"), O(TOKEN_CC)}},
        {"/ c 0 set cc=conc delay=1 delay=2 ",
         SET,
         PROPS,
         {kCtrl0, O(TOKEN_MODE, "conc"), O(TOKEN_DELAY, "1"), O(TOKEN_DELAY, "2"), O(TOKEN_CC)}},
    };
}

TEST(NewGrammarControllerOps, Schedules) {
    expectAllParsed(SchedulesLines());
    // Switching patrol read off ends the line, so no setting may follow. A bare set cc needs a
    // mode or at least one setting, and the concurrent drive limit is accepted for patrol read but
    // not for cc.
    expectAllFailed({
        {"/ c 0 set patrolread=off mode=auto ", "syntax error, unexpected TOKEN_MODE, expecting $end"},
        {"/ c 0 set cc ", "syntax error, unexpected $end, expecting TOKEN_STARTTIME or TOKEN_EQUAL or "
                          "TOKEN_EXCLUDE_VD or TOKEN_DELAY"},
        {"/ c 0 set cc=seq maxconcurrentpd=3 ",
         "syntax error, unexpected TOKEN_MAXCONCURRENT_PD, expecting $end"},
    });
}

// The word after the object decides the closing option: show gives TOKEN_PHY_SHOW, while show all
// gives TOKEN_ALL in its place, and reset hard likewise swaps TOKEN_RESET for TOKEN_HARD. Ranges
// and comma lists become one option per object, so p 0-1 gives 0 and 1. The forms pall and lnall
// give the single number 704 instead of a list.
ACCEPTED_LINES(PhysAndLanesLines) {
    const unsigned PHY = TOKEN_CPID_CTRL_PHYINFO, LANE = TOKEN_CPID_CTRL_LANEINFO;
    // A text "3" and a number 3 give the same option string, so the choice of O overload does not
    // affect the comparison.
    const std::string p3 = O(TOKEN_OBJ_PHY, "3");
    return {
        {"/ c 0/ p 3 show ", TOKEN_SHOW, PHY, {kCtrl0, p3, O(TOKEN_PHY_SHOW)}},
        {"/ c 0/ pall show all ", TOKEN_SHOW, PHY, {kCtrl0, O(TOKEN_OBJ_PHY, 704), O(TOKEN_ALL)}},
        {"/ c 0/ p 0-1 show phyerrorcounters ",
         TOKEN_SHOW,
         PHY,
         {kCtrl0, O(TOKEN_OBJ_PHY, 0), O(TOKEN_OBJ_PHY, 1), O(TOKEN_PHY_ERROR_COUNTERS)}},
        {"/ c 0/ p 3 compare linkspeed=2 ",
         TOKEN_COMPARE,
         PHY,
         {kCtrl0, p3, O(TOKEN_COMPARE), O(TOKEN_PHY_LINK_SPEED, "2")}},
        // Speeds stay the text as typed.
        {"/ c 0/ p 3 set linkspeed=1.5 ", TOKEN_SET, PHY, {kCtrl0, p3, O(TOKEN_PHY_LINK_SPEED, "1.5")}},
        {"/ c 0/ p 3 set linkspeed=12 ", TOKEN_SET, PHY, {kCtrl0, p3, O(TOKEN_PHY_LINK_SPEED, "12")}},
        {"/ c 0/ p 3 set state=Off ", TOKEN_SET, PHY, {kCtrl0, p3, O(TOKEN_STATE, "Off")}},
        {"/ c 0/ p 3 reset ", TOKEN_RESET, PHY, {kCtrl0, p3, O(TOKEN_RESET)}},
        {"/ c 0/ p 3 reset hard ", TOKEN_RESET, PHY, {kCtrl0, p3, O(TOKEN_HARD)}},
        {"/ c 0/ ln 2 show ", TOKEN_SHOW, LANE, {kCtrl0, O(TOKEN_OBJ_LANE, "2"), O(TOKEN_LANE_SHOW)}},
        {"/ c 0/ lnall show ", TOKEN_SHOW, LANE, {kCtrl0, O(TOKEN_OBJ_LANE, 704), O(TOKEN_LANE_SHOW)}},
        {"/ c 0/ ln 0,1 set lanespeed=2.5 ",
         TOKEN_SET,
         LANE,
         {kCtrl0, O(TOKEN_OBJ_LANE, "0"), O(TOKEN_OBJ_LANE, "1"), O(TOKEN_PCI_LANE_SPEED, "2.5")}},
    };
}

TEST(NewGrammarControllerOps, PhysAndLanes) {
    expectAllParsed(PhysAndLanesLines());
    // Setting a link speed takes 1.5, but comparing one takes whole numbers alone. Lanes have no
    // show all, unlike PHYs.
    expectAllFailed({
        {"/ c 0/ p 0 compare linkspeed=1.5 ",
         "syntax error, unexpected TOKEN_DEC_NUMBER, expecting TOKEN_NUMBER"},
        {"/ c 0/ ln 0 show all ", "syntax error, unexpected TOKEN_ALL, expecting $end"},
    });
}
