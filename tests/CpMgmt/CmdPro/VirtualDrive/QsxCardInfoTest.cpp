// The flash-card information of the host SSD cache command (OY
// -ZephcardInfo) in-process on the simulated `library` host: library
// controllers 5, 9 and 12, of which 9 and 12 are flash cards, described
// through the typed model.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/model/SimEntityKinds.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

// Expected exit code of a failed run, both when the index names no card and when a packet fails.
constexpr uint32_t kCardRunFailed = 1;

// Builds a host with three library controllers, lets a test change one model through card(), runs
// the command through cards() and compares the captured output and exit code. The models must be
// changed before cards() is called, since the run reads them as they stand then.
class CardRun : public vxtest::InProcessToolRunTest {
protected:
    void SetUp() override {
        installPreset("library");
        // The id list and the models pushed below name the same controllers in the same order;
        // keep them in step when adding one.
        host().library.controllerIds = {5, 9, 12};
        for (uint32_t id : {5u, 9u, 12u}) {
            sim::LibControllerModel c = sim::newEntity<sim::LibControllerModel>();
            c.id = id;
            // The device ID is the only thing set here that tells 9 and 12 from 5, and the tests
            // expect just those two to be listed as cards.
            if (id != 5) c.deviceId = 0x7E;
            // Appends, so a second SetUp() in one test needs installPreset to leave this list
            // empty; otherwise each id would appear twice.
            host().libControllers.push_back(c);
        }
    }
    // Takes a controller id, not a card index: card(9) is the model that cards("0") prints. The
    // reference points into the vector, so it must not be used after the list grows or is rebuilt.
    sim::LibControllerModel& card(uint32_t id) {
        for (sim::LibControllerModel& c : host().libControllers)
            if (c.id == id) return c;
        // An id that is not in the list yields controller 5, so a mistyped id changes a controller
        // that is not listed as a card.
        return host().libControllers.front();
    }
    // The index is joined to the option as one word: "0" gives -i0, and "all" gives -iALL.
    vxtest::ToolRun cards(const std::string& which) {
        return run({"-OY", "-ZephcardInfo", which == "all" ? "-iALL" : "-i" + which});
    }
};

// The lines of `text` that begin with `prefix`.
std::vector<std::string> linesOf(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Text after the last newline still counts as a line; start then becomes size + 1, which
        // ends the loop.
        if (end == std::string::npos) end = text.size();
        // Near the end of the text compare() sees fewer characters than the prefix has, so a short
        // last line does not match. The line is kept without its newline but with its trailing
        // blanks, which the expected strings must therefore include.
        if (text.compare(start, prefix.size(), prefix) == 0) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Gives nearly every printed field a value of its own, so that a swapped or dropped field shows up
// in the comparison.
TEST_F(CardRun, OneCardsWholeBlock) {
    sim::LibControllerModel& c = card(9);
    c.product = "Flash A";
    c.serial = "S9";
    c.subVendorId = 0x1028;
    c.sasAddress = 0x5000000000000009;
    c.ports = 2;
    c.hostInterface = 0xA;  // PCI Express and SAS 3G: the lower one names it
    c.metadataMb = 256;
    c.alarm = true;
    c.coercion = 2;
    c.battery = false;
    c.nvram = true;
    c.appVersion = "2.1.0";
    c.appBuild = "Mar 3 2026";
    c.biosVersion = "6.0";
    c.nvdataVersion = "4.1";
    c.ncqDisabled = true;
    c.shieldSupported = true;
    c.lifeLeft = 87;
    c.cardStatus = 1;
    c.lifeCurve = 3;
    c.auxPower = 255;
    c.packageVersion = "12.3.0";
    // Only the first backend address is stored; with two ports the run prints it and the next one,
    // ending in 100 and 101.
    c.backendSasAddress = 0x5000000000000100;
    c.clusterEnabled = true;
    c.clusterActive = false;
    c.ssdGuard = true;
    c.ssdDiskCacheDisabled = true;
    c.securityCapable = true;
    auto r = cards("0");
    // The whole output is compared byte for byte, blanks before line ends included. The fields
    // shown as NA have no value set above.
    EXPECT_EQ(r.out, clearLine() +
                         "Zephcard Index #0 \n\n"
                         "==============================================================================\n\n"
                         "                General Properties:\n                ================\n"
                         "Controller ID         : 0x0009 \n"
                         "Product Name          : Flash A\n"
                         "Serial Number         : S9\n"
                         "Vendor ID             : 0x1000 \n"
                         "Sub-Vendor ID         : 0x1028 \n"
                         "Device ID             : 0x007e \n"
                         "SAS Address           : 5000000000000009 \n"
                         "Device Port Count     : 2 \n"
                         "Host Interface        : PCIE\n"
                         "Metadata Size         : 256 MB\n"
                         "Alarm Present         : Present\n"
                         "Cache Flush Interval  : NA\n"
                         "Coercion Mode         : Adaptive Coercion\n"
                         "BBU Present           : Absent\n"
                         "NVRAM Present         : Yes\n"
                         "NVRAM Size            : NA\n"
                         "BIOS Version          : 6.0\n"
                         "NVDATA Version        : 4.1\n"
                         "Native Command Queuing: Disabled\n"
                         "Flash Size            : NA\n"
                         "Shield State Supported: Yes\n\n\n"
                         "                Zephcard Properties: \n                ================\n"
                         "SSD Life Left    : 87 %\n"
                         "Controller Status: Warning\n"
                         "Life Curve Status: 3 \n"
                         "Auxiliary Power  : Not Supported\n"
                         "\n\n\n"
                         "                Firmware Properties: \n                ================\n"
                         "Firmware Package Version: 12.3.0\n"
                         "Firmware Version        : 2.1.0\n"
                         "Firmware Build Time     : Mar 3 2026\n"
                         "Backend SAS Address 0   : 5000000000000100 \n"
                         "Backend SAS Address 1   : 5000000000000101 \n"
                         "Cluster Enable          : Yes\n"
                         "Cluster Active          : No\n"
                         "SSD Gaurd               : Enabled\n"
                         "SSD Disk Cache Setting  : Disabled\n\n\n"
                         "                Drive Security Properties: \n                ================\n"
                         "Drive Security Capable  : Yes\n"
                         "\n" +
                         exitLine(0));
    EXPECT_EQ(r.exitCode, 0u);
}

// Cards are numbered among the flash cards, in the library's order.
TEST_F(CardRun, AllCardsOrOneByItsIndex) {
    // Controller 5 takes no index, so 9 is card 0 and 12, printed as 0x000c, is card 1.
    auto all = cards("all");
    EXPECT_EQ(all.exitCode, 0u);
    EXPECT_EQ(linesOf(all.out, "Zephcard Index #"),
              (std::vector<std::string>{"Zephcard Index #0 ", "Zephcard Index #1 "}));
    EXPECT_EQ(
        linesOf(all.out, "Controller ID"),
        (std::vector<std::string>{"Controller ID         : 0x0009 ", "Controller ID         : 0x000c "}));

    // A card picked by its index keeps the number it has in the full listing, rather than starting
    // again from 0.
    auto second = cards("1");
    EXPECT_EQ(second.exitCode, 0u);
    EXPECT_EQ(linesOf(second.out, "Zephcard Index #"), std::vector<std::string>{"Zephcard Index #1 "});
    EXPECT_EQ(linesOf(second.out, "Controller ID"),
              std::vector<std::string>{"Controller ID         : 0x000c "});

    // Two cards make 1 the last index, so 2 is the first one refused. The message has no newline
    // of its own before the exit line.
    auto beyond = cards("2");
    EXPECT_EQ(beyond.out, clearLine() + "No Zephcard at this index" + exitLine(kCardRunFailed));
    EXPECT_EQ(beyond.exitCode, kCardRunFailed);
}

// Values outside the named ones print as Unknown, and counts or texts at their extremes shorten
// the listing.
TEST_F(CardRun, FieldsAtTheirLimits) {
    sim::LibControllerModel& c = card(9);
    // More ports than the listing shows: the addresses stop at 16, numbered 0 to 15.
    c.ports = 20;
    // An empty version drops the build time line too, although appBuild is not touched here.
    c.appVersion.clear();
    c.coercion = 4;
    c.cardStatus = 7;
    c.auxPower = 0;
    // With no interface bit set there is no lowest one to name, hence UNKNOWN.
    c.hostInterface = 0;
    auto r = cards("0");
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(linesOf(r.out, "Backend SAS Address").size(), 16u);
    EXPECT_EQ(linesOf(r.out, "Backend SAS Address 15   : ").size(), 1u);
    EXPECT_TRUE(linesOf(r.out, "Firmware Version").empty());
    EXPECT_TRUE(linesOf(r.out, "Firmware Build Time").empty());
    EXPECT_EQ(linesOf(r.out, "Coercion Mode"), std::vector<std::string>{"Coercion Mode         : Unknown"});
    EXPECT_EQ(linesOf(r.out, "Controller Status"), std::vector<std::string>{"Controller Status: Unknown"});
    EXPECT_EQ(linesOf(r.out, "Auxiliary Power"), std::vector<std::string>{"Auxiliary Power  : Not Present"});
    EXPECT_EQ(linesOf(r.out, "Host Interface"), std::vector<std::string>{"Host Interface        : UNKNOWN"});
}

// A failed packet ends the command; what was printed stays.
TEST_F(CardRun, FailedPacketsEndTheListing) {
    sim::Fault f;
    f.kind = sim::FaultKind::LibraryStatus;
    f.opcode = 10 << 8 | 2;  // the card status
    f.error = 0x20;
    // Lets the first card's status through and fails the second's. The missing "Zephcard Index #1"
    // line shows that the status is read before anything of a card is printed.
    f.nth = 2;
    f.remaining = sim::Fault::kAlways;
    host().addFault(f);
    auto r = cards("all");
    EXPECT_EQ(r.exitCode, kCardRunFailed);
    EXPECT_EQ(linesOf(r.out, "Zephcard Index #"), std::vector<std::string>{"Zephcard Index #0 "});
    const std::string end =
        "Drive Security Capable  : No\n\n\n Internal Error. \n" + exitLine(kCardRunFailed);
    // Compares only the tail of the output. The min() keeps the offset from wrapping below zero
    // when the output is shorter than the expected end, where substr would throw instead of
    // letting the check report the difference.
    EXPECT_EQ(r.out.substr(r.out.size() - std::min(end.size(), r.out.size())), end);

    // Sets the host up again for a second case. The fault keeps its kind, error and remaining
    // count; only the opcode and nth change.
    SetUp();
    f.opcode = 1 << 8 | 0;  // the controller information
    // Fails from the first such packet on, so the run ends before any card line, even though index
    // 1 exists.
    f.nth = 0;
    host().addFault(f);
    r = cards("1");
    EXPECT_EQ(r.out, clearLine() + "\n Internal Error. \n" + exitLine(kCardRunFailed));
}

}  // namespace
