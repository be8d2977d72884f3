// The drive's report texts: identity and place, sizes and state, security
// and link. Each is built from the information block in one fixed buffer;
// optional lines are left out when the controller cannot say whether they
// apply, and a drive whose block cannot be read gives an empty text.
#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/ArrayList.h"
#include "core/ByteOrder.h"
#include "core/NumberFormat.h"
#include "core/PrintableText.h"
#include "core/Result.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/CbxListFormats.h"
#include "raid/DiskGroup.h"
#include "raid/PdDataCbx.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace pdinfo = cbxpdinfo;

namespace {

// Shared by a whole report, so when a text grows too long its last lines are the ones lost.
constexpr uint32_t kTextSize = 1024;
constexpr uint8_t kTapeType = 1;
constexpr uint16_t kNoEnclosure = 0xFFFF;
constexpr uint8_t kSas = 2;
constexpr uint8_t kSata = 3;
// In the power state 0 means spun up and 255 in transition; byPower takes other values as spun
// down.
constexpr uint8_t kPowerTransition = 255;
constexpr uint8_t kNoTemperature = 255;
// Status findPosition returns when an array or its drive list cannot be had, distinct from the
// kFailed of a drive that is in no array.
constexpr uint8_t kMissingArray = 255;

// Standard INQUIRY data: the 48 bytes from the vendor on, and the revision.
constexpr uint32_t kInqIdentity = pdinfo::kInquiry + 8;
// Covers vendor (8 bytes), product (16), revision (4) and the 20 vendor-specific bytes after them.
constexpr uint32_t kInqIdentitySize = 48;
constexpr uint32_t kInqRevision = pdinfo::kInquiry + 32;
constexpr uint32_t kInqRevisionSize = 4;

// The device identification page, as the block carries it in two parts.
constexpr uint32_t kIdPageSize = 2 * pdinfo::kIdPagePart;
constexpr uint32_t kIdPageLength = 3;
constexpr uint32_t kIdPageDesignators = 4;
constexpr uint32_t kDesignatorHead = 4;
constexpr uint8_t kScsiNameString = 8;
constexpr uint32_t kNamePrefix = 4;  // "naa.", "eui." or "iqn."
// Four bytes of page header and four of designator header come before the name, hence 8.
constexpr uint32_t kSataWwn = 8;     // the first designator's 8-byte name
constexpr uint32_t kSataWwnSize = 8;

// IDENTIFY DEVICE strings, bytes as the drive sends them (each word swapped).
constexpr uint32_t kAtaIdentifySize = 512;
// Byte offsets are twice the IDENTIFY word numbers: serial from word 10, firmware from word 23,
// model from word 27.
constexpr uint32_t kAtaSerial = 20;
constexpr uint32_t kAtaSerialSize = 20;
constexpr uint32_t kAtaFirmware = 46;
constexpr uint32_t kAtaFirmwareSize = 8;
constexpr uint32_t kAtaModel = 54;
constexpr uint32_t kAtaModelSize = 40;
// The maker marks its drives at model characters 37 to 39 and keeps the part
// number in characters 21 to 28.
constexpr char kMakerMark[] = "HLN";
constexpr uint32_t kMakerMarkAt = 36;
constexpr uint32_t kMakerPartAt = 20;
constexpr uint32_t kMakerPartSize = 8;
constexpr uint32_t kPartTextSize = 12;

// LOG SENSE of current cumulative values.
constexpr uint8_t kLogSense = 0x4D;
// Byte 2 of the LOG SENSE command holds the page control in its top two bits, 01 for current
// cumulative values, and the page code below: 0x40 | 0x0D = 0x4D. That it equals the opcode is a
// coincidence. The bridge page is made the same way: 0x40 | 0x35 = 0x75.
constexpr uint8_t kTemperaturePage = 0x4D;  // page 0x0D
constexpr uint32_t kTemperatureReply = 32;
constexpr uint32_t kTemperatureValue = 9;
constexpr uint8_t kBridgePage = 0x75;  // page 0x35
constexpr uint32_t kBridgeReply = 158;
constexpr uint32_t kBridgeFwVersion = 126;   // 12 bytes
constexpr uint32_t kBridgeBootLoader = 138;  // 12 bytes
constexpr uint32_t kBridgeConfig = 150;      // 8 bytes
constexpr uint32_t kBridgeConfigEnd = 158;
// The three version fields follow one another up to the end of the reply: 126 + 12 + 12 + 8 = 158.
// A change to one offset has to keep the last field inside the page buffer.
static_assert(kBridgeConfigEnd == kBridgeReply);

}  // namespace

// A text of at most kTextSize - 1 bytes; what does not fit is cut.
class PdReportText {
public:
    // Clearing the whole buffer is what keeps the text terminated: addChar writes no NUL and
    // relies on the zeros behind length_.
    PdReportText() { std::memset(text_, 0, sizeof text_); }

    __attribute__((format(printf, 2, 3))) void add(const char* format, ...) {
        if (length_ + 1 >= kTextSize) return;
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(text_ + length_, kTextSize - length_, format, args);
        va_end(args);
        // vsnprintf returns the length the full text would have had, not what it stored. With 1000
        // bytes held and 50 more formatted, 23 are stored and length_ is held at 1023; unclamped
        // it would be 1050, and later writes would land outside the buffer. A negative result, an
        // encoding error, leaves length_ alone.
        if (n > 0) length_ = std::min<uint32_t>(length_ + static_cast<uint32_t>(n), kTextSize - 1);
    }
    void addChar(char c) {
        // Stops at index 1022, so the last byte of the buffer stays NUL.
        if (c != '\0' && length_ + 1 < kTextSize) text_[length_++] = c;
    }
    // Each printable byte as itself, any other as a blank.
    void addPrintable(const uint8_t* bytes, uint32_t count) {
        // The bytes are unsigned, as std::isprint requires: a negative char would be outside its
        // defined range. A NUL becomes a blank here, so a fixed-width field keeps its width.
        for (uint32_t i = 0; i < count; ++i)
            addChar(std::isprint(bytes[i]) ? static_cast<char>(bytes[i]) : ' ');
    }
    // Each byte as a character (a NUL adds nothing), escaped where it does
    // not print.
    void addRaw(const uint8_t* bytes, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i)
            for (const char c : printableText(bytes + i, 1)) addChar(c);
    }
    string result() const { return string(text_); }

private:
    char text_[kTextSize];
    uint32_t length_ = 0;
};

namespace {

const char* speedText(uint8_t code) {
    switch (code) {
        case 1: return "1.5Gb/s";
        case 2: return "3.0Gb/s";
        case 3: return "6.0Gb/s";
        case 4: return "12.0Gb/s";
        default: return "Unknown";
    }
}

const char* interfaceText(uint8_t code) {
    switch (code) {
        case 1: return "Parallel SCSI";
        case 2: return "SAS";
        case 3: return "SATA";
        case 4: return "FC";
        default: return "Unknown";
    }
}

// The spun-up, transition and spun-down names of a state that has them.
const char* byPower(uint8_t power, const char* up, const char* transition, const char* down) {
    if (power == 0) return up;
    return power == kPowerTransition ? transition : down;
}

// Only states 0, 2 and 24 depend on the power state; for the others `power` is ignored.
const char* stateText(uint16_t state, uint8_t power) {
    switch (state) {
        case 0:
            return byPower(power, "Unconfigured(good), Spun Up", "Unconfigured(good), Transition",
                           "Unconfigured(good), Spun down");
        case 1: return "Unconfigured(bad)";
        case 2: return byPower(power, "Hotspare, Spun Up", "Hotspare, Transition", "Hotspare, Spun down");
        case 16: return "Offline";
        case 17: return "Failed";
        case 20: return "Rebuild";
        case 24: return byPower(power, "Online, Spun Up", "Online, Transition", "Online, Spun down");
        case 32: return "Copyback";
        case 64: return "JBOD";
        case 128: return "UnConfigured - shielded";
        case 130: return "Hot Spare - shielded";
        case 144: return "Configured - shielded";
        default: return "Unknown";
    }
}

// A block count in KiB for the size texts. Any block size counts whole
// bytes (a 520-byte block is not rounded down to nothing); 0 stands for 512.
uint64_t blocksToKiB(uint64_t blocks, uint16_t blockSize) {
    // Two 512-byte blocks make one KiB, and an odd last block is dropped.
    if (blockSize == 0 || blockSize == 512) return blocks / 2;
    // Splitting the count keeps the product small, where blocks * blockSize could overflow for a
    // huge count. For 1000 blocks of 520 bytes the first term is 0 and the second 520000 / 1024 =
    // 507; for 2048 blocks it is 2 * 520 + 0 = 1040.
    return blocks / 1024 * blockSize + blocks % 1024 * blockSize / 1024;
}

void addSizeLine(PdReportText& text, const char* label, uint64_t blocks, uint16_t blockSize) {
    char size[32] = {};
    formatSize(blocksToKiB(blocks, blockSize), size);
    text.add("%s%s", label, size);
    text.add(" [0x%" PRIx64 " Sectors]\n", blocks);
}

void addTemperature(PdReportText& text, uint8_t degrees) {
    // For example, 40 C gives 72 + 32 = 104.00 F.
    const float fahrenheit = static_cast<float>(degrees * 1.8f) + 32.0f;
    text.add("Drive Temperature :%dC (%.2f F)\n", degrees, static_cast<double>(fahrenheit));
}

// The drive's world wide name from its device identification page: a SATA
// drive's 8-byte name, a SAS drive's last SCSI name string without its
// format prefix; empty for other interfaces.
void wwnText(const uint8_t page[kIdPageSize], uint8_t interface, char* out, uint32_t outSize) {
    // Set first, so that every path without a name leaves an empty string. The SATA branch writes
    // 16 digits and a NUL without consulting outSize, so `out` must hold at least 17 bytes.
    out[0] = '\0';
    if (interface == kSata) {
        static const char kDigits[] = "0123456789abcdef";
        for (uint32_t i = 0; i < kSataWwnSize; ++i) {
            const uint8_t b = page[kSataWwn + i];
            out[2 * i] = kDigits[b >> 4];
            out[2 * i + 1] = kDigits[b & 0xF];
        }
        out[2 * kSataWwnSize] = '\0';
        return;
    }
    if (interface != kSas) return;
    int32_t remaining = page[kIdPageLength];
    uint32_t at = kIdPageDesignators;
    // Two limits end the walk: the length the page states and the size of the copy held here. The
    // second is needed because the stated length may go beyond the part of the page that the block
    // carries.
    while (remaining > 0 && at + kDesignatorHead <= kIdPageSize) {
        const uint32_t length = page[at + 3];
        // A designator that claims to run past the copy ends the walk; a name found before it is
        // kept.
        if (at + kDesignatorHead + length > kIdPageSize) break;
        // The low four bits of byte 1 are the designator type. The name must be longer than its
        // prefix, or the subtraction below would wrap around: a 20-byte "naa." name leaves 16
        // characters.
        if ((page[at + 1] & 0x0F) == kScsiNameString && length > kNamePrefix) {
            const uint8_t* name = page + at + kDesignatorHead + kNamePrefix;
            uint32_t n = 0;
            // Stops at the NUL padding of the name or one byte short of outSize, which leaves room
            // for the terminator.
            while (n < length - kNamePrefix && n + 1 < outSize && name[n] != 0) {
                out[n] = static_cast<char>(name[n]);
                ++n;
            }
            out[n] = '\0';
        }
        remaining -= static_cast<int32_t>(kDesignatorHead + length);
        // Header and name are stepped over together: from offset 4, an 8-byte designator leads to
        // 4 + 4 + 8 = 16, and `remaining` falls by the same 12.
        at += kDesignatorHead + length;
    }
}

}  // namespace

// A block that cannot be read also answers false, so callers check loadInfo first to tell that
// case from a drive that is no tape.
bool PdDataCbx::isTape() { return loadInfo() == 0 && pdInfo_[pdinfo::kScsiType] == kTapeType; }

// Reads pdInfo_ directly, so the block must be loaded. Only the state can be overridden by the
// configuration; the power state comes from the block.
uint8_t PdDataCbx::reportState(uint16_t* state) {
    *state = cfgStateWord_ != kCfgStateUnset ? cfgStateWord_ : getLe16(pdInfo_ + pdinfo::kFwState);
    return pdInfo_[pdinfo::kPowerState];
}

// Walks disk groups, their arrays and the arrays' drives for this drive.
// 0 and the three indexes when found; a status that ended the walk, or
// kFailed when the drive is in no array.
uint32_t PdDataCbx::findPosition(uint32_t* group, uint32_t* span, uint32_t* arm) {
    RaidManager* manager = RaidManager::getInstance(getController());
    ArrayList<DiskGroup*>* groups = nullptr;
    if (manager == nullptr || manager->getDiskGroupList(&groups) != 0 || groups == nullptr) return kFailed;
    // Drives are matched by device id, taken from the loaded block.
    const uint16_t deviceId = getLe16(pdInfo_ + pdinfo::kDeviceId);
    for (uint32_t g = 0; g < groups->getCount(); ++g) {
        ArrayList<Array*>* arrays = nullptr;
        const uint32_t status = groups->get(static_cast<uint8_t>(g))->getArrayList(&arrays);
        if (status != 0) return status;
        for (uint32_t s = 0; s < arrays->getCount(); ++s) {
            Array* array = arrays->get(static_cast<uint8_t>(s));
            ArrayList<PhysicalDevice*>* drives = nullptr;
            // An array that cannot be examined ends the search, since the drive might be in it.
            if (array == nullptr || array->getPdList(&drives) != 0 || drives == nullptr) return kMissingArray;
            for (uint32_t a = 0; a < drives->getCount(); ++a) {
                PhysicalDevice* pd = drives->get(static_cast<uint8_t>(a));
                uint16_t id = 0;
                // A drive that is missing or does not give its id is passed over; it still takes
                // up an arm number, because `a` is the index in the list.
                if (pd == nullptr || pd->getDeviceId(&id) != 0 || id != deviceId) continue;
                *group = g;
                *span = s;
                *arm = a;
                return 0;
            }
        }
    }
    return kFailed;
}

string PdDataCbx::toString() {
    if (loadInfo() != 0) return string();
    const uint8_t* b = pdInfo_;
    PdReportText text;
    // Tapes get this short text and return here; the other two reports are empty for them.
    if (b[pdinfo::kScsiType] == kTapeType) {
        text.add("Device Id: %d\n", getLe16(b + pdinfo::kDeviceId));
        text.add("Inquiry Data: ");
        text.addPrintable(b + kInqIdentity, kInqIdentitySize);
        text.add("\n");
        text.add("SCSI Device Type : Tape\n");
        text.add("Interface Type: %s\n", interfaceText(b[pdinfo::kInterface]));
        text.add("Link Speed: %s \n", speedText(b[pdinfo::kLinkSpeed]));
        return text.result();
    }
    const uint16_t enclosure = getLe16(b + pdinfo::kEnclDeviceId);
    if (enclosure == kNoEnclosure) text.add("Enclosure Device ID: %s\n", "N/A");
    else text.add("Enclosure Device ID: %d\n", enclosure);
    text.add("Slot Number: %d\n", b[pdinfo::kSlot]);
    uint32_t group = 0, span = 0, arm = 0;
    // Any nonzero status, from a drive in no array to a walk cut short, just leaves the position
    // line out.
    if (findPosition(&group, &span, &arm) == 0)
        text.add("Drive's position: DiskGroup: %u, Span: %u, Arm: %u\n", group, span, arm);
    uint8_t position = b[pdinfo::kEnclPosition];
    // Behind a connector the byte in the block is replaced by what getEnclPosition answers. If
    // that fails the position becomes 0, which prints as N/A, so the block's byte is not shown in
    // its place.
    if (isBehindConnector() && getEnclPosition(&position) != 0) position = 0;
    if (position == 0) text.add("Enclosure position: %s\n", "N/A");
    else text.add("Enclosure position: %d\n", position);
    uint8_t page[kIdPageSize];
    // The identification page lies in the block as two separate halves; they are joined because a
    // designator may cross from one into the other.
    std::memcpy(page, b + pdinfo::kIdPageHead, pdinfo::kIdPagePart);
    std::memcpy(page + pdinfo::kIdPagePart, b + pdinfo::kIdPageTail, pdinfo::kIdPagePart);
    char wwn[kIdPageSize + 1];
    wwnText(page, b[pdinfo::kInterface], wwn, sizeof wwn);
    text.add("Device Id: %d\n", getLe16(b + pdinfo::kDeviceId));
    text.add("WWN: %s\n", wwn);
    text.add("Sequence Number: %d\n", getLe16(b + pdinfo::kSequence));
    text.add("Media Error Count: %u\n", getLe32(b + pdinfo::kMediaErrors));
    text.add("Other Error Count: %u\n", getLe32(b + pdinfo::kOtherErrors));
    text.add("Predictive Failure Count: %u\n", getLe32(b + pdinfo::kPredFailures));
    text.add("Last Predictive Failure Event Seq Number: %u\n", getLe32(b + pdinfo::kLastPredFailSeq));
    // The interface is the top four bits of the type word: 0x3000 >> 12 = 3 prints SATA.
    text.add("PD Type: %s\n", interfaceText(static_cast<uint8_t>(getLe16(b + pdinfo::kTypeWord) >> 12)));
    return text.result();
}

void PdDataCbx::getSizeStateText(string* out) {
    if (out == nullptr) return;
    *out = string();
    // `out` is already cleared at this point, so a failed read and a tape both leave it empty and
    // not with its former contents.
    if (loadInfo() != 0 || isTape()) return;
    PdReportText text;
    addSizeText(text);
    addStateText(text);
    // Has to come last: the identity text does not end its line, so text added after it would run
    // on from the inquiry data.
    addIdentityText(text);
    *out = text.result();
}

void PdDataCbx::addSizeText(PdReportText& text) {
    const uint8_t* b = pdInfo_;
    const uint16_t blockSize = getLe16(b + pdinfo::kBlockSize);
    addSizeLine(text, "Raw Size: ", getLe64(b + pdinfo::kRawBlocks), blockSize);
    addSizeLine(text, "Non Coerced Size: ", getLe64(b + pdinfo::kNonCoercedBlocks), blockSize);
    addSizeLine(text, "Coerced Size: ", getLe64(b + pdinfo::kCoercedBlocks), blockSize);
    text.add("Sector Size: ");
    text.add(" %d\n", blockSize);
    Adapter* a = adapter();
    uint8_t yes = 0;
    if (a != nullptr && a->getLogicalSectorSizeSupported(&yes) == 0 && yes != 0) {
        text.add("Logical Sector Size: ");
        text.add(" %d\n", blockSize);
        text.add("Physical Sector Size: ");
        const uint8_t exponent = b[pdinfo::kEmulatedBlocks];
        // The exponent says how many logical blocks make a physical one, as a power of two: 3 with
        // 512-byte blocks gives 8 * 512 = 4096. Below 48 the product with a 16-bit block size fits
        // in 64 bits; from 48 on the line shows 0.
        text.add(" %" PRIu64 "\n", exponent < 48 ? (uint64_t{1} << exponent) * blockSize : 0);
    }
}

void PdDataCbx::addStateText(PdReportText& text) {
    const uint8_t* b = pdInfo_;
    uint16_t state = 0;
    const uint8_t power = reportState(&state);
    // The state may be the one the configuration set, while the spare lines below come from the
    // block; they are therefore shown only when no such state is set.
    text.add("%s%s\n", "Firmware state: ", stateText(state, power));
    Adapter* a = adapter();
    uint8_t yes = 0;
    const uint32_t properties = getLe32(b + pdinfo::kProperties);
    if (a != nullptr && a->getEmergencySpareSupported(&yes) == 0 && yes != 0 &&
        cfgStateWord_ == kCfgStateUnset && (getLe16(b + pdinfo::kTypeWord) & (1u << 1)) != 0) {
        text.add("Commissioned Spare : %s\n", (properties & pdinfo::kCommissionedSpare) != 0 ? "Yes" : "No");
        text.add("Emergency Spare : %s\n", (properties & pdinfo::kEmergencySpare) != 0 ? "Yes" : "No");
    }
    text.add("Device Firmware Level: ");
    text.addRaw(b + kInqRevision, kInqRevisionSize);
    text.add("\n%s%d\n", "Shield Counter: ", b[pdinfo::kShieldCounter]);
    // A month of 0 marks that no completed diagnostics are recorded.
    if (b[pdinfo::kDiagMonth] != 0)
        text.add("%s %d%s%d%s%d%s %d%s%d%s%d\n",
                 "Successful diagnostics completion on (MM-DD-YYYY): ", b[pdinfo::kDiagMonth], "-",
                 b[pdinfo::kDiagDay], "-", getLe16(b + pdinfo::kDiagYear), " ", b[pdinfo::kDiagHour], ":",
                 b[pdinfo::kDiagMinute], ":", b[pdinfo::kDiagSecond]);
    else text.add("%s %s\n", "Successful diagnostics completion on : ", "N/A");
    // At most two addresses are printed, whatever path count the drive reports.
    const uint32_t paths = std::min<uint32_t>(b[pdinfo::kPathCount], 2);
    for (uint32_t i = 0; i < paths; ++i)
        text.add("SAS Address(%u): 0x%" PRIx64 "\n", i, getLe64(b + pdinfo::kSasAddresses + 8 * i));
    // If the controller cannot say whether it supports multipath, the port line is left out, since
    // the byte could not be interpreted.
    if (a != nullptr && a->getMultipathSupported(&yes) == 0) {
        const uint8_t ports = b[pdinfo::kPortNumbers];
        text.add("Connected Port Number: ");
        // The same byte has two readings. With multipath each half is a port number, shown only
        // for a path that has an address; without it each set bit is a port. So 0x21 prints
        // "1(path0) 2(path1)" in the first case and "0 5" in the second.
        if (yes != 0) {
            if (getLe64(b + pdinfo::kSasAddresses) != 0) text.add("%d(path0) ", ports & 0x0F);
            if (getLe64(b + pdinfo::kSasAddresses + 8) != 0) text.add("%d(path1) ", ports >> 4);
        } else {
            for (int bit = 0; bit < 8; ++bit)
                if ((ports & (1u << bit)) != 0) text.add("%d ", bit);
        }
        text.add("\n");
    }
}

void PdDataCbx::addIdentityText(PdReportText& text) {
    const uint8_t* b = pdInfo_;
    text.add("Inquiry Data: ");
    uint8_t maker = 0;
    char part[kPartTextSize] = {};
    const uint8_t interface = static_cast<uint8_t>(getLe16(b + pdinfo::kTypeWord) >> 12);
    // Stays false unless the IDENTIFY data was printed, so a SATA drive that does not answer falls
    // back to the inquiry bytes of the block.
    bool shown = false;
    if (interface == kSata) {
        uint8_t identify[kAtaIdentifySize] = {};
        if (readAtaIdentify(identify) == 0) {
            // Each word of IDENTIFY text holds its two characters swapped.
            auto swapped = [&identify](uint32_t at, uint32_t size, uint8_t* to) {
                // Copies in pairs, so `size` must be even: the bytes "BA" come out as "AB".
                for (uint32_t i = 0; i < size; i += 2) {
                    to[i] = identify[at + i + 1];
                    to[i + 1] = identify[at + i];
                }
            };
            uint8_t serial[kAtaSerialSize], model[kAtaModelSize], firmware[kAtaFirmwareSize];
            swapped(kAtaSerial, kAtaSerialSize, serial);
            swapped(kAtaModel, kAtaModelSize, model);
            swapped(kAtaFirmware, kAtaFirmwareSize, firmware);
            text.addPrintable(serial, sizeof serial);
            text.addPrintable(model, sizeof model);
            text.addPrintable(firmware, sizeof firmware);
            // The NUL of kMakerMark is left out of the comparison, because the model field is not
            // terminated; the three characters at 36 to 38 lie inside its 40.
            if (std::memcmp(model + kMakerMarkAt, kMakerMark, sizeof kMakerMark - 1) == 0) {
                maker = 1;
                // Fills 8 of the 12 bytes; the rest stay 0 from the initialisation and print as
                // blanks.
                std::memcpy(part, model + kMakerPartAt, kMakerPartSize);
            }
            shown = true;
        }
    } else if (interface == kSas) {
        // For SAS drives the maker flag and part number come from inquiry data asked of the drive.
        // A failure clears the flag, so no part number line appears.
        if (readInquiry(&maker, part) != 0) maker = 0;
    }
    if (!shown) text.addPrintable(b + kInqIdentity, kInqIdentitySize);
    if (maker != 0) {
        text.add("\n");
        text.add("HLN FRU/CRU: ");
        text.addPrintable(reinterpret_cast<const uint8_t*>(part), kPartTextSize);
    }
}

void PdDataCbx::getSecurityLinkText(string* out) {
    if (out == nullptr) return;
    *out = string();
    // As in getSizeStateText, a tape or an unreadable block leaves the text empty. The pieces
    // below read pdInfo_ without checking it, so this test must come before them.
    if (loadInfo() != 0 || isTape()) return;
    PdReportText text;
    addSecurityText(text);
    addLinkText(text);
    *out = text.result();
}

void PdDataCbx::addSecurityText(PdReportText& text) {
    const uint8_t* b = pdInfo_;
    const uint8_t security = b[pdinfo::kSecurity];
    auto flag = [security](uint8_t bit, const char* set, const char* clear) {
        return (security & bit) != 0 ? set : clear;
    };
    text.add("FDE Capable: %s\n", flag(pdinfo::kFdeCapable, "Capable", "Not Capable"));
    text.add("FDE Enable: %s\n", flag(pdinfo::kFdeEnabled, "Enable", "Disable"));
    text.add("Secured: %s\n", flag(pdinfo::kSecured, "Secured", "Unsecured"));
    text.add("Locked: %s\n", flag(pdinfo::kLocked, "Locked", "Unlocked"));
    text.add("Needs EKM Attention: %s\n", flag(pdinfo::kNeedsEkmAttention, "Yes", "No"));
    text.add("Foreign State: ");
    // Once the configuration has set a state of its own, the foreign bit in the block no longer
    // counts and the drive shows as None. The lock key line belongs to foreign drives alone.
    if (cfgStateWord_ == kCfgStateUnset && (getLe16(b + pdinfo::kTypeWord) & pdinfo::kForeign) != 0) {
        text.add("Foreign \n");
        text.add("Foreign Secure: %s\n",
                 flag(pdinfo::kSecuredByForeignKey, "Drive is secured by a foreign lock key",
                      "Drive is not secured by a foreign lock key"));
    } else {
        text.add("None \n");
    }
}

void PdDataCbx::addLinkText(PdReportText& text) {
    const uint8_t* b = pdInfo_;
    text.add("Device Speed: %s \n", speedText(b[pdinfo::kDeviceSpeed]));
    text.add("Link Speed: %s \n", speedText(b[pdinfo::kLinkSpeed]));
    text.add("Media Type: %s\n", b[pdinfo::kMediaType] == 0 ? "Hard Disk Device" : "Solid State Device");
    // Not Supported hides Not Certified: a drive with both marks shows just the first.
    if (b[pdinfo::kNotSupported] != 0) text.add("Drive:  Not Supported\n");
    else if (b[pdinfo::kNotCertified] != 0) text.add("Drive:  Not Certified\n");
    addTemperatureText(text);
    const uint32_t properties = getLe32(b + pdinfo::kProperties);
    if ((properties & pdinfo::kPiEligible) != 0) {
        text.add("PI Eligibility:  Yes \n");
        text.add("Number of bytes of user data in LBA: %u \n", getLe16(b + pdinfo::kBlockSize));
    } else {
        text.add("PI Eligibility:  No \n");
    }
    if ((properties & pdinfo::kPiFormatted) != 0) text.add("Drive is formatted for PI information:  Yes \n");
    else text.add("Drive is formatted for PI information:  No\n");
    // The masked bits are printed unshifted, so they are the type number only as long as kPiType
    // starts at bit 0.
    const uint32_t piType = properties & pdinfo::kPiType;
    if (piType == 0) text.add("PI: %s\n", "No PI");
    else text.add("PI: PI with type %u\n", piType);
    const uint8_t flags = b[pdinfo::kPathFlags];
    const bool anyBroken = (flags & 0x0F) != 0;
    const uint32_t paths = std::min<uint32_t>(b[pdinfo::kPathCount], 2);
    for (uint32_t i = 0; i < paths; ++i) {
        const bool passive = (flags & (1u << i)) != 0;
        text.add("Port-%u :\n", i);
        text.add("Port status: %s\n", passive ? "Passive" : "Active");
        // Picks which of the two held speeds belongs to this port. With no path flag set, port 0
        // shows the link speed and port 1 the other port's. With flags 0x01, port 0 is passive and
        // takes the other port's speed, while port 1, now the active one, takes the link speed.
        const bool otherPort = passive || (i == 1 && !anyBroken);
        text.add("Port's Linkspeed: ");
        text.add("%s \n", speedText(b[otherPort ? pdinfo::kOtherPortSpeed : pdinfo::kLinkSpeed]));
    }
    text.add("Drive has flagged a S.M.A.R.T alert : %s\n",
             getLe32(b + pdinfo::kPredFailures) != 0 ? "Yes" : "No");
    if (b[pdinfo::kBridgePresent] != 0) addBridgeText(text);
    if ((flags & pdinfo::kWidePort) != 0) text.add("Wide Port Capable\n");
    text.add("\n\n");
}

void PdDataCbx::addTemperatureText(PdReportText& text) {
    const uint8_t* b = pdInfo_;
    Adapter* a = adapter();
    uint8_t yes = 0;
    const uint8_t degrees = b[pdinfo::kTemperature];
    // First choice is the temperature in the block, used only if the controller says it reports
    // one and the value is neither 0 nor 255, which stand for no reading.
    if (a != nullptr && a->getPdTemperatureSupported(&yes) == 0 && yes != 0 && degrees != 0 &&
        degrees != kNoTemperature) {
        addTemperature(text, degrees);
        return;
    }
    // Only a spun-up drive, power state 0, is asked directly; for any other the line says N/A and
    // no command is sent.
    if (b[pdinfo::kPowerState] != 0) {
        text.add("Drive Temperature : N/A\n");
        return;
    }
    // Bytes 7 and 8 hold the reply length, high byte first. A length up to 255 fits in byte 8
    // alone, as both 32 here and the bridge page's 158 do.
    const uint8_t cdb[10] = {kLogSense, 0, kTemperaturePage, 0, 0, 0, 0, 0, kTemperatureReply, 0};
    uint8_t page[kTemperatureReply] = {};
    // A failed read leaves the value at 0, which shows as none.
    (void)passThrough(cdb, sizeof cdb, page, sizeof page);
    if (page[kTemperatureValue] != 0) addTemperature(text, page[kTemperatureValue]);
    else text.add("Drive Temperature : N/A\n");
}

void PdDataCbx::addBridgeText(PdReportText& text) {
    const uint8_t* b = pdInfo_;
    text.add("SasSataBridge Vendor :  ");
    // Each field's width is the distance to the offset of the next one, so vendor, product,
    // revision and the presence byte must stay adjacent and in this order.
    text.addPrintable(b + pdinfo::kBridgeVendor, pdinfo::kBridgeProduct - pdinfo::kBridgeVendor);
    text.add("\nSasSataBridge Product Id :  ");
    text.addPrintable(b + pdinfo::kBridgeProduct, pdinfo::kBridgeRevision - pdinfo::kBridgeProduct);
    text.add("\nSasSataBridge Product Revision Level :  ");
    text.addPrintable(b + pdinfo::kBridgeRevision, pdinfo::kBridgePresent - pdinfo::kBridgeRevision);
    const uint8_t cdb[10] = {kLogSense, 0, kBridgePage, 0, 0, 0, 0, 0, kBridgeReply, 0};
    uint8_t page[kBridgeReply] = {};
    // Only the low byte of the status decides. On failure the three lines from the block stay and
    // the version lines are left out.
    if ((passThrough(cdb, sizeof cdb, page, sizeof page) & 0xFF) != 0) return;
    text.add("\nSasSataBridge FW Version: ");
    text.addRaw(page + kBridgeFwVersion, kBridgeBootLoader - kBridgeFwVersion);
    text.add("\nSasSataBridge BTLDR Ver: ");
    text.addRaw(page + kBridgeBootLoader, kBridgeConfig - kBridgeBootLoader);
    text.add("\nSasSataBridge CFG Ver: ");
    text.addRaw(page + kBridgeConfig, kBridgeConfigEnd - kBridgeConfig);
}
