/*
 * Converts settings to and from the text kept in the host's list of pending changes. Both setters
 * format the new value and the one in use the same way and pass them to file, which compares the
 * texts and adds, rewrites or erases the matching entry. Both getters find that entry through
 * waiting and parse it, falling back to the value in use.
 */
#include "sim/firmware/FwPending.h"

#include <algorithm>

#include "sim/model/SimFields.h"

namespace sim {
namespace {

bool names(const PendingChange& p, const FwSetting& s) {
    return p.kind == s.kind && p.ref == s.ref && p.field == s.field;
}

// The pointer leads into the host's list, so it must be used before that list changes.
const std::string* waiting(const FwRequest& r, const FwSetting& s) {
    if (r.host == nullptr) return nullptr;
    for (const PendingChange& p : r.host->pending)
        if (names(p, s)) return &p.value;
    return nullptr;
}

bool file(FwRequest& r, const FwSetting& s, const std::string& value, const std::string& inUse) {
    if (r.host == nullptr) return false;
    std::vector<PendingChange>& pending = r.host->pending;
    auto it =
        std::find_if(pending.begin(), pending.end(), [&](const PendingChange& p) { return names(p, s); });
    // Going back to the value in use leaves nothing to apply, so the entry is dropped. If none was
    // waiting, this succeeds without marking a change.
    if (value == inUse) {
        if (it == pending.end()) return true;
        pending.erase(it);
    } else if (it != pending.end()) {
        if (it->value == value) return true;
        it->value = value;
    } else {
        // One above the highest id present: 1 and 4 give 5, an empty list gives 1.
        uint32_t id = 1;
        for (const PendingChange& p : pending) id = std::max(id, p.id + 1);
        pending.push_back({id, s.kind, s.ref, s.field, value});
    }
    r.changed = true;
    return true;
}

}  // namespace

FwSetting controllerSetting(const FwRequest& r, const char* field) {
    return {"controller", std::to_string(r.index), field};
}

FwSetting connectorSetting(const FwRequest& r, uint8_t connectorId, const char* field) {
    return {"connector", std::to_string(r.index) + "/" + std::to_string(connectorId), field};
}

uint32_t numberAfterReboot(const FwRequest& r, const FwSetting& s, uint32_t inUse, uint32_t max) {
    const std::string* text = waiting(r, s);
    // Held in 64 bits so the limit is tested before narrowing; 4294967297 would otherwise pass as
    // 1.
    uint64_t value = 0;
    if (text == nullptr || !fieldtext::readUnsigned(*text, value) || value > max) return inUse;
    return static_cast<uint32_t>(value);
}

std::vector<uint32_t> listAfterReboot(const FwRequest& r, const FwSetting& s,
                                      const std::vector<uint32_t>& inUse, uint32_t max) {
    const std::string* text = waiting(r, s);
    const FieldSpec spec{s.field, FieldType::List, 0, max, "-", nullptr, true, "", false};
    std::vector<uint32_t> value;
    // The parser's reason is dropped, because text that fails to parse simply yields the list in
    // use.
    std::string why;
    if (text == nullptr || !fieldtext::parseList(spec, *text, value, why)) return inUse;
    return value;
}

bool setNumberAfterReboot(FwRequest& r, const FwSetting& s, uint32_t value, uint32_t inUse) {
    return file(r, s, std::to_string(value), std::to_string(inUse));
}

bool setListAfterReboot(FwRequest& r, const FwSetting& s, const std::vector<uint32_t>& value,
                        const std::vector<uint32_t>& inUse) {
    return file(r, s, fieldtext::formatList(value), fieldtext::formatList(inUse));
}

}  // namespace sim
