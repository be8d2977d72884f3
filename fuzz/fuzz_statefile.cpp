// The simulated host's state-file reader. Whatever the bytes, a file either
// loads whole or is refused with a message: a state that loads writes back to
// a text that loads to the same state, a refusal leaves the caller's state as
// it was, and reading the bytes from a file gives what parsing them gives.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimStateFile.h"

using sim::HostState;
using sim::SimStateFile;

namespace {

// A state that is not what any parse produces from nothing, so that a
// refusal that half-filled the caller's state is seen.
const HostState& sentinel() {
    static const HostState state = [] {
        HostState s;
        sim::SimPresets::build("two-controllers", s);
        s.preset = "sentinel";
        return s;
    }();
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vxfuzz::InTempDir inTemp;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string before = SimStateFile::format(sentinel());

    HostState state = sentinel();
    std::string error;
    const bool ok = SimStateFile::parse(text, state, error);
    if (!ok) {
        VX_FUZZ_CHECK(!error.empty(), "a refused state file says why");
        VX_FUZZ_CHECK(SimStateFile::format(state) == before,
                      "a refused state file leaves the state as it was");
    } else {
        // Loaded whole: what it holds writes out and reads back unchanged.
        const std::string written = SimStateFile::format(state);
        HostState again;
        std::string againError;
        VX_FUZZ_CHECK(SimStateFile::parse(written, again, againError), againError);
        VX_FUZZ_CHECK(SimStateFile::format(again) == written, written);
    }

    // The same bytes through a file.
    {
        std::ofstream file("state", std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    HostState loaded = sentinel();
    std::string loadError;
    bool missing = true;
    const bool loadedOk = SimStateFile::load("state", loaded, missing, loadError);
    VX_FUZZ_CHECK(!missing, "an existing state file is not missing");
    VX_FUZZ_CHECK(loadedOk == ok, ok ? loadError : error);
    if (loadedOk) {
        VX_FUZZ_CHECK(SimStateFile::format(loaded) == SimStateFile::format(state), "load and parse agree");
    } else {
        VX_FUZZ_CHECK(loadError == "state: " + error, loadError);
        VX_FUZZ_CHECK(SimStateFile::format(loaded) == before,
                      "a refused state file leaves the state as it was");
    }
    return 0;
}
