/*
 * Checks the way from a command line to a token list, and that secrets stay hidden on that way. An
 * accepted line gives a list held by the tokenizer and blanks the console line; a refused one
 * gives null and a message naming the token. The masking helpers are checked on a token list and
 * on raw command text.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/TokenListScanner.h"
#include "cli/TokenMask.h"
#include "cli/Tokenizer.h"
#include "core/VxAlloc.h"
#include "tests/core/ConsoleTest.h"

namespace {

const std::string kBlankLine = "\r" + std::string(37, ' ') + "\n";

// The token is followed by 43 blanks, and the tests compare the whole output, so the padding is
// part of what they check.
std::string invalidAt(const std::string& token) {
    return "\rInvalid input at or near token " + token + std::string(43, ' ') + "\n";
}

class TokenizerTest : public vxtest::ConsoleTest {};

TEST_F(TokenizerTest, AcceptedLineGivesTokensAndBlanksTheConsoleLine) {
    Tokenizer tokenizer;
    // The lone minus gives no token and the brackets are dropped, which leaves five: PdInfo,
    // PhysDrv, 32:1, a and the number.
    ArrayList<Token*>* tokens = tokenizer.tokenize("-PdInfo - -PhysDrv [32:1] -a4294967296 ");
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(tokenizer.getTokens(), tokens);
    EXPECT_EQ(out, kBlankLine);
    ASSERT_EQ(tokens->getCount(), 5);
    const uint16_t codes[] = {37, 351, 535, 532, 534};
    for (uint8_t i = 0; i < 5; ++i) {
        EXPECT_EQ(tokens->get(i)->getCode(), codes[i]);
        EXPECT_EQ(tokens->get(i)->isUsed(), 0);
    }
    EXPECT_EQ(std::string(dynamic_cast<TokenValueStr*>(tokens->get(0)->getValue())->getValue()->c_str()),
              "PdInfo");
    EXPECT_EQ(std::string(tokens->get(2)->getValue()->toString().c_str()), "32:1");
    auto* number = dynamic_cast<TokenValueInt*>(tokens->get(4)->getValue());
    ASSERT_NE(number, nullptr);
    // 4294967296 is one more than 32 bits can hold. It is stored as the largest value instead of
    // wrapping to 0, and prints as -1 because the text is signed.
    EXPECT_EQ(number->getValue(), 0xFFFFFFFFu);
    EXPECT_EQ(std::string(number->toString().c_str()), "-1");
}

TEST_F(TokenizerTest, RefusedLinePrintsTheMessageAndKeepsNothing) {
    Tokenizer tokenizer;
    // The second -a is what gets refused. The output holds the message alone, without the blanked
    // line of an accepted command.
    EXPECT_EQ(tokenizer.tokenize("-AdpAllInfo -a0 -a1 "), nullptr);
    EXPECT_EQ(tokenizer.getTokens(), nullptr);
    EXPECT_EQ(out, invalidAt("-a"));
}

TEST_F(TokenizerTest, RefusedSecretIsMasked) {
    Tokenizer tokenizer;
    EXPECT_EQ(tokenizer.tokenize("-CreateSecurityKey -SecurityKey Sup3rS3cret "), nullptr);
    EXPECT_EQ(out, invalidAt("********"));

    // A secret with a blank in it: the refusal falls on its second word.
    out.clear();
    Tokenizer second;
    EXPECT_EQ(second.tokenize("-CreateSecurityKey -SecurityKey Sup3r S3cret -a0 "), nullptr);
    EXPECT_EQ(out.find("S3cret"), std::string::npos);
    EXPECT_EQ(out, invalidAt("********"));
}

// No word of a secret shows, up to the next word that starts with a minus:
// not where the option word is read as plain text (the topic after -h), not
// where a word of the value splits into other tokens, not as a stray character.
TEST_F(TokenizerTest, NoPartOfASecretShowsWhenTheLineIsRefused) {
    for (const char* line :
         {"-h -SecurityKey hiddenWord ", "-h passphrase hiddenWord ", "? -OLDPASSPHRASE hidden Word ",
          "-CreateSecurityKey -Passphrase sss +-KeyID k-KeyID hiddenWord -a0 ",
          "-CreateSecurityKey -SecurityKey abc ALL hidden+Word -a0 ",
          "-CfgForeign -Import 1 -SecurityKey abc\n   hiddenWord -a0 "}) {
        SCOPED_TRACE(line);
        out.clear();
        Tokenizer tokenizer;
        EXPECT_EQ(tokenizer.tokenize(line), nullptr);
        EXPECT_EQ(out.find("hidden"), std::string::npos);
        EXPECT_EQ(out.find('+'), std::string::npos);
        // The whole output is compared, so the mask must also not repeat or reveal how many words
        // were hidden.
        EXPECT_EQ(out, invalidAt("********"));
    }
}

TEST_F(TokenizerTest, LineLongerThanAListIsRefused) {
    std::string line = "-AdpAllInfo -a0";
    // Gives 303 tokens, more than a uint8_t index can reach. The added words are all 1, so the
    // message names 1 wherever among them the refusal falls.
    for (int i = 0; i < 300; ++i) line += " 1";
    Tokenizer tokenizer;
    EXPECT_EQ(tokenizer.tokenize(line.c_str()), nullptr);
    EXPECT_EQ(out, invalidAt("1"));
}

// The destructors do the work here: one tokenizer never ran and the other was refused, so neither
// has a list to delete.
TEST_F(TokenizerTest, UnusedTokenizerDeletesNothing) {
    Tokenizer unused;
    Tokenizer failed;
    EXPECT_EQ(failed.tokenize("-Foo "), nullptr);
}

TEST(TokenValue, NumberTextIsSigned) {
    EXPECT_EQ(std::string(TokenValueInt(0).toString().c_str()), "0");
    // 2147483648 has just the top bit set, which makes it the smallest signed 32-bit number.
    EXPECT_EQ(std::string(TokenValueInt(2147483648u).toString().c_str()), "-2147483648");
    EXPECT_EQ(std::string(TokenValueInt(4294967295u).toString().c_str()), "-1");
}

TEST_F(TokenizerTest, MaskingHelpersHideSecretValues) {
    Tokenizer tokenizer;
    ArrayList<Token*>* tokens = tokenizer.tokenize(
        "-ChangeSecurityKey -OldSecurityKey old1 -SecurityKey new1 -Passphrase pw1 -KeyId k1 -a0 ");
    ASSERT_NE(tokens, nullptr);
    // The line is rebuilt from the tokens, so the minus signs are gone and a0 appears as two
    // words. The key id is not a secret and stays readable.
    EXPECT_EQ(std::string(maskedTokenLine(tokens).c_str()),
              "ChangeSecurityKey OldSecurityKey ******** SecurityKey ******** Passphrase ******** "
              "KeyId k1 a 0");
    EXPECT_FALSE(isSecretToken(tokens, 0));
    EXPECT_TRUE(isSecretToken(tokens, 2));
    // The list has 11 tokens; an index past its end gives empty text.
    EXPECT_EQ(std::string(maskedTokenText(tokens, 200).c_str()), "");
    // Works on the raw text: the option is found in any case, and the two blanks after it are
    // kept.
    EXPECT_EQ(std::string(maskedCommandLine("-CfgForeign -Import -securitykey  abc -a0 ").c_str()),
              "-CfgForeign -Import -securitykey  ******** -a0 ");
    // The option word counts without its minus too, and one at the end of the line has no value to
    // mask.
    EXPECT_EQ(std::string(maskedCommandLine("-x OLDPASSPHRASE p -Passphrase").c_str()),
              "-x OLDPASSPHRASE ******** -Passphrase");
    // The first word after the option is masked even though it starts with a minus; from the
    // second word on, a minus ends the secret, so -a0 stays.
    EXPECT_EQ(std::string(maskedCommandLine("-SecurityKey -two words -a0 x").c_str()),
              "-SecurityKey ******** ******** -a0 x");
}

}  // namespace
