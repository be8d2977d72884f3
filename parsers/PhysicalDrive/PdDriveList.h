// The two ways a drive command's records keep the drives named on its
// command line.
//
// Shared (SharedDriveList): every record of one command line, and every
// clone of them, points at one list; the list and its entries go with the
// last holder. The parser is a holder too while it lives, so that a command
// line that made no record releases its list with the parser.
//
// Own (PdIdList helpers): each record keeps its own copy of the drives.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "core/EnclSlotId.h"
#include "core/PdIdListObject.h"

class SharedDriveList {
public:
    // Takes `list` and its entries with one holder, the caller. Null for a
    // null list, or when memory runs out (the list is then deleted).
    static SharedDriveList* adopt(ArrayList<EnclSlotId*>* list);

    // Use adopt; public only for the allocator.
    explicit SharedDriveList(ArrayList<EnclSlotId*>* list) : list_(list) {}
    SharedDriveList(const SharedDriveList&) = delete;
    SharedDriveList& operator=(const SharedDriveList&) = delete;

    void retain() { ++holders_; }
    // The last holder's release deletes the entries, the list and this object.
    void release();

    ArrayList<EnclSlotId*>* get() const { return list_; }
    uint32_t holders() const { return holders_; }

private:
    ~SharedDriveList();

    ArrayList<EnclSlotId*>* list_;
    uint32_t holders_ = 1;
};

// Deletes every entry of `list` and empties it; the list itself stays.
void clearPdIdList(ArrayList<PdIdListObject*>* list);
// Appends a copy (enclosure and slot; both further fields unset) of every
// entry of `from` to `to`. False when memory runs out: `to` then holds the
// copies made so far.
bool appendPdIdCopies(ArrayList<PdIdListObject*>* to, const ArrayList<PdIdListObject*>* from);
// The same for the entries of a parsed enclosure:slot list.
bool appendPdIdCopies(ArrayList<PdIdListObject*>* to, const ArrayList<EnclSlotId*>* from);
