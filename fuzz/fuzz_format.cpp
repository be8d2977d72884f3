// The message formatter with the Windows conversions. The format text is a
// row of the message table or fuzz bytes; the arguments come from the fuzz
// bytes. What must hold: the text never passes its buffer (an exact-size heap
// buffer, so the address sanitizer sees one byte too many), the returned
// length is what was written and ends at a NUL, a cut text is the start of the
// whole text, %n stores nothing, and the message printers never show more
// than their buffers hold.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/FileIOLibStdC.h"
#include "core/MessageTable.h"
#include "core/VxFormat.h"
#include "core/VxMessage.h"
#include "core/VxPrint.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Arguments read from bytes, in the width each conversion asks for; texts
// for %s come from a small set of fuzz strings (or null).
class BytesArgs : public FormatArgs {
public:
    BytesArgs(const std::vector<uint8_t>& bytes, const std::vector<std::string>& texts)
        : bytes_(bytes), texts_(texts) {}

    int32_t nextInt32() override { return static_cast<int32_t>(take(4)); }
    int64_t nextInt64() override { return static_cast<int64_t>(take(8)); }
    double nextDouble() override {
        uint64_t bits = take(8);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    const void* nextPointer() override {
        uint64_t pick = take(1);
        if (texts_.empty() || pick == 0) return nullptr;
        return texts_[pick % texts_.size()].c_str();
    }

private:
    uint64_t take(size_t n) {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v = v << 8 | (at_ < bytes_.size() ? bytes_[at_++] : 0);
        return v;
    }
    const std::vector<uint8_t>& bytes_;
    const std::vector<std::string>& texts_;
    size_t at_ = 0;
};

std::string g_printed;
void capture(const char* data, size_t size, void*) { g_printed.append(data, size); }

// Formats `format` into a buffer of exactly `size` bytes and checks the
// result against the same text formatted without a limit.
void checkFormat(const std::string& format, size_t size, const std::vector<uint8_t>& argBytes,
                 std::vector<std::string>& texts) {
    const std::vector<std::string> textsBefore = texts;
    std::unique_ptr<char[]> out(new char[size]);
    std::memset(out.get(), 0x5A, size);
    BytesArgs args(argBytes, texts);
    const size_t length = vxFormat(out.get(), size, format.c_str(), args);
    VX_FUZZ_CHECK(length < size, format);
    VX_FUZZ_CHECK(out[length] == '\0', format);
    VX_FUZZ_CHECK(texts == textsBefore, "%n stored through an argument: " + format);

    constexpr size_t kWhole = 1 << 18;
    static std::unique_ptr<char[]> whole(new char[kWhole]);
    BytesArgs again(argBytes, texts);
    const size_t wholeLength = vxFormat(whole.get(), kWhole, format.c_str(), again);
    VX_FUZZ_CHECK(wholeLength < kWhole && whole[wholeLength] == '\0', format);
    if (wholeLength < kWhole - 1) {
        VX_FUZZ_CHECK(length == std::min(wholeLength, size - 1), format);
        VX_FUZZ_CHECK(std::memcmp(out.get(), whole.get(), length) == 0,
                      "a cut text is the start of the whole: " + format);
    }
}

// Message arguments as the printers take them, kinds chosen by the bytes.
std::vector<PackedFormatArgs::Arg> packedArgs(FuzzedDataProvider& in, const std::vector<std::string>& texts) {
    std::vector<PackedFormatArgs::Arg> args(in.ConsumeIntegralInRange<size_t>(0, 8));
    for (auto& a : args) {
        a = {};
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
            case 0:
                a.kind = PackedFormatArgs::Arg::Signed;
                a.bytes = 4;
                a.i = in.ConsumeIntegral<int32_t>();
                break;
            case 1:
                a.kind = PackedFormatArgs::Arg::Unsigned;
                a.bytes = 8;
                a.u = in.ConsumeIntegral<uint64_t>();
                break;
            case 2:
                a.kind = PackedFormatArgs::Arg::Double;
                a.d = in.ConsumeFloatingPoint<double>();
                break;
            default: {
                a.kind = PackedFormatArgs::Arg::Pointer;
                size_t pick = in.ConsumeIntegral<uint8_t>();
                a.p = texts.empty() || pick == 0 ? nullptr : texts[pick % texts.size()].c_str();
            }
        }
    }
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_printed.reserve(1 << 16);
    OsVxPrint::getInstance()->setConsoleSink(&capture, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vxfuzz::InTempDir inTemp;
    FuzzedDataProvider in(data, size);
    const MessageTable& table = MessageTable::instance();
    const bool fromTable = in.ConsumeBool();
    const size_t rowIndex = in.ConsumeIntegralInRange<size_t>(0, table.rowCount() - 1);
    const size_t bufferSize = in.ConsumeIntegralInRange<size_t>(1, 4096);
    std::vector<std::string> texts;
    for (int n = in.ConsumeIntegralInRange<int>(0, 3); n > 0; --n)
        texts.push_back(in.ConsumeRandomLengthString(300));
    const std::string ownFormat = in.ConsumeRandomLengthString(1000);
    const MessageRow& row = table.row(rowIndex);
    const std::string format = fromTable ? std::string(row.text ? row.text : "") : ownFormat;

    const size_t printer = in.ConsumeIntegralInRange<int>(0, 2);
    std::vector<PackedFormatArgs::Arg> packed = packedArgs(in, texts);
    const std::vector<uint8_t> argBytes = in.ConsumeRemainingBytes<uint8_t>();

    checkFormat(format, bufferSize, argBytes, texts);

    // The printers of a message row with arguments of any kind.
    PackedFormatArgs args(packed.data(), packed.size());
    g_printed.clear();
    OsVxPrint::getInstance()->reset();
    OsVxPrint::getInstance()->setOutputMode(VxPrint::kConsoleOn);
    if (printer == 0) {
        printMessagePacked(row.id, args);
        VX_FUZZ_CHECK(g_printed.size() < kConsoleMessageBufferSize, format);
    } else if (printer == 1) {
        printToolMessagePacked(static_cast<uint16_t>(row.id), args);
        VX_FUZZ_CHECK(g_printed.size() < kFileMessageBufferSize, format);
    } else {
        FileIOLibStdC* io = FileIOLibStdC::getInstance();
        FileHandle* file = io->open("message.txt", "w");
        VX_FUZZ_CHECK(file != nullptr, "message file opened");
        printMessageToFilePacked(file, row.id, args);
        const int32_t written = io->tell(file);
        io->close(file);
        VX_FUZZ_CHECK(written >= 0 && static_cast<size_t>(written) < kFileMessageBufferSize, format);
    }
    return 0;
}
