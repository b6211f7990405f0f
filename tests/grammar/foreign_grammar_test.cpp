// Foreign configurations, factory settings files and controller data commands.
#include "GrammarCases.h"

namespace {

const std::string kFall = O(TOKEN_OBJ_FOREIGN, 704);

std::string foreignNumber(const std::string& n) {
    return O(TOKEN_OBJ_FOREIGN, n);
}

} // namespace

ACCEPTED_LINES(ForeignConfigurationsLines) {
    const unsigned FOREIGN = TOKEN_CPID_FOREIGN;
    return {
        {"/ c 0/ fall show ", TOKEN_SHOW, FOREIGN, {kCtrl0, kFall, O(TOKEN_SHOW, "show")}},
        {"/ c 0/ fall show all ",
         TOKEN_SHOW,
         FOREIGN,
         {kCtrl0, kFall, O(TOKEN_SHOW, "show"), O(TOKEN_ALL, "all")}},
        {"/ c 0/ fall delete ", TOKEN_DEL, FOREIGN, {kCtrl0, kFall, O(TOKEN_DEL, "delete")}},
        {"/ c 0/ fall del ", TOKEN_DEL, FOREIGN, {kCtrl0, kFall, O(TOKEN_DEL, "del")}},
        // The key comes before the verb's option, under TOKEN_KEY.
        {"/ c 0/ fall import preview securitykey=k3y ",
         TOKEN_IMPORT,
         FOREIGN,
         {kCtrl0, kFall, O(TOKEN_PREVIEW, "preview"), O(TOKEN_KEY, "k3y"), O(TOKEN_IMPORT, "import")}},
        {"/ c 0/ fall show securitykey=k3y ",
         TOKEN_SHOW,
         FOREIGN,
         {kCtrl0, kFall, O(TOKEN_KEY, "k3y"), O(TOKEN_SHOW, "show")}},
        // Commas and blanks separate foreign numbers alike.
        {"/ c 0/ f 0,2 show ",
         TOKEN_SHOW,
         FOREIGN,
         {kCtrl0, foreignNumber("0"), foreignNumber("2"), O(TOKEN_SHOW, "show")}},
        {"/ c 0/ f 0 2 show ",
         TOKEN_SHOW,
         FOREIGN,
         {kCtrl0, foreignNumber("0"), foreignNumber("2"), O(TOKEN_SHOW, "show")}},
        {"/ c 0/ f 3-1 import ",
         TOKEN_IMPORT,
         FOREIGN,
         {kCtrl0, foreignNumber("1"), foreignNumber("2"), foreignNumber("3"), O(TOKEN_IMPORT, "import")}},
        {"/ c 0/ f 255 show ", TOKEN_SHOW, FOREIGN, {kCtrl0, foreignNumber("255"), O(TOKEN_SHOW, "show")}},
    };
}

TEST(NewGrammarForeign, ForeignConfigurations) {
    expectAllParsed(ForeignConfigurationsLines());
    expectAllFailed({
        {"/ c 0/ f 256 show ", "Invalid object range or count "},
        {"/ c 0/ f 0,256 show ", "Invalid object range or count "},
        {"/ c 0/ f 0-255 show ", "Invalid object range or count "},
        {"/ c 0/ fall preview ", "syntax error, unexpected TOKEN_PREVIEW, expecting TOKEN_SHOW or TOKEN_DEL "
                                 "or TOKEN_DELETE or TOKEN_IMPORT"},
    });
}

ACCEPTED_LINES(FactorySettingsAndControllerDataLines) {
    const std::string file = O(TOKEN_FILEPATH, "x.bin");
    return {
        {"/ c 0 get factorysettings file=x.bin ",
         TOKEN_GET,
         TOKEN_CPID_CTRL_GET_FACTORY_SETTINGS,
         {kCtrl0, file}},
        {"/ c 0 set factorysettings file=x.bin ",
         TOKEN_SET,
         TOKEN_CPID_CTRL_SET_FACTORY_SETTINGS,
         {kCtrl0, file}},
        {"/ c 0 compare factorysettings file=x.bin ",
         TOKEN_COMPARE,
         TOKEN_CPID_CTRL_COMPARE_FACTORY_SETTINGS,
         {kCtrl0, file}},
        {"/ c 0 compare factorysettings raw file=x.bin ",
         TOKEN_COMPARE,
         TOKEN_CPID_CTRL_COMPARE_FACTORY_SETTINGS,
         {kCtrl0, file, O(TOKEN_RAW, "raw")}},
        {"/ c 0 compare bios ver=1.2 ",
         TOKEN_COMPARE,
         TOKEN_CPID_CTRL_TEST,
         {kCtrl0, O(TOKEN_BIOS), O(TOKEN_VER, "1.2")}},
        {"/ c 0 compare firmware ver=20.00.1 ",
         TOKEN_COMPARE,
         TOKEN_CPID_CTRL_TEST,
         {kCtrl0, O(TOKEN_FIRMWARE), O(TOKEN_VER, "20.00.1")}},
        {"/ c 0 compare fwprodid ver=A ",
         TOKEN_COMPARE,
         TOKEN_CPID_CTRL_TEST,
         {kCtrl0, O(TOKEN_FWPRODID), O(TOKEN_VER, "A")}},
        {"/ c 0 compare ssid ver=0x1 ",
         TOKEN_COMPARE,
         TOKEN_CPID_CTRL_TEST,
         {kCtrl0, O(TOKEN_SSID), O(TOKEN_VER, "0x1")}},
        {"/ c 0 set updatevpd file=x.bin ",
         TOKEN_SET,
         TOKEN_CPID_SET_ZQ_VPD,
         {kCtrl0, file, O(TOKEN_FWTYPE, "0"), O(TOKEN_UPDATE_VPD), O(TOKEN_SET)}},
        {"/ c 0 set challengeval ",
         TOKEN_SET,
         TOKEN_CPID_KX_DRIVE_AUTH,
         {kCtrl0, O(TOKEN_SET), O(TOKEN_CHALLENGEVAL)}},
        {"/ c 0 verify challengeval ",
         TOKEN_VERIFY,
         TOKEN_CPID_KX_DRIVE_AUTH,
         {kCtrl0, O(TOKEN_VERIFY), O(TOKEN_CHALLENGEVAL)}},
        {"/ c 0 show suboemid ", TOKEN_SHOW, TOKEN_CPID_SUBOEMID, {kCtrl0, O(TOKEN_SHOW), O(TOKEN_SUBOEMID)}},
        {"/ c 0 set suboemid=7 ",
         TOKEN_SET,
         TOKEN_CPID_SUBOEMID,
         {kCtrl0, O(TOKEN_SET), O(TOKEN_SUBOEMID, "7")}},
        {"/ c 0 show fwbootregion ",
         TOKEN_SHOW,
         TOKEN_CPID_FWREGION,
         {kCtrl0, O(TOKEN_SHOW), O(TOKEN_FWBOOTREGION)}},
        {"/ c 0 set fwbootregion=secondary ",
         TOKEN_SET,
         TOKEN_CPID_FWREGION,
         {kCtrl0, O(TOKEN_SET), O(TOKEN_FWBOOTREGION, "secondary")}},
        {"/ c 0 show colinfo ", TOKEN_SHOW, TOKEN_CPID_COLINFO, {kCtrl0, O(TOKEN_SHOW)}},
        {"/ c 0 delete colinfo ", TOKEN_DELETE, TOKEN_CPID_COLINFO, {kCtrl0, O(TOKEN_DELETE)}},
        {"/ c 0 set mfg file=x.bin ", TOKEN_SET, TOKEN_CPID_MFGSETTINGS, {kCtrl0, file}},
        {"/ c 0 set pnpid file=x.bin ", TOKEN_SET, TOKEN_CPID_PNPID_SETTINGS, {kCtrl0, file}},
        {"/ c 0 set fwbootregion=primary ",
         TOKEN_SET,
         TOKEN_CPID_FWREGION,
         {kCtrl0, O(TOKEN_SET), O(TOKEN_FWBOOTREGION, "primary")}},
    };
}

TEST(NewGrammarForeign, FactorySettingsAndControllerData) {
    expectAllParsed(FactorySettingsAndControllerDataLines());
    expectAllFailed({
        {"/ c 0 compare factorysettings file=x.bin raw ",
         "syntax error, unexpected TOKEN_RAW, expecting $end"},
        {"/ c 0 set fwbootregion=tertiary ",
         "syntax error, unexpected TOKEN_UNKNOWN, expecting TOKEN_PRIMARY or TOKEN_SECONDARY"},
    });
}
