/*
 * Checks how ParserUtil reads enclosure and slot lists and how its file-name handler consumes
 * tokens. The list cases run through one table, where a refused text gives null and an accepted
 * one gives a list that the caller must free.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cli/Parser.h"
#include "cli/ParserUtil.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using Pairs = std::vector<std::pair<unsigned, unsigned>>;

// The items are compared just for accepted texts; for a refused one they stay empty and are not
// looked at.
struct ListCase {
    const char* text;
    bool ok;
    Pairs items;
};

TEST(ParserUtilTest, EnclosureSlotLists) {
    // Blanks around an item and empty items between commas are skipped, so " 32:1 ,, 32:2 " gives
    // two pairs. A missing enclosure becomes 0xFFFF and "?" becomes 0xCCCC. These are 65535 and
    // 52428, which is why both numbers are refused when typed.
    const ListCase cases[] = {
        {"32:1,32:2", true, {{32, 1}, {32, 2}}},
        {"32:1, 32:2", true, {{32, 1}, {32, 2}}},
        {" 32:1 ,, 32:2 ", true, {{32, 1}, {32, 2}}},
        {":5", true, {{0xFFFF, 5}}},
        {"?:5", true, {{0xCCCC, 5}}},
        {"65534:255", true, {{65534, 255}}},
        {"0000000000000000000000000000000000000000000000000000000000000000000032:1", true, {{32, 1}}},
        {"", true, {}},
        {"32 : 1", false, {}},   // blanks around the colon split the item
        {"5", false, {}},        // no colon
        {"32:1,7", false, {}},   // one bad item spoils the list
        {"70000:1", false, {}},  // enclosure wider than 16 bits
        {"32:256", false, {}},   // slot wider than 8 bits
        {"70000:300", false, {}},
        {"-1:3", false, {}},
        // Every item is [digits | ? | nothing]:digits, or the list is refused.
        {"?7:5", false, {}},
        {"32:1:2", false, {}},
        {"32:1x", false, {}},
        {"a:3", false, {}},
        {"3a:3", false, {}},
        {"+3:3", false, {}},
        {"3:+3", false, {}},
        {"3:-0", false, {}},
        {"3:", false, {}},
        {"?:", false, {}},
        {"??:1", false, {}},
        {"32:1,x:2", false, {}},
        // The ids that mean "none" and "?" cannot be typed as numbers.
        {"65535:1", false, {}},
        {"52428:1", false, {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.text);
        ArrayList<EnclSlotId*>* list = ParserUtil::parseEnclSlotList(c.text);
        if (!c.ok) {
            EXPECT_EQ(nullptr, list);
            continue;
        }
        // Empty text is accepted: it gives a list without items, not null.
        ASSERT_NE(nullptr, list);
        Pairs items;
        for (uint8_t i = 0; i < list->getCount(); ++i) {
            items.emplace_back(list->get(i)->getEnclId(), list->get(i)->getSlot());
            // The entries are separate objects and are deleted one by one before the list itself.
            delete list->get(i);
        }
        delete list;
        EXPECT_EQ(c.items, items);
    }
    EXPECT_EQ(nullptr, ParserUtil::parseEnclSlotList(nullptr));
}

// Parsers register the file-name option as a plain-function handler.
static_assert(std::is_same_v<decltype(makeCBFunctor2wRet(&ParserUtil::handleFileName)), TokenHandler>);

TEST(ParserUtilTest, FileNameOptionTakesTheNextWord) {
    using vxtest::word;
    vxtest::TokenList tokens{word(59), word(TOKEN_FILE, "f"),
                             word(TOKEN_ALPHANUM_CONSTANT, "c:\\logs\\a.txt")};
    // The index must point at the file option; token 0 is another word, so the handler refuses it
    // and stores no name.
    EXPECT_EQ(0xFFFFFFFFu, ParserUtil::handleFileName(tokens.get(), 0));
    // The name is static state of ParserUtil, so this needs a process in which no earlier test has
    // stored one.
    EXPECT_EQ(std::string(""), ParserUtil::getFileName().c_str());
    EXPECT_EQ(0u, ParserUtil::handleFileName(tokens.get(), 1));
    EXPECT_TRUE(tokens.used(1));
    EXPECT_TRUE(tokens.used(2));
    EXPECT_EQ(std::string("c:\\logs\\a.txt"), ParserUtil::getFileName().c_str());

    vxtest::TokenList cut{word(59), word(TOKEN_FILE, "f")};
    // The option is the last token, so there is no next word to take.
    EXPECT_EQ(0xFFFFFFFFu, ParserUtil::handleFileName(cut.get(), 1));
}

}  // namespace
