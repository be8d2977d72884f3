/*
 * Gathers three blocks from the controller, then lets MfgSettingsFile compare a settings file with
 * them. The order is OEM data, manufacturing defaults, PCI data; the first read that fails ends
 * the run with its own message and status, before the file is opened. Differences are printed
 * through the event object while the comparison is running, and the returned count and outcome
 * decide the result.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpSetVerifyCp.h"

#include <cstring>

#include "CpMgmt/CmdPro/AdapterSettings/MfgSettingsFile.h"
#include "core/FileIOLibStdC.h"
#include "core/FileIOLimits.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/PrintableText.h"
#include "core/VxMessage.h"
#include "core/messages/AdpSettingsMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/DcmdCbxDpPrvParams.h"
#include "parsers/AdapterSettings/AdpVerifyParser.h"

namespace {

namespace mfg = cbxmfgdefaults;

constexpr uint8_t kLogLevelDebug = 0;
constexpr uint8_t kLogLevelError = 3;

// What comparing the file prints as it goes.
class VerifyEvents : public MfgSettingsFile::Events {
public:
    // The key is text from the file, so it passes through printableText before it reaches the
    // console. The log entry names the set-defaults opcode with status 0.
    void invalidKey(const char* key) override {
        printMessage(msg::kSettingsInvalidKey, printableText(key).c_str());
        // Nothing is written: no command failed.
        logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelError, logid::kOpcodeFailed,
                        kDcmdCtrlSetMfgDefaults, 0u);
    }
    // The comparison reports an OEM name here; verification prints nothing for it.
    void oemName(const char*) override {}
    void difference(const char* label) override { printMessage(msg::kLiteral, label); }
};

}  // namespace

AdpSetVerifyCp::AdpSetVerifyCp() {
    std::memset(mfgDefaults, 0, sizeof mfgDefaults);
    std::memset(mfgPciData, 0, sizeof mfgPciData);
    std::memset(oemInfo, 0, sizeof oemInfo);
}

uint32_t AdpSetVerifyCp::run(const CpContext& cp, AdpSetVerifyPo& verify) {
    logCommandMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelDebug, logid::kAllInfoStarted);
    Controller* controller = cp.controller;
    const int adapter = cp.adapterNumber;
    // This read has a parameter class of its own, so it cannot share the lambda that serves the
    // two reads below.
    DcmdCbxDpPrvParams oemParams(kDcmdCtrlGetOemInfo, 0, 0, 0, oemInfo, sizeof oemInfo, 0, 0);
    uint32_t status = controller->execute(&oemParams);
    if (status != 0) {
        printMessage(msg::kLiteral, "\nFailed to read MFC feature data from adapter\n");
        return status;
    }
    auto read = [controller](uint32_t opcode, uint8_t* buffer, uint32_t length) {
        DcmdCbxDpParams params(opcode, 0, 0, 0, buffer, length, 0, 0);
        return controller->execute(&params);
    };
    status = read(kDcmdCtrlGetMfgDefaults, mfgDefaults, sizeof mfgDefaults);
    if (status != 0) {
        printMessage(msg::kLiteral, "\nFailed to read MFC default data from adapter\n");
        return status;
    }
    // Taken from the defaults block, so it is meaningful only after that read has succeeded.
    const uint32_t validLength = mfgDefaults[mfg::kValidLength];
    status = read(kDcmdCtrlGetMfgPciData, mfgPciData, sizeof mfgPciData);
    if (status != 0) {
        printMessage(msg::kLiteral, "\nFailed to read PCI data from adapter\n");
        return status;
    }
    printMessage(msg::kAdapterHeader, adapter);
    return compareWithFile(&verify, validLength);
}

uint32_t AdpSetVerifyCp::compareWithFile(AdpSetVerifyPo* record, uint32_t validLength) {
    const string fileName = record->getFileName();
    FileIO* io = FileIOLibStdC::getInstance();
    FileRefusal refusal = FileRefusal::None;
    // On a null handle the reason is in refusal, and there is nothing to close.
    FileHandle* file = openBoundedFile(io, fileName.c_str(), "r", MfgSettingsFile::kFileLimit, &refusal);
    if (file == nullptr) {
        printFileRefusal(refusal, fileName.c_str(), MfgSettingsFile::kFileLimit);
        return kFailed;
    }
    // The heading has to come first because the events print each label during compareFile.
    printMessage(msg::kLiteral, "\nDifferences Found:\n");
    VerifyEvents events;
    MfgSettingsFile::Outcome outcome = MfgSettingsFile::Outcome::Applied;
    const uint32_t differences = MfgSettingsFile::compareFile(io, file, validLength, mfgDefaults, mfgPciData,
                                                              oemInfo, events, &outcome);
    // Closed before the outcome is examined, so both the failure and the normal path release the
    // handle.
    io->close(file);
    if (outcome == MfgSettingsFile::Outcome::ReadFailed) {
        // A file read only in part verifies nothing.
        printMessage(msg::kOpenFileFailed, fileName.c_str());
        // Tested ahead of the count: a file that broke off after matching lines could give 0
        // differences and would otherwise be reported as "None".
        return kFailed;
    }
    // The count itself is not returned; 1 difference and 5 differences both give kFailed, their
    // labels being printed already.
    if (differences != 0) return kFailed;
    printMessage(msg::kLiteral, "None\n");
    return 0;
}

// Edits the caller's buffer, which must be writable and null-terminated: "  ab  " becomes "  ab"
// after the first call and "ab" after the second.
void AdpSetVerifyCp::trim(char* text) {
    MfgSettingsFile::trimTrailing(text);
    MfgSettingsFile::trimLeading(text);
}
