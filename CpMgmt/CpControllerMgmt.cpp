#include "CpMgmt/CpControllerMgmt.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "CpMgmt/CpController.h"
#include "cli/ParsedObject.h"
#include "cli/TokenCodes.h"
#include "core/LastStatus.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "raid/RaidManager.h"
#include "ctrl/BzUt2ControllerMgmt.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/FrameMemo.h"
#include "ctrl/WindowsControllerMgmt.h"

namespace {

constexpr uint8_t kUnnumbered = ControllerId::kUnnumbered;

// Version and help run without a controller when none is found.
bool runsWithoutController(uint16_t cmd) { return cmd >= 1 && cmd <= 4; }
bool isCountCommand(uint16_t cmd) { return cmd == TOKEN_LDNUMBER || cmd == TOKEN_PDNUMBER; }

using RecordPtr = std::unique_ptr<ParsedObject>;
using CpControllerPtr = std::unique_ptr<CpController>;

// A list of command-processor controllers that owns them.
struct CpListDeleter {
    void operator()(ArrayList<CpController*>* list) const {
        for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
        delete list;
    }
};
using CpControllerList = std::unique_ptr<ArrayList<CpController*>, CpListDeleter>;

// The records of a run, handed on one at a time; whatever was not taken is
// deleted with the list.
class RecordQueue {
public:
    explicit RecordQueue(ArrayList<ParsedObject*>* records) : records_(records) {}
    ~RecordQueue() { clear(); }
    RecordQueue(const RecordQueue&) = delete;
    RecordQueue& operator=(const RecordQueue&) = delete;

    bool empty() const { return records_ == nullptr || next_ >= records_->getCount(); }
    const ParsedObject& peek() const { return *records_->get(next_); }
    RecordPtr take() { return RecordPtr(records_->get(next_++)); }

    void clear() {
        if (records_ == nullptr) return;
        for (; next_ < records_->getCount(); ++next_) delete records_->get(next_);
        delete records_;
        records_ = nullptr;
    }

private:
    ArrayList<ParsedObject*>* records_;
    uint8_t next_ = 0;
};

// The record's command-processor controllers, which own it from here on;
// null when none could be made.
CpControllerList makeCpControllers(CpControllerMgmt& mgmt, RecordPtr record) {
    if (record->getAdapterNumber() == ParsedObject::kAllAdapters) {
        CpControllerList all(mgmt.getAllCpControllers(record.get()));
        if (all) record.release();  // deleted: each controller has its own copy
        return all;
    }
    CpControllerPtr cp(mgmt.getCpController(record.get()));
    if (!cp) {
        printMessage(msg::kCpControllerGetFailed);
        return nullptr;
    }
    record.release();  // the command-processor controller owns it
    CpControllerList one(vxNew<ArrayList<CpController*>>(1));
    if (!one || !one->add(cp.get())) return nullptr;
    cp.release();
    return one;
}

// Takes the first element out of the list.
CpControllerPtr takeFirst(ArrayList<CpController*>& list) {
    CpControllerPtr first(list.get(0));
    list.removeAt(0);
    return first;
}

// Adds a controller that is not done yet to the pending ones (made on first
// use); one that finds no room is deleted.
void keepPending(CpControllerList& pending, CpControllerPtr cp) {
    if (!pending) pending.reset(vxNew<ArrayList<CpController*>>(4));
    if (pending && pending->add(cp.get())) cp.release();
}

// Runs each of a record's command-processor controllers once, in adapter
// order. A failure ends the record (its later adapters are not run), except
// for the drive counts, which run on every adapter and leave no status, and
// a command no processor serves: each adapter says so, and the record fails
// once all have.
uint32_t runOnce(CpControllerList list, uint16_t cmd, CpControllerList& pending) {
    uint32_t result = 0;
    bool unserved = false;
    while (list->getCount() != 0) {
        CpControllerPtr cp = takeFirst(*list);
        result = cp->execute();
        if (cp->wasUnserved()) {
            unserved = true;
            result = 0;
            continue;
        }
        if (isCountCommand(cmd)) takeLastStatus();
        if (result != 0 && !isCountCommand(cmd)) break;
        if (!cp->isDone()) keepPending(pending, std::move(cp));
    }
    return result == 0 && unserved ? kFailed : result;
}

// Runs the controllers that are not done yet, round after round, until all
// are done or one fails.
uint32_t runPending(ArrayList<CpController*>& pending) {
    uint32_t result = 0;
    while (result == 0 && pending.getCount() != 0) {
        bool allDone = true;
        for (uint8_t i = 0; i < pending.getCount() && result == 0; ++i) {
            CpController* cp = pending.get(i);
            if (cp->isDone()) continue;
            allDone = false;
            result = cp->execute();
        }
        if (allDone) break;
    }
    return result;
}

}  // namespace

CpControllerMgmt* CpControllerMgmt::getInstance() {
    static CpControllerMgmt instance;
    return &instance;
}

CpControllerMgmt::CpControllerMgmt() { registerCpControllerCreators(); }

ControllerMgmt* CpControllerMgmt::managerFor(uint16_t commandId) {
    if (commandId == TOKEN_QSX) return BzUt2ControllerMgmt::getInstance(0);
    return WindowsControllerMgmt::getInstance(255);
}

void CpControllerMgmt::loadControllerIds(uint16_t commandId) {
    if (controllerIds_ != nullptr || discovered_) return;
    discovered_ = true;
    ControllerMgmt* manager = managerFor(commandId);
    if (manager == nullptr) {
        printMessage(msg::kNoControllerManager);
        return;
    }
    controllerIds_ = manager->getControllerIdList();
}

uint8_t CpControllerMgmt::nextNumber(uint8_t next, Controller* controller) const {
    if (next == kUnnumbered)
        return static_cast<uint8_t>((controller->getAdapterNumberOffset() ? 1 : 0) +
                                    Controller::getAdapterNumberBase());
    return static_cast<uint8_t>(next + 1);
}

Controller* CpControllerMgmt::findController(uint8_t adapterNumber) {
    if (controllers_ == nullptr) return nullptr;
    for (uint8_t i = 0; i < controllers_->getCount(); ++i) {
        Controller* controller = controllers_->get(i);
        if (controller->getControllerId()->getAdapterNumber() == adapterNumber) return controller;
    }
    return nullptr;
}

CpController* CpControllerMgmt::getCpController(ParsedObject* record) {
    const uint8_t adapter = record->getAdapterNumber();
    const uint16_t cmd = record->getCommandId();
    if (adapter == ParsedObject::kNoAdapter) return vxNew<CpController>(nullptr, record);

    Controller* controller = findController(adapter);
    if (controller == nullptr) {
        if (controllerIds_ == nullptr) {
            loadControllerIds(cmd);
            if (controllerIds_ == nullptr) {
                if (runsWithoutController(cmd)) return vxNew<CpController>(nullptr, record);
                std::fputs("ERROR:Could not detect controller.\n", stdout);
                std::fflush(stdout);
                printMessage(msg::kNoControllerIdList);
                return nullptr;
            }
        }
        // Numbering resumes after the last identifier that has a number.
        const uint8_t count = controllerIds_->getCount();
        uint8_t next = kUnnumbered;
        uint8_t start = 0;
        for (uint8_t i = count; i > 0; --i) {
            const uint8_t number = controllerIds_->get(i - 1)->getAdapterNumber();
            if (number != kUnnumbered) {
                next = number;
                start = i;
                break;
            }
        }
        if (start >= count && !runsWithoutController(cmd)) return nullptr;
        ControllerMgmt* manager = managerFor(cmd);
        for (uint8_t i = start; i < count && manager != nullptr; ++i) {
            ControllerId* id = controllerIds_->get(i);
            Controller* made = manager->getController(id);
            if (made == nullptr) continue;  // keeps no number
            if (controllers_ == nullptr) controllers_ = vxNew<ArrayList<Controller*>>(4);
            if (controllers_ == nullptr || !controllers_->add(made)) {
                made->release();
                break;
            }
            next = nextNumber(next, made);
            id->setAdapterNumber(next);
            if (next == adapter) {
                controller = made;
                break;
            }
        }
        if (controller == nullptr) {
            if (runsWithoutController(cmd)) return vxNew<CpController>(nullptr, record);
            printMessage(msg::kControllerNotPresent);
            return nullptr;
        }
    }
    CpController* cp = CpControllerFactory::getInstance()->create(controller, record);
    if (cp == nullptr) printMessage(msg::kCpControllerCreateFailed);
    return cp;
}

bool CpControllerMgmt::loadAllControllers(uint16_t commandId) {
    if (controllers_ != nullptr) return true;
    loadControllerIds(commandId);
    if (controllerIds_ == nullptr) return false;
    ControllerMgmt* manager = managerFor(commandId);
    controllers_ = manager != nullptr ? manager->getControllers(controllerIds_) : nullptr;
    if (controllers_ == nullptr) return false;
    uint8_t next = kUnnumbered;
    for (uint8_t i = 0; i < controllers_->getCount(); ++i) {
        Controller* controller = controllers_->get(i);
        next = nextNumber(next, controller);
        controller->getControllerId()->setAdapterNumber(next);
    }
    return true;
}

ArrayList<CpController*>* CpControllerMgmt::getAllCpControllers(ParsedObject* record) {
    if (!loadAllControllers(record->getCommandId())) return nullptr;
    CpControllerList list(vxNew<ArrayList<CpController*>>(controllers_->getCount()));
    if (!list) return nullptr;
    for (uint8_t i = 0; i < controllers_->getCount(); ++i) {
        Controller* controller = controllers_->get(i);
        RecordPtr copy(record->clone());
        if (!copy) return nullptr;
        copy->setAdapterNumber(controller->getControllerId()->getAdapterNumber());
        CpControllerPtr cp(CpControllerFactory::getInstance()->create(controller, copy.get()));
        if (!cp) return nullptr;
        copy.release();  // the command-processor controller owns its copy
        if (!list->add(cp.get())) return nullptr;
        cp.release();
    }
    delete record;
    return list.release();
}

uint32_t CpControllerMgmt::countControllers() {
    if (controllers_ == nullptr) return 0;
    uint32_t count = 0;
    for (uint8_t i = 0; i < controllers_->getCount(); ++i) {
        CpController* cp = CpControllerFactory::getInstance()->create(controllers_->get(i), nullptr);
        if (cp == nullptr) return 0;
        delete cp;
        ++count;
    }
    return count;
}

void CpControllerMgmt::reset() {
    releaseControllers();
    discovered_ = false;
}

void CpControllerMgmt::releaseControllers() {
    if (controllers_ != nullptr) {
        for (uint8_t i = 0; i < controllers_->getCount(); ++i) controllers_->get(i)->release();
        delete controllers_;
        controllers_ = nullptr;
    }
    if (controllerIds_ != nullptr) {
        for (uint8_t i = 0; i < controllerIds_->getCount(); ++i) delete controllerIds_->get(i);
        delete controllerIds_;
        controllerIds_ = nullptr;
    }
    discovered_ = false;
}

uint32_t CpControllerMgmt::answerControllerCount() {
    // The count of usable, numbered controllers; the count record has no
    // copies, so no command-processor controller is run.
    const uint32_t count = loadAllControllers(TOKEN_ADPCOUNT) ? countControllers() : 0;
    releaseControllers();
    // A count is no failure: no earlier status may turn it into one.
    takeLastStatus();
    printMessage(msg::kControllerCount, static_cast<int>(count));
    return count;
}

uint32_t CpControllerMgmt::process(ArrayList<ParsedObject*>* records) {
    if (records == nullptr) return kFailed;
    const FrameMemo::RunScope memoRun;
    RecordQueue queue(records);
    CpControllerList pending;
    uint32_t result = 0;
    while (!queue.empty()) {
        if (queue.peek().getCommandId() == TOKEN_ADPCOUNT) return answerControllerCount();
        const uint16_t cmd = queue.peek().getCommandId();
        CpControllerList list = makeCpControllers(*this, queue.take());
        if (!list) {
            result = kFailed;
            break;
        }
        result = runOnce(std::move(list), cmd, pending);
    }
    // Records that never ran after a failure are released too.
    queue.clear();

    if (result == 0 && pending) result = runPending(*pending);
    pending.reset();

    RaidManager::deleteAll();
    releaseControllers();
    return result;
}
