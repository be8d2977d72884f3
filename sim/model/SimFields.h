// A field of an entity of the simulated host's model, declared once: its name,
// its type, its range, its default and the member that holds it. Reading and
// writing a field's value as text (in the state file, on vxsim's command line,
// in `vxsim show`) goes through the declaration, so a value outside the
// declared range can never enter the model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace sim {

enum class FieldType : uint8_t {
    UInt,   // decimal (0x... accepted)
    Hex,    // an unsigned number written as 0x...
    Int,    // signed decimal
    Bool,   // on or off (also yes/no, true/false, 1/0)
    Text,   // at most `max` bytes
    Bytes,  // exactly `max` bytes, written as hex digits
    Enum,   // one of `names`, stored as its index
    List,   // numbers in [min, max] separated by commas; "-" when empty
};

// What a field is, apart from where it lives.
struct FieldSpec {
    const char* name;
    FieldType type;
    int64_t min;
    uint64_t max;
    const char* defaultValue;  // as written on the command line
    const char* const* names;  // Enum: names of 0, 1, 2 ..., ending in nullptr
    bool atReboot;             // a change waits for `vxsim reboot`
    const char* meaning;
    // The state file leaves the field out while it holds its default: for
    // the many fields that most entities of a kind never use.
    bool writtenWhenSet;
};

// One field of entity type T.
template <typename T>
struct Field {
    using Member = std::variant<uint8_t T::*, uint16_t T::*, uint32_t T::*, uint64_t T::*, int64_t T::*,
                                bool T::*, std::string T::*, std::vector<uint32_t> T::*>;
    FieldSpec spec;
    Member member;
};

// The text codec of a field's value; `why` says what is wrong with a refused
// value. Values are checked against the declared range and type.
namespace fieldtext {
// A number as every text of the host writes it: decimal, or hexadecimal after
// 0x; readSigned also takes a leading '-'. False when it is not a number or
// does not fit.
bool readUnsigned(std::string_view text, uint64_t& out);
bool readSigned(std::string_view text, int64_t& out);
bool parseUnsigned(const FieldSpec& f, std::string_view text, uint64_t& out, std::string& why);
bool parseSigned(const FieldSpec& f, std::string_view text, int64_t& out, std::string& why);
bool parseBool(const FieldSpec& f, std::string_view text, bool& out, std::string& why);
bool parseText(const FieldSpec& f, std::string_view text, std::string& out, std::string& why);
bool parseList(const FieldSpec& f, std::string_view text, std::vector<uint32_t>& out, std::string& why);
std::string formatUnsigned(const FieldSpec& f, uint64_t v);
std::string formatSigned(int64_t v);
std::string formatBool(bool v);
std::string formatText(const FieldSpec& f, const std::string& v);
std::string formatList(const std::vector<uint32_t>& v);
// The declared range, for messages and `vxsim fields`.
std::string describeRange(const FieldSpec& f);
const char* typeName(FieldType t);
// The state file's form of a value: one word, with bytes that would split
// or confuse a line (blanks, controls, '%', '#', non-ASCII) as %XX.
std::string escape(const std::string& text);
bool unescape(std::string_view text, std::string& out);
// At most `limit` bytes of `text`, quoted, so that no message repeats a
// huge input whole.
std::string quote(std::string_view text, size_t limit = 40);
}  // namespace fieldtext

// Sets field `f` of `e` from its text; false (and `e` unchanged) when refused.
template <typename T>
bool setField(const Field<T>& f, T& e, std::string_view text, std::string& why) {
    return std::visit(
        [&](auto m) -> bool {
            using V = std::remove_reference_t<decltype(e.*m)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return fieldtext::parseText(f.spec, text, e.*m, why);
            } else if constexpr (std::is_same_v<V, std::vector<uint32_t>>) {
                return fieldtext::parseList(f.spec, text, e.*m, why);
            } else if constexpr (std::is_same_v<V, bool>) {
                return fieldtext::parseBool(f.spec, text, e.*m, why);
            } else if constexpr (std::is_same_v<V, int64_t>) {
                return fieldtext::parseSigned(f.spec, text, e.*m, why);
            } else {
                uint64_t v = 0;
                if (!fieldtext::parseUnsigned(f.spec, text, v, why)) return false;
                e.*m = static_cast<V>(v);
                return true;
            }
        },
        f.member);
}

// The text of field `f` of `e`, as setField reads it back.
template <typename T>
std::string getField(const Field<T>& f, const T& e) {
    return std::visit(
        [&](auto m) -> std::string {
            using V = std::remove_cv_t<std::remove_reference_t<decltype(e.*m)>>;
            if constexpr (std::is_same_v<V, std::string>) return fieldtext::formatText(f.spec, e.*m);
            else if constexpr (std::is_same_v<V, std::vector<uint32_t>>) return fieldtext::formatList(e.*m);
            else if constexpr (std::is_same_v<V, bool>) return fieldtext::formatBool(e.*m);
            else if constexpr (std::is_same_v<V, int64_t>) return fieldtext::formatSigned(e.*m);
            else return fieldtext::formatUnsigned(f.spec, e.*m);
        },
        f.member);
}

}  // namespace sim
