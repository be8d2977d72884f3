// Printing the messages of the message table by id, with printf-style
// arguments (Windows conversions, see VxFormat.h), to the console printer or
// into an open file; and the small table of tool messages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/VxFormat.h"
#include "core/apstring.h"

class FileHandle;

// One message being printed: its id and, once looked up, its text.
class VxMessage {
public:
    explicit VxMessage(uint32_t id) : id_(id) {}
    virtual ~VxMessage();
    VxMessage(const VxMessage&) = delete;
    VxMessage& operator=(const VxMessage&) = delete;

    // A new text owned by the message: the row's text, or the empty text when
    // no row has the id; null only when memory ran out.
    string* getText();
    uint32_t getId() const { return id_; }

private:
    uint32_t id_;
    string* text_ = nullptr;
};

// Formatted messages are built in fixed buffers and cut to fit them.
constexpr size_t kConsoleMessageBufferSize = 2048;
constexpr size_t kFileMessageBufferSize = 1024;

// The formatting of the calls below, with their arguments packed.
void printMessagePacked(uint32_t id, FormatArgs& args);
uint32_t printMessageToFilePacked(FileHandle* file, uint32_t id, FormatArgs& args);
void printToolMessagePacked(uint16_t id, FormatArgs& args);

// Message `id` with the arguments on the console printer (paging, log copy).
// Arguments are numbers and C texts (const char*), as the row's conversions
// take them: 32-bit values for %d %x %ld %lx, 64-bit ones for %I64x %llu.
// An id that no row has prints nothing.
template <class... A>
void printMessage(uint32_t id, A... args) {
    const PackedFormatArgs::Arg packed[sizeof...(A) + 1] = {vxformat_detail::pack(args)...};
    PackedFormatArgs source(packed, sizeof...(A));
    printMessagePacked(id, source);
}

// Message `id` with the arguments into an open file; 0, or 0xFFFFFFFF when
// the write fails. An id that no row has writes nothing and gives 0.
template <class... A>
uint32_t printMessageToFile(FileHandle* file, uint32_t id, A... args) {
    const PackedFormatArgs::Arg packed[sizeof...(A) + 1] = {vxformat_detail::pack(args)...};
    PackedFormatArgs source(packed, sizeof...(A));
    return printMessageToFilePacked(file, id, source);
}

// Tool messages: 8 groups of 32 texts by a u16 id (group = high byte).
const string& getToolMessageText(uint16_t id);

template <class... A>
void printToolMessage(uint16_t id, A... args) {
    const PackedFormatArgs::Arg packed[sizeof...(A) + 1] = {vxformat_detail::pack(args)...};
    PackedFormatArgs source(packed, sizeof...(A));
    printToolMessagePacked(id, source);
}
