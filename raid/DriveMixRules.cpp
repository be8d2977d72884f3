/*
 * Keeps one rules object per controller in a fixed table and answers mixing questions from a
 * matrix. getInstance finds or makes the object, init fills its matrix once, and isMixAllowed then
 * only looks up two kinds from driveKind.
 */
#include "raid/DriveMixRules.h"

#include "core/VxAlloc.h"

namespace {

constexpr uint8_t kInterfaceSas = 2;
constexpr uint8_t kMediaHdd = 0;

// The rules of each controller that asked, in the order they asked. A
// controller's manager lives for the whole run, so its address names it.
struct Entry {
    Controller* controller;
    DriveMixRules* rules;
};
Entry g_entries[DriveMixRules::kMaxControllers] = {};
int g_count = 0;

// Relies on both solid-state kinds being numbered after the hard-disk ones.
bool isSsd(int32_t kind) { return kind >= DriveMixRules::kSasSsd; }

}  // namespace

DriveMixRules* DriveMixRules::getInstance(Controller* controller) {
    if (controller == nullptr) return nullptr;
    for (int i = 0; i < g_count; ++i)
        if (g_entries[i].controller == controller) return g_entries[i].rules;
    // Tested after the search, so a full table still serves the controllers it holds.
    if (g_count == kMaxControllers) return nullptr;
    DriveMixRules* rules = vxNew<DriveMixRules>();
    if (rules == nullptr) return nullptr;
    g_entries[g_count++] = {controller, rules};
    return rules;
}

void DriveMixRules::deleteAll() {
    // Pointers handed out by getInstance dangle after this.
    for (int i = 0; i < g_count; ++i) vxDelete(g_entries[i].rules);
    for (Entry& e : g_entries) e = {};
    g_count = 0;
}

int32_t DriveMixRules::driveKind(uint8_t interfaceType, uint8_t mediaType) {
    // Interface 3 with media 1 gives 2 + 1 = 3, kSataSsd.
    return (mediaType != kMediaHdd ? kSasSsd : kSasHdd) + (interfaceType != kInterfaceSas ? 1 : 0);
}

uint32_t DriveMixRules::init(uint8_t ssdHddMix, uint8_t sasSataSsdMix, uint8_t sasSataHddMix) {
    if (initialised_) return 0;
    ssdHddMix_ = ssdHddMix;
    sasSataSsdMix_ = sasSataSsdMix;
    sasSataHddMix_ = sasSataHddMix;
    for (int32_t a = 0; a < kKindCount; ++a) {
        for (int32_t b = 0; b < kKindCount; ++b) {
            bool allowed;
            if (a == b) allowed = true;
            // Different media needs the media permission alone, whatever the interfaces.
            else if (isSsd(a) != isSsd(b)) allowed = ssdHddMix == 1;
            else if (isSsd(a)) allowed = sasSataSsdMix != 0;
            else allowed = sasSataHddMix != 0;
            // With ssdHddMix 1 and the others 0, kinds 0 and 3 may mix but 0 and 1 may not.
            matrix_[a][b] = allowed ? 1 : 0;
        }
    }
    initialised_ = true;
    return 0;
}

uint8_t DriveMixRules::isMixAllowed(int32_t kindA, int32_t kindB) const {
    // Kinds are signed, so both ends are checked before indexing.
    if (kindA < 0 || kindA >= kKindCount || kindB < 0 || kindB >= kKindCount) return 0;
    return matrix_[kindA][kindB];
}
