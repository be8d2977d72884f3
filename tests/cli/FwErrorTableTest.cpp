/*
 * Guards the two parallel firmware error tables, which hold the same codes in the same order with
 * different wording. One test fixes the code sequence, one derives the alternate texts from the
 * first table by rule, and one compares chosen texts and absent codes through
 * fwErrorDescription(). A changed text therefore has to be changed in both tables, or be listed as
 * an exception.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/FwErrorTable.h"

namespace {

TEST(FwErrorTable, CodesInTableOrder) {
    std::vector<uint32_t> expected;
    // The order is not numeric: 0xFF stands between 0x58 and 0x59, and 0x5A to 0x5E are absent.
    // That makes 88 + 1 + 1 + 10 = 100 rows.
    for (uint32_t c = 0x01; c <= 0x58; ++c) expected.push_back(c);
    expected.push_back(0xFF);
    expected.push_back(0x59);
    for (uint32_t c = 0x5F; c <= 0x68; ++c) expected.push_back(c);
    // Must stop the test on a mismatch, because the loop indexes expected by table row.
    ASSERT_EQ(expected.size(), kFwErrorRows);
    for (size_t i = 0; i < kFwErrorRows; ++i) {
        EXPECT_EQ(fwErrorTexts[i].code, expected[i]) << i;
        EXPECT_EQ(fwErrorTextsAlt[i].code, expected[i]) << i;
        EXPECT_EQ(fwErrorTexts[i].reserved, 0u);
    }
}

// Re-derives the alternate wording from the first and compares every row,
// so a slip in either table shows up.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement is not scanned again. The
    // search text must not be empty, or the loop would not end.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

TEST(FwErrorTable, AlternateWordingFollowsTheRule) {
    // Rows whose alternate text does not follow from the first one. For 0x53 the rule would widen
    // four blanks to five, but the alternate row has three.
    const std::map<uint32_t, std::string> exceptions = {
        {0x2D,
         "\n  The requested operation could not be completed as device is busy or unexpected error occurred.   \n"},
        {0x34, "\n    \n"},
        {0x3C, "\n    \n"},
        {0x40, "\n    \n"},
        {0x53, "\n   \n"},
        {0x55, "\n  The requested power state update operation is in progress.   \n"},
        {0x56,
         "\n  The requested operation cannot be performed because another power state update operation is in progress.   \n"},
    };
    for (size_t i = 0; i < kFwErrorRows; ++i) {
        uint32_t code = fwErrorTexts[i].code;
        std::string text = fwErrorTexts[i].text;
        std::string expected;
        // These codes read the same in both tables, so neither the indent nor the terms change.
        if (code >= 0x5F && code <= 0x68) {
            expected = text;
        } else if (exceptions.count(code)) {
            expected = exceptions.at(code);
        } else {
            // The leading blank becomes two and the rest stays: the three blanks of 0x29 become
            // four.
            expected = text.rfind("\n ", 0) == 0 ? "\n  " + text.substr(2) : text;
            expected = replaceAll(expected, "physical disk", "physical drive");
            expected = replaceAll(expected, "virtual disk", "virtual drive");
            expected = replaceAll(expected, "disk group", "drive group");
            // The replacement is case-sensitive, so the word at the start of a sentence needs its
            // own line.
            expected = replaceAll(expected, "passphrase", "security key");
            expected = replaceAll(expected, "Passphrase", "Security key");
        }
        EXPECT_EQ(fwErrorTextsAlt[i].text, expected) << std::hex << code;
    }
}

TEST(FwErrorTable, SampleTextsByteForByte) {
    struct Case {
        uint32_t code;
        bool alt;
        const char* text;
    };
    const Case cases[] = {
        {0x0C, false,
         "\n The requested command cannot be completed, as the specified device does not exist.  \n"},
        {0x0C, true,
         "\n  The requested command cannot be completed, as the specified device does not exist.  \n"},
        {0x0A, true,
         "\n  Unable to add a physical drive to the drive group, as a physical drive exists in the specified position in the drive group.  \n"},
        {0x43, true,
         "\n  The requested command cannot be completed as the controller already has a security key.  \n"},
        {0x48, true, "\n  Security key is not valid, authentication failed.  \n"},
        {0x29, false, "\n   \n"},
        {0x29, true, "\n    \n"},
        {0x34, false, "\n  \n"},
        {0x53, false, "\n    \n"},
        {0x4E, false,
         "\n The physical disk\x92"
         "s security properties are not valid for the requested operation.  \n"},
        {0x4E, true,
         "\n  The physical drive\x92"
         "s security properties are not valid for the requested operation.  \n"},
        {0x58, true, "\n  There are no physical drive(s) available to execute a patrol read operation.  \n"},
        {0xFF, false, "\n Invalid error status.  \n"},
        {0x60, true, "\n  IO metrics are not being collected. \n "},
        {0x68, false, "\n Flash image is not supported \n"},
    };
    for (const auto& c : cases) {
        const char* text = fwErrorDescription(c.code, c.alt);
        ASSERT_NE(text, nullptr) << std::hex << c.code;
        EXPECT_STREQ(text, c.text) << std::hex << c.code << " alt " << c.alt;
    }
    // These codes lie before, between and behind the rows. 0x1FF would find the 0xFF row if the
    // code were cut to a byte.
    for (uint32_t missing : {0u, 0x5Au, 0x5Eu, 0x69u, 0x70u, 0x1FFu})
        EXPECT_EQ(fwErrorDescription(missing, false), nullptr) << missing;
}

}  // namespace
