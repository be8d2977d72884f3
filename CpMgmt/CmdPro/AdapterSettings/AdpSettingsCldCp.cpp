/*
 * Carries out a read-modify-write of a controller's manufacturing defaults, driven by a settings
 * file. run turns away other OEM ids and modes, then applySettingsFile fetches the block into
 * mfgDefaults, derives limits from it and from the controller information, lets MfgSettingsFile
 * edit the block in memory, and sends it back. One lock spans that whole exchange, and the write
 * is its last command, so every earlier return leaves the controller's own copy as it was.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpSettingsCldCp.h"

#include <cstring>
#include <memory>

#include "CpMgmt/CmdPro/AdapterSettings/MfgSettingsFile.h"
#include "CpMgmt/CpController.h"
#include "core/ByteOrder.h"
#include "core/FileIOLibStdC.h"
#include "core/FileIOLimits.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/PrintableText.h"
#include "core/VxMessage.h"
#include "core/messages/AdpSettingsMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerLock.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "parsers/AdapterSettings/AdpSettingsParser.h"
#include "raid/Adapter.h"

namespace {

namespace mfg = cbxmfgdefaults;
namespace info = cbxctrlinfo;

constexpr uint8_t kLogLevelDebug = 0;
constexpr uint8_t kLogLevelError = 3;
// Bit of the controller's second operations word: the BIOS may also pause
// or stop on errors it meets.
constexpr uint32_t kBiosContinueOnErrorExtendedBit = 18;

void logStatus(uint32_t opcode, uint32_t status) {
    logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelError, logid::kOpcodeFailed, opcode,
                    status);
}

// What reading the file prints as it goes.
class SettingsEvents : public MfgSettingsFile::Events {
public:
    void invalidKey(const char* key) override {
        // The key is raw file text, so it goes through printableText before it is printed.
        // applyFile carries on with the next line after this event.
        printMessage(msg::kSettingsInvalidKey, printableText(key).c_str());
        // The write has not been sent: no command failed yet.
        logStatus(kDcmdCtrlSetMfgDefaults, 0);
    }
    void oemName(const char* value) override {
        printMessage(msg::kLiteral, "OEM =");
        printMessage(msg::kLiteral, printableText(value).c_str());
        printMessage(msg::kNewLine);
    }
    // Only compareFile raises this event, and this command never calls it; the override is needed
    // because the base method is pure virtual.
    void difference(const char*) override {}
};

}  // namespace

AdpSettingsCldCp::AdpSettingsCldCp() { std::memset(mfgDefaults, 0, sizeof mfgDefaults); }

uint32_t AdpSettingsCldCp::precheck(const CpContext& /*cp*/, AdpSettingsPo& /*settings*/) {
    logCommandMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelDebug, logid::kAllInfoStarted);
    return 0;
}

uint32_t AdpSettingsCldCp::run(const CpContext& cp, AdpSettingsPo& settings) {
    Adapter* adapterObject = cp.adapter;
    // Other editions do not take a settings file, and say nothing about it.
    uint32_t oemId = 0;
    // A failed read of the id counts as another edition, so oemId is compared only after getOemId
    // has returned 0.
    if (adapterObject->getOemId(&oemId) != 0 || oemId != kSettingsOemId) return kFailed;
    if (settings.getMode() != AdpSettingsParser::Read) return kFailed;
    return applySettingsFile(cp.cpController, &settings);
}

uint32_t AdpSettingsCldCp::applySettingsFile(CpController* cpController, AdpSettingsPo* record) {
    Controller* controller = cpController->getController();
    auto send = [controller](uint32_t opcode, uint8_t* buffer, uint32_t length) {
        DcmdCbxDpParams params(opcode, 0, 0, 0, buffer, length, 0, 0);
        return controller->execute(&params);
    };
    // Held from the read of the defaults to their write.
    ControllerLockScope lock(controller);
    // Without the lock no command is sent, and kFailed then takes the same error path as a failed
    // read.
    uint32_t status = lock.held() ? send(kDcmdCtrlGetMfgDefaults, mfgDefaults, sizeof mfgDefaults) : kFailed;
    if (status != 0) {
        printMessage(msg::kLiteral, "\nFailed to get current setting on the adapter\n");
        logStatus(kDcmdCtrlGetMfgDefaults, status);
        return status;
    }
    MfgSettingsFile::Limits limits;
    // Decides whether the file may set extended keys; MfgSettingsFile::available treats 0 as the
    // base length.
    limits.validLength = mfgDefaults[mfg::kValidLength];
    // Only the strip sizes and one operations bit are taken from it.
    std::unique_ptr<uint8_t[]> ctrlInfo(vxNewArray<uint8_t>(info::kLength));  // zeroed
    if (ctrlInfo == nullptr) return kFailed;
    status = send(kDcmdCtrlGetInfo, ctrlInfo.get(), info::kLength);
    if (status != 0) {
        logStatus(kDcmdCtrlGetInfo, status);
        return status;
    }
    limits.minStripSizeExponent = ctrlInfo[info::kMinStripSizeExponent];
    limits.maxStripSizeExponent = ctrlInfo[info::kMaxStripSizeExponent];
    // The shift binds tighter than the mask, so this tests bit 18 alone: a word of 0x00040000
    // gives true, 0x00020000 false.
    limits.biosContinueOnErrorExtended =
        (getLe32(ctrlInfo.get() + info::kAdapterOperations2) >> kBiosContinueOnErrorExtendedBit & 1u) != 0;

    const string fileName = record->getFileName();
    FileIO* io = FileIOLibStdC::getInstance();
    FileRefusal refusal = FileRefusal::None;
    FileHandle* file = openBoundedFile(io, fileName.c_str(), "r", MfgSettingsFile::kFileLimit, &refusal);
    if (file == nullptr) {
        printFileRefusal(refusal, fileName.c_str(), MfgSettingsFile::kFileLimit);
        return kFailed;
    }
    SettingsEvents events;
    // Edits mfgDefaults in place, so after a refusal or a read failure the member holds a partly
    // changed block that must not be sent.
    const MfgSettingsFile::Result result = MfgSettingsFile::applyFile(io, file, limits, mfgDefaults, events);
    // Closed before the outcome is looked at, so that no return below leaves the file open.
    io->close(file);
    switch (result.outcome) {
        case MfgSettingsFile::Outcome::ValueRefused:
            printMessage(msg::kSettingsInvalidValue, printableText(result.key.c_str()).c_str());
            return kInvalidValue;
        case MfgSettingsFile::Outcome::ReadFailed:
            // Part of a file is never programmed.
            printMessage(msg::kOpenFileFailed, fileName.c_str());
            return kFailed;
        case MfgSettingsFile::Outcome::Applied: break;
    }
    status = send(kDcmdCtrlSetMfgDefaults, mfgDefaults, sizeof mfgDefaults);
    if (status != 0) logStatus(kDcmdCtrlSetMfgDefaults, status);
    return status;
}

uint32_t AdpSettingsCldCp::parseSasAddress(const char* text, uint64_t* out) {
    return MfgSettingsFile::readSasAddress(text, out);
}

void AdpSettingsCldCp::trimTrailing(char* text) { MfgSettingsFile::trimTrailing(text); }
