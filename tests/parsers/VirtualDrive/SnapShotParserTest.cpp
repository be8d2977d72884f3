// The snapshot command's parser: the point-in-time table of -SnapshotTime
// and -ViewTime, the names and numbers it refuses, and what its record
// keeps for each adapter.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/VirtualDrive/SnapShotParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::word;

// Checks the snapshot parser at two levels: its time reader called directly on a bare token list,
// and whole lines run through parse. For whole lines parseSnapshot adds the drives and two
// adapters to the words of a table row and returns the result in a holder that deletes the records
// and their list when it goes out of scope. A null list stands for a refused line. Accepted lines
// are then read record by record through clones.
struct SnapshotRecords {
    explicit SnapshotRecords(ArrayList<ParsedObject*>* list) : list(list) {}
    ~SnapshotRecords() {
        // Refused lines give a null list, so the holder must accept one.
        if (list == nullptr) return;
        for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
        delete list;
    }
    SnapShotParsedObject* at(uint8_t i) const { return dynamic_cast<SnapShotParsedObject*>(list->get(i)); }
    ArrayList<ParsedObject*>* list;
};

// -Snapshot, `words`, then -L with `lds` (none: no -L) and -a0,1.
SnapshotRecords parseSnapshot(std::vector<vxtest::Tok> words, std::vector<uint32_t> lds = {0}) {
    vxtest::TokenList tokens{word(TOKEN_SNAPSHOT)};
    for (const vxtest::Tok& t : words) tokens.add(t);
    // An empty lds leaves out the -L word as well as its numbers, which is how a row tests a line
    // without a drive selection.
    if (!lds.empty()) {
        tokens.add(word(TOKEN_LOGICAL_DRIVE));
        for (uint32_t ld : lds) tokens.add(num(ld));
    }
    // Two adapters on the line make an accepted command yield two records.
    tokens.add(word(TOKEN_ADAPTER)).add(num(0)).add(num(1));
    std::unique_ptr<Parser> parser(createParser<SnapShotParser>(TOKEN_SNAPSHOT));
    return SnapshotRecords(parser->parse(tokens.get()));
}

// Calls readTime without a parser object, so the list holds just the time word and its numbers,
// with no command word, drives or adapters.
TEST(SnapShotParser, PointsInTime) {
    struct Case {
        const char* name;
        std::vector<uint32_t> numbers;
        bool ok;
        SnapshotTimestamp time;
    };
    // A date is one number, year * 10000 + month * 100 + day: 20120229 is 2012, 2, 29, and 101 is
    // year 0, month 1, day 1. By the same split 24 has month 0 and 100 has day 0, so both are
    // refused. Date and time of day may come in either order, but each must be there exactly once.
    // 21000229 is accepted although the Gregorian 2100 has no 29 February; a full century rule in
    // readTime would break that row. 655350101 splits into year 65535.
    const Case cases[] = {
        {"leap day", {20120229, 10, 20, 30}, true, {2012, 2, 29, 10, 20, 30}},
        {"time of day first", {10, 20, 30, 20131003}, true, {2013, 10, 3, 10, 20, 30}},
        {"a century counts as a leap year", {21000229, 0, 0, 0}, true, {2100, 2, 29, 0, 0, 0}},
        {"a date below 10000 is year 0", {101, 0, 0, 0}, true, {0, 1, 1, 0, 0, 0}},
        {"29 February of a common year", {20130229, 10, 20, 30}, false, {}},
        {"month 13", {20131301, 10, 20, 30}, false, {}},
        {"day 0", {20131000, 10, 20, 30}, false, {}},
        {"minute 60", {20131003, 10, 60, 0}, false, {}},
        {"second 60", {20131003, 10, 0, 60}, false, {}},
        {"month 0", {24, 10, 20, 30}, false, {}},
        {"day 0 of year 0", {100, 10, 20, 30}, false, {}},
        {"two dates", {20131003, 20131004}, false, {}},
        {"two times of day", {10, 20, 30, 11, 20, 30}, false, {}},
        {"a date alone", {20131003}, false, {}},
        {"a year the stamp cannot hold", {655350101, 0, 0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TokenList tokens{word(TOKEN_SNAPSHOT_TIME)};
        for (uint32_t n : c.numbers) tokens.add(num(n));
        // Declared inside the loop so that a time read for one row cannot hide what the next one
        // leaves behind.
        SnapshotTimestamp t;
        ASSERT_EQ(SnapShotParser::readTime(tokens.get(), 0, t), c.ok);
        // Refusal must not leave half a result. With two dates, a reader that stored 2013 before
        // it met the second date would fail here.
        if (c.ok) EXPECT_EQ(t, c.time);
        else EXPECT_EQ(t.year, SnapshotTimestamp::kUnset) << "a refused time leaves the field unset";
    }
}

TEST(SnapShotParser, RefusesWhatItsFieldsCannotHold) {
    struct Case {
        const char* name;
        std::vector<vxtest::Tok> words;
        bool ok;
    };
    // Limits are tested from both sides where it matters: 15 characters pass and 16 do not, 255
    // passes and 256, which a byte would turn into 0, does not. The accepted neighbour shows that
    // the rest of the line is valid, so the refusal comes from the value.
    const Case cases[] = {
        {"15-character name",
         {word(TOKEN_TAKE_SNAPSHOT), word(TOKEN_SNAPSHOT_NAME),
          word(TOKEN_ALPHANUM_CONSTANT, "fifteen-chars-x")},
         true},
        {"16-character name",
         {word(TOKEN_TAKE_SNAPSHOT), word(TOKEN_SNAPSHOT_NAME),
          word(TOKEN_ALPHANUM_CONSTANT, "sixteen-chars-xx")},
         false},
        {"16-character view name",
         {word(TOKEN_TAKE_SNAPSHOT), word(TOKEN_CREATE_VIEW), word(TOKEN_VIEW_NAME),
          word(TOKEN_ALPHANUM_CONSTANT, "sixteen-chars-xx")},
         false},
        {"repository 255", {word(TOKEN_ENABLE), word(TOKEN_SNAPSHOT_TARGETID), num(255)}, true},
        {"repository 256", {word(TOKEN_ENABLE), word(TOKEN_SNAPSHOT_TARGETID), num(256)}, false},
        {"view target 256", {word(TOKEN_VIEW_INFO), word(TOKEN_VIEW_TARGETID), num(256)}, false},
        {"size 0",
         {word(TOKEN_ENABLE), word(TOKEN_SIZE), num(0), word(TOKEN_SNAPSHOT_TARGETID), num(1)},
         false},
        {"property value 2", {word(TOKEN_SNAPSHOT_SETPROP), word(TOKEN_AUTO_SNAPSHOT), num(2)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotRecords records = parseSnapshot(c.words);
        // Nothing is read from the list, so a failing row need not stop the others.
        EXPECT_EQ(records.list != nullptr, c.ok);
    }
}

TEST(SnapShotParser, RecordsPerAdapter) {
    struct Case {
        const char* name;
        std::vector<vxtest::Tok> words;
        std::vector<uint32_t> lds;
        SnapshotOperation operation;
        uint8_t createView;
        uint8_t autoSnapshot;
        uint8_t autoDeleteOldest;
    };
    // kUnset marks a property the line did not mention, which keeps it apart from a value of 0 as
    // in the -SetProp row. Within -Enbl the property word alone counts as 1. createView has no
    // such third state here: it is 0 unless the view word was given, before or after the
    // operation.
    const Case cases[] = {
        {"the property word alone within -Enbl",
         {word(TOKEN_ENABLE), word(TOKEN_SNAPSHOT_TARGETID), num(1), word(TOKEN_AUTO_SNAPSHOT)},
         {0},
         SnapshotOperation::Enable,
         0,
         1,
         SnapshotOptions::kUnset},
        {"a property value with -SetProp",
         {word(TOKEN_SNAPSHOT_SETPROP), word(TOKEN_AUTO_DELETE_OLDEST_SNAPSHOT), num(0)},
         {0},
         SnapshotOperation::SetProperty,
         0,
         SnapshotOptions::kUnset,
         0},
        {"a view with the snapshots",
         {word(TOKEN_TAKE_SNAPSHOT), word(TOKEN_CREATE_VIEW)},
         {0, 1, 2},
         SnapshotOperation::TakeSnapshot,
         1,
         SnapshotOptions::kUnset,
         SnapshotOptions::kUnset},
        {"the view word first",
         {word(TOKEN_CREATE_VIEW), word(TOKEN_TAKE_SNAPSHOT)},
         {2, 0},
         SnapshotOperation::TakeSnapshot,
         1,
         SnapshotOptions::kUnset,
         SnapshotOptions::kUnset},
        {"views without -L",
         {word(TOKEN_VIEW_INFO)},
         {},
         SnapshotOperation::GetViewInfo,
         0,
         SnapshotOptions::kUnset,
         SnapshotOptions::kUnset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotRecords records = parseSnapshot(c.words, c.lds);
        ASSERT_NE(records.list, nullptr);
        ASSERT_EQ(records.list->getCount(), 2);
        // The adapters on the line are 0 and 1 in that order, so the index is also the adapter
        // number expected.
        for (uint8_t i = 0; i < 2; ++i) {
            std::unique_ptr<ParsedObject> copy(records.list->get(i)->clone());
            auto* r = dynamic_cast<SnapShotParsedObject*>(copy.get());
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->getAdapterNumber(), i);
            EXPECT_EQ(r->getOperation(), c.operation);
            EXPECT_EQ(r->options().createView, c.createView);
            EXPECT_EQ(r->options().autoSnapshot, c.autoSnapshot);
            EXPECT_EQ(r->options().autoDeleteOldestSnapshot, c.autoDeleteOldest);
            ASSERT_EQ(r->getLdCount(), c.lds.size());
            // Drives keep the order of the line: {2, 0} is not sorted.
            for (uint8_t k = 0; k < c.lds.size(); ++k) EXPECT_EQ(r->getLd(k), c.lds[k]);
            // The source drive is the first one named, 2 for {2, 0}, and kAllLds when the line has
            // no -L.
            const uint8_t first = c.lds.empty() ? LdParsedObject::kAllLds : static_cast<uint8_t>(c.lds[0]);
            EXPECT_EQ(r->getSourceLd(), first);
            // Reading one place past the last drive gives kAllLds; with {0, 1, 2} that is
            // getLd(3), and with no -L it is getLd(0).
            EXPECT_EQ(r->getLd(r->getLdCount()), LdParsedObject::kAllLds);
        }
    }
}

}  // namespace
