// The console printer: writes a text to the console, page by page with a
// key-press prompt when a page length is set, and appends the same text to the
// console-copy log file. All user-visible output goes through it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/apstring.h"

class FileHandle;

class VxPrint {
public:
    static constexpr uint8_t kConsoleOn = 1;  // outputMode bit 0
    static constexpr uint8_t kLogCopyOn = 2;  // outputMode bit 1

    virtual ~VxPrint() = default;

    virtual void print(const string& text) = 0;
    virtual uint8_t getOutputMode() const { return outputMode_; }
    virtual void setOutputMode(uint8_t mode) { outputMode_ = mode; }
    virtual uint8_t getPageLength() const { return pageLength_; }
    virtual void setPageLength(uint8_t length) { pageLength_ = length; }
    virtual string getLogFileName() const { return logFileName_; }
    virtual void setLogFileName(const apstring& name) { logFileName_ = name; }
    virtual uint16_t getLineCount() const { return lineCount_; }
    virtual void setLineCount(uint16_t count) { lineCount_ = count; }

protected:
    VxPrint() = default;

    uint8_t outputMode_ = kConsoleOn | kLogCopyOn;
    uint8_t pageLength_ = 0;  // 0: no paging
    uint16_t lineCount_ = 0;  // lines since the last prompt, kept across prints
    string logFileName_ = "TorvaSAS.log";
};

class OsVxPrint : public VxPrint {
public:
    static OsVxPrint* getInstance();

    void print(const string& text) override;

    // Back to the state at program start (tests).
    void reset();
    // Closes the console-copy log; the next print opens it again.
    void closeLog();
    // Hands what is buffered for the console and the log to the system: the
    // end of a run does it, and so does the pager before it waits.
    void flush();

    // Where console text goes: standard output through stdio (so it stays in
    // order with other stdio output), or, when a sink is set, that function
    // (tests capture output in-process with it). Null restores stdout.
    using ConsoleSink = void (*)(const char* data, size_t size, void* context);
    void setConsoleSink(ConsoleSink sink, void* context);

    // Writes `text` to the console only: never paged, never copied to the
    // console-copy log, whatever the output mode (the rows of a live
    // progress display, which are redrawn every second).
    void printStraight(const string& text);

private:
    OsVxPrint() = default;
    ~OsVxPrint() override;
    void writeConsole(const char* data, size_t size);
    void appendToLog(const string& text);

    ConsoleSink sink_ = nullptr;
    void* sinkContext_ = nullptr;
    // The console-copy log stays open from the first print to the end of the
    // run (a long usage text is hundreds of prints), and every text is handed
    // to the system as it is printed, so nothing is lost if the run dies.
    FileHandle* log_ = nullptr;
    string logOpenName_;  // the name log_ was opened under
};

// OsVxPrint::print on the single printer.
void printString(string text);
