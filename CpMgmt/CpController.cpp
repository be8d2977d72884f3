/*
 * Runs one parsed command on one controller and picks the class that does so by the controller's
 * type. The creators must be registered before CpControllerFactory can make anything. Its object
 * then owns the record, and execute checks the adapter through RaidManager before it asks
 * CpFactory for a command processor. That processor is kept, so further calls to execute carry on
 * with the same one until isDone says it has finished.
 */
#include "CpMgmt/CpController.h"

#include "CpMgmt/CommandProcessor.h"
#include "CpMgmt/CpFactory.h"
#include "cli/FwErrorTable.h"
#include "cli/ParsedObject.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/Controller.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "core/MessageIds.h"

namespace {

constexpr uint32_t kAltWordingOem = 2;

CpController* createKorSasHwr(Controller* controller, ParsedObject* record) {
    return vxNew<KorSasHwrCpController>(controller, record);
}

CpController* createQsx(Controller* controller, ParsedObject* record) {
    return vxNew<QsxCpController>(controller, record);
}

}  // namespace

CpController::CpController(Controller* controller, ParsedObject* record)
    : controller_(controller), record_(record) {}

// The record goes first, so a processor's destructor must not read the record it was given in
// execute.
CpController::~CpController() {
    delete record_;
    delete cp_;
}

bool CpController::isDone() { return cp_ == nullptr || cp_->isDone(); }

// A result of 0 lets the command go on. Failed refreshes and failed compatibility queries return
// their status without a message here; the other failures print one with the adapter number.
uint32_t CpController::checkRaidModel(uint8_t adapter) {
    RaidManager* rm = RaidManager::getInstance(getController());
    if (rm == nullptr) {
        printMessage(msg::kNoRaidManager, static_cast<int>(adapter));
        return kFailed;
    }
    uint32_t result = rm->refresh();
    if (result != 0) return result;
    Adapter* adapterObject = nullptr;
    result = rm->getAdapter(&adapterObject);
    // A call that succeeds but hands out no adapter still has to fail, so status 0 becomes
    // kFailed.
    if (result != 0 || adapterObject == nullptr) {
        printMessage(msg::kAdapterUnreachable, static_cast<int>(adapter));
        return result != 0 ? result : kFailed;
    }
    // The flag is global and outlives this call, so it is cleared first: otherwise an adapter of
    // OEM 2 would pass its wording on to the next adapter checked. An OEM id that can't be read
    // leaves it cleared.
    fwErrorAltWording = false;
    uint32_t oemId = 0;
    if (adapterObject->getOemId(&oemId) == 0 && oemId == kAltWordingOem) fwErrorAltWording = true;

    uint8_t mismatch = 0;
    uint16_t firmwareVersion = 0;
    uint16_t applicationVersion = 0;
    result = adapterObject->checkFwForwardCompatibility(&mismatch, &firmwareVersion, &applicationVersion);
    if (result != 0) return result;
    if (mismatch == 1) {
        printMessage(msg::kApplicationTooOld, static_cast<int>(adapter), static_cast<int>(firmwareVersion),
                     static_cast<int>(applicationVersion));
        return kFailed;
    }
    mismatch = 0;
    result = adapterObject->checkFwBackwardCompatibility(&mismatch, &firmwareVersion, &applicationVersion);
    if (result != 0) return result;
    if (mismatch == 1) {
        printMessage(msg::kFirmwareTooOld, static_cast<int>(adapter), static_cast<int>(firmwareVersion),
                     static_cast<int>(applicationVersion));
        return kFailed;
    }
    return 0;
}

uint32_t CpController::execute() {
    if (getController() != nullptr && record_ != nullptr) {
        const uint16_t cmd = record_->getCommandId();
        if (cmd != TOKEN_ADPFWFLASH && cmd != TOKEN_QSX) {
            const uint32_t result = checkRaidModel(record_->getAdapterNumber());
            if (result != 0) return result;
        }
    }
    // Only the first call creates the processor, while the check above is repeated on later calls
    // too. When none is found cp_ stays null, so isDone reports true.
    if (cp_ == nullptr) {
        CpFactory* registry = CpFactory::getInstance();
        cp_ = registry != nullptr ? registry->create(this, record_) : nullptr;
        if (cp_ == nullptr) {
            printMessage(msg::kLiteral, "Un-supported command\n");
            unserved_ = true;
            return kFailed;
        }
    }
    return cp_->execute(this, record_);
}

CpControllerFactory* CpControllerFactory::getInstance() {
    static CpControllerFactory factory;
    return &factory;
}

void CpControllerFactory::registerCreator(uint16_t controllerType, const CpControllerCreator& creator) {
    if (controllerType < kSlots) creators_[controllerType] = creator;
}

CpController* CpControllerFactory::create(Controller* controller, ParsedObject* record) {
    if (controller == nullptr) return nullptr;
    const uint16_t type = controller->getType();
    // The range test must come first, since type 32 would already index past the table. A
    // default-constructed creator marks an empty slot. On null nothing has taken the record, so it
    // stays with the caller.
    if (type >= kSlots || creators_[type] == CpControllerCreator()) return nullptr;
    return creators_[type](controller, record);
}

namespace {
bool gCreatorsRegistered = false;
}

void CpControllerFactory::clear() {
    for (CpControllerCreator& creator : creators_) creator = CpControllerCreator();
}

void registerCpControllerCreators() {
    if (gCreatorsRegistered) return;
    gCreatorsRegistered = true;
    CpControllerFactory* factory = CpControllerFactory::getInstance();
    factory->registerCreator(kCtrlTypeKorSasHwr, makeCBFunctor2wRet(&createKorSasHwr));
    factory->registerCreator(kCtrlTypeBzUt2, makeCBFunctor2wRet(&createQsx));
}

void reregisterCpControllerCreators() {
    CpControllerFactory::getInstance()->clear();
    // clear does not touch this flag; left true, it would make the registration below return at
    // once with the table still empty.
    gCreatorsRegistered = false;
    registerCpControllerCreators();
}
