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

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Where the conversions take their arguments from. A conversion asks for the
// width the Windows meaning of its text gives it.
class FormatArgs {
public:
    virtual ~FormatArgs() = default;
    virtual int32_t nextInt32() = 0;  // int, unsigned, char, short, 32-bit long
    virtual int64_t nextInt64() = 0;  // 64-bit integers and size_t
    virtual double nextDouble() = 0;
    virtual const void* nextPointer() = 0;  // %s, %p, %n
};

// The arguments of a message call, each kept with its own type. A conversion
// that asks for another kind than the caller passed gets the value converted
// (an integer never becomes a text pointer: it reads as null), and a missing
// argument reads as 0 or null, so a mismatched call can print a wrong number
// but never reads memory it should not. Such calls are counted.
class PackedFormatArgs : public FormatArgs {
public:
    struct Arg {
        enum Kind : uint8_t { Signed, Unsigned, Double, Pointer } kind;
        uint8_t bytes;  // size of the caller's integer
        union {
            int64_t i;
            uint64_t u;
            double d;
            const void* p;
        };
    };

    PackedFormatArgs(const Arg* args, size_t count) : args_(args), count_(count) {}

    int32_t nextInt32() override;
    int64_t nextInt64() override;
    double nextDouble() override;
    const void* nextPointer() override;

    // Conversions, over the whole run, that found no argument or one of
    // another kind than they take (a development aid; tests expect 0).
    static size_t mismatches();
    static void resetMismatches();

private:
    const Arg* take();
    const Arg* args_;
    size_t count_;
    size_t next_ = 0;
};

namespace vxformat_detail {

template <class T>
PackedFormatArgs::Arg pack(T v) {
    using D = std::decay_t<T>;
    PackedFormatArgs::Arg a{};
    if constexpr (std::is_same_v<D, std::nullptr_t>) {
        a.kind = PackedFormatArgs::Arg::Pointer;
        a.p = nullptr;
    } else if constexpr (std::is_pointer_v<D>) {
        a.kind = PackedFormatArgs::Arg::Pointer;
        a.p = static_cast<const void*>(v);
    } else if constexpr (std::is_floating_point_v<D>) {
        a.kind = PackedFormatArgs::Arg::Double;
        a.d = static_cast<double>(v);
    } else if constexpr (std::is_enum_v<D>) {
        return pack(static_cast<std::underlying_type_t<D>>(v));
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        a.kind = PackedFormatArgs::Arg::Signed;
        a.bytes = sizeof(D);
        a.i = static_cast<int64_t>(v);
    } else if constexpr (std::is_integral_v<D>) {
        a.kind = PackedFormatArgs::Arg::Unsigned;
        a.bytes = sizeof(D);
        a.u = static_cast<uint64_t>(v);
    } else {
        static_assert(std::is_pointer_v<D>,
                      "message arguments are numbers and C texts: pass text.c_str(), not a string object");
    }
    return a;
}

}  // namespace vxformat_detail

// Formats into out (size bytes, size > 0); returns the length written.
size_t vxFormat(char* out, size_t size, const char* format, FormatArgs& args);

template <class... A>
size_t vxFormatF(char* out, size_t size, const char* format, A... args) {
    const PackedFormatArgs::Arg packed[sizeof...(A) + 1] = {vxformat_detail::pack(args)...};
    PackedFormatArgs source(packed, sizeof...(A));
    return vxFormat(out, size, format, source);
}
