// Controller properties: /cx set property=value ...
#include "GrammarCases.h"

namespace {

const unsigned SET = TOKEN_SET, PROPS = TOKEN_CPID_SET_CTRL_PROPS;

Parsed property(const std::string& words, std::vector<std::string> options) {
    options.insert(options.begin(), kCtrl0);
    return {"/ c 0 set " + words + " ", SET, PROPS, options};
}

} // namespace

ACCEPTED_LINES(SimplePropertiesLines) {
    return {
        property("rebuildrate=30 ccrate=40", {O(TOKEN_REBUILDRATE, "30"), O(TOKEN_CCRATE, "40")}),
        property("rebuildrate=30 rebuildrate=31", {O(TOKEN_REBUILDRATE, "30"), O(TOKEN_REBUILDRATE, "31")}),
        property("bootwithpinnedcache=On", {O(TOKEN_ALLOWBOOTWITHPINNEDCACHE, "On")}),
        property("jbod=off ncq=on", {O(TOKEN_JBOD, "off"), O(TOKEN_MNCQ, "on")}),
        property("jbod=on force", {O(TOKEN_JBOD, "on"), O(TOKEN_FORCE)}),
        property("spindownhsp=enable", {O(TOKEN_SPINDOWNHSP, "enable")}),
        property("headlesscontinueonerror=on soe=off",
                 {O(TOKEN_HEADLESSCONTINUEONERROR, "on"), O(TOKEN_STOPONERROR, "off")}),
        property("smartpollinterval=-1", {O(TOKEN_SMARTPOLLINTERVAL, "-1")}),
        property("HDDThermalPollInterval=10", {O(TOKEN_HDDTHERMALPOLLINT, "10")}),
        property("ldlimit=max ldlimit=default", {O(TOKEN_LDRESTRICT, "max"), O(TOKEN_LDRESTRICT, "default")}),
        property("alarm=silence", {O(TOKEN_CTRL_ALARM, "silence")}),
        property("jbodwritecache=default", {O(TOKEN_JBODWRITECACHE, "default")}),
        // Two words of one token: the same key twice.
        property("reconrate=30 migraterate=31 spinupdelay=5 spinupdrivecount=2",
                 {O(TOKEN_RECONRATE, "30"), O(TOKEN_RECONRATE, "31"), O(TOKEN_SPINUPDELAY, "5"),
                  O(TOKEN_SPINUPDRVCNT, "2")}),
        property("eccbucketsize=8 eccbucketleakrate=1440 cacheflushint=4 prrate=30 coercion=1",
                 {O(TOKEN_ECCBUCKETSIZE, "8"), O(TOKEN_ECCBUCKETLEAKRATE, "1440"),
                  O(TOKEN_CACHEFLUSH_INTERVAL, "4"), O(TOKEN_PATROLREADRATE, "30"),
                  O(TOKEN_MCOERCIONMODE, "1")}),
        property("ocr=on sesmultipathcfg=off cachebypass=on maintainpdfailhistory=on batterywarning=off",
                 {O(TOKEN_OCR, "on"), O(TOKEN_SESMULTIPATHCFG, "off"), O(TOKEN_CACHEBYPASS, "on"),
                  O(TOKEN_MAINTAINPDFAILHISTORY, "on"), O(TOKEN_BATTERYWARNING, "off")}),
        property("largeiosupport=on sgpioforce=off dpm=on activityforlocate=off foreignautoimport=on",
                 {O(TOKEN_LARGEIOSUPPORT, "on"), O(TOKEN_SGPIOFORCE, "off"), O(TOKEN_DPM, "on"),
                  O(TOKEN_ACTIVITYFORLOCATE, "off"), O(TOKEN_FOREIGNAUTOIMPORT, "on")}),
        property("configautobalance=off autorebuild=on usefdeonlyencrypt=off supportssdpatrolread=on "
                 "abortcconerror=off",
                 {O(TOKEN_CONFIGAUTOBALANCE, "off"), O(TOKEN_AUTOREBUILD, "on"),
                  O(TOKEN_USEFDEONLYENCRYPT, "off"), O(TOKEN_SUPPORTSSDPATROLREAD, "on"),
                  O(TOKEN_ABORTCCONERROR, "off")}),
        property("directpdmapping=on loadbalancemode=off limitMaxRateSATA=on sesmonitoring=on "
                 "failPdOnSmartError=off",
                 {O(TOKEN_DIRECTPDMAPPING, "on"), O(TOKEN_LOADBALANCE, "off"), O(TOKEN_LIMIT_SATA_3G, "on"),
                  O(TOKEN_SESMONITORING, "on"), O(TOKEN_SMARTERROR, "off")}),
        property(
            "immediateio=on driveactivityled=off largeqd=on flushwriteverify=off deviceorderbyfirmware=on",
            {O(TOKEN_IMMEDIATE_IO, "on"), O(TOKEN_DRIVEACTIVITY_LED, "off"), O(TOKEN_LARGEQDEPTH, "on"),
             O(TOKEN_ENABLEFLUSHWRITEVERIFY, "off"), O(TOKEN_FIRMWAREDEVICEORDER, "on")}),
        property("autoenhancedimport=on prcorrectunconfiguredareas=off restorehotspare=on "
                 "SSDThermalPollInterval=10",
                 {O(TOKEN_MAUTOENHANCEDIMPORT, "on"), O(TOKEN_PRCORRECTCONFGUREDAREAS, "off"),
                  O(TOKEN_RESTOREHOTSPAREONINSERTION, "on"), O(TOKEN_SSDTHERMALPOLLINT, "10")}),
        property("stoponerror=on headlesssafemode=off sme=on ie=off",
                 {O(TOKEN_STOPONERROR, "on"), O(TOKEN_HEADLESSAFEMODE, "off"), O(TOKEN_HEADLESSAFEMODE, "on"),
                  O(TOKEN_HEADLESSCONTINUEONERROR, "off")}),
        property("spindownhsp=disable spindownhsp=dsbl",
                 {O(TOKEN_SPINDOWNHSP, "disable"), O(TOKEN_SPINDOWNHSP, "dsbl")}),
    };
}

TEST(NewGrammarProperties, SimpleProperties) {
    expectAllParsed(SimplePropertiesLines());
    expectAllFailed({
        {"/ c 0 set rebuildrate=fast ", "syntax error, unexpected TOKEN_UNKNOWN, expecting TOKEN_NUMBER"},
        {"/ c 0 set spindownhsp=on ",
         "syntax error, unexpected TOKEN_ON, expecting TOKEN_DISABLE or TOKEN_JQENABLE"},
        {"/ c 0 set rebuildrate ", "syntax error, unexpected $end, expecting TOKEN_EQUAL"},
    });
}

ACCEPTED_LINES(PropertiesWithAFormOfTheirOwnLines) {
    return {
        property("perfmode=1 maxflushlines=10", {O(TOKEN_MAXFLUSHLINES, "10"), O(TOKEN_PERFMODE, "1")}),
        // Without = the value is the keyword's own text.
        property("perfmode maxflushlines=10", {O(TOKEN_MAXFLUSHLINES, "10"), O(TOKEN_PERFMODE, "perfmode")}),
        property("perfmode maxpdlatencyms=5 maxflushlines=10",
                 {O(TOKEN_MAXPDLATENCYMS, "5"), O(TOKEN_MAXFLUSHLINES, "10"), O(TOKEN_PERFMODE, "perfmode")}),
        property("copyback=on type=smartssd", {O(TOKEN_COPYBACK, "on"), O(TOKEN_RAID_TYPE, "smartssd")}),
        property("autopdcache=off", {O(TOKEN_OFF), O(TOKEN_AUTOPDCACHE)}),
        property("autoconfig=r0 immediate", {O(TOKEN_NONSSCR), O(TOKEN_IMMEDIATE), O(TOKEN_AUTOCONFIG)}),
        property("autoconfig=jbod multipath=on",
                 {O(TOKEN_TAG_JBOD), O(TOKEN_MULTIPATH, "on"), O(TOKEN_AUTOCONFIG)}),
        property("autoconfig sesmgmt=off", {O(TOKEN_SESMGMT, "off"), O(TOKEN_AUTOCONFIG)}),
        property("eghs state=on eug=off smarter=on",
                 {O(TOKEN_ENBL_UG, "off"), O(TOKEN_ENBL_SMARTER, "on"), O(TOKEN_ENBL_GHSP, "on")}),
        property("eghs smarter=on eug=off", {O(TOKEN_ENBL_SMARTER, "on"), O(TOKEN_ENBL_UG, "off")}),
        property("bios mode=soe", {O(TOKEN_BIOSMODE, 181)}),
        property("bios state=on abs=off mode=soe",
                 {O(TOKEN_ABS, "off"), O(TOKEN_BIOSMODE, 181), O(TOKEN_BIOS, "on")}),
        property("bios mode=be", {O(TOKEN_BIOSMODE, 182)}),
        property("bios mode=hcoe abs=on", {O(TOKEN_BIOSMODE, 504), O(TOKEN_ABS, "on")}),
        property("bios mode=hsm", {O(TOKEN_BIOSMODE, 505)}),
        property("bios DeviceExposure=4", {O(TOKEN_DEVICEEXPOSURE, "4")}),
        property("time=20190405 10:20:30",
                 {O(TOKEN_TIME, "20190405"), O(TOKEN_TIME, "10"), O(TOKEN_TIME, "20"), O(TOKEN_TIME, "30")}),
        property("time=systemtime", {O(TOKEN_TIME, "systemtime")}),
        property("backplane mode=1 expose=on", {O(TOKEN_AUTOBACKPLANE, "1"), O(TOKEN_EXPOSE, "on")}),
        property("backplane expose=off", {O(TOKEN_EXPOSE, "off")}),
        property("pi state=on import=off", {O(TOKEN_PI, "on"), O(TOKEN_IMPORT, "off")}),
        property("pi import=on state=off", {O(TOKEN_IMPORT, "on"), O(TOKEN_PI, "off")}),
        property("maintenance mode=nodevices", {O(TOKEN_MAINTENANCE, "nodevices")}),
        property("pdfaileventoptions errorthreshold=3 detectiontype=1 correctiveaction=0",
                 {O(TOKEN_ERROR_THRESOLD, "3"), O(TOKEN_DETECTION_TYPE, "1"), O(TOKEN_CORRECTIVE_ACTION, "0"),
                  O(TOKEN_PDFAILEVENT_OPT)}),
        // One option per connector name, then the whole list, the id and the mark.
        property("linkconfig conname=c0,c1 configid=2",
                 {O(TOKEN_CONNECTOR_NAME, "c0"), O(TOKEN_CONNECTOR_NAME, "c1"),
                  O(TOKEN_CONNECTOR_NAME, "c0,c1"), O(TOKEN_LINK_CONFIG_ID, "2"), O(TOKEN_LINK_INFO)}),
        property("linkconfig configid=1", {O(TOKEN_LINK_CONFIG_ID, "1"), O(TOKEN_LINK_INFO)}),
        property("debug type=2 option=5 level=0x1F",
                 {O(TOKEN_OPTION, "5"), O(TOKEN_LEVEL, "0x1F"), O(TOKEN_DEBUG), O(TOKEN_RAID_TYPE, "2")}),
        property("debug reset all", {O(TOKEN_RESET), O(TOKEN_DEBUG)}),
        property("rebuildrate=30 bios mode=soe ccrate=40",
                 {O(TOKEN_REBUILDRATE, "30"), O(TOKEN_BIOSMODE, 181), O(TOKEN_CCRATE, "40")}),
        property("bios mode=pe", {O(TOKEN_BIOSMODE, 182)}),
        property("bios mode=ie autobootselect=on", {O(TOKEN_BIOSMODE, 504), O(TOKEN_ABS, "on")}),
        property("bios mode=sme", {O(TOKEN_BIOSMODE, 505)}),
        property("perfmode=1 numiostoorder=8", {O(TOKEN_NUMIOSTOORDER, "8"), O(TOKEN_PERFMODE, "1")}),
        property("copyback=off type=smarthdd", {O(TOKEN_COPYBACK, "off"), O(TOKEN_RAID_TYPE, "smarthdd")}),
        property("autoconfig=wbr 0", {O(TOKEN_WBR), O(TOKEN_AUTOCONFIG)}),
    };
}

TEST(NewGrammarProperties, PropertiesWithAFormOfTheirOwn) {
    expectAllParsed(PropertiesWithAFormOfTheirOwnLines());
    expectAllFailed({
        {"/ c 0 set copyback=on ", "syntax error, unexpected $end, expecting TOKEN_RAID_TYPE"},
        {"/ c 0 set perfmode maxflushlines=1 maxpdlatencyms=2 numiostoorder=3 ",
         "syntax error, unexpected TOKEN_NUMIOSTOORDER, expecting $end"},
        {"/ c 0 set autoconfig=r1 ", "Invalid type"},
        {"/ c 0 set bios DeviceExposure=4 abs=on ", "syntax error, unexpected TOKEN_ABS, expecting $end"},
        {"/ c 0 set backplane expose=on mode=1 ", "syntax error, unexpected TOKEN_MODE, expecting $end"},
    });
}

ACCEPTED_LINES(PowerSavingLines) {
    return {
        property("vq=on type=3 defaultldtype=auto spindowntime=30",
                 {O(TOKEN_VQ, "on"), O(TOKEN_RAID_TYPE, "3"), O(TOKEN_DEFAULTLDPSPOLICY, "auto"),
                  O(TOKEN_SPINDOWNTIME, "30")}),
        property("vq=on type=1", {O(TOKEN_VQ, "on"), O(TOKEN_RAID_TYPE, "1")}),
        property("vq=on type=4 disableldps=22:30 interval=8 spinupencdrvcnt=2",
                 {O(TOKEN_VQ, "on"), O(TOKEN_RAID_TYPE, "4"), O(TOKEN_DISABLELDPS, "22"),
                  O(TOKEN_DISABLELDPS, "30"), O(TOKEN_INTERVAL, "8"), O(TOKEN_SPINUPENCDRVCNT, "2")}),
        property("vq=off type=2", {O(TOKEN_VQ, "off"), O(TOKEN_RAID_TYPE, "2")}),
        // Without = the value is the keyword's own text, and a property is required.
        property("VQ spinupencdelay=5 spindowntime=60",
                 {O(TOKEN_VQ, "VQ"), O(TOKEN_SPINUPENCDELAY, "5"), O(TOKEN_SPINDOWNTIME, "60")}),
        property("vq=on type=3 defaultldpspolicy=maximum",
                 {O(TOKEN_VQ, "on"), O(TOKEN_RAID_TYPE, "3"), O(TOKEN_DEFAULTLDPSPOLICY, "maximum")}),
    };
}

TEST(NewGrammarProperties, PowerSaving) {
    expectAllParsed(PowerSavingLines());
    expectAllFailed({
        {"/ c 0 set vq=off type=2 spindowntime=30 ",
         "syntax error, unexpected TOKEN_SPINDOWNTIME, expecting $end"},
        {"/ c 0 set vq ",
         "syntax error, unexpected $end, expecting TOKEN_SPINDOWNTIME or TOKEN_DISABLELDPS or "
         "TOKEN_SPINUPENCDRVCNT or TOKEN_SPINUPENCDELAY"},
    });
}
