/*
 * Builds, clones and frees the record by deep-copying its lists, so a record shares no list or
 * entry with the parser or record it came from. Each copy helper either hands back a whole list or
 * frees what it had built and returns null. The constructor has no return value, so it gathers
 * those failures in the complete flag. Whoever creates a record must therefore test isComplete()
 * before using it and delete it when the test fails, as clone() does.
 */
#include "parsers/Configuration/CfgAddParsedObject.h"

#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

using DriveList = CfgAddParsedObject::DriveList;
using DriveLists = CfgAddParsedObject::DriveLists;
using SizeList = CfgAddParsedObject::SizeList;

void deleteDriveList(DriveList* list) {
    if (list == nullptr) return;
    for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
    delete list;
}

// Frees three levels: the entries, the inner lists and the outer list. A null inner list is passed
// over by deleteDriveList.
void deleteDriveLists(DriveLists* lists) {
    if (lists == nullptr) return;
    for (uint8_t i = 0; i < lists->getCount(); ++i) deleteDriveList(lists->get(i));
    delete lists;
}

void deleteSizes(SizeList* sizes) {
    if (sizes == nullptr) return;
    for (uint8_t i = 0; i < sizes->getCount(); ++i) delete sizes->get(i);
    delete sizes;
}

// Keeps the requested capacity at one or more, so an empty or null source still gets a list.
uint8_t capacityFor(uint8_t count) { return count > 0 ? count : 1; }

// A new list of new entries; an empty list for null; null when memory runs out.
DriveList* copyDriveList(DriveList* from) {
    auto* copy = vxNew<DriveList>(capacityFor(from != nullptr ? from->getCount() : 0));
    if (copy == nullptr || from == nullptr) return copy;
    for (uint8_t i = 0; i < from->getCount(); ++i) {
        PdIdListObject* d = from->get(i);
        // Only the enclosure id and slot come from the source; the last two arguments are the same
        // for every copy. A null source entry gives a null item, which fails the whole copy below.
        PdIdListObject* item =
            d != nullptr ? vxNew<PdIdListObject>(d->getEnclId(), d->getSlot(), 0xFFFFFFFFu, 0xFFFFFFFFu)
                         : nullptr;
        // When add() fails the item is not in the list, so it needs its own delete before the list
        // is freed.
        if (item == nullptr || !copy->add(item)) {
            delete item;
            deleteDriveList(copy);
            return nullptr;
        }
    }
    return copy;
}

// Null is also the valid result for a null source, so a failure is told apart through *complete,
// which is cleared and never set back. A null inner list comes out as an empty one.
DriveLists* copyDriveLists(DriveLists* from, bool* complete) {
    if (from == nullptr) return nullptr;
    auto* copy = vxNew<DriveLists>(capacityFor(from->getCount()));
    if (copy == nullptr) {
        *complete = false;
        return nullptr;
    }
    for (uint8_t i = 0; i < from->getCount(); ++i) {
        DriveList* inner = copyDriveList(from->get(i));
        if (inner == nullptr || !copy->add(inner)) {
            deleteDriveList(inner);
            deleteDriveLists(copy);
            *complete = false;
            return nullptr;
        }
    }
    return copy;
}

SizeList* copySizes(SizeList* from, bool* complete) {
    auto* copy = vxNew<SizeList>(capacityFor(from != nullptr ? from->getCount() : 0));
    if (copy == nullptr) {
        *complete = false;
        return nullptr;
    }
    for (uint8_t i = 0; from != nullptr && i < from->getCount(); ++i) {
        unsigned long long* size =
            from->get(i) != nullptr ? vxNew<unsigned long long>(*from->get(i)) : nullptr;
        if (size == nullptr || !copy->add(size)) {
            delete size;
            deleteSizes(copy);
            *complete = false;
            return nullptr;
        }
    }
    return copy;
}

// Here null can only mean failure, because copyDriveList gives an empty list for a null source.
DriveList* copyHotSpares(DriveList* from, bool* complete) {
    DriveList* copy = copyDriveList(from);
    if (copy == nullptr) *complete = false;
    return copy;
}

}  // namespace

// All three copies run even when an earlier one has failed; the destructor then frees whichever
// lists exist.
CfgAddParsedObject::CfgAddParsedObject(uint16_t commandId, uint8_t raidLevel, uint8_t force,
                                       uint8_t piEnabled, uint8_t readPolicy, uint8_t writePolicy,
                                       uint8_t ioPolicy, uint8_t badBbuPolicy, uint16_t stripSizeKb,
                                       SizeList* sizes, DriveLists* driveLists, DriveList* hotSpares,
                                       uint8_t encryptionType, uint8_t powerSavePolicy, uint8_t cacheFlag,
                                       int8_t afterLd, uint8_t adapterNumber)
    : CfgParsedObject(commandId, raidLevel, readPolicy, writePolicy, ioPolicy, badBbuPolicy, stripSizeKb,
                      encryptionType, powerSavePolicy, adapterNumber),
      force(force),
      piEnabled(piEnabled),
      cacheFlag(cacheFlag),
      afterLd(afterLd),
      driveLists(copyDriveLists(driveLists, &complete)),
      sizes(copySizes(sizes, &complete)),
      hotSpares(copyHotSpares(hotSpares, &complete)) {}

CfgAddParsedObject::~CfgAddParsedObject() {
    deleteDriveLists(driveLists);
    deleteSizes(sizes);
    deleteDriveList(hotSpares);
}

ParsedObject* CfgAddParsedObject::clone() {
    auto* copy = vxNew<CfgAddParsedObject>(
        commandId, raidLevel, force, piEnabled, readPolicy, writePolicy, ioPolicy, badBbuPolicy, stripSizeKb,
        sizes, driveLists, hotSpares, encryptionType, powerSavePolicy, cacheFlag, afterLd, adapterNumber);
    if (copy != nullptr && !copy->isComplete()) {
        delete copy;
        return nullptr;
    }
    return copy;
}
