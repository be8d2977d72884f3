// The request trace outside the process: a run keeps its trace in memory
// (SimHost::trace), which only an in-process test can read. When a trace file
// is named, every request the driver sees is also appended to it as one text
// line, so that a user, or a test that runs the programs, can see what a
// command sent and how often. Lines come from the trace record, which holds
// no data bytes: the security keys and pass phrases that travel in data areas
// never reach the file.
#pragma once

#include <string>

namespace sim {

struct TraceRecord;

class SimTraceFile {
public:
    static constexpr const char* kTraceEnv = "VXSIM_TRACE";
    static constexpr const char* kSuffix = ".trace";

    // The file the trace goes to: $VXSIM_TRACE when set; else, for a run on
    // the state file, `<state file>.trace` when it exists (`vxsim trace on`
    // creates it, `off` removes it); else none (empty).
    static std::string path(bool onStateFile);
    // The file `vxsim trace on` creates, beside the state file.
    static std::string besideStateFile();

    // One line: controller, frame kind, opcode (CDB byte 0 for SCSI), the
    // mailbox words of a controller command, data length, frame status, and
    // the device-call error when there was one.
    static std::string line(const TraceRecord& record);

    // Appends the record's line to `file`, in one write so that the lines of
    // runs that share the file never mix. A file that cannot be written is
    // passed over: the trace never changes what a run does.
    static void append(const std::string& file, const TraceRecord& record);
};

}  // namespace sim
