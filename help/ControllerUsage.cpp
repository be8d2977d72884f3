// Usage texts of the commands that work on a controller as a whole, and of
// the version and help commands.
#include "help/UsagePrinter.h"
#include "help/UsagePrinters.h"

namespace {

// Forwards one fragment of text to printUsagePiece, with a default that lets plain fragments leave
// out the program name. The rule kept by the callers below is that a text containing %s has it
// exactly once and its call passes programName, while a text without %s is passed alone and goes
// on with a null name. A new syntax line needs both halves of that rule. The unnamed namespace
// keeps this short name local to the file, so another source file can define its own piece without
// a clash at link time.
void piece(const char* text, const char* programName = nullptr) { printUsagePiece(text, programName); }

// The convention that several texts share: the adapter line, then the other
// two adapter options with their own spacing.
void printAllInfoAdapterConvention() {
    // The -aN line comes from the shared helper, and only the -a0,1,2 and -aALL lines are spelled
    // out here. Changing the wording of -aN therefore happens in the helper, while the other two
    // have to be changed here, and that reaches the AdpAllInfo, AdpShutDown and AdpRestart texts
    // together.
    printUsageAdapterLine();
    piece("          -a0,1,2     Specifies the command is for adapters 0, 1, and 2. You can \n");
    piece("              \t      select two or more adapters in this manner.\n");
    piece("          -aALL      Specifies the command is for all adapters. \n");
}

}  // namespace

// Follows the order that most texts in this file keep: name and underline, syntax, description,
// then the option conventions. The fragments are printed one after another with nothing added
// between them here, so every space, tab and line feed of the layout has to be in the literals.
// The name starts with a line feed so that the text begins on a fresh line after whatever was
// printed before. The uint8_t parameter is unnamed because the body has no use for it, as in the
// other printers below.
void printAdpAllInfoUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpAllInfo\n");
    piece("        \t----------\n\n");
    piece("Syntax: %s -AdpAllInfo -aN|-a0,1,2|-aALL\n", programName);
    printUsageDescriptionHeading();
    piece("        Displays the parameters of the selected adapter(s), including:\n");
    piece("        cluster state, BIOS, alarm, firmware version, BIOS version,\n");
    piece("        battery charge counter value, rebuild rate,\n");
    piece("        bus number/device number, present RAM,\n");
    piece("        serial number of the board, and SAS address.\n");
    printUsageConventionHeading();
    printAllInfoAdapterConvention();
}

// Ends after the description, with no convention section: the syntax takes no adapter option, so
// there is nothing for one to explain.
void printAdpCountUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpCount\n");
    piece("        \t--------\n\n");
    piece("Syntax: %s -AdpCount \n", programName);
    printUsageDescriptionHeading();
    piece("        Displays the number of controllers connected to the system and returns\n");
    piece("        that number to the operating system.\n");
}

// The worked time in the text is the hour plus twelve: 7 p.m. is 7 + 12 = 19, shown as 19:00:00.
// The same example appears in the AdpSetTime text, so a change to the time format has to be made
// in both.
void printAdpGetTimeUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpGetTime\n");
    piece("        \t----------\n\n");
    piece("Syntax: %s -AdpGetTime -aN|-a0,1,2|-aALL\n", programName);
    printUsageDescriptionHeading();
    piece("        Displays selected adapter time and date. This command uses a 24-hour format.\n");
    piece("        For example, 7 p.m. would display as 19:00:00.\n");
    printUsageConventionHeading();
    printUsageAdapterBlock1();
}

// Documents the input side of the format that the AdpGetTime text shows as output. The syntax line
// gives the date first, and the closing sentence of the description is what tells the user that
// the time may come first instead, so the two belong together.
void printAdpSetTimeUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpSetTime\n");
    piece("        \t----------\n\n");
    piece("Syntax: %s -AdpSetTime yyyymmdd hh:mm:ss -aN\n", programName);
    printUsageDescriptionHeading();
    piece("        Sets the time and date on selected adapter, this command uses a 24-hour format. For \n");
    piece("        example, 7 p.m. displays as 19:00:00. The order of date and time is reversible.\n");
    printUsageConventionHeading();
    printUsageAdapterBlock1();
}

void printAdpSetVerifyUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpSetVerify\n");
    piece("        \t------------\n\n");
    piece("Syntax: %s -AdpSetVerify -f fileName -aN|-a0,1,2|-aALL\n", programName);
    printUsageDescriptionHeading();
    piece(
        "        Verifies the adapter configuration against an INI file that holds all adapter settings.\n");
    printUsageConventionHeading();
    printUsageAdapterBlock1();
    // Closes the text with a line that holds only spaces, which leaves a visual gap after the
    // adapter conventions.
    piece("         \n");
}

// Lays its body out with leading tabs instead of the eight spaces used by most of the other texts,
// and writes its own parameter and adapter lines to match. Text moved here from another printer
// needs its indentation changed, or the columns will not line up.
void printAdpBiosUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpBIOS\n");
    piece("        \t-------\n\n");
    // The two adjacent literals are joined by the compiler into one string, so this is a single
    // syntax line with one %s and one line feed at its very end. The space before the closing
    // quote of the first literal is what separates the two alternatives at the join.
    piece(
        "Syntax: %s -AdpBIOS -Enbl |-Dsbl | -SOE | -BE | -HCOE | -HSM |  EnblAutoSelectBootLd | "
        "DsblAutoSelectBootLd | -Dsply -aN|-a0,1,2|-aALL \n",
        programName);
    printUsageDescriptionHeading();
    piece(
        "\tEnables, disables or displays the BIOS (-Enbl, -Dsbl, -Dsply) on one, several or all adapters.\n");
    // Takes the place of printUsageParametersLine, which the other texts with a parameter list
    // call, so a change to that shared line does not reach this one.
    piece("\tThe possible parameters are:\n");
    piece(
        "\tSOE: Stops on BIOS errors during POST, so that the configuration utility can be entered. "
        "Valid only when the BIOS is enabled.\n");
    // A line holding only a tab, which sets the SOE entry apart from the shorter entries after it.
    piece("\t\n");
    piece("\tBE: Bypasses BIOS errors during POST. Valid only when the BIOS is enabled.\n");
    piece("\tHCOE: Headless Continue on Error.\n");
    piece("\tHSM: Headless Safe Mode.\n");
    piece(
        "\tEnblAutoSelectBootLd|DsblAutoSelectBootLd: Enables or disables the automatic selection of the boot "
        "drive.\n");
    printUsageConventionHeading();
    // The three adapter options are written out here with a leading tab, not taken from
    // printAllInfoAdapterConvention, whose lines begin with ten spaces. A change of wording in the
    // shared adapter helpers therefore has to be repeated by hand in these four lines.
    piece("\t-aN         N specifies the adapter number for the command.\n");
    piece("\t-a0,1,2     Specifies the command is for adapters 0, 1, and 2. You can \n");
    piece("                    select two or more adapters in this manner.\n");
    piece("\t-aALL       Specifies the command is for all adapters.\n");
}

// The braces in the syntax show that -Set needs a target, either a virtual disk as -Lx or a
// physical drive as enclosure and slot, whereas -Get stands without one. That is why this text
// prints a drive list block after the adapter block, which no other printer in this file does.
void printAdpBootDriveUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpBootDrive\n");
    piece("        \t------------\n\n");
    piece("Syntax: %s -AdpBootDrive {-Set {-Lx | -physdrv[E0:S0]}}|-Get -aN|-a0,1,2|-aALL\n", programName);
    printUsageDescriptionHeading();
    piece("        Sets or displays the bootable virtual disk.\n");
    printUsageParametersLine();
    piece(
        "        Set: The BIOS looks for a boot sector on the specified virtual disk at the next reboot.\n");
    piece("        Get: Displays the bootable virtual disk ID.\n");
    printUsageConventionHeading();
    printUsageAdapterBlock1();
    printUsageDriveListBlock();
}

// The three switches share one syntax line but differ in kind: -Enbl and -Dsbl change the setting,
// and -Dsply only reports it. The description keeps them in separate sentences for that reason.
void printAdpAutoRbldUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpAutoRbld\n");
    piece("        \t-----------\n\n");
    piece("Syntax: %s -AdpAutoRbld -Enbl|-Dsbl|-Dsply -aN|-a0,1,2|-aALL\n", programName);
    printUsageDescriptionHeading();
    piece("        Enables or disables automatic rebuild on the selected adapter(s).\n");
    piece("        The -Dsply option shows the state of automatic rebuild.\n");
    printUsageConventionHeading();
    printUsageAdapterBlock1();
}

void printAdpCacheFlushUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpCacheFlush\n");
    piece("        \t-------------\n\n");
    piece("Syntax: %s -AdpCacheFlush -aN|-a0,1,2|-aALL\n", programName);
    printUsageDescriptionHeading();
    piece("        Flushes the adapter cache on the selected adapter(s).\n");
    printUsageConventionHeading();
    printUsageAdapterBlock1();
}

// The longest option list in the file. The syntax line and the entries below it are separate
// literals that nothing ties together, so an option added to or renamed in one has to be changed
// in the other by hand.
void printAdpPrUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpPR\n");
    piece("        \t-----\n\n");
    piece(
        "Syntax: %s -AdpPR -Dsbl|EnblAuto|EnblMan|Start|Stop|-Suspend|-Resume|Info|SSDPatrolReadEnbl "
        "|SSDPatrolReadDsbl |{SetDelay Val}| -aN|-a0,1,2|-aALL\n",
        programName);
    printUsageDescriptionHeading();
    // The escape \x92 is a single byte, the right single quotation mark in Windows-1252. It is not
    // valid UTF-8 by itself, so how the apostrophe looks depends on the character set of the
    // terminal. The escape ends where it should because the next letter, s, is not a hexadecimal
    // digit.
    piece(
        "        Sets Patrol Read on a single adapter, multiple adapters, or all adapters. Patrol Read does not "
        "start on an adapter\x92s degraded drives or on drives undergoing initialization or consistency check.\n");
    printUsageParametersLine();
    piece("        Dsbl: Disables Patrol Read for the selected adapter(s).\n");
    piece("        EnblAuto: Enables Patrol Read automatically; it starts on the scheduled intervals.\n");
    piece("        EnblMan: Enables Patrol Read manually; it starts only when the Start option is given.\n");
    piece("        Start: Starts Patrol Read for the selected adapter(s).\n");
    piece("        Suspend: Suspends a running Patrol Read for the selected adapter(s).\n");
    piece("        Resume: Resumes a suspended Patrol Read for the selected adapter(s).\n");
    piece("        Stop: Stops Patrol Read for the selected adapter(s).\n");
    // Introduces the three tabbed lines that follow as its own sub-list. They have to stay
    // directly after it and before the SSD entries, which are options again.
    piece("        Info: Displays the following Patrol Read information for the selected adapter(s):\n");
    piece("        \t- Operation mode\n");
    piece("        \t- Execution delay\n");
    piece("        \t- Status\n");
    piece("        SSDPatrolReadEnbl: Includes the VDs that consist only of SSD drives in Patrol Read.\n");
    piece("        SSDPatrolReadDsbl: Excludes the VDs that consist only of SSD drives from Patrol Read.\n");
    printUsageConventionHeading();
    printUsageAdapterBlock1();
}

void printAdpCcSchedUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpCcSched\n");
    piece("        \t----------\n\n");
    // First half of a syntax that runs over two printed lines. The brace opened before -ModeConc
    // is closed only in the next call, after -SetDelay, which shows that the start time and the
    // delay belong to the two mode options and not to -Dsbl or -Info. The two calls have to stay
    // together and in this order.
    piece("Syntax: %s -AdpCcSched -Dsbl|-Info|{-ModeConc | -ModeSeq [-ExcludeLD -LN|-L0,1,2]\n", programName);
    // Carries no %s, so the program name is left out. The leading spaces indent it as a
    // continuation of the line above.
    piece("           [-SetStartTime yyyymmdd hh ] [-SetDelay val ] } -aN|-a0,1,2|-aALL\n");
    printUsageDescriptionHeading();
    piece("        Schedules consistency checks of the logical drives on the selected adapter(s).\n");
    printUsageParametersLine();
    piece("        Dsbl: Disables the scheduled consistency check.\n");
    piece("        Info: Displays the current schedule of the consistency check.\n");
    piece("        ModeConc: Checks all LDs at the same time.\n");
    piece("        ModeSeq: Checks the LDs one after the other.\n");
    // The replacement rule matters to the user: by this text, if LDs 0 and 1 are stored as
    // excluded and the command is given with -L2, only LD 2 is left out afterwards. To add to the
    // list, the old numbers have to be given again.
    piece(
        "        ExcludeLd: Lists the LDs that are left out of the check. The new list replaces the list "
        "stored on the controller.\n");
    piece(
        "        StartTime: Set the next start time. The date is in the format of yyyymmdd in decimal digits and "
        "followed by a decimal number for the hour between 0 ~ 23 inclusively. This is optional.\n");
    piece(
        "        SetDelay: Sets the delay between executions of the consistency check. This is optional.\n");
    // The extra tab puts this line below the SetDelay entry as a detail of it. As the unit is
    // hours, a value of 24 stands for one day and 168 for one week, while 0 is the special case of
    // checking without a pause.
    piece(
        "        \tValues: Value is the length of delay in hours. Value of 0 means continuous execution.\n");
    printUsageConventionHeading();
    printUsageAdapterBlock1();
}

void printAdpDiagUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpDiag\n");
    piece("        \t-------\n\n");
    piece("Syntax: %s -AdpDiag [val] -aN|-a0,1,2|-aALL\n", programName);
    printUsageDescriptionHeading();
    // Uses the same single-byte apostrophe as the AdpPR text, again followed by a letter that
    // cannot extend the escape.
    piece("        Sets the amount of time for the adapter\x92s diagnostic to run.\n");
    piece("        Val: Time in second.\n");
    printUsageConventionHeading();
    printUsageAdapterBlock1();
}

// Centres its name with three tabs and indents its body with one, a layout of its own that the
// name line of AdpRestart shares. The description lists the effects in sequence: background work
// is held, the controller cache and then the drive caches are flushed, and the configuration is
// closed, with the note that a later write undoes this.
void printAdpShutDownUsage(uint8_t, const char* programName) {
    piece("\n\t\t\tAdpShutDown\t\t\n");
    piece("\t\t\t------------\n\n");
    piece("Syntax: %s -AdpShutDown -aN|-a0,1,2|-aALL\n", programName);
    // This heading is a literal here and in AdpRestart, with its own line feeds, so a change to
    // printUsageDescriptionHeading leaves these two texts as they are.
    piece("\nDescritption: \n");
    piece("\tPuts the background operations on hold so that they can be resumed later,\n");
    piece("\tflushes the controller cache,\n");
    piece("\tflushes the caches of all drives,\n");
    piece("\tand closes the on-disk configuration to show that the redundancy data is consistent.\n");
    piece("\tA later write operation reopens the configuration\n");
    piece("\tand undoes the shutdown.\n");
    printUsageConventionHeading();
    printAllInfoAdapterConvention();
}

// Built like the AdpShutDown text, down to the same adapter convention helper, so the two are best
// changed together if their layout is touched.
void printAdpRestartUsage(uint8_t, const char* programName) {
    piece("\n\t\t\tAdpRestart\t\t\n");
    piece("\t\t\t------------\n\n");
    piece("Syntax: %s -AdpRestart -aN|-a0,1,2|-aALL\n", programName);
    piece("\nDescritption: \n");
    piece("\tRestarts the selected Adapter(s).\n");
    printUsageConventionHeading();
    printAllInfoAdapterConvention();
}

// The syntax accepts one adapter only, so the convention section consists of the single adapter
// line and not one of the blocks the multi-adapter commands print.
void printAdpFacDefSetUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpFacDefSet\n");
    piece("        \t------------\n\n");
    piece("Syntax: %s -AdpFacDefSet -aN\n", programName);
    printUsageDescriptionHeading();
    piece("        Sets the factory defaults on the selected adapter.\n");
    printUsageConventionHeading();
    printUsageAdapterLine();
}

// There is no convention section because the syntax has no -aN option, and the description states
// outright that an adapter number is not valid here. Adding an adapter block would contradict it.
void printAdpM0FlashUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpM0Flash \n");
    piece("        \t----------\n\n");
    piece("Syntax: %s -AdpM0Flash -f filename\n", programName);
    printUsageDescriptionHeading();
    piece(
        "        Flashes the firmware in mode 0 from the ROM file specified; the adapter number is not valid "
        "for a mode 0 flash.\n");
}

// Has two selectors in its syntax, one for connectors and one for adapters, each in the forms
// single, list and all. They are independent: a connector choice applies within the adapters
// chosen.
void printAdpGetConnectorModeUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpGetConnectorMode\n");
    piece("        \t-------------------\n\n");
    piece("Syntax: %s -AdpGetConnectorMode -ConnectorN|-Connector0,1|-ConnectorAll -aN|-a0,1,2|-aALL\n",
          programName);
    printUsageDescriptionHeading();
    piece("        Displays the connector mode (internal or external) of the selected connector(s).\n");
    printUsageConventionHeading();
    printUsageAdapterBlock2();
}

void printAdpSetConnectorModeUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpSetConnectorMode\n");
    piece("        \t-------------------\n\n");
    // One literal split in two for width. The first part ends in a space so that -ConnectorAll and
    // -aN stay apart once the compiler has joined them.
    piece(
        "Syntax: %s -AdpSetConnectorMode -Internal|-External|-Auto -ConnectorN|-Connector0,1|-ConnectorAll "
        "-aN|-a0,1,2|-aALL\n",
        programName);
    printUsageDescriptionHeading();
    piece("        Sets the connector mode of the selected connector(s).\n");
    printUsageParametersLine();
    piece("        External: Sets the multiplexer to the external port.\n");
    piece(
        "        Internal: Sets the multiplexer to the internal port, which scans the SAS bus for connected "
        "devices.\n");
    printUsageConventionHeading();
    printUsageAdapterBlock2();
}

// The braces group four checks of which one is chosen per call, each with its own kind of operand:
// a string for the firmware, a hexadecimal number for the ID, and a value for the battery and the
// memory.
void printAdpInfoCompareUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpInfoCompare\n");
    piece("        \t--------------\n\n");
    piece(
        "Syntax: %s -AdpInfoCompare {-checkFw <string> | -checkID -hex | -checkBatt -val | -checkDimm -val} "
        "-aN|-a0,1,2|-aALL\n",
        programName);
    printUsageDescriptionHeading();
    piece(
        "        Compares the firmware package version, the sub-vendor device ID of the adapter, the battery "
        "status and the memory check.\n");
    printUsageConventionHeading();
    printUsageAdapterBlock2();
    // Printed after the adapter block as a footnote to the -checkID option. With a hexadecimal
    // operand, 10 means sixteen, so leaving the note out would make the syntax easy to misread.
    piece("        Note: Sub-Vendor Id shall be hex value.\n");
}

void printAdpFwDumpUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpFwDump \n");
    piece("        \t---------\n\n");
    piece("Syntax: %s -adpFwDump -f filename\n", programName);
    printUsageDescriptionHeading();
    piece("        Writes the firmware dump to the specified file.\n");
}

// Covers -v, which concerns the utility itself. The -Version command, with its choice of component
// and adapter, has its own text in printVersionUsage further down.
void printVUsage(uint8_t, const char* programName) {
    piece("\n        \tVersion \n");
    piece("        \t-------\n\n");
    piece("Syntax: %s -v\n", programName);
    printUsageDescriptionHeading();
    piece("        Command displays the version number of the TorvaCLI utility.\n");
}

// The syntax line shows the program name handed in by the caller, while the description has the
// name of the utility written into the literal. A different program name therefore changes the
// first and not the second.
void printHelpUsage(uint8_t, const char* programName) {
    piece("\n        \thelp\n");
    piece("        \t----\n\n");
    piece("Syntax: %s -help|-h|?\n", programName);
    printUsageDescriptionHeading();
    piece("        Displays help for the TorvaCLI utility.\n");
}

void printAdpFwFlashUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpFwFlash\n");
    piece("        \t----------\n\n");
    piece(
        "Syntax: %s -AdpFwFlash -f filename [-ResetNow] [-NoSigChk] [-NoVerChk] [-FWTYPE n]-aN| -a0,1,2|-aALL\n",
        programName);
    printUsageDescriptionHeading();
    piece("        Flashes the firmware with the ROM file specified at the command line.\n");
    printUsageParametersLine();
    // No line feed: the NoSigChk line runs on after it.
    piece("        ResetNow: Firmware will not initiate Online Firmware flash");
    // The eight leading spaces are all that separates this entry from the ResetNow text when the
    // two share a line. Its own line feed ends that joined line, so the entries from NoVerChk on
    // start in the usual column.
    piece(
        "        NoSigChk: Flashes the firmware even if the check word on the file does not match the check word "
        "required by the adapter, only when the firmware on the adapter is older than the image.\n");
    piece(
        "        NoVerChk: Flashes the firmware without checking the version of the application image "
        "(APP.ROM).\n");
    piece("        FwType: The type of the firmware, given as a number.\n");
    piece("        n: 0:- App or defaut, 1:- PeltaK\n");
    // Opens a sentence that spans three calls: the two lines after it are the two ways it
    // announces, and the first of them ends in "or". They read correctly only in this order.
    piece("        Mode 0 flash is supported without a valid adapter number, in two ways:\n");
    piece("        the adapter is chosen from the list of adapters after detection, or\n");
    piece("        all adapters present are flashed.\n");
    piece("        The command produces XML output data.\n");
    printUsageConventionHeading();
    printUsageAdapterBlock2();
}

void printAdpGetPciInfoUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpGetPciInfo   \n");
    piece("        \t---------\n\n");
    piece("Syntax: %s -AdpGetPciInfo -aN|-a0,1,2|-aALL\n", programName);
    printUsageDescriptionHeading();
    piece("        Displays the bus number, device number and function number of the adapter.\n");
    printUsageConventionHeading();
    printUsageAdapterBlock2();
}

// Same three switches as AdpAutoRbld, but here each gets an entry of its own below the parameters
// line.
void printDirectPdMappingUsage(uint8_t, const char* programName) {
    piece("\n        \tDirectPdMapping   \n");
    piece("        \t---------------\n\n");
    piece("Syntax: %s -DirectPdMapping -Enbl|-Dsbl|-Dsply -aN|-a0,1,2|-aALL \n", programName);
    printUsageDescriptionHeading();
    piece("        Sets the mapping mode of the physical drives.\n");
    printUsageParametersLine();
    piece("        Enbl: Enables direct physical drive mapping.\n");
    piece("        Dsbl: Disables direct physical drive mapping.\n");
    piece("        Dsply: Displays the state of direct physical drive mapping.\n");
    printUsageConventionHeading();
    printUsageAdapterBlock2();
}

// The M in -phyM is a placeholder for the PHY number, just as N is in -aN, and the description
// uses the same letter to refer back to it.
void printPhyInfoUsage(uint8_t, const char* programName) {
    piece("\n        \tPhyInfo\n");
    piece("        \t-------\n\n");
    piece("Syntax: %s -PhyInfo -phyM -aN|-a0,1,2|-aALL\n", programName);
    printUsageDescriptionHeading();
    piece("        Displays the connection information of physical PHY M on the adapter(s).\n");
    printUsageConventionHeading();
    printUsageAdapterBlock2();
}

void printPhySetLinkSpeedUsage(uint8_t, const char* programName) {
    piece("\n        \tPhySetLinkSpeed\n");
    piece("        \t-------\n\n");
    piece("Syntax: %s -PhySetLinkSpeed -phyM -speed -aN|-a0,1,2|-aALL\n", programName);
    printUsageDescriptionHeading();
    piece("        Command sets PHY link speed for physical PHY M on the adapter(s).\n");
    // The speed is given as a code, not as a rate: 2 selects 3GB/s and 4 selects 6GB/s. The codes
    // are not consecutive, as 3 is not listed, and 0 lifts the limit.
    piece("        Where speed can be 0-(No Limit), 1-(1.5GB/s), 2-(3GB/s), 4-(6GB/s).\n");
    printUsageConventionHeading();
    printUsageAdapterBlock2();
}

void printPhyErrorCountersUsage(uint8_t, const char* programName) {
    piece("\n        \tPhyErrorCounters    \n");
    piece("        \t----------------\n\n");
    piece("Syntax: %s -PhyErrorCounters -aN|-a0,1,2|-aALL   \n", programName);
    printUsageDescriptionHeading();
    piece("        Displays the error counters of the PHYs on the adapter(s).\n");
    printUsageConventionHeading();
    printUsageAdapterBlock2();
}

// Indents its name with spaces instead of the tab used by most texts. The brackets mark the file
// name as optional, and as the syntax takes one adapter, only the single adapter line is printed
// as convention.
void printShowSummaryUsage(uint8_t, const char* programName) {
    piece("\n            ShowSummary   \n");
    piece("          ----------------\n\n");
    piece("Syntax: %s -ShowSummary [-f filename] -aN\n", programName);
    printUsageDescriptionHeading();
    piece("        Displays a summary of the important information of the controller.\n");
    printUsageConventionHeading();
    printUsageAdapterLine();
}

void printVersionUsage(uint8_t, const char* programName) {
    piece("\n            Version   \n");
    piece("          ------------------\n\n");
    piece("Syntax: %s -Version -Cli|-Ctrl|-Driver|-Pd -aN|-a0,1,2|-aALL\n", programName);
    printUsageDescriptionHeading();
    // Ends in two line feeds, which leaves an empty line between the description and the note that
    // follows.
    piece("         Displays the version corresponding to tne option\n\n");
    piece("Note: -Driver option is not supported for TorvaCliKL application.\n");
}

// The table pairs each syntax line with its description, so both halves stay together when an
// entry is added or moved. Two literals are split straight after \x96, a single byte that is an en
// dash in Windows-1252. The split is needed because a hexadecimal escape takes in every
// hexadecimal digit that follows: the e of enblPI or the f of the file option would otherwise
// become part of the number. The compiler joins the pieces only after the escapes have been read.
void printPreventPiImportUsage(uint8_t, const char* programName) {
    // Six syntax lines, each with its own description.
    static const char* const kEntries[][2] = {
        {"Syntax: %s -PreventPIImport 1 -aN|-a0,1,2|-aALL\n",
         "         Sets the adapter property that enables PI.\n"},
        {"Syntax: %s -PreventPIImport -aN|-a0,1,2|-aALL\n", "         Displays whether PI is enabled.\n"},
        {"Syntax: %s -CfgLdAdd rX[E0:S0,E1:S1,...] -enblPI -aN|-a0,1,2|-aALL\n",
         "         Creates a PI-enabled configuration.\n"},
        {"Syntax: %s -CfgEachDskRaid0 \x96"
         "enblPI -aN|-a0,1,2|-aALL\n",
         "        Configures each unconfigured-good drive as RAID 0.\n"},
        {"Syntax: %s -CfgSpanadd rX array0[E0:S0,E1:S1,...] array1[E0:S0,E1:S1,...] -enblPI szxxxx "
         "-aN|-a0,1,2|-aALL\n",
         "         Adds PI-enabled span arrays.\n"},
        {"Syntax: %s -AdpSetVerify \x96"
         "f Filename -aN|-a0,1,2|-aALL\n",
         "         Displays whether enablePI and PreventPIImport are set.\n"},
    };
    piece("\n         PreventPIImport   \n");
    piece("          ------------------\n\n");
    // Prints a syntax line, the description heading and the description for each entry, so the
    // heading appears six times in this text. Only the first string of a pair contains %s and gets
    // the program name. The loop takes its length from the array, so a new entry needs no count
    // changed elsewhere.
    for (const auto& entry : kEntries) {
        piece(entry[0], programName);
        printUsageDescriptionHeading();
        piece(entry[1]);
    }
    printUsageConventionHeading();
    printUsageAdapterBlock2();
    // Explains the placeholders found only in the configuration commands of the table: szxxxx from
    // the -CfgSpanadd line, and the E and S numbers from the bracketed drive lists, where E0:S0
    // names one drive by enclosure and slot.
    piece("          -szxxxx specifies size of the configuration.\n");
    piece("          -E0,E1... specifies the enclosure number.\n");
    piece("          -S0,S1... specifies the slot number number.\n");
}

// The description states two conditions that must both hold at the next reboot for the change of
// mode: the other firmware is present in flash, and no memory is found. The command alone does not
// switch the controller, and the wording should keep that clear.
void printAdpDowngradeUsage(uint8_t, const char* programName) {
    piece("\n        \tAdpDowngrade command\n");
    piece("        \t---------------------------\n\n");
    piece("Syntax: %s -AdpDowngrade -aN|-a0,1,2|-aALL\n", programName);
    printUsageDescriptionHeading();
    piece(
        "          Turns the QX controller into QXL mode at the next reboot, when the controller holds QXL "
        "firmware in flash and no memory is found at that reboot.\n");
    printUsageAdapterBlock2();
}
