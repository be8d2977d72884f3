#include "CpMgmt/CmdPro/EventsAndMonitoring/BbuPropertiesFile.h"

#include <cstring>

#include "CpMgmt/CmdPro/EventsAndMonitoring/AdpBbuLayouts.h"
#include "core/FileIO.h"

namespace {

constexpr uint8_t kModesType = bbu::kTypeRavel08;  // the one type that takes an operating mode
constexpr int32_t kLineBuffer = BbuPropertiesFile::kMaxLine + 1;
constexpr const char* kBlanks = " \t\r\n\v\f";

void trim(char* text) {
    size_t end = std::strlen(text);
    while (end > 0 && std::strchr(kBlanks, text[end - 1]) != nullptr) text[--end] = '\0';
    size_t start = 0;
    while (text[start] != '\0' && std::strchr(kBlanks, text[start]) != nullptr) ++start;
    if (start > 0) std::memmove(text, text + start, end - start + 1);
}

// A decimal number with an optional sign and nothing after it, within
// [min, max]; anything else is no value the module could take.
bool readValue(const char* text, int32_t min, int32_t max, int32_t* out) {
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    if (*text == '\0') return false;
    int64_t value = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return false;
        value = value * 10 + (*text - '0');
        if (value > int64_t{max} + 1) value = int64_t{max} + 1;  // stays out of range, never overflows
    }
    if (negative) value = -value;
    if (value < min || value > max) return false;
    *out = static_cast<int32_t>(value);
    return true;
}

// The next line of at most kMaxLine characters into `line`; a longer one is
// read to its end and skipped. False at the end of the file.
bool nextLine(FileIO* io, FileHandle* file, char* line) {
    for (;;) {
        if (io->gets(line, kLineBuffer, file) == nullptr) return false;
        const size_t length = std::strlen(line);
        if (length < static_cast<size_t>(BbuPropertiesFile::kMaxLine) || line[length - 1] == '\n')
            return true;
        // The buffer is full without a line end: the line is whole only when
        // the file ends or its line end comes next.
        char rest[kLineBuffer];
        if (io->gets(rest, kLineBuffer, file) == nullptr) return true;
        if (std::strcmp(rest, "\n") == 0 || std::strcmp(rest, "\r\n") == 0) return true;
        while (std::strchr(rest, '\n') == nullptr)
            if (io->gets(rest, kLineBuffer, file) == nullptr) return false;
    }
}

}  // namespace

BbuPropertiesFile::Outcome BbuPropertiesFile::apply(FileIO* io, FileHandle* file, const Module& module,
                                                    uint8_t* properties) {
    uint8_t changed[bbu::kPropertiesSize];
    std::memcpy(changed, properties, sizeof changed);
    bool found = false;
    char line[kLineBuffer];
    while (nextLine(io, file, line)) {
        trim(line);
        if (line[0] == '\0') continue;
        // The key runs to the first '=' after any leading ones, the value
        // to the next '=' or the end.
        char* key = line + std::strspn(line, "=");
        char* end = std::strchr(key, '=');
        if (*key == '\0' || end == nullptr) continue;
        *end = '\0';
        char* value = end + 1;
        value[std::strcspn(value, "=")] = '\0';
        trim(key);
        trim(value);
        if (*key == '\0' || *value == '\0') continue;
        int32_t number = 0;
        if (std::strcmp(key, "learnDelayInterval") == 0) {
            if (!readValue(value, 0, UINT8_MAX, &number)) return Outcome::ValueRefused;
            changed[bbu::kLearnDelay] = static_cast<uint8_t>(number);
        } else if (std::strcmp(key, "bbuMode") == 0) {
            if (!module.modesSupported || module.type != kModesType) return Outcome::ModeNotSupported;
            if (!readValue(value, 1, UINT8_MAX, &number)) return Outcome::ModeRefused;
            changed[bbu::kBbuMode] = static_cast<uint8_t>(number);
        } else if (std::strcmp(key, "autoLearnMode") == 0) {
            if (!readValue(value, bbu::kAutoLearnOn, bbu::kAutoLearnWarn, &number) ||
                (module.transparentLearn && number == bbu::kAutoLearnWarn))
                return Outcome::AutoLearnRefused;
            changed[bbu::kAutoLearnMode] = static_cast<uint8_t>(number);
        } else {
            continue;
        }
        found = true;
    }
    if (!found) return Outcome::NoMatch;
    std::memcpy(properties, changed, sizeof changed);
    return Outcome::Changed;
}
