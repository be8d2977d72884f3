// The drive element: made only over drive data, its text ends the drive's
// text with a line end unless the drive is a spare, and its operations answer
// as the data object does.
#include "raid/PhysicalDevice.h"

#include <gtest/gtest.h>

#include <string>

#include <memory>

#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/PdDataCbx.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RaidTestSupport.h"

namespace {

class PhysicalDeviceTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    std::unique_ptr<PhysicalDevice> element(uint16_t deviceId) {
        RaidElement* made =
            PhysicalDevice::create(new PdDataCbx(controller(), new PdIdCbx(deviceId)), controller());
        return std::unique_ptr<PhysicalDevice>(dynamic_cast<PhysicalDevice*>(made));
    }
};

TEST_F(PhysicalDeviceTest, MadeOnlyOverDriveData) {
    EXPECT_EQ(PhysicalDevice::create(nullptr, controller()), nullptr);
    auto pd = element(3);
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(pd->getController(), controller());
    EXPECT_NE(dynamic_cast<PdIdCbx*>(pd->getId()), nullptr);
}

TEST_F(PhysicalDeviceTest, ADriveThatIsNoSpareEndsItsTextWithALineEnd) {
    auto pd = element(3);
    ASSERT_NE(pd, nullptr);
    const std::string text = pd->toString().c_str();
    const std::string end = "PD Type: SATA\n\n";  // the drive's last line, then the line end
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST_F(PhysicalDeviceTest, OperationsAnswerAsTheDataDoes) {
    model().drives[3].temperature = 41;
    auto pd = element(3);
    ASSERT_NE(pd, nullptr);
    uint8_t temperature = 0;
    uint16_t state = 0;
    ASSERT_EQ(pd->getTemperature(&temperature), 0u);
    ASSERT_EQ(pd->getFwState(&state), 0u);
    EXPECT_EQ(temperature, 41);
    EXPECT_EQ(state, 24);
    EXPECT_EQ(sent(kDcmdPdGetInfo), 1u);
    auto missing = element(99);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getFwState(&state), 0x0Cu);
}

}  // namespace
