/*
 * Holds the object lists of one configuration and tears them down in an order that respects their
 * links. The setters only store pointers; ownership takes effect in the destructor, which gathers
 * global and dedicated spares, removes duplicates and then deletes everything.
 */
#include "raid/RmCfg.h"

#include <algorithm>
#include <vector>

#include "core/VxAlloc.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"

namespace {

// Null lists and null entries are skipped, so a partly filled configuration can be destroyed too.
void collect(ArrayList<Spare*>* list, std::vector<Spare*>& into) {
    if (list == nullptr) return;
    for (uint8_t i = 0; i < list->getCount(); ++i)
        if (list->get(i) != nullptr) into.push_back(list->get(i));
}

}  // namespace

// The spares are gathered before the arrays go, since a dedicated spare is
// reachable only through them, and each is deleted once however many arrays
// share it.
RmCfg::~RmCfg() {
    std::vector<Spare*> spares;
    collect(spares_, spares);
    for (uint8_t i = 0; arrays_ != nullptr && i < arrays_->getCount(); ++i) {
        ArrayList<Spare*>* dedicated = nullptr;
        if (Array* array = arrays_->get(i)) array->getDedicatedSpareList(&dedicated);
        collect(dedicated, spares);
    }
    // std::unique drops only adjacent equals, hence the sort: a spare shared by two arrays is
    // collected twice and kept once.
    std::sort(spares.begin(), spares.end());
    spares.erase(std::unique(spares.begin(), spares.end()), spares.end());

    deleteListAndMembers(arrays_);
    deleteListAndMembers(diskGroups_);
    deleteListAndMembers(virtualDisks_);
    for (Spare* spare : spares) delete spare;
    // Only the list itself; its spares went in the loop above.
    delete spares_;
    vxFree(configBuffer_);
}

// As in the other setters, a pointer set earlier is replaced without being deleted.
uint32_t RmCfg::setDiskGroupList(ArrayList<DiskGroup*>* list) {
    diskGroups_ = list;
    return 0;
}

uint32_t RmCfg::setArrayList(ArrayList<Array*>* list) {
    arrays_ = list;
    return 0;
}

uint32_t RmCfg::setVdList(ArrayList<VirtualDisk*>* list) {
    virtualDisks_ = list;
    return 0;
}

uint32_t RmCfg::setSpareList(ArrayList<Spare*>* list) {
    spares_ = list;
    return 0;
}

uint32_t RmCfg::setConfigBuffer(uint8_t* image) {
    configBuffer_ = image;
    return 0;
}

uint32_t RmCfg::setIsForeign(uint8_t foreign) {
    isForeign_ = foreign;
    return 0;
}
