/*
 * Takes a firmware image from the user's file to the controller's flash. run measures and opens
 * the file, reads the controller information into info and gathers the component headers; the
 * signature and version checks compare the two. When these pass or are switched off,
 * downloadAndFlash opens a transfer, sends the file in chunks and asks for the write. fwType must
 * be set before the headers are read, and info filled before the checks. Commands go through
 * sendFlashCommand, and endTransfer closes a failed transfer while keeping its original status.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpFwFlashCp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "CpMgmt/CpController.h"
#include "cli/ParsedObject.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/FileIOLibStdC.h"
#include "core/FileIOLimits.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/PrintableText.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/FwFlashMessages.h"
#include "ctrl/CbxOpcodeTable.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/FwImageSignatures.h"
#include "parsers/AdapterSettings/AdpFlashParser.h"
#include "raid/CbxListFormats.h"

namespace {

// A component header as this side reads it.
namespace hdr {
constexpr uint32_t kSignature = 0;         // u32
constexpr uint32_t kComponentName = 16;    // NUL-terminated, up to the length word
constexpr uint32_t kComponentLength = 24;  // u32: where the next search starts, from this one's start
constexpr uint32_t kVersionOffset = 28;    // u32, from the header's start, to a NUL-terminated text
constexpr uint32_t kKeyValueOffset = 40;   // u32, from the header's start, to the key-value block
constexpr uint32_t kComponentNameSize = kComponentLength - kComponentName;
// The header fields are read at fixed places without a look at validBytes. That works because they
// lie inside the array, whose part past the end of the file is zero.
static_assert(kKeyValueOffset + 4 <= FlashHdr::kSize);
}  // namespace hdr

// Where a header may stand inside each 64 KB block, in search order.
constexpr uint32_t kProbeOffsets[] = {0x0000, 0x0020, 0x2020, 0xFF80};
static_assert(0xFF80 + 4 <= AdpFwFlashCp::kBlockSize);

// The header list counts in a byte.
constexpr uint8_t kMaxHeaders = 255;

// The controller information fields read here besides the shared ones.
constexpr uint32_t kImageSignature = 176;  // u32, the signature the controller's images carry
// Keeps the signature word ahead of the shared image count field, so the two cannot overlap.
static_assert(kImageSignature + 4 <= cbxctrlinfo::kImageCount);
constexpr unsigned kOnlineFwUpdateBit = 16;  // of adapterOperations2

// The battery design information: the module's firmware version.
constexpr uint32_t kBbuDesignInfoSize = 64;
constexpr uint32_t kBbuFwVersion = 49;
constexpr uint32_t kBbuFwVersionSize = 8;
static_assert(kBbuFwVersion + kBbuFwVersionSize <= kBbuDesignInfoSize);

// A module's version counts as older when its leading characters sort lower.
constexpr size_t kModuleVersionCompared = 6;

constexpr uint32_t kWriteAndActivate = 1;  // mailbox word 0 of the flash write
constexpr uint32_t kStatusNoFlashMemory = 14;
constexpr uint32_t kStatusFlashInUse = 15;
constexpr uint32_t kStatusOnlineUpdateImpossible = 105;

constexpr uint8_t kLogLevelError = 3;

// A text field that need not end within its room, as a string.
string fieldText(const uint8_t* field, size_t room) {
    const size_t length = strnlen(reinterpret_cast<const char*>(field), room);
    return string(std::string(reinterpret_cast<const char*>(field), length).c_str());
}

// Reads up to `size` bytes at `position` of the file; how many it got.
size_t readAt(FileHandle* file, uint64_t position, void* out, size_t size) {
    FileIOLibStdC* io = FileIOLibStdC::getInstance();
    // The seek takes a signed 32-bit position, so anything above 0x7FFFFFFF counts as nothing
    // read. Callers see 0 bytes both for this and for a failed seek.
    if (position > 0x7FFFFFFF || io->seek(file, static_cast<int32_t>(position), -2) != 0) return 0;
    return io->read(out, 1, size, file);
}

// The end of the NUL-terminated text at `from`, within `limit`; null when
// it has none there.
const uint8_t* textEnd(const uint8_t* from, const uint8_t* limit) {
    return from < limit ? static_cast<const uint8_t*>(std::memchr(from, 0, static_cast<size_t>(limit - from)))
                        : nullptr;
}

// Owns the open file for the rest of run, so that each early return closes it. Copying is deleted
// because two owners would close the same handle twice.
class FileCloser {
public:
    explicit FileCloser(FileHandle* file) : file_(file) {}
    ~FileCloser() { close(); }
    void close() {
        if (file_ != nullptr) FileIOLibStdC::getInstance()->close(file_);
        // Clearing the handle makes a second close, such as the destructor's after an explicit
        // one, do nothing.
        file_ = nullptr;
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    FileHandle* file_;
};

}  // namespace

uint32_t FlashHdr::signature() const { return getLe32(bytes + hdr::kSignature); }

uint32_t FlashHdr::componentLength() const { return getLe32(bytes + hdr::kComponentLength); }

string FlashHdr::componentName() const {
    return fieldText(bytes + hdr::kComponentName, hdr::kComponentNameSize);
}

// Leaves *out untouched on failure. The terminating NUL must lie within validBytes, so the zero
// filling behind a short read does not count as an end.
bool FlashHdr::versionText(string* out) const {
    const uint32_t offset = getLe32(bytes + hdr::kVersionOffset);
    if (offset >= validBytes) return false;
    const uint8_t* end = textEnd(bytes + offset, bytes + validBytes);
    if (end == nullptr) return false;
    *out = fieldText(bytes + offset, static_cast<size_t>(end - (bytes + offset)));
    return true;
}

// Walks the NUL-terminated texts that follow the block's length word until one starts with the
// key. An empty text ends the list.
bool FlashHdr::packageVersion(string* out) const {
    static constexpr char kKey[] = "PACKAGE=";
    static constexpr size_t kKeyLength = sizeof kKey - 1;
    const uint32_t offset = getLe32(bytes + hdr::kKeyValueOffset);
    // The length word itself needs four bytes that were read. Testing validBytes < 4 first keeps
    // the unsigned subtraction from wrapping to a huge bound.
    if (offset >= componentLength() || validBytes < 4 || offset > validBytes - 4) return false;
    // A text may start up to the block's stated end; each must end within
    // what was read.
    const uint64_t stated = uint64_t{offset} + 4 + getLe32(bytes + offset);
    // With offset 100 and a stated length of 40, texts may start from 104 up to 144. The sum is
    // taken in 64 bits so a huge length cannot wrap, and the minimum keeps the pointer within the
    // bytes read.
    const uint8_t* lastStart = bytes + std::min<uint64_t>(stated, validBytes);
    const uint8_t* limit = bytes + validBytes;
    for (const uint8_t* text = bytes + offset + 4; text <= lastStart;) {
        const uint8_t* end = textEnd(text, limit);
        if (end == nullptr || end == text) return false;
        const size_t length = static_cast<size_t>(end - text);
        if (length >= kKeyLength && std::memcmp(text, kKey, kKeyLength) == 0) {
            *out = fieldText(text + kKeyLength, length - kKeyLength);
            return true;
        }
        text = end + 1;
    }
    return false;
}

// The list holds plain pointers, so the headers are deleted before it. The byte-wide index is
// enough only because readImageHeaders stops at kMaxHeaders.
AdpFwFlashCp::~AdpFwFlashCp() {
    if (headers == nullptr) return;
    for (uint8_t i = 0; i < headers->getCount(); ++i) delete headers->get(i);
    delete headers;
}

uint32_t AdpFwFlashCp::getImageFileSize(const char* name) {
    FileIOLibStdC* io = FileIOLibStdC::getInstance();
    FileRefusal refusal = FileRefusal::None;
    FileHandle* file = openBoundedFile(io, name, "r", kImageLimit, &refusal);
    if (file == nullptr) {
        printFileRefusal(refusal, name, kImageLimit);
        return kNoSize;
    }
    uint32_t size = kNoSize;
    // The size is the position after seeking to the end. A failed seek or a negative position
    // leaves kNoSize, and the file is closed in either case.
    if (io->seek(file, 0, -1) == 0) {
        const int32_t end = io->tell(file);
        if (end >= 0) size = static_cast<uint32_t>(end);
    }
    io->close(file);
    return size;
}

// Blocks are counted from `start`, not from multiples of 64 KB in the file. The first probe in
// search order that holds a known signature wins; null can also mean that the allocation failed.
FlashHdr* AdpFwFlashCp::findImageHeader(FileHandle* file, uint32_t start, uint32_t length) {
    const uint64_t end = uint64_t{start} + length;
    for (uint64_t block = start; block < end; block += kBlockSize) {
        for (uint32_t probe : kProbeOffsets) {
            uint8_t word[4];
            // A probe past the end of the file gives a short read and is skipped, so the last
            // block need not be complete.
            if (readAt(file, block + probe, word, sizeof word) != sizeof word) continue;
            if (!fwimage::isKnownSignature(getLe32(word))) continue;
            FlashHdr* header = vxNew<FlashHdr>();
            if (header == nullptr) return nullptr;
            std::memset(header->bytes, 0, sizeof header->bytes);
            // The whole header is read again from the file, not from the block: one at 0xFF80 runs
            // on into the next block. Near the end of the file validBytes is below kSize.
            header->validBytes =
                static_cast<uint32_t>(readAt(file, block + probe, header->bytes, FlashHdr::kSize));
            return header;
        }
    }
    return nullptr;
}

uint32_t AdpFwFlashCp::readImageHeaders(FileHandle* file, uint32_t size) {
    // Only fwType 1 may have a size that isn't a whole number of 64 KB blocks, so fwType must
    // already hold the record's value here.
    if (size == kNoSize || (fwType != 1 && size % kBlockSize != 0)) return 1;
    if (headers == nullptr) headers = vxNew<ArrayList<FlashHdr*>>(4);
    if (headers == nullptr) return 1;
    FileIOLibStdC::getInstance()->seek(file, 0, -2);
    uint32_t start = 0;
    uint32_t remaining = size;
    // Each header's length moves the search on, counted from where that search began and not from
    // the probe that matched. In a file of 196608 bytes, a first length of 131072 leaves a second
    // search from 131072 over 65536 bytes.
    while (start < size && headers->getCount() < kMaxHeaders) {
        FlashHdr* header = findImageHeader(file, start, remaining);
        if (header == nullptr) break;
        // The list owns a header only once add has succeeded; until then it must be deleted here.
        if (!headers->add(header)) {
            delete header;
            break;
        }
        // A length of 0 would find the same header again; one past the end
        // leaves nothing to search.
        const uint32_t length = header->componentLength();
        if (length == 0 || length >= remaining) break;
        start += length;
        remaining -= length;
    }
    return headers->getCount() == 0 ? 1 : 0;
}

// Digit runs compare as numbers, so "12.9" against "12.15" gives 9 - 15 = -6. The characters
// between the runs are skipped without being compared. When one text ends first and the fields are
// equal so far, the longer one is newer: "12.1" against "12.1.3" gives -1.
int16_t AdpFwFlashCp::compareVersionStrings(const char* a, const char* b) {
    char textA[128] = {};
    char textB[128] = {};
    std::strncpy(textA, a != nullptr ? a : "", sizeof textA - 1);
    std::strncpy(textB, b != nullptr ? b : "", sizeof textB - 1);
    const char* pa = textA;
    const char* pb = textB;
    auto field = [](const char*& p) {
        uint16_t value = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
        return value;
    };
    for (;;) {
        const uint16_t fieldA = field(pa);
        const uint16_t fieldB = field(pb);
        const bool endA = *pa == '\0';
        const bool endB = *pb == '\0';
        int16_t tentative = 0;
        if (endA && !endB) tentative = -1;
        if (endB && !endA) tentative = 1;
        const auto difference = static_cast<int16_t>(static_cast<uint16_t>(fieldA - fieldB));
        // A differing field decides before the ends are looked at, so "13" is newer than "12.5"
        // although it is shorter.
        if (difference != 0) return difference;
        // Returning at the first end also keeps the increments below from stepping past a
        // terminating NUL.
        if (endA || endB) return tentative;
        ++pa;
        ++pb;
    }
}

uint32_t AdpFwFlashCp::sendFlashCommand(uint32_t opcode, uint32_t mbox0, void* buffer,
                                        CpController* cpController, uint32_t length) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    // A length of 0 means the data length the opcode table gives, and the buffer must have room
    // for that much. Chunks pass their own length, since the last one may be short.
    const uint32_t dataLength = length != 0 ? length : CbxOpcodeTable::dcmd().dataLength(opcode, 0);
    DcmdCbxDpParams params(opcode, mbox0, 0, 0, buffer, dataLength, 0, 0);
    return controller->execute(&params);
}

// The commands sent before downloadAndFlash only read information, so a refusal by the checks
// leaves no transfer to close.
uint32_t AdpFwFlashCp::run(const CpContext& cp, AdpFwFlashPo& flash) {
    CpController* cpController = cp.cpController;
    const int adapter = cp.adapterNumber;
    AdpFwFlashPo* po = &flash;
    const string fileName = po->getFileName();
    const uint32_t size = getImageFileSize(fileName.c_str());
    fwType = po->getFwType();
    // Types 0 and 1 are accepted. This must come before the size test, which depends on the type.
    if (fwType >= 2) {
        printMessage(msg::kLiteral, "Invalid FW Type\n");
        return kFailed;
    }
    if (fwType != 1 && (size == kNoSize || size % kBlockSize != 0)) {
        printMessage(msg::kFlashValidateFailed, fileName.c_str());
        return kImageNotAccepted;
    }
    FileRefusal refusal = FileRefusal::None;
    FileHandle* file =
        openBoundedFile(FileIOLibStdC::getInstance(), fileName.c_str(), "rb", kImageLimit, &refusal);
    if (file == nullptr) {
        printFileRefusal(refusal, fileName.c_str(), kImageLimit);
        return kFailed;
    }
    FileCloser closer(file);

    std::memset(info, 0, sizeof info);
    const uint32_t status = sendFlashCommand(kDcmdCtrlGetInfo, 0, info, cpController, 0);
    if (status != 0) {
        printMessage(msg::kFlashNoControllerInfo);
        return status;
    }
    printMessage(msg::kAdapterText, adapter,
                 printableText(info + cbxctrlinfo::kProductName, cbxctrlinfo::kProductNameSize).c_str());
    printMessage(msg::kVendorDeviceIds, static_cast<unsigned>(getLe16(info + cbxctrlinfo::kPciVendorId)),
                 static_cast<unsigned>(getLe16(info + cbxctrlinfo::kPciDeviceId)));

    bool invalid = false;
    bool notNewer = false;
    const bool noSigChk = po->getNoSigChk() != 0;
    const bool noVerChk = po->getNoVerChk() != 0;
    // Both checks need the headers, so the file is searched unless both are switched off. An image
    // without a usable header is therefore refused even when only one check is wanted.
    if (!(noSigChk && noVerChk)) {
        if (readImageHeaders(file, size) != 0) {
            printMessage(msg::kFlashImageInvalid);
            invalid = true;
        } else if (!noSigChk && headers->get(0)->signature() != getLe32(info + kImageSignature)) {
            printMessage(msg::kFlashImageInvalid);
            invalid = true;
        }
        if (!invalid && !noVerChk) {
            const uint32_t checked = checkVersion(cpController, adapter, &notNewer);
            // checkVersion has already printed the reason for a nonzero result, whereas an image
            // that isn't newer comes back as 0 with notNewer set.
            if (checked != 0) return checked;
        }
    }
    if (invalid) return kImageNotAccepted;
    if (notNewer) {
        printMessage(msg::kFlashNotNewer);
        return kFailed;
    }
    return downloadAndFlash(cpController, adapter, file, size, po->getResetNow() != 0);
}

// The first application or cache module component in file order decides which rule applies. With
// neither in the list, there is no version to compare and the image passes. headers must have been
// filled before.
uint32_t AdpFwFlashCp::checkVersion(CpController* cpController, int adapter, bool* notNewer) {
    const FlashHdr* component = nullptr;
    bool module = false;
    for (uint8_t i = 0; i < headers->getCount() && component == nullptr; ++i) {
        const string name = headers->get(i)->componentName();
        if (std::strcmp(name.c_str(), fwimage::kApplicationComponent) == 0) {
            component = headers->get(i);
        } else if (std::strcmp(name.c_str(), fwimage::kCacheModuleComponent) == 0) {
            component = headers->get(i);
            module = true;
        }
    }
    if (component == nullptr) return 0;
    string imageVersion;
    component->versionText(&imageVersion);  // none reads as an empty text

    if (module) {
        uint8_t design[kBbuDesignInfoSize] = {};
        const uint32_t status = sendFlashCommand(kDcmdBbuGetDesignInfo, 0, design, cpController, 0);
        if (status != 0) {
            logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelError, logid::kOpcodeFailed,
                            kDcmdBbuGetDesignInfo, status);
            printMessage(msg::kAdapterText, adapter, "Get BBU Design Info Failed.");
            return kFailed;
        }
        const string moduleVersion = fieldText(design + kBbuFwVersion, kBbuFwVersionSize);
        printMessage(msg::kFlashFwVersionController, printableText(moduleVersion.c_str()).c_str());
        printMessage(msg::kFlashFwVersionImage, printableText(imageVersion.c_str()).c_str());
        // Unlike the application rules below, an equal version is let through here: only a lower
        // one sets notNewer.
        if (std::strncmp(imageVersion.c_str(), moduleVersion.c_str(), kModuleVersionCompared) < 0)
            *notNewer = true;
        return 0;
    }

    const string controllerPackage =
        fieldText(info + cbxctrlinfo::kPackageVersion, cbxctrlinfo::kPackageVersionSize);
    string imagePackage;
    // Package versions take precedence. If the controller reports none or the header has no
    // PACKAGE= text, the comparison falls back to the version of the running application image.
    if (controllerPackage.length() > 0 && component->packageVersion(&imagePackage)) {
        printMessage(msg::kFlashPackageController, printableText(controllerPackage.c_str()).c_str());
        printMessage(msg::kFlashPackageImage, printableText(imagePackage.c_str()).c_str());
        if (compareVersionStrings(imagePackage.c_str(), controllerPackage.c_str()) <= 0) *notNewer = true;
        return 0;
    }
    const uint32_t images = cbxctrlinfo::imageCount(info);
    for (uint32_t i = 0; i < images; ++i) {
        const uint8_t* entry = cbxctrlinfo::imageEntry(info, i);
        // Three characters are compared, so a name that merely begins with APP matches too. The
        // first match decides, and later entries are not looked at.
        if (std::memcmp(entry + cbxctrlinfo::kImageName, "APP", 3) != 0) continue;
        const string running = fieldText(entry + cbxctrlinfo::kImageVersion,
                                         cbxctrlinfo::kImageEntrySize - cbxctrlinfo::kImageVersion);
        printMessage(msg::kFlashFwVersionController, printableText(running.c_str()).c_str());
        printMessage(msg::kFlashFwVersionImage, printableText(imageVersion.c_str()).c_str());
        if (compareVersionStrings(imageVersion.c_str(), running.c_str()) <= 0) *notNewer = true;
        return 0;
    }
    return 0;
}

// The result of the close is dropped so that the caller gets the error that ended the transfer.
uint32_t AdpFwFlashCp::endTransfer(CpController* cpController, uint32_t status) {
    sendFlashCommand(kDcmdCtrlCloseFlash, 0, nullptr, cpController, 0);
    return status;
}

uint32_t AdpFwFlashCp::downloadAndFlash(CpController* cpController, int adapter, FileHandle* file,
                                        uint32_t size, bool resetNow) {
    FileIOLibStdC* io = FileIOLibStdC::getInstance();
    // The status is ignored; whether a transfer can start is decided by the open that follows.
    sendFlashCommand(kDcmdCtrlCloseFlash, 0, nullptr, cpController,
                     0);  // a transfer an earlier run left open
    // The size goes into mailbox word 0, and the loop below never sends more than that.
    uint32_t status = sendFlashCommand(kDcmdCtrlOpenFlash, size, nullptr, cpController, 0);
    if (status != 0) {
        printMessage(status == kStatusNoFlashMemory ? msg::kFlashNoMemory
                     : status == kStatusFlashInUse  ? msg::kFlashInProgress
                                                    : msg::kFlashOpenFailed);
        return status;
    }

    // The header search has moved the file position, so the download must go back to the start.
    io->seek(file, 0, -2);
    uint64_t sent = 0;
    uint32_t shown = 0;  // percent
    bool endedAtRead = false;
    // Ends when nothing is left to send, on a read error or on a refused chunk. endedAtRead tells
    // the first two from the third, whose message is printed inside the loop.
    for (uint32_t i = 0;; ++i) {
        // Never past the size announced to the controller, should the file
        // have grown since it was measured.
        const uint64_t left = size > sent ? size - sent : 0;
        const auto want = static_cast<size_t>(std::min<uint64_t>(kChunkSize, left));
        const size_t got = want != 0 ? io->read(chunk, 1, want, file) : 0;
        if (got == 0 || (got < kChunkSize && io->isError(file) != 0)) {
            endedAtRead = true;
            break;
        }
        // The mailbox carries the chunk's offset in the image: chunk 2 goes to 65536. This holds
        // only while each chunk before the last is full.
        status = sendFlashCommand(kDcmdCtrlSendFlashChunk, kChunkSize * i, chunk, cpController,
                                  static_cast<uint32_t>(got));
        if (status != 0) {
            printMessage(msg::kFlashDownloadFailed);
            break;
        }
        sent += got;
        // At most one step per chunk: the display is cheap, and lags on small images.
        if (sent > (uint64_t{shown} + 5) * size / 100) {
            shown += 5;
            std::printf("\r%u%%   Completed", shown);
            std::fflush(stdout);
            char progress[48];
            std::snprintf(progress, sizeof progress, "\r%u %%  Download Completed", shown);
            printMessage(msg::kLiteral, progress);
        }
    }
    if (endedAtRead) {
        // A read error sets a failure status even though each chunk sent so far was accepted, so
        // the incomplete image is not written.
        if (io->isError(file) != 0) {
            std::fputs("\nFile Read Error!!!!!!\n", stdout);
            std::fflush(stdout);
            printMessage(msg::kFlashDownloadFailed);
            status = kFailed;
        } else {
            printMessage(msg::kLiteral, "\rDownload Completed.     \n");
        }
    }
    if (status != 0) return endTransfer(cpController, status);

    // Reuses the buffer run filled before the checks, so the online update bit tested below comes
    // from a fresh answer.
    std::memset(info, 0, sizeof info);
    status = sendFlashCommand(kDcmdCtrlGetInfo, 0, info, cpController, 0);
    if (status != 0) {
        printMessage(msg::kFlashNoControllerInfo);
        return endTransfer(cpController, status);
    }
    printMessage(msg::kFlashing);
    if (resetNow) {
        // Bit 16 is mask 0x10000. It is tested before the write command, so a controller without
        // online update has its transfer closed with nothing written.
        if ((getLe32(info + cbxctrlinfo::kAdapterOperations2) >> kOnlineFwUpdateBit & 1u) == 0) {
            printMessage(msg::kLiteral, "Online FW update not supported");
            return endTransfer(cpController, kFailed);
        }
        status = sendFlashCommand(kDcmdCtrlWriteFlash, kWriteAndActivate, nullptr, cpController, 0);
        // This status gets its own message in place of the general write failure and is still
        // returned as a nonzero result.
        if (status == kStatusOnlineUpdateImpossible) {
            printMessage(
                msg::kLiteral,
                "Online FW update is not possible.Please reboot the system for the changes to take effect\n");
            return status;
        }
    } else {
        status = sendFlashCommand(kDcmdCtrlWriteFlash, 0, nullptr, cpController, 0);
    }
    if (status != 0) {
        printMessage(msg::kFlashWriteFailed);
        return endTransfer(cpController, status);
    }
    printMessage(msg::kFlashCompleted, adapter);
    // The reboot message is left out after resetNow, since that write also asked for activation.
    if (!resetNow) printMessage(msg::kRebootNeeded);
    return 0;
}
