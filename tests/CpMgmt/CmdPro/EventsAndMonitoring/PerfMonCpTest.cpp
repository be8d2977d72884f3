// The controller's performance monitor as runs of the tool on the simulated
// host: start and stop with their intervals, the refusals of the command
// line, the unsupported controller, and the results file as the controller's
// collection lays it out (nothing collected, virtual drives' cache counts,
// SSD cache volumes, appended runs, a failed fetch, counts the results do not
// hold).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/os/SimClock.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

// The tests set performance counters in the simulated controller's model, run the tool's start,
// stop and get-results forms, and compare the commands sent and the results file. The expected
// file is put together by helpers that format the same counter lists the model was given, so a
// count in the wrong place shows as a text difference. The tool appends to the results file, so
// tests that expect a single block remove the file first. Lengths of the fetches are taken from
// the host's trace, and faults stand for a failing command or for counts that do not fit the
// results.
const char kNotSupported[] = "Performance Monitor is not supported\n";
const char kParseFailed[] = "Failed to parse command. Use -h option for usage.\n";
const char kResults[] = "perf.csv";

class PerfMonRun : public vxtest::InProcessToolRunTest {
protected:
    // The plain preset has no monitor, so tests that need one start here. The optional change runs
    // after the flag is set; an empty function is tested for first, since calling it would throw.
    void supported(const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        installPreset("default", [&](sim::ControllerModel& m) {
            m.perfMonitorSupported = true;
            if (change) change(m);
        });
    }
    vxtest::ToolRun getResults() { return run({"-PerfMon", "-GetResults", "-f", kResults, "-a0"}); }
    // Data lengths come from the trace because sent() yields mailbox words alone. There is one
    // element per fetch, in order, so comparing the list also checks how many fetches were made.
    std::vector<uint32_t> resultLengths() const {
        std::vector<uint32_t> out;
        for (const sim::TraceRecord& t : sim::SimHost::instance().trace())
            if (t.opcode == kDcmdCtrlGetPerfMonResults) out.push_back(t.dataLength);
        return out;
    }
};

// Running numbers give each counter its own value: perfCounting(100, 29) is 100 to 128, and two
// swapped columns would differ.
std::vector<uint32_t> perfCounting(uint32_t from, size_t n) {
    std::vector<uint32_t> v;
    for (size_t i = 0; i < n; ++i) v.push_back(from + static_cast<uint32_t>(i));
    return v;
}

// The file's texts, as the results layout defines them.
template <class... A>
std::string perfLine(const char* format, A... args) {
    char line[1024];
    // Arguments go to snprintf unchecked, so callers must match their types to the format:
    // uint32_t for %u, and a cast to int32_t for %d. Text over 1023 characters would be cut.
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

// The list needs seven values, and the file does not print them in list order: the unused cache,
// m[4], comes before the read-ahead SSC, m[3]. With {40, 65, 512, 128, 100, 28, 7} the four size
// lines read 512, 100, 128, 28.
std::string cacheHeader(uint32_t period, const std::vector<uint32_t>& m) {
    // m: dirty, used, read-ahead cache, read-ahead SSC, unused cache, unused SSC, flush
    return "CACHE METRICS\n" + perfLine(",Collection Period (sec),%u\n", period) +
           perfLine(",Avg Dirty Cache (pct cache size),%u\n", m[0]) +
           perfLine(",Avg Cache Used (pct cache size),%u\n", m[1]) +
           perfLine(",Read Ahead Cache (MB),%u\n", m[2]) +
           perfLine(",Unused Read Ahead Cache (MB),%u\n", m[4]) +
           perfLine(",Read Ahead SSC (MB),%u\n", m[3]) + perfLine(",Unused Read Ahead SSC (MB),%u\n", m[5]) +
           perfLine(",Flush Block Time (ms),%u\n", m[6]);
}

// Prints c[at] to c[at + 5], so the list must reach that far; there is no bounds check.
std::string perfSix(const char* label, const std::vector<uint32_t>& c, size_t at) {
    return std::string(label) +
           perfLine(",%u,%u,%u,%u,%u,%u\n", c[at], c[at + 1], c[at + 2], c[at + 3], c[at + 4], c[at + 5]);
}

// The 24 counts are four rows of six. For counts 1 to 24, the cache reads are 1 to 6 and the SSC
// writes 19 to 24.
std::string ldCacheEntry(uint32_t target, const std::vector<uint32_t>& c) {
    return perfLine(",Target LD,%u\n", target) + ",,,Histogram,Size\n" +
           ",,,Range,<=512Bytes,<=4KB,<=16KB,<=64KB,<=256KB,>256KB\n" + perfSix(",,,Cache Read Count", c, 0) +
           perfSix(",,,Cache Write Count", c, 6) + perfSix(",,,SSC Read Count", c, 12) +
           perfSix(",,,SSC Write Count", c, 18);
}

// Takes 28 values: six single figures at 0 to 5, eleven read-access counts at 6 to 16 and eleven
// write-access counts at 17 to 27. All but s[2] are printed as signed numbers.
std::string sscEntry(uint32_t target, const std::vector<uint32_t>& s) {
    // The text ends with the three commas that open the next row, so the counts can be added
    // straight after it. The uneven spaces between the labels are part of the expected text.
    const std::string range =
        ",,,Range,No accesses,<=100,<=500,<=1K,<=5K,<=10K,<=50K,<=100K, <=500K, <=1M, >1Million\n,,,";
    std::string out =
        perfLine(",Target ID,%u\n", target) +
        perfLine(",Number of SSC windows currently allocated for LD,%d\n", static_cast<int32_t>(s[0])) +
        perfLine(",Number of new SSCD windows allocated for LD in this collection period,%d\n",
                 static_cast<int32_t>(s[1])) +
        perfLine(",Number of cache lines in use,%u\n", s[2]) +
        perfLine(", Number of windows with numCacheLines in use,%d\n", static_cast<int32_t>(s[3])) +
        perfLine(", Number of reads,%d\n", static_cast<int32_t>(s[4])) +
        perfLine(", Number of writes,%d\n", static_cast<int32_t>(s[5])) + ",,,Histogram,Read Access\n" +
        range;
    for (size_t i = 0; i < 11; ++i) out += perfLine(" ,%d", static_cast<int32_t>(s[6 + i]));
    out += "\n,,,Histogram,Write Access\n" + range;
    for (size_t i = 0; i < 11; ++i) out += perfLine(" ,%d", static_cast<int32_t>(s[17 + i]));
    return out + "\n";
}

// io: idle, MB read, MB written, read sizes, write sizes, read randomness, write randomness.
std::string ldEntry(uint32_t target, const std::vector<uint32_t>& io) {
    // One row joins six size counts and seven randomness counts that lie apart in the list. With
    // io running from 100 to 128, the Read Count row takes 103 to 108 and then 115 to 121.
    auto row = [&](const char* label, size_t sizes, size_t random) {
        std::string out = perfLine(",,,%s", label);
        for (size_t i = 0; i < 6; ++i) out += perfLine(",%u", io[sizes + i]);
        for (size_t i = 0; i < 7; ++i) out += perfLine(",%u", io[random + i]);
        return out + "\n";
    };
    return perfLine(",Target LD,%u\n", target) + perfLine(",,,Idle Time (sec),%u\n", io[0]) +
           perfLine(",,,Read MB,%u\n", io[1]) + perfLine(",,,Write MB,%u\n", io[2]) +
           ",,,Histogram,Size,,,,,,Randomness\n" +
           ",,,Range,<=512Bytes,<=4KB,<=16KB,<=64KB,<=256KB,>256KB,Sequential,<=64K,<=512K,<=16M,<=256MB,<=1GB,"
           ">1GB\n" +
           row("Read Count", 3, 15) + row("Write Count", 9, 22);
}

// With nothing to report, this line stands in place of the whole section, including its collection
// period.
const std::string kNoCache = "CACHE METRICS,None to Report\n";
const std::string kNoLds = "LD OVERALL METRICS,None to Report\n";
// Closes each block, so appended runs stay apart in the file.
const std::string kEnd = "\n\n\n";

TEST_F(PerfMonRun, StartAndStopSendTheirIntervals) {
    supported();
    struct Case {
        std::vector<std::string> words;
        uint32_t mailbox0;
    };
    // Without -Interval a start sends 5. A stop sends 0, which cannot be mistaken for a start
    // because an interval of 0 is refused below.
    const Case cases[] = {
        {{"-PerfMon", "-Start", "-a0"}, 5},
        {{"-PerfMon", "-Start", "-Interval", "1", "-a0"}, 1},
        {{"-PerfMon", "-Start", "-Interval", "1440", "-a0"}, 1440},
        {{"-PerfMon", "-Stop", "-a0"}, 0},
    };
    for (const Case& c : cases) {
        const vxtest::ToolRun r = run(c.words);
        EXPECT_EQ(r.out, clearLine() + exitLine(0)) << c.mailbox0;
        // Comparing the whole list means exactly one command per run, with the other two mailbox
        // words zero.
        EXPECT_EQ(sent(kDcmdCtrlStartStopPerfMon),
                  (std::vector<std::array<uint32_t, 3>>{{c.mailbox0, 0, 0}}));
    }
    EXPECT_FALSE(model().perfMonRunning);
    // The stop ended the collection but left the interval of the last start in place.
    EXPECT_EQ(model().perfMonInterval, 1440);

    // 0 and 1441 lie just outside the range 1 to 1440. 65537 would become 1 if it were cut to 16
    // bits before the range check.
    for (const char* interval : {"0", "1441", "65537"}) {
        const vxtest::ToolRun r = run({"-PerfMon", "-Start", "-Interval", interval, "-a0"});
        EXPECT_NE(r.out.find(kParseFailed), std::string::npos) << interval;
        EXPECT_NE(r.exitCode, 0u) << interval;
        EXPECT_TRUE(sent(kDcmdCtrlStartStopPerfMon).empty()) << interval;
    }
}

TEST_F(PerfMonRun, AFailedStopReportsTheStatus) {
    supported();
    // The status 0x2D is expected back unchanged as the exit code, 45.
    failOnce(kDcmdCtrlStartStopPerfMon, 0x2D);
    const vxtest::ToolRun r = run({"-PerfMon", "-Stop", "-a0"});
    EXPECT_NE(r.out.find("Adapter #0: Failed to Perform PerfMonCp Operation.\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.exitCode, 0x2Du);
}

TEST_F(PerfMonRun, AControllerWithoutTheMonitorRefusesEveryForm) {
    installPreset("default");
    const std::vector<std::vector<std::string>> forms = {
        {"-PerfMon", "-Start", "-a0"},
        {"-PerfMon", "-Stop", "-a0"},
        {"-PerfMon", "-GetResults", "-f", kResults, "-a0"},
    };
    for (const auto& words : forms) {
        const vxtest::ToolRun r = run(words);
        EXPECT_EQ(r.out, clearLine() + kNotSupported + exitLine(1)) << words[1];
        EXPECT_TRUE(sent(kDcmdCtrlStartStopPerfMon).empty());
        EXPECT_TRUE(sent(kDcmdCtrlGetPerfMonResults).empty());
    }
    EXPECT_FALSE(vxtest::fileExists(kResults)) << "no results file is opened";
}

// A collection reports once its first interval is over.
TEST_F(PerfMonRun, ARunningCollectionReportsItsLastCompleteInterval) {
    // Without virtual drives the results are just their fixed 48 bytes, and the file has no
    // entries to list.
    supported([](sim::ControllerModel& m) { m.virtualDrives.clear(); });
    ASSERT_EQ(run({"-PerfMon", "-Start", "-Interval", "2", "-a0"}).exitCode, 0u);
    // Fetching before the first interval is over succeeds and writes a block that says there is
    // nothing to report.
    ASSERT_EQ(getResults().exitCode, 0u);
    EXPECT_EQ(resultLengths(), std::vector<uint32_t>{48}) << "no virtual drives";
    // 120,000 ms is exactly the two minutes asked for, so the interval is complete without real
    // waiting.
    sim::SimClock::instance().advanceMs(120 * 1000);
    ASSERT_EQ(getResults().exitCode, 0u);
    ASSERT_EQ(run({"-PerfMon", "-Stop", "-a0"}).exitCode, 0u);
    // The format words change nothing.
    ASSERT_EQ(run({"-PerfMon", "-GetResults", "-Format", "CSV", "-f", kResults, "-a0"}).exitCode, 0u);
    const std::string collected = cacheHeader(120, std::vector<uint32_t>(7, 0)) + kNoLds + kEnd;
    // Three fetches give three blocks: an empty one, one after the interval, and the same one
    // again after the stop.
    EXPECT_EQ(vxtest::readTextFile(kResults), kNoCache + kNoLds + kEnd + collected + collected)
        << "each run appends its block; a stopped collection keeps its results";
}

TEST_F(PerfMonRun, TheResultsFileLaysOutEveryEntry) {
    const std::vector<uint32_t> metrics = {40, 65, 512, 128, 100, 28, 7};
    const std::vector<uint32_t> cache0 = perfCounting(1, 24), io0 = perfCounting(100, 29),
                                io1 = perfCounting(200, 29);
    std::vector<uint32_t> ssc = perfCounting(10, 28);
    // Printed as a signed number this is -1, in the line for the number of reads; the value below
    // it comes out as -2 at the end of the write-access row.
    ssc[4] = 4294967295u;   // a signed field
    ssc[27] = 4294967294u;  // the last write-access count
    struct Case {
        const char* what;
        bool cacheVolume;
        uint32_t length;
        std::string text;
    };
    // Each ordinary drive adds 224 bytes, a cache entry of 104 and an LD entry of 120, which makes
    // 496 for two. As a cache volume, drive 1 adds a 116-byte SSC entry instead, 388 in all, and
    // its io1 counts do not appear.
    const Case cases[] = {
        {"virtual drives", false, 48 + 2 * 224,
         cacheHeader(600, metrics) + ldCacheEntry(0, cache0) + ldCacheEntry(1, std::vector<uint32_t>(24, 0)) +
             "LD OVERALL METRICS\n" + ",Collection Period (sec),600\n" + ldEntry(0, io0) + ldEntry(1, io1) +
             kEnd},
        {"with a cache volume", true, 48 + 224 + 116,
         cacheHeader(600, metrics) + ldCacheEntry(0, cache0) + sscEntry(1, ssc) + "LD OVERALL METRICS\n" +
             ",Collection Period (sec),600\n" + ldEntry(0, io0) + kEnd},
    };
    for (const Case& c : cases) {
        supported([&](sim::ControllerModel& m) {
            // No start is run here; the period and counters are put straight into the model as a
            // finished collection.
            m.perfMonPeriod = 600;
            m.perfMonCache = metrics;
            m.virtualDrives[0].perfCache = cache0;
            m.virtualDrives[0].perfIo = io0;
            m.virtualDrives[1].perfIo = io1;
            m.virtualDrives[1].perfSsc = ssc;
            m.virtualDrives[1].ssdCache = c.cacheVolume;
        });
        // The tool appends, so the block of the previous case would otherwise stand before this
        // one.
        std::remove(kResults);
        const vxtest::ToolRun r = getResults();
        EXPECT_EQ(r.out, clearLine() + exitLine(0)) << c.what;
        EXPECT_EQ(resultLengths(), std::vector<uint32_t>{c.length}) << c.what;
        EXPECT_EQ(vxtest::readTextFile(kResults), c.text) << c.what;
    }
}

// Counts and lengths are the firmware's: only entries that lie wholly within
// the results are written.
TEST_F(PerfMonRun, CountsBeyondTheResultsWriteOnlyWholeEntries) {
    struct Case {
        const char* what;
        uint32_t offset;
        uint32_t value;
        std::string text;
    };
    const std::vector<uint32_t> zeros24(24, 0), zeros29(29, 0);
    const std::string ld = "LD OVERALL METRICS\n,Collection Period (sec),60\n" + ldEntry(0, zeros29) +
                           ldEntry(1, zeros29) + kEnd;
    // The true results are 496 bytes, with the LD part at 248, after 40 bytes and two cache
    // entries of 104. In the first case the low half of the word claims SSC entries and the high
    // half cache entries. 119 is one byte short of a 120-byte LD entry, so that section reports
    // nothing. 100000 points far past the end, yet the cache entries are still written.
    const Case cases[] = {
        // 9 SSC entries and 5 cache entries claimed, 2 cache entries held.
        {"cache counts", 36, 9u | 5u << 16,
         cacheHeader(60, std::vector<uint32_t>(7, 0)) + ldCacheEntry(0, zeros24) + ldCacheEntry(1, zeros24) +
             ld},
        {"a part length short of an entry", 40 + 2 * 104, 119,
         cacheHeader(60, std::vector<uint32_t>(7, 0)) + ldCacheEntry(0, zeros24) + ldCacheEntry(1, zeros24) +
             kNoLds + kEnd},
        {"a part beyond the results", 0, 100000,
         cacheHeader(60, std::vector<uint32_t>(7, 0)) + ldCacheEntry(0, zeros24) + ldCacheEntry(1, zeros24) +
             kNoLds + kEnd},
    };
    for (const Case& c : cases) {
        supported([](sim::ControllerModel& m) { m.perfMonPeriod = 60; });
        sim::Fault fault;
        // Unlike a failing status, this fault puts value at offset in a reply that otherwise
        // succeeds, which is why the exit code stays 0.
        fault.kind = sim::FaultKind::Overcount;
        fault.opcode = kDcmdCtrlGetPerfMonResults;
        fault.offset = c.offset;
        fault.value = c.value;
        host().addFault(fault);
        std::remove(kResults);
        EXPECT_EQ(getResults().exitCode, 0u) << c.what;
        EXPECT_EQ(vxtest::readTextFile(kResults), c.text) << c.what;
    }
}

TEST_F(PerfMonRun, AFailedFetchLeavesTheFileAsItWas) {
    supported();
    vxtest::writeFile(kResults, "earlier results\n");
    failOnce(kDcmdCtrlGetPerfMonResults, 0x2D);
    const vxtest::ToolRun r = getResults();
    EXPECT_NE(r.out.find("Adapter #0: Failed to Perform PerfMonCp Operation.\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.exitCode, 0x2Du);
    EXPECT_EQ(vxtest::readTextFile(kResults), "earlier results\n");
    // The failed run must also leave no temporary file beside the results.
    EXPECT_FALSE(vxtest::fileExists(std::string(kResults) + ".partial"));

    // A file that cannot be made: only the debug log tells.
    const vxtest::ToolRun missingDir = run({"-PerfMon", "-GetResults", "-f", "no/such/dir/p.csv", "-a0"});
    EXPECT_EQ(missingDir.out, clearLine() + exitLine(1));
    // The file is opened before anything is fetched, so a path that cannot be made costs no
    // results command.
    EXPECT_TRUE(sent(kDcmdCtrlGetPerfMonResults).empty());
}

}  // namespace
