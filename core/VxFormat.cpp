#include "core/VxFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

enum class ArgKind { Int32, Int64, Double, Pointer, None };

struct Output {
    char* out;
    size_t size;
    size_t pos = 0;
    bool full = false;

    void put(const char* s, size_t n) {
        if (full) return;
        size_t room = size - 1 - pos;
        if (n > room) {
            n = room;
            full = true;
        }
        std::memcpy(out + pos, s, n);
        pos += n;
        out[pos] = '\0';
    }

    // snprintf of one standard conversion straight into the rest of the buffer.
    template <class T>
    void convert(const char* spec, T value) {
        if (full) return;
        size_t room = size - pos;
        int n = std::snprintf(out + pos, room, spec, value);
        if (n < 0) return;
        if (static_cast<size_t>(n) >= room) {
            pos = size - 1;
            full = true;
        } else {
            pos += static_cast<size_t>(n);
        }
        out[pos] = '\0';
    }
};

// Widths and precisions stop growing here (typed or taken from an argument).
constexpr long kMaxWidth = 100000;

// Appends a decimal number to a spec under construction.
void appendNumber(char* spec, size_t& len, long value) {
    len += static_cast<size_t>(std::snprintf(spec + len, 24, "%ld", value));
}

}  // namespace

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif

size_t vxFormat(char* out, size_t size, const char* format, FormatArgs& args) {
    if (!out || size == 0) return 0;
    Output o{out, size};
    out[0] = '\0';
    if (!format) return 0;

    const char* p = format;
    while (*p && !o.full) {
        if (*p != '%') {
            const char* lit = p;
            while (*p && *p != '%') ++p;
            o.put(lit, static_cast<size_t>(p - lit));
            continue;
        }
        const char* start = p++;
        // Flags.
        char flags[8];
        size_t nflags = 0;
        while (*p && std::strchr("-+ #0", *p)) {
            if (nflags < sizeof flags - 1) flags[nflags++] = *p;
            ++p;
        }
        flags[nflags] = '\0';
        // Width.
        bool hasWidth = false, leftFromStar = false;
        long width = 0;
        if (*p == '*') {
            hasWidth = true;
            width = args.nextInt32();
            if (width < 0) {
                leftFromStar = true;
                width = -width;
            }
            // Held where a typed width stops growing: no buffer is that wide,
            // and padding a billion blanks into nowhere takes seconds.
            if (width > kMaxWidth) width = kMaxWidth;
            ++p;
        } else {
            while (*p >= '0' && *p <= '9') {
                hasWidth = true;
                if (width < kMaxWidth) width = width * 10 + (*p - '0');
                ++p;
            }
        }
        // Precision.
        bool hasPrecision = false;
        long precision = 0;
        if (*p == '.') {
            hasPrecision = true;
            ++p;
            if (*p == '*') {
                precision = args.nextInt32();
                if (precision < 0) hasPrecision = false;
                if (precision > kMaxWidth) precision = kMaxWidth;
                ++p;
            } else {
                while (*p >= '0' && *p <= '9') {
                    if (precision < kMaxWidth) precision = precision * 10 + (*p - '0');
                    ++p;
                }
            }
        }
        // Length (Windows meaning).
        int bits = 32;  // integer width taken from the arguments
        int narrow = 0; // 16 or 8 for h, hh
        if (std::strncmp(p, "I64", 3) == 0) {
            bits = 64;
            p += 3;
        } else if (std::strncmp(p, "I32", 3) == 0) {
            p += 3;
        } else if (p[0] == 'h' && p[1] == 'h') {
            narrow = 8;
            p += 2;
        } else if (p[0] == 'l' && p[1] == 'l') {
            bits = 64;
            p += 2;
        } else if (*p == 'h') {
            narrow = 16;
            ++p;
        } else if (*p == 'I' || *p == 'z' || *p == 'j' || *p == 't') {
            bits = 64;
            ++p;
        } else if (*p == 'l' || *p == 'L' || *p == 'w') {
            ++p;
        }
        char type = *p;
        if (!type) {  // cut off at the end of the text: printed as it stands
            o.put(start, static_cast<size_t>(p - start));
            break;
        }
        ++p;
        if (type == '%') {
            o.put("%", 1);
            continue;
        }

        ArgKind kind;
        switch (type) {
            case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
                kind = bits == 64 ? ArgKind::Int64 : ArgKind::Int32;
                break;
            case 'c': case 'C':
                kind = ArgKind::Int32;
                break;
            case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
                kind = ArgKind::Double;
                break;
            case 's': case 'S': case 'p': case 'n':
                kind = ArgKind::Pointer;
                break;
            default:
                kind = ArgKind::None;
        }
        if (kind == ArgKind::None) {  // no such conversion: shown as written
            o.put(start, static_cast<size_t>(p - start));
            continue;
        }

        // The same conversion in standard form.
        char spec[96];
        size_t len = 0;
        spec[len++] = '%';
        if (leftFromStar) spec[len++] = '-';
        std::memcpy(spec + len, flags, nflags);
        len += nflags;
        if (hasWidth) appendNumber(spec, len, width);
        if (type == 'p') {
            std::memcpy(spec + len, ".16llX", 7);
            o.convert(spec, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(args.nextPointer())));
            continue;
        }
        if (hasPrecision) {
            spec[len++] = '.';
            appendNumber(spec, len, precision);
        }
        switch (kind) {
            case ArgKind::Int32: {
                int32_t v = args.nextInt32();
                if (type == 'c' || type == 'C') {
                    spec[len++] = 'c';
                    spec[len] = '\0';
                    o.convert(spec, static_cast<int>(static_cast<unsigned char>(v)));
                    break;
                }
                bool isSigned = type == 'd' || type == 'i';
                spec[len++] = type;
                spec[len] = '\0';
                if (narrow == 16) v = isSigned ? static_cast<int16_t>(v) : static_cast<uint16_t>(v);
                if (narrow == 8) v = isSigned ? static_cast<int8_t>(v) : static_cast<uint8_t>(v);
                if (isSigned)
                    o.convert(spec, static_cast<int>(v));
                else
                    o.convert(spec, static_cast<unsigned int>(static_cast<uint32_t>(v)));
                break;
            }
            case ArgKind::Int64: {
                int64_t v = args.nextInt64();
                spec[len++] = 'l';
                spec[len++] = 'l';
                spec[len++] = type;
                spec[len] = '\0';
                if (type == 'd' || type == 'i')
                    o.convert(spec, static_cast<long long>(v));
                else
                    o.convert(spec, static_cast<unsigned long long>(v));
                break;
            }
            case ArgKind::Double: {
                spec[len++] = type;
                spec[len] = '\0';
                o.convert(spec, args.nextDouble());
                break;
            }
            case ArgKind::Pointer: {
                const void* ptr = args.nextPointer();
                if (type == 'n') break;  // never stores through an argument
                spec[len++] = 's';
                spec[len] = '\0';
                o.convert(spec, ptr ? static_cast<const char*>(ptr) : "(null)");
                break;
            }
            case ArgKind::None:
                break;
        }
    }
    return o.pos;
}

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {
size_t g_mismatches = 0;

// A double read by an integer conversion: cut toward zero, held at the ends
// of the range, NaN as 0 (the plain conversion is undefined for those).
int64_t doubleToInt64(double d) {
    if (d != d) return 0;
    if (d >= 9223372036854775808.0) return INT64_MAX;
    if (d < -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(d);
}
}

size_t PackedFormatArgs::mismatches() { return g_mismatches; }
void PackedFormatArgs::resetMismatches() { g_mismatches = 0; }

const PackedFormatArgs::Arg* PackedFormatArgs::take() {
    if (next_ >= count_) {
        ++g_mismatches;
        return nullptr;
    }
    return &args_[next_++];
}

int32_t PackedFormatArgs::nextInt32() {
    const Arg* a = take();
    if (!a) return 0;
    int64_t v;
    switch (a->kind) {
        case Arg::Signed:
        case Arg::Unsigned:
            // The low 32 bits, as a 32-bit read of the argument gives them; a
            // wider value that does not fit is a caller's mistake.
            if (a->bytes > 4 && (a->kind == Arg::Signed ? (a->i < INT32_MIN || a->i > UINT32_MAX)
                                                         : a->u > UINT32_MAX))
                ++g_mismatches;
            return static_cast<int32_t>(static_cast<uint32_t>(a->u));
        case Arg::Double: ++g_mismatches; v = doubleToInt64(a->d); break;
        default: ++g_mismatches; v = static_cast<int64_t>(reinterpret_cast<uintptr_t>(a->p)); break;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

int64_t PackedFormatArgs::nextInt64() {
    const Arg* a = take();
    if (!a) return 0;
    // A 64-bit conversion given a narrower integer is a caller's mistake; the
    // value is still extended as its type says.
    if ((a->kind == Arg::Signed || a->kind == Arg::Unsigned) && a->bytes < 8) ++g_mismatches;
    switch (a->kind) {
        case Arg::Signed: return a->i;
        case Arg::Unsigned: return static_cast<int64_t>(a->u);
        case Arg::Double: ++g_mismatches; return doubleToInt64(a->d);
        case Arg::Pointer: ++g_mismatches; return static_cast<int64_t>(reinterpret_cast<uintptr_t>(a->p));
    }
    return 0;
}

double PackedFormatArgs::nextDouble() {
    const Arg* a = take();
    if (!a) return 0.0;
    switch (a->kind) {
        case Arg::Double: return a->d;
        case Arg::Signed: ++g_mismatches; return static_cast<double>(a->i);
        case Arg::Unsigned: ++g_mismatches; return static_cast<double>(a->u);
        case Arg::Pointer: ++g_mismatches; return 0.0;
    }
    return 0.0;
}

const void* PackedFormatArgs::nextPointer() {
    const Arg* a = take();
    if (!a) return nullptr;
    if (a->kind == Arg::Pointer) return a->p;
    ++g_mismatches;  // a number is never read as an address
    return nullptr;
}
