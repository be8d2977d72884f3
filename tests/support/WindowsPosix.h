// The POSIX calls the tests use that the Windows C runtime lacks, for the
// Windows build of the suite (scripts/test-windows.sh), which includes this
// header ahead of every test file. Environment variables map onto the
// runtime's own; FIFOs and symbolic links do not exist there, so a test that
// makes one fails at that step.
#pragma once

#if defined(_WIN32)

#include <cerrno>
#include <cstdlib>
#include <direct.h>

#include "sim/SimPosix.h"

inline int setenv(const char* name, const char* value, int overwrite) {
    if (overwrite == 0 && std::getenv(name) != nullptr) return 0;
    return _putenv_s(name, value);
}

// An empty value takes the variable away.
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }

// The runtime's mkdir takes no permissions.
inline int mkdir(const char* path, int) { return _mkdir(path); }

inline int mkfifo(const char*, unsigned) {
    errno = ENOSYS;
    return -1;
}

inline int symlink(const char*, const char*) {
    errno = ENOSYS;
    return -1;
}

#endif
