// The battery's status and capacity: its type, the type's variant, its
// readings, its status bits and its charge. A controller without a battery
// has neither to give. Types 2 and 6 lay out the words after the status
// bits in their own way: type 2 gives its capacities and state of health
// where the others give charger words, and type 6 (a capacitor module) its
// pack energy, capacitance and reserve in place of the gas-gauge words.
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/FwBattery.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/SimFirmware.h"

namespace sim {
namespace {

constexpr uint32_t kStatusSize = 64;
constexpr uint32_t kBatteryType = 0;
constexpr uint32_t kTypeDetail = 1;
constexpr uint32_t kVoltage = 2;           // u16, mV
constexpr uint32_t kCurrent = 4;           // i16, mA
constexpr uint32_t kTemperature = 6;       // u16, degrees Celsius
constexpr uint32_t kStatusBits = 8;        // u32
constexpr uint32_t kGasGaugeStatus = 32;   // u16
constexpr uint32_t kRelativeCharge = 34;   // u16, percent
constexpr uint32_t kChargerState = 36;     // u16
constexpr uint32_t kChargerControl = 38;   // u16; type 2: remaining capacity, mAh
constexpr uint32_t kChargingCurrent = 40;  // u16, mA; type 2: full charge capacity, mAh
constexpr uint32_t kAbsoluteCharge = 42;   // u16, percent; type 2: state of health good (a byte)
constexpr uint32_t kMaxError = 44;         // u16, percent
constexpr uint32_t kBackupHours = 46;
static_assert(kBackupHours < kStatusSize);
// Type 6, over the gas-gauge and charge words.
constexpr uint32_t kPackEnergyLow = 32;
constexpr uint32_t kCapacitance = 33;
constexpr uint32_t kReserveSpace = 34;
constexpr uint32_t kPackEnergyHigh = 35;

uint8_t readBatteryStatus(FwRequest& r) {
    const BatteryModel* battery = batteryOf(r.controller);
    if (battery == nullptr) return kFwHardwareAbsent;
    const BatteryModel& b = *battery;
    std::vector<uint8_t> reply(kStatusSize, 0);
    reply[kBatteryType] = b.type;
    reply[kTypeDetail] = b.typeDetail;
    putLe16(reply.data() + kVoltage, b.voltage);
    putLe16(reply.data() + kCurrent, static_cast<uint16_t>(static_cast<int16_t>(b.current)));
    putLe16(reply.data() + kTemperature, b.temperature);
    putLe32(reply.data() + kStatusBits, b.status);
    putLe16(reply.data() + kChargerState, b.chargerState);
    putLe16(reply.data() + kMaxError, b.maxError);
    reply[kBackupHours] = b.backupHours;
    if (b.type == FwBattery::kTypeCapacitor) {
        reply[kPackEnergyLow] = static_cast<uint8_t>(b.designCapacity & 0xFF);
        reply[kPackEnergyHigh] = static_cast<uint8_t>(b.designCapacity >> 8);
        reply[kCapacitance] = b.capacitance;
        reply[kReserveSpace] = b.reserveSpace;
    } else {
        putLe16(reply.data() + kGasGaugeStatus, b.gasGaugeStatus);
        putLe16(reply.data() + kRelativeCharge, b.relativeCharge);
    }
    if (b.type == FwBattery::kTypeBbu) {
        putLe16(reply.data() + kChargerControl, b.remainingCapacity);
        putLe16(reply.data() + kChargingCurrent, b.fullCapacity);
        reply[kAbsoluteCharge] = b.healthGood ? 1 : 0;
    } else {
        putLe16(reply.data() + kChargerControl, b.chargerControl);
        putLe16(reply.data() + kChargingCurrent, b.chargingCurrent);
        putLe16(reply.data() + kAbsoluteCharge, b.absoluteCharge);
    }
    return answerWith(r, reply);
}

// Capacity: eleven u16 words from offset 0.
constexpr uint32_t kCapacitySize = 48;
constexpr uint16_t BatteryModel::*kCapacityWords[] = {
    &BatteryModel::relativeCharge,    &BatteryModel::absoluteCharge, &BatteryModel::remainingCapacity,
    &BatteryModel::fullCapacity,      &BatteryModel::runTimeToEmpty, &BatteryModel::averageTimeToEmpty,
    &BatteryModel::averageTimeToFull, &BatteryModel::cycleCount,     &BatteryModel::maxError,
    &BatteryModel::capacityAlarm,     &BatteryModel::timeAlarm,
};
static_assert(sizeof kCapacityWords / sizeof kCapacityWords[0] * 2 <= kCapacitySize);

uint8_t readCapacity(FwRequest& r) {
    const BatteryModel* battery = batteryOf(r.controller);
    if (battery == nullptr) return kFwHardwareAbsent;
    std::vector<uint8_t> reply(kCapacitySize, 0);
    uint32_t at = 0;
    for (uint16_t BatteryModel::*word : kCapacityWords) {
        putLe16(reply.data() + at, battery->*word);
        at += 2;
    }
    return answerWith(r, reply);
}

const FwRegistration registrations[] = {
    {kDcmdBbuGetStatus, readBatteryStatus},
    {kDcmdBbuGetCapacityInfo, readCapacity},
};

}  // namespace
}  // namespace sim
