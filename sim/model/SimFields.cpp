/*
 * Converts field values between text and typed values, and refuses text that breaks the field's
 * declared type or range. setField picks a parser by the member's type; a parser that refuses
 * leaves its output alone and explains itself through refuse(), which quotes the text and adds the
 * declared range. The formatters write the forms that the parsers read. escape and unescape are a
 * separate layer for the state file: no parser undoes %XX itself, so text must be unescaped before
 * it gets there.
 */
#include "sim/model/SimFields.h"

#include <cstdio>
#include <cstring>

namespace sim {
namespace fieldtext {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether `text` is the whole of `name`, without measuring `name` first.
bool isName(const char* name, std::string_view text) {
    size_t i = 0;
    // Testing for the end of `name` first keeps the loop inside it when `text` is longer or holds
    // a NUL byte.
    for (; i < text.size(); ++i)
        if (name[i] == '\0' || name[i] != text[i]) return false;
    // Rejects a mere prefix: "on" against the name "only" stops at 'l', not at the end.
    return name[i] == '\0';
}

// Returns false in every case, so that a parser can fill `why` and fail in one statement.
bool refuse(const FieldSpec& f, std::string_view text, std::string& why) {
    why = std::string("bad value ") + quote(text) + " of " + f.name + " (" + describeRange(f) + ")";
    return false;
}

}  // namespace

bool readUnsigned(std::string_view s, uint64_t& out) {
    size_t i = 0;
    uint64_t base = 10;
    // A bare "0x" is too short for the prefix, stays decimal and fails at the 'x'. A leading zero
    // alone does not change the base: "010" is 10.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        i = 2;
    }
    if (i >= s.size()) return false;
    uint64_t v = 0;
    // Up to 19 decimal or 16 hex digits cannot overflow: no check per digit.
    if (s.size() - i <= (base == 16 ? 16u : 19u)) {
        for (; i < s.size(); ++i) {
            const int d = base == 16 ? hexDigit(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
            if (d < 0) return false;
            v = v * base + static_cast<uint64_t>(d);
        }
        out = v;
        return true;
    }
    // Longer text may still fit, through leading zeros or as a 20-digit number up to
    // 18446744073709551615, so it is read with an overflow check at each digit instead of being
    // refused by length.
    for (; i < s.size(); ++i) {
        const int d = base == 16 ? hexDigit(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
        if (d < 0 || __builtin_mul_overflow(v, base, &v) ||
            __builtin_add_overflow(v, static_cast<uint64_t>(d), &v))
            return false;
    }
    out = v;
    return true;
}

bool readSigned(std::string_view text, int64_t& out) {
    const bool negative = !text.empty() && text[0] == '-';
    uint64_t magnitude = 0;
    // The same limit for both signs keeps the negation below from overflowing. A second '-' is
    // refused because readUnsigned takes no sign; "-0x10" gives -16.
    if (!readUnsigned(negative ? text.substr(1) : text, magnitude) ||
        magnitude > static_cast<uint64_t>(INT64_MAX))
        return false;
    out = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

std::string escape(const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, so that a byte of 0x80 or more gives a table index from 0 to 15 and not a
    // negative one.
    for (unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7F || c == '%' || c == '#') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool unescape(std::string_view s, std::string& out) {
    // `out` is filled as the scan goes: after a false return it holds only a part and must be
    // dropped. `text` must not be a view into `out`, which is emptied first.
    out.clear();
    out.reserve(s.size());
    size_t from = 0;
    for (size_t at = s.find('%'); at != std::string_view::npos; at = s.find('%', from)) {
        out.append(s.substr(from, at - from));
        // Two digits must follow the '%'. In "a%4" it stands at 1 and 1 + 2 reaches the size of 3,
        // so the text is refused.
        if (at + 2 >= s.size()) return false;
        const int hi = hexDigit(s[at + 1]), lo = hexDigit(s[at + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi << 4 | lo);
        // Goes on behind the decoded byte, so a decoded '%' is not read again: "%2541" becomes
        // "%41", not "A".
        from = at + 3;
    }
    out.append(s.substr(from));
    return true;
}

std::string quote(std::string_view text, size_t limit) {
    std::string out = "'";
    out += text.substr(0, limit);
    // The dots come on top of the limit: 41 bytes at a limit of 40 show the first 40, then the
    // dots.
    out += text.size() <= limit ? "'" : "...'";
    return out;
}

const char* typeName(FieldType t) {
    switch (t) {
        case FieldType::UInt: return "number";
        case FieldType::Hex: return "hex number";
        case FieldType::Int: return "signed number";
        case FieldType::Bool: return "on/off";
        case FieldType::Text: return "text";
        case FieldType::Bytes: return "bytes";
        case FieldType::Enum: return "one of";
        case FieldType::List: return "list";
    }
    return "?";
}

std::string describeRange(const FieldSpec& f) {
    switch (f.type) {
        case FieldType::UInt:
        case FieldType::Int: return std::to_string(f.min) + " to " + std::to_string(f.max);
        case FieldType::Hex: {
            char buf[48];
            std::snprintf(buf, sizeof buf, "0x%llx to 0x%llx", static_cast<unsigned long long>(f.min),
                          static_cast<unsigned long long>(f.max));
            return buf;
        }
        case FieldType::Bool: return "on or off";
        case FieldType::Text: return "text of at most " + std::to_string(f.max) + " bytes";
        case FieldType::Bytes: return std::to_string(f.max) + " bytes in hex";
        case FieldType::Enum: {
            std::string out;
            // The list has no stored length; the closing nullptr is what ends it, here and in the
            // other loops over names.
            for (size_t i = 0; f.names[i] != nullptr; ++i) out += (i ? ", " : "") + std::string(f.names[i]);
            return out;
        }
        case FieldType::List:
            return "numbers " + std::to_string(f.min) + " to " + std::to_string(f.max) +
                   " separated by commas, or -";
    }
    return "?";
}

bool parseUnsigned(const FieldSpec& f, std::string_view text, uint64_t& out, std::string& why) {
    if (f.type == FieldType::Enum) {
        for (uint64_t i = 0; f.names[i] != nullptr; ++i) {
            // An enum is read by its exact name only; its index as a number is refused unless a
            // name is spelled that way.
            if (isName(f.names[i], text)) {
                out = i;
                return true;
            }
        }
        return refuse(f, text, why);
    }
    uint64_t v = 0;
    // `min` must not be negative for an unsigned field, as the cast would turn it into a huge
    // number and refuse nearly everything. setField narrows the result without a check, so `max`
    // must fit the member.
    if (!readUnsigned(text, v) || v < static_cast<uint64_t>(f.min) || v > f.max) return refuse(f, text, why);
    out = v;
    return true;
}

bool parseSigned(const FieldSpec& f, std::string_view text, int64_t& out, std::string& why) {
    int64_t v = 0;
    // `max` is unsigned in the declaration, so a signed field must keep it within INT64_MAX for
    // this cast to hold.
    if (!readSigned(text, v) || v < f.min || v > static_cast<int64_t>(f.max)) return refuse(f, text, why);
    out = v;
    return true;
}

bool parseBool(const FieldSpec& f, std::string_view text, bool& out, std::string& why) {
    // As the state file writes them first: most values are one of these.
    if (text == "off") return out = false, true;
    if (text == "on") return out = true, true;
    // Case matters: "Yes" is refused.
    static constexpr std::string_view kOn[] = {"on", "yes", "true", "1"};
    static constexpr std::string_view kOff[] = {"off", "no", "false", "0"};
    for (const std::string_view w : kOn)
        if (text == w) return out = true, true;
    for (const std::string_view w : kOff)
        if (text == w) return out = false, true;
    return refuse(f, text, why);
}

bool parseText(const FieldSpec& f, std::string_view text, std::string& out, std::string& why) {
    if (f.type == FieldType::Text) {
        // The limit counts bytes, not characters. A NUL can arrive here because unescape turns %00
        // into one.
        if (text.size() > f.max || std::memchr(text.data(), '\0', text.size()) != nullptr)
            return refuse(f, text, why);
        out = text;
        return true;
    }
    // `max` counts the bytes, each written as two digits: a field of 8 bytes needs exactly 16. The
    // even length also keeps text[i + 1] in range below.
    if (text.size() != 2 * f.max) return refuse(f, text, why);
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return refuse(f, text, why);
        bytes += static_cast<char>(hi << 4 | lo);
    }
    out = std::move(bytes);
    return true;
}

bool parseList(const FieldSpec& f, std::string_view text, std::vector<uint32_t>& out, std::string& why) {
    std::vector<uint32_t> items;
    // Only "-" means an empty list. Empty text, or a trailing comma as in "1,", leaves an empty
    // item that readUnsigned refuses.
    if (text != "-") {
        size_t start = 0;
        while (true) {
            const size_t comma = text.find(',', start);
            const std::string_view item =
                text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            uint64_t v = 0;
            // Items are stored in 32 bits while `max` has 64, so the last test stops a wide
            // declaration from letting a value be cut. One bad item refuses the whole list.
            if (!readUnsigned(item, v) || v < static_cast<uint64_t>(f.min) || v > f.max || v > UINT32_MAX)
                return refuse(f, text, why);
            items.push_back(static_cast<uint32_t>(v));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }
    out = std::move(items);
    return true;
}

std::string formatUnsigned(const FieldSpec& f, uint64_t v) {
    if (f.type == FieldType::Enum) {
        // Walks to the index instead of using it directly, since a value beyond the last name
        // would read past the table.
        for (uint64_t i = 0; f.names[i] != nullptr; ++i)
            if (i == v) return f.names[i];
        return std::to_string(v);  // out of range: shown as is, refused when read back
    }
    if (f.type == FieldType::Hex) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
        return buf;
    }
    return std::to_string(v);
}

std::string formatSigned(int64_t v) { return std::to_string(v); }

std::string formatBool(bool v) { return v ? "on" : "off"; }

// Text comes back unescaped, so a value with blanks is not yet one word for the state file.
std::string formatText(const FieldSpec& f, const std::string& v) {
    if (f.type == FieldType::Text) return v;
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : v) {
        out += hex[c >> 4];
        out += hex[c & 0xF];
    }
    return out;
}

std::string formatList(const std::vector<uint32_t>& v) {
    // The empty list needs a mark of its own because parseList refuses empty text.
    if (v.empty()) return "-";
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
    return out;
}

}  // namespace fieldtext
}  // namespace sim
