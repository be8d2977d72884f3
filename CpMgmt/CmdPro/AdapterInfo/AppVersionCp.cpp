/*
 * Prints the version banner and, for help commands, a usage text. execute() settles the OEM id
 * first, because the banner, the program name and the help lookup all depend on it. It then prints
 * the banner, stops there for the version command, and otherwise looks the help word up in a table
 * whose entry kind picks the printer. The id query is reached through a file-wide function pointer
 * shared by all instances.
 */
#include "CpMgmt/CmdPro/AdapterInfo/AppVersionCp.h"

#include <cstdio>
#include <cstring>

#include "CpMgmt/CpController.h"
#include "cli/ParsedObject.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/VxPrint.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpPrvParams.h"
#include "help/FullUsage.h"
#include "help/HelpTopicTable.h"
#include "help/UsagePrinter.h"
#include "parsers/AdapterInfo/AppVersionParsedObject.h"

namespace {

// The controller's OEM id: byte 0 of the 24-byte OEM information.
uint32_t queryControllerOemId(CpController* cpController, uint8_t* oemId) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    uint8_t oemInfo[24] = {};
    DcmdCbxDpPrvParams params(kDcmdCtrlGetOemInfo, 0, 0, 0, oemInfo, sizeof oemInfo, 0, 0);
    const uint32_t status = controller->execute(&params);
    // The id is stored only on success, so the caller must look at the status before using it.
    if (status == 0) *oemId = oemInfo[0];
    return status;
}

AppVersionCp::OemIdQuery gOemIdQuery = &queryControllerOemId;

constexpr uint16_t kVersionCommand = 1;
constexpr unsigned kBannerBufferSize = 512;

}  // namespace

AppVersionCp::AppVersionCp() = default;

AppVersionCp::~AppVersionCp() = default;

void AppVersionCp::setOemIdQuery(OemIdQuery query) {
    // The pointer is never left null, which lets execute() call through it without a check.
    gOemIdQuery = query != nullptr ? query : &queryControllerOemId;
}

void AppVersionCp::getVersionString(char* out) {
    // out must have room for 21 bytes, 20 characters and the terminator; a null out is ignored.
    if (out != nullptr) std::memcpy(out, kVersionText, kVersionTextSize);
}

void AppVersionCp::printBannerFor(uint8_t oemId) {
    char banner[kBannerBufferSize];
    if (oemId == 8) {
        std::snprintf(banner, sizeof banner,
                      "\n\tCalder(R) RAID Command Line Utilities Version 2\n\t\tVer %s\n\n"
                      "\t(c) Copyright 2013. All rights reserved.\n\n",
                      kVersionText);
    } else {
        std::snprintf(banner, sizeof banner,
                      "\n      TorvaCLI SAS RAID Management Tool  Ver %s\n\n"
                      "    (c) Copyright 2013. All rights reserved.\n\n",
                      kVersionText);
    }
    printString(string(banner));
}

void AppVersionCp::printFullUsage(uint8_t edition) { printFullUsageText(edition); }

void AppVersionCp::printSnapshotUsage(const char* programName) {
    printSnapshotGroupUsage(oemId, programName);
}

void AppVersionCp::printHostCacheUsage(const char* programName, const char* word) {
    printHostCacheGroupUsage(oemId, programName, word);
}

uint32_t AppVersionCp::execute(CpController* cpController, ParsedObject* record) {
    if (record == nullptr) return kFailed;

    // Reset for each record, so an id learned from an earlier controller does not carry over when
    // there is no controller now or its query fails.
    oemId = kStandardOemId;
    if (cpController != nullptr) {
        uint8_t reported = 0;
        if (gOemIdQuery(cpController, &reported) == 0) oemId = reported;
    }
    const char* programName = usageProgramName(oemId);

    printBannerFor(oemId);
    if (record->getCommandId() == kVersionCommand) return 0;

    // The banner is already printed when a record of another kind is turned away here.
    const AppVersionParsedObject* help = dynamic_cast<const AppVersionParsedObject*>(record);
    if (help == nullptr) return kFailed;
    const string topic = help->getHelpTopic();
    if (topic.length() == 0) {
        printFullUsage(oemId);
        return 0;
    }

    char word[kHelpWordBufferSize];
    const bool fits = normaliseHelpWord(topic.c_str(), word);
    // A word that did not fit skips the lookup, since its shortened form could match a topic that
    // was not typed.
    const HelpTopic* entry = fits ? findHelpTopic(word, oemId) : nullptr;
    if (entry != nullptr) {
        switch (entry->kind) {
            case HelpTopicKind::Printer:
            case HelpTopicKind::Oem2Printer:
                // An entry without a printer still counts as success and adds nothing to the
                // banner.
                if (entry->printer != nullptr) entry->printer(oemId, programName);
                return 0;
            case HelpTopicKind::Snapshot: printSnapshotUsage(programName); return 0;
            case HelpTopicKind::HostCache: printHostCacheUsage(programName, word); return 0;
            case HelpTopicKind::FullUsage: printFullUsage(oemId); return 0;
        }
    }

    // No usage text by that name (a word too long for the buffer shows cut).
    char line[kUsagePieceBufferSize];
    // Reached when the word did not fit or has no entry for this OEM id; the listed kinds have all
    // returned above.
    std::snprintf(line, sizeof line, "Invalid input at or near token     %s\n", word);
    printMessage(msg::kLiteral, line);
    printMessage(msg::kLiteral, "Use -help to know command name\n");
    return kFailed;
}
