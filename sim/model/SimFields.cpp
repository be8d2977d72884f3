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

bool refuse(const FieldSpec& f, const std::string& text, std::string& why) {
    why = std::string("bad value ") + quote(text) + " of " + f.name + " (" + describeRange(f) + ")";
    return false;
}

}  // namespace

bool readUnsigned(const std::string& s, uint64_t& out) {
    size_t i = 0;
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        i = 2;
    }
    if (i >= s.size()) return false;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        const int d = base == 16 ? hexDigit(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
        if (d < 0) return false;
        if (v > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    out = v;
    return true;
}

bool readSigned(const std::string& text, int64_t& out) {
    const bool negative = !text.empty() && text[0] == '-';
    uint64_t magnitude = 0;
    if (!readUnsigned(negative ? text.substr(1) : text, magnitude) ||
        magnitude > static_cast<uint64_t>(INT64_MAX))
        return false;
    out = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

std::string escape(const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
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

bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return false;
        const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi << 4 | lo);
        i += 2;
    }
    return true;
}

std::string quote(const std::string& text, size_t limit) {
    if (text.size() <= limit) return "'" + text + "'";
    return "'" + text.substr(0, limit) + "...'";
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
            for (size_t i = 0; f.names[i] != nullptr; ++i) out += (i ? ", " : "") + std::string(f.names[i]);
            return out;
        }
        case FieldType::List:
            return "numbers " + std::to_string(f.min) + " to " + std::to_string(f.max) +
                   " separated by commas, or -";
    }
    return "?";
}

bool parseUnsigned(const FieldSpec& f, const std::string& text, uint64_t& out, std::string& why) {
    if (f.type == FieldType::Enum) {
        for (uint64_t i = 0; f.names[i] != nullptr; ++i) {
            if (text == f.names[i]) {
                out = i;
                return true;
            }
        }
        return refuse(f, text, why);
    }
    uint64_t v = 0;
    if (!readUnsigned(text, v) || v < static_cast<uint64_t>(f.min) || v > f.max) return refuse(f, text, why);
    out = v;
    return true;
}

bool parseSigned(const FieldSpec& f, const std::string& text, int64_t& out, std::string& why) {
    int64_t v = 0;
    if (!readSigned(text, v) || v < f.min || v > static_cast<int64_t>(f.max)) return refuse(f, text, why);
    out = v;
    return true;
}

bool parseBool(const FieldSpec& f, const std::string& text, bool& out, std::string& why) {
    static const char* const kOn[] = {"on", "yes", "true", "1"};
    static const char* const kOff[] = {"off", "no", "false", "0"};
    for (const char* w : kOn)
        if (text == w) return out = true, true;
    for (const char* w : kOff)
        if (text == w) return out = false, true;
    return refuse(f, text, why);
}

bool parseText(const FieldSpec& f, const std::string& text, std::string& out, std::string& why) {
    if (f.type == FieldType::Text) {
        if (text.size() > f.max || std::memchr(text.data(), '\0', text.size()) != nullptr)
            return refuse(f, text, why);
        out = text;
        return true;
    }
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

bool parseList(const FieldSpec& f, const std::string& text, std::vector<uint32_t>& out, std::string& why) {
    std::vector<uint32_t> items;
    if (text != "-") {
        size_t start = 0;
        while (true) {
            const size_t comma = text.find(',', start);
            const std::string item =
                text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            uint64_t v = 0;
            if (!readUnsigned(item, v) || v < static_cast<uint64_t>(f.min) || v > f.max || v > UINT32_MAX)
                return refuse(f, text, why);
            items.push_back(static_cast<uint32_t>(v));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    out = std::move(items);
    return true;
}

std::string formatUnsigned(const FieldSpec& f, uint64_t v) {
    if (f.type == FieldType::Enum) {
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
    if (v.empty()) return "-";
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
    return out;
}

}  // namespace fieldtext
}  // namespace sim
