// The battery's firmware structures as the battery command reads them:
// named offsets into the little-endian replies, and the counts that bound
// every walk over them.
#pragma once

#include <cstdint>

namespace bbu {

// Battery status, 64 bytes.
constexpr uint32_t kStatusSize = 64;
constexpr uint32_t kType = 0;
constexpr uint32_t kSubType = 1;
constexpr uint32_t kVoltage = 2;           // u16 mV
constexpr uint32_t kCurrent = 4;           // i16 mA
constexpr uint32_t kTemperature = 6;       // u16 C
constexpr uint32_t kFirmwareStatus = 8;    // u32 bits
constexpr uint32_t kGasGaugeStatus = 32;   // u16
constexpr uint32_t kRelativeCharge = 34;   // u16
constexpr uint32_t kChargerState = 36;     // u16
constexpr uint32_t kChargerControl = 38;   // u16; type 2: remaining capacity
constexpr uint32_t kChargingCurrent = 40;  // u16; type 2: full charge capacity
constexpr uint32_t kAbsoluteCharge = 42;   // u16; type 2: byte, state of health good
constexpr uint32_t kMaxError = 44;         // u16
constexpr uint32_t kBackupChargeTime = 46;
static_assert(kBackupChargeTime < kStatusSize);
// Type 6 over the gas-gauge words.
constexpr uint32_t kPackEnergyLow = 32;
constexpr uint32_t kCapacitance = 33;
constexpr uint32_t kReserveSpace = 34;
constexpr uint32_t kPackEnergyHigh = 35;

// Capacity, 48 bytes of u16.
constexpr uint32_t kCapacitySize = 48;
constexpr uint32_t kCapRelative = 0;
constexpr uint32_t kCapAbsolute = 2;
constexpr uint32_t kCapRemaining = 4;
constexpr uint32_t kCapFull = 6;
constexpr uint32_t kCapRunTimeToEmpty = 8;
constexpr uint32_t kCapAverageTimeToEmpty = 10;
constexpr uint32_t kCapAverageTimeToFull = 12;
constexpr uint32_t kCapCycleCount = 14;
constexpr uint32_t kCapMaxError = 16;
constexpr uint32_t kCapRemainingAlarm = 18;
constexpr uint32_t kCapTimeAlarm = 20;
static_assert(kCapTimeAlarm + 2 <= kCapacitySize);
constexpr uint16_t kNotApplicable = 0xFFFF;

// Design information, 64 bytes.
constexpr uint32_t kDesignSize = 64;
constexpr uint32_t kMadeOn = 0;  // u32: day bits 0-4, month 5-8, year 9-24
constexpr uint32_t kDesignCapacity = 4;
constexpr uint32_t kDesignVoltage = 6;
constexpr uint32_t kStandardInfo = 8;
constexpr uint32_t kSerialNumber = 10;
constexpr uint32_t kPackConfiguration = 12;
constexpr uint32_t kManufacturer = 14;  // char[12]
constexpr uint32_t kDeviceName = 26;    // char[8]
constexpr uint32_t kDeviceNameSize = 8;
constexpr uint32_t kChemistry = 34;  // char[5]
constexpr uint32_t kModesSupported = 47;
constexpr uint32_t kTransparentLearn = 48;
constexpr uint32_t kFirmwareVersion = 49;  // char[8]
constexpr uint32_t kFirmwareVersionSize = 8;
constexpr uint32_t kAppData = 57;
static_assert(kAppData < kDesignSize);

// FRU record, 32 bytes.
constexpr uint32_t kFruSize = 32;
constexpr uint32_t kBatteryFru = 0;  // char[8]
constexpr uint32_t kModuleFru = 8;   // char[8]
constexpr uint32_t kFruFieldSize = 8;

// Properties, 32 bytes.
constexpr uint32_t kPropertiesSize = 32;
constexpr uint32_t kLearnPeriod = 0;    // u32 seconds
constexpr uint32_t kNextLearnTime = 4;  // u32 seconds since 2000 local
constexpr uint32_t kLearnDelay = 8;
constexpr uint32_t kAutoLearnMode = 9;
constexpr uint32_t kBbuMode = 10;
static_assert(kBbuMode < kPropertiesSize);
constexpr uint8_t kAutoLearnOn = 0;
constexpr uint8_t kAutoLearnOff = 1;
constexpr uint8_t kAutoLearnWarn = 2;

// Mode list: a u32 count, then 8-byte entries from offset 4. The length
// of a list is held in 8 bits: at most 31 entries are ever read.
constexpr uint32_t kModeCount = 0;
constexpr uint32_t kModeEntries = 4;
constexpr uint32_t kModeEntrySize = 8;
constexpr uint32_t kModeListMinimum = 12;
constexpr uint32_t kModeNumber = 0;
constexpr uint32_t kModeRetention = 1;
constexpr uint32_t kModeServiceLife = 2;
constexpr uint32_t kModeFlags = 4;  // u16, bit 0 transparent
// The entries a list of `length` bytes holds whole.
constexpr uint32_t modesIn(uint32_t length) {
    return length < kModeEntries ? 0 : (length - kModeEntries) / kModeEntrySize;
}

// Gas-gauge read: 12-byte mailbox, 9-byte reply with the word at 7.
constexpr uint32_t kGasGaugeReplySize = 9;
constexpr uint32_t kGasGaugeWord = 7;
constexpr uint8_t kGasGaugeRead = 1;
constexpr uint32_t kGasGaugeOffset = 4;  // u16 of the mailbox
constexpr uint32_t kGasGaugeCount = 8;   // u32 of the mailbox

// Battery types.
constexpr uint8_t kTypeNone = 0;
constexpr uint8_t kTypeRavel = 1;
constexpr uint8_t kTypeBbu = 2;
constexpr uint8_t kTypeQLegacy = 3;
constexpr uint8_t kTypeRavelT3 = 4;
constexpr uint8_t kTypeRavel08 = 5;
constexpr uint8_t kTypePeltaK = 6;

// Status bits.
constexpr unsigned kBitPackMissing = 0;
constexpr unsigned kBitVoltageLow = 1;
constexpr unsigned kBitTemperatureHigh = 2;
constexpr unsigned kBitCharging = 3;
constexpr unsigned kBitDischarging = 4;
constexpr unsigned kBitLearnRequested = 5;
constexpr unsigned kBitLearnActive = 6;
constexpr unsigned kBitLearnFailed = 7;
constexpr unsigned kBitLearnTimeout = 8;
constexpr unsigned kBitI2cErrors = 9;
constexpr unsigned kBitReplacePack = 10;
constexpr unsigned kBitCapacityLow = 11;
constexpr unsigned kBitPeriodicLearn = 12;
constexpr unsigned kBitTransparentLearn = 13;
constexpr unsigned kBitNoOffloadSpace = 14;
constexpr unsigned kBitAboutToFail = 15;
constexpr unsigned kBitMicrocodeUpdate = 17;

}  // namespace bbu
