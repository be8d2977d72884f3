// The host SSD cache command (OY) in-process on the simulated `library`
// host, whose storage library is given a host cache driver and devices
// through the typed model: what each run prints, its exit code, and what it
// leaves configured.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/model/SimEntityKinds.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

using sim::HostDeviceModel;
using sim::HostDeviceRole;

// One failed name is enough for this code: "-AddCdev c1:zz:c2" adds c1 and c2 and still exits with
// 1, because zz is unknown.
constexpr uint32_t kQsxFailed = 1;
// 2097152 blocks of 512 bytes.
constexpr uint64_t kOneGiB = 2097152;

// The helpers are public: the cases' fixtures call them.
class QsxRun : public vxtest::InProcessToolRunTest {
public:
    // cache() reads entry 0, so the cache pushed here has to be the first in the list. No device
    // is added, so a test that needs one adds it itself and the ids begin at 0.
    void SetUp() override {
        installPreset("library");
        host().hostCaches.push_back(sim::newEntity<sim::HostCacheModel>());
    }
    sim::HostCacheModel& cache() { return host().hostCaches.at(0); }
    // The id is the position in the host's list, so the order of the calls decides both the id and
    // the node name. Finish with the returned reference before adding another device, because
    // growing the list may move its elements.
    HostDeviceModel& addDevice(HostDeviceRole role, const std::string& scsiId, bool configured = false) {
        HostDeviceModel d = sim::newEntity<HostDeviceModel>();
        d.id = static_cast<uint16_t>(host().hostDevices.size());
        d.role = static_cast<uint8_t>(role);
        d.scsiId = scsiId;
        // Ids start at 0 and letters at b, so the first three devices become /dev/sdb, /dev/sdc
        // and /dev/sdd, the names the list tests expect. Id 24 reaches z, the last letter this can
        // give.
        d.node = "/dev/sd" + std::string(1, static_cast<char>('b' + d.id));
        d.blocks = kOneGiB;
        d.configured = configured;
        host().hostDevices.push_back(d);
        return host().hostDevices.back();
    }
    // The match is exact, case included, which QsxListRun needs for its "SSD-A" and "ssd-a". An id
    // that was not added throws, so a mistyped fixture ends the test instead of changing some
    // other device.
    HostDeviceModel& device(const std::string& scsiId) {
        for (HostDeviceModel& d : host().hostDevices)
            if (d.scsiId == scsiId) return d;
        throw std::runtime_error("no device " + scsiId);
    }
    // The storage library answers packet `type`/`command` with `status`.
    void failPacket(uint8_t type, uint8_t command, uint32_t status) {
        sim::Fault f;
        f.kind = sim::FaultKind::LibraryStatus;
        // The type goes into the high byte and the command into the low one: type 11 with command
        // 6 gives 0x0B06.
        f.opcode = static_cast<uint32_t>(type) << 8 | command;
        f.error = status;
        // The fault must outlast the first packet: a run over "c1:c2" is expected to meet it for
        // both names and print two internal errors.
        f.remaining = sim::Fault::kAlways;
        host().addFault(f);
    }
    void expectRun(std::vector<std::string> words, const std::string& printed, uint32_t exitCode) {
        std::string line;
        for (const std::string& w : words) line += w + " ";
        SCOPED_TRACE(line);
        std::vector<std::string> argv = {"-OY"};
        argv.insert(argv.end(), words.begin(), words.end());
        auto r = run(std::move(argv));
        // Comparing the entire output also catches extra text, so a run that should end at its
        // first name fails here if it goes on to the second.
        EXPECT_EQ(r.out, clearLine() + printed + exitLine(exitCode));
        EXPECT_EQ(r.exitCode, exitCode);
    }
};

std::string added(const std::string& name) { return "\n Device \"" + name + "\" added successfully. \n"; }
std::string removed(const std::string& name) { return "\n Device \"" + name + "\" removed successfully. \n"; }
std::string notValid(const std::string& name) { return "\n Device \"" + name + "\" is not valid. \n"; }
std::string hasData(const std::string& name) {
    return "\n Cache device \"" + name +
           "\" has filesystem / MBR / LVM / root / swap. \n All the data in the cache device will be permanently "
           "erased. \n Use 'force' option, if you still want to proceed. \n";
}
// Unlike hasData(), this message names no device, so one constant serves, and the text cannot show
// which name of a list was refused.
const std::string kForeign =
    "\n Identified foreign cache device. \n All the data in the cache device will be permanently erased. \n Use "
    "'force' option, if you still want to proceed. \n";
const std::string kNotLoaded = "\n Orbisync driver not loaded. \n";
const std::string kInternal = "\n Internal Error. \n";

// Every status of an add or a remove, each with its message; those that end
// the command leave the later names untried.
TEST_F(QsxRun, StatusesOfAddAndRemove) {
    struct Case {
        const char* name;
        // Runs after SetUp() and before the command, which lets a row start from the shared
        // devices and then alter one device or a limit.
        std::function<void(QsxRun&)> setup;
        std::vector<std::string> words;
        std::string printed;
        uint32_t exitCode;
    };
    // c0 starts configured, c1 and c2 do not, so -AddCdev has two names it can take and -RemCdev
    // has one.
    auto cacheDevices = [](QsxRun& t) {
        t.addDevice(HostDeviceRole::Cache, "c0", true);
        t.addDevice(HostDeviceRole::Cache, "c1");
        t.addDevice(HostDeviceRole::Cache, "c2");
    };
    // With c0 the one configured cache device and v0 a configured drive, removing c0 is refused,
    // while v0 and v1 give the remove and the add a candidate each.
    auto withVds = [cacheDevices](QsxRun& t) {
        cacheDevices(t);
        t.addDevice(HostDeviceRole::Vd, "v0", true);
        t.addDevice(HostDeviceRole::Vd, "v1");
    };
    const Case cases[] = {
        {"cache devices added, an unknown name in between",
         cacheDevices,
         {"-AddCdev", "c1:zz:c2"},
         added("c1") + notValid("zz") + added("c2"),
         kQsxFailed},
        {"cache device already configured",
         cacheDevices,
         {"-AddCdev", "c0"},
         "\n Device \"c0\" is already configured. \n",
         kQsxFailed},
        {"cache device the driver does not take",
         [cacheDevices](QsxRun& t) {
             cacheDevices(t);
             // c1 is in the host's list but the driver rejects it, which prints the same message
             // as the unknown name zz. The command goes on to c2.
             t.device("c1").valid = false;
         },
         {"-AddCdev", "c1:c2"},
         notValid("c1") + added("c2"),
         kQsxFailed},
        {"cache device limit ends the command",
         [cacheDevices](QsxRun& t) {
             cacheDevices(t);
             // c0 is configured already and fills the limit of 1, so c1 is refused. One message
             // for two names shows that c2 was not tried.
             t.cache().maxCacheDevices = 1;
         },
         {"-AddCdev", "c1:c2"},
         "\n Maximum cache device limit or cache capacity reached. \n",
         kQsxFailed},
        {"another status is an internal error, and the next name is tried",
         [cacheDevices](QsxRun& t) {
             cacheDevices(t);
             t.failPacket(11, 6, 0x1234);
         },
         {"-AddCdev", "c1:c2"},
         kInternal + kInternal,
         kQsxFailed},
        {"no driver",
         [](QsxRun& t) { t.cache().driver = static_cast<uint8_t>(sim::HostCacheDriver::Absent); },
         {"-AddCdev", "c1"},
         kNotLoaded,
         kQsxFailed},
        {"cache device removed", cacheDevices, {"-RemCdev", "c0"}, removed("c0"), 0},
        {"cache device not configured",
         cacheDevices,
         {"-RemCdev", "c1"},
         "\n Device c1 not configured. \n",
         kQsxFailed},
        {"last cache device while virtual drives are configured",
         withVds,
         {"-RemCdev", "c0:c0"},
         "\n VDs configured, unable to remove cache device \"c0\". \n Remove all VDs before removing the last "
         "cache device. \n",
         kQsxFailed},
        {"virtual drive added", withVds, {"-AddVd", "v1"}, added("v1"), 0},
        {"virtual drive without a cache device",
         [](QsxRun& t) { t.addDevice(HostDeviceRole::Vd, "v1"); },
         {"-AddVd", "v1:v1"},
         "\n No cache device configured. Configure cache device before configuring VD. \n",
         kQsxFailed},
        {"virtual drive limit",
         [withVds](QsxRun& t) {
             withVds(t);
             // v0 already holds the one place, so v1 meets the limit although a cache device is
             // configured.
             t.cache().maxVirtualDrives = 1;
         },
         {"-AddVd", "v1"},
         "\n Maximum VD limit reached. \n",
         kQsxFailed},
        {"busy virtual drive",
         [withVds](QsxRun& t) {
             withVds(t);
             t.device("v0").busy = true;
         },
         {"-RemVd", "v0"},
         "\n Device v0 Busy. \n",
         kQsxFailed},
        {"virtual drive removed", withVds, {"-RemVd", "v0"}, removed("v0"), 0},
        {"virtual drive not configured, when removing",
         withVds,
         {"-RemVd", "v1"},
         "\n Device v1 not configured. \n",
         kQsxFailed},
        {"the same status when adding is an internal error",
         [withVds](QsxRun& t) {
             withVds(t);
             // The model would accept v1, so the status has to be forced on the packet. The same
             // status means "not configured" to a remove, but an add has no such reading and falls
             // back to the internal error.
             t.failPacket(11, 8, 0x6007);
         },
         {"-AddVd", "v1"},
         kInternal,
         kQsxFailed},
        {"virtual drive brought online",
         [withVds](QsxRun& t) {
             withVds(t);
             // withVds leaves v0 configured, which -OnlineVd requires; the last row shows the
             // refusal for v1, which is not.
             t.device("v0").state = static_cast<uint8_t>(sim::HostDeviceState::Offline);
         },
         {"-OnlineVd", "v0"},
         "\n Device \"v0\" Onlined successfully. \n",
         0},
        {"a virtual drive that is not configured cannot be brought online",
         withVds,
         {"-OnlineVd", "v1"},
         "\n Device v1 not configured. \n",
         kQsxFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has called SetUp() once before the test body. Calling it again for each
        // row discards what the row before left behind, such as added devices, a lowered limit or
        // an absent driver.
        SetUp();
        c.setup(*this);
        expectRun(c.words, c.printed, c.exitCode);
    }
}

// The four runs share one host, with no SetUp() between them, and their order matters: a virtual
// drive is refused while no cache device is configured, and a drive must be configured before it
// can be brought online.
TEST_F(QsxRun, ChangesStayInTheModel) {
    addDevice(HostDeviceRole::Cache, "c0");
    addDevice(HostDeviceRole::Vd, "v0");
    // The last device in the list is the v0 added just above. It starts offline so that the Online
    // state checked later has to come from one of the runs.
    host().hostDevices.back().state = static_cast<uint8_t>(sim::HostDeviceState::Offline);
    expectRun({"-AddCdev", "c0"}, added("c0"), 0);
    expectRun({"-AddVd", "v0"}, added("v0"), 0);
    expectRun({"-OnlineVd", "v0"}, "\n Device \"v0\" Onlined successfully. \n", 0);
    EXPECT_TRUE(device("c0").configured);
    EXPECT_TRUE(device("v0").configured);
    EXPECT_EQ(device("v0").state, static_cast<uint8_t>(sim::HostDeviceState::Online));
    // One clear releases both the cache device and the drive, whereas -RemCdev refuses to take the
    // last cache device while a drive is configured.
    expectRun({"-QuickstackOHCLConfiguration"}, "\n Clear configuration succeeded. \n", 0);
    EXPECT_FALSE(device("c0").configured);
    EXPECT_FALSE(device("v0").configured);
}

// Any data bit of a cache device, alone or beside others, needs -force; a
// foreign cache device too; other bits do not stop the add.
TEST_F(QsxRun, ContentFlagsOfACacheDevice) {
    struct Case {
        uint32_t content;
        bool force;
        std::string printed;
    };
    // 0x1E spans the data bits 0x2, 0x4, 0x8 and 0x10, and 0x20 marks a foreign device. 0x50 is
    // 0x10 with 0x40 and is refused for the first, as 0x40 alone is accepted. 0x24 is 0x20 with
    // 0x4 and gets the data message, so data is reported ahead of foreign.
    const Case cases[] = {
        {0x4, false, hasData("c0")},  {0x4, true, added("c0")},     {0x6, false, hasData("c0")},
        {0x18, false, hasData("c0")}, {0x50, false, hasData("c0")}, {0x24, false, hasData("c0")},
        {0x20, false, kForeign},      {0x20, true, added("c0")},    {0x1E, true, added("c0")},
        {0x1, false, added("c0")},    {0x40, false, added("c0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.content) + (c.force ? " with -force" : ""));
        SetUp();
        addDevice(HostDeviceRole::Cache, "c0").content = c.content;
        // The expected text decides the other expectations: anything but the success message means
        // exit code 1, a device left unconfigured and content left as it was.
        const bool refused = c.printed != added("c0");
        std::vector<std::string> words = {"-AddCdev", "c0"};
        if (c.force) words.push_back("-force");
        expectRun(words, c.printed, refused ? kQsxFailed : 0);
        EXPECT_EQ(device("c0").configured, !refused);
        // What an add goes ahead with is erased.
        EXPECT_EQ(device("c0").content, refused ? c.content : 0u);
    }
}

// Adds two cache devices whose ids differ in case alone, one configured and one not, and a
// configured virtual drive. The order of adding fixes their nodes as sdb, sdc and sdd, which the
// expected texts contain.
class QsxListRun : public QsxRun {
protected:
    void SetUp() override {
        QsxRun::SetUp();
        HostDeviceModel& a = addDevice(HostDeviceRole::Cache, "SSD-A", true);
        a.vendor = "ATA";
        a.model = "Fast SSD";
        a.label = "sg1";
        a.path = "/dev/disk/by-id/a";
        HostDeviceModel& b = addDevice(HostDeviceRole::Cache, "ssd-a");
        b.vendor = "ATA";
        b.model = "Slow SSD";
        b.label = "sg2";
        b.path = "/dev/disk/by-id/b";
        // A size other than that of SSD-A lets a display that mixes up the two ids, or counts this
        // unconfigured device, show itself.
        b.blocks = 3 * kOneGiB;
        b.state = static_cast<uint8_t>(sim::HostDeviceState::ReadyForOnline);
        // 1024 blocks of 512 bytes make 512 KB, so the capacity is printed in a unit below GB.
        addDevice(HostDeviceRole::Vd, "vd-0", true).blocks = 1024;
    }
};

// The text stops at the state because the rest depends on the request: the full list puts a
// "Configured" line before the mapped path, and the filtered lists leave it out.
const std::string kDeviceA =
    "\n Vendor: ATA\n Model: Fast SSD\n Device Node: /dev/sdb [sg1]\n SCSI ID: SSD-A\n Capacity: 1.0 GB\n Device "
    "state: Online\n";
const std::string kDeviceB =
    "\n Vendor: ATA\n Model: Slow SSD\n Device Node: /dev/sdc [sg2]\n SCSI ID: ssd-a\n Capacity: 3.0 GB\n Device "
    "state: Ready For Online\n";

TEST_F(QsxListRun, CacheDeviceListsAllConfiguredAndUnconfigured) {
    expectRun({"-CdevList"},
              kDeviceA + " Configured: YES\n Mapped Path: /dev/disk/by-id/a\n" + kDeviceB +
                  " Configured: NO\n Mapped Path: /dev/disk/by-id/b\n",
              0);
    expectRun({"-CdevList", "-Configured"}, kDeviceA + " Mapped Path: /dev/disk/by-id/a\n", 0);
    // SCSI ids compare exactly: "ssd-a" is not the configured "SSD-A".
    expectRun({"-CdevList", "-Unconfigured"}, kDeviceB + " Mapped Path: /dev/disk/by-id/b\n", 0);
    // vd-0 was given no vendor, model, label or path. Their captions are printed all the same,
    // with empty brackets after the node.
    expectRun({"-VdList", "-Configured"},
              "\n Vendor: \n Model: \n Device Node: /dev/sdd []\n SCSI ID: vd-0\n Capacity: 512 KB\n Device "
              "state: Online\n Mapped Path: \n",
              0);
    // The one virtual drive is configured, so nothing matches. An empty list prints no message and
    // counts as success.
    expectRun({"-VdList", "-Unconfigured"}, "", 0);
}

TEST_F(QsxListRun, ConfigurationAndStatistics) {
    cache().name = "group7";
    cache().versionMajor = 2;
    cache().versionMinor = 3;
    // 4096 blocks of 512 bytes are 2097152 bytes, shown as 2.0 MB.
    cache().usedBlocks = 4096;
    // This is more than 32 bits hold: a counter cut to that width would print 705032704.
    cache().reads = 5000000000;
    cache().writes = 7;
    cache().hits = 8;
    cache().misses = 9;
    expectRun(
        {"-ConfigInfo"},
        "\n Orbisync Version Number             : 2.3\n Name of the Cache Group            : group7\n Number "
        "of configured VDs           : 1\n Number of configured Cache Devices : 1\n",
        0);
    // SSD-A alone is configured, so the count is 1 and the total 1.0 GB, without the 3.0 GB of
    // ssd-a. Queue depth, line size and window size are not set by the test and come from the
    // model's defaults.
    expectRun(
        {"-PerfStats"},
        "\n Name of the Cache Group : group7\n Number of VDs           : 1\n Number of Cache Devices : 1\n "
        "Queue Depth             : 32\n Total Cache Size        : 1.0 GB\n Cache Size in use       : 2.0 MB\n "
        "Cache Line Size         : 128 blocks\n Cache Window Size       : 2048 blocks\n Number of reads     "
        "    : 5000000000\n Number of writes        : 7\n Number of Cache Hits    : 8\n Number of Cache "
        "Misses  : 9\n",
        0);
}

// Without a configured cache group the configured-only requests have
// nothing to show and succeed; the full list still shows every device.
TEST_F(QsxRun, WithoutACacheGroup) {
    // addDevice() leaves a device unconfigured unless told otherwise, and that is what keeps the
    // cache group from existing here.
    addDevice(HostDeviceRole::Cache, "c0").vendor = "V";
    for (const char* word : {"-ConfigInfo", "-PerfStats"}) expectRun({word}, "", 0);
    expectRun({"-CdevList", "-Configured"}, "", 0);
    expectRun(
        {"-CdevList"},
        "\n Vendor: V\n Model: \n Device Node: /dev/sdb []\n SCSI ID: c0\n Capacity: 1.0 GB\n Device state: "
        "Online\n Configured: NO\n Mapped Path: \n",
        0);
}

TEST_F(QsxRun, DriverThatCannotBeReached) {
    addDevice(HostDeviceRole::Cache, "c0", true);
    cache().driver = static_cast<uint8_t>(sim::HostCacheDriver::Unreachable);
    expectRun({"-ConfigInfo"}, kNotLoaded, kQsxFailed);
    // Only the configuration query reads that status as the driver's absence.
    SetUp();
    addDevice(HostDeviceRole::Cache, "c0", true);
    failPacket(11, 1, 0x800A);
    expectRun({"-CdevList"}, kInternal, kQsxFailed);
    // The fault on command 1 is still in force, because failPacket() sets no end to it. This one
    // gives command 3 a status other than 0x800A, which -ConfigInfo reports as an internal error.
    failPacket(11, 3, 0x9999);
    expectRun({"-ConfigInfo"}, kInternal, kQsxFailed);
}

// Lines the grammar refuses before any parser runs, and the card index
// that the parser refuses rather than cut to another card: nothing is sent.
TEST_F(QsxRun, RefusedCommandLines) {
    const std::string spaces(43, ' ');
    struct Case {
        std::vector<std::string> words;
        std::string printed;
    };
    // The first four rows begin with a bare carriage return instead of clearLine(), so this test
    // cannot go through expectRun(). "-a0" is reported as "-a", without its number. In eight bits
    // 300 would turn into 44, the kind of other card the parser must not reach.
    const Case cases[] = {
        {{"-ZephcardInfo"}, "\rInvalid input at or near token -ZephcardInfo" + spaces + "\n"},
        {{"-ZephcardInfo", "-Force"}, "\rInvalid input at or near token -Force" + spaces + "\n"},
        {{"-ZephcardInfo", "-i"}, "\rInvalid input at or near token -i" + spaces + "\n"},
        {{"-CdevList", "-a0"}, "\rInvalid input at or near token -a" + spaces + "\n"},
        {{"-ZephcardInfo", "-i300"}, clearLine() + "Failed to parse command. Use -h option for usage.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {"-OY"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        SCOPED_TRACE(argv.back());
        auto r = run(argv);
        EXPECT_EQ(r.out, c.printed + exitLine(kQsxFailed));
        EXPECT_EQ(r.exitCode, kQsxFailed);
        // Exit code 1 could also come from a command that was sent and then failed; the empty
        // packet log rules that out.
        EXPECT_TRUE(sim::SimLibrary::instance().packets().empty());
    }
}

}  // namespace
