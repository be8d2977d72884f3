// Which drive kinds may share a virtual drive: the table built from the three
// permissions, the kinds of drives, and one table per controller.
#include "raid/DriveMixRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "raid/RaidTestSupport.h"
#include "sim/os/SimAdapters.h"
#include "sim/model/SimPresets.h"

namespace {

// The table as rows of kinds 0 to 3, one character a column.
std::string tableOf(const DriveMixRules& rules) {
    std::string out;
    for (int32_t a = 0; a < DriveMixRules::kKindCount; ++a) {
        if (a != 0) out += ' ';
        for (int32_t b = 0; b < DriveMixRules::kKindCount; ++b) out += rules.isMixAllowed(a, b) ? '1' : '0';
    }
    return out;
}

TEST(DriveMixRules, BeforeInitNoMixIsAllowedNotEvenOfOneKind) {
    DriveMixRules rules;
    EXPECT_EQ(tableOf(rules), "0000 0000 0000 0000");
    EXPECT_EQ(rules.getSsdHddMixAllowed() + rules.getSasSataSsdMixAllowed() + rules.getSasSataHddMixAllowed(),
              0);
}

// Kinds: 0 SAS HDD, 1 SATA HDD, 2 SAS SSD, 3 SATA SSD. A pair that differs in
// media needs only the media permission, whatever the interfaces.
TEST(DriveMixRules, TheTableFollowsThePermissions) {
    struct Case {
        uint8_t ssdHdd, sasSataSsd, sasSataHdd;
        const char* table;
    };
    const Case cases[] = {
        {0, 0, 0, "1000 0100 0010 0001"}, {1, 0, 0, "1011 0111 1110 1101"}, {0, 1, 1, "1100 1100 0011 0011"},
        {0, 1, 0, "1000 0100 0011 0011"}, {0, 0, 1, "1100 1100 0010 0001"}, {1, 1, 1, "1111 1111 1111 1111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ssdHdd) + std::to_string(c.sasSataSsd) + std::to_string(c.sasSataHdd));
        DriveMixRules rules;
        EXPECT_EQ(rules.init(c.ssdHdd, c.sasSataSsd, c.sasSataHdd), 0u);
        EXPECT_EQ(tableOf(rules), c.table);
        EXPECT_EQ(rules.getSsdHddMixAllowed(), c.ssdHdd);
        EXPECT_EQ(rules.getSasSataSsdMixAllowed(), c.sasSataSsd);
        EXPECT_EQ(rules.getSasSataHddMixAllowed(), c.sasSataHdd);
    }
}

TEST(DriveMixRules, OnlyTheFirstInitCounts) {
    DriveMixRules rules;
    rules.init(1, 0, 0);
    rules.init(0, 1, 1);
    EXPECT_EQ(tableOf(rules), "1011 0111 1110 1101");
    EXPECT_EQ(rules.getSsdHddMixAllowed(), 1);
    EXPECT_EQ(rules.getSasSataHddMixAllowed(), 0);
}

TEST(DriveMixRules, AKindOutsideTheTableMixesWithNothing) {
    DriveMixRules rules;
    rules.init(1, 1, 1);
    for (const auto& [a, b] : {std::pair{4, 0}, {0, 4}, {-1, 0}, {0, -1}, {4, 4}}) {
        SCOPED_TRACE(std::to_string(a) + "," + std::to_string(b));
        EXPECT_EQ(rules.isMixAllowed(a, b), 0);
    }
}

// Interface 2 is SAS and media 0 a hard disk; anything else (also the 0xFF a
// failed read leaves) counts as SATA or solid state.
TEST(DriveMixRules, DriveKindFromInterfaceAndMedia) {
    struct Case {
        uint8_t interfaceType, mediaType;
        int32_t kind;
    };
    const Case cases[] = {
        {2, 0, 0}, {3, 0, 1}, {2, 1, 2}, {3, 1, 3}, {1, 0, 1}, {4, 0, 1}, {2, 7, 2}, {0xFF, 0xFF, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.interfaceType) + "/" + std::to_string(c.mediaType));
        EXPECT_EQ(DriveMixRules::driveKind(c.interfaceType, c.mediaType), c.kind);
    }
}

using DriveMixRulesPerController = vxtest::RaidTest;

TEST_F(DriveMixRulesPerController, EachControllerKeepsTheRulesItWasFirstGiven) {
    startPreset("two-controllers");
    DriveMixRules* first = DriveMixRules::getInstance(controller(0));
    DriveMixRules* second = DriveMixRules::getInstance(controller(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(DriveMixRules::getInstance(controller(0)), first);

    first->init(1, 0, 0);
    second->init(0, 1, 1);
    DriveMixRules::getInstance(controller(0))->init(0, 1, 1);  // a later refresh
    EXPECT_EQ(tableOf(*DriveMixRules::getInstance(controller(0))), "1011 0111 1110 1101");
    EXPECT_EQ(tableOf(*DriveMixRules::getInstance(controller(1))), "1100 1100 0011 0011");
}

TEST_F(DriveMixRulesPerController, TheTableHoldsThirtyTwoControllers) {
    sim::HostState s;
    for (unsigned i = 0; i <= DriveMixRules::kMaxControllers; ++i) {
        s.controllers.push_back(sim::SimPresets::makeController(i, static_cast<uint8_t>(i + 1), 0, 0));
        s.adapters.push_back(sim::SimAdapters::forController(s.controllers.back()));
    }
    start(s);
    ASSERT_NE(controller(DriveMixRules::kMaxControllers), nullptr);
    EXPECT_EQ(DriveMixRules::getInstance(nullptr), nullptr);

    DriveMixRules* firstRules = DriveMixRules::getInstance(controller(0));
    ASSERT_NE(firstRules, nullptr);
    firstRules->init(1, 1, 1);
    for (size_t i = 1; i < DriveMixRules::kMaxControllers; ++i)
        ASSERT_NE(DriveMixRules::getInstance(controller(i)), nullptr) << i;
    EXPECT_EQ(DriveMixRules::getInstance(controller(DriveMixRules::kMaxControllers)), nullptr);
    EXPECT_EQ(DriveMixRules::getInstance(controller(0)), firstRules);

    // Forgotten all at once: the next request starts again unbuilt.
    DriveMixRules::deleteAll();
    DriveMixRules* again = DriveMixRules::getInstance(controller(DriveMixRules::kMaxControllers));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(tableOf(*again), "0000 0000 0000 0000");
    EXPECT_EQ(tableOf(*DriveMixRules::getInstance(controller(0))), "0000 0000 0000 0000");
}

}  // namespace
