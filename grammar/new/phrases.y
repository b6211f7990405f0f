/* ---- Shared phrases: force flags, HXONLY, file names, firmware file phrases,
   erase patterns, cache bypass, delay, on/off and help words, the JBOD/EPD
   personality flags. ---- */

forceOption: %empty
  | TOKEN_FORCE { addOption(TOKEN_FORCE, ""); }
  ;

hxOnly: TOKEN_HXONLY { addOption(TOKEN_HXONLY, ""); } ;

OptionForceTmp: %empty
  | TOKEN_FORCE[word] { addOption(TOKEN_FORCE, $word); }
  | TOKEN_FORCE_HCB[word] { addOption(TOKEN_FORCE_HCB, $word); }
  ;

/* File names: the raw value after file=, fileone=, filetwo= or src=. */
fileName: TOKEN_FILEPATH TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[path] { addOption(TOKEN_FILEPATH, $path); } ;
fileNameOne: TOKEN_FILEPATHONE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[path] { addOption(TOKEN_FILEPATHONE, $path); } ;
fileNameTwo: TOKEN_FILEPATHTWO TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[path] { addOption(TOKEN_FILEPATHTWO, $path); } ;
optionalFileName: %empty | fileName ;
pathName: TOKEN_SOURCE_PATH TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[path] { addOption(TOKEN_SOURCE_PATH, $path); } ;

/* Firmware files: the file, then the locale (only before the type), then the type. */
pathNameFwType: fileName locale fwtype
  | fileName fwtype
  ;
pathNameOneFwType: fileNameOne fwtype ;
pathNameTwoFwType: fileNameTwo fwtype ;

locale: TOKEN_LOCALE TOKEN_EQUAL localeoption[word] { addOption(TOKEN_LOCALE, $word); } ;

localeoption: TOKEN_DUAL[word] { addOption(TOKEN_DUAL, $word); }
  | TOKEN_ACTIVE[word] { addOption(TOKEN_ACTIVE, $word); }
  | TOKEN_BACKUP[word] { addOption(TOKEN_BACKUP, $word); }
  ;

/* Type 2 is the energy-pack module firmware, which has a processor of its own. */
fwtype: %empty { addOptionNumber(TOKEN_FWTYPE, 0); }
  | TOKEN_FWTYPE TOKEN_EQUAL TOKEN_NUMBER[type]
    {
        if (textToInt($type) == 2)
            setSubToken(TOKEN_CPID_GG_FLASH);
        addOption(TOKEN_FWTYPE, $type);
    }
  ;

/* Erase patterns: without a kind, simple; simple takes at most one pattern. */
drvErasePatternOption: %empty { addOption(TOKEN_SIMPLE, ""); }
  | TOKEN_SIMPLE { addOption(TOKEN_SIMPLE, ""); }
  | TOKEN_SIMPLE TOKEN_ERASEPATTERN_A TOKEN_EQUAL TOKEN_NUMBER[a]
    {
        addOption(TOKEN_SIMPLE, "");
        addOption(TOKEN_ERASEPATTERN_A, $a);
    }
  | TOKEN_SIMPLE TOKEN_ERASEPATTERN_B TOKEN_EQUAL TOKEN_NUMBER[b]
    {
        addOption(TOKEN_SIMPLE, "");
        addOption(TOKEN_ERASEPATTERN_B, $b);
    }
  | TOKEN_NORMAL { addOption(TOKEN_NORMAL, ""); }
  | TOKEN_NORMAL TOKEN_ERASEPATTERN_A TOKEN_EQUAL TOKEN_NUMBER[a]
    {
        addOption(TOKEN_NORMAL, "");
        addOption(TOKEN_ERASEPATTERN_A, $a);
    }
  | TOKEN_NORMAL TOKEN_ERASEPATTERN_B TOKEN_EQUAL TOKEN_NUMBER[b]
    {
        addOption(TOKEN_NORMAL, "");
        addOption(TOKEN_ERASEPATTERN_B, $b);
    }
  | TOKEN_THOROUGH { addOption(TOKEN_THOROUGH, ""); }
  | TOKEN_THOROUGH TOKEN_ERASEPATTERN_A TOKEN_EQUAL TOKEN_NUMBER[a]
    {
        addOption(TOKEN_THOROUGH, "");
        addOption(TOKEN_ERASEPATTERN_A, $a);
    }
  | TOKEN_THOROUGH TOKEN_ERASEPATTERN_B TOKEN_EQUAL TOKEN_NUMBER[b]
    {
        addOption(TOKEN_THOROUGH, "");
        addOption(TOKEN_ERASEPATTERN_B, $b);
    }
  | TOKEN_CRYPTO { addOption(TOKEN_CRYPTO, ""); }
  | TOKEN_CRYPTO TOKEN_ERASEPATTERN_A TOKEN_EQUAL TOKEN_NUMBER[a]
    {
        addOption(TOKEN_CRYPTO, "");
        addOption(TOKEN_ERASEPATTERN_A, $a);
    }
  | TOKEN_CRYPTO TOKEN_ERASEPATTERN_B TOKEN_EQUAL TOKEN_NUMBER[b]
    {
        addOption(TOKEN_CRYPTO, "");
        addOption(TOKEN_ERASEPATTERN_B, $b);
    }
  | TOKEN_NORMAL TOKEN_ERASEPATTERN_A TOKEN_EQUAL TOKEN_NUMBER[a] TOKEN_ERASEPATTERN_B TOKEN_EQUAL TOKEN_NUMBER[b]
    {
        addOption(TOKEN_NORMAL, "");
        addOption(TOKEN_ERASEPATTERN_A, $a);
        addOption(TOKEN_ERASEPATTERN_B, $b);
    }
  | TOKEN_THOROUGH TOKEN_ERASEPATTERN_A TOKEN_EQUAL TOKEN_NUMBER[a] TOKEN_ERASEPATTERN_B TOKEN_EQUAL TOKEN_NUMBER[b]
    {
        addOption(TOKEN_THOROUGH, "");
        addOption(TOKEN_ERASEPATTERN_A, $a);
        addOption(TOKEN_ERASEPATTERN_B, $b);
    }
  | TOKEN_CRYPTO TOKEN_ERASEPATTERN_A TOKEN_EQUAL TOKEN_NUMBER[a] TOKEN_ERASEPATTERN_B TOKEN_EQUAL TOKEN_NUMBER[b]
    {
        addOption(TOKEN_CRYPTO, "");
        addOption(TOKEN_ERASEPATTERN_A, $a);
        addOption(TOKEN_ERASEPATTERN_B, $b);
    }
  | TOKEN_STANDARD { addOption(TOKEN_STANDARD, ""); }
  | TOKEN_THREE_PASS { addOption(TOKEN_THREE_PASS, ""); }
  ;

cbsize: TOKEN_CACHEBYPASSSIZE TOKEN_EQUAL TOKEN_NUMBER[size] { addOption(TOKEN_CACHEBYPASSSIZE, $size); } ;
cbmode: TOKEN_CACHEBYPASSMODE TOKEN_EQUAL TOKEN_NUMBER[mode] { addOption(TOKEN_CACHEBYPASSMODE, $mode); } ;
delay: TOKEN_DELAY TOKEN_EQUAL TOKEN_NUMBER[seconds] { addOption(TOKEN_DELAY, $seconds); } ;

onoff: TOKEN_ON | TOKEN_OFF ;
/* Ends a help request. */
hlpOpt: TOKEN_HELP | TOKEN_HELP_SHT | TOKEN_Q_MARK ;
jqOffLowOptions: TOKEN_LOW | TOKEN_OFF ;

/* JBOD/EPD personality flags: one or more, in any order. */
epdConfigOptions: epdOptions
  | epdOptions epdConfigOptions
  ;

epdOptions: TOKEN_MULTIPATH TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_MULTIPATH, $value); }
  | TOKEN_AUTOPINNEDCACHEDISCARD TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_AUTOPINNEDCACHEDISCARD, $value); }
  | TOKEN_FAILPDONREADME TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_FAILPDONREADME, $value); }
  | TOKEN_MULTI_INIT TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_MULTI_INIT, $value); }
  | TOKEN_SESMGMT TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_SESMGMT, $value); }
  | TOKEN_SECURE_SED TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_SECURE_SED, $value); }
  | TOKEN_LOW_LATENCY TOKEN_EQUAL jqOffLowOptions[value] { addOption(TOKEN_LOW_LATENCY, $value); }
  ;
