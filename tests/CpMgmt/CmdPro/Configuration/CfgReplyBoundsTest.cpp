// Configuration images whose values lie outside what the firmware ever
// sends (found by fuzz/fuzz_fwreply): the reports that show them end as
// usual, whatever the value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/CbxListFormats.h"
#include "sim/SimHost.h"
#include "sim/firmware/SimFirmware.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

uint8_t g_stripExponent = 0;

// The built-in configuration image with every virtual drive's strip
// exponent replaced.
uint8_t imageWithStripExponent(sim::FwRequest& request) {
    const uint8_t status = sim::SimFirmware::builtIn(kDcmdCfgRead)(request);
    if (status != sim::kFwOk || request.length < cbxcfg::kHeaderSize) return status;
    const uint32_t lds = getLe16(request.data + cbxcfg::kLdCount);
    for (uint32_t i = 0; i < lds; ++i) {
        uint8_t* ld = cbxcfg::ldRecord(request.data, i);
        if (ld + cbxcfg::kLdSize > request.data + request.length) break;
        ld[cbxldrec::kStripeExponent] = g_stripExponent;
    }
    return status;
}

class CfgReplyBounds : public vxtest::InProcessToolRunTest {};

TEST_F(CfgReplyBounds, AStripExponentPastAnySizeStillShows) {
    for (uint8_t exponent : {uint8_t{65}, uint8_t{254}, uint8_t{255}}) {
        SCOPED_TRACE(exponent);
        installPreset("default");
        g_stripExponent = exponent;
        sim::SimHost::instance().firmwareOverrides().set(kDcmdCfgRead, imageWithStripExponent);
        for (const std::vector<std::string>& words : {std::vector<std::string>{"-CfgDsply", "-a0"},
                                                      std::vector<std::string>{"-LDInfo", "-Lall", "-a0"}}) {
            vxtest::ToolRun r = run(words);
            EXPECT_EQ(r.exitCode, 0u) << r.out;
            EXPECT_NE(r.out.find("Strip Size"), std::string::npos) << r.out;
        }
    }
}

}  // namespace
