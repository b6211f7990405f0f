// The detailed rows of the help table, in output order, and its closing note.
// Each row: its keywords (the unused places of the array stay 0), its text
// with "%s" for the tool name, and the command code it documents (0 for none).
#include "grammar/TokenCodes.h"
#include "help/HelpRows.h"

// Each row carries TOKEN_TAG_DETAILED, so a request that still holds the syntax marker does not
// print it. The order of keywords within a row is free, but the set decides what is found: the
// three rows with TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_PATROLREAD and the marker are printed
// together, and a row with further keywords also answers a shorter request. A row with a command
// code other than 0 disappears when that command is not served. A text may hold "%s" several
// times, as the four syntax lines for setting vq on a controller do.
const HelpRowData kHelpDetailedRows[] = {
    {{TOKEN_TAG_CTRL, TOKEN_MAINTENANCE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show maintenance\n\n"
     "SYNTAX: %s /cx show maintenance\n"
     "DESCRIPTION:Displays the maintenance mode of the controller.\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_MAINTENANCE, TOKEN_TAG_DETAILED},
     "NAME: Set maintenance on controller\n\n"
     "SYNTAX: %s /cx set maintenance mode=normal|nodevices \n\n"
     "DESCRIPTION: Sets the maintenance mode of the controller.\n\n"
     "OPTIONS:\n"
     "normal - normal operation\n"
     "nodevices - maintenance mode with no devices\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_ADD, TOKEN_TAG_VD, TOKEN_TAG_CTRL, TOKEN_TAG_DETAILED},
     "NAME: ADD Virtual Drive\n\n"
     "SYNTAX: %s /cx add vd r[0|1|5|6|00|10|50|60]\n"
     "\t[Size=<VD1_Sz>,<VD2_Sz>,..|remaining|all] [name=<VDNAME1>,..]\n"
     "\tdrives=e:s|e:s-x|e:s-x,y [drives=e:s|e:s-x|e:s-x,y ...] [pdperarray=x]\n"
     "\t[spares=e:s|e:s-x|e:s-x,y] [pdcache=on|off|default] [wt|wb|fwb|awb]\n"
     "\t[ra|nora] [direct|cached] [strip=<val>] [AfterVd=x] [cachevd] [unmap]\n"
     "\t[vq=default|auto|none|max|maxnocache] [EmulationType=<val>]\n"
     "\t[cbsize=<val> cbmode=<val>] [pi] [sed] [secure] [ExclusiveAccess]\n"
     "\t[force]\n\n"
     "DESCRIPTION: Creates one or more virtual drives of the given RAID level on the\n"
     "       given drives. Several drive lists make a spanned virtual drive; several\n"
     "       sizes and names make several virtual drives on the same drives.\n\n"
     "OPTIONS:\n"
     "r0|r1|r5|r6|r00|r10|r50|r60 - RAID level of the virtual drive\n"
     "Size - size of each virtual drive (MB, GB, TB), remaining or all\n"
     "name - name of each virtual drive\n"
     "drives - the drives, written enclosure:slot; a slot alone has no enclosure\n"
     "pdperarray - number of drives in each span\n"
     "spares - dedicated hot spares of the new drive group\n"
     "pdcache - drive cache policy: on, off or default\n"
     "wt|wb|fwb|awb - write cache policy\n"
     "ra|nora - read cache policy\n"
     "direct|cached - IO policy\n"
     "strip - strip size in KB\n"
     "AfterVd - creates the virtual drive after the given virtual drive\n"
     "cachevd - enables SSD caching for the virtual drive\n"
     "unmap - enables SCSI unmap on the virtual drive\n"
     "vq - power-saving policy of the virtual drive\n"
     "EmulationType - emulation type of the virtual drive\n"
     "cbsize, cbmode - cache bypass size and mode\n"
     "pi - enables data protection\n"
     "sed, secure - creates a secured virtual drive\n"
     "ExclusiveAccess - host access of the virtual drive\n"
     "force - creates the virtual drive without the usual checks\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_ADD_VD},
    {{TOKEN_TAG_ADD, TOKEN_TAG_VD, TOKEN_EACH, TOKEN_TAG_CTRL, TOKEN_TAG_DETAILED},
     "NAME: ADD RAID0 for Each Physical Drive\n\n"
     "SYNTAX: %s /cx add vd each r0 [name=<VDNAME1>,..] [drives=e:s|e:s-x|e:s-x,y]\n"
     "\t[pdcache=on|off|default] [wt|wb|fwb|awb] [ra|nora] [direct|cached]\n"
     "\t[strip=<val>] [cachevd] [unmap] [vq=default|auto|none|max|maxnocache]\n"
     "\t[EmulationType=<val>] [cbsize=<val> cbmode=<val>]\n"
     "\t[pi] [sed] [secure] [ExclusiveAccess]\n"
     "\t[force]\n\n"
     "DESCRIPTION: Creates one RAID 0 virtual drive on each of the given\n"
     "       unconfigured drives, or on every unconfigured drive when no drive is\n"
     "       given.\n\n"
     "OPTIONS:\n"
     "name - names of the virtual drives\n"
     "drives - the drives, written enclosure:slot\n"
     "pdcache, wt|wb|fwb|awb, ra|nora, direct|cached, strip - cache, IO and strip settings\n"
     "force - creates the virtual drives without the usual checks\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_ADD_VD},
    {{TOKEN_TAG_ADD, TOKEN_TAG_VD, TOKEN_TAG_CTRL, TOKEN_CINDREL, TOKEN_TAG_DETAILED},
     "NAME: ADD Cindrel virtual Drive\n\n"
     "SYNTAX: %s /cx add VD cindrel r[aid][0,1,10]\n"
     "\t[name=<VDNAME>] drives=e:s|e:s-x|e:s-x,y [wt|wb] [assignvds=<VD0,VD1,..>]\n\n"
     "DESCRIPTION: Creates an SSD-cache (Cindrel) virtual drive of RAID level 0, 1\n"
     "       or 10 on the given solid-state drives and optionally assigns it to\n"
     "       virtual drives.\n\n"
     "OPTIONS:\n"
     "name - name of the cache virtual drive\n"
     "drives - the solid-state drives, written enclosure:slot\n"
     "wt|wb - write cache policy of the cache virtual drive\n"
     "assignvds - the virtual drives that the cache serves\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_ADD_VD},
    {{TOKEN_TAG_ENCL, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Display enclosure information. \n\n"
     "SYNTAX: %s /cx/ex show \n\n"
     "DESCRIPTION: - Show status of each module in the enclosure\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies the enclosure where X is the enclosure index\n",
     0},
    {{TOKEN_TAG_ENCL, TOKEN_TAG_SHOW, TOKEN_ALL, TOKEN_TAG_DETAILED},
     "NAME: Display enclosure information. \n\n"
     "SYNTAX: %s /cx/ex show all \n\n"
     "DESCRIPTION: Shows detailed information of the enclosure: its properties, the\n"
     "       status of each module and its drives.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies the enclosure where X is the enclosure index\n",
     0},
    {{TOKEN_TAG_ENCL, TOKEN_TAG_SHOW, TOKEN_STATUS, TOKEN_TAG_DETAILED},
     "NAME: Show the enclosure status\n\n"
     "SYNTAX: %s /cx/ex show status [extended]\n\n"
     "DESCRIPTION: Shows the status of the enclosure elements as the enclosure\n"
     "       reports them.\n\n"
     "OPTIONS:\n"
     "extended - also shows the extended status\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies the enclosure where X is the enclosure index\n",
     0},
    {{TOKEN_TAG_ENCL, TOKEN_TAG_SHOW, TOKEN_PHY_ERROR_COUNTERS, TOKEN_TAG_DETAILED},
     "NAME: Show the enclosure/expander phy error counters\n\n"
     "SYNTAX: %s /cx/ex show phyerrorcounters \n\n"
     "DESCRIPTION: Shows the PHY error counters of the enclosure or expander.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies the enclosure where X is the enclosure index\n",
     0},
    {{TOKEN_TAG_PHY, TOKEN_TAG_IT, TOKEN_TAG_SHOW, TOKEN_PHY_ERROR_COUNTERS, TOKEN_TAG_DETAILED},
     "NAME: Show the phy error counter details\n\n"
     "SYNTAX: %s /cx/px show phyerrorcounters\n\n"
     "DESCRIPTION: Shows the error counters of the given PHYs of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/px - specifies the phy where X is the phy index\n",
     0},
    {{TOKEN_TAG_PHY, TOKEN_TAG_IT, TOKEN_TAG_SET, TOKEN_STATE, TOKEN_TAG_DETAILED},
     "NAME: Enable phy or Disable Phy\n\n"
     "SYNTAX: %s /cx/px set state=on|off\n\n"
     "DESCRIPTION: Enables or disables the given PHYs of the controller.\n\n"
     "OPTIONS:\n"
     "on - enables the phy\n"
     "off - disables the phy\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/px - specifies the phy where X is the phy index\n",
     0},
    {{TOKEN_TAG_PHY, TOKEN_TAG_IT, TOKEN_TAG_RESET, TOKEN_TAG_DETAILED},
     "NAME: Reset Phy\n\n"
     "SYNTAX: %s /cx/px reset [hard]\n\n"
     "DESCRIPTION: Resets the given PHYs of the controller.\n\n"
     "OPTIONS:\n"
     "hard - performs a hard reset\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/px - specifies the phy where X is the phy index\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SHOW, TOKEN_ERRORCOUNTERS, TOKEN_TAG_DETAILED},
     "NAME: Show the Drive/Slot error counters\n\n"
     "SYNTAX: %s /cx[/ex]/sx show errorcounters\n\n"
     "DESCRIPTION: Shows the error counters of the drive and of its slot.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_DEL, TOKEN_EVENTS, TOKEN_TAG_DETAILED},
     "NAME: Delete event log.\n\n"
     "SYNTAX: %s /cx delete events\n\n"
     "DESCRIPTION: Deletes all the events of the controller event log.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_EVENTS, TOKEN_TAG_DETAILED},
     "NAME: Show Event log.\n\n"
     "SYNTAX: %s /cx show events [[type= <sincereboot| sinceshutdown| includedeleted|\n"
     "\tlatest=x| ccincon vd=<0,1,...>>] [filter=<[info],[warning],[critical],[fatal]>]\n"
     "\t[file=<filepath>]]\n\n"
     "DESCRIPTION: Shows the events of the controller event log.\n\n"
     "OPTIONS:\n"
     "sincereboot - events since the last reboot\n"
     "sinceshutdown - events since the last shutdown\n"
     "includedeleted - all events, deleted ones included\n"
     "latest=x - the x newest events\n"
     "ccincon vd=<0,1,...> - consistency-check inconsistencies of the given virtual drives\n"
     "filter - events of the given classes only: info, warning, critical, fatal\n"
     "file - writes the events to the given file\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_EVENTLOG_INFO, TOKEN_TAG_DETAILED},
     "NAME: Show Event log.\n\n"
     "SYNTAX: %s /cx show eventloginfo\n\n"
     "DESCRIPTION: Shows information about the controller event log: the sequence\n"
     "       numbers of its events.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_DEL, TOKEN_SECURITYKEY, TOKEN_TAG_DETAILED},
     "NAME: Delete security key\n\n"
     "SYNTAX: %s /cx delete securitykey\n\n"
     "DESCRIPTION: Deletes the drive-security key of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SECURITYKEY, TOKEN_TAG_DETAILED},
     "NAME: Set KeyID Passphrase Security key\n\n"
     "SYNTAX: %s /cx set securitykey=xxxxxxxx {passphrase=xxxx} {keyid=xxx}\n\n"
     "DESCRIPTION: Creates the drive-security key of the controller.\n\n"
     "OPTIONS:\n"
     "securitykey - the new security key\n"
     "passphrase - pass phrase that can be used in place of the key\n"
     "keyid - identifier of the key\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_KEYID, TOKEN_SECURITYKEY, TOKEN_TAG_DETAILED},
     "NAME: Set keyID Security Key\n\n"
     "SYNTAX: %s /cx set securitykey keyid=xxx\n\n"
     "DESCRIPTION: Sets the identifier of the drive-security key of the controller.\n\n"
     "OPTIONS:\n"
     "keyid - identifier of the key\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_COMP, TOKEN_SECURITYKEY, TOKEN_TAG_DETAILED},
     "NAME: Compare Security key\n\n"
     "SYNTAX: %s /cx compare securitykey=xxxxxxxxxx\n\n"
     "DESCRIPTION: Compares the given key with the drive-security key of the\n"
     "       controller.\n\n"
     "OPTIONS:\n"
     "securitykey - the key to compare\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_TERMLOG, TOKEN_TAG_DETAILED},
     "NAME: Set termlog on or off\n\n"
     "SYNTAX: %s /cx set termlog[=on|off|offthisboot]\n\n"
     "DESCRIPTION: Sets the firmware terminal log of the controller on or off.\n\n"
     "OPTIONS:\n"
     "on - the terminal log is kept\n"
     "off - the terminal log is not kept\n"
     "offthisboot - the terminal log is not kept until the next boot\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_CTRL_TRMLOG},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_TERMLOG, TOKEN_TAG_DETAILED},
     "NAME: Show termlog\n\n"
     "SYNTAX: %s /cx show termlog [type=config|contents] [logfile[=filename]] \n\n"
     "DESCRIPTION: Shows the firmware terminal log of the controller.\n\n"
     "OPTIONS:\n"
     "type=contents - shows the contents of the terminal log (the default)\n"
     "type=config - shows the terminal log settings\n"
     "logfile - writes the output to the given file\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_DEL, TOKEN_TERMLOG, TOKEN_TAG_DETAILED},
     "NAME: Delete termlog\n\n"
     "SYNTAX: %s /cx delete termlog\n\n"
     "DESCRIPTION: Deletes the firmware terminal log of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SESMONITORING, TOKEN_TAG_DETAILED},
     "NAME: Set sesmonitoring on or off\n\n"
     "SYNTAX: %s /cx set sesmonitoring[=on|off]\n\n"
     "DESCRIPTION: Sets the monitoring of enclosure services (SES) on the controller\n"
     "       on or off.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_SESMONITORING, TOKEN_TAG_DETAILED},
     "NAME: Show sesmonitoring\n\n"
     "SYNTAX: %s /cx show sesmonitoring\n\n"
     "DESCRIPTION: Shows whether the controller monitors enclosure services (SES).\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SMARTERROR, TOKEN_TAG_DETAILED},
     "NAME: Set failpdonsmarterror on or off\n\n"
     "SYNTAX: %s /cx set failpdonsmarterror[=on|off]\n\n"
     "DESCRIPTION: Sets whether the controller fails a drive that reports a SMART\n"
     "       error.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_SMARTERROR, TOKEN_TAG_DETAILED},
     "NAME: Show failpdonsmarterror\n\n"
     "SYNTAX: %s /cx show failpdonsmarterror\n\n"
     "DESCRIPTION: Shows whether the controller fails a drive that reports a SMART\n"
     "       error.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SECURITYKEY, TOKEN_OLDSECURITYKEY, TOKEN_TAG_DETAILED},
     "NAME: Set security key.\n\n"
     "SYNTAX: %s /cx set securitykey=xxxxxxxx oldsecuritykey=xxxxxxxx\n"
     "\t[passphrase=xxxx] [keyid=xxx]\n\n"
     "DESCRIPTION: Changes the drive-security key of the controller; the current key\n"
     "       must be given.\n\n"
     "OPTIONS:\n"
     "securitykey - the new security key\n"
     "oldsecuritykey - the current security key\n"
     "passphrase - pass phrase that can be used in place of the key\n"
     "keyid - identifier of the key\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_DEL, TOKEN_TAG_VD, TOKEN_CINDREL, TOKEN_DISCARDCACHE, TOKEN_TAG_DETAILED},
     "NAME: Delete virtual Drive\n\n"
     "SYNTAX: %s /cx/vx del [cindrel] [discardcache] [force]\n\n"
     "DESCRIPTION: Deletes the given virtual drives.\n\n"
     "OPTIONS:\n"
     "cindrel - deletes SSD-cache (Cindrel) virtual drives\n"
     "discardcache - discards the pinned cache of the virtual drives\n"
     "force - deletes the virtual drives even when they are in use\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     TOKEN_CPID_DEL_VD},
    {{TOKEN_TAG_DEL, TOKEN_TAG_CTRL, TOKEN_CONFIG, TOKEN_TAG_DETAILED},
     "NAME: Delete configuration\n\n"
     "SYNTAX: %s /cx delete config [force]\n\n"
     "DESCRIPTION: Deletes the whole configuration of the controller: all virtual\n"
     "       drives and hot spares.\n\n"
     "OPTIONS:\n"
     "force - deletes the configuration even when virtual drives are in use\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_DEL_VD},
    {{TOKEN_TAG_SHOW, TOKEN_TAG_DG, TOKEN_TAG_DETAILED},
     "NAME: Show Diskgroup\n\n"
     "SYNTAX: %s /cx/dx show\n\n"
     "DESCRIPTION: Shows the topology of the given drive groups.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/dx - specifies the drive group where X is the drive group ID\n",
     TOKEN_CPID_SHOW_DG},
    {{TOKEN_TAG_SHOW, TOKEN_DGALL, TOKEN_TAG_DG, TOKEN_CINDREL, TOKEN_TAG_DETAILED},
     "NAME: Show Diskgroup\n\n"
     "SYNTAX: %s /cx/dall show cindrel\n\n"
     "DESCRIPTION: Shows the SSD-cache (Cindrel) drive groups of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/dall - specifies all the disk group\n",
     TOKEN_CPID_SHOW_DG},
    {{TOKEN_TAG_SHOW, TOKEN_DGALL, TOKEN_TAG_DG, TOKEN_MIRROR, TOKEN_TAG_DETAILED},
     "NAME: Show Mirror\n\n"
     "SYNTAX: %s /cx/dall show mirror \n\n"
     "DESCRIPTION: Shows the mirrors of the drive groups of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/dall - specifies all the disk group\n",
     TOKEN_CPID_SHOW_DG},
    {{TOKEN_SPLIT, TOKEN_DGALL, TOKEN_TAG_DG, TOKEN_MIRROR, TOKEN_TAG_DETAILED},
     "NAME: Spilt Mirror\n\n"
     "SYNTAX: %s /cx/dall split mirror \n\n"
     "DESCRIPTION: Splits the mirror of every drive group of the controller. The\n"
     "       mirror can be broken only offline.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/dall - specifies all the disk group\n",
     TOKEN_CPID_SHOW_DG},
    {{TOKEN_TAG_ADD, TOKEN_DGALL, TOKEN_TAG_DG, TOKEN_MIRROR, TOKEN_TAG_DETAILED},
     "NAME: Join Mirror\n\n"
     "SYNTAX: %s /cx/dall add mirror src=<val> [force] \n\n"
     "DESCRIPTION: Joins the virtual drive of every drive group with its broken-off\n"
     "       mirror.\n\n"
     "OPTIONS:\n"
     "src=<val> - if val is 0, then data will be copied from existing VD to drives.\n"
     "If val is 1 then data will be copied from drives to VD\n"
     "If val is 2 then Import broken mirror as a new VD\n"
     "force - required when val is 1\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/dall - specifies all the disk group\n",
     TOKEN_CPID_SHOW_DG},
    {{TOKEN_TAG_SHOW, TOKEN_TAG_DG, TOKEN_ALL, TOKEN_TAG_DETAILED},
     "NAME: Show Diskgroup\n\n"
     "SYNTAX: %s /cx/dx show all\n\n"
     "DESCRIPTION: Shows detailed information of the given drive groups.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/dx - specifies the drive group where X is the drive group ID\n",
     TOKEN_CPID_SHOW_DG},
    {{TOKEN_TAG_SHOW, TOKEN_TAG_FREESPC, TOKEN_TAG_CTRL, TOKEN_TAG_DETAILED},
     "NAME: Show Free space Information\n\n"
     "SYNTAX: %s /cx show freespace\n\n"
     "DESCRIPTION: Shows the free space of the drive groups of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SHOW_FREESPACE},
    {{TOKEN_TAG_SHOW, TOKEN_FOREIGNALL, TOKEN_TAG_DETAILED},
     "NAME: Show Foreign Configuration\n\n"
     "SYNTAX: %s /cx/fall show [all] [securityKey = xxx]\n\n"
     "DESCRIPTION: Shows the foreign configurations found on the drives of the\n"
     "       controller.\n\n"
     "OPTIONS:\n"
     "all - shows the details of each foreign configuration\n"
     "securityKey - the key of locked foreign drives\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/fall - specifies foreign configuration\n",
     TOKEN_CPID_FOREIGN},
    {{TOKEN_TAG_DEL, TOKEN_FOREIGNALL, TOKEN_TAG_DETAILED},
     "NAME: Delete Foreign Configuration\n\n"
     "SYNTAX: %s /cx/fall del|delete [securityKey = xxx]\n\n"
     "DESCRIPTION: Deletes the foreign configurations of the controller.\n\n"
     "OPTIONS:\n"
     "securityKey - the key of locked foreign drives\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/fall - specifies foreign configuration\n",
     TOKEN_CPID_FOREIGN},
    {{TOKEN_TAG_IMPORT, TOKEN_TAG_PREVIEW, TOKEN_FOREIGNALL, TOKEN_TAG_DETAILED},
     "NAME: Import or Preview Foreign Configuration\n\n"
     "SYNTAX: %s /cx/fall import [preview] [securityKey = xxx]\n\n"
     "DESCRIPTION: Imports the foreign configurations into the configuration of the\n"
     "       controller, or shows what the import would give.\n\n"
     "OPTIONS:\n"
     "preview - shows the configuration after the import without importing\n"
     "securityKey - the key of locked foreign drives\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/fall - specifies foreign configuration\n",
     TOKEN_CPID_FOREIGN},
    {{TOKEN_TAG_VD, TOKEN_TAG_XJ, TOKEN_SSDCACHING, TOKEN_TAG_SET, TOKEN_TAG_DETAILED},
     "NAME: Toggle SSD caching\n\n"
     "SYNTAX: %s /cx/vx set ssdcaching=on|off\n\n"
     "DESCRIPTION: Enables or disables SSD caching for the virtual drive.\n\n"
     "OPTIONS:\n"
     "on - enables SSD caching\n"
     "off - disables SSD caching\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     TOKEN_CPID_SET_VD_PROPERTY},
    {{TOKEN_TAG_VD, TOKEN_HIDE, TOKEN_TAG_SET, TOKEN_TAG_DETAILED},
     "NAME: Make the Virtual drive hidden on or off\n\n"
     "SYNTAX: %s /cx/vx set hidden=on|off\n\n"
     "DESCRIPTION: Hides the virtual drive from the host or shows it again.\n\n"
     "OPTIONS:\n"
     "on - hides the virtual drive\n"
     "off - makes the virtual drive visible\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_DG, TOKEN_SECURITY, TOKEN_TAG_SET, TOKEN_TAG_DETAILED},
     "NAME: Make the drive group Secure\n\n"
     "SYNTAX: %s /cx/dx set security=on\n\n"
     "DESCRIPTION: Secures the drive group with the drive-security key of the\n"
     "       controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/dx - specifies the drive group where X is the drive group ID\n",
     0},
    {{TOKEN_TAG_DG, TOKEN_HIDE, TOKEN_TAG_SET, TOKEN_TAG_DETAILED},
     "NAME: Make the drive group hidden on or off\n\n"
     "SYNTAX: %s /cx/dx set hidden=on|off\n\n"
     "DESCRIPTION: Hides the virtual drives of the drive group from the host or\n"
     "       shows them again.\n\n"
     "OPTIONS:\n"
     "on - hides the drive group\n"
     "off - makes the drive group visible\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/dx - specifies the drive group where X is the drive group ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_EXPANSION, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show virtual Drive Expansion\n\n"
     "SYNTAX: %s /cx/vx show expansion\n\n"
     "DESCRIPTION: Displays VD expansion possibilities \n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_EXPAND, TOKEN_SIZE, TOKEN_TAG_DETAILED},
     "NAME: Expand virtual Drive\n\n"
     "SYNTAX: %s /cx/vx expand Size=<xx> [expandarray]\n\n"
     "DESCRIPTION: Expands VD to the specified size in the array\n\n"
     "OPTIONS:\n"
     "Size - size to add (MB, GB, TB)\n"
     "expandarray - expand array if possible to accommodate the give size\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     TOKEN_CPID_VD_EXPANSION},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_GET, TOKEN_VPD, TOKEN_TAG_DETAILED},
     "NAME: GET VPD\n\n"
     "SYNTAX: %s /cx get vpd file=<fileName>\n\n"
     "DESCRIPTION: Writes the VPD of the controller to the given file.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_GET_VPD},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SHOW, TOKEN_TAG_SUMMARY, TOKEN_TAG_DETAILED},
     "NAME: Show Drive Information\n\n"
     "SYNTAX: %s /cx[/ex]/sx show\n\n"
     "DESCRIPTION: Shows summary information of the drives.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SHOW, TOKEN_ALL, TOKEN_TAG_DETAILED},
     "NAME: Show Detailed Drive Information\n\n"
     "SYNTAX: %s /cx[/ex]/sx show all\n\n"
     "DESCRIPTION: Shows detailed information of the drives.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_START, TOKEN_REBUILD, TOKEN_TAG_DETAILED},
     "NAME: Start Drive Rebuild\n\n"
     "SYNTAX: %s /cx[/ex]/sx start rebuild\n\n"
     "DESCRIPTION: Starts the rebuild of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_STOP, TOKEN_REBUILD, TOKEN_TAG_DETAILED},
     "NAME: Stop Drive Rebuild\n\n"
     "SYNTAX: %s /cx[/ex]/sx stop rebuild\n\n"
     "DESCRIPTION: Stops the rebuild of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_PAUSE, TOKEN_REBUILD, TOKEN_TAG_DETAILED},
     "NAME: Pause Drive Rebuild\n\n"
     "SYNTAX: %s /cx[/ex]/sx pause rebuild\n\n"
     "DESCRIPTION: Pauses the rebuild of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_RESUME, TOKEN_REBUILD, TOKEN_TAG_DETAILED},
     "NAME: Resume Drive Rebuild\n\n"
     "SYNTAX: %s /cx[/ex]/sx resume rebuild\n\n"
     "DESCRIPTION: Resumes the paused rebuild of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SHOW, TOKEN_REBUILD, TOKEN_TAG_DETAILED},
     "NAME: Show Drive Rebuild Status\n\n"
     "SYNTAX: %s /cx[/ex]/sx show rebuild\n\n"
     "DESCRIPTION: Shows the progress of the rebuild of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SHOW, TOKEN_POH, TOKEN_TAG_DETAILED},
     "NAME: Show Drive's accumulated power on hours\n\n"
     "SYNTAX: %s /cx[/ex]/sx show poh [ignoreselftest]\n\n"
     "DESCRIPTION: Shows the accumulated power-on hours of the drive. The drive\n"
     "       self-test runs first.\n\n"
     "OPTIONS:\n"
     "ignoreselftest - skips the drive self-test\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     TOKEN_CPID_SHOW_DRIVE_INFO},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SHOW, TOKEN_SMART, TOKEN_TAG_DETAILED},
     "NAME: Show Drive Smart information\n\n"
     "SYNTAX: %s /cx[/ex]/sx show smart\n\n"
     "DESCRIPTION: Shows the SMART information of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     TOKEN_CPID_SHOW_DRIVE_INFO},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_PATROLREAD, TOKEN_TAG_DETAILED},
     "NAME: Show Patrol read\n\n"
     "SYNTAX: %s /cx show patrolRead\n\n"
     "DESCRIPTION: Shows the patrol-read state and schedule of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_START, TOKEN_COPYBACK, TOKEN_TAG_DETAILED},
     "NAME: Start Drive Copyback\n\n"
     "SYNTAX: %s /cx[/ex]/sx start copyback target=e:s\n\n"
     "DESCRIPTION: Starts a copyback from the drive to the target drive.\n\n"
     "OPTIONS:\n"
     "target - the target drive, written enclosure:slot\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_STOP, TOKEN_COPYBACK, TOKEN_TAG_DETAILED},
     "NAME: Stop Drive Copyback\n\n"
     "SYNTAX: %s /cx[/ex]/sx stop copyback\n\n"
     "DESCRIPTION: Stops the copyback of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_PAUSE, TOKEN_COPYBACK, TOKEN_TAG_DETAILED},
     "NAME: Pause Drive Copyback\n\n"
     "SYNTAX: %s /cx[/ex]/sx pause copyback\n\n"
     "DESCRIPTION: Pauses the copyback of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_RESUME, TOKEN_COPYBACK, TOKEN_TAG_DETAILED},
     "NAME: Resume Drive Copyback\n\n"
     "SYNTAX: %s /cx[/ex]/sx resume copyback\n\n"
     "DESCRIPTION: Resumes the paused copyback of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_RESET, TOKEN_PHY_ERROR_COUNTERS, TOKEN_TAG_DETAILED},
     "NAME: Reset Drive PhyErrorCounters\n\n"
     "SYNTAX: %s /cx[/ex]/sx reset phyerrorcounters\n\n"
     "DESCRIPTION: Resets the PHY error counters that the drive keeps.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_RESET, TOKEN_ERRORCOUNTERS, TOKEN_TAG_DETAILED},
     "NAME: Reset Drive/Slot ErrorCounters\n\n"
     "SYNTAX: %s /cx[/ex]/sx reset errorcounters type = 1|2\n\n"
     "DESCRIPTION: Resets the error counters of the drive or of its slot.\n\n"
     "OPTIONS:\n"
     "type=1 - resets the error counters of the drive\n"
     "type=2 - resets the error counters of the slot\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SHOW, TOKEN_COPYBACK, TOKEN_TAG_DETAILED},
     "NAME: Show Drive Copyback Status\n\n"
     "SYNTAX: %s /cx[/ex]/sx show copyback\n\n"
     "DESCRIPTION: Shows the progress of the copyback of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SHOW, TOKEN_PHY_ERROR_COUNTERS, TOKEN_TAG_DETAILED},
     "NAME: Show Drive PhyErrorCounters\n\n"
     "SYNTAX: %s /cx[/ex]/sx show phyerrorcounters\n\n"
     "DESCRIPTION: Shows the PHY error counters of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_START, TOKEN_INITIALIZATION, TOKEN_TAG_DETAILED},
     "NAME: Start Drive Initialization\n\n"
     "SYNTAX: %s /cx[/ex]/sx start initialization\n\n"
     "DESCRIPTION: Starts the initialization of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_STOP, TOKEN_INITIALIZATION, TOKEN_TAG_DETAILED},
     "NAME: Stop Drive Initialization\n\n"
     "SYNTAX: %s /cx[/ex]/sx stop initialization\n\n"
     "DESCRIPTION: Stops the initialization of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SHOW, TOKEN_INITIALIZATION, TOKEN_TAG_DETAILED},
     "NAME: Show Drive initialization Status\n\n"
     "SYNTAX: %s /cx[/ex]/sx show initialization\n\n"
     "DESCRIPTION: Shows the progress of the initialization of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_START, TOKEN_LOCATE, TOKEN_TAG_DETAILED},
     "NAME: Start Drive Locate\n\n"
     "SYNTAX: %s /cx[/ex]/sx start locate\n\n"
     "DESCRIPTION: Starts blinking the locate LED of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_STOP, TOKEN_LOCATE, TOKEN_TAG_DETAILED},
     "NAME: Stop Drive Locate\n\n"
     "SYNTAX: %s /cx[/ex]/sx stop locate\n\n"
     "DESCRIPTION: Stops blinking the locate LED of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SHOW, TOKEN_KEYID, TOKEN_TAG_DETAILED},
     "NAME: Show Drive KeyID\n\n"
     "SYNTAX: %s /cx[/ex]/sx show securitykey keyid\n\n"
     "DESCRIPTION: Shows the security key identifier of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_ADD, TOKEN_HOTSPARE_DRIVE, TOKEN_TAG_DETAILED},
     "NAME: Add Hot Spare Drive\n\n"
     "SYNTAX: %s /cx[/ex]/sx add hotsparedrive [DGs=<N|0,1,2...>] [enclaffinity]\n"
     "\t[nonrevertible]\n\n"
     "DESCRIPTION: Makes the drive a hot spare: a dedicated hot spare of the given\n"
     "       drive groups, or a global hot spare when no drive group is given.\n\n"
     "OPTIONS:\n"
     "DGs - the drive groups the hot spare is dedicated to\n"
     "enclaffinity - the hot spare has enclosure affinity\n"
     "nonrevertible - the hot spare is not revertible\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_DEL, TOKEN_HOTSPARE_DRIVE, TOKEN_TAG_DETAILED},
     "NAME: Delete Hot Spare Drive\n\n"
     "SYNTAX: %s /cx[/ex]/sx delete hotsparedrive\n\n"
     "DESCRIPTION: Removes the drive from the hot spares.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SPINUP, TOKEN_TAG_DETAILED},
     "NAME: Spin Up Drive\n\n"
     "SYNTAX: %s /cx[/ex]/sx spinup\n\n"
     "DESCRIPTION: Spins up the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SPINDOWN, TOKEN_TAG_DETAILED},
     "NAME: Spin Down Drive\n\n"
     "SYNTAX: %s /cx[/ex]/sx spindown\n\n"
     "DESCRIPTION: Spins down the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SET, TOKEN_ONLINE, TOKEN_TAG_DETAILED},
     "NAME: Set Drive Online\n\n"
     "SYNTAX: %s /cx[/ex]/sx set online\n\n"
     "DESCRIPTION: Sets the drive online.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SET, TOKEN_OFFLINE, TOKEN_TAG_DETAILED},
     "NAME: Set Drive Offline\n\n"
     "SYNTAX: %s /cx[/ex]/sx set offline\n\n"
     "DESCRIPTION: Sets the drive offline.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SET, TOKEN_MISSING, TOKEN_TAG_DETAILED},
     "NAME: Set Drive Missing\n\n"
     "SYNTAX: %s /cx[/ex]/sx set missing\n\n"
     "DESCRIPTION: Marks the drive as missing.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SET, TOKEN_JBOD, TOKEN_TAG_DETAILED},
     "NAME: Set Drive JBOD\n\n"
     "SYNTAX: %s /cx[/ex]/sx set jbod\n\n"
     "DESCRIPTION: Makes the drive a JBOD drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SET, TOKEN_SECURITY, TOKEN_TAG_DETAILED},
     "NAME: Set Security on JBOD\n\n"
     "SYNTAX: %s /cx[/ex]/sx set security=on\n\n"
     "DESCRIPTION: Secures the JBOD drive with the drive-security key of the\n"
     "       controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SET, TOKEN_GOOD, TOKEN_TAG_DETAILED},
     "NAME: Set Drive Good\n\n"
     "SYNTAX: %s /cx[/ex]/sx set good [force]\n\n"
     "DESCRIPTION: Makes the drive an unconfigured good drive.\n\n"
     "OPTIONS:\n"
     "force - changes the state without the usual checks\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_INSERT, TOKEN_TAG_DETAILED},
     "NAME: Insert Drive to replace missing drive\n\n"
     "SYNTAX: %s /cx[/ex]/sx insert dg=A array=B row=C\n\n"
     "DESCRIPTION: Inserts the drive into the missing row of a drive group, in place\n"
     "       of the missing drive.\n\n"
     "OPTIONS:\n"
     "dg - the drive group\n"
     "array - the span of the drive group\n"
     "row - the missing row\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_EMULATION_TYPE, TOKEN_TAG_DETAILED},
     "NAME: Change Emulation Type setting\n\n"
     "SYNTAX: %s /cx/vx set emulationType=0|1|2\n\n"
     "DESCRIPTION: Sets the emulation type that the virtual drive reports to the\n"
     "       host.\n\n"
     "OPTIONS:\n"
     "0|1 - the emulation type\n"
     "2 - force emulation\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_UNMAP, TOKEN_TAG_DETAILED},
     "NAME: set SCSI UNMAP setting\n\n"
     "SYNTAX: %s /cx/vx set Unmap=<On|Off>\n\n"
     "DESCRIPTION: Enables or disables SCSI unmap on the virtual drive.\n\n"
     "OPTIONS:\n"
     "on - enables SCSI unmap\n"
     "off - disables SCSI unmap\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SHOW, TOKEN_UNMAP, TOKEN_TAG_DETAILED},
     "NAME: Show SCSI UNMAP setting\n\n"
     "SYNTAX: %s /cx/vx show Unmap\n\n"
     "DESCRIPTION: Shows the SCSI unmap setting of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_CACHEBYPASSSIZE, TOKEN_TAG_DETAILED},
     "NAME: Sets the Cache bypass size and cache bypass mode setting\n\n"
     "SYNTAX: %s /cx/vx set cbsize=0|1|2 cbmode=0|1|2|3|4|7 \n\n"
     "DESCRIPTION: Sets the cache bypass size and the cache bypass mode of the\n"
     "       virtual drive.\n\n"
     "OPTIONS:\n"
     "cbsize - the cache bypass size: 0, 1 or 2\n"
     "cbmode - the cache bypass mode: 0, 1, 2, 3, 4 or 7\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_WRITE_CACHE, TOKEN_TAG_DETAILED},
     "NAME: Change Write cache setting\n\n"
     "SYNTAX: %s /cx/vx set wrcache=WT|WB|AWB\n\n"
     "DESCRIPTION: This command sets the write cache policy on a virtual drive to \n"
     "       write back, write through, or always write back.\n\n"
     "OPTIONS:\n"
     "WT - Write Through\n"
     "WB - Write Back\n"
     "AWB - Write Back even in case of bad BBU also\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     TOKEN_CPID_SET_VD_PROPERTY},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_RC, TOKEN_TAG_DETAILED},
     "NAME: Change Read cache setting\n\n"
     "SYNTAX: %s /cx/vx set rdcache=RA|NoRA\n\n"
     "DESCRIPTION: Sets the read cache policy of the virtual drive.\n\n"
     "OPTIONS:\n"
     "RA - Read Ahead\n"
     "NoRA - No Read Ahead\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_IOPOLICY, TOKEN_TAG_DETAILED},
     "NAME: Change IO Policy\n\n"
     "SYNTAX: %s /cx/vx set iopolicy=Cached|Direct\n\n"
     "DESCRIPTION: Sets the IO policy of the virtual drive.\n\n"
     "OPTIONS:\n"
     "Cached - IO goes through the controller cache\n"
     "Direct - IO goes directly to the drives\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_ACCPOLICY, TOKEN_TAG_DETAILED},
     "NAME: Change Access Policy\n\n"
     "SYNTAX: %s /cx/vx set accesspolicy=RW|RO|Blocked|RmvBlkd\n\n"
     "DESCRIPTION: Sets the access policy of the virtual drive.\n\n"
     "OPTIONS:\n"
     "RW - Read Write\n"
     "RO - Read Only\n"
     "Blocked - no access\n"
     "RmvBlkd - removes the block of the access\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_PDCACHE, TOKEN_TAG_DETAILED},
     "NAME: Change PD Cache Setting\n\n"
     "SYNTAX: %s /cx/vx set pdcache=On|Off|Default\n\n"
     "DESCRIPTION: Sets the cache policy of the drives of the virtual drive.\n\n"
     "OPTIONS:\n"
     "On - enables the drive cache\n"
     "Off - disables the drive cache\n"
     "Default - leaves the drive cache as the drive has it\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_NAME, TOKEN_TAG_DETAILED},
     "NAME: Change the VD name\n\n"
     "SYNTAX: %s /cx/vx set name=<NameString>\n\n"
     "DESCRIPTION: Sets the name of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_HOSTACCESS, TOKEN_TAG_DETAILED},
     "NAME: Change the VD Host Access Property\n\n"
     "SYNTAX: %s /cx/vx set HostAccess=ExclusiveAccess|SharedAccess\n\n"
     "DESCRIPTION: Sets the host access of the virtual drive.\n\n"
     "OPTIONS:\n"
     "ExclusiveAccess - one host has access\n"
     "SharedAccess - several hosts share the access\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_VQ, TOKEN_TAG_DETAILED},
     "NAME: Change Somnal Setting\n\n"
     "SYNTAX: %s /cx/vx set vq=Default|Auto|None|Max|MaxNoCache\n\n"
     "DESCRIPTION: Sets the power-saving policy of the virtual drive.\n\n"
     "OPTIONS:\n"
     "Default - the controller default\n"
     "Auto - automatic power saving\n"
     "None - no power saving\n"
     "Max - maximum power saving\n"
     "MaxNoCache - maximum power saving without caching\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     TOKEN_CPID_SET_VD_PROPERTY},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_AUTOBGI, TOKEN_TAG_DETAILED},
     "NAME: Change auto BGI Setting\n\n"
     "SYNTAX: %s /cx/vx set autobgi=On|Off\n\n"
     "DESCRIPTION: Enables or disables the automatic background initialization of\n"
     "       the virtual drive.\n\n"
     "OPTIONS:\n"
     "On - enables auto BGI\n"
     "Off - disables auto BGI\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_PI, TOKEN_TAG_DETAILED},
     "NAME: Make Data Protection Disable\n\n"
     "SYNTAX: %s /cx/vx set pi=Off\n\n"
     "DESCRIPTION: Disables data protection on the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show Virtual drive Information\n\n"
     "SYNTAX: %s /cx/vx show\n\n"
     "DESCRIPTION: Shows summary information of the virtual drives.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SHOW, TOKEN_ALL, TOKEN_TAG_DETAILED},
     "NAME: Show Virtual drive Information\n\n"
     "SYNTAX: %s /cx/vx show all [logfile[=filename]]\n\n"
     "DESCRIPTION: Shows detailed information of the virtual drives: properties,\n"
     "       drives and spans.\n\n"
     "OPTIONS:\n"
     "logfile - writes the output to the given file\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SHOW, TOKEN_INIT, TOKEN_TAG_DETAILED},
     "NAME: Show Initialization progress\n\n"
     "SYNTAX: %s /cx/vx show init\n\n"
     "DESCRIPTION: Shows the progress of the initialization of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SHOW, TOKEN_CC, TOKEN_TAG_DETAILED},
     "NAME: Show Check Consistency progress\n\n"
     "SYNTAX: %s /cx/vx show cc\n\n"
     "DESCRIPTION: Shows the progress of the consistency check of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SHOW, TOKEN_ERASE, TOKEN_TAG_DETAILED},
     "NAME: Show erase progress\n\n"
     "SYNTAX: %s /cx/vx show erase\n\n"
     "DESCRIPTION: Shows the progress of the erase of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_CC, TOKEN_TAG_DETAILED},
     "NAME: Schedule a consistency check (CC) operation.\n\n"
     "SYNTAX: %s /cx set consistencycheck|cc=[off|seq|conc] [delay=value]\n"
     "\t[starttime=yyyy/mm/dd hh] [excludevd=x-y,z|none]\n\n"
     "DESCRIPTION: Schedules the consistency check of the controller.\n\n"
     "NOTE The concurrent mode slows I/O processing.\n\n"
     "OPTIONS:\n"
     "off - no scheduled consistency check\n"
     "seq - the virtual drives are checked one after the other\n"
     "conc - the virtual drives are checked concurrently\n"
     "delay - The value is in hours.\n"
     "        A value of 0 makes the CC run continuously with no delay(in a loop).\n"
     "starttime - the date and hour of the next consistency check\n"
     "excludevd - virtual drives left out of the check\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_CC, TOKEN_TAG_DETAILED},
     "NAME: Get Scheduled CC Information.\n\n"
     "SYNTAX: %s /cx show cc|consistencycheck\n\n"
     "DESCRIPTION: Shows the consistency-check schedule of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_OCR, TOKEN_TAG_DETAILED},
     "NAME: Get Online Controller Reset Rate.\n\n"
     "SYNTAX: %s /cx show ocr\n\n"
     "DESCRIPTION: Shows whether online controller reset is enabled.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_OCR, TOKEN_TAG_DETAILED},
     "NAME: Set Online Controller Reset Rate\n\n"
     "SYNTAX: %s /cx set ocr=<on|off>\n\n"
     "DESCRIPTION: Enables or disables online controller reset.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_SESMULTIPATHCFG, TOKEN_TAG_DETAILED},
     "NAME: Get SESVPDAssociationTypeInMultiPathCfg value.\n\n"
     "SYNTAX: %s /cx show sesmultipathcfg\n\n"
     "DESCRIPTION: Shows the SES VPD association type in multipath configurations.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SESMULTIPATHCFG, TOKEN_TAG_DETAILED},
     "NAME: Set SESVPDAssociationTypeInMultiPathCfg value\n\n"
     "SYNTAX: %s /cx set sesmultipathcfg=<on|off>\n\n"
     "DESCRIPTION: Sets the SES VPD association type in multipath configurations.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SHOW, TOKEN_MIGRATE, TOKEN_TAG_DETAILED},
     "NAME: Show Migrate operation progress\n\n"
     "SYNTAX: %s /cx/vx show migrate\n\n"
     "DESCRIPTION: Shows the progress of the migration of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SHOW, TOKEN_BGI, TOKEN_TAG_DETAILED},
     "NAME: Show Background Initialization progress\n\n"
     "SYNTAX: %s /cx/vx show bgi\n\n"
     "DESCRIPTION: Shows the progress of the background initialization of the\n"
     "       virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SHOW, TOKEN_AUTOBGI, TOKEN_TAG_DETAILED},
     "NAME: Show Auto BGI setting\n\n"
     "SYNTAX: %s /cx/vx show autobgi\n\n"
     "DESCRIPTION: Shows the automatic background initialization setting of the\n"
     "       virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_START, TOKEN_INIT, TOKEN_TAG_DETAILED},
     "NAME: Start Initialization\n\n"
     "SYNTAX: %s /cx/vx start init[Full][Force]\n\n"
     "DESCRIPTION: Starts the initialization of the virtual drive.\n\n"
     "OPTIONS:\n"
     "Full - full initialization (otherwise fast)\n"
     "Force - starts the initialization without the usual checks\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_START, TOKEN_ERASE, TOKEN_TAG_DETAILED},
     "NAME: Securely erases virtual drives\n\n"
     "SYNTAX: %s /cx/vx start erase [simple|normal|thorough|standard][patternA=<val>]\n"
     "\t[patternB=<val>]\n\n"
     "DESCRIPTION: Starts the erase of the virtual drive.\n\n"
     "OPTIONS:\n"
     "simple|normal|thorough|standard - erase type\n"
     "patternA, patternB - erase patterns of up to eight binary digits, e.g. 01001101\n"
     "force - starts the erase without the usual checks\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_START, TOKEN_CC, TOKEN_TAG_DETAILED},
     "NAME: Start Check Consistency\n\n"
     "SYNTAX: %s /cx/vx start cc[Force]\n\n"
     "DESCRIPTION: Starts the consistency check of the virtual drive.\n\n"
     "OPTIONS:\n"
     "Force - starts the check without the usual checks\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_START, TOKEN_MIGRATE, TOKEN_TAG_DETAILED},
     "NAME: Start Migration\n\n"
     "SYNTAX: %s /cx/vx start migrate type=raidx [option=add|remove \n"
     "\tdrives=[e:]s|[e:]s-x|[e:]s-x,y] [Force]\n\n"
     "DESCRIPTION: Migrates the virtual drive to another RAID level, adding or\n"
     "       removing drives.\n\n"
     "OPTIONS:\n"
     "type - the new RAID level\n"
     "option=add - adds the given drives\n"
     "option=remove - removes the given drives\n"
     "drives - the drives, written enclosure:slot\n"
     "force - starts the migration without the usual checks\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_STOP, TOKEN_INIT, TOKEN_TAG_DETAILED},
     "NAME: Stop Initialization\n\n"
     "SYNTAX: %s /cx/vx stop init\n\n"
     "DESCRIPTION: Stops the initialization of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_STOP, TOKEN_ERASE, TOKEN_TAG_DETAILED},
     "NAME: Stop Initialization\n\n"
     "SYNTAX: %s /cx/vx stop erase\n\n"
     "DESCRIPTION: Stops the erase of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_STOP, TOKEN_CC, TOKEN_TAG_DETAILED},
     "NAME: Stop Check Consistency\n\n"
     "SYNTAX: %s /cx/vx stop cc\n\n"
     "DESCRIPTION: Stops the consistency check of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_STOP, TOKEN_BGI, TOKEN_TAG_DETAILED},
     "NAME: Stop Background Initialization\n\n"
     "SYNTAX: %s /cx/vx stop bgi\n\n"
     "DESCRIPTION: Stops the background initialization of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_PAUSE, TOKEN_CC, TOKEN_TAG_DETAILED},
     "NAME: Pause Check Consistency\n\n"
     "SYNTAX: %s /cx/vx pause cc\n\n"
     "DESCRIPTION: Pauses the consistency check of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_PAUSE, TOKEN_BGI, TOKEN_TAG_DETAILED},
     "NAME: Pause Background Initialization\n\n"
     "SYNTAX: %s /cx/vx pause bgi\n\n"
     "DESCRIPTION: Pauses the background initialization of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_RESUME, TOKEN_CC, TOKEN_TAG_DETAILED},
     "NAME: Resume Check Consistency\n\n"
     "SYNTAX: %s /cx/vx resume cc\n\n"
     "DESCRIPTION: Resumes the paused consistency check of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_RESUME, TOKEN_BGI, TOKEN_TAG_DETAILED},
     "NAME: Resume Background Initialization\n\n"
     "SYNTAX: %s /cx/vx resume bgi\n\n"
     "DESCRIPTION: Resumes the paused background initialization of the virtual\n"
     "       drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_SYSINFO, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: show system summary\n\n"
     "SYNTAX: %s show \n\n"
     "DESCRIPTION: Shows the controllers of the system with a summary of each.\n\n",
     0},
    {{TOKEN_SYSINFO, TOKEN_TAG_SHOW, TOKEN_ALL, TOKEN_TAG_DETAILED},
     "NAME: show detailed system information\n\n"
     "SYNTAX: %s show all\n\n"
     "DESCRIPTION: Shows detailed information of the system and of its controllers.\n\n",
     0},
    {{TOKEN_CTRL_CNT, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Controller count\n\n"
     "SYNTAX: %s show ctrlcount\n\n"
     "DESCRIPTION: Shows the number of controllers in the system.\n\n",
     0},
    {{TOKEN_FILEPATH, TOKEN_TAG_IT, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show version information of image\n\n"
     "SYNTAX: %s show file=<filepath>\n\n"
     "DESCRIPTION: Shows the version information of the components of the given\n"
     "       firmware image file.\n\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show controller summary\n\n"
     "SYNTAX: %s /cx show\n\n"
     "DESCRIPTION: Shows summary information of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_ALL, TOKEN_TAG_DETAILED},
     "NAME: Show controller information\n\n"
     "SYNTAX: %s /cx show all [logfile[=filename]]\n\n"
     "DESCRIPTION: Shows all information of the controller.\n\n"
     "OPTIONS:\n"
     "logfile - writes the output to the given file\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_PRESERVED_CACHE, TOKEN_TAG_DETAILED},
     "NAME: Show Preserved Cache\n\n"
     "SYNTAX: %s /cx show preservedcache\n\n"
     "DESCRIPTION: Shows the virtual drives that have preserved (pinned) cache.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_DEL, TOKEN_PRESERVED_CACHE, TOKEN_TAG_DETAILED},
     "NAME: Delete Preserved Cache\n\n"
     "SYNTAX: %s /cx/vx delete preservedcache[force]\n\n"
     "DESCRIPTION: Discards the preserved (pinned) cache of the virtual drive.\n\n"
     "OPTIONS:\n"
     "force - discards the cache without the usual checks\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_DOWNLOAD, TOKEN_TAG_IT, TOKEN_TAG_DETAILED},
     "NAME: Download Drive Firmware\n\n"
     "SYNTAX: %s /cx[/ex]/sx download src=<filepath> [satabridge] [mode= 5|7] [parallel] [force]\n\n"
     "DESCRIPTION: Downloads firmware to the drives, one drive after the other, or\n"
     "       to all of them in one operation with parallel.\n\n"
     "OPTIONS:\n"
     "src - the firmware file\n"
     "satabridge - accepted, no effect\n"
     "mode=5 - the image is sent in one piece\n"
     "mode=7 - the image is sent in pieces (the default)\n"
     "parallel - downloads to all the drives in one operation\n"
     "force - with parallel: downloads without the usual checks\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_DOWNLOAD, TOKEN_STATUS, TOKEN_TAG_DETAILED},
     "NAME: Download Drive Firmware Status\n\n"
     "SYNTAX: %s /cx[/ex]/sx download status\n\n"
     "DESCRIPTION: Shows the status of the firmware download of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_ENCL, TOKEN_DOWNLOAD, TOKEN_TAG_DETAILED},
     "NAME: Download Enclosure Firmware\n\n"
     "SYNTAX: %s /cx/ex download src=<filepath> [forceActivate]\n\n"
     "DESCRIPTION: Downloads firmware to the enclosure (expander).\n\n"
     "OPTIONS:\n"
     "src - the firmware file\n"
     "forceActivate - activates the new firmware\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies the enclosure where X is the enclosure index\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_DOWNLOAD, TOKEN_TAG_IT, TOKEN_TAG_DETAILED},
     "NAME: Download Drive Firmware\n\n"
     "SYNTAX: %s /cx[/ex]/sx download src=<filepath> mode= E offline [activatenow] [delay=<val>]\n\n"
     "DESCRIPTION: Downloads firmware to the drive without activating it (mode E);\n"
     "       the drive is offline meanwhile.\n\n"
     "OPTIONS:\n"
     "src - the firmware file\n"
     "activatenow - activates the firmware at once\n"
     "delay - seconds before the activation, 1 to 300 (15 by default)\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_DOWNLOAD, TOKEN_TAG_IT, TOKEN_TAG_DETAILED},
     "NAME: Download Drive Firmware\n\n"
     "SYNTAX: %s /cx[/ex]/sx download  mode= F offline [delay=<val>]\n\n"
     "DESCRIPTION: Activates the firmware downloaded earlier with mode E (mode F);\n"
     "       the drive is offline meanwhile.\n\n"
     "OPTIONS:\n"
     "delay - seconds before the activation, 1 to 300 (15 by default)\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_SECUREERASE, TOKEN_TAG_DETAILED},
     "NAME: Securely Erase Drive\n\n"
     "SYNTAX: %s /cx[/ex]/sx secureerase [force]\n\n"
     "DESCRIPTION: Securely erases the self-encrypting drive.\n\n"
     "OPTIONS:\n"
     "force - erases without the usual checks\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_START, TOKEN_ERASE, TOKEN_TAG_DETAILED},
     "NAME: Securely erases non-SED Drives\n\n"
     "SYNTAX: %s /cx[/ex]/sx start erase [simple| normal| thorough | standard| threepass | crypto]\n"
     "\t[patternA=<val>] [patternB=<val>]\n\n"
     "DESCRIPTION: Starts the erase of the drive.\n\n"
     "OPTIONS:\n"
     "simple|normal|thorough|standard|threepass|crypto - erase type\n"
     "patternA, patternB - erase patterns of up to eight binary digits, e.g. 01001101\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_STOP, TOKEN_ERASE, TOKEN_TAG_DETAILED},
     "NAME: Stops secure erase\n\n"
     "SYNTAX: %s /cx[/ex]/sx stop erase\n\n"
     "DESCRIPTION: Stops the erase of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SHOW, TOKEN_ERASE, TOKEN_TAG_DETAILED},
     "NAME: Show drive secure erase status.\n\n"
     "SYNTAX: %s /cx[/ex]/sx show erase\n\n"
     "DESCRIPTION: Shows the progress of the erase of the drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SHOW, TOKEN_JBOD, TOKEN_TAG_SUMMARY, TOKEN_TAG_DETAILED},
     "NAME: Show JBOD Drive Information\n\n"
     "SYNTAX: %s /cx[/ex]/sx show jbod\n\n"
     "DESCRIPTION: Shows summary information of the JBOD drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_SHOW, TOKEN_JBOD, TOKEN_ALL, TOKEN_TAG_DETAILED},
     "NAME: Show Detailed JBOD Drive Information\n\n"
     "SYNTAX: %s /cx[/ex]/sx show jbod all\n\n"
     "DESCRIPTION: Shows detailed information of the JBOD drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_DEL, TOKEN_JBOD, TOKEN_FORCE, TOKEN_TAG_DETAILED},
     "NAME: Delete JBOD Drive\n\n"
     "SYNTAX: %s /cx[/ex]/sx del jbod [force]\n\n"
     "DESCRIPTION: Makes the JBOD drive an unconfigured good drive again.\n\n"
     "OPTIONS:\n"
     "force - changes the drive without the usual checks\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_SLOT, TOKEN_TAG_IT, TOKEN_TAG_SET, TOKEN_BOOTDRIVE, TOKEN_TAG_DETAILED},
     "NAME: Set/Unset physical drive as Boot Drive\n\n"
     "SYNTAX: %s /cx[/ex]/sx set bootdrive=<on|off>\n\n"
     "DESCRIPTION: Sets or unsets the drive as the boot drive of the controller.\n\n"
     "OPTIONS:\n"
     "on - sets the boot drive\n"
     "off - unsets the boot drive\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/ex - specifies an enclosure where X is the enclosure device ID.\n"
     "/sx - specifies a physical drive where X is the slot number.\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_BOOTDRIVE, TOKEN_TAG_DETAILED},
     "NAME: Set/Unset Virtual Drive as Boot Drive\n\n"
     "SYNTAX: %s /cx/vx set bootdrive=<on|off>\n\n"
     "DESCRIPTION: Sets or unsets the virtual drive as the boot drive of the\n"
     "       controller.\n\n"
     "OPTIONS:\n"
     "on - sets the boot drive\n"
     "off - unsets the boot drive\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_BOOTDRIVE, TOKEN_TAG_DETAILED},
     "NAME: Show Boot Drive for the controller\n\n"
     "SYNTAX: %s /cx show bootdrive\n\n"
     "DESCRIPTION: Shows the boot drive of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_ALLOWBOOTWITHPINNEDCACHE, TOKEN_TAG_DETAILED},
     "NAME: Set bootwithpinnedcache on controller\n\n"
     "SYNTAX: %s /cx set bootwithpinnedcache=<on|off>\n\n"
     "DESCRIPTION: Sets whether the controller boots when pinned cache is present.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_ALLOWBOOTWITHPINNEDCACHE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show  bootwithpinnedcache\n\n"
     "SYNTAX: %s /cx show bootwithpinnedcache\n\n"
     "DESCRIPTION: Shows whether the controller boots when pinned cache is present.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_ACTIVITYFORLOCATE, TOKEN_TAG_DETAILED},
     "NAME: Set activityforlocate on controller\n\n"
     "SYNTAX: %s /cx set activityforlocate=<on|off>\n\n"
     "DESCRIPTION: Sets whether the drive activity LED is used to locate drives.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_ACTIVITYFORLOCATE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show activityforlocate\n\n"
     "SYNTAX: %s /cx show activityforlocate\n\n"
     "DESCRIPTION: Shows whether the drive activity LED is used to locate drives.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_COPYBACK, TOKEN_TAG_DETAILED},
     "NAME: Set copyback=on on controller\n\n"
     "SYNTAX: %s /cx set copyback=<on|off> type=smartssd|smarthdd|all \n\n"
     "DESCRIPTION: Enables or disables copyback of the given type on the controller.\n\n"
     "OPTIONS:\n"
     "on|off - enables or disables the copyback\n"
     "type=smartssd - copyback of solid-state drives on SMART errors\n"
     "type=smarthdd - copyback of hard drives on SMART errors\n"
     "type=all - every kind of copyback\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_COPYBACK, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show copyback\n\n"
     "SYNTAX: %s /cx show copyback\n\n"
     "DESCRIPTION: Shows the copyback policy of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_JBOD, TOKEN_TAG_DETAILED},
     "NAME: Set jbod on controller\n\n"
     "SYNTAX: %s /cx set jbod=<on|off> [force]\n\n"
     "DESCRIPTION: Enables or disables JBOD mode on the controller.\n\n"
     "OPTIONS:\n"
     "on - enables JBOD mode\n"
     "off - disables JBOD mode\n"
     "force - changes the mode without the usual checks\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SET_CTRL_PROPS},
    {{TOKEN_TAG_CTRL, TOKEN_JBOD, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show jbod\n\n"
     "SYNTAX: %s /cx show jbod\n\n"
     "DESCRIPTION: Shows whether JBOD mode is enabled on the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_CTRL_INFO},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_ASSEMBLYNUMBER, TOKEN_TAG_DETAILED},
     "NAME: Set Assemblynumber On Controller\n\n"
     "SYNTAX: %s /cx set assemblynumber= xxxx\n\n"
     "DESCRIPTION: Sets the assembly number of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_ASSEMBLYNUMBER, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show assemblynumber\n\n"
     "SYNTAX: %s /cx show assemblynumber\n\n"
     "DESCRIPTION: Shows the assembly number of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_TRACERNUMBER, TOKEN_TAG_DETAILED},
     "NAME: Set tracernumber on controller\n\n"
     "SYNTAX: %s /cx set tracernumber= xxxx\n\n"
     "DESCRIPTION: Sets the tracer number of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TRACERNUMBER, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show tracernumber\n\n"
     "SYNTAX: %s /cx show tracernumber\n\n"
     "DESCRIPTION: Shows the tracer number of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_CTRL_INFO},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_UPDATE_VPD, TOKEN_TAG_DETAILED},
     "NAME: Set VPD information on Controller\n\n"
     "SYNTAX: %s /cx set updatevpd file=<filepath>\n\n"
     "DESCRIPTION: Updates the VPD of the controller from the given file.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_DOWNLOAD, TOKEN_EFIBIOS, TOKEN_TAG_DETAILED},
     "NAME: Download EFI BIOS image\n\n"
     "SYNTAX: %s /cx download efibios file=<filepath>\n\n"
     "DESCRIPTION: Downloads an EFI BIOS image to the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_CTRL_FWFLASH},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_DOWNLOAD, TOKEN_CPLD, TOKEN_TAG_DETAILED},
     "NAME: Download CPLD image\n\n"
     "SYNTAX: %s /cx download cpld file=<filepath>\n\n"
     "DESCRIPTION: Downloads a CPLD image to the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_CTRL_FWFLASH},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_DOWNLOAD, TOKEN_BIOS, TOKEN_TAG_DETAILED},
     "NAME: Download BIOS image\n\n"
     "SYNTAX: %s /cx download bios file=<filepath>\n\n"
     "DESCRIPTION: Downloads a BIOS image to the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_CTRL_FWFLASH},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_DOWNLOAD, TOKEN_FCODE, TOKEN_TAG_DETAILED},
     "NAME: Download FCODE image\n\n"
     "SYNTAX: %s /cx download fcode file=<filepath>\n\n"
     "DESCRIPTION: Downloads an FCODE image to the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_CTRL_FWFLASH},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_ERASE, TOKEN_NVSRAM, TOKEN_TAG_DETAILED},
     "NAME: \n\n"
     "SYNTAX: %s /cx erase nvsram\n\n"
     "DESCRIPTION: Erases the NVSRAM region of the controller flash.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_ERASE, TOKEN_FWBACKUP, TOKEN_TAG_DETAILED},
     "NAME: \n\n"
     "SYNTAX: %s /cx erase fwbackup\n\n"
     "DESCRIPTION: Erases the firmware backup region of the controller flash.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_ERASE, TOKEN_BOOTSERVICES, TOKEN_TAG_DETAILED},
     "NAME: \n\n"
     "SYNTAX: %s /cx erase bootservices\n\n"
     "DESCRIPTION: Erases the boot services region of the controller flash.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_ERASE, TOKEN_ALL, TOKEN_EXCLUDEMFG, TOKEN_TAG_DETAILED},
     "NAME: \n\n"
     "SYNTAX: %s /cx erase all [excludemfg] [file=filename]\n\n"
     "DESCRIPTION: Erases the whole controller flash.\n\n"
     "OPTIONS:\n"
     "excludemfg - keeps the manufacturing data\n"
     "file - the file of the erase\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_ERASE, TOKEN_PERCONFPAGE, TOKEN_TAG_DETAILED},
     "NAME: \n\n"
     "SYNTAX: %s /cx erase perconfpage\n\n"
     "DESCRIPTION: Erases the persistent configuration pages of the controller\n"
     "       flash.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_ERASE, TOKEN_MPB, TOKEN_TAG_DETAILED},
     "NAME: \n\n"
     "SYNTAX: %s /cx erase mpb\n\n"
     "DESCRIPTION: Erases the MPB region of the controller flash.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_ERASE, TOKEN_ALL, TOKEN_TAG_DETAILED},
     "NAME: \n\n"
     "SYNTAX: %s /cx erase all [file=filename]\n\n"
     "DESCRIPTION: Erases the whole controller flash.\n\n"
     "OPTIONS:\n"
     "file - the file of the erase\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_BOARDNAME, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show boardname\n\n"
     "SYNTAX: %s /cx show boardname\n\n"
     "DESCRIPTION: Shows the board name of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SASADD, TOKEN_TAG_DETAILED},
     "NAME: Set sasadd on controller\n\n"
     "SYNTAX: %s /cx set sasadd = xxxx [devicename] [methodport]\n\n"
     "DESCRIPTION: Sets the SAS address of the controller (16 hexadecimal digits):\n"
     "       PHY n gets the address plus n. The controller is reset at once.\n\n"
     "OPTIONS:\n"
     "devicename - sets the PHYs' device names to the address instead\n"
     "methodport - adds the PHY's port number instead of the PHY number\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SASADDHI, TOKEN_TAG_DETAILED},
     "NAME: Set sasaddhi and sasaddlow on controller\n\n"
     "SYNTAX: %s /cx set sasaddhi = xxxx  sasaddlow = xxxxx [devicename] [methodport]\n\n"
     "DESCRIPTION: Sets the SAS address of the controller from its high and low\n"
     "       parts. The controller is reset at once.\n\n"
     "OPTIONS:\n"
     "sasaddhi - the first 7 hexadecimal digits of the SAS address\n"
     "sasaddlow - the last 9 hexadecimal digits of the SAS address\n"
     "devicename - sets the PHYs' device names to the address instead\n"
     "methodport - adds the PHY's port number instead of the PHY number\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_SASADD, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show sasadd\n\n"
     "SYNTAX: %s /cx show sasadd\n\n"
     "DESCRIPTION: Shows the SAS address of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_AUTOREBUILD, TOKEN_TAG_SET, TOKEN_TAG_DETAILED},
     "NAME: Set autorebuild state\n\n"
     "SYNTAX: %s /cx set autorebuild=<on|off>\n\n"
     "DESCRIPTION: Enables or disables the automatic rebuild of the controller.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_LDRESTRICT, TOKEN_TAG_SET, TOKEN_TAG_DETAILED},
     "NAME: Set ldlimit\n\n"
     "SYNTAX: %s /cx set ldlimit=<default|max> \n\n"
     "DESCRIPTION: Sets the limit of the number of virtual drives of the controller.\n\n"
     "OPTIONS:\n"
     "default - the default limit\n"
     "max - the maximum limit\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_AUTOREBUILD, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show autorebuild state\n\n"
     "SYNTAX: %s /cx show autorebuild\n\n"
     "DESCRIPTION: Shows whether the automatic rebuild of the controller is enabled.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_AUTOCONFIG, TOKEN_TAG_SET, TOKEN_TAG_DETAILED},
     "NAME: Set autoconfig state\n\n"
     "SYNTAX: %s /cx set autoconfig [= < none | R0 [immediate] | JBOD > ]  \n"
     "\t[multipath=on|off] [discardpinnedcache=<val>]\n"
     "\t[failpdonreadme=on|off] [multiinit=on|off]\n"
     "\t[sesmgmt=on|off] [securesed=on|off]\n"
     "\t[lowlatency=low|off]\n\n"
     "DESCRIPTION: Sets the automatic configuration of new drives on the controller.\n\n"
     "OPTIONS:\n"
     "none - no automatic configuration\n"
     "R0 - new drives become RAID 0 virtual drives\n"
     "immediate - with R0: configures the unconfigured drives once; drives inserted\n"
     "            later are not configured\n"
     "JBOD - new drives become JBOD drives\n"
     "sesmgmt=on/off, securesed=on/off, multipath=on/off, multiinit=on/off,\n"
     "discardpinnedcache=<Val>, failPDOnReadME=on/off, Lowlatency=low/off\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SET_CTRL_PROPS},
    {{TOKEN_TAG_CTRL, TOKEN_AUTOCONFIG, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show autoconfig state\n\n"
     "SYNTAX: %s /cx show autoconfig\n\n"
     "DESCRIPTION: Shows the automatic configuration setting of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_CACHEBYPASS, TOKEN_TAG_DETAILED},
     "NAME: Set cachebypass on controller\n\n"
     "SYNTAX: %s /cx set cachebypass=<on|off>\n\n"
     "DESCRIPTION: Enables or disables the cache bypass of the controller.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_CACHEBYPASS, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show cachebypass\n\n"
     "SYNTAX: %s /cx show cachebypass\n\n"
     "DESCRIPTION: Shows the cache bypass setting of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_USEFDEONLYENCRYPT, TOKEN_TAG_DETAILED},
     "NAME: Set usefdeonlyencrypt on controller\n\n"
     "SYNTAX: %s /cx set usefdeonlyencrypt=<on|off>\n\n"
     "DESCRIPTION: Sets whether only full disk encryption is used for encryption.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_USEFDEONLYENCRYPT, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show usefdeonlyencrypt\n\n"
     "SYNTAX: %s /cx show usefdeonlyencrypt\n\n"
     "DESCRIPTION: Shows whether only full disk encryption is used for encryption.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_PRCORRECTCONFGUREDAREAS, TOKEN_TAG_DETAILED},
     "NAME: Set prcorrectunconfiguredareas on controller\n\n"
     "SYNTAX: %s /cx set prcorrectunconfiguredareas=<on|off>\n\n"
     "DESCRIPTION: Sets whether patrol read corrects errors in unconfigured areas.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_PRCORRECTCONFGUREDAREAS, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show prcorrectunconfiguredareas\n\n"
     "SYNTAX: %s /cx show prcorrectunconfiguredareas\n\n"
     "DESCRIPTION: Shows whether patrol read corrects errors in unconfigured areas.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_BATTERYWARNING, TOKEN_TAG_DETAILED},
     "NAME: Set batterywarning on controller\n\n"
     "SYNTAX: %s /cx set batterywarning=<on|off>\n\n"
     "DESCRIPTION: Enables or disables the battery warning of the controller.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_BATTERYWARNING, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show batterywarning\n\n"
     "SYNTAX: %s /cx show batterywarning\n\n"
     "DESCRIPTION: Shows the battery warning setting of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_ABORTCCONERROR, TOKEN_TAG_DETAILED},
     "NAME: Set abortcconerror on controller\n\n"
     "SYNTAX: %s /cx set abortcconerror=<on|off>\n\n"
     "DESCRIPTION: Sets whether a consistency check stops at the first error.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_ABORTCCONERROR, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show abortcconerror\n\n"
     "SYNTAX: %s /cx show abortcconerror\n\n"
     "DESCRIPTION: Shows whether a consistency check stops at the first error.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_MNCQ, TOKEN_TAG_DETAILED},
     "NAME: Set ncq on controller\n\n"
     "SYNTAX: %s /cx set ncq=<on|off>\n\n"
     "DESCRIPTION: Enables or disables native command queuing on the controller.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_CONFIGAUTOBALANCE, TOKEN_TAG_DETAILED},
     "NAME: Set ncq on controller\n\n"
     "SYNTAX: %s /cx set configautobalance=<on|off>\n\n"
     "DESCRIPTION: Enables or disables the automatic balancing of the configuration.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_MNCQ, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show ncq\n\n"
     "SYNTAX: %s /cx show ncq\n\n"
     "DESCRIPTION: Shows whether native command queuing is enabled on the\n"
     "       controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_CONFIGAUTOBALANCE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show ncq\n\n"
     "SYNTAX: %s /cx show configautobalance\n\n"
     "DESCRIPTION: Shows whether the automatic balancing of the configuration is\n"
     "       enabled.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_MAINTAINPDFAILHISTORY, TOKEN_TAG_DETAILED},
     "NAME: Set maintainpdfailhistory on controller\n\n"
     "SYNTAX: %s /cx set maintainpdfailhistory=<on|off>\n\n"
     "DESCRIPTION: Sets whether the controller keeps the failure history of drives.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_MAINTAINPDFAILHISTORY, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show maintainpdfailhistory\n\n"
     "SYNTAX: %s /cx show maintainpdfailhistory\n\n"
     "DESCRIPTION: Shows whether the controller keeps the failure history of drives.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_RESTOREHOTSPAREONINSERTION, TOKEN_TAG_DETAILED},
     "NAME: Set restorehotspare on controller\n\n"
     "SYNTAX: %s /cx set restorehotspare=<on|off> \n\n"
     "DESCRIPTION: Sets whether a hot spare is restored when a drive is inserted\n"
     "       into its slot.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_RESTOREHOTSPAREONINSERTION, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show restorehotspare\n\n"
     "SYNTAX: %s /cx show restorehotspare\n\n"
     "DESCRIPTION: Shows whether a hot spare is restored when a drive is inserted\n"
     "       into its slot.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_BIOS, TOKEN_TAG_DETAILED},
     "NAME: Set bios on controller\n\n"
     "SYNTAX: %s /cx set bios [state=<on|off>] [Mode=<SOE|PE|IE|SME>] [abs=<on|off>]\n"
     "\t[DeviceExposure=<value>]\n\n"
     "DESCRIPTION: Sets the BIOS settings of the controller.\n\n"
     "OPTIONS:\n"
     "state - enables or disables the BIOS\n"
     "Mode=SOE - stop on error\n"
     "Mode=PE - pause on error\n"
     "Mode=IE - ignore errors, headless continue\n"
     "Mode=SME - headless safe mode\n"
     "abs - automatic selection of the boot logical drive\n"
     "DeviceExposure - number of devices exposed to the BIOS\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_BIOS, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show bios\n\n"
     "SYNTAX: %s /cx show bios\n\n"
     "DESCRIPTION: Shows the BIOS settings of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_CTRL_ALARM, TOKEN_TAG_DETAILED},
     "NAME: Set alarm on controller\n\n"
     "SYNTAX: %s /cx set alarm=<on|off|silence> \n\n"
     "DESCRIPTION: Sets the alarm of the controller.\n\n"
     "OPTIONS:\n"
     "on - enables the alarm\n"
     "off - disables the alarm\n"
     "silence - silences the alarm\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_CTRL_ALARM, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show alarm\n\n"
     "SYNTAX: %s /cx show alarm\n\n"
     "DESCRIPTION: Shows the alarm setting of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_FIRMWAREDEVICEORDER, TOKEN_TAG_DETAILED},
     "NAME: Set host device re-ordering on controller\n\n"
     "SYNTAX: %s /cx set deviceorderbyfirmware=<on|off>\n\n"
     "DESCRIPTION: Enables or disables firmware based ordering of the host devices.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_FIRMWAREDEVICEORDER, TOKEN_TAG_DETAILED},
     "NAME: Show host device re-ordering\n\n"
     "SYNTAX: %s /cx show deviceorderbyfirmware\n\n"
     "DESCRIPTION: Shows whether firmware based ordering of the host devices is\n"
     "       enabled.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_FOREIGNAUTOIMPORT, TOKEN_TAG_DETAILED},
     "NAME: Set foreignautoimport on controller\n\n"
     "SYNTAX: %s /cx set foreignautoimport=<on|off> \n\n"
     "DESCRIPTION: Sets whether foreign configurations are imported automatically.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_FOREIGNAUTOIMPORT, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show foreignautoimport\n\n"
     "SYNTAX: %s /cx show foreignautoimport\n\n"
     "DESCRIPTION: Shows whether foreign configurations are imported automatically.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_DIRECTPDMAPPING, TOKEN_TAG_DETAILED},
     "NAME: Set directpdmapping on controller\n\n"
     "SYNTAX: %s /cx set directpdmapping=<on|off> \n\n"
     "DESCRIPTION: Enables or disables direct mapping of drives to slots.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_DIRECTPDMAPPING, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show directpdmapping\n\n"
     "SYNTAX: %s /cx show directpdmapping\n\n"
     "DESCRIPTION: Shows whether direct mapping of drives to slots is enabled.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_REBUILDRATE, TOKEN_TAG_DETAILED},
     "NAME: Set rebuildrate on controller\n\n"
     "SYNTAX: %s /cx set rebuildrate=<value>\n\n"
     "DESCRIPTION: Sets the rebuild rate of the controller.\n\n"
     "OPTIONS:\n"
     "<value> - the rate, 0 to 100 percent\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_REBUILDRATE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show rebuildrate\n\n"
     "SYNTAX: %s /cx show rebuildrate\n\n"
     "DESCRIPTION: Shows the rebuild rate of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_LOADBALANCE, TOKEN_TAG_DETAILED},
     "NAME: Set loadbalancemode on controller\n\n"
     "SYNTAX: %s /cx set loadbalancemode=<on|off>\n\n"
     "DESCRIPTION: Enables or disables load balancing on the controller.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_LOADBALANCE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show loadbalancemode\n\n"
     "SYNTAX: %s /cx show loadbalancemode\n\n"
     "DESCRIPTION: Shows the load balancing setting of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_ENBL_GHSP, TOKEN_TAG_DETAILED},
     "NAME: Set eghs on controller\n\n"
     "SYNTAX: %s /cx set eghs [state=<on|off>] [eug=<on|off>] [smarter=<on|off>] \n\n"
     "DESCRIPTION: Sets the use of emergency hot spares on the controller.\n\n"
     "OPTIONS:\n"
     "state - global hot spares may serve as emergency spares\n"
     "eug - unconfigured good drives may serve as emergency spares\n"
     "smarter - emergency spares are used on SMART errors\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_ENBL_GHSP, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show eghs\n\n"
     "SYNTAX: %s /cx show eghs\n\n"
     "DESCRIPTION: Shows the emergency hot spare settings of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_CACHEFLUSH_INTERVAL, TOKEN_TAG_DETAILED},
     "NAME: Set cacheflushinterval on controller\n\n"
     "SYNTAX: %s /cx set cacheflushint=<value>\n\n"
     "DESCRIPTION: Sets the cache flush interval of the controller.\n\n"
     "OPTIONS:\n"
     "<value> - 0 to 255\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_CACHEFLUSH_INTERVAL, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show cacheflushint\n\n"
     "SYNTAX: %s /cx show cacheflushint\n\n"
     "DESCRIPTION: Shows the cache flush interval of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_PATROLREADRATE, TOKEN_TAG_DETAILED},
     "NAME: Set prrate on controller\n\n"
     "SYNTAX: %s /cx set prrate=<value> \n\n"
     "DESCRIPTION: Sets the patrol read rate of the controller.\n\n"
     "OPTIONS:\n"
     "<value> - the rate, 0 to 100 percent\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_PATROLREADRATE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show prrate\n\n"
     "SYNTAX: %s /cx show prrate\n\n"
     "DESCRIPTION: Shows the patrol read rate of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_CCRATE, TOKEN_TAG_DETAILED},
     "NAME: Set ccrate on controller\n\n"
     "SYNTAX: %s /cx set ccrate=<value>\n\n"
     "DESCRIPTION: Sets the consistency check rate of the controller.\n\n"
     "OPTIONS:\n"
     "<value> - the rate, 0 to 100 percent\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_CCRATE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show ccrate\n\n"
     "SYNTAX: %s /cx show ccrate\n\n"
     "DESCRIPTION: Shows the consistency check rate of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_BGIRATE, TOKEN_TAG_DETAILED},
     "NAME: Set bgirate on controller\n\n"
     "SYNTAX: %s /cx set bgirate =<value>\n\n"
     "DESCRIPTION: Sets the background initialization rate of the controller.\n\n"
     "OPTIONS:\n"
     "<value> - the rate, 0 to 100 percent\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_BGIRATE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show bgirate\n\n"
     "SYNTAX: %s /cx show bgirate\n\n"
     "DESCRIPTION: Shows the background initialization rate of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_DPM, TOKEN_TAG_DETAILED},
     "NAME: Set DPM on controller\n\n"
     "SYNTAX: %s /cx set dpm =<on|off> \n\n"
     "DESCRIPTION: Enables or disables drive performance monitoring on the\n"
     "       controller.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_DPM, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show dpm\n\n"
     "SYNTAX: %s /cx show dpm\n\n"
     "DESCRIPTION: Shows whether drive performance monitoring is enabled on the\n"
     "       controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SGPIOFORCE, TOKEN_TAG_DETAILED},
     "NAME: Set sgpioforce on controller\n\n"
     "SYNTAX: %s /cx set sgpioforce =<on|off>\n\n"
     "DESCRIPTION: Sets whether SGPIO is forced on the controller.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_SGPIOFORCE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show sgpioforce\n\n"
     "SYNTAX: %s /cx show sgpioforce\n\n"
     "DESCRIPTION: Shows whether SGPIO is forced on the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_RECONRATE, TOKEN_TAG_DETAILED},
     "NAME: Set reconstruction rate on controller\n\n"
     "SYNTAX: %s /cx set recon=<value>\n\n"
     "DESCRIPTION: Sets the reconstruction rate of the controller.\n\n"
     "OPTIONS:\n"
     "<value> - the rate, 0 to 100 percent\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SUPPORTSSDPATROLREAD, TOKEN_TAG_DETAILED},
     "NAME: Set Patrol read for SSD drives\n\n"
     "SYNTAX: %s /cx set supportssdpatrolread =<on|off>\n\n"
     "DESCRIPTION: Enables or disables patrol read on solid-state drives.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_RECONRATE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show reconstruction rate\n\n"
     "SYNTAX: %s /cx show reconrate\n\n"
     "DESCRIPTION: Shows the reconstruction rate of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SPINUPDRVCNT, TOKEN_TAG_DETAILED},
     "NAME: Set spinupdrivecount on controller\n\n"
     "SYNTAX: %s /cx set spinupdrivecount=<value>\n\n"
     "DESCRIPTION: Sets the number of drives that the controller spins up at one\n"
     "       time.\n\n"
     "OPTIONS:\n"
     "<value> - 0 to 255\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_SPINUPDRVCNT, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show spinupdrivecount\n\n"
     "SYNTAX: %s /cx show spinupdrivecount\n\n"
     "DESCRIPTION: Shows the number of drives that the controller spins up at one\n"
     "       time.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_WBSUPPORT, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show wbsupport\n\n"
     "SYNTAX: %s /cx show wbsupport\n\n"
     "DESCRIPTION: Shows the write-back support of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SPINUPDELAY, TOKEN_TAG_DETAILED},
     "NAME: Set spinupdelay on controller\n\n"
     "SYNTAX: %s /cx set spinupdelay=<value>\n\n"
     "DESCRIPTION: Sets the delay between two spin-up groups of drives.\n\n"
     "OPTIONS:\n"
     "<value> - seconds, 0 to 255\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_SPINUPDELAY, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show spinupdelay\n\n"
     "SYNTAX: %s /cx show spinupdelay\n\n"
     "DESCRIPTION: Shows the delay between two spin-up groups of drives.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_MCOERCIONMODE, TOKEN_TAG_DETAILED},
     "NAME: Set coercion on controller\n\n"
     "SYNTAX: %s /cx set coercion=<value>\n\n"
     "DESCRIPTION: Sets the drive capacity coercion mode of the controller.\n\n"
     "OPTIONS:\n"
     "<value> - 0 to 2\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_MCOERCIONMODE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show coercion\n\n"
     "SYNTAX: %s /cx show coercion\n\n"
     "DESCRIPTION: Shows the drive capacity coercion mode of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_LIMIT_SATA_3G, TOKEN_TAG_DETAILED},
     "NAME: Set limitMaxRateSATAto3G on controller\n\n"
     "SYNTAX: %s /cx set limitMaxRateSATA=on|off \n\n"
     "DESCRIPTION: Sets whether the link rate of SATA drives is limited to 3 Gb/s.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_LIMIT_SATA_3G, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show limitMaxRateSATAto3G\n\n"
     "SYNTAX: %s /cx show limitMaxRateSATA\n\n"
     "DESCRIPTION: Shows whether the link rate of SATA drives is limited to 3 Gb/s.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_HDDTHERMALPOLLINT, TOKEN_TAG_DETAILED},
     "NAME: Set HDDThermalPollInterval on controller\n\n"
     "SYNTAX: %s /cx set HDDThermalPollInterval=<value>\n\n"
     "DESCRIPTION: Sets the temperature poll interval of hard drives.\n\n"
     "OPTIONS:\n"
     "<value> - seconds, 1 to 65535\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_HDDTHERMALPOLLINT, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show HDDThermalPollInterval\n\n"
     "SYNTAX: %s /cx show HDDThermalPollInterval\n\n"
     "DESCRIPTION: Shows the temperature poll interval of hard drives.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SSDTHERMALPOLLINT, TOKEN_TAG_DETAILED},
     "NAME: Set SSDThermalPollInterval on controller\n\n"
     "SYNTAX: %s /cx set SSDThermalPollInterval=<value>\n\n"
     "DESCRIPTION: Sets the temperature poll interval of solid-state drives.\n\n"
     "OPTIONS:\n"
     "<value> - seconds, 1 to 65535\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_SSDTHERMALPOLLINT, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show SSDThermalPollInterval\n\n"
     "SYNTAX: %s /cx show SSDThermalPollInterval\n\n"
     "DESCRIPTION: Shows the temperature poll interval of solid-state drives.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SMARTPOLLINTERVAL, TOKEN_TAG_DETAILED},
     "NAME: Set smartpollinterval on controller\n\n"
     "SYNTAX: %s /cx set smartpollinterval=<value>\n\n"
     "DESCRIPTION: Sets the SMART poll interval of the controller.\n\n"
     "OPTIONS:\n"
     "<value> - seconds, 0 to 65535\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_SMARTPOLLINTERVAL, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show smartpollinterval\n\n"
     "SYNTAX: %s /cx show smartpollinterval\n\n"
     "DESCRIPTION: Shows the SMART poll interval of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_ECCBUCKETSIZE, TOKEN_TAG_DETAILED},
     "NAME: Set eccbucketsize on controller\n\n"
     "SYNTAX: %s /cx set eccbucketsize=<value>\n\n"
     "DESCRIPTION: Sets the ECC bucket size of the controller.\n\n"
     "OPTIONS:\n"
     "<value> - 0 to 255\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_ECCBUCKETSIZE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show eccbucketsize\n\n"
     "SYNTAX: %s /cx show eccbucketsize\n\n"
     "DESCRIPTION: Shows the ECC bucket size of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_ECCBUCKETLEAKRATE, TOKEN_TAG_DETAILED},
     "NAME: Set eccbucketleakrate on controller\n\n"
     "SYNTAX: %s /cx set eccbucketleakrate=<value>\n\n"
     "DESCRIPTION: Sets the ECC bucket leak rate of the controller.\n\n"
     "OPTIONS:\n"
     "<value> - minutes, 0 to 65535\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_ECCBUCKETLEAKRATE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show eccbucketleakrate\n\n"
     "SYNTAX: %s /cx show eccbucketleakrate\n\n"
     "DESCRIPTION: Shows the ECC bucket leak rate of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_AUTOBACKPLANE, TOKEN_TAG_DETAILED},
     "NAME: Set backplane on controller\n\n"
     "SYNTAX: %s /cx set backplane mode=<value> expose=<on/off> \n\n"
     "DESCRIPTION: Sets the backplane settings of the controller.\n\n"
     "OPTIONS:\n"
     "mode - the backplane detection mode\n"
     "expose - whether enclosure devices are exposed\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_AUTOBACKPLANE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show backplane\n\n"
     "SYNTAX: %s /cx show backplane\n\n"
     "DESCRIPTION: Shows the backplane settings of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_PERFMODE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show perfmode\n\n"
     "SYNTAX: %s /cx show perfmode\n\n"
     "DESCRIPTION: Shows the performance mode of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_PERFMODE, TOKEN_TAG_DETAILED},
     "NAME: Set perfmode on controller\n\n"
     "SYNTAX: %s /cx set perfmode=<value> [maxflushlines=<value> numiostoorder=<value>]\n\n"
     "DESCRIPTION: Sets the performance mode of the controller and its tuning\n"
     "       values.\n\n"
     "OPTIONS:\n"
     "<value> - the performance mode\n"
     "maxflushlines - the maximum number of cache lines flushed\n"
     "numiostoorder - the number of IOs to order\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_PERFMODEVALUES, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show perfmode values\n\n"
     "SYNTAX: %s /cx show perfmodevalues\n\n"
     "DESCRIPTION: Shows the tuning values of the performance modes.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_PI, TOKEN_TAG_DETAILED},
     "NAME: Set Data Protection state on controller\n\n"
     "SYNTAX: %s /cx set pi [state=<on|off>] [import=<on|off>]\n\n"
     "DESCRIPTION: Sets the data protection settings of the controller.\n\n"
     "OPTIONS:\n"
     "state - enables or disables data protection\n"
     "import - allows or prevents the import of protected virtual drives\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_PI, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show Data Protection\n\n"
     "SYNTAX: %s /cx show pi\n\n"
     "DESCRIPTION: Shows the data protection settings of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_TIME, TOKEN_TAG_DETAILED},
     "NAME: Set controller time\n\n"
     "SYNTAX: %s /cx set time=<yyyymmdd hh:mm:ss | systemtime> \n\n"
     "DESCRIPTION: Sets the time of the controller.\n\n"
     "OPTIONS:\n"
     "time=yyyymmdd hh:mm:ss, set time to specified time.\n"
     "time=systemtime, set controller time to the system time.\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TIME, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show time\n\n"
     "SYNTAX: %s /cx show time\n\n"
     "DESCRIPTION: Shows the time of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_VQ, TOKEN_TAG_DETAILED},
     "NAME: Set Somnal options on controller\n\n"
     "SYNTAX: %s /cx set vq=OFF type=1|2|3|4\n"
     "%s /cx set vq=ON type=1|2 [properties]\n"
     "%s /cx set vq=ON type=3|4 DefaultLdType=<val> [properties]\n"
     "%s /cx set vq [properties] \n\n"
     "DESCRIPTION: Sets the power-saving (Somnal) settings of the controller.\n\n"
     "OPTIONS:\n"
     "type=1 - unconfigured drives\n"
     "type=2 - hot spares\n"
     "type=3 - virtual drives\n"
     "type=4 - all\n"
     "DefaultLdType - auto, none, max or maxnocache\n"
     "properties - DisableLdPS=starttime(hh:mm) interval=hh,\n"
     "             SpinDownTime=30-1440 (minutes), SpinUpEncDrvCnt=0-255, SpinUpEncDelay\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SET_CTRL_PROPS},
    {{TOKEN_TAG_CTRL, TOKEN_VQ, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show Somnal option on controller\n\n"
     "SYNTAX: %s /cx show vq\n\n"
     "DESCRIPTION: Shows the power-saving (Somnal) settings of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_PCI, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show pci info\n\n"
     "SYNTAX: %s /cx show pci\n\n"
     "DESCRIPTION: Shows the PCI information of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_FACTORY, TOKEN_DEFAULTS, TOKEN_TAG_DETAILED},
     "NAME: sets factory defaults on the controller.\n\n"
     "SYNTAX: %s /cx set factory defaults\n\n"
     "DESCRIPTION: Restores the factory default settings of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SET_FACTORY_DEFAULTS},
    {{TOKEN_TAG_CTRL, TOKEN_DOWNLOAD, TOKEN_TAG_DETAILED},
     "NAME: Download or Flash controller firmware\n\n"
     "SYNTAX: %s /cx download file=<filepath> [fwtype=<val>] [ResetNow] [nosigchk]\n"
     "\t[noverchk] [force]\n\n"
     "DESCRIPTION: Flashes the controller firmware from the given image file.\n\n"
     "OPTIONS:\n"
     "fwtype - 0 controller firmware (the default), 1 cache protection module,\n"
     "         2 energy pack module\n"
     "ResetNow - online update: the new firmware is activated at once\n"
     "nosigchk - no check word comparison\n"
     "noverchk - no version comparison\n"
     "force - the firmware accepts the image even when it would refuse it\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_CTRL_FWFLASH},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_DOWNLOAD, TOKEN_TAG_DETAILED},
     "NAME: Download or Flash the IT controller firmware\n\n"
     "SYNTAX: %s /cx download file=<filepath> [noverchk] [noreset] [forcehcb] \n\n"
     "DESCRIPTION: Flashes the firmware of the host bus adapter from the given image\n"
     "       file.\n\n"
     "OPTIONS:\n"
     "noverchk - allows an image older than the adapter's\n"
     "noreset - the adapter is not reset after the flash, where allowed\n"
     "forcehcb - forced host boot\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_FLUSH, TOKEN_TAG_DETAILED},
     "NAME: Flush Adapter/Drive cache\n\n"
     "SYNTAX: %s /cx flush|flushcache\n\n"
     "DESCRIPTION: Flushes the adapter cache and/or disk caches.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_START, TOKEN_TAG_FLUSH, TOKEN_CINDREL, TOKEN_TAG_DETAILED},
     "NAME: Flush Adapter/Drive cache\n\n"
     "SYNTAX: %s /cx [start] flush|flushcache [cindrel |  ALL]\n\n"
     "DESCRIPTION: Flushes the adapter cache and/or disk caches.\n\n"
     "OPTIONS:\n"
     "cindrel - flushes the SSD-cache (Cindrel) virtual drives\n"
     "ALL - flushes all caches\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_FLUSH_CACHE},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_STOP, TOKEN_TAG_FLUSH, TOKEN_CINDREL, TOKEN_TAG_DETAILED},
     "NAME: Stop Flushing Drive cache\n\n"
     "SYNTAX: %s /cx stop flush|flushcache cindrel\n\n"
     "DESCRIPTION: Stops flushing the adapter cache on cindrel drives.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_FLUSH_CACHE},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_TAG_FLUSH, TOKEN_CINDREL, TOKEN_TAG_DETAILED},
     "NAME: Show Flush Drive cache status\n\n"
     "SYNTAX: %s /cx show flush|flushcache cindrel\n\n"
     "DESCRIPTION: Show the number of Dirty Windows and flush count.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_FLUSH_CACHE},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_PHY, TOKEN_TAG_SET, TOKEN_PHY_LINK_SPEED, TOKEN_PHY, TOKEN_TAG_DETAILED},
     "NAME: Set PHY Link speed on controller\n\n"
     "SYNTAX: %s /cx/px set linkspeed=0|1.5|3|6|12 \n\n"
     "DESCRIPTION: Sets the link speed of the given PHYs of the controller.\n\n"
     "OPTIONS:\n"
     "linkspeed - 0, 1.5, 3, 6 or 12 (Gb/s)\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/px - specifies the phy where X is the phy index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_LANE, TOKEN_TAG_SET, TOKEN_PCI_LANE_SPEED, TOKEN_LANE, TOKEN_TAG_DETAILED},
     "NAME: Set PCIe lane speed on controller\n\n"
     "SYNTAX: %s /cx/lnx set lanespeed=0|2.5|5|8|16\n\n"
     "DESCRIPTION: Sets the speed of the given PCIe lanes of the controller.\n\n"
     "OPTIONS:\n"
     "lanespeed - 0, 2.5, 5, 8 or 16 (GT/s)\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/lnx - specifies the lane where X is the lane index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_PHY, TOKEN_TAG_COMPARE, TOKEN_PHY_LINK_SPEED, TOKEN_PHY, TOKEN_TAG_DETAILED},
     "NAME: Compare PHY Linkspeed on controller\n\n"
     "SYNTAX: %s /cx/px compare linkspeed=0|1|2|3\n\n"
     "DESCRIPTION: Compares the link speed of the given PHYs with the given value.\n\n"
     "OPTIONS:\n"
     "linkspeed - the link speed code, 0 to 3\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/px - specifies the phy where X is the phy index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_TAG_COMPARE, TOKEN_BIOS, TOKEN_TAG_DETAILED},
     "NAME: Compare BIOS version on the controller\n\n"
     "SYNTAX: %s /cx compare bios ver =<bios version>\n\n"
     "DESCRIPTION: Compares the BIOS version of the controller with the given\n"
     "       version.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_TAG_COMPARE, TOKEN_FWPRODID, TOKEN_TAG_DETAILED},
     "NAME: Compare Firmware product ID version on the controller\n\n"
     "SYNTAX: %s /cx compare fwprodid ver =<fw product id version>\n\n"
     "DESCRIPTION: Compares the firmware product ID of the controller with the given\n"
     "       version.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_TAG_COMPARE, TOKEN_SSID, TOKEN_TAG_DETAILED},
     "NAME: Compare SSID version on the controller\n\n"
     "SYNTAX: %s /cx compare ssid ver =<ssid version>\n\n"
     "DESCRIPTION: Compares the subsystem ID of the controller with the given\n"
     "       version.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_TAG_COMPARE, TOKEN_FIRMWARE, TOKEN_TAG_DETAILED},
     "NAME: Compare firmware version on the controller\n\n"
     "SYNTAX: %s /cx compare firmware ver =<firmware version>\n\n"
     "DESCRIPTION: Compares the firmware version of the controller with the given\n"
     "       version.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_TAG_GET, TOKEN_BIOS, TOKEN_TAG_DETAILED},
     "NAME: Upload BIOS image\n\n"
     "SYNTAX: %s /cx get bios file=<filename>\n\n"
     "DESCRIPTION: Writes the BIOS image of the controller to the given file.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_TAG_GET, TOKEN_FIRMWARE, TOKEN_TAG_DETAILED},
     "NAME: Upload Firmware image\n\n"
     "SYNTAX: %s /cx get firmware  file=<filename> \n\n"
     "DESCRIPTION: Writes the firmware image of the controller to the given file.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_TAG_GET, TOKEN_MPB, TOKEN_TAG_DETAILED},
     "NAME: Upload MPB image\n\n"
     "SYNTAX: %s /cx get mpb  file=<filename> \n\n"
     "DESCRIPTION: Writes the MPB image of the controller to the given file.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_TAG_GET, TOKEN_FWBACKUP, TOKEN_TAG_DETAILED},
     "NAME: Upload FWbackup  image\n\n"
     "SYNTAX: %s /cx get fwbackup  file=<filename> \n\n"
     "DESCRIPTION: Writes the firmware backup image of the controller to the given\n"
     "       file.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_GET, TOKEN_TAG_IT, TOKEN_NVDATA, TOKEN_TAG_DETAILED},
     "NAME: Upload NVDATA image\n\n"
     "SYNTAX: %s /cx get nvdata file=<filename>  \n\n"
     "DESCRIPTION: Writes the NVDATA image of the controller to the given file.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_IT, TOKEN_TAG_GET, TOKEN_FLASH, TOKEN_TAG_DETAILED},
     "NAME: Upload Flash image\n\n"
     "SYNTAX: %s /cx get flash  file=<filename>  \n\n"
     "DESCRIPTION: Writes the flash image of the controller to the given file.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SBR, TOKEN_TAG_DETAILED},
     "NAME: Set SBR\n\n"
     "SYNTAX: %s /cx set sbr\n\n"
     "DESCRIPTION: Sets the SBR of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_PHY, TOKEN_TAG_CTRL, TOKEN_TAG_PHY, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show PHY information.\n\n"
     "SYNTAX: %s /cx/px show \n\n"
     "DESCRIPTION: Shows the PHYs of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/px - specifies the phy where X is the phy index\n",
     0},
    {{TOKEN_LANE, TOKEN_TAG_CTRL, TOKEN_TAG_LANE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show Lane information.\n\n"
     "SYNTAX: %s /cx/lnx show\n\n"
     "DESCRIPTION: Shows the PCIe lanes of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/lnx - specifies the lane where X is the lane index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_LINK_INFO, TOKEN_TAG_DETAILED},
     "NAME: Show Link config information.\n\n"
     "SYNTAX: %s /cx show linkconfig\n\n"
     "DESCRIPTION: Shows the PCIe link configurations of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_LINK_INFO, TOKEN_TAG_DETAILED},
     "NAME: Set PCIe Link configuration.\n\n"
     "SYNTAX: %s /cx set linkconfig [conname=cx,cy] configid=<val>\n\n"
     "DESCRIPTION: Selects the PCIe link configuration of the controller.\n\n"
     "OPTIONS:\n"
     "conname - the connectors the configuration applies to\n"
     "configid - the identifier of the link configuration\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_PHY, TOKEN_TAG_CTRL, TOKEN_TAG_PHY, TOKEN_TAG_SHOW, TOKEN_ALL, TOKEN_TAG_DETAILED},
     "NAME: Show PHY information.\n\n"
     "SYNTAX: %s /cx/px show all\n\n"
     "DESCRIPTION: Shows detailed information of the PHYs of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/px - specifies the phy where X is the phy index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_TAG_BBU, TOKEN_TAG_DETAILED},
     "NAME: Set BBU properties on controller\n\n"
     "SYNTAX: %s /cx/bbu set [ learnDelayInterval=<val> | bbuMode=<val>\n"
     "\t| learnStartTime=[DDD HH | off] | autolearnmode=<val>\n"
     "\t| powermode=sleep | writeaccess=sealed ]\n\n"
     "DESCRIPTION: Sets the properties of the energy pack.\n\n"
     "OPTIONS:\n"
     "learnDelayInterval - hours the next learn cycle is delayed, at most 168\n"
     "bbuMode - the mode of the battery backup unit, 0 to 255\n"
     "learnStartTime - day (DDD) and hour (HH) of the next learn cycle, or off\n"
     "autolearnmode - 0 enabled, 1 disabled, 2 warn via event\n"
     "powermode=sleep - puts the battery into sleep mode\n"
     "writeaccess=sealed - seals the battery\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/bbu - Battery Backup Unit.\n",
     TOKEN_CPID_CTRL_BBUSET},
    {{TOKEN_TAG_BBU, TOKEN_TAG_SHOW, TOKEN_MODES, TOKEN_TAG_DETAILED},
     "NAME: Show Available BBU Modes\n\n"
     "SYNTAX: %s /cx/bbu show modes\n\n"
     "DESCRIPTION: Shows the modes that the battery backup unit supports.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/bbu - Battery Backup Unit.\n",
     0},
    {{TOKEN_TAG_BBU, TOKEN_TAG_SHOW, TOKEN_BBU_PROP, TOKEN_TAG_DETAILED},
     "NAME: Show BBU properties on controller\n\n"
     "SYNTAX: %s /cx/bbu show properties\n\n"
     "DESCRIPTION: Shows the learn-cycle properties of the battery backup unit.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/bbu - Battery Backup Unit.\n",
     0},
    {{TOKEN_TAG_BBU, TOKEN_TAG_SHOW, TOKEN_BBU_GASGAUGEGEEPDATA, TOKEN_TAG_DETAILED},
     "NAME: Show BBU properties on controller\n\n"
     "SYNTAX: %s /cx/bbu show gasgauge Offset=xxxx Numbytes=n\n\n"
     "DESCRIPTION: Shows bytes of the gas gauge EEPROM of the battery backup unit.\n\n"
     "OPTIONS:\n"
     "Offset - the first byte, as a hexadecimal number\n"
     "Numbytes - the number of bytes\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/bbu - Battery Backup Unit.\n",
     0},
    {{TOKEN_TAG_BBU, TOKEN_TAG_START, TOKEN_LEARNJOB, TOKEN_TAG_DETAILED},
     "NAME: Learning Cycle on BBU\n\n"
     "SYNTAX: %s /cx/bbu start learn\n\n"
     "DESCRIPTION: Starts a learn cycle of the battery backup unit.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/bbu - Battery Backup Unit.\n",
     0},
    {{TOKEN_TAG_BBU, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show Battery Backup Unit status\n\n"
     "SYNTAX: %s /cx/bbu show\n\n"
     "DESCRIPTION: Shows summary information of the battery backup unit.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/bbu - Battery Backup Unit.\n",
     0},
    {{TOKEN_TAG_BBU, TOKEN_TAG_SHOW, TOKEN_ALL, TOKEN_TAG_DETAILED},
     "NAME: Show Battery Backup Unit status\n\n"
     "SYNTAX: %s /cx/bbu show all\n\n"
     "DESCRIPTION: Shows all information of the battery backup unit.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/bbu - Battery Backup Unit.\n",
     0},
    {{TOKEN_TAG_BBU, TOKEN_TAG_SHOW, TOKEN_STATUS, TOKEN_TAG_DETAILED},
     "NAME: Show Battery Backup Unit status\n\n"
     "SYNTAX: %s /cx/bbu show status\n\n"
     "DESCRIPTION: Shows the status of the battery backup unit.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/bbu - Battery Backup Unit.\n",
     0},
    {{TOKEN_TAG_BBU, TOKEN_TAG_START, TOKEN_LEARNJOB, TOKEN_TAG_DETAILED},
     "NAME: Learning Cycle on BBU\n\n"
     "SYNTAX: %s /cx/bbu start learn\n\n"
     "DESCRIPTION: Starts a learn cycle of the battery backup unit.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/bbu - Battery Backup Unit.\n",
     0},
    {{TOKEN_OBJ_FQ, TOKEN_TAG_START, TOKEN_LEARNJOB, TOKEN_TAG_DETAILED},
     "NAME: Learning Cycle on ferrane\n\n"
     "SYNTAX: %s /cx/fq start learn\n\n"
     "DESCRIPTION: Starts a learn cycle of the cache protection module.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/fq - Ferrane.\n",
     0},
    {{TOKEN_OBJ_FQ, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show ferrane status\n\n"
     "SYNTAX: %s /cx/fq show\n\n"
     "DESCRIPTION: Shows summary information of the cache protection module.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/fq - Ferrane.\n",
     0},
    {{TOKEN_OBJ_FQ, TOKEN_TAG_SHOW, TOKEN_ALL, TOKEN_TAG_DETAILED},
     "NAME: Show ferrane status\n\n"
     "SYNTAX: %s /cx/fq show all\n\n"
     "DESCRIPTION: Shows all information of the cache protection module.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/fq - Ferrane.\n",
     0},
    {{TOKEN_OBJ_FQ, TOKEN_TAG_SHOW, TOKEN_STATUS, TOKEN_TAG_DETAILED},
     "NAME: Show ferrane status\n\n"
     "SYNTAX: %s /cx/fq show status\n\n"
     "DESCRIPTION: Shows the status of the cache protection module.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/fq - Ferrane.\n",
     0},
    {{TOKEN_OBJ_FQ, TOKEN_TAG_SHOW, TOKEN_LEARNJOB, TOKEN_TAG_DETAILED},
     "NAME: Show ferrane learn\n\n"
     "SYNTAX: %s /cx/fq show learn\n\n"
     "DESCRIPTION: Shows the learn-cycle information of the cache protection module.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/fq - Ferrane.\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_SECURITYKEY, TOKEN_TAG_DETAILED},
     "NAME: Show Drive KeyID\n\n"
     "SYNTAX: %s /cx show securitykey keyid\n\n"
     "DESCRIPTION: Shows the security key identifier of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_START, TOKEN_PATROLREAD, TOKEN_TAG_DETAILED},
     "NAME: Start Patrol read\n\n"
     "SYNTAX: %s /cx start patrolread\n\n"
     "DESCRIPTION: Starts a patrol read on the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_STOP, TOKEN_PATROLREAD, TOKEN_TAG_DETAILED},
     "NAME: Stop Patrol read\n\n"
     "SYNTAX: %s /cx stop patrolread\n\n"
     "DESCRIPTION: Stops the patrol read of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_PAUSE, TOKEN_PATROLREAD, TOKEN_TAG_DETAILED},
     "NAME: Pause Patrol read\n\n"
     "SYNTAX: %s /cx pause patrolread\n\n"
     "DESCRIPTION: Pauses the patrol read of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_RESUME, TOKEN_PATROLREAD, TOKEN_TAG_DETAILED},
     "NAME: Resume Patrol read\n\n"
     "SYNTAX: %s /cx resume patrolread\n\n"
     "DESCRIPTION: Resumes the paused patrol read of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_PATROLREAD, TOKEN_TAG_DETAILED},
     "NAME: Show Patrol read\n\n"
     "SYNTAX: %s /cx show patrolRead\n\n"
     "DESCRIPTION: Shows the patrol-read state and schedule of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_POWER_MONITORING, TOKEN_TAG_DETAILED},
     "NAME: Show PowerMonitoring Info\n\n"
     "SYNTAX: %s /cx show powermonitoringinfo\n\n"
     "DESCRIPTION: Shows the power monitoring information of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_LDRESTRICT, TOKEN_TAG_DETAILED},
     "NAME: Show LD restriction Info\n\n"
     "SYNTAX: %s /cx show ldlimit\n\n"
     "DESCRIPTION: Shows the limit of the number of virtual drives of the\n"
     "       controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_PATROLREAD, TOKEN_TAG_DETAILED},
     "NAME: Set Patrol read option\n\n"
     "SYNTAX: %s /cx set patrolread = {{on mode=<auto|manual> }|{off}}\n"
     "\t[starttime=yyyy/mm/dd hh] [delay=<value>]\n"
     "\t[maxconcurrentpd=<value>] [includessds=on|off|onlymixed]\n"
     "\t[uncfgareas=on|off]\n"
     "\t[excludevd=x-y,z|none]\n\n"
     "DESCRIPTION: Sets the patrol-read mode and schedule of the controller.\n\n"
     "OPTIONS:\n"
     "on mode=auto - patrol read runs on its schedule\n"
     "on mode=manual - patrol read runs when started\n"
     "off - patrol read is disabled\n"
     "starttime - date and hour of the next patrol read\n"
     "delay - hours between two patrol reads\n"
     "maxconcurrentpd - drives read at the same time\n"
     "includessds - solid-state drives take part: on, off or onlymixed\n"
     "uncfgareas - unconfigured areas are read too\n"
     "excludevd - virtual drives left out\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_PATROLREAD, TOKEN_TAG_DETAILED},
     "NAME: Set Patrol read option\n\n"
     "SYNTAX: %s /cx set patrolread [starttime=< yyyy/mm/dd hh>] \n\n"
     "DESCRIPTION: Sets the start time of the next patrol read.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_PATROLREAD, TOKEN_TAG_DETAILED},
     "NAME: Set Patrol read option\n\n"
     "SYNTAX: %s /cx set patrolread delay = <value>\n\n"
     "DESCRIPTION: Sets the hours between two patrol reads.\n\n"
     "OPTIONS:\n"
     "delay - A value of 0 makes the PR run continuously with no delay(in a loop).\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_BADBLOCKS, TOKEN_TAG_DETAILED},
     "NAME: Shows the controllers BadBlocks\n\n"
     "SYNTAX: %s /cx show badblocks\n\n"
     "DESCRIPTION: Shows the bad blocks of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_FLASHERASE, TOKEN_TAG_DETAILED},
     "NAME: Erases the flash on Adapter.\n\n"
     "SYNTAX: %s /cx flasherase \n\n"
     "DESCRIPTION: Erases the flash memory on the adapter.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_SHUTDOWN, TOKEN_TAG_DETAILED},
     "NAME: Shutdown the adapter.\n\n"
     "SYNTAX: %s /cx shutdown \n\n"
     "DESCRIPTION: Shutdown the adapter. All background operations are put on hold,\n"
     "       to be resumed later, and the controller cache and all drive caches are\n"
     "       flushed.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_CTRL_SHUTDOWN},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_MX, TOKEN_TAG_SET, TOKEN_MODE, TOKEN_TAG_DETAILED},
     "NAME: Command sets connector mode on selected controllers\n\n"
     "SYNTAX: %s /cx/mx set mode=<Internal | External | Auto> \n\n"
     "DESCRIPTION: Sets the mode of the given connectors of the controller.\n\n"
     "OPTIONS:\n"
     "Internal - the connector is internal\n"
     "External - the connector is external\n"
     "Auto - the mode is chosen automatically\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_CTRL_CONNECTORMODE},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_MX, TOKEN_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show the connector mode .\n\n"
     "SYNTAX: %s /cx/mx show \n\n"
     "DESCRIPTION: Shows the mode of the given connectors of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_CTRL_CONNECTORMODE},
    {{TOKEN_TAG_CTRL, TOKEN_TRANSFORM, TOKEN_TAG_DETAILED},
     "NAME: Downgrades the Firmware on Adapter.\n\n"
     "SYNTAX: %s /cx transform iHX \n\n"
     "DESCRIPTION: Downgrades the firmware memory on the adapter.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_RESTART, TOKEN_TAG_DETAILED},
     "NAME: Restarts the Adapter.\n\n"
     "SYNTAX: %s /cx restart \n\n"
     "DESCRIPTION: Restarts the adapter without system reboot.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SHOW, TOKEN_BBMT, TOKEN_TAG_DETAILED},
     "NAME: Shows information about the Bad Block Table.\n\n"
     "SYNTAX: %s /cx/vx show BBMT\n\n"
     "DESCRIPTION: Shows the bad block table of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     TOKEN_CPID_BBMT},
    {{TOKEN_TAG_VD, TOKEN_TAG_DEL, TOKEN_BBMT, TOKEN_TAG_DETAILED},
     "NAME: Clears Bad Block Table.\n\n"
     "SYNTAX: %s /cx/vx delete BBMT\n\n"
     "DESCRIPTION: Clears the bad block table of the virtual drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     TOKEN_CPID_BBMT},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_DEQUEUELOG, TOKEN_TAG_DETAILED},
     "NAME: Show dequeuelog\n\n"
     "SYNTAX: %s /cx show dequeuelog file=<filepath>\n\n"
     "DESCRIPTION: Writes the debug-queue log of the controller to the given file.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_PERSONALITY, TOKEN_TAG_DETAILED},
     "NAME: Set personality on controller\n\n"
     "SYNTAX: %s /cx set personality=RAID|HBA|JBOD \n\n"
     "DESCRIPTION: Sets the personality of the controller.\n\n"
     "OPTIONS:\n"
     "RAID - RAID personality\n"
     "HBA - host bus adapter personality\n"
     "JBOD - JBOD personality\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SET_CTRL_PROPS},
    {{TOKEN_TAG_CTRL, TOKEN_PERSONALITY, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show personality\n\n"
     "SYNTAX: %s /cx show personality\n\n"
     "DESCRIPTION: Shows the personality of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_PROFILE, TOKEN_TAG_DETAILED},
     "NAME: Set profile on controller\n\n"
     "SYNTAX: %s /cx set profile profileid=<id>\n\n"
     "DESCRIPTION: Selects the profile of the controller.\n\n"
     "OPTIONS:\n"
     "profileid - the identifier of the profile\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_PROFILE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show profile list\n\n"
     "SYNTAX: %s /cx show profile\n\n"
     "DESCRIPTION: Shows the profiles of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_IMMEDIATE_IO, TOKEN_TAG_DETAILED},
     "NAME: Set immediateio on controller\n\n"
     "SYNTAX: %s /cx set immediateio=<on|off>\n\n"
     "DESCRIPTION: Enables or disables immediate IO on the controller.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_LARGEIOSUPPORT, TOKEN_TAG_DETAILED},
     "NAME: Set largeiosupport on controller\n\n"
     "SYNTAX: %s /cx set largeiosupport=<on|off>\n\n"
     "DESCRIPTION: Enables or disables large IO support on the controller.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_UNMAP, TOKEN_TAG_DETAILED},
     "NAME: Set SCSI unmap on controller\n\n"
     "SYNTAX: %s /cx set unmap=<on|off>\n\n"
     "DESCRIPTION: Enables or disables SCSI unmap on the controller.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_DRIVEACTIVITY_LED, TOKEN_TAG_DETAILED},
     "NAME: Set driveactivityled on controller\n\n"
     "SYNTAX: %s /cx set driveactivityled=<on|off>\n\n"
     "DESCRIPTION: Enables or disables the drive activity LED.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_ENABLEFLUSHWRITEVERIFY, TOKEN_TAG_DETAILED},
     "NAME: Enable Flush writeverify on controller\n\n"
     "SYNTAX: %s /cx set flushwriteverify=<on|off>\n\n"
     "DESCRIPTION: Enables or disables the write verify during the cache flush.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_ENABLEFLUSHWRITEVERIFY, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show flushwriteverify\n\n"
     "SYNTAX: %s /cx show flushwriteverify\n\n"
     "DESCRIPTION: Shows whether write verify during the cache flush is enabled.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_UNMAP, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show SCSI unmap\n\n"
     "SYNTAX: %s /cx show unmap\n\n"
     "DESCRIPTION: Shows whether SCSI unmap is enabled on the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_LARGEIOSUPPORT, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show largeiosupport\n\n"
     "SYNTAX: %s /cx show largeiosupport\n\n"
     "DESCRIPTION: Shows whether large IO support is enabled on the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_DRIVEACTIVITY_LED, TOKEN_TAG_DETAILED},
     "NAME: Set driveactivityled on controller\n\n"
     "SYNTAX: %s /cx set driveactivityled=<on|off>\n\n"
     "DESCRIPTION: Enables or disables the drive activity LED.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_IMMEDIATE_IO, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show immediateio\n\n"
     "SYNTAX: %s /cx show immediateio\n\n"
     "DESCRIPTION: Shows whether immediate IO is enabled on the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_DRIVEACTIVITY_LED, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show driveactivityled\n\n"
     "SYNTAX: %s /cx show driveactivityled\n\n"
     "DESCRIPTION: Shows whether the drive activity LED is enabled.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_JBODWRITECACHE, TOKEN_TAG_DETAILED},
     "NAME: Write cache on JBODs.\n\n"
     "SYNTAX: %s /cx set jbodwritecache=on|off|default \n\n"
     "DESCRIPTION: Sets the write cache policy of the JBOD drives.\n\n"
     "OPTIONS:\n"
     "on - enables the write cache\n"
     "off - disables the write cache\n"
     "default - leaves the write cache as the drive has it\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SET_CTRL_PROPS},
    {{TOKEN_TAG_CTRL, TOKEN_JBODWRITECACHE, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show Write cache\n\n"
     "SYNTAX: %s /cx show jbodwritecache\n\n"
     "DESCRIPTION: Shows the write cache policy of the JBOD drives.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_CTRL_INFO},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_PDFAILEVENTS, TOKEN_TAG_DETAILED},
     "NAME: Show PD Fail Event log.\n\n"
     "SYNTAX: %s /cx show pdfailevents [lastoneday] [lastseqnum=<val>] [file=<filepath>]\n\n"
     "DESCRIPTION: Shows the drive failure events of the controller event log.\n\n"
     "OPTIONS:\n"
     "lastoneday - events of the last day only\n"
     "lastseqnum - events after the given sequence number\n"
     "file - writes the events to the given file\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_PDFAILEVENT_OPT, TOKEN_TAG_DETAILED},
     "NAME: Set pd failure event options on controller\n\n"
     "SYNTAX: %s /cx set pdfaileventoptions [detectionType=<val>] [correctiveaction=<val>] "
     "[errorThreshold=<val>] \n\n"
     "DESCRIPTION: Sets the drive failure event options of the controller.\n\n"
     "OPTIONS:\n"
     "detectionType - the detection type\n"
     "correctiveaction - the corrective action\n"
     "errorThreshold - the error threshold\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SET_CTRL_PROPS},
    {{TOKEN_TAG_CTRL, TOKEN_PDFAILEVENT_OPT, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: show pd failure event options\n\n"
     "SYNTAX: %s /cx show pdfaileventoptions\n\n"
     "DESCRIPTION: Shows the drive failure event options of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_CTRL_INFO},
    {{TOKEN_TAG_VD, TOKEN_TAG_SHOW, TOKEN_VFMAP, TOKEN_TAG_DETAILED},
     "NAME: Show VD VF mapping\n\n"
     "SYNTAX: %s /cx/vx show vfmap\n\n"
     "DESCRIPTION: Shows the mapping of the virtual drive to virtual functions.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     0},
    {{TOKEN_TAG_VD, TOKEN_TAG_SET, TOKEN_VFMAP, TOKEN_TAG_DETAILED},
     "NAME: Sets VD VF mapping\n\n"
     "SYNTAX: %s /cx/vx set vfmap VF=<val> access=RW|RO|Blocked|hidden\n"
     "%s /cx/vx set vfmap pf access=RW|RO|Blocked|hidden\n\n"
     "DESCRIPTION: Sets the access of a virtual function to the virtual drive.\n\n"
     "OPTIONS:\n"
     "VF - the virtual function\n"
     "pf - the physical function\n"
     "access - RW, RO, Blocked or hidden\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/vx - specifies the virtual drive where X is the vd ID\n",
     TOKEN_CPID_SET_VD_PROPERTY},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SHOW, TOKEN_JQ_ALILOG, TOKEN_TAG_DETAILED},
     "NAME: show every information of the controller\n\n"
     "SYNTAX: %s /cx show AliLog [logfile[=filename]]\n\n"
     "DESCRIPTION: Shows every information of the controller: the support log.\n\n"
     "OPTIONS:\n"
     "logfile - writes the output to the given file\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_CONFIG, TOKEN_TAG_DETAILED},
     "NAME: SET Controller Config\n\n"
     "SYNTAX: %s /cx set config file=<fileName>\n\n"
     "DESCRIPTION: Restores the configuration of the controller from the given file.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SET_GET_CONFIG},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_GET, TOKEN_CONFIG, TOKEN_TAG_DETAILED},
     "NAME: GET Controller Config\n\n"
     "SYNTAX: %s /cx get config file=<fileName>\n\n"
     "DESCRIPTION: Saves the configuration of the controller to the given file.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SET_GET_CONFIG},
    {{TOKEN_TAG_DG, TOKEN_TRANSPORT, TOKEN_TAG_SET, TOKEN_TAG_DETAILED},
     "NAME: Make the drive group Transport Ready/Clear\n\n"
     "SYNTAX: %s /cx/dx set transport=on/off [EDHSP=on/off] [SDHSP=on/off]\n\n"
     "DESCRIPTION: Makes the drive group transport ready, or clears the transport\n"
     "       ready state.\n\n"
     "OPTIONS:\n"
     "on - the drive group becomes transport ready\n"
     "off - clears the transport ready state\n"
     "EDHSP - exclusive dedicated hot spares move with the drive group\n"
     "SDHSP - shared dedicated hot spares move with the drive group\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/dx - specifies the drive group where X is the drive group ID\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_LARGEQDEPTH, TOKEN_TAG_DETAILED},
     "NAME: Set largeQueueDepth on controller\n\n"
     "SYNTAX: %s /cx set largeQD=<on|off>\n\n"
     "DESCRIPTION: Enables or disables the large queue depth on the controller.\n\n"
     "OPTIONS:\n"
     "on - enables the setting\n"
     "off - disables the setting\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_LARGEQDEPTH, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show largeQueueDepth\n\n"
     "SYNTAX: %s /cx show largeQD\n\n"
     "DESCRIPTION: Shows whether the large queue depth is enabled on the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_DEBUG, TOKEN_TAG_DETAILED},
     "NAME: Enable Firmware Debug Variables\n\n"
     "SYNTAX: %s /cx set debug type=<value> option=<value> [level=<value in hex>]\n\n"
     "DESCRIPTION: Sets a firmware debug variable of the controller.\n\n"
     "OPTIONS:\n"
     "type - takes the value form 0-128 mapping each number to particular debug variable in FW\n"
     "option - takes values form 0-4 [ 0-NA | 1-SET | 2-CLEAR | 3-CLEAR ALL | 4-DEBUG DUMP]\n"
     "level - the debug level, in hexadecimal\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_DEBUG, TOKEN_TAG_DETAILED},
     "NAME: Resetting the Firmware Debug Variables\n\n"
     "SYNTAX: %s /cx set debug reset all\n\n"
     "DESCRIPTION: Resets all firmware debug variables of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     0},
    {{TOKEN_TAG_JBOD, TOKEN_TAG_SHOW, TOKEN_UNMAP, TOKEN_TAG_DETAILED},
     "NAME: Show SCSI UNMAP setting\n\n"
     "SYNTAX: %s /cx/jbodx show Unmap\n\n"
     "DESCRIPTION: This command shows the SCSI UNMAP setting of a JBOD drive.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/jbodx - specifies a JBOD drive where X is the target ID.\n",
     0},
    {{TOKEN_TAG_JBOD, TOKEN_TAG_SET, TOKEN_UNMAP, TOKEN_TAG_DETAILED},
     "NAME: Set/set unmap on a JBOD\n\n"
     "SYNTAX: %s /cx/jbodx set unmap=<on|off>\n\n"
     "DESCRIPTION: Enables or disables SCSI unmap on the JBOD drive.\n\n"
     "OPTIONS:\n"
     "on - enables SCSI unmap\n"
     "off - disables SCSI unmap\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/jbodx - specifies a JBOD drive where X is the target ID.\n",
     0},
    {{TOKEN_TAG_CTRL, TOKEN_SNAPDUMP, TOKEN_TAG_SHOW, TOKEN_TAG_DETAILED},
     "NAME: Show Snapdump information\n\n"
     "SYNTAX: %s /cx show snapdump\n\n"
     "DESCRIPTION: Shows the snapdump settings and the snapdumps of the controller.\n\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SNAPDUMP},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SNAPDUMP, TOKEN_STATE, TOKEN_TAG_DETAILED},
     "NAME: Sets Snapdump state information\n\n"
     "SYNTAX: %s /cx set snapdump state=on|off \n\n"
     "DESCRIPTION: Enables or disables snapdump on the controller.\n\n"
     "OPTIONS:\n"
     "on - enables snapdump\n"
     "off - disables snapdump\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SNAPDUMP},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_SET, TOKEN_SNAPDUMP, TOKEN_SAVECOUNT, TOKEN_DELAYOCR, TOKEN_TAG_DETAILED},
     "NAME: Sets Snapdump information\n\n"
     "SYNTAX: %s /cx set snapdump [ savecount=<value> | delayocr=<value> ]\n\n"
     "DESCRIPTION: Sets the snapdump properties of the controller.\n\n"
     "OPTIONS:\n"
     "savecount - across how many reboots a snapdump is kept\n"
     "delayocr - seconds the online controller reset waits for the snapdump\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SNAPDUMP},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_GET, TOKEN_SNAPDUMP, TOKEN_NORTTDUMP, TOKEN_TAG_DETAILED},
     "NAME: Gets Snapdump information\n\n"
     "SYNTAX: %s /cx get snapdump [ id=[ all | <value> file=<fileName>] [norttdump] ]\n\n"
     "DESCRIPTION: Copies snapdumps of the controller into files. Without id, a new\n"
     "       snapdump is taken on demand and then every stored snapdump is copied.\n\n"
     "OPTIONS:\n"
     "id=all - every stored snapdump, into files named after the controller, the id and the time\n"
     "id=<value> file=<fileName> - the snapdump of that id, into the named file\n"
     "norttdump - accepted, no effect\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SNAPDUMP},
    {{TOKEN_TAG_CTRL, TOKEN_TAG_DEL, TOKEN_SNAPDUMP, TOKEN_TAG_DETAILED},
     "NAME: Delete Snapdump information\n\n"
     "SYNTAX: %s /cx delete snapdump [force]\n\n"
     "DESCRIPTION: Deletes the snapdumps of the controller.\n\n"
     "OPTIONS:\n"
     "force - deletes without the usual checks\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n",
     TOKEN_CPID_SNAPDUMP},
};

// Derived from the array, so it follows when rows are added or removed and the code that walks the
// rows needs no change.
const uint32_t kHelpDetailedRowCount = sizeof(kHelpDetailedRows) / sizeof(kHelpDetailedRows[0]);
// Stops the build when the number of rows differs from kHelpDetailedRowTotal, so a row added or
// removed here needs that constant changed in the same step.
static_assert(sizeof(kHelpDetailedRows) / sizeof(kHelpDetailedRows[0]) == kHelpDetailedRowTotal,
              "detailed rows");

// Holds both markers, so it closes every listing of help, h or ? alone.
const HelpRowData kHelpClosingRow = {
    {TOKEN_HELP, TOKEN_Q_MARK, TOKEN_HELP_SHT, TOKEN_TAG_CMDSYTX, TOKEN_TAG_DETAILED},
    "\n\n"
    "Note:Use 'page=[x]'as the last option in all the commands to set the page break.\n"
    "      X=lines per page. E.g. '%s help page=10'\n\n",
    0};
