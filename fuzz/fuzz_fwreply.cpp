// The firmware replies the product parses: a command line runs on the
// simulated host, and the reply of one firmware command (or pass-through
// page) is the fuzzer's bytes. The reply reaches the product as any other:
// through the driver path, the list cache and the RAID model, into the
// report decoders of the command processors.
//
// The input: byte 0 picks the row of kRows (a byte past the table does
// nothing), byte 1 the call of the row's command that gets the bytes (0
// every call, N only the N-th), the rest the bytes. The host SSD cache and
// the flash cards answer through the storage library: their rows name a
// packet (type << 8 | command), and the bytes go over its data area. The built-in handler
// answers first, so the status, the state it changes and the bytes past the
// input are the simulated firmware's own; the input is laid over the reply
// from its first byte.
//
// What must hold for every reply: the run ends (libFuzzer's timeout), no
// sanitizer report, and a bounded amount of output.
//
// Seeds come from real runs: VXFUZZ_WRITE_SEEDS=DIR build/fuzz/fuzz/fuzz_fwreply
// writes each row's longest reply as the built-in firmware gives it to
// DIR/<row name> (fuzz/corpus/fuzz_fwreply holds them) and says which rows
// never saw their command. VXFUZZ_SHOW=1 prints what a run showed.
//
// A new command family adds a row: its name, the command (or pass-through
// key, or storage-library packet) whose reply it parses, a command line that sends it, and the fixture
// lines (as for `vxsim add`/`set`) the preset needs for the command to be
// sent. Rows are only ever appended: the seeds name their row by index.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ctrl/BzUt2Commands.h"
#include "ctrl/CbxOpcodes.h"
#include "fuzz/FuzzSupport.h"
#include "sim/SimHost.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimPresets.h"
#include "sim/os/SimLibrary.h"
#include "sim/passthrough/SimPassThrough.h"

namespace {

using sim::PtKey;
using sim::PtProtocol;
using sim::PtTarget;

struct ReplyRow {
    const char* name;
    uint32_t opcode;  // the firmware command, when `passThrough` is false
    bool passThrough;
    PtKey key;  // the pass-through command and page, when `passThrough`
    const char* commandLine;
    std::vector<const char*> fixture;  // "set|add KIND [REF] FIELD=VALUE..." on `default`
    bool library = false;              // `opcode` is a storage-library packet
};

constexpr PtKey kNoKey{PtTarget::Drive, PtProtocol::Scsi, 0};

ReplyRow dcmd(const char* name, uint32_t opcode, const char* line, std::vector<const char*> fixture = {}) {
    return {name, opcode, false, kNoKey, line, std::move(fixture)};
}
ReplyRow pt(const char* name, PtKey key, const char* line, std::vector<const char*> fixture = {}) {
    return {name, 0, true, key, line, std::move(fixture)};
}
ReplyRow lib(const char* name, uint8_t type, uint8_t command, const char* line,
             std::vector<const char*> fixture) {
    return {name, static_cast<uint32_t>(type) << 8 | command, false, kNoKey, line, std::move(fixture), true};
}

std::vector<const char*> snapshotFixture() {
    return {"set controller 0 cap.snapshot=on",
            "set vd 0 snapshots=on snapshot.repository=1 snapshot.space=2048000",
            "set vd 1 whole-size=on",
            "add snapshot vd=0 name=hourly time=1000",
            "add snapshot vd=0 name=daily time=5000 used=1200",
            "add view vd=0 snapshot.time=1000 name=morning blocks=20480"};
}

// A cache group with a cache device, a free SSD and a virtual drive to
// cache, and one flash card among the library's controllers.
std::vector<const char*> hostCacheFixture() {
    return {"add lib-controller id=12 pci.device=0x7e", "add hostcache name=group0",
            "add hostdev role=cache scsi-id=ssd0 node=/dev/sdb blocks=2097152 configured=on",
            "add hostdev role=cache scsi-id=ssd1 node=/dev/sdc blocks=2097152",
            "add hostdev role=vd scsi-id=vd0 node=/dev/sdd blocks=4194304 configured=on"};
}

const std::vector<ReplyRow>& rows() {
    using namespace sim::ptcmd;
    static const std::vector<ReplyRow> table = {
        dcmd("ctrl-info", kDcmdCtrlGetInfo, "-AdpAllInfo -a0"),
        dcmd("pd-list", kDcmdPdGetList, "-PDList -a0"),
        dcmd("pd-query-list", kDcmdPdQueryList, "-PDGetNum -a0"),
        dcmd("pd-info", kDcmdPdGetInfo, "-PDInfo -PhysDrv [252:1] -a0"),
        dcmd("pd-info-summary", kDcmdPdGetInfo, "-ShowSummary -a0"),
        dcmd("ld-list", kDcmdLdGetList, "-LDInfo -Lall -a0"),
        dcmd("ld-info", kDcmdLdGetInfo, "-LDInfo -Lall -a0"),
        dcmd("ld-list-properties", kDcmdLdGetList, "-LDGetProp -Cache -Lall -a0"),
        dcmd("encl-list", kDcmdEnclGetList, "-EncInfo -a0"),
        dcmd("cfg-read", kDcmdCfgRead, "-CfgDsply -a0"),
        dcmd("cfg-read-ldadd", kDcmdCfgRead, "-CfgLdAdd -r0[252:5,252:6] -a0"),
        dcmd("cfg-read-freespace", kDcmdCfgRead, "-CfgFreeSpaceinfo -a0"),
        dcmd("events", kDcmdCtrlGetEvents, "-AdpEventLog -GetEvents -f ev.log -a0",
             {"add event code=0x71 arg-type=pd-lba arg.pd=4 arg.slot=4 arg.lba=123456",
              "add event code=0x51 arg-type=ld-state arg.ld=1 arg.previous=3 arg.new=2",
              "add event code=0x20 arg-type=str arg.text=hello",
              "add event code=0x3f arg-type=ld-strip arg.ld=0 arg.strip=77",
              "add event code=0x60 arg-type=pd-lba-lba arg.pd=2 arg.lba=4294967301"}),
        dcmd("event-log-info", kDcmdCtrlGetEventLogInfo, "-AdpEventLog -GetEventLogInfo -a0"),
        pt("ses-config", {PtTarget::Enclosure, PtProtocol::Scsi, kReceiveDiagnosticResults, 0x01},
           "-EncStatus -a0"),
        pt("ses-status", {PtTarget::Enclosure, PtProtocol::Scsi, kReceiveDiagnosticResults, 0x02},
           "-EncStatus -a0"),
        pt("ses-config-encinfo", {PtTarget::Enclosure, PtProtocol::Scsi, kReceiveDiagnosticResults, 0x01},
           "-EncInfo -a0"),
        pt("ses-status-encinfo", {PtTarget::Enclosure, PtProtocol::Scsi, kReceiveDiagnosticResults, 0x02},
           "-EncInfo -a0"),
        dcmd("terminal-log", kDcmdCtrlReadTerminalLog, "-FwTermLog -Dsply -a0",
             {"set controller 0 termlog=boot%0Aline%20two%0Athree"}),
        dcmd("bbu-status", kDcmdBbuGetStatus, "-AdpBbuCmd -a0"),
        dcmd("pd-progress", kDcmdPdGetProgress, "-PDRbld -ShowProg -PhysDrv [252:5] -a0",
             {"set drive 5 op=rebuild"}),
        dcmd("ld-progress", kDcmdLdGetProgress, "-LDCC -ShowProg -L1 -a0", {"set vd 1 cc=on"}),
        dcmd("foreign", kDcmdCfgGetForeign, "-CfgForeign -Dsply -a0",
             {"set drive 5 foreign=on foreign.config=1", "set drive 6 foreign=on foreign.config=2"}),
        dcmd("phy-table", kDcmdPhyGetTable, "-PhyInfo -phy0 -a0"),
        dcmd("preserved-cache", kDcmdLdGetPreservedCacheList, "-GetPreservedCacheList -a0",
             {"set vd 1 state=offline preserved-cache=on"}),
        dcmd("alilog-events", kDcmdCtrlGetEvents, "-AdpAlILog -a0",
             {"add event code=0x71 arg-type=pd-lba arg.pd=4 arg.slot=4 arg.lba=123456"}),
        // Snapshots: vd 0 keeps its snapshots in vd 1, with one snapshot and its view.
        dcmd("snapshot-mapping", kDcmdLdGetSnapshotMapping, "-Snapshot -Info -L0 -a0", snapshotFixture()),
        dcmd("view-info", kDcmdLdGetViewInfo, "-Snapshot -Info -L0 -a0", snapshotFixture()),
        dcmd("repository-info", kDcmdLdGetRepositoryInfo, "-Snapshot -Info -L0 -a0", snapshotFixture()),
        dcmd("repository-mapping", kDcmdLdGetRepositoryMapping, "-Snapshot -Info -L1 -a0", snapshotFixture()),
        dcmd("repository-space", kDcmdLdGetRepositorySpace, "-Snapshot -Info -L1 -a0", snapshotFixture()),
        dcmd("view-info-views", kDcmdLdGetViewInfo, "-Snapshot -GetViewInfo -a0", snapshotFixture()),
        dcmd("repository-info-views", kDcmdLdGetRepositoryInfo, "-Snapshot -GetViewInfo -a0",
             snapshotFixture()),
        // The host SSD cache and the flash cards, through the storage library.
        lib("hostcache-cdev-list", kBzUt2TypeController, kQsxCmdListCacheDevices, "-OY -CdevList",
            hostCacheFixture()),
        lib("hostcache-vd-list", kBzUt2TypeController, kQsxCmdListVirtualDrives, "-OY -VdList",
            hostCacheFixture()),
        lib("hostcache-config-info", kBzUt2TypeController, kQsxCmdConfigInfo, "-OY -ConfigInfo",
            hostCacheFixture()),
        lib("hostcache-perf-stats", kBzUt2TypeController, kQsxCmdPerfStats, "-OY -PerfStats",
            hostCacheFixture()),
        lib("hostcache-add-cdev-list", kBzUt2TypeController, kQsxCmdListCacheDevices, "-OY -AddCdev ssd1",
            hostCacheFixture()),
        lib("lib-controller-list", kBzUt2TypeGeneral, kBzUt2CmdControllerList, "-OY -ZephcardInfo -iALL",
            hostCacheFixture()),
        lib("lib-controller-info", kBzUt2TypeControllerInfo, kBzUt2CmdControllerInfo,
            "-OY -ZephcardInfo -iALL", hostCacheFixture()),
        lib("flash-card-status", kBzUt2TypeFlashCard, kBzUt2CmdCardStatus, "-OY -ZephcardInfo -iALL",
            hostCacheFixture()),
    };
    return table;
}

std::vector<std::string> words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The row's host: `default` with its fixture lines.
sim::HostState hostOf(const ReplyRow& row) {
    sim::HostState host;
    if (!sim::SimPresets::build(sim::SimPresets::kDefault, host))
        vxfuzz::violated("the default preset builds");
    for (const char* line : row.fixture) {
        std::vector<std::string> w = words(line);
        const sim::EntityKind* kind = w.size() >= 2 ? sim::SimEntityKinds::find(w[1]) : nullptr;
        if (kind == nullptr) vxfuzz::violated("a fixture line names a kind", line);
        std::string ref;
        size_t first = 2;
        if (w.size() > 2 && w[2].find('=') == std::string::npos) ref = w[first++];
        const std::vector<std::string> assignments(w.begin() + static_cast<std::ptrdiff_t>(first), w.end());
        std::string why, added;
        const bool ok = w[0] == "set" ? kind->set(host, ref, assignments, true, why)
                                      : kind->add(host, ref, assignments, added, why);
        if (!ok) vxfuzz::violated("a fixture line applies", std::string(line) + ": " + why);
    }
    return host;
}

// What the handlers below lay over the reply, and which call gets it.
std::vector<uint8_t> g_bytes;
uint32_t g_onlyCall = 0;
uint32_t g_calls = 0;
uint32_t g_opcode = 0;
// Seed writing: the longest reply the built-in handler gave (a list is
// often asked first for its size, then whole).
bool g_recording = false;
std::vector<uint8_t> g_recorded;

void overlay(uint8_t* data, uint32_t length) {
    ++g_calls;
    if (g_recording) {
        if (length > g_recorded.size()) g_recorded.assign(data, data + length);
        return;
    }
    if (g_bytes.empty() || (g_onlyCall != 0 && g_calls != g_onlyCall)) return;
    std::memcpy(data, g_bytes.data(), std::min<size_t>(length, g_bytes.size()));
}

uint8_t fuzzedCommand(sim::FwRequest& request) {
    const uint8_t status = sim::SimFirmware::builtIn(g_opcode)(request);
    if (status == sim::kFwOk) overlay(request.data, request.length);
    return status;
}

uint8_t fuzzedPassThrough(sim::FwPassThrough& request) {
    const PtKey key = sim::SimPassThrough::keyOf(request);
    sim::FwPassThroughHandler builtIn = sim::SimPassThrough::findHandler(key, nullptr);
    if (builtIn == nullptr)
        builtIn = sim::SimPassThrough::findHandler(
            PtKey{key.target, key.protocol, key.opcode, sim::kPtAnyPage}, nullptr);
    if (builtIn == nullptr) return sim::kFwNoDevice;
    const uint8_t status = builtIn(request);
    if (status == sim::kFwOk) overlay(request.data, request.length);
    return status;
}

void fuzzedLibraryAnswer(uint32_t opcode, uint8_t* data, uint32_t dataSize) {
    if (opcode == g_opcode) overlay(data, dataSize);
}

// Runs the row's command line with its reply handled above.
uint32_t runRow(const ReplyRow& row, const sim::HostState& host) {
    g_calls = 0;
    vxfuzz::freshProcessState(host);
    sim::SimHost& simHost = sim::SimHost::instance();
    if (row.library) {
        g_opcode = row.opcode;
        simHost.library().setAnswerHook(fuzzedLibraryAnswer);
    } else if (row.passThrough) {
        simHost.passThroughOverrides().set(row.key, fuzzedPassThrough);
    } else {
        g_opcode = row.opcode;
        const sim::FwNeeds needs =
            sim::SimFirmware::needsEventLog(row.opcode, nullptr) ? sim::FwNeeds::ModelAndEventLog
            : sim::SimFirmware::logsEvents(row.opcode, nullptr)  ? sim::FwNeeds::ModelAndNewEvents
                                                                 : sim::FwNeeds::Model;
        simHost.firmwareOverrides().set(row.opcode, fuzzedCommand, needs);
    }
    return vxfuzz::runOnInstalledHost(words(row.commandLine));
}

const std::vector<sim::HostState>& hosts() {
    static const std::vector<sim::HostState> built = [] {
        std::vector<sim::HostState> all;
        for (const ReplyRow& row : rows()) all.push_back(hostOf(row));
        return all;
    }();
    return built;
}

void writeSeeds(const std::string& dir) {
    g_recording = true;
    int missing = 0;
    for (size_t i = 0; i < rows().size(); ++i) {
        const ReplyRow& row = rows()[i];
        g_recorded.clear();
        runRow(row, hosts()[i]);
        if (g_recorded.empty()) {
            std::fprintf(stderr, "row %s: its command was never answered\n", row.name);
            ++missing;
            continue;
        }
        while (g_recorded.size() > 1 && g_recorded.back() == 0) g_recorded.pop_back();
        std::ofstream out(dir + "/" + row.name, std::ios::binary | std::ios::trunc);
        const uint8_t head[2] = {static_cast<uint8_t>(i), 0};
        out.write(reinterpret_cast<const char*>(head), sizeof head);
        out.write(reinterpret_cast<const char*>(g_recorded.data()),
                  static_cast<std::streamsize>(std::min<size_t>(g_recorded.size(), 4094)));
    }
    std::exit(missing == 0 ? 0 : 1);
}

// More than any report of the default host prints: a reply that makes a
// command print without end shows here before the timeout.
constexpr size_t kMaxOutput = 8u << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vxfuzz::restoreSupportedIds();
    vxfuzz::captureConsole();
    if (const char* dir = std::getenv("VXFUZZ_WRITE_SEEDS")) {
        char* absolute = realpath(dir, nullptr);
        if (absolute == nullptr) vxfuzz::violated("the seed directory exists", dir);
        const std::string target = absolute;
        std::free(absolute);
        vxfuzz::InTempDir inTemp;
        writeSeeds(target);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || data[0] >= rows().size()) return 0;
    vxfuzz::InTempDir inTemp;
    const ReplyRow& row = rows()[data[0]];
    g_onlyCall = data[1];
    g_bytes.assign(data + 2, data + size);
    const uint32_t result = runRow(row, hosts()[data[0]]);
    const std::string shown = vxfuzz::consoleText();
    // VXFUZZ_SHOW=1 shows what a run printed (reading a crash input).
    static const bool show = std::getenv("VXFUZZ_SHOW") != nullptr;
    if (show) std::fprintf(stderr, "[%s] calls=%u result=%u\n%s\n", row.name, g_calls, result, shown.c_str());
    VX_FUZZ_CHECK(shown.size() < kMaxOutput,
                  std::string(row.name) + ": " + std::to_string(shown.size()) + " bytes");
    return 0;
}
