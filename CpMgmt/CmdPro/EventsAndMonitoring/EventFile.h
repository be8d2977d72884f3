// The file the event-log command writes its events into, written whole: the
// text goes to a temporary file beside it, which takes the file's name only
// when every write and the close succeeded. A run that fails half-way leaves
// the file as it was. Appending starts the temporary file with what the file
// holds, so that several adapters of one run add to one file.
#pragma once

#include <string>

class FileHandle;

class EventFile {
public:
    EventFile() = default;
    ~EventFile();
    EventFile(const EventFile&) = delete;
    EventFile& operator=(const EventFile&) = delete;

    // Begins the file: empty, or with its present text when `append` is set
    // and it exists. False when it cannot be written: the name is empty or
    // names something other than a regular file (a directory, a FIFO, a
    // device), or the temporary file cannot be made or filled.
    bool open(const std::string& name, bool append);
    bool isOpen() const { return file_ != nullptr; }
    // The open temporary file, for the writes.
    FileHandle* handle() const { return file_; }
    // Closes the temporary file and gives it the name; false when the close
    // or the rename failed (nothing of the run then reaches the file).
    bool commit();
    // Closes and removes the temporary file; the named file stays as it was.
    void abandon();

private:
    bool copyPresentText();

    std::string name_;
    std::string temporary_;
    FileHandle* file_ = nullptr;
};
