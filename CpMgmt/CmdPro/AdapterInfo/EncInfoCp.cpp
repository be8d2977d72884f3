/*
 * Reports the enclosures of an adapter, with full details for -EncInfo and as numbered status
 * tables otherwise. run() reads the enclosure list once and walks it, matching each entry to a
 * device of the RAID model. In full mode showEnclosure() prints the details first; then the status
 * table is fetched and printed. The list and the inquiry data are read through sendDcmd(), and
 * run() owns one drive information buffer that is reused for every enclosure. A failed read of
 * drive information or status ends the walk with its status.
 */
#include "CpMgmt/CmdPro/AdapterInfo/EncInfoCp.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "CpMgmt/CpController.h"
#include "cli/ParsedObject.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/PrintableText.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/apstring.h"
#include "core/messages/EnclosureMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/Adapter.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

constexpr uint32_t kPdInfoSize = 512;
constexpr uint8_t kNoConnector = 255;
constexpr uint32_t kMailboxBytes = 12;

// The identity an enclosure may report, in the order of its lines.
constexpr uint32_t kSerialBytes = 8;
constexpr uint32_t kFruBytes = 8;
constexpr uint32_t kEsmSerialBytes = 6;
constexpr uint32_t kZoningModeBytes = 4;

// One line of inquiry data: length bytes from offset first, printed between label and end. The
// four rows cover bytes 8 to 55 without a gap, and the last one's end adds a blank line.
struct InquiryLine {
    const char* label;
    uint32_t first;
    uint32_t length;
    const char* end;
};
constexpr InquiryLine kInquiryLines[] = {
    {"        Vendor Identification     : ", 8, 8, "\n"},
    {"        Product Identification    : ", 16, 16, "\n"},
    {"        Product Revision Level    : ", 32, 4, "\n"},
    {"        Vendor Specific           : ", 36, 20, "\n\n"},
};

const char* typeText(uint8_t type) {
    switch (type) {
        case 1: return "SAFTE";
        case 2: return "SES";
        case 3: return "SGPIO";
        default: return "Unknown";
    }
}

// Device bytes as text: what is not a printable character shows as a blank.
string printable(const uint8_t* bytes, uint32_t length) {
    // Each byte gives one character, zero bytes included, so the text is as long as the field and
    // does not stop at a terminator.
    string text;
    for (uint32_t i = 0; i < length; ++i) {
        const char c = static_cast<char>(bytes[i]);
        // isprint() is defined only for unsigned char values and EOF. A plain char can be negative
        // for bytes from 0x80 up, hence the cast.
        text += std::isprint(static_cast<unsigned char>(c)) != 0 ? c : ' ';
    }
    return text;
}

void printIdentity(const char* label, const uint8_t* bytes, uint32_t length) {
    printMessage(msg::kLiteral, label);
    printMessage(msg::kLiteral, printable(bytes, length).c_str());
    printMessage(msg::kNewLine);
}

// A zeroed buffer of the program's heap, freed on every path.
class Buffer {
public:
    // The allocation can fail; get() then returns null, which run() checks before it uses the
    // buffer.
    explicit Buffer(size_t size) : bytes_(vxNewArray<uint8_t>(size)) {}
    ~Buffer() { vxDeleteArray(bytes_); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    uint8_t* get() const { return bytes_; }

private:
    uint8_t* bytes_;
};

}  // namespace

// Two mailbox layouts meet here: kDcmdPdGetInfo takes the device id in the first two bytes of a
// byte mailbox, while other opcodes pass mbox0 as a whole word. Without a controller nothing is
// sent and the result is kFailed.
uint32_t EncInfoCp::sendDcmd(uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length,
                             CpController* cpController) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    if (opcode == kDcmdPdGetInfo) {
        uint8_t mbox[kMailboxBytes] = {};
        // putLe16() fixes the byte order whatever the host: device id 0x0123 becomes 23 01,
        // followed by ten zero bytes.
        putLe16(mbox, static_cast<uint16_t>(mbox0));
        DcmdCbxDpParams params(opcode, mbox, buffer, length, 0, 0);
        const uint32_t status = controller->execute(&params);
        if (status != 0) return status;
        // A reply about another device is no answer about this one.
        const bool whole = length >= cbxpdinfo::kDeviceId + 2;
        return whole &&
                       cbxpdinfo::describes(static_cast<const uint8_t*>(buffer), static_cast<uint16_t>(mbox0))
                   ? 0
                   : kFailed;
    }
    DcmdCbxDpParams params(opcode, mbox0, 0, 0, buffer, length, 0, 0);
    return controller->execute(&params);
}

uint32_t EncInfoCp::run(const CpContext& cp, ParsedObject& record) {
    CpController* cpController = cp.cpController;
    // Kept in a member because showEnclosure() needs it for its failure message and is not given
    // cp.
    adapterNumber_ = cp.adapterNumber;
    const bool full = record.getCommandId() == TOKEN_ENCINFO;
    Adapter* adapter = cp.adapter;
    uint8_t connectorNames = 0;
    if (adapter->getConnectorNameSupported(&connectorNames) != 0) {
        printMessage(msg::kAdapterUnreachable, adapterNumber_);
        return kFailed;
    }
    if (connectorNames != 0) {
        uint8_t count = 0;
        if (adapter->getConnectorNameCount(&count) != 0) {
            printMessage(msg::kAdapterUnreachable, adapterNumber_);
            return kFailed;
        }
    }
    // Both buffers are locals with destructors, so every early return below releases them.
    Buffer list(cbxencllist::kLength);
    if (list.get() == nullptr) {
        printMessage(msg::kNoMemoryFor, "Enclosure list");
        return kFailed;
    }
    Buffer pdInfo(kPdInfoSize);
    if (pdInfo.get() == nullptr) {
        printMessage(msg::kNoMemoryFor, "Enclosure Pd Info");
        return kFailed;
    }
    // fits() runs only after a successful read. The count and the entry addresses used in the walk
    // rely on it.
    if (sendDcmd(kDcmdEnclGetList, 0, list.get(), cbxencllist::kLength, cpController) != 0 ||
        !cbxencllist::fits(list.get())) {
        printMessage(msg::kEnclosureListFailed);
        return kFailed;
    }
    const uint32_t count = cbxencllist::entryCount(list.get());
    if (full) printMessage(msg::kEnclosureCount, adapterNumber_, static_cast<int>(count));
    int printed = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = cbxencllist::entry(list.get(), i);
        const uint16_t deviceId = getLe16(entry + cbxencllist::kDeviceId);
        PhysicalDevice* pd = cp.manager->getPd(deviceId);
        // An enclosure the model does not hold is passed over without a message, although the
        // count printed above includes it. The index shown is the list position, so the numbers
        // can have gaps in full mode.
        if (pd == nullptr) continue;
        if (full) {
            const uint32_t status =
                showEnclosure(cpController, adapter, connectorNames != 0, pd, entry, i, pdInfo.get());
            if (status != 0) return status;
        }
        // Such an entry gets no status table. This test must stay after showEnclosure(), or full
        // mode would lose the entry's details too.
        if (entry[cbxencllist::kField13] == kNoConnector) continue;
        if (full) {
            auto* table = vxNew<EnclStatusEx>();
            if (table == nullptr) return kFailed;
            std::memset(table, 0, sizeof *table);
            const uint32_t status = GetEnclStatusExFunc(deviceId, *table, cpController);
            if (status == 0) printEnclStatusEx(*table);
            // Freed before the status is tested, so the early return does not leak the table.
            vxDelete(table);
            if (status != 0) return status;
        } else {
            auto* table = vxNew<EnclStatus>();
            if (table == nullptr) return kFailed;
            std::memset(table, 0, sizeof *table);
            const uint32_t status = GetEnclStatusFunc(deviceId, *table, cpController);
            if (status == 0) {
                printMessage(msg::kLiteral, "Enclosure ");
                // Advances only when a table is shown, so the numbers run 0, 1, 2 even when list
                // entries are skipped.
                printMessage(msg::kNumber, printed++);
                printEnclStatus(*table);
            }
            vxDelete(table);
            if (status != 0) return status;
        }
    }
    return 0;
}

// The lines of one enclosure of -EncInfo; 0, or the status of the failed
// read of its drive information, which ends the run.
uint32_t EncInfoCp::showEnclosure(CpController* cpController, Adapter* adapter, bool connectorNames,
                                  PhysicalDevice* pd, const uint8_t* entry, uint32_t index, uint8_t* pdInfo) {
    const uint16_t deviceId = getLe16(entry + cbxencllist::kDeviceId);
    uint16_t partner = 0;
    // The status is kept until the partner line near the end, where a failure shows as Unavailable
    // instead of ending the run.
    const uint32_t partnerStatus = pd->getEnclPartnerId(&partner);

    // Eight bytes are enough: the position is an unsigned byte, so at most three digits and the
    // terminator.
    char position[8] = {};
    string connector = "Unavailable";
    if (connectorNames) {
        std::snprintf(position, sizeof position, "%d", entry[cbxencllist::kPosition]);
        string* name = nullptr;
        if (adapter->getConnectorName(entry[cbxencllist::kField13], &name) == 0 && name != nullptr)
            connector = printableText(name->c_str()).c_str();
        // The name belongs to this function once it has been handed out, and is released after its
        // text has been taken.
        vxDelete(name);
    }
    // The arguments are positional and must keep the order the message text expects. Position and
    // connector both read Unavailable when the adapter does not support connector names.
    printMessage(msg::kEnclosureDetails, static_cast<int>(index), static_cast<int>(deviceId),
                 static_cast<int>(entry[cbxencllist::kSlotCount]),
                 static_cast<int>(entry[cbxencllist::kPowerSupplyCount]),
                 static_cast<int>(entry[cbxencllist::kFanCount]),
                 static_cast<int>(entry[cbxencllist::kTemperatureSensorCount]),
                 static_cast<int>(entry[cbxencllist::kAlarmCount]),
                 static_cast<int>(entry[cbxencllist::kSimModuleCount]),
                 static_cast<int>(entry[cbxencllist::kPdCount]),
                 entry[cbxencllist::kStatus] != 0 ? "Fault" : "Normal",
                 connectorNames ? position : "Unavailable", connector.c_str());
    printMessage(msg::kLiteral, "    Enclosure type                : ");
    printMessage(msg::kLiteral, typeText(entry[cbxencllist::kType]));
    printMessage(msg::kNewLine);

    uint8_t valid = 0;
    uint64_t serial = 0;
    uint8_t extra[3] = {};
    uint64_t fru = 0;
    uint8_t esmSerial[kEsmSerialBytes] = {};
    uint32_t zoningMode = 0;
    const uint32_t identity = pd->getEnclosureInquiry(&valid, &serial, extra, &fru, esmSerial, &zoningMode);
    // The values count only if the query succeeded and also flagged them valid; otherwise all four
    // lines show N/A and the run goes on.
    if (valid != 0 && identity == 0) {
        // The model keeps the values as it read them, little-endian: back to
        // the bytes the enclosure sent.
        uint8_t serialBytes[kSerialBytes];
        uint8_t fruBytes[kFruBytes];
        uint8_t modeBytes[kZoningModeBytes];
        // If the enclosure sent 41 42 43 first, 0x41 is the lowest byte of the number; putLe64()
        // writes it first again, so the text starts with ABC on any host. The ESM serial number is
        // already a byte array and needs no such step.
        putLe64(serialBytes, serial);
        putLe64(fruBytes, fru);
        putLe32(modeBytes, zoningMode);
        printIdentity("    FRU Part Number               : ", fruBytes, kFruBytes);
        printIdentity("    Enclosure Serial Number       : ", serialBytes, kSerialBytes);
        printIdentity("    ESM Serial Number             : ", esmSerial, kEsmSerialBytes);
        printIdentity("    Enclosure Zoning Mode         : ", modeBytes, kZoningModeBytes);
    } else {
        printMessage(msg::kLiteral, "    FRU Part Number               : N/A\n");
        printMessage(msg::kLiteral, "    Enclosure Serial Number       : N/A \n");
        printMessage(msg::kLiteral, "    ESM Serial Number             : N/A \n");
        printMessage(msg::kLiteral, "    Enclosure Zoning Mode         : N/A \n");
    }
    if (partnerStatus == 0) printMessage(msg::kEnclPartnerId, static_cast<int>(partner));
    else printMessage(msg::kEnclPartnerText, "Unavailable");

    // The previous enclosure's reply may still be in this shared buffer.
    std::memset(pdInfo, 0, kPdInfoSize);
    const uint32_t status = sendDcmd(kDcmdPdGetInfo, deviceId, pdInfo, kPdInfoSize, cpController);
    // Unlike a failed partner or identity query, this failure ends the whole command, after the
    // lines above have been printed.
    if (status != 0) {
        printMessage(msg::kAdapterText, adapterNumber_, "Failed to get Inquiry data of the Enclosure\n");
        return status;
    }
    printMessage(msg::kLiteral, "    Inquiry data                  :\n");
    for (const InquiryLine& line : kInquiryLines) {
        // Row offsets count from the start of the inquiry data inside the reply, so the product
        // row takes inquiry bytes 16 to 31.
        const string text =
            string(line.label) + printable(pdInfo + cbxpdinfo::kInquiry + line.first, line.length);
        printMessage(msg::kLiteral, text.c_str());
        printMessage(msg::kLiteral, line.end);
    }
    return 0;
}
