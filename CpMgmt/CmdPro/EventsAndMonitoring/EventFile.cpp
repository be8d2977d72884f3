#include "CpMgmt/CmdPro/EventsAndMonitoring/EventFile.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/FileIOLibStdC.h"

namespace {

// Beside the file, so that the rename stays within one directory.
constexpr char kTemporarySuffix[] = ".partial";
constexpr size_t kCopyChunk = 65536;

}  // namespace

EventFile::~EventFile() { abandon(); }

bool EventFile::open(const std::string& name, bool append) {
    abandon();
    if (name.empty()) return false;
    std::error_code error;
    const auto status = std::filesystem::status(name, error);
    const bool exists = !error && std::filesystem::exists(status);
    // Only a regular file is replaced: a directory, a FIFO or a device named
    // on the command line is never opened, written or renamed over.
    if (exists && !std::filesystem::is_regular_file(status)) return false;
    name_ = name;
    temporary_ = name + kTemporarySuffix;
    FileIO* io = FileIOLibStdC::getInstance();
    if (!(append && exists)) {
        file_ = io->open(temporary_.c_str(), "w");
        return file_ != nullptr;
    }
    // The present text is copied byte for byte, and the run's text is added
    // in text mode: copied through a text-mode stream, lines the Windows
    // runtime already ended with CR LF would gain a second CR on every run.
    file_ = io->open(temporary_.c_str(), "wb");
    if (file_ == nullptr) return false;
    const bool copied = copyPresentText();
    const bool closed = io->close(file_) == 0;
    file_ = copied && closed ? io->open(temporary_.c_str(), "a") : nullptr;
    if (file_ == nullptr) io->remove(temporary_.c_str());
    return file_ != nullptr;
}

bool EventFile::copyPresentText() {
    FileIO* io = FileIOLibStdC::getInstance();
    FileHandle* present = io->open(name_.c_str(), "rb");
    if (present == nullptr) return false;
    std::vector<char> chunk(kCopyChunk);
    bool ok = true;
    for (;;) {
        const size_t got = io->read(chunk.data(), 1, chunk.size(), present);
        if (got > 0 && io->write(chunk.data(), 1, got, file_) != got) ok = false;
        if (!ok || got < chunk.size()) break;
    }
    if (io->isError(present) != 0) ok = false;
    io->close(present);
    return ok;
}

bool EventFile::commit() {
    if (file_ == nullptr) return false;
    FileIO* io = FileIOLibStdC::getInstance();
    const bool closed = io->close(file_) == 0;
    file_ = nullptr;
    if (closed && io->rename(temporary_.c_str(), name_.c_str()) == 0) return true;
    io->remove(temporary_.c_str());
    return false;
}

void EventFile::abandon() {
    if (file_ == nullptr) return;
    FileIO* io = FileIOLibStdC::getInstance();
    io->close(file_);
    file_ = nullptr;
    io->remove(temporary_.c_str());
}
