// The battery properties file: key=value lines that change the learn delay,
// the automatic learn mode and the operating mode of a copy of the module's
// 32-byte properties. The file comes from the user and is read as untrusted:
// lines are read a bounded length at a time (a longer line is skipped whole),
// every value must be a number the module takes, and a file with one bad
// line changes nothing.
#pragma once

#include <cstdint>

#include "core/FileIOLimits.h"

class FileIO;
class FileHandle;

class BbuPropertiesFile {
public:
    // What the module says about itself.
    struct Module {
        uint8_t type = 0;
        bool transparentLearn = false;
        bool modesSupported = false;
    };

    enum class Outcome : uint8_t {
        Changed,           // at least one known key, every value taken
        NoMatch,           // no known key with a value
        ValueRefused,      // a learn delay that is no number from 0 to 255
        ModeNotSupported,  // bbuMode for a module without modes
        ModeRefused,       // a bbuMode that is no number from 1 to 255
        AutoLearnRefused,  // an automatic learn mode the module does not take
    };

    // A file of every key on a line of its own, blanks and comments and all,
    // is a few KiB: a larger one is no properties file. Only a regular file
    // is read (a FIFO or /dev/zero would never end).
    static constexpr FileLimit kFileLimit = {"battery properties file", uint64_t{1} << 20};

    // The longest line read whole, in characters.
    static constexpr int32_t kMaxLine = 254;

    // Reads `file` to its end and applies its lines to `properties` in
    // order (a later line with the same key wins). `properties` changes only
    // when the outcome is Changed.
    static Outcome apply(FileIO* io, FileHandle* file, const Module& module, uint8_t* properties);
};
