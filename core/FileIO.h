// The file interface every file access of the program goes through, with
// opaque open-file handles. FileIOLibStdC implements it on the standard
// buffered streams.
#pragma once

#include <cstddef>
#include <cstdint>

class FileHandle {
public:
    virtual ~FileHandle() = default;
};

class FileIO {
public:
    virtual ~FileIO() = default;

    // Null when the file cannot be opened.
    virtual FileHandle* open(const char* name, const char* mode) = 0;
    // Closes the stream and deletes the handle; 0 on success.
    virtual int32_t close(FileHandle* file) = 0;
    virtual size_t read(void* buffer, size_t size, size_t count, FileHandle* file) = 0;
    virtual size_t write(const void* buffer, size_t size, size_t count, FileHandle* file) = 0;
    // Origin -2: from the start, -1: from the end; other values are the
    // standard origins (0 start, 1 current, 2 end). 0 on success.
    virtual int32_t seek(FileHandle* file, int32_t offset, int32_t origin) = 0;
    virtual int32_t tell(FileHandle* file) = 0;
    // Hands what the stream holds to the operating system; 0 on success.
    virtual int32_t flush(FileHandle* file) = 0;
    // Formatted write with the standard conversions; characters written or -1.
    virtual int32_t printf(FileHandle* file, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        = 0;
    // One line, newline kept, at most size - 1 characters; null at end or error.
    virtual char* gets(char* buffer, int32_t size, FileHandle* file) = 0;
    virtual int32_t isError(FileHandle* file) = 0;
    // Formatted read, one conversion at a time; see FileIOLibStdC.
    virtual int32_t scanf(FileHandle* file, const char* format, ...) = 0;
    virtual int32_t isEof(FileHandle* file) = 0;
    virtual int32_t remove(const char* name) = 0;
    virtual int32_t rename(const char* from, const char* to) = 0;
};
