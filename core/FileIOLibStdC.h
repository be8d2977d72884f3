// FileIO on the standard buffered file streams.
#pragma once

#include <cstdio>

#include "core/FileIO.h"

class FileHandleLibStdC : public FileHandle {
public:
    explicit FileHandleLibStdC(FILE* file) : file_(file) {}
    FILE* getFile() const { return file_; }
    void setFile(FILE* file) { file_ = file; }

private:
    FILE* file_;
};

class FileIOLibStdC : public FileIO {
public:
    static FileIOLibStdC* getInstance();

    FileHandle* open(const char* name, const char* mode) override;
    int32_t close(FileHandle* file) override;
    int32_t flush(FileHandle* file) override;
    size_t read(void* buffer, size_t size, size_t count, FileHandle* file) override;
    size_t write(const void* buffer, size_t size, size_t count, FileHandle* file) override;
    int32_t seek(FileHandle* file, int32_t offset, int32_t origin) override;
    int32_t tell(FileHandle* file) override;
    int32_t printf(FileHandle* file, const char* format, ...) override
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    char* gets(char* buffer, int32_t size, FileHandle* file) override;
    int32_t isError(FileHandle* file) override;
    // Reads the format one piece at a time and returns the sum of what the
    // single reads report: each literal character (a "%%" pair stands for one
    // '%') that matches counts 1, a mismatching one is pushed back and counts
    // nothing; each conversion (E G e f g X c d i o u x p s, with its flags,
    // width and size letters) takes the next pointer argument and counts what
    // the standard formatted read reports for it. A conversion cut off by the
    // end of the format ends the scan. -1 when end of file comes before
    // anything was read.
    int32_t scanf(FileHandle* file, const char* format, ...) override;
    int32_t isEof(FileHandle* file) override;
    int32_t remove(const char* name) override;
    int32_t rename(const char* from, const char* to) override;

private:
    FileIOLibStdC() = default;
};
