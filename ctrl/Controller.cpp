/*
 * Sends firmware commands to a controller through its data providers, and decides which class type
 * a device belongs to. Type detection runs down a chain of per-class lists: detectType asks the
 * top list, whose functions may ask the list of a more refined class in turn. Once a controller is
 * built, commands pass through execute, which tries the memo before any provider. The detection
 * lists are shared by the whole process, while types, providers and memo belong to one controller.
 */
#include "ctrl/Controller.h"

#include <cstring>

#include "core/VxAlloc.h"
#include "ctrl/ControllerTypeList.h"
#include "ctrl/DataProvider.h"
#include "ctrl/DpParams.h"
#include "ctrl/WindowsCddp.h"

namespace {

// Detection lists; a class's list exists once something registers into it.
ControllerDetectMethodList* gControllerList = nullptr;
ControllerDetectMethodList* gKorList = nullptr;
ControllerDetectMethodList* gKorSasHwrList = nullptr;
ControllerDetectMethodList* gBzUt2List = nullptr;

// Takes the pointer by reference, so the list made for the first registration is stored in the
// caller's global. If no list can be made, the method is dropped silently.
void registerInto(ControllerDetectMethodList*& list, const DetectDelegate& method) {
    if (list == nullptr) list = ControllerDetectMethodList::create();
    if (list != nullptr) list->add(method);
}

// Only a missing or empty list gives the class's own type; a filled list that recognises nothing
// gives 255. With KorSasHwrController::detect in gKorList and gKorSasHwrList still null,
// KorController::detect therefore returns 7, not 4.
uint16_t detectOr(const ControllerDetectMethodList* list, uint16_t own, CddpData* data) {
    if (list == nullptr || list->getCount() == 0) return own;
    return list->detect(data);
}

}  // namespace

Controller::Controller(ControllerId* id)
    : types_(vxNew<ControllerTypeList>(kTypeCapacity)),
      id_(id),
      providers_(vxNew<ArrayList<DataProvider*>>(4)) {
    addType(kCtrlTypeController);
}

Controller::~Controller() {
    delete providers_;
    delete types_;
}

void Controller::addType(uint16_t type) {
    if (types_ != nullptr) types_->add(type);
}

void Controller::addDataProvider(DataProvider* provider) {
    if (providers_ != nullptr) providers_->add(provider);
}

uint32_t Controller::execute(DpParams* params) {
    const uint8_t kind = static_cast<uint8_t>(params->getKind());
    // Set before the memo or a provider sees the parameters, so both work on ones that name this
    // controller.
    params->setControllerId(id_);
    if (providers_ == nullptr) return 0xFFFFFFFF;
    uint32_t result = 0;
    // Taken before sending, because the same description serves the lookup here and the recording
    // after the provider has run.
    const FrameMemo::Frame frame = FrameMemo::look(*params);
    if (memo_.replay(frame, *params, result)) return result;
    for (uint8_t i = 0; i < providers_->getCount(); ++i) {
        DataProvider* provider = providers_->get(i);
        if (!provider->supportsKind(kind)) continue;
        result = provider->execute(params);
        // Recorded whatever the result is; the memo is told the result along with the frame.
        memo_.record(frame, *params, result);
        return result;
    }
    return 0xFFFFFFFF;
}

uint8_t Controller::getPciInfo(void* out) {
    WindowsCddp* detector = WindowsCddp::getInstance();
    // The answer goes into the member buffer first, so a failed read leaves the caller's memory
    // untouched.
    if (detector == nullptr || detector->getPciInfo(id_, pciInfo_) != 0) return 255;
    std::memcpy(out, pciInfo_, kPciInfoSize);
    return 0;
}

void Controller::registerDetectMethod(const DetectDelegate& method) { registerInto(gControllerList, method); }

void Controller::clearDetectMethods() {
    // The lists are emptied, not deleted: the container still owns them, and the globals stay
    // valid for later registrations.
    for (ControllerDetectMethodList* list : {gControllerList, gKorList, gKorSasHwrList, gBzUt2List})
        if (list != nullptr) list->clear();
}

uint16_t Controller::detectType(CddpData* data) {
    if (gControllerList == nullptr) return ControllerDetectMethodList::kNoType;
    return gControllerList->detect(data);
}

// The null identifier in these constructors is ignored inside a larger class, since the most
// derived class initialises the virtual base itself.
OemController::OemController() : Controller(nullptr) { addType(kCtrlTypeOem); }
ProtocolController::ProtocolController() : Controller(nullptr) { addType(kCtrlTypeProtocol); }
RaidBaseController::RaidBaseController() : Controller(nullptr) { addType(kCtrlTypeRaidBase); }
KorController::KorController() : Controller(nullptr) { addType(kCtrlTypeKor); }
SasController::SasController() : Controller(nullptr) { addType(kCtrlTypeSas); }
HwrController::HwrController() : Controller(nullptr) { addType(kCtrlTypeHwr); }

void KorController::registerDetectMethod(const DetectDelegate& method) { registerInto(gKorList, method); }

uint16_t KorController::detect(CddpData* data) { return detectOr(gKorList, kCtrlTypeKor, data); }

KorSasHwrController::KorSasHwrController(ControllerId* id) : Controller(id) { addType(kCtrlTypeKorSasHwr); }

const string* KorSasHwrController::getName() const {
    static const string name("Kor Sas Controller");
    return &name;
}

string& KorSasHwrController::getVendorName(string& out) const {
    out = "Kor";
    return out;
}

uint16_t KorSasHwrController::findMatchingType(ControllerTypeList* wanted) {
    ControllerTypeList* own = getTypeList();
    if (own == nullptr || wanted == nullptr) return ControllerTypeList::kNoType;
    // Walks backwards because later types are more specific. KorSasHwrController holds 0, 1, 4, 2,
    // 5, 10, 11, 7, so a wanted list of 1 and 5 gives 5.
    for (uint16_t i = own->getCount(); i > 0; --i)
        if (wanted->contains(own->get(i - 1))) return own->get(i - 1);
    return ControllerTypeList::kNoType;
}

uint16_t KorSasHwrController::detect(CddpData* data) {
    return detectOr(gKorSasHwrList, kCtrlTypeKorSasHwr, data);
}

Controller* KorSasHwrController::create(ControllerId* id) { return vxNew<KorSasHwrController>(id); }

BzUt2Controller::BzUt2Controller(ControllerId* id) : Controller(id) { addType(kCtrlTypeBzUt2); }

const string* BzUt2Controller::getName() const {
    static const string name("Brinvex Ut2 Controller");
    return &name;
}

string& BzUt2Controller::getVendorName(string& out) const {
    out = "Kor";
    return out;
}

uint16_t BzUt2Controller::detect(CddpData* data) { return detectOr(gBzUt2List, kCtrlTypeBzUt2, data); }
