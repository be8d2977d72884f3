#include "core/VxFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Where the text goes: never past `size` bytes, always NUL-terminated. Once
// something did not fit, everything after it is dropped.
class Output {
public:
    Output(char* out, size_t size) : out_(out), size_(size) { out_[0] = '\0'; }

    bool full() const { return full_; }
    size_t length() const { return pos_; }

    void put(const char* s, size_t n) {
        if (full_) return;
        const size_t room = size_ - 1 - pos_;
        if (n > room) {
            n = room;
            full_ = true;
        }
        std::memcpy(out_ + pos_, s, n);
        pos_ += n;
        out_[pos_] = '\0';
    }

    // snprintf of one standard conversion straight into the rest of the buffer.
    template <class T>
    void convert(const char* spec, T value) {
        if (full_) return;
        const size_t room = size_ - pos_;
        const int n = std::snprintf(out_ + pos_, room, spec, value);
        if (n < 0) return;
        if (static_cast<size_t>(n) >= room) {
            pos_ = size_ - 1;
            full_ = true;
        } else {
            pos_ += static_cast<size_t>(n);
        }
        out_[pos_] = '\0';
    }

private:
    char* out_;
    size_t size_;
    size_t pos_ = 0;
    bool full_ = false;
};

// One conversion as written: %[flags][width][.precision][length]type.
struct Conversion {
    char flags[8] = {};  // as written, at most 7 kept
    size_t flagCount = 0;
    bool leftFromStar = false;  // a negative * width means left-justified
    bool hasWidth = false;
    long width = 0;
    bool hasPrecision = false;
    long precision = 0;
    int bits = 32;   // integer width the Windows meaning of the length gives
    int narrow = 0;  // 16 or 8 for h, hh
    char type = '\0';
};

constexpr long kNumberCap = 100000;  // larger widths and precisions stop growing

long readNumber(const char*& p) {
    long value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value < kNumberCap) value = value * 10 + (*p - '0');
        ++p;
    }
    return value;
}

void readFlags(const char*& p, Conversion& c) {
    while (*p && std::strchr("-+ #0", *p)) {
        if (c.flagCount < sizeof c.flags - 1) c.flags[c.flagCount++] = *p;
        ++p;
    }
}

void readWidth(const char*& p, Conversion& c, FormatArgs& args) {
    if (*p == '*') {
        ++p;
        c.hasWidth = true;
        c.width = args.nextInt32();
        if (c.width < 0) {
            c.leftFromStar = true;
            c.width = -c.width;
        }
        // Held where a typed width stops growing: no buffer is that wide,
        // and padding a billion blanks into nowhere takes seconds.
        if (c.width > kNumberCap) c.width = kNumberCap;
        return;
    }
    c.hasWidth = *p >= '0' && *p <= '9';
    c.width = readNumber(p);
}

void readPrecision(const char*& p, Conversion& c, FormatArgs& args) {
    if (*p != '.') return;
    ++p;
    c.hasPrecision = true;
    if (*p == '*') {
        ++p;
        c.precision = args.nextInt32();
        if (c.precision < 0) c.hasPrecision = false;
        if (c.precision > kNumberCap) c.precision = kNumberCap;
        return;
    }
    c.precision = readNumber(p);
}

// The length letters in their Windows x64 meaning, longest first.
struct LengthRule {
    const char* letters;
    int bits;
    int narrow;
};
constexpr LengthRule kLengths[] = {
    {"I64", 64, 0}, {"I32", 32, 0}, {"hh", 32, 8}, {"ll", 64, 0}, {"h", 32, 16}, {"I", 64, 0},
    {"z", 64, 0},   {"j", 64, 0},   {"t", 64, 0},  {"l", 32, 0},  {"L", 32, 0},  {"w", 32, 0},
};

void readLength(const char*& p, Conversion& c) {
    for (const LengthRule& rule : kLengths) {
        const size_t n = std::strlen(rule.letters);
        if (std::strncmp(p, rule.letters, n) != 0) continue;
        c.bits = rule.bits;
        c.narrow = rule.narrow;
        p += n;
        return;
    }
}

// Reads the conversion after its '%'; the type is '\0' when the text ended first.
Conversion readConversion(const char*& p, FormatArgs& args) {
    Conversion c;
    readFlags(p, c);
    readWidth(p, c, args);
    readPrecision(p, c, args);
    readLength(p, c);
    c.type = *p;
    if (c.type) ++p;
    return c;
}

// The same conversion in standard form, without its length and type:
// "%", flags, width and (when asked) precision. Returns the length.
size_t standardPrefix(const Conversion& c, bool withPrecision, char* spec) {
    size_t len = 0;
    spec[len++] = '%';
    if (c.leftFromStar) spec[len++] = '-';
    std::memcpy(spec + len, c.flags, c.flagCount);
    len += c.flagCount;
    if (c.hasWidth) len += static_cast<size_t>(std::snprintf(spec + len, 24, "%ld", c.width));
    if (withPrecision && c.hasPrecision)
        len += static_cast<size_t>(std::snprintf(spec + len, 24, ".%ld", c.precision));
    spec[len] = '\0';
    return len;
}

// Room for "%", a '-', 7 flags, a width, a precision, "ll", the type and a NUL.
using Spec = char[96];

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif

bool isSigned(char type) { return type == 'd' || type == 'i'; }

void writeInt32(Output& o, const Conversion& c, FormatArgs& args) {
    Spec spec;
    size_t len = standardPrefix(c, true, spec);
    int32_t v = args.nextInt32();
    spec[len++] = c.type;
    spec[len] = '\0';
    const bool signedType = isSigned(c.type);
    if (c.narrow == 16) v = signedType ? static_cast<int16_t>(v) : static_cast<uint16_t>(v);
    if (c.narrow == 8) v = signedType ? static_cast<int8_t>(v) : static_cast<uint8_t>(v);
    if (signedType) o.convert(spec, static_cast<int>(v));
    else o.convert(spec, static_cast<unsigned int>(static_cast<uint32_t>(v)));
}

void writeInt64(Output& o, const Conversion& c, FormatArgs& args) {
    Spec spec;
    size_t len = standardPrefix(c, true, spec);
    const int64_t v = args.nextInt64();
    std::memcpy(spec + len, "ll", 2);
    spec[len + 2] = c.type;
    spec[len + 3] = '\0';
    if (isSigned(c.type)) o.convert(spec, static_cast<long long>(v));
    else o.convert(spec, static_cast<unsigned long long>(v));
}

void writeInteger(Output& o, const Conversion& c, FormatArgs& args) {
    if (c.bits == 64) writeInt64(o, c, args);
    else writeInt32(o, c, args);
}

void writeChar(Output& o, const Conversion& c, FormatArgs& args) {
    Spec spec;
    size_t len = standardPrefix(c, true, spec);
    const int32_t v = args.nextInt32();
    spec[len++] = 'c';
    spec[len] = '\0';
    o.convert(spec, static_cast<int>(static_cast<unsigned char>(v)));
}

void writeDouble(Output& o, const Conversion& c, FormatArgs& args) {
    Spec spec;
    size_t len = standardPrefix(c, true, spec);
    spec[len++] = c.type;
    spec[len] = '\0';
    o.convert(spec, args.nextDouble());
}

void writeText(Output& o, const Conversion& c, FormatArgs& args) {
    Spec spec;
    size_t len = standardPrefix(c, true, spec);
    const void* text = args.nextPointer();
    spec[len++] = 's';
    spec[len] = '\0';
    o.convert(spec, text ? static_cast<const char*>(text) : "(null)");
}

// 16 upper-case hexadecimal digits; a precision is ignored.
void writePointer(Output& o, const Conversion& c, FormatArgs& args) {
    Spec spec;
    const size_t len = standardPrefix(c, false, spec);
    std::memcpy(spec + len, ".16llX", 7);
    o.convert(spec, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(args.nextPointer())));
}

// %n takes its argument and stores nothing through it.
void skipArgument(Output&, const Conversion&, FormatArgs& args) { args.nextPointer(); }

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using Writer = void (*)(Output&, const Conversion&, FormatArgs&);

struct TypeRule {
    const char* types;
    Writer write;
};
constexpr TypeRule kTypes[] = {
    {"diouxX", writeInteger}, {"cC", writeChar},   {"eEfFgGaA", writeDouble},
    {"sS", writeText},        {"p", writePointer}, {"n", skipArgument},
};

// The writer of a conversion type, or null when there is no such conversion.
Writer writerFor(char type) {
    for (const TypeRule& rule : kTypes)
        if (std::strchr(rule.types, type)) return rule.write;
    return nullptr;
}

// Formats the conversion at `p` (its '%'); returns where the text goes on,
// or null when the text ended inside the conversion.
const char* formatConversion(Output& o, const char* p, FormatArgs& args) {
    const char* start = p++;
    const Conversion c = readConversion(p, args);
    if (!c.type) {  // cut off at the end of the text: printed as it stands
        o.put(start, static_cast<size_t>(p - start));
        return nullptr;
    }
    if (c.type == '%') {
        o.put("%", 1);
        return p;
    }
    if (Writer write = writerFor(c.type)) write(o, c, args);
    else  // no such conversion: shown as written
        o.put(start, static_cast<size_t>(p - start));
    return p;
}

}  // namespace

size_t vxFormat(char* out, size_t size, const char* format, FormatArgs& args) {
    if (!out || size == 0) return 0;
    Output o(out, size);
    const char* p = format;
    while (p && *p && !o.full()) {
        if (*p == '%') {
            p = formatConversion(o, p, args);
            continue;
        }
        const char* literal = p;
        while (*p && *p != '%') ++p;
        o.put(literal, static_cast<size_t>(p - literal));
    }
    return o.length();
}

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
}  // namespace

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
            if (a->bytes > 4 &&
                (a->kind == Arg::Signed ? (a->i < INT32_MIN || a->i > UINT32_MAX) : a->u > UINT32_MAX))
                ++g_mismatches;
            return static_cast<int32_t>(static_cast<uint32_t>(a->u));
        case Arg::Double:
            ++g_mismatches;
            v = doubleToInt64(a->d);
            break;
        default:
            ++g_mismatches;
            v = static_cast<int64_t>(reinterpret_cast<uintptr_t>(a->p));
            break;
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
