// The settings file read and applied to the manufacturing defaults, and the
// verification file compared with the controller's records, without a
// command around them. The records come from the simulated firmware of a
// controller whose fields the cases set; the expected values are those the
// key table and the value forms name.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/AdapterSettings/AdpSettingsCldCp.h"
#include "CpMgmt/CmdPro/AdapterSettings/AdpSetVerifyCp.h"
#include "CpMgmt/CmdPro/AdapterSettings/MfgSettingsFile.h"
#include "core/ByteOrder.h"
#include "core/FileIOLibStdC.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/DcmdCbxDpPrvParams.h"
#include "raid/CbxListFormats.h"
#include "raid/RaidTestSupport.h"
#include "support/TestSupport.h"

namespace {

namespace mfg = cbxmfgdefaults;
using Block = std::vector<uint8_t>;
using Outcome = MfgSettingsFile::Outcome;

// Every event as one line of text, in the order met.
class Recorder : public MfgSettingsFile::Events {
public:
    // Invalid keys and OEM values get their line end here, while a difference label brings its
    // own. That is why the expected texts read "flushTime\n" although difference() appends
    // nothing.
    void invalidKey(const char* key) override { text += std::string("invalid ") + key + "\n"; }
    void oemName(const char* value) override { text += std::string("OEM =") + value + "\n"; }
    void difference(const char* label) override { text += label; }
    std::string text;
};

// The four bytes are read as little-endian, so the block must reach at least four bytes past
// kExtendedFlags.
uint32_t extended(const Block& b) { return getLe32(&b[mfg::kExtendedFlags]); }

// apply() and compare() drive the two file functions directly. apply() works on a block the caller
// owns and sends nothing to the controller; compare() fetches its records anew at every call, so a
// change to the model between two calls counts.
class MfgSettingsFileTest : public vxtest::RaidTest {
protected:
    // A controller with some extended flags set (terminal log, shield state,
    // SSD SMARTer), so that a change of one bit shows what it leaves.
    void startWith(const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        // The caller's change runs last and can override any value set here. The strip exponent
        // counts doublings of 512 bytes: 8 KiB is 2^4 of them, 256 KiB 2^9 and 1024 KiB 2^11.
        startPreset("default", [&](sim::ControllerModel& c) {
            c.mfgTerminalLogInFlash = true;
            c.mfgShieldState = true;
            c.mfgSsdSmarter = true;
            c.mfgBreakMirror = 1;
            c.mfgValidLength = 72;
            c.minStripKb = 8;     // exponent 4
            c.maxStripKb = 1024;  // exponent 11
            if (change) change(c);
        });
    }

    // Public and private commands differ just in the parameter class that carries them. A failed
    // command is recorded without ending the test, and the caller then gets whatever the
    // zero-filled block holds.
    Block read(uint32_t opcode, uint32_t length, bool privateCommand = false) {
        Block block(length, 0);
        uint32_t status = 0;
        if (privateCommand) {
            DcmdCbxDpPrvParams p(opcode, 0, 0, 0, block.data(), length, 0, 0);
            status = controller()->execute(&p);
        } else {
            DcmdCbxDpParams p(opcode, 0, 0, 0, block.data(), length, 0, 0);
            status = controller()->execute(&p);
        }
        EXPECT_EQ(status, 0u);
        return block;
    }

    // The content goes through a real file because applyFile() reads from an open handle. The
    // handle belongs to this helper, which closes it after the result is taken.
    MfgSettingsFile::Result apply(const std::string& content, Block& block,
                                  const MfgSettingsFile::Limits& limits, Recorder& events) {
        vxtest::writeFile(dir_.file("settings.txt"), content);
        FileIO* io = FileIOLibStdC::getInstance();
        FileHandle* file = io->open(dir_.file("settings.txt").c_str(), "r");
        EXPECT_NE(file, nullptr);
        const MfgSettingsFile::Result result =
            MfgSettingsFile::applyFile(io, file, limits, block.data(), events);
        io->close(file);
        return result;
    }

    uint32_t compare(const std::string& content, Recorder& events) {
        const Block mfgBlock = read(kDcmdCtrlGetMfgDefaults, mfg::kLength);
        const Block pci = read(kDcmdCtrlGetMfgPciData, cbxmfgpcidata::kLength);
        const Block oem = read(kDcmdCtrlGetOemInfo, cbxoeminfo::kLength, true);
        vxtest::writeFile(dir_.file("verify.txt"), content);
        FileIO* io = FileIOLibStdC::getInstance();
        FileHandle* file = io->open(dir_.file("verify.txt").c_str(), "r");
        EXPECT_NE(file, nullptr);
        // Starting from a failure value means that a compareFile() which left the outcome unset
        // would fail the check below.
        Outcome outcome = Outcome::ReadFailed;
        // The valid length comes from the block itself, so a test shortens it by changing the
        // controller's record, not by passing an argument.
        const uint32_t differences = MfgSettingsFile::compareFile(
            io, file, mfgBlock[mfg::kValidLength], mfgBlock.data(), pci.data(), oem.data(), events, &outcome);
        io->close(file);
        EXPECT_EQ(outcome, Outcome::Applied);
        return differences;
    }

    vxtest::ScopedTempDir dir_;
};

// One file with what it should report and do. The change is made to a copy of the block and
// describes the expected bytes; for a refused value it is not called, and refusedKey is checked
// instead.
struct ApplyCase {
    const char* name;
    std::string file;
    Outcome outcome;
    const char* refusedKey;  // for ValueRefused
    std::string events;
    // What the file changes in the block read from the controller.
    std::function<void(Block&)> change;
    // 72 makes the extended keys known. The cases with 64 and 0 take them away, and their lines
    // are then reported as invalid keys while reading goes on.
    uint8_t validLength = 72;
    bool biosExtended = false;
};

TEST_F(MfgSettingsFileTest, SettingsLinesChangeOnlyWhatTheyName) {
    startWith();
    // Read once and copied for each case, so no case sees the changes of an earlier one.
    const Block original = read(kDcmdCtrlGetMfgDefaults, mfg::kLength);
    ASSERT_EQ(original[mfg::kStripSizeExponent], 9) << "the preset's 256 KiB strip";
    // These characters fill the line buffer with room left for the terminating null. The first
    // piece has no '=' and is passed over like any line without a value; the rest of the text is
    // then read as a line of its own, "BACKGROUNDRATE=7".
    const std::string longKey(MfgSettingsFile::kLineBuffer - 1, 'X');
    // Stands for a file that leaves the block as it was, and fills the field for refused values.
    auto none = [](Block&) {};
    // Break mirror occupies bits 2 and 3 of the extended flags: 6 is cut to its low two bits, 2,
    // and shifted to 0x08. ENABLEPI is bit 5 and ENABLESHIELDSTATE bit 7, so the expected value
    // sets 0x20 and clears 0x80. The two huge numbers guard against wrapping: 4294967296 is 2^32
    // and would become 0 in 32 bits, and the long SAS group is 2^64 in hexadecimal and would
    // become 0 in 64. Range limits are tested on both sides, as with 29 and 30 for the spin-down
    // time.
    const ApplyCase cases[] = {
        {"comments, blanks and lines without a value", "# note\n\n   \nBACKGROUNDRATE=\nFLUSHTIME\n=7\n",
         Outcome::Applied, nullptr, "", none},
        {"keys in any case", "backgroundrate=50\n", Outcome::Applied, nullptr, "",
         [](Block& b) { b[mfg::kBackgroundRate] = 50; }},
        {"a blank before a key names no key", " BACKGROUNDRATE=50\nFLUSHTIME=9\n", Outcome::Applied, nullptr,
         "invalid  BACKGROUNDRATE\n", [](Block& b) { b[mfg::kFlushTime] = 9; }},
        {"comment after the value", "BACKGROUNDRATE=50 # fifty\n", Outcome::Applied, nullptr, "",
         [](Block& b) { b[mfg::kBackgroundRate] = 50; }},
        {"several '=' in a row", "BACKGROUNDRATE==50\n", Outcome::Applied, nullptr, "",
         [](Block& b) { b[mfg::kBackgroundRate] = 50; }},
        {"no digit reads as 0", "BACKGROUNDRATE=abc\n", Outcome::Applied, nullptr, "",
         [](Block& b) { b[mfg::kBackgroundRate] = 0; }},
        {"Windows line ends", "FLUSHTIME=9\r\nCACHEDIO=1\r\n", Outcome::Applied, nullptr, "",
         [](Block& b) {
             // The carriage return before the line feed must disturb neither the value nor the key
             // on the next line.
             b[mfg::kFlushTime] = 9;
             b[mfg::kCachedIo] = 1;
         }},
        {"the later line wins", "BACKGROUNDRATE=10\nBACKGROUNDRATE=20\n", Outcome::Applied, nullptr, "",
         [](Block& b) { b[mfg::kBackgroundRate] = 20; }},
        {"a long line reads on as the next line", longKey + "BACKGROUNDRATE=7\n", Outcome::Applied, nullptr,
         "", [](Block& b) { b[mfg::kBackgroundRate] = 7; }},
        {"any number stores its low byte", "PHYPOLARITY=258\nALLOWMIXINENCLOSURE=-1\n", Outcome::Applied,
         nullptr, "",
         [](Block& b) {
             // 258 is 0x102, so the low byte is 2. This key has no range, unlike BACKGROUNDRATE,
             // where 101 is refused.
             b[mfg::kPhyPolarity] = 2;
             // -1 has all bits set, which leaves 0xFF as its low byte.
             b[mfg::kAllowMixInEnclosure] = 0xFF;
         }},
        {"negative fails a range", "BACKGROUNDRATE=-1\n", Outcome::ValueRefused, "BACKGROUNDRATE", "", none},
        {"above a range", "BACKGROUNDRATE=101\n", Outcome::ValueRefused, "BACKGROUNDRATE", "", none},
        {"a number beyond 32 bits is not cut into range", "FLUSHTIME=4294967296\n", Outcome::ValueRefused,
         "FLUSHTIME", "", none},
        {"a refused value ends the reading", "flushtime=9\nbogus=1\nwriteback=3\nALSOBOGUS=1\n",
         Outcome::ValueRefused, "WRITEBACK", "invalid BOGUS\n", none},
        {"alarm byte as written", "ALARMDISABLE=1\n", Outcome::Applied, nullptr, "",
         [](Block& b) { b[mfg::kAlarmEnable] = 1; }},
        {"OEM is shown and not stored", "OEM=8\nSUBVENDORID=0x1234\nSUBOEM=zz\n", Outcome::Applied, nullptr,
         "OEM =8\n", none},
        {"spin-down time 0 leaves it", "SPINDOWNTIME=0\n", Outcome::Applied, nullptr, "", none},
        {"spin-down time 30", "SPINDOWNTIME=30\n", Outcome::Applied, nullptr, "",
         [](Block& b) { putLe16(&b[mfg::kDefaultSpinDownTime], 30); }},
        {"spin-down time 65535", "SPINDOWNTIME=65535\n", Outcome::Applied, nullptr, "",
         [](Block& b) { putLe16(&b[mfg::kDefaultSpinDownTime], 65535); }},
        {"spin-down time 29", "SPINDOWNTIME=29\n", Outcome::ValueRefused, "SPINDOWNTIME", "", none},
        {"spin-down time 65536", "SPINDOWNTIME=65536\n", Outcome::ValueRefused, "SPINDOWNTIME", "", none},
        {"ZCR 0, 1, 16 and 31", "ZCRCONFIG=0\nZCRCONFIG=1\nZCRCONFIG=16\nZCRCONFIG=31\n", Outcome::Applied,
         nullptr, "", [](Block& b) { b[mfg::kZcrConfig] = 31; }},
        {"ZCR 2", "ZCRCONFIG=2\n", Outcome::ValueRefused, "ZCRCONFIG", "", none},
        {"ZCR 32", "ZCRCONFIG=32\n", Outcome::ValueRefused, "ZCRCONFIG", "", none},
        {"BIOS stop on error 2 without the capability", "BIOSCONTINUEONERROR=2\n", Outcome::ValueRefused,
         "BIOSCONTINUEONERROR", "", none},
        {"BIOS stop on error 2 with it", "BIOSCONTINUEONERROR=2\n", Outcome::Applied, nullptr, "",
         [](Block& b) { b[mfg::kBiosContinueOnError] = 2; }, 72, true},
        {"strip size within the controller's", "STRIPESIZE=4\nSTRIPESIZE=11\n", Outcome::Applied, nullptr, "",
         [](Block& b) { b[mfg::kStripSizeExponent] = 11; }},
        {"strip size below it", "STRIPESIZE=3\n", Outcome::ValueRefused, "STRIPESIZE", "", none},
        {"strip size above it", "STRIPESIZE=12\n", Outcome::ValueRefused, "STRIPESIZE", "", none},
        {"break mirror takes two bits", "BREAKMIRRORRAIDSUPPORT=6\n", Outcome::Applied, nullptr, "",
         [](Block& b) { putLe32(&b[mfg::kExtendedFlags], (extended(b) & ~0x0Cu) | 0x08u); }},
        {"flag bits set and clear only themselves", "ENABLEPI=1\nENABLESHIELDSTATE=0\n", Outcome::Applied,
         nullptr, "",
         [](Block& b) { putLe32(&b[mfg::kExtendedFlags], (extended(b) | 1u << 5) & ~(1u << 7)); }},
        {"a flag takes 0 or 1", "ENABLEPI=2\n", Outcome::ValueRefused, "ENABLEPI", "", none},
        {"extended keys need a long block", "TTYLOGINFLASH=0\nSMARTERENABLED=1\n", Outcome::Applied, nullptr,
         "invalid TTYLOGINFLASH\n",
         [](Block& b) { putLe32(&b[mfg::kExtendedFlags], extended(b) | 1u << 14); }, 64},
        {"a valid length of 0 counts as 64", "ENABLEEMERGENCYSPARE=1\n", Outcome::Applied, nullptr,
         "invalid ENABLEEMERGENCYSPARE\n", none, 0},
        {"extended keys with a long block", "TTYLOGINFLASH=0\n", Outcome::Applied, nullptr, "",
         [](Block& b) { putLe32(&b[mfg::kExtendedFlags], extended(b) & ~1u); }},
        {"a SAS address", "SASADDRESS=50:06:05:b0:00:d1:5e:80\n", Outcome::Applied, nullptr, "",
         [](Block& b) { putLe64(&b[mfg::kSasAddress], 0x500605B000D15E80ull); }},
        {"a short SAS address", "SASADDRESS=50:06\n", Outcome::Applied, nullptr, "",
         [](Block& b) { putLe64(&b[mfg::kSasAddress], 0x5006000000000000ull); }},
        {"colons only", "SASADDRESS=:::\n", Outcome::Applied, nullptr, "",
         [](Block& b) { putLe64(&b[mfg::kSasAddress], 0); }},
        {"a SAS byte above 0xFF", "SASADDRESS=50:100\n", Outcome::ValueRefused, "SASADDRESS", "", none},
        {"a SAS byte far above 0xFF is not wrapped to 0", "SASADDRESS=50:10000000000000000\n",
         Outcome::ValueRefused, "SASADDRESS", "", none},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Block block = original;
        // The length byte in the block and the one in the limits are kept equal. The expected copy
        // is taken after this write; otherwise the cases with 64 and 0 would differ in this very
        // byte.
        block[mfg::kValidLength] = c.validLength;
        Block expected = block;
        MfgSettingsFile::Limits limits;
        limits.validLength = c.validLength;
        // 4 and 11 are the exponents of the 8 KiB and 1024 KiB that startWith() gives the
        // controller. Both ends are accepted, 3 and 12 are refused.
        limits.minStripSizeExponent = 4;
        limits.maxStripSizeExponent = 11;
        limits.biosContinueOnErrorExtended = c.biosExtended;
        Recorder events;
        const MfgSettingsFile::Result result = apply(c.file, block, limits, events);
        EXPECT_EQ(result.outcome, c.outcome);
        // For a refused value this also shows where reading stopped: BOGUS stands before the bad
        // WRITEBACK line and is reported, ALSOBOGUS stands after it and is not.
        EXPECT_EQ(events.text, c.events);
        // The block is not compared after a refusal, so these cases say nothing about lines
        // already applied to it.
        if (c.outcome == Outcome::ValueRefused) {
            EXPECT_EQ(result.key, c.refusedKey);
            continue;  // nothing of it is sent
        }
        c.change(expected);
        // Comparing whole blocks catches a write to a neighbouring byte or flag as well as a
        // missing one.
        EXPECT_EQ(block, expected);
    }
}

TEST(MfgSettingsFileForms, SasAddressIsCutBeforeItIsSplit) {
    // 31 characters reach into the seventh group's "0x": the seventh reads
    // as 0 and the eighth is lost.
    uint64_t address = 1;
    // Each group takes five characters with its colon, so six groups use 30 and the 31st is the
    // "0" of "0x5e". The address starts at 1 so that a low bit left over from before would show.
    EXPECT_EQ(AdpSettingsCldCp::parseSasAddress("0x50:0x06:0x05:0xb0:0x00:0xd1:0x5e:0x80", &address), 0u);
    EXPECT_EQ(address, 0x500605B000D10000ull);
    // Past the eighth group the bytes start again at the top, ORed in.
    EXPECT_EQ(AdpSettingsCldCp::parseSasAddress("1:2:3:4:5:6:7:8:10:20", &address), 0u);
    // The ninth group, 0x10, is ORed onto the first byte, 0x01, giving 0x11; the tenth, 0x20, onto
    // 0x02, giving 0x22.
    EXPECT_EQ(address, 0x1122030405060708ull);

    // A writable array, since both functions change the text in place.
    char text[] = "  key \t\r\n";
    AdpSettingsCldCp::trimTrailing(text);
    EXPECT_STREQ(text, "  key");
    // The text is already cut at its end, so this call shows the removal of leading blanks.
    AdpSetVerifyCp::trim(text);
    EXPECT_STREQ(text, "key");
}

TEST_F(MfgSettingsFileTest, VerificationNamesEveryDifferingLine) {
    startWith([](sim::ControllerModel& c) {
        // Polarity 0 is what makes the value 256 telling: cut to a byte it would be 0 and count as
        // equal.
        c.mfgPhyPolarity = 0;
        c.mfgBackgroundRate = 30;
        c.mfgFlushTime = 4;
        // Identities are read as hexadecimal with or without "0x". 0x51000 keeps 0x1000 in its low
        // 16 bits and is equal, while 1001 is 0x1001 and differs.
        c.subVendorId = 0x1000;
        c.vendorId = 0x1000;
        c.oemId = 8;
        c.oemMaxDisks = 32;
    });
    // The printed text holds invalid keys and differing labels alike, but the count covers the
    // differences alone: an unknown key adds a line and leaves the number as it was.
    struct Case {
        const char* name;
        std::string file;
        std::string printed;
        uint32_t differences;
        uint8_t validLength = 72;
    };
    // A key repeated in the file is compared at each of its lines, so FLUSHTIME=5 and FLUSHTIME=6
    // against 4 give two labels and count twice. The OEM matches by number or by name. In the flag
    // case the shield state is on in the controller and 0 in the file, which is the one
    // difference; the other three lines agree with what startWith() sets.
    const Case cases[] = {
        {"nothing but comments", "# only a note\n\n", "", 0},
        {"equal values", "BACKGROUNDRATE=30\nFLUSHTIME=4\nMAXDISKS=32\nOEM=8\nOEM=LUMBRIX\n", "", 0},
        {"blanks around key and value", "   BACKGROUNDRATE = 30  \n\tflushtime=4\n", "", 0},
        {"each differing line once, in file order", "FLUSHTIME=5\nBACKGROUNDRATE=30\nFLUSHTIME=6\nOEM=2\n",
         "flushTime\nflushTime\nOEM\n", 3},
        {"no cut to a byte", "PHYPOLARITY=256\n", "phyPolarity\n", 1},
        {"no digit compares as 0", "BACKGROUNDRATE=abc\n", "backGroundRate\n", 1},
        {"hexadecimal identities by their low 16 bits",
         "SUBVENDORID=0x1000\nSUBVENDORID=1000\nSUBVENDORID=0x51000\nVENDORID=1001\n", "VendorId\n", 1},
        {"extended flags and the break-mirror bits",
         "TTYLOGINFLASH=1\nENABLESHIELDSTATE=0\n"
         "BREAKMIRRORRAIDSUPPORT=1\nSSDSMARTERENABLED=1\n",
         "enableShieldState\n", 1},
        {"ignored keys",
         "SASADDRESS=zz\nSUBOEM=1\nSERIALNUMBER=x\nMFGDATE=1\nCONTROLLERTYPE=9\nBATTERYFRU=q\n"
         "REVISIONNUMBER=3\nREWORKDATE=4\n",
         "", 0},
        {"unknown keys alone differ in nothing", "NOSUCHKEY=1\n", "invalid NOSUCHKEY\n", 0},
        {"extended keys need a long block", "TTYLOGINFLASH=0\nFLUSHTIME=5\n",
         "invalid TTYLOGINFLASH\nflushTime\n", 1, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before compare(), which reads the block with this length from the controller.
        // With 64 the TTYLOGINFLASH line is invalid and not a difference, so FLUSHTIME alone is
        // counted.
        model().mfgValidLength = c.validLength;
        Recorder events;
        EXPECT_EQ(compare(c.file, events), c.differences);
        EXPECT_EQ(events.text, c.printed);
    }
}

}  // namespace
