#include "CpMgmt/OemManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct OemCase {
    const char* name;
    uint32_t id;
};

TEST(OemManagerTest, MapsNamesAndNumbersToIds) {
    const OemCase cases[] = {
        {"0", 0},
        {"7", 7},
        {"9", 9},
        {"12", 10},
        {"3abc", 3},
        {"0007", 7},
        {"99999999999999999999", 10},
        {"", 10},
        {"nobody", 10},
        {"QUILLON", 1},
        {"MAREVO", 2},
        {"TANDREL", 3},
        {"VELQUIST", 4},
        {"ORBANEK", 5},
        {"SORRELIN", 6},
        {"KESTAVO", 7},
        {"LUMBRIX", 8},
        {"PENDRY", 9},
    };
    OemManager oem;
    for (const OemCase& c : cases) EXPECT_EQ(c.id, oem.getOemId(c.name)) << "name '" << c.name << "'";
}

TEST(OemManagerTest, NamesWithTheSameWeightedSumShareAnId) {
    // Lowering the first character by 2 and raising the second by 1 keeps the
    // weighted sum, so "NFNDRY" is found as the vendor of "PENDRY".
    OemManager oem;
    EXPECT_EQ(9u, oem.getOemId("NFNDRY"));
    EXPECT_EQ(oem.getOemId("CA"), oem.getOemId("AB"));
}

}  // namespace
