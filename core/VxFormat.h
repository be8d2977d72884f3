// printf-style formatting with the conversions the message texts are written
// in: the Windows x64 meaning of every conversion, on any platform. A length
// letter l with an integer conversion takes a 32-bit value (long is 32 bits
// there); I64, ll, I, z, j, t take a 64-bit value; I32 a 32-bit one; h and hh
// narrow to 16 and 8 bits; w is accepted and means nothing for integers; %p
// prints 16 upper-case hexadecimal digits; %n stores nothing. Everything is
// translated here, once, for every text.
//
// The output never passes its buffer: a longer text is cut and still ends in
// a NUL.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Where the conversions take their arguments from: the C variable argument
// list of a message call, or (tests) a list of sample values.
class FormatArgs {
public:
    virtual ~FormatArgs() = default;
    virtual int32_t nextInt32() = 0;  // int, unsigned, char, short, 32-bit long
    virtual int64_t nextInt64() = 0;  // 64-bit integers and size_t
    virtual double nextDouble() = 0;
    virtual const void* nextPointer() = 0;  // %s, %p, %n
};

class VaFormatArgs : public FormatArgs {
public:
    explicit VaFormatArgs(va_list ap) { va_copy(ap_, ap); }
    ~VaFormatArgs() override { va_end(ap_); }
    VaFormatArgs(const VaFormatArgs&) = delete;
    VaFormatArgs& operator=(const VaFormatArgs&) = delete;

    int32_t nextInt32() override { return va_arg(ap_, int32_t); }
    int64_t nextInt64() override { return va_arg(ap_, int64_t); }
    double nextDouble() override { return va_arg(ap_, double); }
    const void* nextPointer() override { return va_arg(ap_, const void*); }

private:
    va_list ap_;
};

// Formats into out (size bytes, size > 0); returns the length written.
size_t vxFormat(char* out, size_t size, const char* format, FormatArgs& args);
size_t vxFormatV(char* out, size_t size, const char* format, va_list ap);
size_t vxFormatF(char* out, size_t size, const char* format, ...);
