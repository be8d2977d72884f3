// The flash cards among the storage library's controllers: one block of
// properties per card, from the controller's information and the card's
// status.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "CpMgmt/CmdPro/VirtualDrive/QsxBlocks.h"
#include "CpMgmt/CmdPro/VirtualDrive/QsxCmdCp.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "ctrl/BzUt2Commands.h"

namespace {

using qsx::textAt;
using Info = std::array<uint8_t, qsx::kInfoSize>;
using CardStatus = std::array<uint8_t, qsx::kCardSize>;

// Text is passed as an argument and not as a format, so a literal percent sign, as after the life
// left, needs no doubling.
void text(const char* t) { printMessage(msg::kLiteral, t); }
void text(const std::string& t) { printMessage(msg::kLiteral, t.c_str()); }
void number(uint32_t n) { printMessage(msg::kNumber, static_cast<int>(n)); }
void hex4(uint32_t n) { printMessage(msg::kStatusWord, n); }
void address(uint64_t a) { printMessage(msg::kHexAddress, a); }
void yesNo(bool yes) { text(yes ? "Yes" : "No"); }

// The titles bring their own line end, so the second run of spaces indents the underline on the
// next line. A title without "\n" would have its underline on the same line.
void heading(const char* title) {
    text("                ");
    text(title);
    text("                ");
    printMessage(msg::kUnderline);
}

// Goes by the device id alone, so info must hold the answer for the controller in question; call
// it only after a successful readInfo.
bool isFlashCard(const Info& info) {
    return getLe16(info.data() + qsx::kInfoDevice) == kBzUt2FlashCardDeviceId;
}

// The lowest set bit wins: 0x06 has bits 1 and 2 and gives "PCIE". No bit among the lower four
// gives "UNKNOWN".
const char* hostInterface(uint8_t bits) {
    static const char* const kNames[] = {"PCIX", "PCIE", "iSCSI", "SAS-3G"};
    for (int bit = 0; bit < 4; ++bit)
        if ((bits & (1u << bit)) != 0) return kNames[bit];
    return "UNKNOWN";
}

const char* coercion(uint8_t mode) {
    static const char* const kNames[] = {"1GB", "128MB", "Adaptive Coercion", "Zero Coercion"};
    // The mode is the index, so the order of the names matters; 4 and above is "Unknown".
    return mode < std::size(kNames) ? kNames[mode] : "Unknown";
}

const char* controllerStatus(uint32_t status) {
    switch (status) {
        case 0: return "Good";
        case 1: return "Warning";
        case 2: return "Error";
        default: return "Unknown";
    }
}

// 0 and 255 are the two special values; everything between and above them counts as present.
const char* auxPower(uint16_t power) {
    if (power == 0) return "Not Present";
    return power == 255 ? "Not Supported" : "Present";
}

// One image component of the information, read inside the block.
struct Image {
    // Points into the information block and copies nothing, so an Image is valid only while that
    // block lives and has not been refilled for another controller.
    const uint8_t* at;
    // Compares a prefix, not the whole name: "APP" also matches a longer name that begins with it.
    // The prefixes used here have at most four characters and so stay inside the eight-byte name
    // field.
    bool named(const char* prefix) const {
        return std::strncmp(reinterpret_cast<const char*>(at + qsx::kImageName), prefix,
                            std::strlen(prefix)) == 0;
    }
    // The width comes from the distance to the next field: 40 - 8 = 32 bytes, and the build text
    // likewise has 72 - 40 = 32.
    std::string version() const {
        return textAt(at + qsx::kImageVersion, qsx::kImageBuild - qsx::kImageVersion);
    }
    std::string build() const { return textAt(at + qsx::kImageBuild, qsx::kImageSize - qsx::kImageBuild); }
};

// The count comes from the library and is capped at what fits into the block: (2048 - 184) / 72 =
// 25. A reported 40 would be read as 25, and the last component then ends at byte 1984.
uint32_t imageCount(const Info& info) {
    return std::min(getLe32(info.data() + qsx::kInfoImageCount), qsx::kMaxImages);
}
Image imageAt(const Info& info, uint32_t i) {
    return Image{info.data() + qsx::kInfoImages + i * qsx::kImageSize};
}

// The format must hold exactly one %s. Longer text is cut at 127 characters, which a 32-byte
// version behind its label doesn't reach.
void formatted(const char* format, const std::string& value) {
    char line[128] = {};
    std::snprintf(line, sizeof line, format, value.c_str());
    text(line);
}

void printGeneral(uint32_t id, const Info& info) {
    const uint8_t* p = info.data();
    heading("General Properties:\n");
    text("Controller ID         : 0x");
    hex4(id);
    text("\n");
    // Each text field is bounded by the offset of the next one, here 1424 - 1344 = 80 bytes for
    // the product and 32 for the serial number. A new offset between two of them in QsxBlocks.h
    // does not shorten these reads by itself.
    text("Product Name          : " + textAt(p + qsx::kInfoProduct, qsx::kInfoSerial - qsx::kInfoProduct) +
         "\n");
    text("Serial Number         : " + textAt(p + qsx::kInfoSerial, qsx::kInfoHardware - qsx::kInfoSerial) +
         "\n");
    const std::pair<const char*, size_t> ids[] = {{"Vendor ID             : 0x", qsx::kInfoVendor},
                                                  {"Sub-Vendor ID         : 0x", qsx::kInfoSubVendor},
                                                  {"Device ID             : 0x", qsx::kInfoDevice}};
    for (const auto& [label, offset] : ids) {
        text(label);
        hex4(getLe16(p + offset));
        text("\n");
    }
    text("SAS Address           : ");
    address(getLe64(p + qsx::kInfoSasAddress));
    text("\n");
    text("Device Port Count     : ");
    number(p[qsx::kInfoPorts]);
    text("\n");
    text("Host Interface        : ");
    text(hostInterface(p[qsx::kInfoHostInterface]));
    text("\n");
    text("Metadata Size         : ");
    number(getLe16(p + qsx::kInfoMetadata));
    text("MB\n");
    // One word of flags: bit 0 is the battery, bit 1 the alarm, bit 2 the NVRAM. A value of 5
    // shows battery and NVRAM present and the alarm absent.
    const uint32_t hardware = getLe32(p + qsx::kInfoHardware);
    text("Alarm Present         : ");
    text((hardware & 2) != 0 ? "Present" : "Absent");
    text("\n");
    text("Cache Flush Interval  : NA\n");
    text("Coercion Mode         : ");
    text(coercion(p[qsx::kInfoCoercion]));
    text("\n");
    text("BBU Present           : ");
    text((hardware & 1) != 0 ? "Present" : "Absent");
    text("\n");
    text("NVRAM Present         : ");
    yesNo((hardware & 4) != 0);
    text("\n");
    text("NVRAM Size            : NA\n");
    // Lines appear in the order of the components in the block, one for each match; a component
    // that is not there leaves no line.
    for (uint32_t i = 0; i < imageCount(info); ++i) {
        const Image image = imageAt(info, i);
        if (image.named("NVDA")) formatted("NVDATA Version        : %s\n", image.version());
        else if (image.named("BIOS")) formatted("BIOS Version          : %s\n", image.version());
    }
    text("Native Command Queuing: ");
    // This bit is inverted: set means the queuing is disabled.
    text((getLe32(p + qsx::kInfoSettings) & (1u << 4)) != 0 ? "Disabled" : "Enabled");
    text("\n");
    text("Flash Size            : NA\n");
    text("Shield State Supported: ");
    yesNo((getLe32(p + qsx::kInfoMoreSettings) & (1u << 5)) != 0);
    text("\n\n\n");
}

void printCard(const CardStatus& status) {
    const uint8_t* s = status.data();
    heading("Zephcard Properties: \n");
    text("SSD Life Left    : ");
    number(getLe32(s + qsx::kCardLifeLeft));
    text("%\n");
    text("Controller Status: ");
    text(controllerStatus(getLe32(s + qsx::kCardStatus)));
    text("\n");
    text("Life Curve Status: ");
    number(getLe16(s + qsx::kCardLifeCurve));
    text("\n");
    text("Auxiliary Power  : ");
    text(auxPower(getLe16(s + qsx::kCardAuxPower)));
    text("\n");
    text("\n\n\n");
}

void printFirmware(const Info& info) {
    const uint8_t* p = info.data();
    heading("Firmware Properties: \n");
    text("Firmware Package Version: " +
         textAt(p + qsx::kInfoPackage, qsx::kInfoBackendHigh - qsx::kInfoPackage) + "\n");
    for (uint32_t i = 0; i < imageCount(info); ++i) {
        const Image image = imageAt(info, i);
        // Only the first matching component is shown; the loop ends there, unlike the one in
        // printGeneral.
        if (!image.named("APP")) continue;
        text("Firmware Version        : " + image.version() + "\n");
        text("Firmware Build Time     : " + image.build() + "\n");
        break;
    }
    // The port count is capped at the 16 addresses the block has room for. printGeneral shows the
    // count as reported, so the two can differ.
    const uint8_t ports = std::min(p[qsx::kInfoPorts], qsx::kMaxBackendPorts);
    for (uint8_t k = 0; k < ports; ++k) {
        // The addresses lie in two separate runs of eight. Port 3 is read at 112 + 24 = 136, port
        // 9 at 1696 + 8 = 1704.
        const size_t at = k < 8 ? qsx::kInfoBackendLow + 8u * k : qsx::kInfoBackendHigh + 8u * (k - 8u);
        text("Backend SAS Address ");
        number(k);
        text("  : ");
        address(getLe64(p + at));
        text("\n");
    }
    text("Cluster Enable          : ");
    yesNo(p[qsx::kInfoClusterEnabled] != 0);
    text("\n");
    text("Cluster Active          : ");
    yesNo(p[qsx::kInfoClusterActive] != 0);
    text("\n");
    const uint32_t settings = getLe32(p + qsx::kInfoSettings);
    text("SSD Gaurd               : ");
    text((settings & (1u << 5)) != 0 ? "Enabled" : "Disabled");
    text("\n");
    text("SSD Disk Cache Setting  : ");
    // Inverted again, and from the second settings word: a set bit 6 means disabled, while bit 5
    // of the first word above means enabled.
    text((getLe32(p + qsx::kInfoMoreSettings) & (1u << 6)) != 0 ? "Disabled" : "Enabled");
    text("\n\n\n");
    heading("Drive Security Properties: \n");
    text("Drive Security Capable  : ");
    yesNo((getLe32(p + qsx::kInfoSecurity) & (1u << 26)) != 0);
    text("\n");
    text("\n");
}

// card counts flash cards only, from 0, and is what the user types as the index; id is the
// library's number for the controller.
void printBlock(uint32_t card, uint32_t id, const Info& info, const CardStatus& status) {
    text("Zephcard Index #");
    number(card);
    text("\n\n==============================================================================\n\n");
    printGeneral(id, info);
    printCard(status);
    printFirmware(info);
}

}  // namespace

// Fetches the controller list, narrows it to one position if a single card was asked for, then
// reads and prints each flash card in that range. Other controllers in the list are skipped
// without a message.
uint32_t QsxCmdCp::showCardInfo(const CpContext& cp, const QsxCmdParsedObject& record) {
    std::array<uint8_t, qsx::kControllerListSize> list{};
    if (sendQsxPacket(cp.controller, kBzUt2TypeGeneral, kBzUt2CmdControllerList, 0, list.data(),
                      qsx::kControllerListSize) != 0) {
        printMessage(msg::kInternalError);
        return kFailed;
    }
    // Capped at 16, which fills the list exactly: 4 + 4 * 16 = 68 bytes.
    const uint16_t count = std::min(getLe16(list.data()), qsx::kControllerListCapacity);
    auto idAt = [&](uint16_t i) { return getLe32(list.data() + qsx::kControllerListIds + 4u * i); };
    Info info{};
    auto readInfo = [&](uint32_t id) {
        // The one buffer serves all controllers, so it is cleared before each request; otherwise
        // an answer that fills only part of it would leave fields of the previous controller.
        info.fill(0);
        const uint32_t status = sendQsxPacket(cp.controller, kBzUt2TypeControllerInfo,
                                              kBzUt2CmdControllerInfo, id, info.data(), qsx::kInfoSize);
        if (status != 0) printMessage(msg::kInternalError);
        return status == 0;
    };
    // An empty list is a success without output, even when a certain index was asked for.
    if (count == 0) return 0;

    // The one card asked for: its place in the list.
    uint16_t first = 0;
    uint16_t end = count;
    uint32_t card = 0;
    // The index counts flash cards, not list positions. With the list other, card, other, card and
    // index 1, the entry at i = 1 raises card to 1, and i = 3 matches, so first is 3 and end is 4.
    if (!record.isAllDevices()) {
        bool found = false;
        for (uint16_t i = 0; i < count && !found; ++i) {
            // One controller that can't be read ends the search, because the cards after it could
            // no longer be numbered.
            if (!readInfo(idAt(i))) return kFailed;
            if (!isFlashCard(info)) continue;
            if (card == record.getCardIndex()) {
                found = true;
                first = i;
                end = static_cast<uint16_t>(i + 1);
            } else {
                ++card;
            }
        }
        if (!found) {
            text("No Zephcard at this index");
            return kFailed;
        }
    }
    // Comes after the search, so a wrong index is reported even when no card information was
    // requested.
    if (!record.isCardInfo()) return 0;
    // For a single card, card already holds the requested index from the search; for all cards it
    // starts at 0. Either way the printed number is the one the user can ask for.
    for (uint16_t i = first; i < end; ++i) {
        if (!readInfo(idAt(i))) return kFailed;
        if (!isFlashCard(info)) continue;
        CardStatus status{};
        // A failure here ends the listing with kFailed; the blocks of earlier cards have already
        // been printed.
        if (sendQsxPacket(cp.controller, kBzUt2TypeFlashCard, kBzUt2CmdCardStatus, idAt(i), status.data(),
                          qsx::kCardSize) != 0) {
            printMessage(msg::kInternalError);
            return kFailed;
        }
        printBlock(card, idAt(i), info, status);
        ++card;
    }
    return 0;
}
