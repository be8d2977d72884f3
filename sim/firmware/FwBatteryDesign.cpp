// The battery design information: the date of manufacture packed into one
// word, the design capacity and voltage, the maker's names, whether the
// module takes an operating mode and learns transparently, and the
// flash-backed cache module's firmware version. A controller without a
// battery has none.
#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/SimFirmware.h"

namespace sim {
namespace {

constexpr uint32_t kDesignInfoSize = 64;
constexpr uint32_t kMadeOn = 0;  // u32: day in bits 0-4, month 5-8, year 9-24
constexpr uint32_t kDesignCapacity = 4;
constexpr uint32_t kDesignVoltage = 6;
constexpr uint32_t kStandardInfo = 8;
constexpr uint32_t kSerialNumber = 10;
constexpr uint32_t kPackConfiguration = 12;
constexpr uint32_t kManufacturer = 14;
constexpr uint32_t kManufacturerSize = 12;
constexpr uint32_t kDeviceName = 26;
constexpr uint32_t kDeviceNameSize = 8;
constexpr uint32_t kChemistry = 34;
constexpr uint32_t kChemistrySize = 5;
constexpr uint32_t kModesSupported = 47;
constexpr uint32_t kTransparentLearn = 48;
constexpr uint32_t kFwVersion = 49;  // eight characters, NUL-terminated only when shorter
constexpr uint32_t kFwVersionSize = 8;
constexpr uint32_t kAppData = 57;
static_assert(kManufacturer + kManufacturerSize == kDeviceName);
static_assert(kDeviceName + kDeviceNameSize == kChemistry);
static_assert(kChemistry + kChemistrySize <= kModesSupported);
static_assert(kFwVersion + kFwVersionSize == kAppData && kAppData < kDesignInfoSize);

uint8_t readDesignInfo(FwRequest& r) {
    const BatteryModel* battery = batteryOf(r.controller);
    if (battery == nullptr) return kFwHardwareAbsent;
    const BatteryModel& b = *battery;
    std::vector<uint8_t> reply(kDesignInfoSize, 0);
    putLe32(reply.data() + kMadeOn, (uint32_t{b.madeYear} << 9) | (uint32_t{b.madeMonth} << 5) | b.madeDay);
    putLe16(reply.data() + kDesignCapacity, b.designCapacity);
    putLe16(reply.data() + kDesignVoltage, b.designVoltage);
    putLe16(reply.data() + kStandardInfo, b.standardInfo);
    putLe16(reply.data() + kSerialNumber, b.serialNumber);
    putLe16(reply.data() + kPackConfiguration, b.packConfiguration);
    putFilling(reply.data() + kManufacturer, kManufacturerSize, b.manufacturer);
    putFilling(reply.data() + kDeviceName, kDeviceNameSize, b.deviceName);
    putFilling(reply.data() + kChemistry, kChemistrySize, b.chemistry);
    reply[kModesSupported] = b.modesSupported ? 1 : 0;
    reply[kTransparentLearn] = b.transparentLearn ? 1 : 0;
    putFilling(reply.data() + kFwVersion, kFwVersionSize, r.controller.moduleFwVersion);
    reply[kAppData] = b.appData;
    return answerWith(r, reply);
}

const FwRegistration registration(kDcmdBbuGetDesignInfo, readDesignInfo);

}  // namespace
}  // namespace sim
