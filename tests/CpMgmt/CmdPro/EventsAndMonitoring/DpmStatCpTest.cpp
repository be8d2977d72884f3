// The drive performance monitor's statistics as runs of the tool on the
// simulated host: each display form for a named drive or every drive, a
// drive that is not there, the clears and their failures, and the time
// stamps of the longest commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/EventsAndMonitoring/DpmStatCp.h"
#include "ctrl/CbxOpcodes.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

// Formats with printf rules so that the expected tables can state column widths directly. Text
// beyond 511 characters would be cut off, so longer tables are joined from several calls.
template <class... A>
std::string dpmText(const char* format, A... args) {
    char line[512];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

// The configuration lines of the default controller's monitor.
const std::string kConfig =
    "Drive Performance Monitor Configuration for 0\nPerformance Monitor: OFF\nMax commands for averaging: 32\n"
    "Max latency commands to save: 10\n\n";
const std::string kRaHeader =
    "Requested data: Running Average Drive Statistics\n\n"
    "Enclosure   Slot                           Queue      Xfer       Resp\n"
    "Device ID | Number | Device Id |  IOPs  |  Depth  |   Rate    |  Time\n"
    "          |        |           |        |         |   (MB/s)  |  (ms)\n\n";

// Enclosure 252 is fixed and the slot is also used as the device ID, which holds for the drives
// these tests name.
std::string driveLines(int slot) {
    return dpmText("Enclosure Device ID: %d\nSlot Number: %d\nDevice Id: %d\n", 252, slot, slot);
}

// Each column is left-aligned and padded on its own, and the rate has one more blank after its
// twelve places. The arguments are the values as shown, after any conversion from the raw
// counters.
std::string raRow(int slot, int iops, int depth, double mbs, double ms) {
    return dpmText("%-12d", 252) + dpmText("%-9d", slot) + dpmText("%-11d", slot) + dpmText("%-9d", iops) +
           dpmText("%-10d", depth) + dpmText("%-12.4f ", mbs) + dpmText("%-10.4f", ms) + " \n";
}

class DpmStatRun : public vxtest::InProcessToolRunTest {};

TEST_F(DpmStatRun, RunningAveragesOfOneDriveOrOfEvery) {
    installPreset("default", [](sim::ControllerModel& m) {
        m.dpmTickRate = 2000;
        // The first four counters are I/O rate, transfer rate, response time in ticks, and queue
        // depth. 2048 / 1024 gives 2.0, and 5000 ticks at 2000 per second give 2500 ms. The table
        // prints the depth before the rate, not in storage order.
        m.drives[1].statCounters = {120, 2048, 5000, 4};
        m.drives[6].statCounters = {7, 512, 0, 1};
    });
    vxtest::ToolRun r = run({"-DpmStat", "-Dsply", "-Ra", "-PhysDrv[252:1]", "-a0"});
    EXPECT_EQ(r.out, clearLine() + kConfig + kRaHeader + raRow(1, 120, 4, 2.0, 2500.0) + exitLine(0));

    r = run({"-DpmStat", "-Dsply", "-Ra", "-PhysDrv[?:1]", "-a0"});
    EXPECT_EQ(r.out, clearLine() + kConfig + kRaHeader + raRow(1, 120, 4, 2.0, 2500.0) + exitLine(0))
        << "the only enclosure";

    r = run({"-DpmStat", "-Dsply", "-Ra", "-a0"});
    std::string rows;
    // Drives without counters still get a row, filled with zeros, so the list has all eight slots.
    for (int slot = 0; slot < 8; ++slot)
        rows += slot == 1   ? raRow(1, 120, 4, 2.0, 2500.0)
                : slot == 6 ? raRow(6, 7, 1, 0.5, 0.0)
                            : raRow(slot, 0, 0, 0.0, 0.0);
    EXPECT_EQ(r.out, clearLine() + kConfig + kRaHeader + rows + exitLine(0)) << "in enclosure and slot order";

    // A tick rate of 0 shows no time rather than dividing by it.
    model().dpmTickRate = 0;
    // The model was changed in place, so the counters from above are still there and just the time
    // drops to 0.
    r = run({"-DpmStat", "-Dsply", "-Ra", "-PhysDrv[252:1]", "-a0"});
    EXPECT_EQ(r.out, clearLine() + kConfig + kRaHeader + raRow(1, 120, 4, 2.0, 0.0) + exitLine(0));
}

TEST_F(DpmStatRun, ExtendedCountersShowAnUnknownCountAsHashes) {
    installPreset("default", [](sim::ControllerModel& m) {
        // Positions 4 to 6 are sectors read, written and written with FUA, 7 to 9 the matching
        // commands, and 10 the flushes. 4294967295, the highest 32-bit value, stands for an
        // unknown count and prints as hashes.
        m.drives[0].statCounters = {0, 0, 0, 0, 1000, 2000, 30, 4294967295u, 50, 6, 7};
    });
    const vxtest::ToolRun r = run({"-DpmStat", "-Dsply", "-Ext", "-PhysDrv[252:0]", "-a0"});
    const std::string table =
        "  Sectors                                      Commands\n"
        "-------------------------------------------------------------------------------\n"
        "Read        Write       Write-FUA      Read        Write       Write-FUA  Flush \n"
        "------------------------------------------------------------------------------- \n" +
        dpmText("%-12llu%-12llu%-15llu", 1000ull, 2000ull, 30ull) + dpmText("%-12s", "########") +
        dpmText("%-12d", 50) + dpmText("%-12d", 6) + dpmText("%-10d\n", 7) + "\n";
    EXPECT_EQ(r.out, clearLine() + kConfig + driveLines(0) + table + exitLine(0));
}

TEST_F(DpmStatRun, TheHistogramEndsWithTheOpenBin) {
    installPreset("default",
                  [](sim::ControllerModel& m) { m.drives[2].statHistogram = std::vector<uint32_t>(38, 3); });
    const vxtest::ToolRun r = run({"-DpmStat", "-Dsply", "-Hist", "-PhysDrv[252:2]", "-a0"});
    const std::string dashes = "------------------------------------------  \n";
    std::string rows;
    // The steps grow tenfold: bins 1 to 10 go up by 1, then by 10 to 100, by 100 to 1000 and by
    // 1000 to 9000. Bin 12 is therefore 30 and bin 36 is 9000.
    const int bounds[] = {1,   2,   3,   4,    5,    6,    7,    8,    9,    10,   20,   30,
                          40,  50,  60,  70,   80,   90,   100,  200,  300,  400,  500,  600,
                          700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    for (int bin = 1; bin <= 36; ++bin)
        rows += dpmText("%-4d     ", bin) + dpmText(" %-10d   ", bounds[bin - 1]) + "       3\n";
    // Bins 37 and 38 share the bound 10000; the plus sign marks the last as open-ended. Their
    // padding differs from the other rows, so they can't be part of the loop.
    rows += dpmText("%-4d     ", 37) + dpmText(" %d  %-6s", 10000, " ") + "       3\n";
    rows += dpmText("%-4d     ", 38) + dpmText(" %d+ %-6s", 10000, " ") + "       3\n";
    EXPECT_EQ(r.out, clearLine() + kConfig + driveLines(2) + "\n" + dashes +
                         "Bin       Respose Time (ms)   IO Count \n" + dashes + rows + dashes + "\n\n\n" +
                         exitLine(0));
}

TEST_F(DpmStatRun, LongestCommandsShowTheirResponseTimes) {
    installPreset("default", [](sim::ControllerModel& m) { m.drives[3].statLongest = {500000}; });
    const vxtest::ToolRun r = run({"-DpmStat", "-Dsply", "-Lct", "-PhysDrv[252:3]", "-a0"});
    const std::string heading =
        "                    Resp \nDate    |   Time  | Time(ms) | CDB/ATA Task File(hex)\n"
        "-----------------------------------------------------------------------------\n\n";
    std::string cdb;
    for (int i = 0; i < 16; ++i) cdb += "00 ";
    std::string empty;
    // Nine empty rows follow the one recorded command, as the table is filled up to the 10 entries
    // the configuration names.
    for (int i = 0; i < 9; ++i) empty += dpmText("%-9d%-9d", 0, 0) + dpmText(" %-10.4f", 0.0) + cdb + "\n";
    const size_t first = r.out.find(heading);
    // Must stop here when the heading is absent, because the positions below are computed from it.
    ASSERT_NE(first, std::string::npos) << r.out;
    const size_t row = first + heading.size();
    const size_t rowEnd = r.out.find('\n', row);
    // Date and time fill the first 19 characters and are not compared. The 12 after them are the
    // response time, 500000 / 1000 = 500.0, and the first digit of the CDB, which shows that the
    // dump starts right after the column.
    EXPECT_EQ(r.out.substr(row + 19, 12), dpmText(" %-10.4f", 500.0) + cdb.substr(0, 1))
        << "after date and time";
    EXPECT_EQ(r.out.substr(rowEnd + 1), empty + "\n" + exitLine(0));
}

TEST_F(DpmStatRun, TimeStampsSinceTheEpochOrTheStart) {
    struct Case {
        uint32_t stamp;
        const char* text;
    };
    // Below the 0xFF top byte a stamp is a date from the start of 2000: 366 days pass the whole
    // leap year and reach 01-01-01. With that top byte, the low 24 bits print as a span with the
    // days first: 3600 seconds are 0:1:0.
    const Case cases[] = {
        {86400, "00-01-02,00:00:00 "},
        {59, "00-01-01,00:00:59 "},
        {(31 + 28) * 86400, "00-02-29,00:00:00 "},  // 2000 is a leap year
        {366 * 86400 + 3661, "01-01-01,01:01:01 "},
        {0xFF000000u | 3600, "0:1:0 "},
        {0xFF000000u | 40 * 86400, "40:0:0 "},
    };
    for (const Case& c : cases) EXPECT_EQ(DpmStatCp::formatTimestamp(c.stamp), c.text) << c.stamp;
}

TEST_F(DpmStatRun, ADriveThatIsNotThereEndsWell) {
    installPreset("default");
    vxtest::ToolRun r = run({"-DpmStat", "-Dsply", "-Ext", "-PhysDrv[252:20]", "-a0"});
    // The configuration comes before the drive is looked up, and a drive that isn't found leaves
    // the exit code at 0.
    EXPECT_EQ(r.out, clearLine() + kConfig +
                         "Adapter 0: Device at Enclosure - 252, Slot - 20 is not found.\n" + exitLine(0));
    // This command takes one drive; a list of two is refused while parsing.
    r = run({"-DpmStat", "-Dsply", "-Ext", "-PhysDrv[252:1,252:2]", "-a0"});
    EXPECT_NE(r.out.find("Failed to parse command. Use -h option for usage.\n"), std::string::npos) << r.out;
}

TEST_F(DpmStatRun, ClearsEachKindOnTheController) {
    installPreset("default", [](sim::ControllerModel& m) {
        m.drives[0].statCounters = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        m.drives[0].statHistogram = {1, 2};
        m.drives[0].statLongest = {9};
    });
    struct Case {
        const char* kind;
        uint32_t mask;
        const char* done;
    };
    // The order matters: the preset is installed once, so each clear works on what the earlier
    // ones left. -Ra runs before -Ext, which lets the check in the loop see the extended counters
    // still in place.
    const Case cases[] = {
        {"-Lct", 2, "Successfully cleared DPM Logest command statistics\n"},
        {"-Hist", 4, "Successfully cleared DPM Histogram\n"},
        {"-Ra", 8, "Successfully cleared DPM Running average statistics\n"},
        {"-Ext", 16, "Successfully cleared DPM Extended drive statistics\n"},
    };
    for (const Case& c : cases) {
        const vxtest::ToolRun r = run({"-DpmStat", "-Clear", c.kind, "-a0"});
        EXPECT_EQ(r.out, clearLine() + c.done + exitLine(0)) << c.kind;
        // Exactly one request per run, with the kind's bit as its second word, so no clear touches
        // another kind.
        EXPECT_EQ(sent(kDcmdDpmSetConfig), (std::vector<std::array<uint32_t, 3>>{{2, c.mask, 0}})) << c.kind;
        if (c.mask == 8) {
            // The running averages are the first four of the eleven counters; the seven extended
            // ones must survive.
            EXPECT_EQ(model().drives[0].statCounters,
                      (std::vector<uint32_t>{0, 0, 0, 0, 5, 6, 7, 8, 9, 10, 11}));
        }
    }
    EXPECT_TRUE(model().drives[0].statLongest.empty());
    EXPECT_TRUE(model().drives[0].statHistogram.empty());
    EXPECT_EQ(model().drives[0].statCounters, std::vector<uint32_t>(11, 0));

    failOnce(kDcmdDpmSetConfig, 0x2D);
    const vxtest::ToolRun r = run({"-DpmStat", "-Clear", "-Hist", "-a0"});
    // Searching backwards from position 0 makes this a test of how the output begins; the text
    // after the message is not compared.
    EXPECT_EQ(r.out.rfind(clearLine() + "failed to Clear HIST", 0), 0u) << r.out;
    // The firmware's status becomes the exit code unchanged.
    EXPECT_EQ(r.exitCode, 0x2Du);
}

}  // namespace
