/*
 * Lets many runs of the tool share one process while each starts from a clean state.
 * captureConsole is called once to redirect output; then freshProcessState resets the program, the
 * simulated host and the captured text, and runOnInstalledHost calls the tool's main function. The
 * file helpers work on the current directory, so they belong inside an InTempDir. Failures end in
 * violated, which aborts.
 */
#include "fuzz/FuzzSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/ProgramState.h"
#include "app/VexaroMain.h"
#include "core/LogFiles.h"
#include "core/VxPrint.h"
#include "ctrl/ControllerMgmt.h"
#include "ctrl/WindowsControllerMgmt.h"
#include "sim/SimHost.h"
#include "sim/os/SimConsole.h"

namespace vxfuzz {

namespace {

constexpr const char* kStdoutFile = "stdout.capture";

std::string g_dir;
std::string g_startDir;
std::string g_printed;
// Stays open beside the duplicate on standard output; -1 until captureConsole runs.
int g_stdoutFd = -1;
bool g_capturing = false;

void removeTree() {
    if (g_dir.empty()) return;
    if (g_stdoutFd >= 0) close(g_stdoutFd);
    DIR* d = opendir(g_dir.c_str());
    if (d) {
        while (dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                unlink((g_dir + "/" + e->d_name).c_str());
        }
        closedir(d);
    }
    rmdir(g_dir.c_str());
}

void sink(const char* data, size_t size, void*) { g_printed.append(data, size); }

std::string readWhole(int fd) {
    std::string text;
    char buf[65536];
    // Reading moves the descriptor's offset, so a caller that goes on writing through it must seek
    // back to the end.
    if (lseek(fd, 0, SEEK_SET) < 0) return text;
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    return text;
}

}  // namespace

const std::string& tempDir() {
    if (!g_dir.empty()) return g_dir;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) violated("the starting directory is known");
    // Recorded before the directory is made, because InTempDir's destructor and violated both
    // return here.
    g_startDir = cwd;
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vxfuzz.XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) violated("a private temporary directory", tmpl);
    g_dir = buf.data();
    // Registered once, since later calls return early with g_dir already set.
    std::atexit(removeTree);
    return g_dir;
}

InTempDir::InTempDir() {
    if (chdir(tempDir().c_str()) != 0) violated("the temporary directory is current", g_dir);
}

InTempDir::~InTempDir() {
    if (chdir(g_startDir.c_str()) != 0) violated("the starting directory is current again", g_startDir);
}

void captureConsole() {
    // Tells freshProcessState to set the sink again after its program reset.
    g_capturing = true;
    g_printed.reserve(1 << 20);
    OsVxPrint::getInstance()->setConsoleSink(&sink, nullptr);
    // Text still buffered must go to the old standard output before dup2 points the descriptor at
    // the capture file.
    std::fflush(stdout);
    g_stdoutFd = open((tempDir() + "/" + kStdoutFile).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (g_stdoutFd < 0 || dup2(g_stdoutFd, STDOUT_FILENO) < 0) violated("standard output captured");
}

void clearConsole() {
    g_printed.clear();
    // Flushing first keeps pending stdio text from landing in the file after the truncation. The
    // seek is needed because ftruncate leaves the offset alone, and the next write would otherwise
    // leave a gap of zero bytes.
    std::fflush(stdout);
    if (ftruncate(STDOUT_FILENO, 0) != 0 || lseek(STDOUT_FILENO, 0, SEEK_SET) < 0)
        violated("standard output capture reset");
}

std::string consoleText() {
    std::fflush(stdout);
    std::string text = g_printed + readWhole(STDOUT_FILENO);
    lseek(STDOUT_FILENO, 0, SEEK_END);
    return text;
}

std::vector<std::pair<std::string, std::string>> writtenFiles() {
    std::vector<std::pair<std::string, std::string>> files;
    DIR* d = opendir(".");
    if (!d) return files;
    while (dirent* e = readdir(d)) {
        // Skips just "." and ".."; other names that start with a dot are kept.
        if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2]))) continue;
        if (!std::strcmp(e->d_name, kStdoutFile)) continue;
        int fd = open(e->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) files.emplace_back(e->d_name, readWhole(fd));
        close(fd);
    }
    closedir(d);
    return files;
}

void removeWrittenFiles() {
    DIR* d = opendir(".");
    if (!d) return;
    // Names are gathered first and unlinked after the scan, so the directory does not change while
    // readdir walks it.
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2]))) continue;
        if (std::strcmp(e->d_name, kStdoutFile)) names.emplace_back(e->d_name);
    }
    closedir(d);
    for (const auto& n : names) unlink(n.c_str());
}

void restoreSupportedIds() {
    // The ids are copied once, on the first call, and serve every later restoration. That call
    // must therefore come before a run has made the list go away.
    static const std::vector<std::pair<uint32_t, uint32_t>> ids = [] {
        WindowsControllerMgmt::getInstance(255);
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
        if (ArrayList<VxVendorDeviceId*>* list = ControllerMgmt::getSupportedIds())
            for (uint8_t i = 0; i < list->getCount(); ++i)
                pairs.emplace_back(list->get(i)->vendorId, list->get(i)->deviceId);
        return pairs;
    }();
    // A list that still exists is left alone, so its ids are not added a second time.
    if (ControllerMgmt::getSupportedIds()) return;
    ArrayList<VxVendorDeviceId*> list(4);
    for (auto [vendor, device] : ids) list.add(new VxVendorDeviceId(vendor, device));
    ControllerMgmt::addSupportedIds(&list);
}

void freshProcessState(const sim::HostState& host) {
    // What the last run made goes, as at a process's start: its controllers
    // and the storage library's provider (which holds the library the last
    // host loaded and initialized) among them. The console stays captured.
    resetProgramState();
    if (g_capturing) OsVxPrint::getInstance()->setConsoleSink(&sink, nullptr);
    restoreSupportedIds();
    sim::SimHost& simHost = sim::SimHost::instance();
    simHost.reset();
    simHost.install(host);
    OsVxPrint::getInstance()->reset();
    resetLogFiles();
    sim::SimConsole::instance().reset();
    sim::SimConsole::instance().setFeedOnly(true);  // no key ever comes: the pager never waits
    // These two come last so that files written or text printed during the resets above are
    // dropped as well.
    removeWrittenFiles();
    clearConsole();
}

uint32_t runTool(const sim::HostState& host, const std::vector<std::string>& words) {
    freshProcessState(host);
    return runOnInstalledHost(words);
}

uint32_t runOnInstalledHost(const std::vector<std::string>& words) {
    // The tool takes writable char pointers, so it gets copies and the caller's words stay
    // unchanged. The vector must not grow once argv points into its strings.
    std::vector<std::string> copies = words;
    std::vector<char*> argv;
    static char program[] = "vexaro";
    argv.push_back(program);
    for (auto& w : copies) argv.push_back(w.data());
    argv.push_back(nullptr);
    // The count includes the program name but not the closing null: two words give 3.
    return vexaroMain(static_cast<int>(copies.size() + 1), argv.data());
}

void violated(const char* what, const std::string& detail) {
    // The path is empty until tempDir has run. A failed chdir is ignored so that the report below
    // still gets printed.
    if (!g_startDir.empty() && chdir(g_startDir.c_str()) != 0) {}
    std::fprintf(stderr, "\n*** fuzz property violated: %s\n%s\n", what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace vxfuzz
