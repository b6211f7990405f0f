/* ---- Controller operations: patrol read and the SSD-cache flush, diagnostics,
   factory defaults and data files, SAS address, memory scrub, support log, the
   properties of host bus adapters, out-of-band management, the patrol-read and
   consistency-check schedules, PHYs (/cx/px) and PCIe lanes (/cx/lnx). ---- */

JqclSubOption: StSetSbr
  | CtrlStart
  | SasAddSet
  | CtrlStop
  | CtrlResume
  | StartDiag
  | CtrlSuspend
  | ItCtrlSet
  | SetSchd
  | CtrlPhy
  | CtrlLane
  | CtrlFac
  | SasCtrlOpt
  | oobCtrlOpt
  | SashiCtrlOpt
  | CtrlMemScrubOper
  | JqAliLgShow
  ;

/* /cx start|stop|resume|pause patrolread; /cx stop flushcache cindrel */
CtrlStart: CtrlNum TOKEN_START TOKEN_PATROLREAD
    {
        setCommand(TOKEN_START, TOKEN_CPID_CTRL_START);
        addOption(TOKEN_PATROLREAD, "");
    }
  ;

CtrlStop: CtrlNum TOKEN_STOP CtrlStopOptns { setCommandToken(TOKEN_STOP); } ;

CtrlStopOptns: TOKEN_PATROLREAD
    {
        setSubToken(TOKEN_CPID_CTRL_STOP);
        addOption(TOKEN_PATROLREAD, "");
    }
  | TOKEN_FLUSH XJVD
    {
        setSubToken(TOKEN_CPID_FLUSH_CACHE);
        addOption(TOKEN_FLUSH, "");
    }
  ;

CtrlResume: CtrlNum TOKEN_RESUME TOKEN_PATROLREAD
    {
        setCommand(TOKEN_RESUME, TOKEN_CPID_CTRL_RESUME);
        addOption(TOKEN_PATROLREAD, "");
    }
  ;

CtrlSuspend: CtrlNum TOKEN_PAUSE TOKEN_PATROLREAD
    {
        setCommand(TOKEN_PAUSE, TOKEN_CPID_CTRL_SUSPEND);
        addOption(TOKEN_PATROLREAD, "");
    }
  ;

/* /cx start diag [duration=x] [type=x] */
StartDiag: CtrlNum TOKEN_START TOKEN_DIAG
    {
        setCommand(TOKEN_START, TOKEN_CPID_CTRL_START_DIAG);
        addOption(TOKEN_DIAG, "");
    }
  | CtrlNum TOKEN_START TOKEN_DIAG diagOptions
    {
        setCommand(TOKEN_START, TOKEN_CPID_CTRL_START_DIAG);
        addOption(TOKEN_DIAG, "");
    }
  ;

diagOptions: durationOpt
  | typeOpt
  | durationOpt typeOpt
  ;

durationOpt: TOKEN_DURATION TOKEN_EQUAL TOKEN_NUMBER[duration] { addOption(TOKEN_DURATION, $duration); } ;
typeOpt: TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_NUMBER[type] { addOption(TOKEN_RAID_TYPE, $type); } ;

/* /cx set factory defaults; /cx set factory [data kind] file=path;
   /cx compare factory file=path (under the command token of set) */
CtrlFac: CtrlNum TOKEN_SET TOKEN_FACTORY
    {
        setCommandToken(TOKEN_SET);
        addOption(TOKEN_FACTORY, "");
    }
    TOKEN_DEFAULTS
    {
        addOption(TOKEN_DEFAULTS, "");
        setSubToken(TOKEN_CPID_SET_FACTORY_DEFAULTS);
    }
  | CtrlNum TOKEN_SET TOKEN_FACTORY
    {
        setCommandToken(TOKEN_SET);
        addOption(TOKEN_FACTORY, "");
    }
    CtrlFacSetOptions fileName { setSubToken(TOKEN_CPID_SET_FACTORY_SETTINGS); }
  | CtrlNum TOKEN_COMPARE TOKEN_FACTORY fileName
    {
        setCommand(TOKEN_SET, TOKEN_CPID_SET_FACTORY_SETTINGS);
        addOption(TOKEN_COMPARE, "");
    }
  ;

CtrlFacSetOptions: %empty
  | TOKEN_SETPCIDATA { addOption(TOKEN_SETPCIDATA, ""); }
  | TOKEN_SETMFGDATA { addOption(TOKEN_SETMFGDATA, ""); }
  | TOKEN_SETMFCDATA { addOption(TOKEN_SETMFCDATA, ""); }
  | TOKEN_SASADDRESS { addOption(TOKEN_SASADDRESS, ""); }
  ;

/* /cx set sasaddress=x; /cx set memscrubpattern=x [force]; /cx show memscrubpatterns;
   /cx show alilog */
SasAddSet: CtrlNum TOKEN_SET TOKEN_SASADDRESS TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[address]
    {
        setCommand(TOKEN_SET, TOKEN_CPID_SET_SASADDRESS);
        addOption(TOKEN_SASADDRESS, $address);
    }
  ;

CtrlMemScrubOper: CtrlNum TOKEN_SET TOKEN_MEMSCRUBPATTERN TOKEN_EQUAL TOKEN_NUMBER[pattern] forceOption
    {
        setCommand(TOKEN_SET, TOKEN_CPID_CTRL_MEM_SCRUB);
        addOption(TOKEN_MEMSCRUBPATTERN, $pattern);
    }
  | CtrlNum TOKEN_SHOW TOKEN_MEMSCRUBPATTERNS
    {
        setCommand(TOKEN_SHOW, TOKEN_CPID_CTRL_MEM_SCRUB);
        addOption(TOKEN_MEMSCRUBPATTERNS, "");
    }
  ;

JqAliLgShow: CtrlNum TOKEN_SHOW TOKEN_JQ_ALILOG
    {
        setCommand(TOKEN_SHOW, TOKEN_CPID_CTRL_JQ_ALILOG);
        addOption(TOKEN_JQ_ALILOG, "");
    }
  ;

/* Host bus adapters: assembly or tracer number, SAS address (high and low parts, or
   whole), SBR. */
ItCtrlSet: CtrlNum TOKEN_SET { setCommand(TOKEN_SET, TOKEN_CPID_IT_SET_CTRL_PROPS); } SetItCtrlOptionWithOring ;

/* Exactly one of the two. */
SetItCtrlOptionWithOring: TOKEN_ASSEMBLYNUMBER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[number] { addOption(TOKEN_ASSEMBLYNUMBER, $number); }
  | TOKEN_TRACERNUMBER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[number] { addOption(TOKEN_TRACERNUMBER, $number); }
  ;

SashiCtrlOpt: CtrlNum TOKEN_SET sashi sasLow { setCommand(TOKEN_SET, TOKEN_CPID_IT_SET_CTRL_PROPS); }
  | CtrlNum TOKEN_SET sashi sasLow TOKEN_DEVICENAME
    {
        setCommand(TOKEN_SET, TOKEN_CPID_IT_SET_CTRL_PROPS);
        addOption(TOKEN_DEVICENAME, "");
    }
  | CtrlNum TOKEN_SET sashi sasLow TOKEN_METHODPORT
    {
        setCommand(TOKEN_SET, TOKEN_CPID_IT_SET_CTRL_PROPS);
        addOption(TOKEN_METHODPORT, "");
    }
  ;

sashi: TOKEN_SASADDHI TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[high] { addOption(TOKEN_SASADDHI, $high); } ;
sasLow: TOKEN_SASADDLOW TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[low] { addOption(TOKEN_SASADDLOW, $low); } ;

SasCtrlOpt: CtrlNum TOKEN_SET TOKEN_SASADD TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[address]
    {
        setCommand(TOKEN_SET, TOKEN_CPID_IT_SET_CTRL_PROPS);
        addOption(TOKEN_SASADD, $address);
    }
  | CtrlNum TOKEN_SET TOKEN_SASADD TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[address] TOKEN_DEVICENAME
    {
        setCommand(TOKEN_SET, TOKEN_CPID_IT_SET_CTRL_PROPS);
        addOption(TOKEN_SASADD, $address);
        addOption(TOKEN_DEVICENAME, "");
    }
  | CtrlNum TOKEN_SET TOKEN_SASADD TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[address] TOKEN_METHODPORT
    {
        setCommand(TOKEN_SET, TOKEN_CPID_IT_SET_CTRL_PROPS);
        addOption(TOKEN_SASADD, $address);
        addOption(TOKEN_METHODPORT, "");
    }
  ;

StSetSbr: CtrlNum TOKEN_SET TOKEN_SBR
    {
        setCommand(TOKEN_SET, TOKEN_CPID_IT_SET_CTRL_PROPS);
        addOption(TOKEN_SBR, "");
    }
  | CtrlNum TOKEN_SET TOKEN_SBR pathNameFwType
    {
        setCommand(TOKEN_SET, TOKEN_CPID_IT_SET_CTRL_PROPS);
        addOption(TOKEN_SBR, "");
    }
  ;

/* /cx set oob mode=pcie|i2c maxpayloadsize=x maxpacketsize=y; /cx show oob. The mode
   i2c arrives as the word i, the number 2 and the controller letter c. */
oobCtrlOpt: CtrlNum TOKEN_SET TOKEN_OOB TOKEN_MODE TOKEN_EQUAL TOKEN_PCIE[mode] TOKEN_PAYLOAD TOKEN_EQUAL TOKEN_NUMBER[payload] TOKEN_PACKET TOKEN_EQUAL TOKEN_NUMBER[packet]
    {
        setCommand(TOKEN_SET, TOKEN_CPID_OOBINFO);
        addOption(TOKEN_SET, $mode);
        addOption(TOKEN_PAYLOAD, $payload);
        addOption(TOKEN_PACKET, $packet);
    }
  | CtrlNum TOKEN_SET TOKEN_OOB TOKEN_MODE TOKEN_EQUAL TOKEN_I[mode] i2cNumber TOKEN_OBJ_CONTROLLER TOKEN_PAYLOAD TOKEN_EQUAL TOKEN_NUMBER[payload] TOKEN_PACKET TOKEN_EQUAL TOKEN_NUMBER[packet]
    {
        setCommand(TOKEN_SET, TOKEN_CPID_OOBINFO);
        addOption(TOKEN_SET, $mode);
        addOption(TOKEN_PAYLOAD, $payload);
        addOption(TOKEN_PACKET, $packet);
    }
  | CtrlNum TOKEN_SHOW TOKEN_OOB
    {
        setCommand(TOKEN_SHOW, TOKEN_CPID_OOBINFO);
        addOption(TOKEN_SHOW, "");
    }
  ;

i2cNumber: TOKEN_NUMBER[number]
    {
        addOption(TOKEN_I, $number);
        if (firstOptionValue(TOKEN_I) != 2)
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  ;

/* /cx set patrolread [=on] mode=auto|manual [property ...]; /cx set patrolread=off;
   /cx set cc=off|seq|conc [property ...] */
SetSchd: CtrlNum TOKEN_SET { setCommand(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROPS); } setScheduling ;

setScheduling: TOKEN_PATROLREAD setproprOr { addOption(TOKEN_PATROLREAD, ""); }
  | TOKEN_PATROLREAD TOKEN_EQUAL TOKEN_OFF[off] { addOption(TOKEN_PATROLREAD, $off); }
  | TOKEN_CC setCCor { addOption(TOKEN_CC, ""); }
  ;

setproprOr: setprprop
  | setprprop setproprOr
  ;

setCCor: setccprop
  | setccprop setCCor
  ;

setprprop: onoffmodePR
  | delay
  | starttime
  | maxconpd
  | includessd
  | uncgfareas
  | includeepd
  | excludevd
  ;

setccprop: modeCC
  | delay
  | starttime
  | excludevd
  ;

/* =on adds nothing to the mode's option. */
onoffmodePR: TOKEN_EQUAL TOKEN_ON modepr
  | modepr
  ;

modepr: TOKEN_MODE TOKEN_EQUAL modeprinfo[mode] { addOption(TOKEN_MODE, $mode); } ;
modeprinfo: TOKEN_MUXAUTO | TOKEN_MANUAL ;

modeCC: TOKEN_EQUAL cc_off_seq_conc[mode] { addOption(TOKEN_MODE, $mode); } ;
cc_off_seq_conc: TOKEN_OFF | TOKEN_SEQ | TOKEN_CONC ;

/* starttime=yyyy/mm/dd hh: four options, as typed. */
starttime: TOKEN_STARTTIME TOKEN_EQUAL TOKEN_NUMBER[year] TOKEN_SLASH TOKEN_NUMBER[month] TOKEN_SLASH TOKEN_NUMBER[day] TOKEN_NUMBER[hour]
    {
        addOption(TOKEN_STARTTIME, $year);
        addOption(TOKEN_STARTTIME, $month);
        addOption(TOKEN_STARTTIME, $day);
        addOption(TOKEN_STARTTIME, $hour);
    }
  ;

maxconpd: TOKEN_MAXCONCURRENT_PD TOKEN_EQUAL TOKEN_NUMBER[count] { addOption(TOKEN_MAXCONCURRENT_PD, $count); } ;

includessd: TOKEN_INCLUDESSDS TOKEN_EQUAL onoff[value] { addOption(TOKEN_INCLUDESSDS, $value); }
  | TOKEN_INCLUDESSDS TOKEN_EQUAL TOKEN_ONLYMIXED[value] { addOption(TOKEN_INCLUDESSDS, $value); }
  ;

uncgfareas: TOKEN_UNCFGAREAS TOKEN_EQUAL onoff[value] { addOption(TOKEN_UNCFGAREAS, $value); } ;

includeepd: TOKEN_INCLUDEEPDS TOKEN_EQUAL onoff[value] { addOption(TOKEN_INCLUDEEPDS, $value); } ;

excludevd: TOKEN_EXCLUDE_VD[word] TOKEN_EQUAL VDNumberList { addOption(TOKEN_EXCLUDE_VD, $word); }
  | TOKEN_EXCLUDE_VD TOKEN_EQUAL TOKEN_NONE[none] { addOption(TOKEN_EXCLUDE_VD, $none); }
  ;

/* PHYs: /cx/px|pall show [all | phyerrorcounters]; compare linkspeed=n (a whole
   number); set linkspeed=x | state=on|off; reset [hard]. */
CtrlPhy: PhyNum TOKEN_SHOW { setCommand(TOKEN_SHOW, TOKEN_CPID_CTRL_PHYINFO); } ShowPhyCmdOpt
  | PhyNum TOKEN_COMPARE TOKEN_PHY_LINK_SPEED TOKEN_EQUAL TOKEN_NUMBER[speed]
    {
        setCommandToken(TOKEN_COMPARE);
        addOption(TOKEN_COMPARE, "");
        addOption(TOKEN_PHY_LINK_SPEED, $speed);
        setSubToken(TOKEN_CPID_CTRL_PHYINFO);
    }
  | PhyNum TOKEN_SET { setCommand(TOKEN_SET, TOKEN_CPID_CTRL_PHYINFO); } SetPhyCmdOpt
  | PhyNum TOKEN_RESET ResetPhyCmdOpt { setCommand(TOKEN_RESET, TOKEN_CPID_CTRL_PHYINFO); }
  ;

ShowPhyCmdOpt: %empty { addOption(TOKEN_PHY_SHOW, ""); }
  | TOKEN_ALL { addOption(TOKEN_ALL, ""); }
  | TOKEN_PHY_ERROR_COUNTERS { addOption(TOKEN_PHY_ERROR_COUNTERS, ""); }
  ;

SetPhyCmdOpt: TOKEN_PHY_LINK_SPEED TOKEN_EQUAL linkSpeed[speed] { addOption(TOKEN_PHY_LINK_SPEED, $speed); }
  | TOKEN_STATE TOKEN_EQUAL onoff[state] { addOption(TOKEN_STATE, $state); }
  ;

/* Speeds stay as typed. */
linkSpeed: TOKEN_NUMBER | TOKEN_DEC_NUMBER ;

ResetPhyCmdOpt: %empty { addOption(TOKEN_RESET, ""); }
  | TOKEN_HARD { addOption(TOKEN_HARD, ""); }
  ;

/* Lanes: /cx/lnx|lnall show; set lanespeed=x. */
CtrlLane: LaneNum TOKEN_SHOW { setCommand(TOKEN_SHOW, TOKEN_CPID_CTRL_LANEINFO); } ShowLaneCmdOpt
  | LaneNum TOKEN_SET { setCommand(TOKEN_SET, TOKEN_CPID_CTRL_LANEINFO); } SetLaneCmdOpt
  ;

ShowLaneCmdOpt: %empty { addOption(TOKEN_LANE_SHOW, ""); } ;

SetLaneCmdOpt: TOKEN_PCI_LANE_SPEED TOKEN_EQUAL laneSpeed[speed] { addOption(TOKEN_PCI_LANE_SPEED, $speed); } ;

laneSpeed: TOKEN_NUMBER | TOKEN_DEC_NUMBER ;
