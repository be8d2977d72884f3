/*
 * Sends a firmware image file to each named drive. For each one it settles the device id, the
 * interface and the transfer mode, announces the image to the controller with a prepare command,
 * checks that the controller still answers, and only then sends the data, in segments or as one
 * command. SATA drives get an ATA pass-through block and others a SCSI WRITE BUFFER block. The
 * file is opened anew for measuring and for sending, so each sender compares what it reads with
 * the size it measured. The segment and sense buffers belong to the object and are reused by each
 * command.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdRawFwDwnLdCp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"
#include "CpMgmt/CpController.h"
#include "core/ByteOrder.h"
#include "core/FileIOLibStdC.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/PdMessages.h"
#include "ctrl/CbxDpParams.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcdbCbxDpParams.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/FrameMemo.h"
#include "ctrl/WindowsCbxDataProvider.h"
#include "raid/PhysicalDevice.h"

namespace {

using namespace fwdownload;

constexpr uint8_t kToDevice = 1;  // pass-through direction: host to device
constexpr uint32_t kInfoSize = 2048;

// Prepare-command statuses with a meaning of their own.
constexpr uint32_t kPrepareNoMultipleDrives = 1;
// These statuses end the prepare step at once with their own message; only the one for an update
// in progress is tried again.
constexpr uint32_t kPrepareInvalidParameters = 3;
constexpr uint32_t kPrepareInvalidDevice = 12;
constexpr uint32_t kPrepareNoMemory = 32;
constexpr uint32_t kPrepareInProgress = 50;
constexpr uint32_t kPrepareOnePerArray = 64;

// The command blocks.
constexpr uint8_t kSegmentCdbLength = 10;
// The buffer for a command block has this size whatever the form, so the shorter ATA and segment
// blocks fit in it too.
constexpr uint8_t kWholeCdbLength = 16;
constexpr uint8_t kAtaCdbLength = 12;
constexpr uint8_t kAtaProtocolPioOut = 0x0A;   // byte 1: PIO data-out
constexpr uint8_t kAtaLengthInSectors = 0x06;  // byte 2: the count is in blocks, in the sector count
constexpr uint8_t kAtaDevice = 0xA0;           // byte 8

struct BridgeImage {
    const char* lower;
    const char* upper;
    uint8_t bufferId;
};
// Links the kind of bridge image, told by the file's extension, to the buffer id it is written to.
// Only the all-lower and all-upper spellings listed here match; ".Dfw" does not.
constexpr BridgeImage kBridgeImages[] = {
    {".dfw", ".DFW", 0x01},
    {".dab", ".DAB", 0xEF},
    {".dao", ".DAO", 0x03},
    {".dpk", ".DPK", 0x0A},
};

// Follows the pointers without a test, so it may be called only when the controller is there.
int adapterOf(CpController* cpController) {
    return static_cast<int>(cpController->getController()->getControllerId()->getAdapterNumber());
}

void literal(const std::string& text) { printMessage(msg::kLiteral, text.c_str()); }

// The four characters from the name's first '.' (its first four when it
// has none): the image kind.
std::string extensionOf(const char* name) {
    const std::string text = name;
    // For example "drive.dfw" gives ".dfw" and "README" gives "READ", which no bridge image
    // matches.
    const size_t dot = text.find('.');
    return text.substr(dot == std::string::npos ? 0 : dot, 4);
}

// SCSI puts the highest byte first: 0x012345 is stored as 01 23 45. Anything above 24 bits is
// lost, so imageFits has to bound the value beforehand.
void putBe24(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 16);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value);
}

// The ATA form: DOWNLOAD MICROCODE (download and save) of `length` bytes,
// counted in whole sectors.
void ataBlock(uint8_t* cdb, uint32_t length) {
    // The division drops a partial sector, which is why imageFits refuses such images. The count
    // goes in low byte first: 153600 bytes are 300 sectors, or 0x12C, giving 0x2C in byte 4 and
    // 0x01 in byte 5. The bytes not set here must already be zero.
    const uint32_t sectors = length / kAtaSectorSize;
    cdb[0] = kAtaPassThrough12;
    cdb[1] = kAtaProtocolPioOut;
    cdb[2] = kAtaLengthInSectors;
    cdb[3] = kAtaDownloadAndSave;
    cdb[4] = static_cast<uint8_t>(sectors);
    cdb[5] = static_cast<uint8_t>(sectors >> 8);
    cdb[8] = kAtaDevice;
    cdb[9] = kAtaDownloadMicrocode;
}

// Holds the image file open for one reader and closes it on every way out. When the file is
// refused the constructor has already printed why, so a caller that finds it not open returns
// without a message of its own.
class OpenImage {
public:
    explicit OpenImage(const char* name) {
        FileRefusal refusal = FileRefusal::None;
        file_ =
            openBoundedFile(FileIOLibStdC::getInstance(), name, "rb", PdRawFwDwnLdCp::kImageLimit, &refusal);
        if (file_ == nullptr) printFileRefusal(refusal, name, PdRawFwDwnLdCp::kImageLimit);
    }
    ~OpenImage() {
        if (file_ != nullptr) FileIOLibStdC::getInstance()->close(file_);
    }
    // Two owners of one handle would close it twice.
    OpenImage(const OpenImage&) = delete;
    OpenImage& operator=(const OpenImage&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // Up to `size` bytes from where the last read ended; how many.
    size_t read(uint8_t* out, size_t size) { return FileIOLibStdC::getInstance()->read(out, 1, size, file_); }

private:
    FileHandle* file_ = nullptr;
};

void readFailed(const char* name) { literal(std::string("ERROR: Failed to read file ") + name + ".\n"); }

}  // namespace

// Stops at the first target that returns a nonzero status. A drive that is not found returns 0
// from downloadTo and so does not stop the others. A record without a list counts as done.
uint32_t PdRawFwDwnLdCp::run(const CpContext& cp, PdFwDownloadPo& record) {
    ArrayList<EnclSlotId*>* targets = record.getDriveList();
    for (uint8_t i = 0; targets != nullptr && i < targets->getCount(); ++i) {
        const uint32_t status =
            downloadTo(cp, record, targets->get(i)->getEnclId(), targets->get(i)->getSlot());
        if (status != 0) return status;
    }
    return 0;
}

// Settles what the transfer needs in the order in which it can be refused: lookup, bridge,
// download block, device id, interface. No command of the transfer is sent until all of these have
// passed, and the prepare step comes before any data.
uint32_t PdRawFwDwnLdCp::downloadTo(const CpContext& cp, PdFwDownloadPo& record, uint16_t enclosure,
                                    uint8_t slot) {
    const int adapter = cp.adapterNumber;
    const string name = record.getFileName();
    const uint8_t forceActivate = record.isForceActivate();
    uint32_t mode = record.getMode();
    uint8_t interfaceType = 0;
    uint8_t bridge = 0;
    uint16_t deviceId = 0;
    // Here the number given as the enclosure is itself the device id, and slot 0 serves only the
    // failure message.
    if (record.isEncDevId() != 0) {
        // A device named by its id is not looked up: an enclosure has no
        // drive record to check.
        deviceId = enclosure;
        mode = PdFwDownloadParser::kModeSegmented;
        slot = 0;
    } else {
        if (const uint32_t resolved = resolveEnclosureId(cp.cpController, &enclosure); resolved != 0)
            return resolved;
        PhysicalDevice* pd = pdframe::findDrive(cp.manager, enclosure, slot);
        if (pd == nullptr) {
            printMessage(msg::kPdNotFound, adapter, formatEnclosureId(enclosure), static_cast<int>(slot));
            return 0;  // reported; the next target follows
        }
        uint32_t status = 0;
        // A bridge image goes out in segments whatever mode was asked for, since only that path
        // passes a buffer id.
        if (record.isSataBridge() != 0) {
            uint8_t hasBridge = 0;
            if ((status = pd->hasSataBridge(&hasBridge)) != 0) return status;
            if (hasBridge == 0) {
                printMessage(msg::kPdNotSataBridge, adapter, formatEnclosureId(enclosure),
                             static_cast<int>(slot));
                return kFailed;
            }
            bridge = 1;
            mode = PdFwDownloadParser::kModeSegmented;
            uint8_t bufferId = 0;
            // The id is not kept: the call refuses a file of the wrong kind before the controller
            // is told of a download, and downloadSegmented asks for the id again.
            if ((status = getBridgeBufferId(&bufferId, name.c_str())) != 0) return status;
        }
        // Starts as blocked, so that the drive has to answer before the download may go on.
        uint8_t blocked = 1;
        if ((status = pd->isFwDownloadBlocked(&blocked)) != 0) return status;
        if (blocked != 0) {
            printMessage(msg::kPdFwDownloadNotAllowed, formatEnclosureId(enclosure), static_cast<int>(slot),
                         adapter);
            return kFailed;
        }
        if ((status = pd->getDeviceId(&deviceId)) != 0) return status;
        // Without its interface the image would go out in the wrong form.
        if ((status = pd->getInterfaceType(&interfaceType)) != 0) return status;
        // The senders narrow the id to one byte, so a larger one would address another drive: 261
        // would become 5.
        if (deviceId > kMaxTargetId) {
            literal("Device at Enclosure - " + std::string(formatEnclosureId(enclosure)) + ", Slot - " +
                    std::to_string(slot) + " has device id " + std::to_string(deviceId) +
                    ", which a pass-through command cannot address.\n");
            return kFailed;
        }
    }
    const uint32_t prepared =
        prepareDownload(cp.cpController, deviceId, name.c_str(), mode, forceActivate, interfaceType);
    if (prepared != 0) {
        // The message names what the user typed: the device id when the target was given by id,
        // otherwise the enclosure.
        const uint16_t shown = record.isEncDevId() != 0 ? deviceId : enclosure;
        printMessage(msg::kPdFwDownloadFailed, formatEnclosureId(shown), static_cast<int>(slot), adapter);
        return prepared;
    }
    // The last step before data is sent: a controller that no longer answers ends the download
    // here.
    if (const uint32_t status = checkControllerInfo(cp.cpController); status != 0) return status;
    uint32_t status = 0;
    if (mode == PdFwDownloadParser::kModeSegmented)
        status =
            downloadSegmented(cp.cpController, deviceId, name.c_str(), bridge, interfaceType, forceActivate);
    // A segmented transfer that failed is tried once more as one command;
    // a deferred activation cannot be.
    if (forceActivate == 0 && (mode == PdFwDownloadParser::kModeWhole || status != 0))
        status = downloadWhole(cp.cpController, deviceId, name.c_str(), interfaceType);
    return status;
}

// Takes the size from the position after a seek. It prints nothing, since no refusal is asked for,
// and `size` is written only on success, so callers must test the status and report the failure
// themselves.
uint32_t PdRawFwDwnLdCp::getFileSize(const char* name, uint32_t* size) {
    FileIOLibStdC* io = FileIOLibStdC::getInstance();
    FileHandle* file = openBoundedFile(io, name, "rb", kImageLimit, nullptr);
    if (file == nullptr) return kFailed;
    uint32_t status = kFailed;
    if (io->seek(file, 0, -1) == 0) {
        const int32_t end = io->tell(file);
        // The position is signed, and a negative one means that it could not be told.
        if (end >= 0) {
            *size = static_cast<uint32_t>(end);
            status = 0;
        }
    }
    io->close(file);
    return status;
}

// Measures the file and counts the commands the controller will be told to expect. A whole
// transfer is one command. Otherwise each started segment counts, and a deferred activation adds
// one: two full segments and one byte make 3 commands, or 4 with the activation.
uint32_t PdRawFwDwnLdCp::computeTransferCount(const char* name, uint32_t* size, uint32_t* count,
                                              uint32_t mode, uint8_t forceActivate) {
    if (getFileSize(name, size) != 0) {
        // Say why the file was not taken (a missing file: the usual message).
        OpenImage image(name);
        // Opening prints its own refusal. When the file does open, it was the measuring that
        // failed, and the general message is printed instead.
        if (image.isOpen()) printMessage(msg::kOpenFileFailed, name);
        return kFailed;
    }
    if (mode == PdFwDownloadParser::kModeWhole) {
        *count = 1;
        return 0;
    }
    *count = *size / kSegmentSize + (*size % kSegmentSize != 0 ? 1 : 0) + (forceActivate != 0 ? 1 : 0);
    return 0;
}

// Checks that the size can be expressed in the fields of the commands to come, and prints the
// reason when it cannot. It must pass before the prepare command, whose count is a single byte,
// and before ataBlock and putBe24, which cut off what does not fit.
bool PdRawFwDwnLdCp::imageFits(const char* name, uint32_t size, uint32_t mode, uint8_t forceActivate,
                               uint8_t interfaceType) {
    const std::string image = std::string("Firmware image ") + name + " (" + std::to_string(size) + " bytes)";
    const bool sata = interfaceType == kSataInterface;
    // 1000 bytes would be sent as one sector, leaving the last 488 behind.
    if (sata && size % kAtaSectorSize != 0) {
        literal(image +
                " is not a whole number of 512-byte sectors: a SATA drive would not receive its end.\n");
        return false;
    }
    if (mode == PdFwDownloadParser::kModeWhole) {
        // The two forms count differently: an ATA block has two bytes for a number of sectors, a
        // SCSI block three bytes for a number of bytes.
        if (sata ? size / kAtaSectorSize > kMaxAtaSectors : size > kMaxCdbBytes) {
            literal(image + " is larger than one transfer command can carry.\n");
            return false;
        }
        return true;
    }
    // Segments: each is short enough for any form, and an image that takes
    // no more commands than the prepare block can count starts its last
    // segment well within 24 bits of offset.
    static_assert(uint64_t{kMaxTransferCommands} * kSegmentSize <= kMaxCdbBytes + 1);
    // The same count as in computeTransferCount, rounded up in 64 bits so that the addition cannot
    // wrap.
    const uint64_t commands =
        (uint64_t{size} + kSegmentSize - 1) / kSegmentSize + (forceActivate != 0 ? 1 : 0);
    // The prepare block holds the count in one byte, where 256 would be stored as 0.
    if (commands > kMaxTransferCommands) {
        literal(image + " needs " + std::to_string(commands) +
                " transfer commands; the controller can be told of at most 255.\n");
        return false;
    }
    return true;
}

// Tells the controller the image size and the number of commands to come for this device. While
// another update is running it waits and asks again, up to kPrepareTries times; any other answer
// settles it. The result is 0 or a nonzero status whose reason has been printed.
uint32_t PdRawFwDwnLdCp::prepareDownload(CpController* cpController, uint16_t deviceId, const char* name,
                                         uint32_t mode, uint8_t forceActivate, uint8_t interfaceType) {
    uint32_t size = 0;
    uint32_t count = 0;
    if (computeTransferCount(name, &size, &count, mode, forceActivate) != 0) return kFailed;
    if (!imageFits(name, size, mode, forceActivate, interfaceType)) return kFailed;
    Controller* controller = cpController->getController();
    uint32_t status = 0;
    // Within the switch, `continue` goes on to the next try, while `break` leaves only the switch
    // and meets the `break` below it, which ends the loop.
    for (uint32_t tries = 0; tries < kPrepareTries; ++tries) {
        if (WindowsCbxDataProvider::getInstance(0) == nullptr) {
            printMessage(msg::kNoCbxInstance, adapterOf(cpController));
            return kFailed;
        }
        uint8_t block[kPrepareSize] = {};
        // The cast loses nothing, because imageFits has already refused more commands than a byte
        // can count.
        block[kPrepareCommands] = static_cast<uint8_t>(count);
        putLe32(block + kPrepareImageSize, size);
        uint8_t mailbox[12] = {};
        putLe16(mailbox, deviceId);
        DcmdCbxDpParams params(kDcmdCtrlPrepareDriveFirmware, mailbox, block, 0, 0, 0);
        status = controller->execute(&params);
        switch (status) {
            case 0: break;
            case kPrepareNoMultipleDrives:
                literal("\nFw doesnt support microcode update to multiple PDs\n");
                return status;
            case kPrepareInvalidParameters:
                literal("\nOne or more input Parameters is invalid\n");
                return status;
            case kPrepareInvalidDevice: literal("\ninvalid device ID\n"); return status;
            case kPrepareNoMemory:
                literal("\nFW can't allocate sufficient memory - try again later\n");
                return status;
            case kPrepareInProgress:
                literal("\nMicroCode Update is already in progress. Please wait...");
                FrameMemo::waitMs(kPrepareWaitMs);
                continue;
            case kPrepareOnePerArray:
                literal("\nOnly one PD can be updated within an array, at one time\n");
                return status;
            // An unknown status is turned into kFailed, while the known ones above are returned as
            // the firmware gave them.
            default:
                literal("\nExecution of QX_DCMD_CTRL_PD_FW_DOWNLOAD_PREPARE command failed\n ");
                return kFailed;
        }
        break;
    }
    // Only success or an update still running after the last try gets here; the latter is returned
    // as its nonzero status, so the caller sends no data.
    if (status == kPrepareInProgress) literal("\nMicroCode Update is already in progress. try again later");
    printMessage(msg::kNewLine);
    return status;
}

// Asks for the controller's information block only to see whether the command succeeds; the
// contents are thrown away.
uint32_t PdRawFwDwnLdCp::checkControllerInfo(CpController* cpController) {
    if (WindowsCbxDataProvider::getInstance(0) == nullptr) {
        printMessage(msg::kNoCbxInstance, adapterOf(cpController));
        return kFailed;
    }
    // Zeroed; only the answer matters.
    std::unique_ptr<uint8_t[]> info(vxNewArray<uint8_t>(kInfoSize));
    if (info == nullptr) return kFailed;
    DcmdCbxDpParams params(kDcmdCtrlGetInfo, 0, 0, 0, info.get(), kInfoSize, 0, 0);
    const uint32_t status = cpController->getController()->execute(&params);
    if (status != 0)
        printMessage(msg::kOperationFailed, adapterOf(cpController), "Get Controller Info command failed");
    return status;
}

// Sends the image piece by piece, each piece as a command of its own, and stops at the first that
// fails. The offset is both the place in the image and the measure of what is left. With a
// deferred activation the SCSI pieces are only stored, and a last command without data activates
// them.
uint32_t PdRawFwDwnLdCp::downloadSegmented(CpController* cpController, uint16_t deviceId, const char* name,
                                           uint8_t bridge, uint8_t interfaceType, uint8_t forceActivate) {
    uint32_t size = 0;
    if (getFileSize(name, &size) != 0) {
        printMessage(msg::kOpenFileFailed, name);
        return kFailed;
    }
    OpenImage image(name);
    if (!image.isOpen()) return kFailed;
    const uint8_t target = static_cast<uint8_t>(deviceId);
    const bool ata = interfaceType == kSataInterface;
    uint8_t bufferId = 0;
    // Only the immediate SCSI form on a bridge names a buffer by image kind; in the other cases
    // the id stays 0.
    if (!ata && forceActivate == 0 && bridge != 0) {
        const uint32_t status = getBridgeBufferId(&bufferId, name);
        if (status != 0) return status;
    }
    uint32_t offset = 0;
    do {
        // The last piece takes what is left: an image of two segments and 100 bytes goes out as
        // two full pieces and one of 100.
        const uint32_t wanted = std::min(size - offset, kSegmentSize);
        std::memset(segment_, 0, sizeof segment_);
        const uint32_t length = static_cast<uint32_t>(image.read(segment_, wanted));
        // A file that shrank since it was measured has nothing more to send:
        // the image the device assembles would be cut short.
        if (length == 0 && wanted != 0) {
            readFailed(name);
            return kFailed;
        }
        // Made anew for each piece, so the bytes that the form does not set are zero.
        uint8_t cdb[kWholeCdbLength] = {};
        uint8_t cdbLength = kSegmentCdbLength;
        if (ata) {
            ataBlock(cdb, length);
            cdbLength = kAtaCdbLength;
        } else {
            cdb[0] = kWriteBuffer;
            cdb[1] = forceActivate != 0 ? kModeSegmentDeferred : kModeSegment;
            cdb[2] = bufferId;
            // Offset and length take three bytes each; the limit on the number of commands keeps
            // the offset within them.
            putBe24(cdb + 3, offset);
            putBe24(cdb + 6, length);
        }
        const uint32_t status = sendToDrive(cpController, target, kToDevice, cdbLength, cdb, length, segment_,
                                            sense_, kSenseSize);
        if (status != 0) return status;
        // Moves on by what was read, not by what was wanted, so a short read leaves no gap: the
        // next piece starts where the file stands.
        offset += length;
    } while (offset < size);
    if (forceActivate != 0 && !ata) {
        // The bytes not listed are zero, so the block carries no offset and no length, in line
        // with the data length of 0 passed below.
        const uint8_t cdb[kSegmentCdbLength] = {kWriteBuffer, kModeActivate};
        return sendToDrive(cpController, target, kToDevice, sizeof cdb, cdb, 0, segment_, sense_, kSenseSize);
    }
    return 0;
}

// Reads the complete image into memory and sends it in one command. It serves the whole mode and
// also the second attempt after a failed segmented transfer, so it measures and opens the file
// itself and relies on nothing the first attempt left behind.
uint32_t PdRawFwDwnLdCp::downloadWhole(CpController* cpController, uint16_t deviceId, const char* name,
                                       uint8_t interfaceType) {
    uint32_t size = 0;
    if (getFileSize(name, &size) != 0) {
        printMessage(msg::kOpenFileFailed, name);
        return kFailed;
    }
    OpenImage image(name);
    if (!image.isOpen()) return kFailed;
    // An empty file still gets a buffer of one byte, so null here means only that there was no
    // memory.
    std::unique_ptr<uint8_t[]> data(vxNewArray<uint8_t>(size != 0 ? size : 1));
    if (data == nullptr) return kFailed;
    size_t got = 0;
    // A read may return less than asked for, so it is repeated until the buffer is full or the
    // file gives nothing more.
    while (got < size) {
        const size_t n = image.read(data.get() + got, size - got);
        if (n == 0) break;
        got += n;
    }
    // A file that became shorter after it was measured is refused before anything is sent, since
    // the command announces the full size.
    if (got != size) {
        readFailed(name);
        return kFailed;
    }
    uint8_t cdb[kWholeCdbLength] = {};
    uint8_t cdbLength = kWholeCdbLength;
    if (interfaceType == kSataInterface) {
        ataBlock(cdb, size);
        cdbLength = kAtaCdbLength;
    } else {
        cdb[0] = kWriteBuffer;
        cdb[1] = kModeWhole;
        putBe24(cdb + 6, size);
    }
    return sendToDrive(cpController, static_cast<uint8_t>(deviceId), kToDevice, cdbLength, cdb, size,
                       data.get(), sense_, kSenseSize);
}

// The one place where a command block goes to the drive, for both senders and both forms. The
// result is the status of the controller's execute, or kFailed without a data provider.
uint32_t PdRawFwDwnLdCp::sendToDrive(CpController* cpController, uint8_t targetId, uint8_t direction,
                                     uint8_t cdbLength, const uint8_t* cdb, uint32_t length, void* data,
                                     void* sense, uint8_t senseLength) {
    if (WindowsCbxDataProvider::getInstance(0) == nullptr) {
        printMessage(msg::kNoCbxInstance, adapterOf(cpController));
        return kFailed;
    }
    // Bytes 6 to 8 hold the length in a SCSI block, so 0x8000 bytes show as 0x0 0x80 0x0; in an
    // ATA block they are other fields and do not repeat the size.
    std::printf("Flashing firmware image size 0x%x (0x%x 0x%x 0x%x). Please wait...\n", length,
                static_cast<unsigned>(cdb[6]), static_cast<unsigned>(cdb[7]), static_cast<unsigned>(cdb[8]));
    // Output to a file or pipe may be held back, and the command can take long, so the notice is
    // pushed out first.
    std::fflush(stdout);
    DcdbCbxDpParams params(kFramePdScsi, targetId, 0, cdbLength, cdb, length, data, direction, senseLength,
                           sense, 0, 0);
    return cpController->getController()->execute(&params);
}

// Writes `bufferId` only when the extension matches an entry; otherwise it prints the refusal, so
// callers just pass the status on.
uint32_t PdRawFwDwnLdCp::getBridgeBufferId(uint8_t* bufferId, const char* name) {
    const std::string extension = extensionOf(name);
    for (const BridgeImage& kind : kBridgeImages) {
        if (extension == kind.lower || extension == kind.upper) {
            *bufferId = kind.bufferId;
            return 0;
        }
    }
    literal("Invalid firmware type for Brio device -- valid Brio firmware required\n");
    return kFailed;
}
