// Controller display, event log, profiles, logs, NVRAM and the security key.
#include <unistd.h>

#include <cstdio>

#include "GrammarCases.h"
#include "tests/support/Support.h"

// The word all leaves no option of its own; it shows in the sub-token alone, which changes from
// INFO to ALL. That is why show all pci and show pci all expect the same row. A trailing J is no
// option either: it sets output to 1, the fifth field of those rows. The line show securitykey
// keyid reports just TOKEN_KEYID.
ACCEPTED_LINES(ControllerDisplayLines) {
    const unsigned SHOW = TOKEN_SHOW, INFO = TOKEN_CPID_CTRL_INFO, ALL = TOKEN_CPID_CTRL_SWALL;
    // The value of TOKEN_CINDREL is the word typed, so flush cc gives the same key with "cc". This
    // is how the two kinds of flush are told apart.
    const std::string cindrel = O(TOKEN_CINDREL, "cindrel"), flush = O(TOKEN_FLUSH);
    return {
        {"/ c 0 show ", SHOW, INFO, {kCtrl0}},
        {"/ call show ", SHOW, INFO, {O(TOKEN_OBJ_CONTROLLER, 704)}},
        {"/ c 0 show all ", SHOW, ALL, {kCtrl0}},
        {"/ c 0 show all pci ", SHOW, ALL, {kCtrl0, O(TOKEN_PCI)}},
        {"/ c 0 show pci all ", SHOW, ALL, {kCtrl0, O(TOKEN_PCI)}},
        {"/ c 0 show rebuildrate bgirate ", SHOW, INFO, {kCtrl0, O(TOKEN_REBUILDRATE), O(TOKEN_BGIRATE)}},
        {"/ c 0 show flush cindrel ", SHOW, TOKEN_CPID_FLUSH_CACHE, {kCtrl0, cindrel, flush}},
        // The last of all and flush wins; the options stay either way.
        {"/ c 0 show flush cindrel all ", SHOW, ALL, {kCtrl0, cindrel, flush}},
        {"/ c 0 show all flush cc ", SHOW, TOKEN_CPID_FLUSH_CACHE, {kCtrl0, O(TOKEN_CINDREL, "cc"), flush}},
        {"/ c 0 show securitykey keyid ", SHOW, INFO, {kCtrl0, O(TOKEN_KEYID)}},
        {"/ c 0 show vq ", SHOW, INFO, {kCtrl0, O(TOKEN_VQ, "vq")}},
        {"/ c 0 show iov linkconfig personality sbr ",
         SHOW,
         INFO,
         {kCtrl0, O(TOKEN_CTRL_IOV), O(TOKEN_LINK_INFO), O(TOKEN_PERSONALITY), O(TOKEN_SBR)}},
        {"/ c 0 show J ", SHOW, INFO, {kCtrl0}, 1},
        {"/ c 0 show all J ", SHOW, ALL, {kCtrl0}, 1},
        // Display words with no value; each keeps its own token as the key.
        {"/ c 0 show directpdmapping perfmodevalues boardname loadbalancemode badblocks wbsupport "
         "powermonitoringinfo sesmonitoring ",
         SHOW,
         INFO,
         {kCtrl0, O(TOKEN_DIRECTPDMAPPING), O(TOKEN_PERFMODEVALUES), O(TOKEN_BOARDNAME), O(TOKEN_LOADBALANCE),
          O(TOKEN_BADBLOCKS), O(TOKEN_WBSUPPORT), O(TOKEN_POWER_MONITORING), O(TOKEN_SESMONITORING)}},
        // Two words of one token (reconrate, migraterate) give the same option twice.
        {"/ c 0 show eccbucketsize eccbucketleakrate reconrate migraterate spinupdelay spinupdrivecount "
         "cacheflushint prrate coercion ",
         SHOW,
         INFO,
         {kCtrl0, O(TOKEN_ECCBUCKETSIZE), O(TOKEN_ECCBUCKETLEAKRATE), O(TOKEN_RECONRATE), O(TOKEN_RECONRATE),
          O(TOKEN_SPINUPDELAY), O(TOKEN_SPINUPDRVCNT), O(TOKEN_CACHEFLUSH_INTERVAL), O(TOKEN_PATROLREADRATE),
          O(TOKEN_MCOERCIONMODE)}},
        {"/ c 0 show immediateio driveactivityled largeqd flushwriteverify failpdonsmarterror "
         "ssdthermalpollinterval deviceorderbyfirmware ",
         SHOW,
         INFO,
         {kCtrl0, O(TOKEN_IMMEDIATE_IO), O(TOKEN_DRIVEACTIVITY_LED), O(TOKEN_LARGEQDEPTH),
          O(TOKEN_ENABLEFLUSHWRITEVERIFY), O(TOKEN_SMARTERROR), O(TOKEN_SSDTHERMALPOLLINT),
          O(TOKEN_FIRMWAREDEVICEORDER)}},
        {"/ c 0 show consistencycheck somnar ", SHOW, INFO, {kCtrl0, O(TOKEN_CC), O(TOKEN_VQ, "somnar")}},
        // A backslash separates objects like a slash.
        {"\\ c 0 show ", SHOW, INFO, {kCtrl0}},
    };
}

TEST(NewGrammarDisplay, ControllerDisplay) {
    expectAllParsed(ControllerDisplayLines());
    // By then the line is a complete display command, so the end of the line is the one thing the
    // message still expects.
    expectAllFailed({
        // The whole display is reduced before the unknown word is found.
        {"/ c 0 show foo ", "syntax error, unexpected TOKEN_UNKNOWN, expecting $end"},
    });
}

// Options appear in the order the grammar completes them, so a nested value precedes the word that
// holds it. For type=latest=10 the count "10" comes first and then TOKEN_RAID_TYPE with "latest";
// for type=ccincon vd=0-1 the drives 0 and 1 and TOKEN_VD come before the type. The settings of
// pdfailevents come out reversed: lastoneday lastseqnum=5 file=f.csv gives the file, the sequence
// number, the day option and last TOKEN_PDFAILEVENTS.
ACCEPTED_LINES(EventLogLines) {
    const unsigned SHOW = TOKEN_SHOW, EVT = TOKEN_CPID_CTRL_EVNT_INFO;
    // Closes every row of the events command, delete included, but not those of eventloginfo and
    // pdfailevents, which end in tokens of their own.
    const std::string events = O(TOKEN_EVENTS);
    return {
        {"/ c 0 show events ", SHOW, EVT, {kCtrl0, events}},
        {"/ c 0 show events file=ev.txt ", SHOW, EVT, {kCtrl0, O(TOKEN_FILEPATH, "ev.txt"), events}},
        {"/ c 0 show events type=sincereboot ",
         SHOW,
         EVT,
         {kCtrl0, O(TOKEN_RAID_TYPE, "sincereboot"), events}},
        {"/ c 0 show events type=latest=10 ",
         SHOW,
         EVT,
         {kCtrl0, O(TOKEN_LATEST, "10"), O(TOKEN_RAID_TYPE, "latest"), events}},
        // The filter value is the first filter word as typed.
        {"/ c 0 show events filter=warning,info ",
         SHOW,
         EVT,
         {kCtrl0, O(TOKEN_EVENT_WARNING), O(TOKEN_PRINFO), O(TOKEN_FILTER, "warning"), events}},
        {"/ c 0 show events type=ccincon vd=0-1 filter=Fatal,critical file=ev.txt ",
         SHOW,
         EVT,
         {kCtrl0, O(TOKEN_OBJ_VD, 0), O(TOKEN_OBJ_VD, 1), O(TOKEN_VD, "vd"), O(TOKEN_RAID_TYPE, "ccincon"),
          O(TOKEN_EVENT_FATAL), O(TOKEN_EVENT_CRITICAL), O(TOKEN_FILTER, "Fatal"),
          O(TOKEN_FILEPATH, "ev.txt"), events}},
        {"/ c 0 show eventloginfo ", SHOW, EVT, {kCtrl0, O(TOKEN_EVENTLOG_INFO)}},
        {"/ c 0 show pdfailevents ", SHOW, EVT, {kCtrl0, O(TOKEN_PDFAILEVENTS)}},
        {"/ c 0 show pdfailevents lastoneday ",
         SHOW,
         EVT,
         {kCtrl0, O(TOKEN_LASTONEDAY), O(TOKEN_PDFAILEVENTS)}},
        {"/ c 0 show pdfailevents lastseqnum=5 file=f.csv ",
         SHOW,
         EVT,
         {kCtrl0, O(TOKEN_FILEPATH, "f.csv"), O(TOKEN_LASTSEQNUM, "5"), O(TOKEN_PDFAILEVENTS)}},
        {"/ c 0 show pdfailevents lastoneday lastseqnum=5 file=f.csv ",
         SHOW,
         EVT,
         {kCtrl0, O(TOKEN_FILEPATH, "f.csv"), O(TOKEN_LASTSEQNUM, "5"), O(TOKEN_LASTONEDAY),
          O(TOKEN_PDFAILEVENTS)}},
        {"/ c 0 delete events ", TOKEN_DELETE, EVT, {kCtrl0, events}},
        {"/ c 0 show events type=includedeleted ",
         SHOW,
         EVT,
         {kCtrl0, O(TOKEN_RAID_TYPE, "includedeleted"), events}},
        {"/ c 0 show events type=sinceshutdown file=ev.txt ",
         SHOW,
         EVT,
         {kCtrl0, O(TOKEN_RAID_TYPE, "sinceshutdown"), O(TOKEN_FILEPATH, "ev.txt"), events}},
    };
}

TEST(NewGrammarDisplay, EventLog) {
    expectAllParsed(EventLogLines());
    // The settings of show events have a fixed order, type, then filter, then file; each may be
    // left out, but none may come after a later one. The vd=256 line has valid syntax and is
    // refused for its number, with the range message and its closing blank.
    expectAllFailed({
        {"/ c 0 show events filter=info type=sincereboot ",
         "syntax error, unexpected TOKEN_RAID_TYPE, expecting $end"},
        {"/ c 0 show events file=e.txt filter=info ",
         "syntax error, unexpected TOKEN_FILTER, expecting $end"},
        {"/ c 0 show events eventloginfo ", "syntax error, unexpected TOKEN_EVENTLOG_INFO, expecting $end"},
        {"/ c 0 show pdfailevents lastseqnum=5 lastoneday ",
         "syntax error, unexpected TOKEN_LASTONEDAY, expecting $end"},
        {"/ c 0 show events type=ccincon vd=256 ", "Invalid object range or count "},
    });
}

// A termlog display without a type gets TOKEN_RAID_TYPE with "contents" filled in, so it cannot be
// told from one that typed type=contents. Setting the log stores its value under TOKEN_TERMLOG
// instead. The line set profile profileid=3 reports the identifier alone, without TOKEN_PROFILE,
// and the delete lines for termlog and nvram carry nothing but the controller.
ACCEPTED_LINES(ProfilesLogsAndNvramLines) {
    return {
        {"/ c 0 show profile ", TOKEN_SHOW, TOKEN_CPID_CTRL_PRFL_INFO, {kCtrl0, O(TOKEN_PROFILE)}},
        {"/ c 0 show profileid=3 ",
         TOKEN_SHOW,
         TOKEN_CPID_CTRL_PRFL_INFO,
         {kCtrl0, O(TOKEN_PROFILE_ID, "3")}},
        {"/ c 0 set profile profileid=3 ",
         TOKEN_SET,
         TOKEN_CPID_CTRL_PRFL_INFO,
         {kCtrl0, O(TOKEN_PROFILE_ID, "3")}},
        {"/ c 0 show termlog ", TOKEN_SHOW, TOKEN_CPID_CTRL_TRMLOG, {kCtrl0, O(TOKEN_RAID_TYPE, "contents")}},
        {"/ c 0 show termlog type=Config ",
         TOKEN_SHOW,
         TOKEN_CPID_CTRL_TRMLOG,
         {kCtrl0, O(TOKEN_RAID_TYPE, "Config")}},
        {"/ c 0 set termlog=offthisboot ",
         TOKEN_SET,
         TOKEN_CPID_CTRL_TRMLOG,
         {kCtrl0, O(TOKEN_TERMLOG, "offthisboot")}},
        {"/ c 0 delete termlog ", TOKEN_DELETE, TOKEN_CPID_CTRL_TRMLOG, {kCtrl0}},
        {"/ c 0 show dequeuelog file=dq.txt ",
         TOKEN_SHOW,
         TOKEN_CPID_CTRL_DQLOG,
         {kCtrl0, O(TOKEN_FILEPATH, "dq.txt")}},
        {"/ c 0 delete nvram ", TOKEN_DELETE, TOKEN_CPID_NVRAM, {kCtrl0}},
        {"/ c 0 show termlog type=contents ",
         TOKEN_SHOW,
         TOKEN_CPID_CTRL_TRMLOG,
         {kCtrl0, O(TOKEN_RAID_TYPE, "contents")}},
    };
}

TEST(NewGrammarDisplay, ProfilesLogsAndNvram) {
    expectAllParsed(ProfilesLogsAndNvramLines());
    // Showing takes either profile or profileid=3, never both, although set requires the two words
    // together in the table above. The dequeue log has no form without a file, while show termlog
    // needs no further word.
    expectAllFailed({
        {"/ c 0 show profile profileid=3 ", "syntax error, unexpected TOKEN_PROFILE_ID, expecting $end"},
        {"/ c 0 set termlog ", "syntax error, unexpected $end, expecting TOKEN_EQUAL"},
        {"/ c 0 show dequeuelog ", "syntax error, unexpected $end, expecting TOKEN_FILEPATH"},
    });
}

// The value Ab-1/x%y holds a slash and p,q a comma, characters that separate objects and list
// items elsewhere in a line. The rows prove that neither splits a value here and that capitals
// survive. Unlike most displays, these lines report their options in the order typed, with no
// closing word after them.
ACCEPTED_LINES(SecurityKeyLines) {
    const unsigned SET = TOKEN_SET, SCRTY = TOKEN_CPID_CTRL_SCRTY;
    // Keys, pass phrases and key identifiers are copied unchanged.
    return {
        {"/ c 0 set securitykey=Ab-1/x%y passphrase=p,q keyid=K1 ",
         SET,
         SCRTY,
         {kCtrl0, O(TOKEN_SECURITYKEY, "Ab-1/x%y"), O(TOKEN_PASSPHRASE, "p,q"), O(TOKEN_KEYID, "K1")}},
        {"/ c 0 set securitykey=New oldsecuritykey=Old ",
         SET,
         SCRTY,
         {kCtrl0, O(TOKEN_SECURITYKEY, "New"), O(TOKEN_OLDSECURITYKEY, "Old")}},
        {"/ c 0 set securitykey=New oldsecuritykey=Old passphrase=Pp keyid=Id ",
         SET,
         SCRTY,
         {kCtrl0, O(TOKEN_SECURITYKEY, "New"), O(TOKEN_OLDSECURITYKEY, "Old"), O(TOKEN_PASSPHRASE, "Pp"),
          O(TOKEN_KEYID, "Id")}},
        // The key identifier alone: no key option.
        {"/ c 0 set securitykey keyid=Id2 ", SET, SCRTY, {kCtrl0, O(TOKEN_KEYID, "Id2")}},
        {"/ c 0 delete securitykey ", TOKEN_DELETE, SCRTY, {kCtrl0}},
        {"/ c 0 compare securitykey=Cmp ", TOKEN_COMPARE, SCRTY, {kCtrl0, O(TOKEN_SECURITYKEY, "Cmp")}},
    };
}

TEST(NewGrammarDisplay, SecurityKey) {
    expectAllParsed(SecurityKeyLines());
    // The accepted order is new key, old key, pass phrase, key identifier. The first line breaks
    // it at the end, where the identifier already completes the command, and the second at the
    // start, where the message carries no expecting part.
    expectAllFailed({
        {"/ c 0 set securitykey=K keyid=I passphrase=P ",
         "syntax error, unexpected TOKEN_PASSPHRASE, expecting $end"},
        {"/ c 0 set oldsecuritykey=O securitykey=K ", "syntax error, unexpected TOKEN_OLDSECURITYKEY"},
    });
}

// No key, pass phrase or key identifier of a security command reaches the debug
// log, at the highest debug level, whether the line parses or not.
TEST(NewGrammarDisplay, SecurityValuesNeverReachTheDebugLog) {
    support::TempFolder folder("grammar2-secrets");
    ASSERT_TRUE(folder.ok());
    const char* directory = folder.dir().c_str();
    // The probe runs with this folder as its working directory, so the settings it reads and the
    // log it writes stay apart from those of other tests.
    std::string settings = std::string(directory) + "/riduvodedav.ini";
    FILE* file = std::fopen(settings.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("DEBUGLEVEL=4\n", file);
    // Closing the file flushes the setting to disk before the first probe run; without it the
    // probe could start with an empty settings file.
    std::fclose(file);
    // Each value ends in its own digit, 0 to 9, so a failed search names the exact line and field
    // that leaked. The last line puts the key identifier before the pass phrase, which the grammar
    // refuses, and so covers the path of a failed parse.
    const char* lines[] = {
        "/ c 0 set securitykey=NewK3y0 oldsecuritykey=OldK3y1 passphrase=Phr4se2 keyid=KeyId3 ",
        "/ c 0 set securitykey keyid=KeyId4 ",
        "/ c 0 compare securitykey=CmpK3y5 ",
        "/ c 0/ fall import securitykey=ForK3y6 ",
        "/ c 0 set securitykey=BadK3y7 keyid=BadId8 passphrase=BadPhr9 ",
    };
    // The output is ignored because the log is what counts here, but runProbe still fails the test
    // if the probe ends with a nonzero status.
    for (const char* line : lines)
        runProbe({"parse", line}, directory);
    std::string logName = std::string(directory) + "/kelvane.log";
    std::string log;
    // A log that cannot be opened leaves the text empty, which the check for parseCommandLine
    // below turns into a failure.
    if (FILE* in = std::fopen(logName.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        // Appending by the count read keeps a zero byte in the log from cutting off the text to be
        // searched.
        while ((got = std::fread(buffer, 1, sizeof(buffer), in)) > 0)
            log.append(buffer, got);
        std::fclose(in);
    }
    // Proves that parsing was logged at all. Without this check, an empty or missing log would
    // pass every search for a secret below.
    EXPECT_NE(log.find("parseCommandLine"), std::string::npos);
    // These must stay the same strings as in the lines above: a value changed there but not here
    // would no longer be searched for. EXPECT lets the loop go on, so one run reports every value
    // that leaked.
    for (const char* secret : {"NewK3y0", "OldK3y1", "Phr4se2", "KeyId3", "KeyId4", "CmpK3y5", "ForK3y6",
                               "BadK3y7", "BadId8", "BadPhr9"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    // Both files go first, because rmdir removes a folder only when it is empty.
    std::remove(logName.c_str());
    std::remove(settings.c_str());
    rmdir(directory);
}
