// The few POSIX calls the simulated host's files use that the Windows C
// runtime lacks or names differently, so that the simulated host (and with it
// the whole test suite) also builds for Windows (scripts/test-windows.sh).
// On every other system this header adds nothing.
#pragma once

#if defined(_WIN32)

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/locking.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

// The host's files are read and written byte for byte, never with line-end
// translation, and no child process inherits them.
#ifndef O_CLOEXEC
#define O_CLOEXEC (_O_BINARY | _O_NOINHERIT)
#endif

inline int fsync(int fd) { return _commit(fd); }

inline time_t timegm(struct tm* fields) { return _mkgmtime(fields); }

inline ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    return _read(fd, buffer, static_cast<unsigned>(size));
}

// The whole-file lock, as the first byte of the lock file: closing the file
// gives it up. A waiting lock tries again until it gets it.
constexpr int LOCK_EX = 2;
constexpr int LOCK_NB = 4;
inline int flock(int fd, int operation) {
    for (;;) {
        if (_lseek(fd, 0, SEEK_SET) < 0) return -1;
        if (_locking(fd, _LK_NBLCK, 1) == 0) return 0;
        if (errno != EACCES && errno != EDEADLOCK) return -1;
        if ((operation & LOCK_NB) != 0) {
            errno = EWOULDBLOCK;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// rename() of the C runtime refuses to replace a file; the host replaces its
// state file whole, the way rename() does elsewhere.
inline int vxReplaceFile(const char* from, const char* to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (!error) return 0;
    errno = error.value();
    return -1;
}

// The time of the last change, in nanoseconds: whole seconds on Windows.
inline int64_t vxModifiedNs(const struct stat& info) {
    return static_cast<int64_t>(info.st_mtime) * 1'000'000'000;
}

// The device a file lives on, for telling files apart. The runtime's stat()
// gives the drive and its fstat() 0 for the same file, so that a file the
// host wrote itself would look changed by another run at every call: not
// compared on Windows, where the file's inode is 0 anyway.
inline dev_t vxDeviceOf(const struct stat&) { return 0; }

#else

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

inline int vxReplaceFile(const char* from, const char* to) { return std::rename(from, to); }

inline int64_t vxModifiedNs(const struct stat& info) {
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

inline dev_t vxDeviceOf(const struct stat& info) { return info.st_dev; }

#endif
