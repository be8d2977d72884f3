// The manufacturing settings file: KEY=value lines that program a
// controller's manufacturing defaults, and the same keys (with a few more)
// that a verification compares with what the controller reports. Both
// commands read the file the same way and share the key table; they differ
// in how a line is trimmed and in what they do with a key.
//
// Nothing here talks to a controller: the file is applied to a block in
// memory, or compared with records already read, so that a file is checked
// whole before anything is sent.
#pragma once

#include <cstdint>
#include <string>

#include "core/FileIOLimits.h"

class FileHandle;
class FileIO;

class MfgSettingsFile {
public:
    // A line is read in pieces of at most kLineBuffer - 1 characters, its
    // break included; the rest of a longer line reads as the next line.
    static constexpr int32_t kLineBuffer = 255;
    // Both files are a few dozen KEY=value lines. A mebibyte holds
    // thousands of lines with their comments, far beyond any file written
    // for a controller, and keeps anything else from being read at length.
    static constexpr FileLimit kFileLimit = {"settings file", uint64_t{1} << 20};
    // A SAS address is read from its first characters only.
    static constexpr uint32_t kSasAddressChars = 31;

    // The settings file keeps a blank before a key (it then names no key);
    // the verification file drops it.
    enum class Trim : uint8_t { Trailing, Both };

    // Where a key's value goes, and what a verification compares it with.
    enum class Target : uint8_t {
        MfgSasAddress,   // the defaults' u64 SAS address
        MfgByte,         // a byte of the defaults: the low byte of a decimal
        MfgWord,         // the defaults' u16 spin-down time
        MfgFlag,         // one bit of the defaults' extended flags
        MfgBreakMirror,  // bits 2-3 of the extended flags
        OemName,         // an OEM name or number: shown; compared with the OEM id
        PciWord,         // hexadecimal, never stored; compared with a u16 of the PCI identity
        OemByte,         // compared with a byte of the OEM feature data
        Nothing,         // accepted and compared with nothing
    };
    // What a settings file may store.
    enum class Accept : uint8_t {
        Any,                  // any number
        Range,                // low to high
        StripSize,            // within the controller's strip sizes
        ZcrConfig,            // 0, 1 or 16 to 31
        BiosContinueOnError,  // 0 or 1; 2 and 3 where the controller offers them
        SpinDownTime,         // 0 (leaves the field) or 30 to 65535
    };

    struct Key {
        const char* name;  // upper case
        Target target;
        uint8_t at;  // offset in its record, or bit of the extended flags
        Accept accept;
        uint32_t low;
        uint32_t high;
        bool extended;      // only when the defaults' valid length reaches past their base
        const char* label;  // a verification's name for a difference; null: never compared
    };

    // What the controller allows a settings file to store.
    struct Limits {
        uint32_t validLength = 0;  // of the defaults block; 0 counts as the base length
        uint8_t minStripSizeExponent = 0;
        uint8_t maxStripSizeExponent = 0;
        bool biosContinueOnErrorExtended = false;  // 2 and 3 allowed
    };

    // What reading a file meets along the way.
    class Events {
    public:
        virtual ~Events() = default;
        // A key outside the table, or an extended key the block does not hold.
        virtual void invalidKey(const char* key) = 0;
        // The OEM line of a settings file.
        virtual void oemName(const char* value) = 0;
        // A verification's difference.
        virtual void difference(const char* label) = 0;
    };

    enum class Outcome : uint8_t { Applied, ValueRefused, ReadFailed };
    struct Result {
        Outcome outcome = Outcome::Applied;
        std::string key;  // the upper-cased key whose value was refused
    };

    // Reads setting lines from an open file.
    MfgSettingsFile(FileIO* io, FileHandle* file, Trim trim);
    // The next line that names a key and a value: the key upper-cased, the
    // value as written (trimmed). Both stay valid until the next call. False
    // at the end of the file, at a read error, or past kFileLimit's bytes
    // (a file that grew after it was opened), which counts as a read error.
    bool next(char** key, char** value);
    bool readFailed() const;

    // A settings file's lines applied to the 72-byte defaults block, in file
    // order. Stops at the first refused value; the caller sends the block
    // only when the outcome is Applied.
    static Result applyFile(FileIO* io, FileHandle* file, const Limits& limits, uint8_t* block,
                            Events& events);
    // A verification file's lines compared with the defaults block (72 bytes),
    // the PCI identity (8) and the OEM feature data (24); every line is read.
    // Returns how many lines differ; ReadFailed in *outcome when the file
    // could not be read to its end.
    static uint32_t compareFile(FileIO* io, FileHandle* file, uint32_t validLength, const uint8_t* mfg,
                                const uint8_t* pci, const uint8_t* oem, Events& events, Outcome* outcome);

    static const Key* findSettingsKey(const char* key);
    // The settings keys and those only a verification knows.
    static const Key* findVerifyKey(const char* key);
    // Whether a key is taken with the block's valid length (0 counts as 64).
    static bool available(const Key& key, uint32_t validLength);

    // Value forms. A decimal: leading white space, an optional sign, digits
    // up to the first other character (none gives 0); a number beyond 32
    // signed bits is held at the limit, so that it never passes a range.
    static uint32_t readDecimal(const char* text);
    // Colon-separated hexadecimal bytes, the first the most significant; 0
    // and the address in *out, or 1 when a group is above 0xFF.
    static uint32_t readSasAddress(const char* text, uint64_t* out);
    static void trimTrailing(char* text);
    static void trimLeading(char* text);

    // One key's value applied to the block: false when the value is refused.
    static bool apply(const Key& key, const char* value, const Limits& limits, uint8_t* block,
                      Events& events);
    // Whether one key's value differs from the records.
    static bool differs(const Key& key, const char* value, const uint8_t* mfg, const uint8_t* pci,
                        const uint8_t* oem);

private:
    FileIO* io_;
    FileHandle* file_;
    Trim trim_;
    uint64_t bytesRead_ = 0;
    bool overLimit_ = false;
    char line_[kLineBuffer];
};
