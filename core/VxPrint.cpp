#include "core/VxPrint.h"

#include <cstdio>

#include "core/FileIOLibStdC.h"
#include "core/Keyboard.h"

OsVxPrint* OsVxPrint::getInstance() {
    // The file layer is made first so that it outlives the printer, whose
    // destructor closes the log through it.
    FileIOLibStdC::getInstance();
    static OsVxPrint instance;
    return &instance;
}

OsVxPrint::~OsVxPrint() { closeLog(); }

void OsVxPrint::closeLog() {
    if (log_ != nullptr) FileIOLibStdC::getInstance()->close(log_);
    log_ = nullptr;
}

void OsVxPrint::flush() {
    if (sink_ == nullptr) std::fflush(stdout);
    if (log_ != nullptr) FileIOLibStdC::getInstance()->flush(log_);
}

void OsVxPrint::appendToLog(const string& text) {
    FileIOLibStdC* io = FileIOLibStdC::getInstance();
    if (log_ != nullptr && !(logOpenName_ == logFileName_)) closeLog();
    if (log_ == nullptr) {
        log_ = io->open(logFileName_.c_str(), "a");
        if (log_ == nullptr) return;
        logOpenName_ = logFileName_;
    }
    // Buffered: a long report is a few writes, not one per piece. The log is
    // flushed when it closes (at the end of the run, or when the run names
    // another one) and while the console waits for a key.
    io->printf(log_, "%s", text.c_str());
}

void OsVxPrint::reset() {
    closeLog();
    outputMode_ = kConsoleOn | kLogCopyOn;
    pageLength_ = 0;
    lineCount_ = 0;
    logFileName_ = "TorvaSAS.log";
}

void OsVxPrint::setConsoleSink(ConsoleSink sink, void* context) {
    std::fflush(stdout);
    sink_ = sink;
    sinkContext_ = context;
}

void OsVxPrint::writeConsole(const char* data, size_t size) {
    if (size == 0) return;
    if (sink_) {
        sink_(data, size, sinkContext_);
        return;
    }
    // Buffered by the runtime library (line by line on a terminal): a long
    // report is not one system call per piece. The pager flushes before it
    // waits for a key, and the end of the run flushes the rest.
    std::fwrite(data, 1, size, stdout);
}

void OsVxPrint::printStraight(const string& text) {
    writeConsole(text.c_str(), static_cast<size_t>(text.length()));
}

void OsVxPrint::print(const string& text) {
    if (outputMode_ & kConsoleOn) {
        if (pageLength_ == 0) {
            writeConsole(text.c_str(), static_cast<size_t>(text.length()));
        } else {
            // Piece by piece at the newlines; every piece that ends a line counts.
            const char* rest = text.c_str();
            int32_t left = text.length();
            while (left > 0) {
                int32_t piece = left;
                for (int32_t i = 0; i < left; ++i) {
                    if (rest[i] == '\n') {
                        piece = i + 1;
                        ++lineCount_;
                        break;
                    }
                }
                writeConsole(rest, static_cast<size_t>(piece));
                rest += piece;
                left -= piece;
                if (lineCount_ == pageLength_) {
                    static const char kPrompt[] = "Press any key to continue\n";
                    writeConsole(kPrompt, sizeof kPrompt - 1);
                    flush();
                    OsKeyboard::getInstance()->getKey();
                    lineCount_ = 0;
                }
            }
        }
    }
    if (outputMode_ & kLogCopyOn) appendToLog(text);
}

void printString(string text) { OsVxPrint::getInstance()->print(text); }
