/*
 * Implements both ways of keeping a command's drives: a counted list that deletes itself with its
 * last holder, and helpers that copy or clear lists of separately owned entries.
 */
#include "parsers/PhysicalDrive/PdDriveList.h"

#include "core/VxAlloc.h"

SharedDriveList* SharedDriveList::adopt(ArrayList<EnclSlotId*>* list) {
    if (list == nullptr) return nullptr;
    SharedDriveList* shared = vxNew<SharedDriveList>(list);
    // The caller has already given the list up, so it must be deleted here or it would leak.
    if (shared == nullptr) deleteListAndMembers(list);
    return shared;
}

SharedDriveList::~SharedDriveList() { deleteListAndMembers(list_); }

void SharedDriveList::release() {
    // The object may be gone after this line, so a holder must not use its pointer again.
    if (--holders_ == 0) delete this;
}

void clearPdIdList(ArrayList<PdIdListObject*>* list) {
    if (list == nullptr) return;
    while (list->getCount() > 0) {
        const uint8_t last = static_cast<uint8_t>(list->getCount() - 1);
        delete list->get(last);
        list->removeAt(last);
    }
}

namespace {

template <class Entry>
bool appendCopies(ArrayList<PdIdListObject*>* to, const ArrayList<Entry*>* from) {
    // A null source counts as an empty one and succeeds; a null target fails only when there is a
    // source.
    if (to == nullptr || from == nullptr) return from == nullptr;
    for (uint8_t i = 0; i < from->getCount(); ++i) {
        Entry* e = from->get(i);
        PdIdListObject* copy = vxNew<PdIdListObject>(e->getEnclId(), e->getSlot());
        if (copy == nullptr) return false;
        if (!to->add(copy)) {
            // A failed add leaves the copy without an owner.
            delete copy;
            return false;
        }
    }
    return true;
}

}  // namespace

bool appendPdIdCopies(ArrayList<PdIdListObject*>* to, const ArrayList<PdIdListObject*>* from) {
    return appendCopies(to, from);
}

bool appendPdIdCopies(ArrayList<PdIdListObject*>* to, const ArrayList<EnclSlotId*>* from) {
    return appendCopies(to, from);
}
