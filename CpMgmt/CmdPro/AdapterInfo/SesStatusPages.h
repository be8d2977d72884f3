// The enclosure-services pages as the enclosure commands decode them: the
// configuration page (which element types the enclosure has, how many of
// each) and the status page (four bytes per element), read into the status
// tables that the enclosure commands print.
//
// Every length, count and offset here comes from the enclosure. A walk over
// the type headers stops at the end of the configuration page the enclosure
// returned, and an element is read only when its four bytes lie inside the
// status page it returned; what is not read stays zero.
#pragma once

#include <cstdint>

namespace ses {

// Element types the commands read.
constexpr uint8_t kDeviceSlot = 1;
constexpr uint8_t kPowerSupply = 2;
constexpr uint8_t kCooling = 3;
constexpr uint8_t kTemperatureSensor = 4;
constexpr uint8_t kAudibleAlarm = 6;
constexpr uint8_t kServicesController = 7;
constexpr uint8_t kEnclosure = 14;
constexpr uint8_t kVoltageSensor = 18;
constexpr uint8_t kArrayDeviceSlot = 23;
constexpr uint8_t kLastCountedType = 25;

constexpr uint8_t kConfigurationPage = 0x01;
constexpr uint8_t kStatusPage = 0x02;

}  // namespace ses

struct SesConfiguration {
    static constexpr uint16_t kPageSize = 1008;

    uint8_t page[kPageSize];
    uint32_t pageBytes;    // of page, as far as the enclosure returned it
    uint32_t headerList;   // where the type headers start
    uint32_t headerCount;  // headers that the page holds whole

    // Derives the three values from the page bytes.
    void derive();
    uint8_t headerType(uint32_t h) const { return page[headerList + 4 * h]; }
    uint8_t headerElements(uint32_t h) const { return page[headerList + 4 * h + 1]; }
};

struct SesElement {
    uint8_t bytes[4];
    uint32_t status;  // bits 0-3 of byte 0
};

// The full form (-EncInfo): a count per element type 1 to 25 and the
// elements of every counted type, types in ascending order.
struct EnclStatusEx {
    static constexpr uint32_t kRoom = 239;
    static constexpr uint32_t kTypes = ses::kLastCountedType + 1;

    uint8_t count[kTypes];
    bool deviceFound;
    bool arrayDeviceFound;
    SesElement entries[kRoom];

    // The elements of `type` (null for a type not counted).
    SesElement* elementsOf(uint8_t type);
    const SesElement* elementsOf(uint8_t type) const;
};

// The short form (-EncStatus): slots, power supplies, fans, temperature
// sensors, alarms and SIM modules.
struct EnclStatus {
    static constexpr uint32_t kRoom = 124;
    enum Kind : uint8_t { Slots, PowerSupplies, Fans, TemperatureSensors, Alarms, SimModules, kKinds };

    uint32_t count[kKinds];
    bool deviceFound;
    bool arrayDeviceFound;
    SesElement entries[kRoom];

    SesElement* elementsOf(Kind kind);
    const SesElement* elementsOf(Kind kind) const;
};

// The offset of element `index` of the first header of `type` in the status
// page; 0 when the configuration page is not one, no header has that type,
// or the offset does not fit 16 bits.
uint16_t SESEnclGetElemOffset(const SesConfiguration& config, uint8_t type, uint8_t index);

// The bytes of a status page that the enclosure returned, of the `read`
// bytes asked for.
uint32_t sesPageBytes(const uint8_t* page, uint32_t read);

// Counts from the configuration page; false when they add up to more than
// the table holds (the status page is then not read).
bool countEnclStatusEx(const SesConfiguration& config, EnclStatusEx& table);
bool countEnclStatus(const SesConfiguration& config, EnclStatus& table);

// Fills the table's elements from a status page of `pageBytes` bytes.
void FillEnclStatus(const SesConfiguration& config, EnclStatusEx& table, const uint8_t* page,
                    uint32_t pageBytes);
void FillEnclStatusShort(const SesConfiguration& config, EnclStatus& table, const uint8_t* page,
                         uint32_t pageBytes);
