/*
 * Settles the manager, the adapter, the kind of key and the controller's capabilities, hands over
 * a key when there is one, and then counts the foreign configurations. An empty count, a scan and
 * an index out of range are answered on the spot; other actions go to a ForeignRun, which makes
 * one pass for each selected configuration. The run keeps what has to outlast a pass: the first
 * failure, how many configurations were cleared, and whether one request has covered them all.
 */
#include "CpMgmt/CmdPro/Configuration/ForeignCfgCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpTextUtils.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/CfgAddMessages.h"
#include "core/messages/ForeignCfgMessages.h"
#include "core/messages/LdInfoMessages.h"
#include "core/messages/SecurityMessages.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/RmCfg.h"

namespace {

constexpr char kOperation[] = "Foreign Config";
constexpr uint8_t kAll = ForeignCfgParser::kAllConfigs;
// Controllers of this OEM take a pass phrase, all others a security key.
constexpr uint32_t kPassPhraseOem = 2;
constexpr uint8_t kDisplayForm = 0;
// Used for an import as well, so that its checks look at the same form of the configuration that a
// preview prints.
constexpr uint8_t kPreviewForm = 1;

// Overwrites the characters of a copy of the key before it goes.
void wipe(string& text) {
    // Written through volatile because a compiler may drop plain stores to a string that is not
    // read again.
    for (int32_t i = 0; i < text.length(); ++i) static_cast<volatile char&>(text[i]) = 0;
}

// What the controller says about drive security and importing.
struct Capabilities {
    uint8_t security = 0;
    // This and keyFailed are read only when security is supported; otherwise they stay 0, and
    // keyHints() returns before it looks at them.
    uint8_t keyAssigned = 0;
    uint8_t keyFailed = 0;
    // Nonzero when a single request can preview or import every configuration; it takes effect
    // only when no single index was chosen.
    uint8_t importAll = 0;
};

// One run over the configurations, as the record asks.
class ForeignRun {
public:
    ForeignRun(const CpContext& cp, RaidManager* manager, Adapter* adapter, const Capabilities& caps,
               int adapterNumber, uint8_t index)
        : cp_(cp),
          manager_(manager),
          adapter_(adapter),
          caps_(caps),
          adapterNumber_(adapterNumber),
          index_(index) {}

    // One pass for configuration i: false when the command ends with `ended`.
    bool pass(uint16_t action, uint8_t i, uint32_t* ended) {
        switch (action) {
            // Display and import can end the command through `ended`. Preview and clear only
            // record a failure, so the next configuration still gets its turn.
            case TOKEN_DISPLAY: return display(i, ended);
            case TOKEN_PREVIEW:
                if (caps_.importAll != 0 && index_ == kAll) previewAll();
                else preview(i);
                return true;
            case TOKEN_IMPORT: return import(i, ended);
            case TOKEN_CLEAR: clear(i); return true;
            default: *ended = kFailed; return false;
        }
    }

    bool done() const { return done_; }
    // The first failure of the run, else the last operation's result.
    uint32_t result() const { return firstFailure_ != 0 ? firstFailure_ : status_; }

private:
    // Statuses 0, 5, 0 over three passes leave status_ at 0 and firstFailure_ at 5, and result()
    // gives 5.
    void record(uint32_t status) {
        status_ = status;
        if (status != 0 && firstFailure_ == 0) firstFailure_ = status;
    }

    bool display(uint8_t i, uint32_t* ended) {
        RmCfg* cfg = nullptr;
        const uint32_t status = manager_->getForeignConfig(&cfg, i, kDisplayForm);
        record(status);
        if (status != 0) {
            printMessage(msg::kForeignConfigUnread, static_cast<int>(i), adapterNumber_);
            *ended = status;
            return false;
        }
        printMessage(msg::kForeignConfigHeading, static_cast<int>(i), adapterNumber_);
        ForeignCfgCp::displayForeignConfig(cfg, cp_.cpController, false);
        // The configuration belongs to this run once the manager has handed it out, so it is
        // deleted as soon as it is printed.
        delete cfg;
        return true;
    }

    void previewAll() {
        RmCfg* cfg = nullptr;
        const uint32_t status = manager_->getForeignConfig(&cfg, kAll, kPreviewForm);
        record(status);
        if (status != 0) {
            printMessage(msg::kForeignAllUnread, adapterNumber_);
            return;
        }
        printMessage(msg::kForeignAllPreviewHeading, adapterNumber_);
        ForeignCfgCp::displayForeignConfig(cfg, cp_.cpController, true);
        delete cfg;
        ArrayList<PhysicalDevice*> outside(4);
        // The spares are an addition to the preview: a failure to list them is not recorded and
        // leaves the command's result alone.
        if (manager_->getForeignPdsOutsideConfig(&outside) == 0) {
            for (uint8_t k = 0; k < outside.getCount(); ++k) {
                uint16_t enclosure = 0;
                uint8_t slot = 0;
                PhysicalDevice* pd = outside.get(k);
                // The message needs both the enclosure and the slot, so a drive that cannot tell
                // one of them is passed over.
                if (pd->getEnclDeviceId(&enclosure) != 0 || pd->getSlotNumber(&slot) != 0) continue;
                printMessage(msg::kDedicatedSpareAt, formatEnclosureId(enclosure), static_cast<int>(slot));
                printMessage(msg::kImportConflict);
            }
        }
        // Ends the loop in ForeignCfgCp::run(); with three configurations the same full preview
        // would otherwise be printed three times.
        done_ = true;
    }

    void preview(uint8_t i) {
        RmCfg* cfg = nullptr;
        const uint32_t status = manager_->getForeignConfig(&cfg, i, kPreviewForm);
        record(status);
        if (status != 0) {
            printMessage(msg::kForeignConfigUnread, static_cast<int>(i), adapterNumber_);
            return;
        }
        printMessage(msg::kForeignPreviewHeading, static_cast<int>(i), adapterNumber_);
        ForeignCfgCp::displayForeignConfig(cfg, cp_.cpController, false);
        delete cfg;
    }

    bool import(uint8_t i, uint32_t* ended) {
        RmCfg* cfg = nullptr;
        uint32_t status = manager_->getForeignConfig(&cfg, index_, kPreviewForm);
        record(status);
        if (status != 0) {
            printMessage(msg::kForeignAllUnread, adapterNumber_);
            // The failure is recorded, but the command goes on with the next configuration.
            return true;
        }
        const uint32_t checked = ForeignCfgCp::checkForeignConfig(cfg, cp_.cpController, &noPiDrive_);
        // Deleted before the result is looked at, so that both ways out release it.
        delete cfg;
        if (checked != 0) {
            *ended = checked;
            return false;
        }
        uint8_t piSupported = 0;
        adapter_->getPiSupported(&piSupported);
        if (noPiDrive_ == 0 && piSupported == 0)
            printMessage(msg::kLiteral, "Controller is unable to import PI enable foreign configuration \n");

        const bool all = caps_.importAll != 0 && index_ == kAll;
        status = manager_->importForeignConfig(all ? kAll : i);
        record(status);
        // With kOsUpdateFailed the import itself took place, so the success message comes first
        // and the one about the operating system after it. The status is still recorded, and the
        // command does not end with 0.
        if (status == 0 || status == kOsUpdateFailed) {
            if (all) printMessage(msg::kForeignAllImported, adapterNumber_);
            else printMessage(msg::kForeignImported, static_cast<int>(i), adapterNumber_);
            if (status == kOsUpdateFailed) printMessage(msg::kAddToOsFailed);
        } else {
            keyHints();
            if (all) printMessage(msg::kForeignAllImportFailed, adapterNumber_);
            else printMessage(msg::kForeignImportFailed, static_cast<int>(i), adapterNumber_);
        }
        // The one request covered every configuration, whether it succeeded or not, so there is
        // nothing left to repeat for the next index.
        if (all) done_ = true;
        return true;
    }

    void keyHints() const {
        // Prints at most one hint, and a key that failed at boot goes before a key that was never
        // assigned.
        if (caps_.security == 0) return;
        if (caps_.keyFailed != 0) printMessage(msg::kLockKeyFailedAtBoot, adapterNumber_);
        else if (caps_.keyAssigned == 0) printMessage(msg::kNoSecurityKey);
    }

    // With every configuration cleared in turn, the ones after a cleared one
    // move up by one.
    void clear(uint8_t i) {
        // Clearing three in turn sends 0, 0, 0 while i runs 0, 1, 2. If the second fails it keeps
        // its place and cleared_ stays at 1, so the third is sent as 2 - 1 = 1. For a single
        // chosen index cleared_ is still 0, and messages use the number the user knows.
        const uint32_t status = manager_->clearForeignConfig(static_cast<uint8_t>(i - cleared_));
        record(status);
        if (status != 0) {
            printMessage(msg::kForeignClearFailed, static_cast<int>(i), adapterNumber_);
            return;
        }
        printMessage(msg::kForeignCleared, static_cast<int>(i), adapterNumber_);
        if (index_ == kAll) ++cleared_;
    }

    const CpContext& cp_;
    RaidManager* manager_;
    Adapter* adapter_;
    Capabilities caps_;
    int adapterNumber_;
    uint8_t index_;
    uint32_t status_ = 0;
    uint32_t firstFailure_ = 0;
    uint8_t cleared_ = 0;
    uint8_t noPiDrive_ = 1;
    bool done_ = false;
};

}  // namespace

uint32_t ForeignCfgCp::run(const CpContext& cp, ForeignCfgParsedObject& record) {
    const int adapterNumber = cp.adapterNumber;
    RaidManager* manager = RaidManager::getInstance(cp.controller);
    if (manager == nullptr) {
        printMessage(msg::kLiteral, "\nFailed to get RM instance\n");
        return kFailed;
    }
    manager->refresh();
    Adapter* adapter = nullptr;
    uint32_t status = manager->getAdapter(&adapter);
    if (status != 0) {
        printMessage(msg::kAdapterUnreachable, adapterNumber);
        return status;
    }
    if (adapter == nullptr) {
        printMessage(msg::kOperationFailed, adapterNumber, kOperation);
        // The status is 0 at this point, so returning it would report success without an adapter.
        return kFailed;
    }

    uint32_t oemId = 0;
    adapter->getOemId(&oemId);
    const uint8_t keyType = record.getKeyType();
    // A pass phrase is refused unless the OEM id is 2, and a security key is refused when it is 2.
    // A record with neither type passes.
    if ((keyType == ForeignCfgParser::kPassPhrase && oemId != kPassPhraseOem) ||
        (keyType == ForeignCfgParser::kSecurityKey && oemId == kPassPhraseOem)) {
        printMessage(msg::kLiteral, "Invalid input\n");
        return kFailed;
    }

    Capabilities caps;
    // An unreadable capability counts as no security, which makes a key given on the command line
    // end in a refusal below.
    if (adapter->getSecuritySupported(&caps.security) != 0) caps.security = 0;
    if (caps.security != 0) {
        adapter->getSecurityKeyAssigned(&caps.keyAssigned);
        adapter->getSecurityKeyFailed(&caps.keyFailed);
    }
    status = adapter->getImportAllForeignSupported(&caps.importAll);
    // Whether to work in one request or one by one depends on this value, so the command does not
    // go on without it.
    if (status != 0) {
        printMessage(msg::kOperationFailed, adapterNumber, kOperation);
        return status;
    }

    string key = record.getSecurityKey();
    if (key.length() > 0) {
        if (caps.security == 0) {
            wipe(key);
            printMessage(msg::kEncryptionDisabled, adapterNumber);
            return kFailed;
        }
        status = adapter->setEscrowKey(&key);
        // Wiped before the status is tested, so that the copy is cleared when the controller
        // refuses the key too.
        wipe(key);
        if (status != 0) {
            printMessage(msg::kEscrowKeyRefused, adapterNumber);
            return status;
        }
        // The drives the key opened bring their configurations with them.
        manager->refresh();
    }

    // A count that cannot be read is a failure, not 255 configurations.
    const uint32_t scanned = manager->getForeignConfigCount();
    if (scanned == 0xFFFFFFFF) {
        printMessage(msg::kOperationFailed, adapterNumber, kOperation);
        return kFailed;
    }
    const auto count = static_cast<uint8_t>(scanned);
    if (count == 0) {
        printMessage(msg::kNoForeignConfig, adapterNumber);
        return 0;
    }
    const uint16_t action = record.getAction();
    if (action == TOKEN_SCAN) {
        printMessage(msg::kForeignConfigCount, static_cast<int>(count), adapterNumber);
        return 0;
    }
    const uint8_t index = record.getConfigIndex();
    // Indexes start at 0: with two configurations 0 and 1 are accepted, and 2 is reported as
    // absent with result 0.
    if (index != kAll && index >= count) {
        printMessage(msg::kForeignConfigAbsent, static_cast<int>(index), adapterNumber);
        return 0;
    }

    ForeignRun run(cp, manager, adapter, caps, adapterNumber, index);
    for (uint8_t i = 0; i < count; ++i) {
        // A chosen index gets exactly one pass: with three configurations and index 1 only i = 1
        // goes through.
        if (index != kAll && i != index) continue;
        uint32_t ended = 0;
        if (!run.pass(action, i, &ended)) return ended;
        if (run.done()) break;
    }
    return run.result();
}
