/*
 * Opens a file for reading only after checking its kind by name and its length on the open stream,
 * and turns a refusal into a console message. The reason travels from openBoundedFile through *why
 * to printFileRefusal, which needs the same name and limit to word the message.
 */
#include "core/FileIOLimits.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/FileIO.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"

namespace {

// Origins of FileIO::seek.
constexpr int32_t kFromStart = -2;
constexpr int32_t kFromEnd = -1;

FileRefusal refuse(FileRefusal reason, FileRefusal* why) {
    if (why != nullptr) *why = reason;
    return reason;
}

}  // namespace

FileHandle* openBoundedFile(FileIO* io, const char* name, const char* mode, const FileLimit& limit,
                            FileRefusal* why) {
    // Set before any check, so a returned handle comes with None and not with a reason left from
    // an earlier call.
    refuse(FileRefusal::None, why);
    if (io == nullptr || name == nullptr || mode == nullptr) {
        refuse(FileRefusal::CannotOpen, why);
        return nullptr;
    }
    std::error_code error;
    // status follows symbolic links, so a link is judged by the file it leads to.
    const std::filesystem::file_status status = std::filesystem::status(name, error);
    if (error || !std::filesystem::exists(status)) {
        refuse(FileRefusal::CannotOpen, why);
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
        refuse(FileRefusal::NotRegular, why);
        return nullptr;
    }
    FileHandle* file = io->open(name, mode);
    if (file == nullptr) {
        refuse(FileRefusal::CannotOpen, why);
        return nullptr;
    }
    // Measured on the open stream: the name may have been given another file
    // since it was looked at. A position past 2 GB reads as negative here.
    const bool measured = io->seek(file, 0, kFromEnd) == 0;
    // A failed seek or tell gives -1, which is refused as TooLarge because the length could not be
    // established.
    const int32_t length = measured ? io->tell(file) : -1;
    FileRefusal reason = FileRefusal::None;
    // The sign is tested before the cast to unsigned. With maxBytes 100, a length of 100 passes
    // and 101 is refused.
    if (!measured || length < 0 || static_cast<uint64_t>(length) > limit.maxBytes)
        reason = FileRefusal::TooLarge;
    else if (io->seek(file, 0, kFromStart) != 0) reason = FileRefusal::CannotOpen;
    if (reason == FileRefusal::None) return file;
    // Closing also deletes the handle, so a refused file leaves nothing for the caller to release.
    io->close(file);
    refuse(reason, why);
    return nullptr;
}

void printFileRefusal(FileRefusal why, const char* name, const FileLimit& limit) {
    char text[kConsoleMessageBufferSize];
    // None and CannotOpen return from inside the switch; the other two fill the text and share the
    // print below it.
    switch (why) {
        case FileRefusal::None: return;
        case FileRefusal::CannotOpen: printMessage(msg::kOpenFileFailed, name); return;
        case FileRefusal::NotRegular:
            std::snprintf(text, sizeof text, "ERROR: %s is not a regular file.\n", name);
            break;
        case FileRefusal::TooLarge:
            std::snprintf(text, sizeof text, "ERROR: %s is larger than a %s can be (%" PRIu64 " bytes).\n",
                          name, limit.what, limit.maxBytes);
            break;
    }
    printMessage(msg::kLiteral, static_cast<const char*>(text));
}
