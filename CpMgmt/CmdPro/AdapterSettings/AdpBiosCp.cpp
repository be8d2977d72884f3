#include "CpMgmt/CmdPro/AdapterSettings/AdpBiosCp.h"

#include <cstring>

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/BootOptionsMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerLock.h"
#include "ctrl/DcmdCbxDpParams.h"

namespace {

// Of the second adapter operations word: the two headless error modes.
constexpr unsigned kHeadlessBit = 18;

// How a changing option compares the byte it changes with what it wants.
enum class Already : uint8_t {
    Zero,     // the byte is 0 (any nonzero value is changed)
    Exactly,  // the byte holds the new value
};

// One changing option: the byte it sets, the value, and its messages with
// the texts that go with them.
struct Change {
    uint16_t option;
    uint32_t offset;
    uint8_t value;
    Already already;
    bool headless;  // needs the headless capability
    uint32_t msgAlready, msgDone, msgFailed;
    const char* text;        // for "already" and success
    const char* failedText;  // for the failure
};

constexpr Change kChanges[] = {
    {TOKEN_ENABLE, cbxbootdrive::kBiosDisabled, 0, Already::Zero, false, msg::kBiosAlready, msg::kBiosChanged,
     msg::kBiosChangeFailed, "Enabled", "Enable"},
    {TOKEN_DISABLE, cbxbootdrive::kBiosDisabled, 1, Already::Exactly, false, msg::kBiosAlready,
     msg::kBiosChanged, msg::kBiosChangeFailed, "Disabled", "Disable"},
    {TOKEN_STOPONERROR, cbxbootdrive::kBiosErrorMode, 0, Already::Exactly, false, msg::kBiosAlready,
     msg::kBiosErrorModeSet, msg::kBiosErrorModeFailed, "Stop On Error", "Stop On Error"},
    {TOKEN_BYPASSERROR, cbxbootdrive::kBiosErrorMode, 1, Already::Exactly, false, msg::kBiosAlready,
     msg::kBiosErrorModeSet, msg::kBiosErrorModeFailed, "Bypass Error", "Bypass Error"},
    {TOKEN_HEADLESSCONTINUEONERROR, cbxbootdrive::kBiosErrorMode, 2, Already::Exactly, true,
     msg::kBiosAlready, msg::kBiosErrorModeSet, msg::kBiosErrorModeFailed, "Ignore Error", "Ignore Error"},
    {TOKEN_HEADLESSAFEMODE, cbxbootdrive::kBiosErrorMode, 3, Already::Exactly, true, msg::kBiosAlready,
     msg::kBiosErrorModeSet, msg::kBiosErrorModeFailed, "Safe Mode", "Safe Mode"},
    {TOKEN_ENBLAUTOSELECTBOOTLD, cbxbootdrive::kAutoSelectBootLd, 1, Already::Exactly, false,
     msg::kAutoSelectBootAlready, msg::kAutoSelectBootChanged, msg::kAutoSelectBootFailed, "Enabled",
     "Enable"},
    {TOKEN_DSBLAUTOSELECTBOOTLD, cbxbootdrive::kAutoSelectBootLd, 0, Already::Zero, false,
     msg::kAutoSelectBootAlready, msg::kAutoSelectBootChanged, msg::kAutoSelectBootFailed, "Disabled",
     "Disable"},
};

// What the BIOS does on a boot error, by error mode; others are not shown.
constexpr const char* kOnErrorTexts[] = {"Stop on", "Bypass", "Ignore", "Safe Mode"};

}  // namespace

AdpBiosCp::AdpBiosCp() { std::memset(bootDriveBlock, 0, sizeof bootDriveBlock); }

uint32_t AdpBiosCp::run(const CpContext& cp, AdpBiosParsedObject& request) {
    Controller* controller = cp.controller;
    const int adapter = cp.adapterNumber;
    CpController* cpController = cp.cpController;
    uint8_t info[cbxctrlinfo::kLength] = {};
    DcmdCbxDpParams params(kDcmdCtrlGetInfo, 0, 0, 0, info, sizeof info, 0, 0);
    const uint32_t status = controller->execute(&params);
    if (status != 0) {
        printMessage(msg::kOperationFailed, adapter, "AdpAll information");
        return status;
    }
    const uint16_t option = request.getOption();
    // A change holds the controller from the read to the write, so that the
    // block written back keeps another run's change.
    ControllerLock lock;
    if (option != TOKEN_DISPLAY && !lock.acquire(controller)) {
        printMessage(msg::kGetDataFailed, adapter);
        return kFailed;
    }
    if (sendDcmd(kDcmdCtrlGetBootDrive, bootDriveBlock, cpController) != 0) {
        printMessage(msg::kGetDataFailed, adapter);
        return kFailed;
    }
    if (option == TOKEN_DISPLAY) {
        display(adapter);
        return 0;
    }
    for (const Change& c : kChanges) {
        if (c.option != option) continue;
        const uint8_t now = bootDriveBlock[c.offset];
        if (c.already == Already::Zero ? now == 0 : now == c.value) {
            printMessage(c.msgAlready, c.text, adapter);
            return 0;
        }
        if (c.headless && ((getLe32(info + cbxctrlinfo::kAdapterOperations2) >> kHeadlessBit) & 1u) == 0)
            return kFailed;
        bootDriveBlock[c.offset] = c.value;
        if (sendDcmd(kDcmdCtrlSetBootDrive, bootDriveBlock, cpController) != 0) {
            printMessage(c.msgFailed, c.failedText, adapter);
            return kFailed;
        }
        printMessage(c.msgDone, c.text, adapter);
        return 0;
    }
    return kFailed;  // no option word: the command line's check lets none through
}

void AdpBiosCp::display(int adapter) const {
    printMessage(msg::kBiosState, adapter,
                 bootDriveBlock[cbxbootdrive::kBiosDisabled] != 0 ? "Disabled" : "Enabled");
    const uint8_t mode = bootDriveBlock[cbxbootdrive::kBiosErrorMode];
    if (mode < sizeof kOnErrorTexts / sizeof kOnErrorTexts[0])
        printMessage(msg::kBiosOnError, kOnErrorTexts[mode]);
    printMessage(msg::kAutoSelectBootState, adapter,
                 bootDriveBlock[cbxbootdrive::kAutoSelectBootLd] != 0 ? "Enabled" : "Disabled");
}

uint32_t AdpBiosCp::sendDcmd(uint32_t opcode, uint8_t* block, CpController* cpController) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    if (opcode == kDcmdCtrlSetBootDrive) {
        uint8_t sum = 0;
        for (uint32_t i = 0; i < cbxbootdrive::kChecksum; ++i) sum = static_cast<uint8_t>(sum + block[i]);
        block[cbxbootdrive::kChecksum] = static_cast<uint8_t>(0 - sum);
    }
    DcmdCbxDpParams params(opcode, 0, 0, 0, block, 0, 0, 0);
    return controller->execute(&params);
}
