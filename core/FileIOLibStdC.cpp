/*
 * Carries the file interface over to C stdio streams, each wrapped in a heap handle that open
 * creates and close deletes. The calls that take a handle first fetch its stream through streamOf
 * and report failure when there is none, so a null handle never reaches the C library. Formatted
 * reading is the exception to plain forwarding: it splits the format and runs one fscanf per
 * conversion, adding up the results.
 */
#include "core/FileIOLibStdC.h"

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/VxAlloc.h"

namespace {

// The cast is unchecked, so a handle must come from this class's open and not from another FileIO
// implementation.
FILE* streamOf(FileHandle* file) {
    auto* h = static_cast<FileHandleLibStdC*>(file);
    return h ? h->getFile() : nullptr;
}

// The test for zero comes first because strchr also finds the terminator and would accept it as a
// letter.
bool isScanConversionLetter(char c) { return c && std::strchr("EGefgXcdiouxps", c) != nullptr; }

}  // namespace

FileIOLibStdC* FileIOLibStdC::getInstance() {
    static FileIOLibStdC instance;
    return &instance;
}

FileHandle* FileIOLibStdC::open(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    FILE* f = std::fopen(name, mode);
    if (!f) return nullptr;
    auto* h = vxNew<FileHandleLibStdC>(f);
    // Without a handle nobody could close the stream later, so it is closed here and the caller
    // gets null.
    if (!h) std::fclose(f);
    return h;
}

int32_t FileIOLibStdC::close(FileHandle* file) {
    if (!file) return -1;
    FILE* f = streamOf(file);
    int32_t rc = f ? std::fclose(f) : -1;
    // The handle goes even when fclose reports an error; the caller must not use it or close it
    // again.
    delete file;
    return rc;
}

int32_t FileIOLibStdC::flush(FileHandle* file) {
    FILE* f = streamOf(file);
    return f ? std::fflush(f) : -1;
}

// Counts whole elements; a short count may mean end of file or an error, which isEof and isError
// tell apart.
size_t FileIOLibStdC::read(void* buffer, size_t size, size_t count, FileHandle* file) {
    FILE* f = streamOf(file);
    return f ? std::fread(buffer, size, count, f) : 0;
}

size_t FileIOLibStdC::write(const void* buffer, size_t size, size_t count, FileHandle* file) {
    FILE* f = streamOf(file);
    return f ? std::fwrite(buffer, size, count, f) : 0;
}

int32_t FileIOLibStdC::seek(FileHandle* file, int32_t offset, int32_t origin) {
    FILE* f = streamOf(file);
    if (!f) return -1;
    // The interface's negative origins are mapped first; 0, 1 and 2 go to fseek unchanged.
    int whence = origin == -2 ? SEEK_SET : origin == -1 ? SEEK_END : origin;
    return std::fseek(f, offset, whence);
}

int32_t FileIOLibStdC::tell(FileHandle* file) {
    FILE* f = streamOf(file);
    return f ? static_cast<int32_t>(std::ftell(f)) : -1;
}

int32_t FileIOLibStdC::printf(FileHandle* file, const char* format, ...) {
    FILE* f = streamOf(file);
    if (!f || !format) return -1;
    va_list ap;
    va_start(ap, format);
    // The error flag tested below stays set until it is cleared, so an earlier error on the same
    // stream also turns this result into -1.
    int rc = std::vfprintf(f, format, ap);
    va_end(ap);
    // The Windows runtime counts text into its buffer and only marks the
    // stream when it cannot be written (one opened for reading, say).
    return rc < 0 || std::ferror(f) != 0 ? -1 : rc;
}

char* FileIOLibStdC::gets(char* buffer, int32_t size, FileHandle* file) {
    FILE* f = streamOf(file);
    if (!f || !buffer || size <= 0) return nullptr;
    return std::fgets(buffer, size, f);
}

int32_t FileIOLibStdC::isError(FileHandle* file) {
    FILE* f = streamOf(file);
    // No stream counts as an error here and as end of file in isEof, so a loop testing either one
    // stops.
    return f ? std::ferror(f) : 1;
}

int32_t FileIOLibStdC::scanf(FileHandle* file, const char* format, ...) {
    FILE* f = streamOf(file);
    if (!f || !format) return -1;
    va_list ap;
    va_start(ap, format);
    int32_t sum = 0;
    bool readSomething = false;
    bool hitEnd = false;
    const char* p = format;
    // Example: "%d,%d" on "12,7" gives 1 + 1 + 1 = 3, where the standard call gives 2. On "12;7"
    // the comma mismatches, the semicolon is put back, the second conversion fails on it with 0,
    // and the sum is 1. A mismatch therefore does not end the scan.
    while (*p && !hitEnd) {
        if (*p != '%' || p[1] == '%') {
            char want = *p;
            p += (*p == '%') ? 2 : 1;
            int c = std::fgetc(f);
            if (c == EOF) {
                hitEnd = true;
                break;
            }
            readSomething = true;
            // fgetc returns 0 to 255 while char may be signed; the cast lets bytes above 127
            // match.
            if (static_cast<char>(c) == want) {
                ++sum;
            } else {
                // Steps back over the byte just read so that the next piece of the format sees it;
                // this needs a seekable stream.
                std::fseek(f, -1, SEEK_CUR);
            }
            continue;
        }
        // Collect one conversion: '%' up to and including its letter.
        char conv[129];
        size_t n = 0;
        const char* q = p;
        // Stops on the letter itself, leaving q there; at most 128 characters are collected, which
        // keeps room for the terminator.
        while (*q && n < sizeof conv - 1) {
            conv[n++] = *q;
            if (q != p && isScanConversionLetter(*q)) break;
            ++q;
        }
        if (!*q || !isScanConversionLetter(*q)) break;  // cut off: the scan ends
        conv[n] = '\0';
        p = q + 1;
        bool suppressed = conv[1] == '*';
        // A suppressed conversion such as "%*d" stores nothing, so it must not use up an argument,
        // or later results would land in the wrong variables.
        void* target = suppressed ? nullptr : va_arg(ap, void*);
        int rc = std::fscanf(f, conv, target);
        if (rc == EOF) {
            hitEnd = true;
            break;
        }
        readSomething = true;
        // A suppressed or failed conversion adds 0.
        sum += rc;
    }
    va_end(ap);
    // End of file after some input still returns the sum, which can be 0.
    if (hitEnd && !readSomething) return -1;
    return sum;
}

int32_t FileIOLibStdC::isEof(FileHandle* file) {
    FILE* f = streamOf(file);
    return f ? std::feof(f) : 1;
}

int32_t FileIOLibStdC::remove(const char* name) { return name && std::remove(name) == 0 ? 0 : -1; }

// A file written whole takes its name over an older one: the C runtime's
// rename() refuses to replace a file on Windows, the library's replaces it
// there as it does elsewhere.
int32_t FileIOLibStdC::rename(const char* from, const char* to) {
    if (!from || !to) return -1;
    std::error_code error;
    // The error_code overload reports a failed rename through the variable instead of throwing.
    std::filesystem::rename(from, to, error);
    return error ? -1 : 0;
}
