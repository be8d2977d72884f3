/*
 * Turns trace records into text lines, picks the file they go to, and appends them there. path()
 * chooses the file, with the environment variable ahead of the one beside the state file, and an
 * empty result means no trace; append() formats its record through line() and writes it. Nothing
 * is kept between calls: the file is opened and closed for each record.
 */
#include "sim/SimTraceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "sim/os/SimDriver.h"
#include "sim/SimHost.h"
#include "sim/SimPosix.h"

namespace sim {

namespace {

const char* frameName(const TraceRecord& r) {
    if (r.controlCode != 0) return "driver";
    switch (r.frameCommand) {
        case kFrameDcmd: return "dcmd";
        case kFrameLdScsi: return "ld-scsi";
        case kFramePdScsi: return "pd-scsi";
        case kFrameStp: return "stp";
        default: return "frame";
    }
}

}  // namespace

std::string SimTraceFile::besideStateFile() { return SimHost::stateFilePath() + kSuffix; }

// The variable wins even for a run that is not on the state file; set to nothing, it counts as
// unset. The file beside the state file is itself the switch, so it is only looked for here, not
// created.
std::string SimTraceFile::path(bool onStateFile) {
    const char* env = std::getenv(kTraceEnv);
    if (env != nullptr && env[0] != '\0') return env;
    if (!onStateFile) return std::string();
    std::string beside = besideStateFile();
    struct stat st;
    return ::stat(beside.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? beside : std::string();
}

std::string SimTraceFile::line(const TraceRecord& r) {
    if (r.disk >= 0) {
        static const char* const kCalls[] = {"?", "lock", "lock-wait", "flush", "unlock"};
        const char* call = r.diskCall < std::size(kCalls) ? kCalls[r.diskCall] : "?";
        return "disk" + std::to_string(r.disk) + " " + call +
               (r.error != 0 ? " error=" + std::to_string(r.error) : std::string()) + "\n";
    }
    char text[200];
    const bool command = r.controlCode != 0 || r.frameCommand == kFrameDcmd;
    int n = 0;
    if (command)
        n = std::snprintf(text, sizeof text,
                          "c%d %s opcode=0x%08" PRIX32 " mbox=0x%08" PRIX32 ",0x%08" PRIX32 ",0x%08" PRIX32
                          " length=%" PRIu32 " status=0x%02X",
                          r.controller, frameName(r), r.opcode, r.mbox[0], r.mbox[1], r.mbox[2], r.dataLength,
                          static_cast<unsigned>(r.status));
    else
        n = std::snprintf(text, sizeof text, "c%d %s cdb=0x%02" PRIX32 " length=%" PRIu32 " status=0x%02X",
                          r.controller, frameName(r), r.opcode, r.dataLength,
                          static_cast<unsigned>(r.status));
    // snprintf returns the length it wanted, not what it stored, so n serves as the length only
    // while the buffer fits the longest line.
    std::string out(text, n > 0 ? static_cast<size_t>(n) : 0);
    if (r.error != 0) out += " error=" + std::to_string(r.error);
    out += '\n';
    return out;
}

void SimTraceFile::append(const std::string& file, const TraceRecord& record) {
    // O_APPEND puts each write at the file's current end, even when another run has just added to
    // it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string text = line(record);
    const ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;
    ::close(fd);
}

}  // namespace sim
