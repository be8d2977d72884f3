// The command lines of the SSD cache commands: what the one record of each
// adapter carries, and the lines the parser refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/Configuration/CfgSSCDParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::word;

// Owns the parsed list and its records. The count is read anew on each pass of the destructor's
// loop, so a test may delete a record itself as long as it also takes the pointer out of the list.
struct SscdRecords {
    explicit SscdRecords(ArrayList<ParsedObject*>* list) : list(list) {}
    ~SscdRecords() {
        if (list == nullptr) return;
        for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
        delete list;
    }
    ArrayList<ParsedObject*>* list;
};

// Turns the record's drive list into plain pairs that can be compared by value. A missing list
// comes out as an empty vector, the same as a list without entries.
std::vector<std::pair<uint16_t, uint8_t>> drivesOf(CfgSSCDAddParsedObject* r) {
    std::vector<std::pair<uint16_t, uint8_t>> out;
    ArrayList<EnclSlotId*>* list = r->getDriveList();
    for (uint8_t i = 0; list != nullptr && i < list->getCount(); ++i)
        out.emplace_back(list->get(i)->getEnclId(), list->get(i)->getSlot());
    return out;
}

TEST(CfgSSCDParser, CommandLines) {
    // The defaults are the values that a record holds when the option is not on the line, so a row
    // names what differs and stops. Fields are filled by position, which is why some rows spell
    // out a default to reach a later field.
    struct Case {
        const char* what;
        uint16_t command;
        std::vector<vxtest::Tok> options;
        bool ok;
        uint8_t level = 0;
        uint8_t writePolicy = CfgSSCDAddParsedObject::kWriteThrough;
        uint8_t operation = CfgSSCDAddParsedObject::kNoOperation;
        std::vector<uint8_t> vds = {};
        std::string volumeName = "";
    };
    // The rows for drive numbers 64 and 258 guard against numbers that change their meaning: 64 is
    // the entry that stands for all drives, as the remove-all row shows, and 258 cut to a byte
    // would become drive 2. An assignment without drives still parses and leaves an empty drive
    // list, so the parser does not rule that case out itself.
    const Case cases[] = {
        {"no write policy is write through",
         TOKEN_CFGQUICKSTACKADD,
         {word(TOKEN_PHYSDRV), word(TOKEN_CHANNEL_TARGET_LIST, "252:5")},
         true},
        {"level, name, write back and an assignment",
         TOKEN_CFGQUICKSTACKADD,
         {word(TOKEN_RAID), num(1), word(TOKEN_PHYSDRV), word(TOKEN_CHANNEL_TARGET_LIST, "252:5,252:6"),
          word(TOKEN_NAME), word(TOKEN_ALPHANUM_CONSTANT, "fast"), word(TOKEN_WB), word(TOKEN_ASSIGN),
          word(TOKEN_LOGICAL_DRIVE), num(0), num(2)},
         true,
         1,
         CfgSSCDAddParsedObject::kWriteBack,
         CfgSSCDAddParsedObject::kAssign,
         {0, 2},
         "fast"},
        {"forced write back",
         TOKEN_CFGQUICKSTACKADD,
         {word(TOKEN_PHYSDRV), word(TOKEN_CHANNEL_TARGET_LIST, "252:5"), word(TOKEN_FORCED_WB)},
         true,
         0,
         CfgSSCDAddParsedObject::kForcedWriteBack},
        {"remove all",
         TOKEN_QUICKSTACK,
         {word(TOKEN_REMOVE), word(TOKEN_ALL_LOGICAL_DRIVE)},
         true,
         0,
         CfgSSCDAddParsedObject::kWriteThrough,
         CfgSSCDAddParsedObject::kRemove,
         {64}},
        {"assign without drives (the grammar refuses it first)",
         TOKEN_QUICKSTACK,
         {word(TOKEN_ASSIGN)},
         true,
         0,
         CfgSSCDAddParsedObject::kWriteThrough,
         CfgSSCDAddParsedObject::kAssign},
        {"-r without a number", TOKEN_CFGQUICKSTACKADD, {word(TOKEN_RAID), word(TOKEN_WB)}, false},
        {"a drive number that would stand for all",
         TOKEN_QUICKSTACK,
         {word(TOKEN_ASSIGN), word(TOKEN_LOGICAL_DRIVE), num(64)},
         false},
        {"a drive number past a byte",
         TOKEN_QUICKSTACK,
         {word(TOKEN_ASSIGN), word(TOKEN_LOGICAL_DRIVE), num(258)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vxtest::TokenList tokens{word(c.command)};
        for (const vxtest::Tok& t : c.options) tokens.add(t);
        // Adapters 0 and 1 are added to all rows, so an accepted line must give two records whose
        // adapter number equals their index.
        tokens.add(word(TOKEN_ADAPTER)).add(num(0)).add(num(1));
        std::unique_ptr<Parser> parser(createParser<CfgSSCDParser>(c.command));
        SscdRecords records(parser->parse(tokens.get()));
        // Refused rows end here; their remaining fields are defaults that say nothing about the
        // line.
        if (!c.ok) {
            EXPECT_EQ(records.list, nullptr);
            continue;
        }
        ASSERT_NE(records.list, nullptr);
        ASSERT_EQ(records.list->getCount(), 2);
        // Both records are checked in full, since the options have to reach the second adapter's
        // record as well as the first.
        for (uint8_t i = 0; i < 2; ++i) {
            auto* r = dynamic_cast<CfgSSCDAddParsedObject*>(records.list->get(i));
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->getCommandId(), c.command);
            EXPECT_EQ(r->getAdapterNumber(), i);
            EXPECT_EQ(r->getRaidLevel(), c.level);
            EXPECT_EQ(r->getWritePolicy(), c.writePolicy);
            // The operation is what separates assign, remove and neither; the drive numbers in the
            // next check mean nothing without it.
            EXPECT_EQ(r->cacheOperation, c.operation);
            EXPECT_EQ(vxtest::toVector(r->getVdList()), c.vds);
            // Compared as strings, so that the text counts and not the address. A line without the
            // name option has to give an empty name.
            EXPECT_EQ(std::string(r->getName()), c.volumeName);
        }
    }
}

// Every record, and every clone, owns its lists: one going leaves the
// others whole.
TEST(CfgSSCDParser, RecordsOwnTheirLists) {
    vxtest::TokenList tokens{
        word(TOKEN_CFGQUICKSTACKADD), word(TOKEN_PHYSDRV),       word(TOKEN_CHANNEL_TARGET_LIST, "252:5,?:6"),
        word(TOKEN_ASSIGN),           word(TOKEN_LOGICAL_DRIVE), num(1),
        word(TOKEN_ALL_ADAPTER)};
    std::unique_ptr<Parser> parser(createParser<CfgSSCDParser>(TOKEN_CFGQUICKSTACKADD));
    SscdRecords records(parser->parse(tokens.get()));
    // The parser goes before its records are read, so a record that still pointed into the parser
    // would be caught here.
    parser.reset();
    ASSERT_NE(records.list, nullptr);
    auto* first = dynamic_cast<CfgSSCDAddParsedObject*>(records.list->get(0));
    ASSERT_NE(first, nullptr);
    // The clone has to be made while the original still exists; what follows then reads the clone
    // alone.
    std::unique_ptr<ParsedObject> copy(first->clone());
    // Both steps are needed, in this order: the pointer is read from the list to delete the
    // record, and is then taken out so that the destructor of SscdRecords does not delete it a
    // second time.
    delete records.list->get(0);
    records.list->removeAt(0);
    auto* kept = dynamic_cast<CfgSSCDAddParsedObject*>(copy.get());
    ASSERT_NE(kept, nullptr);
    // The question mark in "?:6" is stored as kUnresolvedEnclosure, so the record keeps the slot
    // and leaves the enclosure open.
    const std::vector<std::pair<uint16_t, uint8_t>> drives = {{252, 5},
                                                              {EnclSlotId::kUnresolvedEnclosure, 6}};
    EXPECT_EQ(drivesOf(kept), drives);
    // The drive numbers are a second list with storage of its own, so they are checked apart from
    // the physical drives.
    EXPECT_EQ(vxtest::toVector(kept->getVdList()), std::vector<uint8_t>{1});
}

}  // namespace
