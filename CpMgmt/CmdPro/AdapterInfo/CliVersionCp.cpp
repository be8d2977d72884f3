/*
 * Reports the version of the controller, this program, the driver or the drives. run() reads the
 * controller information block into a member before it looks at the option, so a failed read ends
 * the command whichever version was asked for. It then hands over to the printer the option
 * selects and returns that printer's result. The controller printer works from the block already
 * read, while the driver and drive printers make queries of their own.
 */
#include "CpMgmt/CmdPro/AdapterInfo/CliVersionCp.h"

#include <cstring>
#include <string>

#include "CpMgmt/CmdPro/AdapterInfo/AppVersionCp.h"
#include "CpMgmt/CpController.h"
#include "core/MessageIds.h"
#include "core/PrintableText.h"
#include "core/VxMessage.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/DriverCbxDPParams.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// The driver's answer to the driver-information request.
namespace driverinfo {
constexpr uint32_t kLength = 112;
constexpr uint32_t kName = 40;
constexpr uint32_t kNameSize = 20;
constexpr uint32_t kVersion = 60;
// The version text takes the rest of the answer: 112 - 60 = 52 bytes.
constexpr uint32_t kVersionSize = kLength - kVersion;
static_assert(kName + kNameSize <= kVersion && kVersion + kVersionSize <= kLength);
}  // namespace driverinfo

// Inquiry data: the product identification and revision follow each other
// from here.
constexpr uint32_t kInquiryProduct = 16;

// The image whose version is the firmware's.
constexpr char kAppImage[] = "APP";

// format must hold one %s and no other conversion. A line longer than 255 characters is cut by
// snprintf().
void printLabelled(const char* format, const std::string& value) {
    char line[256];
    std::snprintf(line, sizeof line, format, value.c_str());
    printMessage(msg::kLiteral, line);
    printMessage(msg::kNewLine);
}

void printHeading(const char* title) {
    printMessage(msg::kLiteral, title);
    printMessage(msg::kNewLine);
    printMessage(msg::kLiteral, "\t\t");
    printMessage(msg::kUnderline);
    printMessage(msg::kNewLine);
}

}  // namespace

CliVersionCp::CliVersionCp() { std::memset(info, 0, sizeof info); }

uint32_t CliVersionCp::run(const CpContext& cp, CliVersionPo& record) {
    DcmdCbxDpParams params(kDcmdCtrlGetInfo, 0, 0, 0, info, sizeof info, 0, 0);
    const uint32_t status = cp.controller->execute(&params);
    if (status != 0) {
        // A failed command may have filled part of the block. Clearing it keeps such remains from
        // printControllerVersion(), which is public and reads info without knowing how the read
        // went.
        std::memset(info, 0, sizeof info);
        printMessage(msg::kOperationFailed, cp.adapterNumber, "AdpAll information");
        return status;
    }
    switch (record.getVersionOption()) {
        case CliVersionParser::Ctrl: return printControllerVersion(cp.cpController, &record);
        case CliVersionParser::Cli: return printCliVersion(cp.cpController, &record);
        case CliVersionParser::Driver: return printDriverVersion(cp.cpController, &record);
        case CliVersionParser::Pd: return printPdVersions(cp.cpController, &record);
        default: return kFailed;  // no option word, or -uEfi: nothing to report
    }
}

// Relies on info as run() filled it, so the read has to come first. The unnamed parameters only
// keep the signature that the four printers share.
uint32_t CliVersionCp::printControllerVersion(CpController*, CliVersionPo*) {
    printHeading("\t\tCTRL VERSION:");
    printLabelled("Product Name : %s",
                  printableText(info + cbxctrlinfo::kProductName, cbxctrlinfo::kProductNameSize));
    printLabelled("Serial No : %s",
                  printableText(info + cbxctrlinfo::kSerialNumber, cbxctrlinfo::kSerialNumberSize));
    printLabelled("Fw Package Build : %s",
                  printableText(info + cbxctrlinfo::kPackageVersion, cbxctrlinfo::kPackageVersionSize));
    const uint32_t images = cbxctrlinfo::imageCount(info);
    for (uint32_t i = 0; i < images; ++i) {
        const uint8_t* entry = cbxctrlinfo::imageEntry(info, i);
        // Only the first three bytes of the image name are compared, so a longer name that begins
        // with APP matches as well. The first match ends the search; without one, the FW Version
        // line is left out and the result is still 0.
        if (std::memcmp(entry + cbxctrlinfo::kImageName, kAppImage, std::strlen(kAppImage)) != 0) continue;
        char line[256];
        // The version text is bounded by the end of the image entry, hence the entry size less the
        // offset of the version.
        const std::string version = printableText(entry + cbxctrlinfo::kImageVersion,
                                                  cbxctrlinfo::kImageEntrySize - cbxctrlinfo::kImageVersion);
        std::snprintf(line, sizeof line, "FW Version : %s", version.c_str());
        printMessage(msg::kLiteral, line);
        break;
    }
    printMessage(msg::kNewLine);
    return 0;
}

uint32_t CliVersionCp::printCliVersion(CpController*, CliVersionPo*) {
    // The program's own banner, whatever edition the controller belongs to.
    AppVersionCp::printBannerFor(AppVersionCp::kStandardOemId);
    return 0;
}

uint32_t CliVersionCp::printDriverVersion(CpController* cpController, CliVersionPo*) {
    // Zeroed so that fields the driver leaves unfilled do not show stack contents.
    uint8_t driver[driverinfo::kLength] = {};
    DriverCbxDPParams params(kDriverGetInfo, 0, 0, 0, driver, sizeof driver, 0, 0);
    const uint32_t status = cpController->getController()->execute(&params);
    if (status == kFailed) {
        printMessage(msg::kLiteral, "Command not supported.\n");
        return kFailed;
    }
    printMessage(msg::kNewLine);
    printHeading("\t\tDRIVER VERSION:");
    printLabelled("Driver Name : %s", printableText(driver + driverinfo::kName, driverinfo::kNameSize));
    printLabelled("Driver Version : %s",
                  printableText(driver + driverinfo::kVersion, driverinfo::kVersionSize));
    return status;
}

uint32_t CliVersionCp::printPdVersions(CpController* cpController, CliVersionPo* record) {
    // Both cpController and the controller behind it must exist, as they are used here without a
    // check; run() has already executed a command when it calls this.
    RaidManager* manager = RaidManager::getInstance(cpController->getController());
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, static_cast<int>(record->getAdapterNumber()));
        return kFailed;
    }
    ArrayList<PhysicalDevice*>* drives = nullptr;
    manager->getPdList(&drives);
    printMessage(msg::kLiteral, "Location");
    printMessage(msg::kLiteral, "\tModel\t        ");
    printMessage(msg::kLiteral, "Fw Version");
    printMessage(msg::kNewLine);
    // A null list counts as no drives, so the column headings print alone and the result is 0.
    const uint8_t count = drives != nullptr ? drives->getCount() : 0;
    for (uint8_t i = 0; i < count; ++i) {
        PhysicalDevice* pd = drives->get(i);
        uint8_t missing = 0;
        // A drive is left out when its object is null, or when the presence query succeeds and
        // reports it missing. If that query fails, the drive is still listed.
        if (pd == nullptr || (pd->isNotPresent(&missing) == 0 && missing == 1)) continue;
        uint16_t enclosure = 0;
        uint8_t slot = 0;
        pd->getEnclDeviceId(&enclosure);
        pd->getSlotNumber(&slot);
        printMessage(msg::kNumber, static_cast<int>(enclosure));
        printMessage(msg::kNumber, static_cast<int>(slot));
        printMessage(msg::kLiteral, "\t\t");
        const uint8_t* inquiry = nullptr;
        // One text from byte 16 to the end of the inquiry data fills both the model and the
        // firmware column. Without inquiry data the row shows just the enclosure and slot.
        if (pd->getInquiryData(&inquiry) == 0 && inquiry != nullptr)
            printMessage(
                msg::kLiteral,
                printableText(inquiry + kInquiryProduct, PdData::kInquiryLength - kInquiryProduct).c_str());
        printMessage(msg::kNewLine);
    }
    return 0;
}
