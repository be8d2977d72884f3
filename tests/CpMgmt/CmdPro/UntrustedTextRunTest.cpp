// Text that the firmware or a file supplies reaches the console with every
// byte that does not print shown as \xHH, as real runs of the tool show it: a
// virtual drive's name in its information, a settings file's unknown key.
// Printable text, blanks and backslashes included, prints byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sim/model/SimPresets.h"
#include "sim/model/SimState.h"
#include "sim/model/SimStateFile.h"
#include "support/TestSupport.h"

namespace {

struct ShownText {
    const char* what;
    std::string raw;    // as the firmware holds it or the file has it
    std::string shown;  // as the console must show it
};

// Keys are upper-cased as they are read, so the table holds no lower case.
const ShownText kShownTexts[] = {
    {"printable", "VD-1_OK 2", "VD-1_OK 2"},
    {"backslash and tilde", "A\\B~", "A\\B~"},
    {"0xFF",
     "A\xFF"
     "B",
     "A\\xFFB"},
    {"escape sequence", "\x1B[2J", "\\x1B[2J"},
    {"tab", "T\tAB", "T\\x09AB"},
    {"delete and high bytes", "X\x7F\x80", "X\\x7F\\x80"},
};

class UntrustedTextRun : public vxtest::TempDirTest {
protected:
    void SetUp() override { env_["VXSIM_STATE"] = dir_.file("host.state"); }

    void saveDefault(int oemId) {
        sim::HostState s;
        ASSERT_TRUE(sim::SimPresets::build("default", s));
        s.controllers.at(0).oemId = static_cast<uint8_t>(oemId);
        std::string error;
        ASSERT_TRUE(sim::SimStateFile::save(dir_.file("host.state"), s, error)) << error;
    }

    // The text after `label` up to the end of its line; "<missing>" without one.
    static std::string after(const std::string& out, const std::string& label) {
        const size_t at = out.find(label);
        if (at == std::string::npos) return "<missing>";
        const size_t from = at + label.size();
        return out.substr(from, out.find('\n', from) - from);
    }

    std::map<std::string, std::string> env_;
};

TEST_F(UntrustedTextRun, VirtualDriveNameShowsUnprintableBytesEscaped) {
    saveDefault(0);
    for (const ShownText& c : kShownTexts) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(vxtest::runSim({"set", "vd", "0", "name=" + c.raw}, env_).status, 0);
        const auto run = vxtest::runTool({"-LDInfo", "-L0", "-a0"}, "", env_);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(after(run.out, "Name                :"), c.shown);
    }
}

TEST_F(UntrustedTextRun, SettingsFileKeyShowsUnprintableBytesEscaped) {
    saveDefault(8);
    for (const ShownText& c : kShownTexts) {
        SCOPED_TRACE(c.what);
        vxtest::writeFile("keys.txt", c.raw + "=1\n");
        const auto run = vxtest::runTool({"-AdpSettings", "-Read", "-f", "keys.txt", "-a0"}, "", env_);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(after(run.out, "\nInvalid Key: "), c.shown);
    }
}

}  // namespace
