/*
 * Checks the three opcode tables that give each command its data length and flags. The listings
 * below restate the tables row by row, and expectTableMatches compares them in order. The later
 * tests ask for lengths and flags as a caller would, including for unlisted opcodes, and then
 * build whole frames and hold them against the rules of the simulated firmware and driver. A
 * change to a table row therefore has to be made in the listing too, and may also need to agree
 * with the simulator.
 */
#include "ctrl/CbxOpcodeTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/DcmdCbxDpPrvParams.h"
#include "ctrl/DriverCbxDPParams.h"
#include "sim/firmware/SimFrameRules.h"

namespace {

// Every row as "opcode length flags"; L is the caller's length, L/N the
// caller's length or N when it is 0.
const char kDcmdRows[] = R"(
        0x01010000 2048 0x17  0x01020100 64 0x17  0x01020200 64 0x0F
        0x01030100 1 0x17  0x01030200 0 0x07  0x01030300 0 0x07
        0x01030400 0 0x07  0x01030500 0 0x07  0x01040100 20 0x17
        0x01040200 0 0x07  0x01040300 L/20 0x17  0x01040400 4 0x17
        0x01040500 256 0x17  0x01050000 0 0x07  0x01070100 16 0x17
        0x01070200 208 0x17  0x01070300 208 0x0F  0x01070400 0 0x07
        0x01070500 0 0x07  0x01070600 0 0x07  0x01080101 8 0x17
        0x01080102 8 0x0F  0x01080201 4 0x17  0x01080202 4 0x0F
        0x01090100 0 0x07  0x01090200 L/1024 0x17  0x010A0100 1 0x17
        0x010A0200 0 0x07  0x010A0300 0 0x07  0x010A0400 0 0x07
        0x010B0100 L/1024 0x17  0x010C0100 64 0x17  0x010C0200 64 0x0F
        0x010C0300 1032 0x17  0x010C0400 4 0x0F  0x010D0000 0 0x07
        0x010E0100 8 0x17  0x010E0103 0 0x0F  0x010E0201 72 0x17
        0x010E0202 72 0x0F  0x010E0203 72 0x17  0x010E0204 0 0x07
        0x010E0301 32 0x17  0x010E0302 32 0x17  0x010E0384 L 0x17
        0x010E0385 L 0x0F  0x010E8481 24 0x17  0x010EE100 L 0x17
        0x010EE101 L 0x0F  0x010F0100 0 0x07  0x010F0200 L 0x0F
        0x010F0300 0 0x07  0x010F0400 0 0x07  0x01101000 0 0x07
        0x01120100 204800 0x07  0x01120200 0 0x07  0x01130200 40 0x0F
        0x01140100 16 0x17  0x01140200 168 0x17  0x01140300 168 0x0F
        0x01150100 364 0x0F  0x01150200 256 0x17  0x01150301 256 0x17
        0x01150302 256 0x0F  0x01150500 104 0x0F  0x01150700 104 0x0F
        0x01150800 104 0x0F  0x01150900 0 0x07  0x01170100 0 0x07
        0x01170200 L 0x17  0x01180100 65535 0x07  0x01180200 L/4 0x17
        0x01180300 L/40 0x17  0x01190000 0 0x07  0x02010000 L/32 0x17
        0x02010100 L/32 0x17  0x02020000 512 0x17  0x02030100 0 0x07
        0x02040100 0 0x07  0x02040200 0 0x07  0x02050100 0 0x07
        0x02050200 0 0x07  0x02060000 32 0x17  0x02070100 0 0x07
        0x02070200 0 0x07  0x02080100 0 0x07  0x02080200 0 0x07
        0x02090100 0 0x07  0x02090200 0 0x07  0x020A0000 4 0x17
        0x020B0100 0 0x07  0x020B0200 0 0x07  0x020C0100 0 0x07
        0x020C0300 0 0x07  0x020D0100 L/32 0x17  0x020D0200 L/32 0x1F
        0x020E0100 0 0x07  0x020E0200 0 0x07  0x020F0100 0 0x0F
        0x020F0200 0 0x07  0x03010000 1032 0x17  0x03010100 L/12 0x17
        0x03020000 384 0x17  0x03030000 32 0x17  0x03040000 32 0x0F
        0x03040010 0 0x07  0x03050100 0 0x07  0x03050200 0 0x07
        0x03060100 0 0x07  0x03060200 0 0x07  0x03070100 136 0x0F
        0x03070200 136 0x17  0x03080000 36 0x17  0x03090000 0 0x07
        0x030A0100 0 0x07  0x030A0200 0 0x07  0x030B0000 4 0x17
        0x030C0000 0 0x07  0x030D0000 8 0x17  0x030D0100 0 0x07
        0x030E0000 0 0x07  0x030E0100 L/32 0x17  0x030E0200 L/2056 0x17
        0x030F0100 L/16 0x0F  0x030F0200 0 0x07  0x030F0300 L/72 0x1F
        0x030F0400 L/8 0x0F  0x030F0500 L/72 0x0F  0x030F0600 L/8 0x0F
        0x030F0700 L/8 0x0F  0x030F0800 L/288 0x17  0x030F0900 L/144 0x17
        0x030F0A00 L/152 0x17  0x030F0B00 L/12 0x17  0x030F0C00 L/40 0x17
        0x030F0D00 0 0x07  0x03100100 L/12 0x0F  0x03100200 L/12 0x17
        0x03110100 0 0x07  0x03110200 L/616 0x17  0x03110300 0 0x07
        0x03120100 0 0x07  0x03120200 0 0x07  0x03130100 0 0x0F
        0x03130200 0 0x07  0x03140100 0 0x07  0x04010000 L/616 0x17
        0x04020000 L/616 0x0F  0x04030000 0 0x07  0x04040000 40 0x0F
        0x04050000 0 0x07  0x04060000 L/288 0x0F  0x04060100 196 0x17
        0x04060200 L/616 0x17  0x04060300 L/616 0x17  0x04060400 0 0x07
        0x04060500 0 0x07  0x04070000 4 0x17  0x05010000 64 0x17
        0x05020000 48 0x17  0x05030000 64 0x17  0x05040000 0 0x07
        0x05050100 32 0x17  0x05050200 32 0x0F  0x05060100 0 0x07
        0x05060200 0 0x07  0x05070100 L/12 0x17  0x07010000 264 0x17
        0x07020100 5 0x17  0x07020200 5 0x0F  0x07030000 168 0x17
        0x07040000 L/32 0x1F  0x07050000 0 0x0F  0x09010000 4616 0x17
        0x09020000 0 0x07  0x0A010000 16 0x17  0x0A020000 L/96 0x17
        0x0A030000 0 0x07
)";

// Same format as above. Some opcodes appear in both listings with other flags, for example
// 0x010E8481 with 0x17 there and 0x11 here, so the result depends on which table is asked.
const char kPrivateRows[] = R"(
        0x010DE100 0 0x01  0x010E0182 8 0x09  0x010E0382 32 0x09  0x010E0383 32 0x09
        0x010E0482 L 0x09  0x010E8481 24 0x11  0x010E8482 24 0x09  0x010E8483 24 0x11
        0x010EE100 L 0x11  0x010EE101 L 0x09  0x0305E100 0 0x01
)";

// Every length here is fixed, so the caller's length has no effect on a listed driver opcode.
const char kDriverRows[] = R"(
        0xF0010100 112 0x17  0xF0010200 112 0x17  0xF0010300 1536 0x17  0xF0020100 0 0x17
        0xF0020200 4 0x07  0xF0020300 4 0x17  0xF0040200 64 0x07
)";

// Checks every row of `table` against the listing, and that the table is
// sorted (lookups rely on it).
void expectTableMatches(const CbxOpcodeTable& table, const char* listing, size_t rows) {
    // Reads three words per row, separated by any white space, so the line layout of a listing is
    // free but a missing word would shift all the rows after it.
    std::istringstream in(listing);
    std::string op, len, flags;
    size_t n = 0;
    while (in >> op >> len >> flags) {
        SCOPED_TRACE(op);
        // Stops before row(n) would read past a table that is shorter than its listing.
        ASSERT_LT(n, table.size());
        const CbxOpcodeEntry& row = table.row(n);
        // Base 16 makes stoul accept the 0x prefix.
        EXPECT_EQ(row.opcode, std::stoul(op, nullptr, 16));
        EXPECT_EQ(row.flags, std::stoul(flags, nullptr, 16));
        // A plain L row has no length of its own to compare, because the caller's value is used
        // even when it is 0.
        if (len == "L") {
            EXPECT_EQ(row.rule, LengthRule::Given);
        } else if (len.rfind("L/", 0) == 0) {
            EXPECT_EQ(row.rule, LengthRule::GivenOr);
            // Skips the "L/": "L/2056" gives 2056, the length used when the caller passes 0.
            EXPECT_EQ(row.length, std::stoul(len.substr(2)));
        } else {
            EXPECT_EQ(row.rule, LengthRule::Fixed);
            EXPECT_EQ(row.length, std::stoul(len));
        }
        if (n > 0) {
            // Strictly less, so a repeated opcode fails as well as one out of order.
            EXPECT_LT(table.row(n - 1).opcode, row.opcode);
        }
        ++n;
    }
    // The two checks catch different slips: n shows a row lost from the listing, size() a table
    // row that the listing does not have.
    EXPECT_EQ(n, rows);
    EXPECT_EQ(table.size(), rows);
}

TEST(CbxOpcodeTable, EveryRowOfTheThreeTables) {
    {
        // The block ends this trace, so a failure in the next table is not reported under this
        // name.
        SCOPED_TRACE("dcmd");
        expectTableMatches(CbxOpcodeTable::dcmd(), kDcmdRows, 178);
    }
    {
        SCOPED_TRACE("private");
        expectTableMatches(CbxOpcodeTable::priv(), kPrivateRows, 11);
    }
    {
        SCOPED_TRACE("driver");
        expectTableMatches(CbxOpcodeTable::driver(), kDriverRows, 7);
    }
}

TEST(CbxOpcodeTable, LengthAndFlagsFromTheRowOrTheDefault) {
    // `given` is the caller's length; `length` and `flags` are what the table should answer for
    // it.
    struct Case {
        const CbxOpcodeTable& table;
        uint32_t opcode;
        uint32_t given;
        uint32_t length;
        uint16_t flags;
    };
    // Both values fall between listed opcodes, 0x010E0101 between 0x010E0100 and 0x010E0103, so a
    // lookup that settles on a neighbouring row would be noticed. An unlisted opcode gets length
    // 0xFFFF whatever the caller passes, with default flags that differ by table: 0x17 for dcmd,
    // 0x11 for private and 0x07 for driver.
    constexpr uint32_t kUnlistedDcmd = 0x010E0101;
    constexpr uint32_t kUnlistedDriver = 0xF0030000;
    const Case cases[] = {
        {CbxOpcodeTable::dcmd(), kDcmdPdGetInfo, 4096, 512, 0x17},    // fixed ignores the caller
        {CbxOpcodeTable::dcmd(), kDcmdCtrlReadGasGauge, 0, 0, 0x17},  // L keeps 0
        {CbxOpcodeTable::dcmd(), kDcmdPdGetList, 0, 32, 0x17},        // L or N: 0 gives N
        {CbxOpcodeTable::dcmd(), kDcmdPdGetList, 600, 600, 0x17},
        {CbxOpcodeTable::dcmd(), kDcmdCtrlGetMfgPciData, 0, 8, 0x17},
        {CbxOpcodeTable::dcmd(), kUnlistedDcmd, 8, 0xFFFF, 0x17},
        {CbxOpcodeTable::priv(), kDcmdCtrlGetOemInfo, 0, 24, 0x11},
        {CbxOpcodeTable::priv(), kDcmdCtrlGetProperties, 64, 0xFFFF, 0x11},  // not listed
        {CbxOpcodeTable::driver(), kDriverGetPciInfo, 0, 112, 0x17},
        {CbxOpcodeTable::driver(), kUnlistedDriver, 0, 0xFFFF, 0x07},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.opcode << " given " << c.given);
        EXPECT_EQ(c.table.dataLength(c.opcode, c.given), c.length);
        EXPECT_EQ(c.table.flags(c.opcode), c.flags);
    }
}

// The simulated firmware and driver keep their own idea of what each opcode
// they answer carries; a frame built from a wrong row here is caught there.
TEST(CbxOpcodeTable, FramesFitWhatTheSimulatedReceiverExpects) {
    // Selects both the class that builds the frame and the side that judges it. Dcmd and Private
    // frames use different tables but answer to the same firmware rules; Driver frames have rules
    // of their own.
    enum class Kind { Dcmd, Private, Driver };
    struct Case {
        uint32_t opcode;
        Kind kind;
        uint32_t given;  // the caller's length
    };
    // kDcmdPdGetList is listed twice to cover both sides of its length rule: 0 becomes 32, while
    // 600 is kept.
    const Case cases[] = {
        {kDcmdCtrlGetInfo, Kind::Dcmd, 0},         {kDcmdCtrlGetProperties, Kind::Dcmd, 0},
        {kDcmdCtrlSetProperties, Kind::Dcmd, 0},   {kDcmdCtrlEnableAlarm, Kind::Dcmd, 0},
        {kDcmdCtrlGetEventLogInfo, Kind::Dcmd, 0}, {kDcmdCtrlGetOemInfo, Kind::Private, 0},
        {kPrvCtrlMfgOp0382, Kind::Private, 0},     {kDcmdPdGetList, Kind::Dcmd, 0},
        {kDcmdPdGetList, Kind::Dcmd, 600},         {kDcmdPdQueryList, Kind::Dcmd, 0},
        {kDriverGetInfo, Kind::Driver, 0},         {kDriverGetPciInfo, Kind::Driver, 0},
        {kDriverInfoOp0300, Kind::Driver, 0},
    };
    // One buffer serves all the cases, since its contents are not checked.
    std::vector<uint8_t> buffer(2048);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.opcode << " given " << c.given);
        // The three parameter classes are held through their common base, so the frame is read in
        // the same way for each.
        std::unique_ptr<CbxDpParams> p;
        const sim::FwFrameRule* rule = nullptr;
        switch (c.kind) {
            case Kind::Dcmd:
                // Only the opcode, the buffer and the caller's length vary in what is passed; the
                // frame's own length and flags have to come from the table behind the class.
                p = std::make_unique<DcmdCbxDpParams>(c.opcode, 0, 0, 0, buffer.data(), c.given, 0, 0);
                rule = sim::SimFrameRules::firmware(c.opcode);
                break;
            case Kind::Private:
                p = std::make_unique<DcmdCbxDpPrvParams>(c.opcode, 0, 0, 0, buffer.data(), c.given, 0, 0);
                rule = sim::SimFrameRules::firmware(c.opcode);
                break;
            case Kind::Driver:
                p = std::make_unique<DriverCbxDPParams>(c.opcode, 0, 0, 0, buffer.data(), c.given, 0, 0);
                rule = sim::SimFrameRules::driver(c.opcode);
                break;
        }
        // An opcode that the simulator has no rule for ends the test here, before the pointer is
        // used below.
        ASSERT_NE(rule, nullptr);
        const uint8_t* f = p->getFrame()->getFrame();
        // Reads the 32-bit field at offset 20 and the 16-bit field at offset 16 back from the raw
        // frame, so the check covers the bytes that would be sent and not just the table's answer.
        // Both are little-endian, as the frame setters store them.
        EXPECT_TRUE(sim::SimFrameRules::fits(*rule, getLe32(f + 20), getLe16(f + 16)));
    }
}

}  // namespace
