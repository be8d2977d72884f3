#include "CpMgmt/CpControllerMgmt.h"

#include <cstdio>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpRaidModel.h"
#include "cli/ParsedObject.h"
#include "core/LastStatus.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/BzUt2ControllerMgmt.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/WindowsControllerMgmt.h"

namespace {

constexpr uint32_t kFailed = 0xFFFFFFFF;
constexpr uint8_t kUnnumbered = ControllerId::kUnnumbered;

constexpr uint16_t kCmdControllerCount = 6;
constexpr uint16_t kCmdVdCount = 26;
constexpr uint16_t kCmdPdCount = 35;
constexpr uint16_t kCmdHostCache = 137;

constexpr uint32_t kMsgNoManager = 0x30001;
constexpr uint32_t kMsgNoIdList = 0x30002;
constexpr uint32_t kMsgNotPresent = 0x30003;
constexpr uint32_t kMsgNoCpController = 0x30004;
constexpr uint32_t kMsgGetCpFailed = 0x30005;
constexpr uint32_t kMsgControllerCount = 0x31001;

// Version and help run without a controller when none is found.
bool runsWithoutController(uint16_t cmd) { return cmd >= 1 && cmd <= 4; }
bool isCountCommand(uint16_t cmd) { return cmd == kCmdVdCount || cmd == kCmdPdCount; }

void deleteCpControllers(ArrayList<CpController*>* list, uint8_t from) {
    if (list == nullptr) return;
    for (uint8_t i = from; i < list->getCount(); ++i) delete list->get(i);
}

}  // namespace

CpControllerMgmt* CpControllerMgmt::getInstance() {
    static CpControllerMgmt instance;
    return &instance;
}

CpControllerMgmt::CpControllerMgmt() { registerCpControllerCreators(); }

ControllerMgmt* CpControllerMgmt::managerFor(uint16_t commandId) {
    if (commandId == kCmdHostCache) return BzUt2ControllerMgmt::getInstance(0);
    return WindowsControllerMgmt::getInstance(255);
}

void CpControllerMgmt::loadControllerIds(uint16_t commandId) {
    if (controllerIds_ != nullptr || discovered_) return;
    discovered_ = true;
    ControllerMgmt* manager = managerFor(commandId);
    if (manager == nullptr) {
        printMessage(kMsgNoManager);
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
                printMessage(kMsgNoIdList);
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
            printMessage(kMsgNotPresent);
            return nullptr;
        }
    }
    CpController* cp = CpControllerFactory::getInstance()->create(controller, record);
    if (cp == nullptr) printMessage(kMsgNoCpController);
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
    auto* list = vxNew<ArrayList<CpController*>>(controllers_->getCount());
    if (list == nullptr) return nullptr;
    for (uint8_t i = 0; i < controllers_->getCount(); ++i) {
        Controller* controller = controllers_->get(i);
        ParsedObject* copy = record->clone();
        CpController* cp = nullptr;
        if (copy != nullptr) {
            copy->setAdapterNumber(controller->getControllerId()->getAdapterNumber());
            cp = CpControllerFactory::getInstance()->create(controller, copy);
        }
        if (cp == nullptr || !list->add(cp)) {
            delete cp;
            if (cp == nullptr) delete copy;
            deleteCpControllers(list, 0);
            delete list;
            return nullptr;
        }
    }
    delete record;
    return list;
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

uint32_t CpControllerMgmt::process(ArrayList<ParsedObject*>* records) {
    if (records == nullptr) return kFailed;
    uint32_t result = 0;
    ArrayList<CpController*>* pending = nullptr;
    uint8_t index = 0;
    for (; index < records->getCount(); ++index) {
        ParsedObject* record = records->get(index);
        const uint16_t cmd = record->getCommandId();

        if (cmd == kCmdControllerCount) {
            // The count of usable, numbered controllers; the count record
            // has no copies, so no command-processor controller is run.
            const uint32_t count = loadAllControllers(cmd) ? countControllers() : 0;
            releaseControllers();
            for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
            delete records;
            // A count is no failure: no earlier status may turn it into one.
            takeLastStatus();
            printMessage(kMsgControllerCount, static_cast<int>(count));
            return count;
        }

        ArrayList<CpController*>* list = nullptr;
        if (record->getAdapterNumber() == ParsedObject::kAllAdapters) {
            list = getAllCpControllers(record);
            if (list == nullptr) {
                delete record;
                result = kFailed;
                ++index;
                break;
            }
        } else {
            CpController* cp = getCpController(record);
            if (cp == nullptr) {
                printMessage(kMsgGetCpFailed);
                delete record;
                result = kFailed;
                ++index;
                break;
            }
            list = vxNew<ArrayList<CpController*>>(1);
            if (list == nullptr || !list->add(cp)) {
                delete cp;
                delete list;
                result = kFailed;
                ++index;
                break;
            }
        }

        for (uint8_t i = 0; i < list->getCount(); ++i) {
            CpController* cp = list->get(i);
            result = cp->execute();
            if (isCountCommand(cmd)) takeLastStatus();
            if (result != 0 && !isCountCommand(cmd)) {
                delete cp;
                deleteCpControllers(list, static_cast<uint8_t>(i + 1));
                break;
            }
            if (cp->isDone()) {
                delete cp;
                continue;
            }
            if (pending == nullptr) pending = vxNew<ArrayList<CpController*>>(4);
            if (pending == nullptr || !pending->add(cp)) delete cp;
        }
        delete list;
    }
    // Records that never ran after a failure are released too.
    for (; index < records->getCount(); ++index) delete records->get(index);
    delete records;

    while (result == 0 && pending != nullptr && pending->getCount() != 0) {
        bool allDone = true;
        for (uint8_t i = 0; i < pending->getCount() && result == 0; ++i) {
            CpController* cp = pending->get(i);
            if (cp->isDone()) continue;
            allDone = false;
            result = cp->execute();
        }
        if (allDone) break;
    }
    deleteCpControllers(pending, 0);
    delete pending;

    if (CpRaidModel* model = CpRaidModel::installed()) model->deleteAll();
    releaseControllers();
    return result;
}
