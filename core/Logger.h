// The file logger behind the debug log and the command log: one line per
// call, "MM/DD/YYYY HH:MM:SS  (module)(level) file line : text", opening and
// closing the file for every line so the file is complete after each one.
#pragma once

#include <cstdint>

#include "core/apstring.h"

class CorvinaLog;

class Logger {
public:
    virtual ~Logger() = default;
    virtual void log(const char* srcFile, uint32_t line, uint8_t module, uint8_t level,
                     const string& text) = 0;

    uint8_t getLevel() const { return level_; }
    void setLevel(uint8_t level) { level_ = level; }
    uint8_t getId() const { return id_; }

protected:
    Logger(uint8_t id, uint8_t level);

    uint8_t id_;
    uint8_t level_;  // lines below this level are not written
    CorvinaLog* names_;
};

class FileLogger : public Logger {
public:
    static constexpr uint32_t kAppend = 0;
    static constexpr uint32_t kNewFile = 1;

    FileLogger(const apstring& fileName, uint8_t id, uint8_t level);

    // kNewFile: the first line written after this empties the file, later
    // lines of the run append to it. kAppend: every line appends.
    void setOpenMode(uint32_t mode);
    uint32_t getOpenMode() const { return openMode_; }
    const string& getFileName() const { return fileName_; }
    void setFileName(const apstring& name) { fileName_ = name; }

    void log(const char* srcFile, uint32_t line, uint8_t module, uint8_t level, const string& text) override;

private:
    string fileName_;
    uint32_t openMode_ = kAppend;
    bool emptied_ = false;  // new-file mode: the file was emptied this run
};
