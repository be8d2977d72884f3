// Bounds on the files the program reads. A file named on the command line
// may be anything: a directory, a FIFO, a device that never ends, or a file
// far larger than any the reader can mean. Every reader names the largest
// file it takes (a FileLimit beside the reader, with its reason) and opens
// through openBoundedFile, so that such a file is refused before a byte of
// it is read.
#pragma once

#include <cstdint>

class FileHandle;
class FileIO;

struct FileLimit {
    const char* what;  // how a refusal names the file, e.g. "settings file"
    uint64_t maxBytes;
};

enum class FileRefusal : uint8_t {
    None,
    CannotOpen,  // missing, or not readable
    NotRegular,  // a directory, a FIFO, a device
    TooLarge,    // more than the limit's bytes
};

// Opens `name` with the reading `mode` when it names a regular file of at
// most limit.maxBytes bytes; otherwise null, with the reason in *why (which
// may be null). The kind of file is checked before it is opened, so that a
// FIFO never makes the open wait for a writer; the size is checked again on
// the open stream, which is left at its start.
FileHandle* openBoundedFile(FileIO* io, const char* name, const char* mode, const FileLimit& limit,
                            FileRefusal* why);

// The console message for a refusal: a file that cannot be opened gets the
// usual "ERROR: Failed to open file %s.\n"; the other two say what is wrong.
void printFileRefusal(FileRefusal why, const char* name, const FileLimit& limit);
