#include "CpMgmt/OemManager.h"

namespace {

// Sum of each character (as a signed byte) times its 1-based position, in
// 32-bit unsigned arithmetic. The empty name gives 0.
constexpr uint32_t weightedSum(const char* name) {
    uint32_t sum = 0;
    for (uint32_t i = 0; name[i] != '\0'; ++i)
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(name[i]))) * (i + 1);
    return sum;
}

struct OemRow {
    uint32_t id;
    uint32_t sum;
};

// Searched from the first row. Rows 1 to 9 are the vendors the tool knows by
// name; row 10 holds the empty name, so everything unknown maps to 10 as well.
constexpr OemRow kOemTable[10] = {
    {1, weightedSum("QUILLON")}, {2, weightedSum("MAREVO")},
    {3, weightedSum("TANDREL")}, {4, weightedSum("VELQUIST")},
    {5, weightedSum("ORBANEK")}, {6, weightedSum("SORRELIN")},
    {7, weightedSum("KESTAVO")}, {8, weightedSum("LUMBRIX")},
    {9, weightedSum("PENDRY")},  {10, 0},
};

constexpr bool sumsDistinct() {
    for (int i = 0; i < 10; ++i)
        for (int j = i + 1; j < 10; ++j)
            if (kOemTable[i].sum == kOemTable[j].sum) return false;
    return true;
}
static_assert(sumsDistinct(), "every OEM name must have its own sum");

}  // namespace

uint32_t OemManager::getOemId(const char* name) {
    if (name == nullptr) return 10;
    if (name[0] >= '0' && name[0] <= '9') {
        // Leading digits only; stop counting once the value is 10 or more so a
        // long digit string cannot overflow.
        uint32_t value = 0;
        for (const char* p = name; *p >= '0' && *p <= '9' && value < 10; ++p)
            value = value * 10 + static_cast<uint32_t>(*p - '0');
        return value < 10 ? value : 10;
    }
    const uint32_t sum = weightedSum(name);
    for (const OemRow& row : kOemTable)
        if (row.sum == sum) return row.id;
    return 10;
}
