/*
 * Keeps texts in a fixed grid and addresses them by the two bytes of their id.
 */
#include "core/TextTable.h"

TextTable::TextTable(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) {
        int group = e.id >> 8, row = e.id & 0xFF;
        // A repeated id keeps the last text given.
        if (group < kGroups && row < kRows) texts_[group][row] = e.text;
    }
}

const string& TextTable::get(uint16_t id) const {
    int group = id >> 8, row = id & 0xFF;
    if (group >= kGroups || row >= kRows) return empty_;
    return texts_[group][row];
}
