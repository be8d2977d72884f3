// The all-in-one report as real runs of the tool on the simulated host: the
// whole report byte for byte on a small controller, what a failed read does
// to it, counts the firmware overstates, and the calculations that print
// the event times and the redundant space.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sim/model/SimEntityKinds.h"
#include "CpMgmt/CmdPro/AdapterInfo/AdpAlIInLogCp.h"
#include "CpMgmt/CmdPro/CommandRunSupport.h"
#include "ctrl/CbxOpcodes.h"

namespace {

using vxtest::exitLine;
using vxtest::kClearLine;

// `text` left-aligned in `width` columns.
std::string pad(const std::string& text, size_t width) {
    // Text that already fills the width comes back whole and is never cut, so a long value pushes
    // the following column to the right.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

struct TimedEvent {
    uint32_t time;
    const char* text;  // the time text the report prints for it
};
// Times since 2000-01-01 and since boot, with the texts they print.
constexpr TimedEvent kEventTimes[] = {
    {0, "00-01-01,00:00:00 "}, {31622399, "00-12-31,23:59:59 "}, {5097600, "00-02-29,00:00:00 "},
    {0xFF000E10, "0:1:0 "},    {0xFF34BC00, "40:0:0 "},
};
// By the model's classes, debug first.
constexpr const char* kClassNames[] = {"DEBUG", "BG Work", "Info", "WARNING", "CRITICAL", "FATAL", "DEAD"};
// Forty is a multiple of the five times, so the last event takes entry 0 of kEventTimes. 40 % 7 is
// 5, which gives it the class FATAL.
constexpr uint32_t kEvents = 40;
// More than the 1016 bytes the one-chunk cases below expect, so the whole log takes more than one
// read.
constexpr size_t kTermLogBytes = 1500;

class AllInOneRun : public vxtest::CommandRun {
protected:
    // The base sets up first, then the time zone is fixed to UTC. Without it the date lines would
    // depend on the zone of the machine that runs the tests.
    void SetUp() override {
        CommandRun::SetUp();
        env_["TZ"] = "UTC0";
    }

    // Two SAS disks in enclosure 252 (the second with 4096-byte blocks),
    // each an array with a RAID 0 virtual drive; forty events; a terminal
    // log of 1500 bytes.
    sim::HostState fixture() {
        sim::HostState s = preset("default");
        sim::ControllerModel& c = s.controllers.at(0);
        // Without coercion the raw, non-coerced and coerced sizes of a disk are equal, so
        // diskBlock() can print one size three times. The properties show the mode as None.
        c.coercion = 0;
        // Keeps the first two drives. The preset must have at least two, or the start of the
        // erased range lies past the end.
        c.drives.erase(c.drives.begin() + 2, c.drives.end());
        c.drives[0].blocks = 1000000;
        c.drives[1].blocks = 1000000;
        // The same block count gives different sizes: 1000000 blocks of 512 bytes are 488 MB, of
        // 4096 bytes 3906 MB. A size worked out with a fixed block size would be wrong for this
        // disk.
        c.drives[1].blockSize = 4096;
        // This is what the report prints as 12.0Gb/s; the first disk keeps the preset's speed and
        // prints 6.0Gb/s.
        c.drives[1].speed = 4;
        // The lists hold drive ids, not positions. A test that changes a drive's id has to change
        // its array as well.
        c.arrays = {sim::newArray(0, {0}), sim::newArray(1, {1})};
        c.spares.clear();
        sim::VirtualDriveModel& boot = c.virtualDrives.at(0);
        boot.level = static_cast<uint8_t>(sim::RaidLevel::Raid0);
        boot.name = "boot";
        boot.spans = {0};
        // 204800 blocks of 512 bytes are 100 MB.
        boot.blocks = 204800;
        // 64 KB is 512 bytes shifted left by 7, which the report prints as 7 (64K).
        boot.stripKb = 64;
        boot.writePolicy = static_cast<uint8_t>(sim::WritePolicy::WriteBack);
        boot.readPolicy = static_cast<uint8_t>(sim::ReadPolicy::AdaptiveReadAhead);
        boot.ioPolicy = static_cast<uint8_t>(sim::IoPolicy::Cached);
        boot.diskCache = static_cast<uint8_t>(sim::DiskCachePolicy::Enabled);
        sim::VirtualDriveModel& scratch = c.virtualDrives.at(1);
        scratch.level = static_cast<uint8_t>(sim::RaidLevel::Raid0);
        scratch.name = "scratch";
        scratch.spans = {1};
        // 25600 blocks of 4096 bytes are again 100 MB, so both virtual drives print the same size
        // from different block counts.
        scratch.blocks = 25600;
        scratch.stripKb = 64;
        // Chosen to exceed one byte: the summary prints 300, while the detail block prints only
        // the low byte, 300 - 256 = 44.
        scratch.sequence = 300;
        scratch.writePolicy = static_cast<uint8_t>(sim::WritePolicy::WriteThrough);
        scratch.readPolicy = static_cast<uint8_t>(sim::ReadPolicy::NoReadAhead);
        scratch.ioPolicy = static_cast<uint8_t>(sim::IoPolicy::Direct);
        scratch.diskCache = static_cast<uint8_t>(sim::DiskCachePolicy::Disabled);
        scratch.access = static_cast<uint8_t>(sim::AccessPolicy::ReadOnly);
        c.events.clear();
        // Times repeat every 5 events and classes every 7, so the first 35 events pair each time
        // with each class once. Event 1 takes entry 1 of both tables: the last second of 2000 and
        // BG Work.
        for (uint32_t seq = 1; seq <= kEvents; ++seq) {
            sim::EventModel e = sim::newEntity<sim::EventModel>();
            e.sequence = seq;
            e.time = kEventTimes[seq % std::size(kEventTimes)].time;
            e.eventClass = static_cast<uint8_t>(seq % std::size(kClassNames));
            e.locale = 0x0002;
            e.description = "Event " + std::to_string(seq);
            c.events.push_back(e);
        }
        // The last event replaces its plain description. The report cuts the text after "Sense:"
        // and its space, so "70 more" must not appear; the bytes printed there come from the sense
        // field.
        c.events.back().description = "Drive 1 reported Sense: 70 more";
        c.events.back().sense = {0x70, 0x00, 0x03};
        c.eventShutdownSeq = 12;
        c.eventBootSeq = 13;
        c.terminalLog.clear();
        // Each line is 23 bytes long, newline included, and the overstated-count cases below
        // divide by that length. The loop overshoots to 66 lines, 1518 bytes.
        for (int line = 0; c.terminalLog.size() < kTermLogBytes; ++line) {
            char text[32];
            std::snprintf(text, sizeof text, "T%04d: fw heartbeat ok\n", line);
            c.terminalLog += text;
        }
        // Cuts the log to exactly 1500 bytes, in the middle of a line: 65 whole lines take 1495
        // bytes and "T0065" remains. The report has to print that tail as it is.
        c.terminalLog.resize(kTermLogBytes);
        return s;
    }

    // Rebuilds the lines from the same two tables and the same remainders as fixture(), so a
    // change to one must be made in the other. Event 1 gives "1: 00-12-31,23:59:59 BG Work:Event
    // 1"; the space before the class belongs to the time text.
    static std::string eventLines() {
        std::string lines;
        for (uint32_t seq = 1; seq < kEvents; ++seq)
            lines += std::to_string(seq) + ": " + kEventTimes[seq % std::size(kEventTimes)].text +
                     kClassNames[seq % std::size(kClassNames)] + ":Event " + std::to_string(seq) + "\n";
        // An event that carries sense data: its description up to the
        // character after "Sense:", then the bytes.
        lines += "40: " + std::string(kEventTimes[kEvents % std::size(kEventTimes)].text) +
                 kClassNames[kEvents % std::size(kClassNames)] + ":Drive 1 reported Sense: 70 00 03 \n";
        return lines;
    }
};

// Identity fields come from the model. Speed, size, defect count and SAS address are passed as the
// literal results expected, so the test does not repeat the tool's own arithmetic. The state, path
// count and zero error counts are fixed texts that suit only the fixture's healthy online disks.
std::string diskBlock(const sim::DriveModel& d, const char* speed, const char* sizeMb, int primaryDefects,
                      const char* sasAddress) {
    // The inner pad gives the vendor its 8-character field, the outer one fills the report's
    // 25-character column.
    return "\nDevice Name:       " + pad(pad(d.vendor, 8), 25) +
           "Product Id:          " + pad(d.product, 16) +
           "\nRev:               " + pad(pad(d.revision, 4), 25) +
           "Vendor Specific:     " + pad(d.serial, 20) + "\nDevice Type:       " + pad("DISK", 25) +
           "Device ID:           " + std::to_string(d.id) + " " + "\nSAS Address 0:     0x" +
           pad(sasAddress, 23) + "SAS Address 1:       0x0" + "\nMedia Error:       " + pad("0", 25) +
           "Other Error:         0" + "\nPredictiveFail:    " + pad("0", 25) + "Firmware State:      Online" +
           "\nSpeed:             " + pad(speed, 25) + "DDF State:           SAS" + "\n" +
           pad("Primary Defect:", 19) + pad(std::to_string(primaryDefects), 25) + pad("Grown Defect:", 21) +
           pad("0", 25) + "\nRaw size:          " + pad(std::string(sizeMb) + " MB", 25) +
           "Non-coerced size:    " + sizeMb + " MB" +
           "\nCoerced size:      " + pad(std::string(sizeMb) + " MB", 25) + "Enclosure index:     0 " + "\n" +
           pad("Path Count:        ", 19) + pad("1", 25) + "Slot Number          " + std::to_string(d.slot) +
           " " + "\n\n";
}

// What differs between the fixture's two virtual drives; ldBlock() writes everything else as fixed
// text.
struct LdExpect {
    int index;
    int target;
    int sequence;
    // Separate from sequence because the detail block shows one byte of it: 1 stays 1, but 300
    // becomes 44.
    int detailSequence;
    const char* name;
    // Passed as finished text, because the report words the same setting differently in its
    // default and current lines, for example "WriteBack " and "Write Back", or "No Read Ahead"
    // with and without a trailing space.
    const char* policies;
    int arrayIndex;
    int drive;
};

// Good only for a consistent RAID 0 drive of 100 MB with one span, one disk and a 64 KB strip. The
// redundant space is 0 because that level keeps none. Changing any of these in fixture() means
// changing the text here too.
std::string ldBlock(const LdExpect& l) {
    const std::string n = std::to_string(l.target);
    return "\nLogical Drive# " + std::to_string(l.index) + " " +
           "\n================" + "\n        Target ID            : " + n + " " +
           "\n        Sequence Number      : " + std::to_string(l.sequence) + " " +
           "\n        Size                 : 100 MB" + "\n\nDetail Logical Drive Information" +
           "\n--------------------------------" + "\n" + "\nTarget ID                      : " + n + " " +
           "\nSequence Number                : " + std::to_string(l.detailSequence) + " " +
           "\nLogical Drive name             : " + l.name + "\nTotal Redundant space(MB)       : 0\n" +
           l.policies + "\nBackground Initialization      : Enabled" +
           "\nPrimary RAID Level             : 0" + "\nRAID Level Qualifier           : 0" +
           "\nSecondary RAID Level           : 0" + "\nStrip Size per DDF            : 7 (64K)" +
           "\n# of drivers per span          : 1" + "\n# of spans                     : 1" +
           "\nInit Progress State            : No init in progress" +
           "\nState                          : OPTIMAL" + "\nConsistentcy                   : Consistent" +
           "\nSpan# 0                        :" + "\n Start Block     : 0MB" + "\n # blocks        : 100MB" +
           "\n Array Index     : " + std::to_string(l.arrayIndex) +
           "\n\nTotal size of the logical drive: 100MB" + "\n" + pad("Logical Drive owner's Device ID", 30) +
           ": 0\n" + "Number of Physical Devices  : 1 \n" + "Device IDs:     " + std::to_string(l.drive) +
           " " + "\n\n";
}

TEST_F(AllInOneRun, WholeReport) {
    const sim::HostState s = fixture();
    save(s);
    const sim::ControllerModel& c = s.controllers.at(0);
    // The report prints this line twice, near its start and again after the terminal log. Both
    // match because the simulated clock, not the real one, supplies the time.
    const std::string date = "Date/Time:          Thu Jan  1 12:00:00 AM\n";
    const std::string head =
        "\n      SAS RAID Management Tool Command Line Utilities \n"
        "     ===================================================\n\nAdapter #0\n\n" +
        date +
        "Operating system:   Microsoft Windows Ver: 6.0 Rev 1 Bld 7601 Service Pack 1\n"
        "Physical Memory:    8192 MB\n"
        "Operating Version:  Windows  Ver:  10.0\n"
        "Driver Name:        vxsas\n"
        "Driver version:     7.2.0.1\n"
        "Processor:          x86 Family 6 Model 58\n\n\n";
    const std::string controller =
        "     RAID Controller VX RAID 8i Information \n"
        "     =======================================================\n\n" +
        pad("RAID Type:", 20) + pad("VX RAID 8i", 25) + pad("Slot/Address:", 20) + "3/0\n" +
        pad("Host Intr:", 20) + pad("PCIE", 25) + "Link Speed \t     : 0 \n" + pad("Device Intr:", 20) +
        "SAS-6G\n" + pad("Port Count:", 20) + pad("8", 25) + pad("Serial #", 20) + "SV52000000" + "\n" +
        pad("APP", 4) + " " + pad("Version:", 15) + pad("4.720.00-8218", 25) + pad("BIOS", 4) + " " +
        pad("Version:", 15) + "7.20.01.0" + "\n" + pad("BTBL", 4) + " " + pad("Version:", 15) +
        pad("3.07.00.00-0003", 25) + pad("NVDT", 4) + " " + pad("Version:", 15) + "4.1710.00-0015" + "\n" +
        pad("NVRAM Size:", 20) + pad("32 KB", 25) + pad("RAID Level:", 20) + "0 1 5 6 00 10 50 60\n" +
        pad("Cache Size:", 20) + pad("4096 MB", 25) + pad("Flash Size:", 20) + pad("16 MB", 20) + "\n" +
        pad("RCV Error:", 20) + pad("0", 25) + pad("Un-RCV Error:", 20) + "0\n" +
        pad("Support Cluster:", 20) + pad("No", 25) + pad("Cluster Mode:", 20) + pad("Inactive", 20) + "\n\n";
    const std::string properties =
        "Controller Properties\n---------------------\n"
        "Rebuild Rate                                  : 30 "
        "\nPatrol Read Rate                              : 30 "
        "\nBack Ground Initialization(BGI) Rate          : 30 "
        "\nConsistency Check(CC) Rate                    : 30 "
        "\nReconstruction Rate                           : 30 "
        "\nMaximum # of drives to spin up at one time    : 4 "
        "\n# of seconds to delay among spinup groups     : 2 "
        "\nCluster Enable                                : FALSE"
        "\nDrive capacity coercion mode                  : None"
        "\nAlarm Enable                                  : TRUE"
        "\nDisable AutoRebuild                           : FALSE"
        "\nDisable Battery Warning                       : FALSE"
        "\nRestore Hotspare on Insertion                 : YES"
        "\nExpose Enclosure Devices                      : NO\n\n";
    const std::string battery =
        "BBU Properties\n--------------\nBBU Battery Type:                             BBU"
        "\nBBU Voltage:                                  0 mV"
        "\nBBU Current:                                  0 mA"
        "\nBBU Temperature:                              0 C"
        "\nRAVEL Relative State Of Charge:                0 "
        "\nRAVEL Charging Current:                        0 mA"
        "\nRAVEL Absolute State Of Charge:                0"
        "\n\nBBU Firmware Status\n-------------------"
        "\nvoltageLow:                                   " +
        pad("OK", 10) + "\ntemperatureHigh                               " + pad("OK", 10) +
        "\nlearnCycleRequested:                          " + pad("No", 10) +
        "\nlearnCycleActive:                             " + pad("No", 10) +
        "\nlearnCycleFailed                              " + pad("OK", 10) +
        "\nlearnCycleTimeout:                            " + pad("No", 10) + "\n\n";
    const sim::EnclosureModel& e = c.enclosures.at(0);
    // The disks come first and the enclosure last. Its block has a shorter layout than a disk's,
    // without sizes, defects or speed.
    const std::string devices =
        "\n                              Device Information\n                              ==================\n" +
        diskBlock(c.drives[0], "6.0Gb/s", "488", 96, "5000c50000fc0000") +
        diskBlock(c.drives[1], "12.0Gb/s", "3906", 105, "5000c50000fc0010") +
        "\nDevice Name:       " + pad(pad(e.vendor, 8), 25) + "Product Id:          " + pad(e.product, 16) +
        "\nRev:               " + pad(pad(e.revision, 4), 25) + "Vendor Specific:     " + pad(e.serial, 20) +
        "\nDevice ID:         " + pad("252", 25) + "Sequence Number:     0\n" +
        "Enclosure's ID:    " + pad("252", 25) + "Enclosure index:     0" +
        "\nDevice Type:       " + pad("SES ENCLOSURE", 25) + "Path Count:          1\n" +
        "\nSAS Address 0:     0x" + pad("0", 23) + "SAS Address 1:       0x0" + "\n\n" + "\n";
    // Both drives come from the fixture's settings. Only the second has a sequence number where
    // the summary and the detail differ, 300 and 44.
    const std::string drives = "\n\n# of Logical Drives :2 \n" +
                               ldBlock({0, 0, 1, 1, "boot",
                                        "\nDefault Read Policy            : Adaptive Read Ahead"
                                        "\nDefault Write Policy           : WriteBack "
                                        "\nDefault Cache Policy           : Cached IO"
                                        "\nCurrent Read Policy            : Adaptive Read Ahead"
                                        "\nCurrent Write Policy           : Write Back"
                                        "\nCurrent Cache Policy           : Cached IO"
                                        "\nPD Cache Policy                : ENABLED"
                                        "\nAccess Policy                  : Read/Write",
                                        0, 0}) +
                               ldBlock({1, 1, 300, 44, "scratch",
                                        "\nDefault Read Policy            : No Read Ahead"
                                        "\nDefault Write Policy           : Write through"
                                        "\nDefault Cache Policy           : Direct IO"
                                        "\nCurrent Read Policy            : No Read Ahead "
                                        "\nCurrent Write Policy           : Write through"
                                        "\nCurrent Cache Policy           : Direct IO"
                                        "\nPD Cache Policy                : DISABLED"
                                        "\nAccess Policy                  : Read Only",
                                        1, 1}) +
                               "\n";
    const std::string history =
        "                            NVRAM Event History\n                           ===================\n\n"
        "EVENT SEQUENCE INFORMATION\n--------------------------\n" +
        pad("Sequence # of newest event in the log", 40) + " : 40\n" +
        pad("Sequence # of oldest event in the log", 40) + " : 1\n" +
        pad("Sequence # of last log clear", 40) + " : 0\n" + pad("Sequence # of last clean shutdown", 40) +
        " : 12\n" + pad("Sequence # of this session boot", 40) + " : 13\nEVENT DETAILS\n------------\n" +
        eventLines();
    // The log is expected as one unbroken run of bytes, so a lost, doubled or separated piece
    // where two chunks meet fails the comparison.
    const std::string termLog =
        "\n\n                              Online History\n                            ===============\n\n\n\n"
        "Firmware Term Log Information on controller 0:\n\n" +
        c.terminalLog;

    auto r = tool({"-AdpAlILog", "-a0"});
    EXPECT_EQ(r.out, kClearLine + head + controller + properties + battery + devices + drives + history +
                         termLog + "\n\n" + date + "\n\n" + exitLine(0));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// Where a failed read leaves the report: the controller information ends it
// before it starts, the event log ends it with its status, the driver,
// battery and terminal-log reads only lose their own lines.
TEST_F(AllInOneRun, FailedReads) {
    // Each row needs both texts: the one it shows proves how far the run got, the one it misses
    // proves what the failed read took away.
    struct Case {
        const char* what;
        uint32_t opcode;
        // With the PCI read failed, RAID Type is followed directly by Host Intr: the Slot/Address
        // column disappears while the rest of the controller block stays.
        const char* shows;   // a text the report has
        const char* misses;  // and one it has not
        // 3 is the injected firmware status, passed on as the exit code where the failure ends the
        // report. Rows with 0 lose some lines and still run to the end.
        int status;
        uint32_t nth;  // from this call on; the run reads the controller information once, in its prelude
    } const cases[] = {
        {"controller information", kDcmdCtrlGetInfo, "\nFW error description: ", "Adapter #0\n\n", 3, 1},
        {"driver information", kDriverGetInfo, "Processor:", "Driver Name:", 0, 1},
        {"PCI information", kDriverGetPciInfo,
         "RAID Type:          VX RAID 8i               \nHost Intr:", "Operating Version:", 0, 1},
        {"battery status", kDcmdBbuGetStatus, "BBU Battery Type:                             No Battery\n\n",
         "BBU Voltage:", 0, 1},
        {"event log", kDcmdCtrlGetEventLogInfo, "Logical Drive# 1", "NVRAM Event History", 3, 1},
        {"event list", kDcmdCtrlGetEvents, "EVENT DETAILS\n------------\n", ":Event 1\n", 3, 1},
        {"terminal log", kDcmdCtrlReadTerminalLog,
         "Firmware Term Log Information on controller 0:\n\nError reading firmware term log data.\n\n\n"
         "Date/Time:",
         "T0000", 0, 1},
        {"drive list", kDcmdPdGetList, "BBU Properties", "Device Information", 3, 1},
        {"logical-drive information", kDcmdLdGetInfo, "Logical Drive# 0", "Detail Logical Drive", 3, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh fixture for each case keeps one case's fault out of the next.
        sim::HostState s = fixture();
        sim::Fault f;
        f.kind = sim::FaultKind::FirmwareStatus;
        f.controller = 0;
        f.opcode = k.opcode;
        f.status = 3;
        // The fault does not wear off, so repeating the read cannot succeed and hide it.
        f.remaining = sim::Fault::kAlways;
        f.nth = k.nth;
        // The fault is part of the host state, so it has to be added before save() for the tool to
        // meet it.
        s.addFault(f);
        save(s);
        auto r = tool({"-AdpAlILog", "-a0"});
        EXPECT_NE(r.out.find(k.shows), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(k.misses), std::string::npos) << r.out;
        EXPECT_EQ(r.status, k.status);
    }
}

// A short batch of events ends the walk, and a terminal-log chunk that
// claims more than a chunk, or nothing, is the last. (A batch or list that
// counts more than its buffer holds is a failed read, below.)
TEST_F(AllInOneRun, OverstatedCounts) {
    struct Case {
        const char* what;
        uint32_t opcode;
        // The byte position in the reply where value is written over the real data: 0 holds the
        // number of events in a batch, 4 the length of a terminal-log chunk.
        uint32_t offset;
        uint32_t value;
        // Once is enough for the event batch, because a walk that stops there makes no second
        // read. The terminal-log rows change every chunk.
        int32_t times;
        uint32_t nth;
        const char* count;  // a text whose occurrences are counted
        // The terminal-log rows expect one chunk of 1016 bytes. 1016 / 23 is 44 whole lines, and
        // the 4 bytes left over are too few to reach the counted text.
        size_t expected;
    } const cases[] = {
        {"a short first batch ends the walk", kDcmdCtrlGetEvents, 0, 20, 1, 0, ":Event ", 20},
        {"a chunk longer than a chunk holds", kDcmdCtrlReadTerminalLog, 4, 5000, sim::Fault::kAlways, 0,
         "fw heartbeat", 1016 / 23},
        {"an empty chunk", kDcmdCtrlReadTerminalLog, 4, 0, sim::Fault::kAlways, 0, "fw heartbeat", 1016 / 23},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sim::HostState s = fixture();
        sim::Fault f;
        f.kind = sim::FaultKind::Overcount;
        f.controller = 0;
        f.opcode = k.opcode;
        f.offset = k.offset;
        f.value = k.value;
        f.remaining = k.times;
        f.nth = k.nth;
        s.addFault(f);
        save(s);
        auto r = tool({"-AdpAlILog", "-a0"});
        size_t found = 0;
        // Each search starts one character past the last match, so the same match is not found
        // again and the loop ends.
        for (size_t at = r.out.find(k.count); at != std::string::npos; at = r.out.find(k.count, at + 1))
            ++found;
        EXPECT_EQ(found, k.expected) << r.out;
        // These counts end a walk early without being an error, unlike the count of 1000 in the
        // last test of this group.
        EXPECT_EQ(r.status, 0);
    }
}

// Classes the firmware does not name print as UNDEF- and their value.
TEST_F(AllInOneRun, UnnamedEventClasses) {
    struct Case {
        // Stored low byte first, 0x05000002 is locale 0x0002, a zero byte and class 5. The class
        // is a signed byte: 0xFD is -3 and prints widened to 32 bits as FFFFFFFD. These are the
        // firmware's numbers, not indexes into kClassNames, where entry 5 is FATAL.
        uint32_t word;  // record bytes 12-15: locale, a reserved byte, the class
        const char* line;
    } const cases[] = {
        {0x05000002, "1: 00-12-31,23:59:59 UNDEF- 5 :Event 1\n"},
        {0xFD000002, "1: 00-12-31,23:59:59 UNDEF- FFFFFFFD:Event 1\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        sim::HostState s = fixture();
        sim::Fault f;
        f.kind = sim::FaultKind::Overcount;
        f.controller = 0;
        f.opcode = kDcmdCtrlGetEvents;
        // The records follow 8 bytes of header, so this is byte 12 of the first one. Its time and
        // sequence number lie outside the changed word and print as usual.
        f.offset = 8 + 12;
        f.value = k.word;
        f.remaining = 1;
        s.addFault(f);
        save(s);
        auto r = tool({"-AdpAlILog", "-a0"});
        // The dashes that close the heading and the "2: " after the line pin it as the first event
        // and show that the next one starts on its own line.
        EXPECT_NE(r.out.find("------------\n" + std::string(k.line) + "2: "), std::string::npos) << r.out;
    }
}

// The battery's type names, the module's own name where the type table has
// no row, and the status bits; no battery, no battery lines.
TEST_F(AllInOneRun, BatteryTypeAndStatus) {
    const std::string typeLine = "\nBBU Battery Type:                             ";
    struct Case {
        bool present;
        uint8_t type;
        // Type 5 shows that both fields choose the name: detail 0 prints Ravel08, while detail 1
        // has no row in the table and prints the module's own name.
        uint8_t detail;
        // Bits 1, 2, 5, 6, 7 and 8 together make 0x1E6. With all of them set, each of the six
        // status lines must change from its normal word to Low, High, Yes or Failed.
        uint32_t status;
        std::string shows;
    } const cases[] = {
        {false, 0, 0, 0, typeLine + "No Battery\n\n\n                              Device Information"},
        {true, 5, 0, 0, typeLine + "Ravel08\nBBU Voltage:"},
        {true, 5, 1, 0, typeLine + "VXB-200\nBBU Voltage:"},
        {true, 6, 0, 0, typeLine + "VXB-200\nBBU Voltage:"},
        {true, 3, 0, (1u << 1) | (1u << 2) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8),
         typeLine + "Q-Legacy" + "\nBBU Voltage:                                  0 mV" +
             "\nBBU Current:                                  0 mA" +
             "\nBBU Temperature:                              0 C" +
             "\nRAVEL Relative State Of Charge:                0 " +
             "\nRAVEL Charging Current:                        0 mA" +
             "\nRAVEL Absolute State Of Charge:                0" +
             "\n\nBBU Firmware Status\n-------------------" +
             "\nvoltageLow:                                   " + pad("Low", 10) +
             "\ntemperatureHigh                               " + pad("High", 10) +
             "\nlearnCycleRequested:                          " + pad("Yes", 10) +
             "\nlearnCycleActive:                             " + pad("Yes", 10) +
             "\nlearnCycleFailed                              " + pad("Failed", 10) +
             "\nlearnCycleTimeout:                            " + pad("Yes", 10) + "\n\n\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shows);
        sim::HostState s = fixture();
        sim::ControllerModel& c = s.controllers.at(0);
        // With the list empty, the loop below has nothing to change.
        if (!k.present) c.batteries.clear();
        for (sim::BatteryModel& b : c.batteries) {
            b.type = k.type;
            b.typeDetail = k.detail;
            b.status = k.status;
            // Every module gets this name, but it should appear only where the type table has no
            // row. The Ravel08 and Q-Legacy rows show that the table goes first.
            b.deviceName = "VXB-200";
        }
        save(s);
        auto r = tool({"-AdpAlILog", "-a0"});
        EXPECT_NE(r.out.find(k.shows), std::string::npos) << r.out;
        // Checks both directions: the readings must be there with a battery and absent without
        // one. The exit code stays 0 either way.
        EXPECT_EQ(r.out.find("BBU Voltage") == std::string::npos, !k.present);
        EXPECT_EQ(r.status, 0);
    }
}

// The battery's readings, an enclosure's SAS addresses and a tape's short
// device block, each from the model's own fields.
TEST_F(AllInOneRun, ReadingsAddressesAndDeviceTypes) {
    struct Case {
        const char* what;
        // Applied to a fresh fixture just before it is saved, so each row starts from the same
        // controller and changes only what it names.
        std::function<void(sim::ControllerModel&)> change;
        // The tape row changes only the device type of drive 1, yet the expected block has the
        // layout of an enclosure: ids and path count, with none of a disk's sizes or defect
        // counts.
        std::string shows;
    };
    const Case cases[] = {
        {"battery readings",
         [](sim::ControllerModel& c) {
             sim::BatteryModel& b = c.batteries.at(0);
             b.type = 1;  // a type 2 module gives its capacities where these readings stand
             b.voltage = 4012;
             // A negative value checks that the current is read as signed; the report has to print
             // -250 mA.
             b.current = -250;
             b.temperature = 31;
             b.relativeCharge = 87;
             b.chargingCurrent = 120;
             b.absoluteCharge = 80;
         },
         "\nBBU Voltage:                                  4012 mV"
         "\nBBU Current:                                  -250 mA"
         "\nBBU Temperature:                              31 C"
         "\nRAVEL Relative State Of Charge:                87 "
         "\nRAVEL Charging Current:                        120 mA"
         "\nRAVEL Absolute State Of Charge:                80\n"},
        {"enclosure addresses",
         [](sim::ControllerModel& c) {
             c.enclosures.at(0).sasAddress = 0x500605b000000fd0ull;
             // The two addresses differ in the last digit only, so printing the first one twice
             // would be noticed. Left at zero, as in the whole report, they print as 0x0.
             c.enclosures.at(0).sasAddress2 = 0x500605b000000fd1ull;
         },
         "\nDevice Type:       " + pad("SES ENCLOSURE", 25) + "Path Count:          1\n" +
             "\nSAS Address 0:     0x" + pad("500605b000000fd0", 23) +
             "SAS Address 1:       0x500605b000000fd1"},
        {"tape", [](sim::ControllerModel& c) { c.drives.at(1).deviceType = 1; },
         "\nDevice ID:         " + pad("1", 25) + "Sequence Number:     1\n" +
             "Enclosure's ID:    " + pad("252", 25) + "Enclosure index:     0" +
             "\nDevice Type:       " + pad("TAPE", 25) + "Path Count:          1\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sim::HostState s = fixture();
        k.change(s.controllers.at(0));
        save(s);
        auto r = tool({"-AdpAlILog", "-a0"});
        EXPECT_NE(r.out.find(k.shows), std::string::npos) << r.out;
    }
}

// A drive's running operations and a virtual drive's, with their progress.
TEST_F(AllInOneRun, ProgressLines) {
    sim::HostState s = fixture();
    sim::ControllerModel& c = s.controllers.at(0);
    c.operationSeconds = 0xFFFFFFFF;
    c.drives[0].operation = static_cast<uint8_t>(sim::DriveOp::Rebuild);
    // Progress runs to 65535 for a full operation. 32767 is just under half, 49.99 percent, and
    // the report rounds it down to 49.
    c.drives[0].operationProgress = 32767;
    c.drives[0].operationElapsed = 120;
    // The expected text holds exact numbers, so the operation must not move on between the save
    // and the report.
    c.drives[0].operationPaused = true;
    c.virtualDrives[1].ccRunning = true;
    c.virtualDrives[1].ccPaused = true;
    // The top of the scale, which has to print as exactly 100.
    c.virtualDrives[1].ccProgress = 65535;
    c.virtualDrives[1].ccElapsed = 7;
    save(s);
    auto r = tool({"-AdpAlILog", "-a0"});
    EXPECT_NE(r.out.find("Slot Number          0 \n" + pad("Drive Progress Information", 35) + " :" +
                         pad("Rebuild in progress", 35) + " : Progress = 49; Elapsed Seconds = 120\n\n\n"),
              std::string::npos)
        << r.out;
    // The progress heading follows the "MB" of the total size directly, with no newline between
    // them, and the owner line comes after one blank line. The search text covers both joints.
    EXPECT_NE(
        r.out.find("MBProgress Information\n\tCheck Consistency in progress : Progress = 100; Elapsed Secs = "
                   "7\n\nLogical Drive owner's"),
        std::string::npos)
        << r.out;
}

// A drive whose device id does not fit the pass-through frame's one byte
// gets no defect counts rather than another drive's.
TEST_F(AllInOneRun, DefectCountsOfADriveBeyondOneByte) {
    sim::HostState s = fixture();
    sim::ControllerModel& c = s.controllers.at(0);
    // The array names its disk by id, so it has to follow the change on the next line; otherwise
    // virtual drive 1 would rest on a disk that no longer exists.
    c.arrays[1].drives = {300};
    // Cut to one byte, 300 would become 44, the address of some other device.
    c.drives[1].id = 300;
    save(s);
    auto r = tool({"-AdpAlILog", "-a0"});
    EXPECT_NE(r.out.find("Device ID:           300 "), std::string::npos) << r.out;
    // The 3906 MB that follows belongs to the 4096-byte-block disk, which ties the dashes to drive
    // 300. Drive 0 still gets its numbers.
    EXPECT_NE(r.out.find("\n" + pad("Primary Defect:", 19) + pad("---", 25) + pad("Grown Defect:", 21) +
                         "---\nRaw size:          3906 MB"),
              std::string::npos)
        << r.out;
}

// The date lines run on a 12-hour clock.
TEST_F(AllInOneRun, DateLineHours) {
    struct Case {
        // Counted from the clock's start, midnight on the Thursday the report shows. Hour 0 must
        // print as 12 AM, hour 12 stays 12 but turns to PM, and 23:05:09 becomes 11:05:09 PM.
        int64_t secondsIntoDay;
        const char* line;
    } const cases[] = {
        {15 * 60, "Date/Time:          Thu Jan  1 12:15:00 AM\n"},
        {12 * 3600 + 30 * 60, "Date/Time:          Thu Jan  1 12:30:00 PM\n"},
        {23 * 3600 + 5 * 60 + 9, "Date/Time:          Thu Jan  1 11:05:09 PM\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        sim::HostState s = fixture();
        // The clock counts milliseconds, so the seconds are multiplied by 1000.
        s.clockMs = kClockMs + k.secondsIntoDay * 1000;
        save(s);
        auto r = tool({"-AdpAlILog", "-a0"});
        // The adapter heading in front ties the match to the first date line, not to the one that
        // closes the report.
        EXPECT_NE(r.out.find(std::string("Adapter #0\n\n") + k.line), std::string::npos) << r.out;
    }
}

// A top byte of 0xFF marks time since boot: the low 24 bits are seconds, printed as
// days:hours:minutes with the seconds dropped. 0x34BC00 is 3456000 seconds, 40 days; 0xFFFFFF is
// 194 days, 4 hours and 20 minutes. Anything lower is a date counted from 2000. 0xFEFFFFFF is the
// last such stamp, and its year prints as 135, with three digits.
TEST(AllInOneLog, EventTimeText) {
    struct Case {
        uint32_t stamp;
        const char* text;
    } const cases[] = {
        {0, "00-01-01,00:00:00 "},
        {31622399, "00-12-31,23:59:59 "},
        {5097600, "00-02-29,00:00:00 "},
        {31622400 + 5097600, "01-03-01,00:00:00 "},  // 2001 has no 29 February
        {0xFF000E10, "0:1:0 "},
        {0xFF34BC00, "40:0:0 "},
        {0xFFFFFFFF, "194:4:20 "},
        {0xFEFFFFFF, "135-07-28,02:07:59 "},
    };
    for (const Case& k : cases) {
        // The caller supplies the buffer, so its size has to come from the class's own constant.
        char text[AdpAlIInLogCp::kEventTimeSize] = {};
        AdpAlIInLogCp::formatEventTime(k.stamp, text);
        EXPECT_STREQ(text, k.text) << k.stamp;
    }
}

TEST(AllInOneLog, RedundantBlocks) {
    // S is the size handed in for one span. 1200 divides evenly by 2 and 3, so no expected value
    // depends on rounding.
    constexpr uint64_t S = 1200;
    struct Case {
        uint8_t level;
        uint8_t drivesPerSpan;
        uint8_t spans;
        // Level 5 gives S / (drives - 1) for each span: 4 drives and 2 spans make 400 * 2 = 800.
        // Level 6 gives S / (drives - 2) * 2 for each span: 5 drives and 2 spans make 400 * 2 * 2
        // = 1600. Level 5 with one drive or level 6 with two would divide by zero, so the result
        // there is 0.
        uint64_t blocks;
    } const cases[] = {
        {0, 4, 1, 0},
        {1, 2, 1, S},
        {17, 3, 2, 2 * S},
        {5, 3, 1, S / 2},
        {5, 4, 2, S / 3 * 2},
        {6, 4, 1, S},
        {6, 5, 2, S / 3 * 2 * 2},
        {10, 4, 2, 0},
        // Too few drives per span to hold parity: nothing to divide by.
        {5, 1, 1, 0},
        {5, 0, 1, 0},
        {6, 2, 1, 0},
        {6, 1, 1, 0},
    };
    for (const Case& k : cases) {
        // The braces widen the uint8_t fields to int; streamed as they are, they would print as
        // characters.
        SCOPED_TRACE(testing::Message()
                     << int{k.level} << " " << int{k.drivesPerSpan} << "x" << int{k.spans});
        EXPECT_EQ(AdpAlIInLogCp::redundantBlocks(k.level, S, k.drivesPerSpan, k.spans), k.blocks);
    }
}

// A batch of events or a virtual-drive list that counts more than its
// buffer holds is a failed read of it: the report ends there.
TEST_F(AllInOneRun, OvercountedListsEndTheReport) {
    // The virtual-drive list is read before the event log, so its failure ends the report earlier.
    // The same checks hold for both, since neither run may reach the second event or the terminal
    // log.
    for (uint32_t opcode : {kDcmdCtrlGetEvents, kDcmdLdGetList}) {
        SCOPED_TRACE(opcode);
        sim::HostState s = fixture();
        sim::Fault f;
        f.kind = sim::FaultKind::Overcount;
        f.controller = 0;
        f.opcode = opcode;
        f.value = 1000;
        f.remaining = sim::Fault::kAlways;
        s.addFault(f);
        save(s);
        auto r = tool({"-AdpAlILog", "-a0"});
        // The firmware itself reported success here, so the exit code is the general 1 and not a
        // firmware status, as the 3 in FailedReads is.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out.find(":Event 2\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Online History"), std::string::npos) << r.out;
    }
}

}  // namespace
