// The boot drive's command line: one drive in the [E:S] list, the first -L
// number, and a drive list that belongs to each record alone.
#include <gtest/gtest.h>

#include <memory>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/AdapterSettings/AdpBootDriveParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::word;

// Checks which boot drive command lines the parser accepts and what the resulting records hold.
// The tests build a token list, parse it through the factory's parser and cast each record to its
// concrete type. A rejected line gives a null result, while an accepted one gives a heap list
// whose records the caller must delete along with the list. This helper does that, and its null
// check lets the rejected cases go through the same cleanup.
void release(ArrayList<ParsedObject*>* records) {
    if (records == nullptr) return;
    for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
    delete records;
}

TEST(AdpBootDriveParser, TheDriveListNamesExactlyOneDrive) {
    struct Case {
        const char* list;
        bool ok;
    };
    // The rejected forms include two drives joined by a comma and a number with no colon. "?:3" is
    // accepted with no enclosure number, so the rows share only slot 3 and the loop checks no
    // enclosure.
    for (const Case& c : {Case{"252:3", true}, Case{"?:3", true}, Case{"252:3,252:4", false},
                          Case{"2523", false}, Case{"", false}}) {
        SCOPED_TRACE(c.list);
        vxtest::TokenList tokens{word(TOKEN_ADPBOOTDRV), word(TOKEN_SET),
                                 word(TOKEN_PHYSDRV),    word(TOKEN_CHANNEL_TARGET_LIST, c.list),
                                 word(TOKEN_ADAPTER),    num(0)};
        std::unique_ptr<Parser> parser(createParser<AdpBootDriveParser>(TOKEN_ADPBOOTDRV));
        ArrayList<ParsedObject*>* records = parser->parse(tokens.get());
        // A fatal check, because the lines below dereference the records whenever the row expects
        // success.
        ASSERT_EQ(records != nullptr, c.ok);
        if (c.ok) {
            auto* r = dynamic_cast<AdpBootDriveParsedObject*>(records->get(0));
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->getAction(), TOKEN_SET);
            // A record names its drive in one of two ways. With a physical drive the number stays
            // at the kNoLd marker; with a virtual drive the list pointer is null instead.
            EXPECT_EQ(r->getLdNumber(), AdpBootDriveParsedObject::kNoLd);
            ASSERT_NE(r->getDriveList(), nullptr);
            EXPECT_EQ(r->getDriveList()->get(0)->getSlot(), 3);
        }
        release(records);
    }
}

TEST(AdpBootDriveParser, VirtualDriveFormTakesTheFirstNumber) {
    vxtest::TokenList tokens{word(TOKEN_ADPBOOTDRV),    word(TOKEN_UNSET),
                             word(TOKEN_LOGICAL_DRIVE), num(7),
                             word(TOKEN_ADAPTER),       num(0)};
    std::unique_ptr<Parser> parser(createParser<AdpBootDriveParser>(TOKEN_ADPBOOTDRV));
    ArrayList<ParsedObject*>* records = parser->parse(tokens.get());
    ASSERT_NE(records, nullptr);
    auto* r = dynamic_cast<AdpBootDriveParsedObject*>(records->get(0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getAction(), TOKEN_UNSET);
    EXPECT_EQ(r->getLdNumber(), 7);
    EXPECT_EQ(r->getDriveList(), nullptr);
    release(records);
}

// Each record, and each clone, holds a list of its own: deleting one leaves
// the others' entries alive (the sanitizer build sees a shared entry).
TEST(AdpBootDriveParser, EveryRecordOwnsItsCopyOfTheDriveList) {
    // Two adapter numbers follow a single drive list, so one parse must yield two records, each
    // with its own copy of 252:5.
    vxtest::TokenList tokens{word(TOKEN_ADPBOOTDRV),
                             word(TOKEN_SET),
                             word(TOKEN_PHYSDRV),
                             word(TOKEN_CHANNEL_TARGET_LIST, "252:5"),
                             word(TOKEN_ADAPTER),
                             num(0),
                             num(1)};
    // A raw pointer, so the parser can be deleted before any record is read. The records must not
    // point into the parser's own storage.
    auto* parser = createParser<AdpBootDriveParser>(TOKEN_ADPBOOTDRV);
    ArrayList<ParsedObject*>* records = parser->parse(tokens.get());
    delete parser;
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->getCount(), 2);
    auto* first = dynamic_cast<AdpBootDriveParsedObject*>(records->get(0));
    auto* second = dynamic_cast<AdpBootDriveParsedObject*>(records->get(1));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_NE(first->getDriveList(), second->getDriveList());
    // Comparing the list pointers alone would miss a shallow copy, where two separate lists hold
    // the same entry. The entries have to differ as well.
    EXPECT_NE(first->getDriveList()->get(0), second->getDriveList()->get(0));
    std::unique_ptr<ParsedObject> copy(first->clone());
    auto* cloned = dynamic_cast<AdpBootDriveParsedObject*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    // The originals go before the clone is read, so enclosure 252 and slot 5 can only come from
    // memory the clone owns.
    release(records);
    EXPECT_EQ(cloned->getDriveList()->get(0)->getEnclId(), 252);
    EXPECT_EQ(cloned->getDriveList()->get(0)->getSlot(), 5);
    EXPECT_EQ(cloned->getAction(), TOKEN_SET);
}

}  // namespace
