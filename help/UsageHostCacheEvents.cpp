// Usage texts of the host-cache sub-commands (command word OY) and of the
// event log, battery, terminal log, drive statistics, performance monitor and
// all-in-one log commands.
#include "help/UsagePiece.h"
#include "help/UsagePrinters.h"

namespace {

// ---- host-cache sub-commands -------------------------------------------------

constexpr const char* kDevListLine =
    "              <devList>  List of devices seperated by \":\" (without leading/trailing space/tab).\n";

// The entries stand in reading order: title, ruler, syntax, description, options. A piece carries
// its own spaces, tabs and newlines, so the two newlines after the ruler are what makes the blank
// line below it. The %s in the syntax piece is the place for the program name. No table in this
// file wraps an entry in otherOem or oemTwo, so nothing here is worded for a particular OEM id.
const UsagePiece kAddVd[] = {
    "\n        \tAddVd command\n",
    "        \t-------------\n\n",
    "Syntax: %s OY -AddVd <devList>\n",
    kDescriptionHeading,
    "          Adds the specified virtual drives to the cache group.\n",
    kDevListLine,
};

// kDevListLine is shared by four tables: AddVd, RemVd, AddCdev and RemCdev. A change to the
// separator rule there shows in all four, so it has to be true for each of these commands. Two
// devices are written as first:second, with nothing around the colon.
const UsagePiece kRemVd[] = {
    "\n        \tRemVd command\n",
    "        \t-------------\n\n",
    "Syntax: %s OY -RemVd <devList>\n",
    kDescriptionHeading,
    "          Removes the specified virtual drives from the cache group.\n",
    kDevListLine,
};

// The -force line names the four kinds of content that call for the option: a filesystem, an MBR,
// swap or LVM2. It has a piece of its own after the shared device line, because the other three
// tables that use that line have no such option.
const UsagePiece kAddCdev[] = {
    "\n        \tAddCdev command\n",
    "        \t---------------\n\n",
    "Syntax: %s OY -AddCdev <devList> | -force\n",
    kDescriptionHeading,
    "          Adds the specified cache devices to the cache group.\n",
    kDevListLine,
    "              -force     Force adding device with filesystem / MBR / swap / LVM2.\n",
};

// The ruler is typed by hand as a separate piece: 15 dashes under the 15 characters of "RemCdev
// command". Nothing derives it from the title, so a changed command word needs both pieces edited,
// as well as the word in the syntax line.
const UsagePiece kRemCdev[] = {
    "\n        \tRemCdev command\n",
    "        \t---------------\n\n",
    "Syntax: %s OY -RemCdev <devList>\n",
    kDescriptionHeading,
    "          Removes the specified cache devices from the cache group.\n",
    kDevListLine,
};

// The four description literals have no commas between them, so the compiler joins them into one
// piece. The same rule makes a dropped comma elsewhere hard to notice: two entries merge and the
// table still compiles. Both options only narrow the output, since without one the configured and
// the unconfigured drives are listed.
const UsagePiece kVdList[] = {
    "\n        \tVdList command\n",
    "        \t--------------\n\n",
    "Syntax: %s OY -VdList | -configured | -unconfigured\n",
    kDescriptionHeading,
    "          Lists the configured and unconfigured virtual drives.\n"
    "          If no option is specified, both are listed.\n"
    "          Displays the Device Node, WWN and Capacity of each virtual drive.\n"
    "          The Capacity is displayed in blocks.\n",
    "              -configured    Lists only configured virtual drives.\n",
    "              -unconfigured  Lists only unconfigured virtual drives.\n",
};

// This is the counterpart of kVdList for cache devices, but the two share no text. A change to the
// displayed columns, to the unit of the capacity or to the rule that no option means both lists
// has to be made in both tables.
const UsagePiece kCdevList[] = {
    "\n        \tCdevList command\n",
    "        \t----------------\n\n",
    "Syntax: %s OY -CdevList | -configured | -unconfigured\n",
    kDescriptionHeading,
    "          Lists the configured and unconfigured cache devices.\n"
    "          If no option is specified, both are listed.\n"
    "          Displays the Device Node, WWN and Capacity of each cache device.\n"
    "          The Capacity is displayed in blocks.\n",
    "              -configured    Lists only configured cache devices.\n",
    "              -unconfigured  Lists only unconfigured cache devices.\n",
};

// This is the shortest form a table takes here: title, ruler, syntax, heading and one sentence,
// five pieces in all. The command has no options, so no lines follow the description. PerfStats
// has the same form.
const UsagePiece kConfigInfo[] = {
    "\n        \tConfigInfo command\n",
    "        \t------------------\n\n",
    "Syntax: %s OY -ConfigInfo\n",
    kDescriptionHeading,
    "          Displays information about the OY driver.\n",
};

const UsagePiece kPerfStats[] = {
    "\n        \tPerfStats command\n",
    "        \t-----------------\n\n",
    "Syntax: %s OY -PerfStats\n",
    kDescriptionHeading,
    "          Displays the OY performance statistics.\n",
};

// The description holds the precondition that the syntax line cannot show: the virtual drive must
// already be in the Ready for Online state.
const UsagePiece kOnlineVd[] = {
    "\n        \tOnlineVd command\n",
    "        \t-----------------\n\n",
    "Syntax: %s OY -OnlineVd <devList> \n",
    kDescriptionHeading,
    "          Reconfigures a VD that is in the Ready for Online state.\n",
};

// N is an index into the list that -iALL shows, so a user runs -iALL first and then picks a card
// with -iN. The tabs after both options reach column 24 with stops every 8 columns: 14 spaces plus
// 3 or 5 characters end at 17 or 19. The second line of the -iN entry is indented with spaces to
// meet that column, so a longer option name would break the alignment.
const UsagePiece kZephcardInfo[] = {
    "\n        \tZephcardInfo command\n",
    "        \t----------------------\n\n",
    "Syntax: %s OY -ZephcardInfo -iN|-iALL \n",
    kDescriptionHeading,
    "          Lists the Zephcard cards connected to the system,\n"
    "\t  with the controller ID and other information of each card.\n",
    "              -iN\tLists info about only Nth Zephcard. N is an index of a ZC from \n                        the ZC list(listed by iALL).\n",
    "              -iALL\tLists info about all Zephcards in the system.\n",
};

// ---- events, battery and monitoring --------------------------------------------

const UsagePiece kFwTermLog[] = {
    "\n        \tFwTermLog\n",
    "        \t---------\n\n",
    "Syntax: %s -FwTermLog -BBUoff|BBUoffTemp|BBUon|BBUGet|Dsply|Clear -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Sets the battery options of the firmware terminal logging.\n",
    kParametersLine,
    "        BBUoff: Turns the battery off for terminal logging; this takes effect at the next shutdown or power off.\n",
    "        BBUoffTemp: Turns the battery off for terminal logging until the next reboot.\n",
    "        BBUon: Turns the battery on for terminal logging.\n",
    "        BBUGet: Displays the battery setting of terminal logging.\n",
    "        Dsply: Displays the terminal log with the number of entries held by the firmware.\n",
    "        Clear: Clears the terminal log.\n",
    kConventionHeading,
    kAdapterBlock1,
};

// The closing note belongs to the procedure: the command alone is not enough, because the system
// must then be powered off, powered on and rebooted. It comes after kAdapterBlock1 so that it is
// the last thing the user reads.
const UsagePiece kAdpBatTest[] = {
    "\n        \tAdpBatTest\n",
    "        \t----------\n\n",
    "Syntax: %s -AdpBatTest -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Starts the battery test.\n",
    kConventionHeading,
    kAdapterBlock1,
    "        Note: Command requires power off to system, power on and than reboot the system.\n",
};

// Eight syntax pieces have one %s each, so the program name is needed eight times. Five of the
// forms take the severity filters and an optional file, while GetCCIncon needs its file and also
// selects virtual drives. The adapter lines are spelled out here, ahead of the severity levels, so
// an edit to the shared adapter constants does not reach this table. Critical and fatal both mean
// a failed component; data loss is what separates them.
const UsagePiece kAdpEventLog[] = {
    "\n        \tAdpEventLog\n",
    "        \t-----------\n\n",
    "Syntax: %s -AdpEventLog -GetEventLogInfo -aN|-a0,1,2|-aALL\n",
    "Syntax: %s -AdpEventLog -GetEvents {-info -warning -critical -fatal} {-f <fileName>} -aN|-a0,1,2|-aALL\n",
    "Syntax: %s -AdpEventLog -GetSinceShutdown {-info -warning -critical -fatal} {-f <fileName>} -aN|-a0,1,2|-aALL\n",
    "Syntax: %s -AdpEventLog -GetSinceReboot {-info -warning -critical -fatal} {-f <fileName>} -aN|-a0,1,2|-aALL\n",
    "Syntax: %s -AdpEventLog -IncludeDeleted {-info -warning -critical -fatal} {-f <fileName>} -aN|-a0,1,2|-aALL\n",
    "Syntax: %s -AdpEventLog -GetLatest n {-info -warning -critical -fatal} {-f <fileName>} -aN|-a0,1,2|-aALL\n",
    "Syntax: %s -AdpEventLog -GetCCIncon -f <fileName> -LX|-L0,2,5...|-LALL -aN|-a0,1,2|-aALL\n",
    "Syntax: %s -AdpEventLog -Clear -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Manages the event log entries of the selected adapter(s).\n",
    kParametersLine,
    "        GetEventlogInfo: Displays the total number of entries and the newest, oldest, shutdown, reboot and clear sequence numbers.\n",
    "        GetEvents: Displays the number of entries since the last clear and each entry, starting from a start entry.\n",
    "        GetSinceShutdown: Displays the events since the last shutdown.\n",
    "        GetSinceReboot: Displays the events since the last reboot.\n",
    "        IncludeDeleted: Displays all the events, including the deleted ones.\n",
    "        GetLatest: Displays the latest number of events, if any exist. The event data will be writtent to the file in reverse order.\n",
    "        Clear: Clears the event log.\n",
    kConventionHeading,
    "          -aN          :N specifies the adapter number for the command.\n",
    "          -a0,1,2     :Specifies the command is for adapters 0, 1, and 2. More than one adapter can be selected.\n",
    "          -aALL      :Specifies the command is for all adapters.\n",
    "          -info          :Informational message. No user action is necessary.\n",
    "          -warning   :Some component may be close to a failure point.\n",
    "          -critical     :A component has failed, but the system has not lost data.\n",
    "          -fatal        :A component has failed, and data loss has occurred or will occur.\n",
};

// Without a sub-option the command shows status, capacity, design and properties together. The
// limits of the INI file are plain text here and must follow any change in what the command
// accepts: the learn delay ends at 168 hours, which is 7 days of 24 hours, and autoLearnMode
// counts 0 as enabled and 1 as disabled. A start time such as "SUN 23" fits the 'DDD hh' form.
// kAdapterLine covers only -aN, so the lines for -a0,1,2 and -aALL follow it by hand.
const UsagePiece kAdpBbuCmd[] = {
    "\n        \tAdpBbuCmd \n",
    "        \t---------\n\n",
    "Syntax: %s -AdpBbuCmd -aN|-a0,1,2|-aALL  \n",
    "Syntax: %s -AdpBbuCmd -GetBbuStatus -aN|-a0,1,2|-aALL  \n",
    "Syntax: %s -AdpBbuCmd -GetBbuCapacityInfo -aN|-a0,1,2|-aALL  \n",
    "Syntax: %s -AdpBbuCmd -GetBbuDesignInfo -aN|-a0,1,2|-aALL  \n",
    "Syntax: %s -AdpBbuCmd -GetBbuProperties -aN|-a0,1,2|-aALL  \n",
    "Syntax: %s -AdpBbuCmd -BbuLearn -aN|-a0,1,2|-aALL  \n",
    "Syntax: %s -AdpBbuCmd -BbuMfgSleep -aN|-a0,1,2|-aALL  \n",
    "Syntax: %s -AdpBbuCmd -BbuMfgSeal -aN|-a0,1,2|-aALL  \n",
    "Syntax: %s -AdpBbuCmd -getBbumodes  -aN|-a0,1,2|-aALL  \n",
    "Syntax: %s -AdpBbuCmd -ScheduleLearn -Dsbl|-Info|[-STARTTIME DDD hh] -aN|-a0,1,2|-aALL \n",
    "Syntax: %s -AdpBbuCmd -GetGGEEPData Offset [Hexaddress] NumBytes n -aN|-a0,1,2|-aALL \n",
    "Syntax: %s -AdpBbuCmd -SetBbuProperties -f <fileName> -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "\n       Command manages BBU on the selected adapter(s).\n\n",
    kParametersLine,
    "        AdpBbuCmd: Displays the status, the capacity information, the design information\n",
    "        and the properties of the BBU.\n",
    "        GetBbuStatus: Displays the status of the BBU, such as its temperature\n",
    "        and voltage.\n",
    "        GetBbuCapacityInfo: Displays the capacity information of the BBU.\n",
    "        GetBbuDesignInfo: Displays the design information of the BBU.\n",
    "        GetBbuProperties: Displays the properties of the BBU.\n",
    "        BbuLearn: Starts a learn cycle of the BBU.\n",
    "        getBbumodes: Lists the modes of the battery, such as the mode id,\n",
    "        the service time and the retention time.\n",
    "        BbuMfgSleep: Puts the battery into the low-power storage mode.\n",
    "        GetGGEEPData: Returns n bytes of the gas gauge EEPROM data,\n",
    "        starting from the given offset.\n",
    "        ScheduleLearn: Schedules the learn cycle of the BBU.\n",
    "\tDsbl: Disables the scheduled learn cycle.\n",
    "\tInfo: Displays the schedule of the learn cycle.\n",
    "        StartTime: Schedule and enable the Battery Learn Cycle \n",
    "                Accepting Format :- 'DDD hh'.\n",
    "               'DDD' is day of the week(SUN,MON...SAT). And 'hh' is 0-23 hour.\n",
    "        SetBbuProperties: Sets the properties of the BBU from an INI file\n",
    "\tthat holds the battery settings.\n",
    "        The ini file contains the information in the following formats:\n",
    "        \tlearnDelayInterval = X\n",
    "               # X: Time in hours Not greater than 7 days or 168 hours.\n",
    "        \tautoLearnMode = Y\n",
    "               # Y: 0 - Enabled, 1 - Disabled, 2 - WarnViaEvent.\n",
    "        \tbbuMode = Z\n",
    " # Z: 1 to 255. For gets all supported bbu modes fire 'Adpbbucmd getBbumodes' command.\n",
    kConventionHeading,
    kAdapterLine,
    "          -a0,1,2     Specifies the command is for adapters 0, 1, and 2. \n",
    "                        More than one adapter can be selected.\n",
    "          -aALL       Specifies the command is for all adapters.\n",
};

// The printed command word is AdpAlILog, with a capital I, while the names in the code have a
// lower-case i, so a search for either needs to ignore case. The description is one long piece
// without inner newlines, which leaves the wrapping to the terminal.
const UsagePiece kAdpAliLog[] = {
    "\n        \tAdpAlILog   \n",
    "        \t---------\n\n",
    "Syntax: %s -AdpAlILog -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Gathers all the logs of the RAID subsystem for troubleshooting: the output of the information commands for the adapter, virtual drives, physical drives, enclosures and battery, and the operating system information, memory size and driver version.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// The syntax ends in -aN alone, so kAdapterLine is used instead of one of the larger adapter
// blocks. The interval counts minutes: a value of 5 means five minutes, not seconds.
const UsagePiece kPerfmon[] = {
    "\n        \tPerfmon\n",
    "               ----------\n\n",
    "Syntax: %s -Perfmon {-start -interval <val>} | {stop} | {-getresults -f <Filename>} -aN \n",
    kDescriptionHeading,
    "        Displays the performance data of the selected adapter.\n",
    "interval: Interval is perfomance data capture time in minutes. \n",
    kAdapterLine,
};

// Both syntax pieces start directly with %s, without the word "Syntax:" that the other tables put
// in front. The two forms take the same four category words, but only the display form accepts a
// single drive; the clear form has no drive selector.
const UsagePiece kDpmStat[] = {
    "\n                     DPMStat   \n",
    "                    ------------\n\n",
    "%s -DpmStat -Dsply {lct | hist | ra | ext } [-physdrv[E0:S0]] -aN|-a0,1,2|-aALL  \n",
    "%s -DpmStat -Clear {lct | hist | ra | ext } -aN|-a0,1,2|-aALL  \n",
    kDescriptionHeading,
    "          Displays or clears the drive performance statistics of the controller.\n",
    kAdapterBlock2,
};

}  // namespace

// The tables are local to this file, so these functions are the way to reach them from outside.
// The table is passed without a length, and it has no end marker, so the length has to come from
// the array type. Entries can therefore be added or removed without updating a count, but a table
// must be passed by its own name and not through a pointer.
void printAddVdUsage(uint8_t oemId, const char* programName) { printUsagePieces(kAddVd, oemId, programName); }
void printRemVdUsage(uint8_t oemId, const char* programName) { printUsagePieces(kRemVd, oemId, programName); }
void printAddCdevUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kAddCdev, oemId, programName);
}
void printRemCdevUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kRemCdev, oemId, programName);
}
void printVdListUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kVdList, oemId, programName);
}
void printCdevListUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCdevList, oemId, programName);
}
void printConfigInfoUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kConfigInfo, oemId, programName);
}
void printPerfStatsUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPerfStats, oemId, programName);
}
void printOnlineVdUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kOnlineVd, oemId, programName);
}
void printZephcardInfoUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kZephcardInfo, oemId, programName);
}
// The monitoring commands keep the signature of the cache printers, with oemId passed on even
// though their tables have no OEM-specific entry. An entry wrapped in otherOem or oemTwo could
// thus be added later without touching a caller.
void printFwTermLogUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kFwTermLog, oemId, programName);
}
void printAdpBatTestUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kAdpBatTest, oemId, programName);
}
// The program name is used for eight syntax lines, so the string behind programName must stay
// valid until this call returns.
void printAdpEventLogUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kAdpEventLog, oemId, programName);
}
void printAdpBbuCmdUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kAdpBbuCmd, oemId, programName);
}
void printAdpAliLogUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kAdpAliLog, oemId, programName);
}
void printPerfmonUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPerfmon, oemId, programName);
}
void printDpmStatUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kDpmStat, oemId, programName);
}
