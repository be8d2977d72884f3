/*
 * Checks the records that carry a parsed command: the numbers they return, the adapter they start
 * with, and their clones. Both clone tests delete the source before reading the copy, so a clone
 * must own all its data.
 */
#include <gtest/gtest.h>

#include "cli/ParsedObject.h"
#include "core/apstring.h"

namespace {

class HostCacheRecord : public QsxParsedObject {
public:
    HostCacheRecord() : QsxParsedObject(137) {}
    ParsedObject* clone() override { return new HostCacheRecord(); }
};

TEST(ParserRecordsTest, LdRecordKeepsItsOwnNumbers) {
    ArrayList<unsigned char> lds(0);
    for (unsigned char v : {3, 1, 3}) lds.add(v);
    LdParsedObject record(27, &lds, 2);
    lds.removeAt(0);  // the record holds a copy
    ASSERT_EQ(3, record.getLdCount());
    EXPECT_EQ(3, record.getLd(0));
    EXPECT_EQ(1, record.getLd(1));
    EXPECT_EQ(3, record.getLd(2));
    // Index 3 is past the end and yields 64. The clone test stores 64 as a real entry, so
    // getLdCount(), not the value, tells whether an index exists.
    EXPECT_EQ(64, record.getLd(3));
}

TEST(ParserRecordsTest, CloneIsIndependentOfItsSource) {
    ArrayList<unsigned char> lds(0);
    lds.add(64);
    auto* source = new LdParsedObject(57, &lds, ParsedObject::kAllAdapters);
    ParsedObject* copy = source->clone();
    ASSERT_NE(nullptr, copy);
    copy->setAdapterNumber(1);
    EXPECT_EQ(ParsedObject::kAllAdapters, source->getAdapterNumber());
    delete source;

    auto* ld = dynamic_cast<LdParsedObject*>(copy);
    ASSERT_NE(nullptr, ld);
    EXPECT_EQ(57, ld->getCommandId());
    EXPECT_EQ(1, ld->getAdapterNumber());
    ASSERT_EQ(1, ld->getLdCount());
    EXPECT_EQ(64, ld->getLd(0));
    delete copy;
}

TEST(ParserRecordsTest, HostCacheRecordIsAlwaysForAdapterZero) {
    HostCacheRecord record;
    // The constructor passes on just the command id 137, so the adapter number 0 comes from the
    // base class.
    EXPECT_EQ(0, record.getAdapterNumber());
    EXPECT_EQ(137, record.getCommandId());
}

}  // namespace

namespace {

// Has no clone() of its own: CopiedRecord is given this class as its argument and supplies a clone
// that keeps name and value.
class NamedRecord : public CopiedRecord<NamedRecord> {
public:
    NamedRecord(uint16_t commandId, const char* name, uint32_t value, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), name(name), value(value) {}
    string name;
    uint32_t value;
};

TEST(ParserRecordsTest, ACopiedRecordClonesIntoAnIndependentRecordOfItsOwnClass) {
    auto* source = new NamedRecord(41, "first.rom", 70000, 3);
    ParsedObject* copy = source->clone();
    // Changing the source after cloning shows that the copy shares neither its text nor its
    // adapter number.
    source->name = string("changed");
    source->setAdapterNumber(9);
    delete source;

    auto* named = dynamic_cast<NamedRecord*>(copy);
    ASSERT_NE(nullptr, named);
    EXPECT_EQ(41, named->getCommandId());
    EXPECT_EQ(3, named->getAdapterNumber());
    EXPECT_STREQ("first.rom", named->name.c_str());
    EXPECT_EQ(70000u, named->value);
    delete copy;
}

}  // namespace
