#include "core/Logger.h"

#include <cstdio>

#include "core/CorvinaLog.h"
#include "core/FileIOLibStdC.h"
#include "platform/VxPlatform.h"

Logger::Logger(uint8_t id, uint8_t level) : id_(id), level_(level), names_(CorvinaLog::getInstance()) {}

FileLogger::FileLogger(const apstring& fileName, uint8_t id, uint8_t level)
    : Logger(id, level), fileName_(fileName) {}

void FileLogger::setOpenMode(uint32_t mode) {
    openMode_ = mode;
    emptied_ = false;
}

void FileLogger::log(const char* srcFile, uint32_t line, uint8_t module, uint8_t level, const string& text) {
    if (level < level_ || text.length() == 0) return;

    SYSTEMTIME now{};
    GetLocalTime(&now);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %2.2d:%2.2d:%2.2d ", now.wMonth, now.wDay, now.wYear,
                  now.wHour, now.wMinute, now.wSecond);

    // New-file mode empties the file once, at the first line of the run.
    bool empty = openMode_ == kNewFile && !emptied_;
    FileIOLibStdC* io = FileIOLibStdC::getInstance();
    FileHandle* file = io->open(fileName_.c_str(), empty ? "w" : "a");
    if (!file) return;
    if (empty) emptied_ = true;
    io->printf(file, "%s (%s)(%s) %s %d : %s\n", stamp, names_->getModuleName(module).c_str(),
               names_->getLevelName(level).c_str(), srcFile ? srcFile : "", static_cast<int>(line),
               text.c_str());
    // A line that cannot be written is lost without a word: the log records
    // the run, it is not what the run was asked to produce, and a full disk
    // must not fail a command that did its work.
    io->close(file);
}
