/*
 * Reads the controller's PHY table with one command and prints the entry of the PHY named in the
 * record: SAS address, identifier, attached device type and link speed. run() fills the member
 * buffer through sendDcmd(), checks the PHY number against the table before it computes an entry
 * address, and turns the entry's information word into text with two static lookups.
 */
#include "CpMgmt/CmdPro/AdapterInfo/AdpPhyInfoCp.h"

#include <cstdio>
#include <cstring>

#include "CpMgmt/CpController.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/ConnectorAndLinkMessages.h"
#include "core/messages/PhyInfoMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"

namespace {

// The PHY table: a count, then one entry per PHY.
constexpr uint32_t kPhyCount = 0;  // u32
constexpr uint32_t kEntries = 8;
constexpr uint32_t kEntrySize = 16;
constexpr uint32_t kMaxPhys = 16;
// 8 + 16 * 16 = 264, so the header and sixteen entries fill the buffer exactly. An index below
// kMaxPhys therefore stays inside it.
static_assert(kEntries + kEntrySize * kMaxPhys == AdpPhyInfoCp::kPhyTableSize);
constexpr uint32_t kSasAddress = 0;  // u64
constexpr uint32_t kPhyIdentifier = 8;
constexpr uint32_t kAttachedDeviceInfo = 12;  // u32

// The attached-device word: the device type in bits 0-2, protocol bits
// above it, the link rate in bits 18-23.
constexpr uint32_t kDeviceTypeMask = 0x7;
constexpr uint32_t kLinkRateShift = 18;
constexpr uint32_t kLinkRateMask = 0x3F;

// A row matches when the word, masked with mask, equals value. Type rows compare the whole
// three-bit field, protocol rows test a single bit. The word 0x88 has type 0 and bits 3 and 7 set,
// so it shows as SATA Device and the SMP Target bit goes unreported.
struct DeviceType {
    uint32_t mask;
    uint32_t value;
    const char* text;
};
// First match wins: the device type, then the protocols in bit order.
constexpr DeviceType kDeviceTypes[] = {
    {kDeviceTypeMask, 1, "End Device"},      {kDeviceTypeMask, 2, "Edge Expander"},
    {kDeviceTypeMask, 3, "Fanout Expander"}, {1u << 3, 1u << 3, "SATA Device"},
    {1u << 4, 1u << 4, "SMP Initiator"},     {1u << 5, 1u << 5, "STP Initiator"},
    {1u << 6, 1u << 6, "SSP Initiator"},     {1u << 7, 1u << 7, "SMP Target"},
    {1u << 8, 1u << 8, "STP Target"},        {1u << 9, 1u << 9, "SSP Target"},
};

struct LinkSpeed {
    uint32_t rate;
    const char* text;
};
constexpr LinkSpeed kLinkSpeeds[] = {{0, "No limit "}, {1, "1.5Gb/s "}, {2, "3.0Gb/s "}, {4, "6.0Gb/s "}};

}  // namespace

AdpPhyInfoCp::AdpPhyInfoCp() { std::memset(phyTable, 0, sizeof phyTable); }

const char* AdpPhyInfoCp::deviceTypeText(uint32_t info) {
    for (const DeviceType& t : kDeviceTypes)
        if ((info & t.mask) == t.value) return t.text;
    return "";
}

const char* AdpPhyInfoCp::linkSpeedText(uint32_t info) {
    // 0x00080000 shifted right by 18 gives 2, which is 3.0Gb/s. A rate without a row, such as 3,
    // ends in the out-of-range text.
    const uint32_t rate = (info >> kLinkRateShift) & kLinkRateMask;
    for (const LinkSpeed& s : kLinkSpeeds)
        if (s.rate == rate) return s.text;
    return "Not In Range ";
}

uint32_t AdpPhyInfoCp::run(const CpContext& cp, AdpPhyInfoParsedObject& record) {
    std::memset(phyTable, 0, sizeof phyTable);
    const uint32_t status = sendDcmd(kDcmdPhyGetTable, phyTable, cp.cpController);
    if (status != 0) {
        printMessage(msg::kPhyInfoGetFailed, cp.adapterNumber);
        return status;
    }
    const uint32_t phy = record.getPhyNumber();
    // Two limits apply: the count the controller reports and the sixteen entries the buffer holds,
    // in case the reported count is larger. With a count of 8, numbers 0 to 7 pass.
    if (phy >= getLe32(phyTable + kPhyCount) || phy >= kMaxPhys) {
        char text[16];
        std::snprintf(text, sizeof text, "%u", phy);
        printMessage(msg::kLiteral, "Phy No. ");
        // A number past what "%d" shows is still the number typed.
        if (phy <= INT32_MAX) {
            printMessage(msg::kNumber, static_cast<int>(phy));
        } else {
            printMessage(msg::kLiteral, text);
            printMessage(msg::kLiteral, " ");
        }
        printMessage(msg::kLiteral, " is Invalid");
        printMessage(msg::kNewLine);
        return kFailed;
    }
    const uint8_t* entry = phyTable + kEntries + kEntrySize * phy;
    const uint32_t info = getLe32(entry + kAttachedDeviceInfo);
    printMessage(msg::kPhyInfoHeader, static_cast<int>(phy));
    printMessage(msg::kPhySasAddress, getLe64(entry + kSasAddress));
    printMessage(msg::kPhyIdentifierAndType, static_cast<int>(entry[kPhyIdentifier]), deviceTypeText(info));
    char line[80];
    std::snprintf(line, sizeof line, "    Link Speed is : %s \n", linkSpeedText(info));
    printMessage(msg::kLiteral, line);
    return 0;
}

uint32_t AdpPhyInfoCp::sendDcmd(uint32_t opcode, void* buffer, CpController* cpController) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    // The transfer length is kPhyTableSize whatever the opcode, so buffer must have room for 264
    // bytes.
    DcmdCbxDpParams params(opcode, 0, 0, 0, buffer, kPhyTableSize, 0, 0);
    return controller->execute(&params);
}
