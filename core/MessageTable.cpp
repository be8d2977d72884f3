/*
 * Joins the message families into one table and finds texts by id. The family list is included
 * twice under different macros, once to declare each family and once to collect its address, so
 * both uses follow the same list. The constructor builds a sorted index for find, while row and
 * familyOf walk the families in list order.
 */
#include "core/MessageTable.h"

#include <algorithm>
#include <utility>

#define VX_MESSAGE_FAMILY(name) extern const MessageFamily name;
#include "core/messages/MessageFamilyList.inc"
#undef VX_MESSAGE_FAMILY

namespace {

const MessageFamily* const kFamilies[] = {
#define VX_MESSAGE_FAMILY(name) &name,
#include "core/messages/MessageFamilyList.inc"
#undef VX_MESSAGE_FAMILY
};

const MessageRow kEndRow = {MessageTable::kEndId, 0, "Last Message String."};
const MessageFamily kEndFamily = {"end", &kEndRow, 1};

template <class F>
void forEachFamily(F f) {
    for (const MessageFamily* fam : kFamilies) f(*fam);
    f(kEndFamily);
}

}  // namespace

const MessageTable& MessageTable::instance() {
    static const MessageTable table;
    return table;
}

MessageTable::MessageTable() {
    forEachFamily([this](const MessageFamily& f) { rowCount_ += f.count; });
    std::vector<IndexEntry> entries;
    entries.reserve(rowCount_);
    forEachFamily([&entries](const MessageFamily& f) {
        for (size_t i = 0; i < f.count; ++i) entries.push_back({f.rows[i].id, f.rows[i].text});
    });
    // Stable, so among rows with the same id the first in table order wins.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const IndexEntry& a, const IndexEntry& b) { return a.id < b.id; });
    // Keeps the first of each run of equal ids, which is the first in table order only because the
    // sort is stable. rowCount_ still counts the dropped duplicates, as row does.
    auto last = std::unique(entries.begin(), entries.end(),
                            [](const IndexEntry& a, const IndexEntry& b) { return a.id == b.id; });
    entries.erase(last, entries.end());
    index_ = std::move(entries);
}

const char* MessageTable::find(uint32_t id) const {
    auto it = std::lower_bound(index_.begin(), index_.end(), id,
                               [](const IndexEntry& e, uint32_t want) { return e.id < want; });
    // lower_bound stops at the first id not below the wanted one, so an absent id lands on a
    // larger one or on the end; both give null.
    return it != index_.end() && it->id == id ? it->text : nullptr;
}

const MessageRow& MessageTable::row(size_t index) const {
    const MessageRow* found = nullptr;
    forEachFamily([&](const MessageFamily& f) {
        // The walk cannot stop early, so later families are skipped once a row is found. With
        // families of 3 and 4 rows, index 5 becomes 2 and picks the third row of the second
        // family.
        if (found) return;
        if (index < f.count) found = &f.rows[index];
        else index -= f.count;
    });
    return found ? *found : kEndRow;
}

const char* MessageTable::familyOf(size_t index) const {
    const char* name = "end";
    bool done = false;
    forEachFamily([&](const MessageFamily& f) {
        if (done) return;
        if (index < f.count) {
            name = f.name;
            done = true;
        } else {
            index -= f.count;
        }
    });
    return name;
}
