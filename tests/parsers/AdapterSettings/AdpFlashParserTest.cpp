// The firmware flash's command line as the parser takes it: the file name,
// the firmware type and the three option words, wherever they stand after
// the command word.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cli/ParserFactory.h"
#include "tests/cli/ParserTestSupport.h"
#include "parsers/AdapterSettings/AdpFlashParser.h"

namespace {

using vxtest::num;
using vxtest::TokenList;
using vxtest::word;

// Each token line goes through a newly created flash parser and is boiled down to a plain struct,
// which the table test compares field by field. The fields are read from a clone of the first
// record, so a field that clone() drops shows up as a mismatch. A refused line comes back as the
// default struct with ok false, which is why the refused rows can give {} as their expectation.
// The -1 defaults cannot pass for a parsed value, because the accepted rows expect 0 or 1.
struct FlashParsed {
    bool ok = false;
    std::string file;
    int fwType = -1, resetNow = -1, noSigChk = -1, noVerChk = -1;
    int records = 0;
};

FlashParsed parse(TokenList& tokens) {
    std::unique_ptr<Parser> parser(createParser<AdpFlashParser>(TOKEN_ADPFWFLASH));
    ArrayList<ParsedObject*>* records = parser->parse(tokens.get());
    FlashParsed p;
    if (records == nullptr) return p;
    p.ok = true;
    p.records = records->getCount();
    if (p.records > 0) {
        // The copy a run makes per adapter carries every field.
        std::unique_ptr<ParsedObject> copy(records->get(0)->clone());
        // If the clone is of another type, ok stays true and the numbers stay -1, so the
        // comparison fails without a null pointer being followed.
        auto* po = dynamic_cast<AdpFwFlashPo*>(copy.get());
        if (po != nullptr) {
            // Copied into a std::string here, since the clone that holds the name is gone at the
            // end of the enclosing block.
            p.file = po->getFileName().c_str();
            p.fwType = po->getFwType();
            p.resetNow = po->getResetNow();
            p.noSigChk = po->getNoSigChk();
            p.noVerChk = po->getNoVerChk();
        }
    }
    // The list holds bare pointers, so the records are deleted one by one before the list itself.
    for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
    delete records;
    return p;
}

TEST(AdpFlashParser, OptionWordsAnywhereAfterTheCommandWord) {
    struct Case {
        const char* name;
        TokenList tokens;
        // Rows fill this in the order ok, file, fwType, resetNow, noSigChk, noVerChk, records:
        // {true, "a.rom", 0, 1, 0, 1, 1} is type 0 with reset-now and no-version-check set, in one
        // record.
        FlashParsed expected;
    };
    Case cases[] = {
        {"file only",
         {word(TOKEN_ADPFWFLASH), word(TOKEN_FILE), word(TOKEN_ALPHANUM_CONSTANT, "fw.rom"),
          word(TOKEN_ADAPTER), num(0)},
         {true, "fw.rom", 0, 0, 0, 0, 1}},
        {"reset-now before no-version-check",
         {word(TOKEN_ADPFWFLASH), word(TOKEN_FILE), word(TOKEN_ALPHANUM_CONSTANT, "a.rom"),
          word(TOKEN_NORESETNOW), word(TOKEN_NOVERCHK), word(TOKEN_ADAPTER), num(0)},
         {true, "a.rom", 0, 1, 0, 1, 1}},
        {"reset-now after both checks, firmware type 1, two adapters",
         {word(TOKEN_ADPFWFLASH), word(TOKEN_FILE), word(TOKEN_ALPHANUM_CONSTANT, "b.rom"),
          word(TOKEN_NOVERCHK), word(TOKEN_NOSIGCHK), word(TOKEN_NORESETNOW), word(TOKEN_FWTYPE), num(1),
          word(TOKEN_ADAPTER), num(0), num(1)},
         {true, "b.rom", 1, 1, 1, 1, 2}},
        {"no file name: left for the processor to refuse",
         {word(TOKEN_ADPFWFLASH), word(TOKEN_ALL_ADAPTER)},
         {true, "", 0, 0, 0, 0, 1}},
        {"-f as the last word", {word(TOKEN_ADPFWFLASH), word(TOKEN_FILE)}, {}},
        {"-f followed by a number", {word(TOKEN_ADPFWFLASH), word(TOKEN_FILE), num(3)}, {}},
        {"-fwtype without a number",
         {word(TOKEN_ADPFWFLASH), word(TOKEN_FWTYPE), word(TOKEN_ADAPTER), num(0)},
         {}},
        // The type is one byte: 257 would otherwise read as type 1 and skip the size check.
        {"-fwtype wider than its byte",
         {word(TOKEN_ADPFWFLASH), word(TOKEN_FWTYPE), num(257), word(TOKEN_ADAPTER), num(0)},
         {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FlashParsed p = parse(c.tokens);
        // A wrong verdict ends the whole test, as the fields below mean nothing then.
        ASSERT_EQ(p.ok, c.expected.ok);
        if (!p.ok) continue;
        EXPECT_EQ(p.records, c.expected.records);
        EXPECT_EQ(p.file, c.expected.file);
        EXPECT_EQ(p.fwType, c.expected.fwType);
        EXPECT_EQ(p.resetNow, c.expected.resetNow);
        EXPECT_EQ(p.noSigChk, c.expected.noSigChk);
        EXPECT_EQ(p.noVerChk, c.expected.noVerChk);
    }
}

}  // namespace
