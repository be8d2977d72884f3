// What the simulated drives answer through the SCSI and SATA pass-through:
// INQUIRY with its VPD pages, READ DEFECT DATA, the temperature log page,
// the firmware download commands (WRITE BUFFER, and for SATA drives ATA
// DOWNLOAD MICROCODE) and, for SATA drives, ATA IDENTIFY DEVICE (as an ATA
// PASS-THROUGH (12) CDB or as a FIS).
#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/FwDriveFirmware.h"
#include "sim/firmware/FwDriveStates.h"
#include "sim/passthrough/PtCommon.h"
#include "sim/passthrough/PtIdentity.h"

namespace sim {

namespace {

using pt::onDrive;

bool isSata(const DriveModel& d) { return d.interface == static_cast<uint8_t>(DriveInterface::Sata); }

uint8_t inquiry(FwPassThrough& r, const DriveModel& d) {
    return pt::standardInquiry(r, ptid::driveInquiry(d));
}

uint8_t vpdPages(FwPassThrough& r, const DriveModel& d) {
    return pt::supportedVpdPages(r, d.deviceType, {0x00, 0x80, 0x83});
}

uint8_t vpdSerial(FwPassThrough& r, const DriveModel& d) {
    return pt::reply(r, pt::page(d.deviceType, 0x80, {d.serial.begin(), d.serial.end()}), pt::allocation6(r));
}

uint8_t vpdIdentification(FwPassThrough& r, const DriveModel& d) {
    return pt::reply(r, ptid::driveIdentification(d), pt::allocation6(r));
}

// READ DEFECT DATA. The lists are made up from their lengths in the model:
// entries spread over the medium, in ascending order, the grown list's one
// block past the primary list's.
namespace defect {
constexpr uint8_t kRequestPrimary = 0x10;  // in the CDB's list byte, and as "list valid" in the reply
constexpr uint8_t kRequestGrown = 0x08;
constexpr uint8_t kFormatMask = 0x07;
constexpr uint8_t kShortBlock = 0;
constexpr uint8_t kLongBlock = 3;
constexpr uint8_t kBytesFromIndex = 4;
constexpr uint8_t kPhysicalSector = 5;
constexpr uint32_t kSectorsPerTrack = 1024;
constexpr uint32_t kHeads = 8;
constexpr size_t kHeader10 = 4;  // list byte at 1, u16 length at 2
constexpr size_t kHeader12 = 8;  // list byte at 1, u32 length at 4
}  // namespace defect

void appendDefects(std::vector<uint8_t>& out, const DriveModel& d, uint16_t count, uint64_t shift,
                   uint8_t format) {
    using namespace defect;
    const uint64_t step = d.blocks / (uint64_t{count} + 1);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t lba = std::min<uint64_t>(step * (i + 1) + shift, d.blocks == 0 ? 0 : d.blocks - 1);
        uint8_t entry[8] = {};
        if (format == kShortBlock) {
            putBe32(entry, static_cast<uint32_t>(std::min<uint64_t>(lba, UINT32_MAX)));
            out.insert(out.end(), entry, entry + 4);
            continue;
        }
        if (format == kLongBlock) {
            putBe64(entry, lba);
        } else {
            const uint64_t cylinder = std::min<uint64_t>(lba / (kSectorsPerTrack * kHeads), 0xFFFFFF);
            entry[0] = static_cast<uint8_t>(cylinder >> 16);
            entry[1] = static_cast<uint8_t>(cylinder >> 8);
            entry[2] = static_cast<uint8_t>(cylinder);
            entry[3] = static_cast<uint8_t>(lba / kSectorsPerTrack % kHeads);
            const uint32_t sector = static_cast<uint32_t>(lba % kSectorsPerTrack);
            putBe32(entry + 4, format == kBytesFromIndex ? sector * d.blockSize : sector);
        }
        out.insert(out.end(), entry, entry + 8);
    }
}

uint8_t readDefects(FwPassThrough& r, const DriveModel& d, uint8_t lists, size_t header,
                    uint32_t allocation) {
    using namespace defect;
    const uint8_t format = lists & kFormatMask;
    if (format != kShortBlock && format != kLongBlock && format != kBytesFromIndex &&
        format != kPhysicalSector)
        return pt::invalidField(r);
    std::vector<uint8_t> out(header, 0);
    out[1] = static_cast<uint8_t>(lists & (kRequestPrimary | kRequestGrown | kFormatMask));
    if ((lists & kRequestPrimary) != 0) appendDefects(out, d, d.primaryDefects, 0, format);
    if ((lists & kRequestGrown) != 0) appendDefects(out, d, d.grownDefects, 1, format);
    const size_t length = out.size() - header;
    if (header == kHeader10) putBe16(&out[2], static_cast<uint16_t>(length));
    else putBe32(&out[4], static_cast<uint32_t>(length));
    return pt::reply(r, out, allocation);
}

uint8_t readDefects10(FwPassThrough& r, const DriveModel& d) {
    return readDefects(r, d, r.cdb[2], defect::kHeader10, getBe16(r.cdb + 7));
}

uint8_t readDefects12(FwPassThrough& r, const DriveModel& d) {
    return readDefects(r, d, r.cdb[1], defect::kHeader12, getBe32(r.cdb + 6));
}

// LOG SENSE: the list of pages and the temperature page (parameter 0 the
// current temperature, parameter 1 the reference temperature).
constexpr uint8_t kTemperaturePage = 0x0D;
constexpr uint8_t kReferenceTemperature = 60;
constexpr uint8_t kBridgePage = 0x35;
constexpr size_t kBridgePageSize = 158;
constexpr size_t kBridgeFirmware = 126;

uint8_t logPage(FwPassThrough& r, uint8_t code, const std::vector<uint8_t>& body) {
    if (r.cdb[3] != 0) return pt::invalidField(r);  // no subpages
    return pt::reply(r, pt::page(code, 0, body), getBe16(r.cdb + 7));
}

uint8_t logPages(FwPassThrough& r, const DriveModel& d) {
    if (d.sataBridge) return logPage(r, 0x00, {0x00, kTemperaturePage, kBridgePage});
    return logPage(r, 0x00, {0x00, kTemperaturePage});
}

// The bridge's own page: its firmware, boot loader and configuration
// versions at fixed places of the page (12, 12 and 8 bytes from byte 126).
uint8_t logBridge(FwPassThrough& r, const DriveModel& d) {
    if (!d.sataBridge) return pt::invalidField(r);
    std::vector<uint8_t> body(kBridgePageSize - 4, 0);
    pt::putPadded(&body[kBridgeFirmware - 4], 12, ptid::bridge::kFirmware);
    pt::putPadded(&body[kBridgeFirmware + 12 - 4], 12, ptid::bridge::kBootLoader);
    pt::putPadded(&body[kBridgeFirmware + 24 - 4], 8, ptid::bridge::kConfig);
    return logPage(r, kBridgePage, body);
}

uint8_t logTemperature(FwPassThrough& r, const DriveModel& d) {
    // Parameter code, control byte (binary list), length 2, reserved, value.
    return logPage(r, kTemperaturePage,
                   {0, 0, 0x03, 2, 0, d.temperature, 0, 1, 0x03, 2, 0, kReferenceTemperature});
}

// ATA IDENTIFY DEVICE: 256 little-endian words; strings have the two bytes
// of each word swapped.
namespace identify {
constexpr size_t kGeneral = 0;
constexpr size_t kSerial = 10;    // 10 words
constexpr size_t kFirmware = 23;  // 4 words
constexpr size_t kModel = 27;     // 20 words
constexpr size_t kMaxPerDrq = 47;
constexpr size_t kCapabilities = 49;
constexpr size_t kValidFields = 53;
constexpr size_t kSectors28 = 60;  // 2 words
constexpr size_t kQueueDepth = 75;
constexpr size_t kSataCapabilities = 76;
constexpr size_t kMajorVersion = 80;
constexpr size_t kCommandSets = 82;  // 82-84 supported, 85-87 enabled
constexpr size_t kUltraDma = 88;
constexpr size_t kSectors48 = 100;  // 4 words
constexpr size_t kSectorSize = 106;
constexpr size_t kWorldWideName = 108;       // 4 words, most significant first
constexpr size_t kLogicalSectorWords = 117;  // 2 words
constexpr size_t kSecurity = 128;
constexpr size_t kRotationRate = 217;
constexpr size_t kIntegrity = 255;
constexpr size_t kWords = 256;
static_assert(kSerial + 10 <= kFirmware && kFirmware + 4 == kModel && kModel + 20 <= kMaxPerDrq &&
              kWorldWideName + 4 <= kLogicalSectorWords && kIntegrity + 1 == kWords);
}  // namespace identify

void putAtaString(uint8_t* data, size_t word, size_t words, const std::string& text) {
    std::vector<uint8_t> padded(words * 2);
    pt::putPadded(padded.data(), padded.size(), text);
    for (size_t i = 0; i < padded.size(); i += 2) {
        data[2 * word + i] = padded[i + 1];
        data[2 * word + i + 1] = padded[i];
    }
}

std::vector<uint8_t> identifyData(const DriveModel& d) {
    using namespace identify;
    std::vector<uint8_t> out(2 * kWords, 0);
    auto word = [&](size_t w, uint16_t v) { putLe16(&out[2 * w], v); };
    word(kGeneral, 0x0040);  // fixed ATA device
    putAtaString(out.data(), kSerial, 10, d.serial);
    putAtaString(out.data(), kFirmware, 4, d.revision);
    putAtaString(out.data(), kModel, 20, ptid::ataModel(d));
    word(kMaxPerDrq, 0x8010);
    word(kCapabilities, 0x0300);  // LBA and DMA
    word(kValidFields, 0x0006);
    const uint32_t sectors28 = static_cast<uint32_t>(std::min<uint64_t>(d.blocks, 0x0FFFFFFF));
    word(kSectors28, static_cast<uint16_t>(sectors28));
    word(kSectors28 + 1, static_cast<uint16_t>(sectors28 >> 16));
    word(kQueueDepth, 31);
    word(kSataCapabilities, 0x010E);  // NCQ, 1.5, 3 and 6 Gb/s
    word(kMajorVersion, 0x01F0);
    const uint16_t security = d.securityCapable ? 0x0002 : 0;
    word(kCommandSets, 0x0061 | security);  // SMART, write cache, look-ahead
    word(kCommandSets + 1, 0x7400);         // 48-bit addresses, flush cache
    word(kCommandSets + 2, 0x4103);         // world wide name, SMART logging and self-test
    word(kCommandSets + 3, 0x0061 | security);
    word(kCommandSets + 4, 0x3400);
    word(kCommandSets + 5, 0x4103);
    word(kUltraDma, 0x207F);
    for (size_t i = 0; i < 4; ++i) word(kSectors48 + i, static_cast<uint16_t>(d.blocks >> (16 * i)));
    if (d.blockSize > 512) {
        word(kSectorSize, 0x5000);  // logical sectors longer than 256 words
        word(kLogicalSectorWords, static_cast<uint16_t>(d.blockSize / 2));
        word(kLogicalSectorWords + 1, static_cast<uint16_t>(d.blockSize / 2 >> 16));
    } else {
        word(kSectorSize, 0x4000);
    }
    for (size_t i = 0; i < 4; ++i)
        word(kWorldWideName + i, static_cast<uint16_t>(d.sasAddress >> (48 - 16 * i)));
    if (d.securityCapable)
        word(kSecurity, static_cast<uint16_t>(0x0001 | (d.secured ? 0x0002 : 0) | (d.locked ? 0x0004 : 0)));
    word(kRotationRate, d.media == static_cast<uint8_t>(DriveMedia::Ssd) ? 0x0001 : 7200);
    // Signature 0xA5 and the checksum that makes the 512 bytes add up to 0.
    out[2 * kIntegrity] = 0xA5;
    uint8_t sum = 0;
    for (size_t i = 0; i < out.size() - 1; ++i) sum = static_cast<uint8_t>(sum + out[i]);
    out[2 * kIntegrity + 1] = static_cast<uint8_t>(-sum);
    return out;
}

uint8_t ataIdentify(FwPassThrough& r, const DriveModel& d) {
    if (!isSata(d)) return pt::invalidOpcode(r);
    return pt::reply(r, identifyData(d), r.length);
}

// An ATA command the drive does not take: a SAS drive knows no ATA
// PASS-THROUGH at all.
uint8_t otherAtaCommand(FwPassThrough& r, const DriveModel& d) {
    return isSata(d) ? pt::invalidField(r) : pt::invalidOpcode(r);
}

// ---- Firmware download ----

uint32_t getBe24(const uint8_t* at) { return uint32_t{at[0]} << 16 | uint32_t{at[1]} << 8 | at[2]; }

// The drive a download command addresses, as the one to change; null
// (with the request answered) when it is not there.
DriveModel* downloadTarget(FwPassThrough& r, uint8_t* status) {
    *status = kFwNoDevice;
    if (SimPassThrough::drive(r) == nullptr) return nullptr;
    if (r.lun != 0) {
        *status = SimPassThrough::checkCondition(r, ptsense::kIllegalRequest, ptsense::kLunNotSupported);
        return nullptr;
    }
    return FwDriveStates::present(r.controller, r.targetId);
}

// A transfer the drive refuses (out of order, past the image, no image
// announced, not an image it takes) changes nothing.
uint8_t took(FwPassThrough& r, bool accepted) {
    if (!accepted) return pt::invalidField(r);
    r.changed = true;
    return kFwOk;
}

// WRITE BUFFER: the whole image (mode 5), a segment at its offset (mode 7,
// or 0x0E to activate later), or the activation (0x0F). Only a drive behind
// a bridge has buffers other than 0.
uint8_t writeBuffer(FwPassThrough& r) {
    using namespace fwdownload;
    uint8_t status = kFwOk;
    DriveModel* d = downloadTarget(r, &status);
    if (d == nullptr) return status;
    constexpr uint8_t kModeMask = 0x1F;
    if (r.cdbLength < 10 || (r.cdb[2] != 0 && !d->sataBridge)) return pt::invalidField(r);
    const uint8_t mode = r.cdb[1] & kModeMask;
    if (mode == kModeActivate) return took(r, FwDriveFirmware::activate(r.controller, *d));
    if (mode != kModeWhole && mode != kModeSegment && mode != kModeSegmentDeferred)
        return pt::invalidField(r);
    const uint32_t offset = getBe24(r.cdb + 3);
    const uint32_t length = getBe24(r.cdb + 6);
    if (length > r.length || (mode == kModeWhole && offset != 0)) return pt::invalidField(r);
    return took(
        r, FwDriveFirmware::receive(r.controller, *d, offset, r.data, length, mode == kModeSegmentDeferred));
}

// ATA DOWNLOAD MICROCODE (download and save), the length in 512-byte
// sectors: the command carries no offset, so each goes on where the last
// one ended.
uint8_t downloadMicrocode(FwPassThrough& r) {
    using namespace fwdownload;
    uint8_t status = kFwOk;
    DriveModel* d = downloadTarget(r, &status);
    if (d == nullptr) return status;
    if (!isSata(*d)) return pt::invalidOpcode(r);
    if (r.cdbLength < 12 || r.cdb[3] != kAtaDownloadAndSave) return pt::invalidField(r);
    const uint32_t length = (uint32_t{r.cdb[4]} | uint32_t{r.cdb[5]} << 8) * kAtaSectorSize;
    if (length > r.length) return pt::invalidField(r);
    const bool whole = length == d->fwDownloadSize;
    return took(r, FwDriveFirmware::receive(r.controller, *d, whole ? 0 : d->fwDownloadReceived, r.data,
                                            length, false));
}

using namespace ptcmd;
constexpr PtTarget kDrive = PtTarget::Drive;
constexpr PtProtocol kScsi = PtProtocol::Scsi;
const PtRegistration kRegistrations[] = {
    {{kDrive, kScsi, kInquiry}, onDrive<inquiry>},
    {{kDrive, kScsi, kInquiry, 0x00}, onDrive<vpdPages>},
    {{kDrive, kScsi, kInquiry, 0x80}, onDrive<vpdSerial>},
    {{kDrive, kScsi, kInquiry, 0x83}, onDrive<vpdIdentification>},
    {{kDrive, kScsi, kReadDefectData10}, onDrive<readDefects10>},
    {{kDrive, kScsi, kReadDefectData12}, onDrive<readDefects12>},
    {{kDrive, kScsi, kLogSense, 0x00}, onDrive<logPages>},
    {{kDrive, kScsi, kLogSense, kTemperaturePage}, onDrive<logTemperature>},
    {{kDrive, kScsi, kLogSense, kBridgePage}, onDrive<logBridge>},
    {{kDrive, kScsi, kAtaPassThrough12, kAtaIdentify}, onDrive<ataIdentify>},
    {{kDrive, kScsi, kAtaPassThrough12, kPtAnyPage}, onDrive<otherAtaCommand>},
    {{kDrive, kScsi, fwdownload::kWriteBuffer}, writeBuffer},
    {{kDrive, kScsi, kAtaPassThrough12, fwdownload::kAtaDownloadMicrocode}, downloadMicrocode},
    {{kDrive, PtProtocol::Ata, kAtaIdentify}, onDrive<ataIdentify>},
};

}  // namespace

}  // namespace sim
