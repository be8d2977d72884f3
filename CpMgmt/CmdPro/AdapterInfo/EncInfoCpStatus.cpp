// The enclosure-services pages of one enclosure, read through the SCSI
// pass-through, and the status lines printed from them.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "CpMgmt/CmdPro/AdapterInfo/EncInfoCp.h"
#include "CpMgmt/CpController.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/EnclosureMessages.h"
#include "ctrl/CbxDpParams.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcdbCbxDpParams.h"
#include "ctrl/WindowsCbxDataProvider.h"

namespace {

// The first command byte that readDiagnosticPage sends; the page code that follows it chooses
// between the configuration and the status page.
constexpr uint8_t kReceiveDiagnosticResults = 0x1C;
constexpr uint8_t kToHost = 2;
constexpr uint8_t kSenseLength = 32;
// The frame names the device by one byte: a larger id would reach the device
// that has its low byte.
constexpr uint16_t kMaxTarget = 0xFF;

// How much of the status page each form asks for. After the 8-byte head, 2048 bytes hold 510
// four-byte elements and 1024 bytes hold 254, counting the overall element that leads each type;
// elements beyond that are left unread.
constexpr uint16_t kFullStatusPage = 2048;
constexpr uint16_t kShortStatusPage = 1024;

// The index of "Not Installed" in kStatusTexts; the two must stay in step.
constexpr uint32_t kNotInstalled = 5;
constexpr int kTemperatureBias = 20;

// Indexed by the element status, so the order is fixed by the codes and a new text may only be
// added at the end. Each text brings its own newline.
const char* const kStatusTexts[] = {
    "Unsupported\n",   "OK\n",      "Critical\n",     "Non Critical\n", "Unrecoverable\n",
    "Not Installed\n", "Unknown\n", "Not Available\n"};

void countLine(const char* label, uint32_t count) {
    printMessage(msg::kLiteral, label);
    printMessage(msg::kNumber, static_cast<int>(count));
    printMessage(msg::kLiteral, "\n\n");
}

// The number is the zero-based index within the element's own type, so the first fan prints as 0.
void elementLine(const char* label, uint32_t k) {
    printMessage(msg::kLiteral, label);
    printMessage(msg::kNumber, static_cast<int>(k));
    printMessage(msg::kLiteral, "\n");
}

void statusLine(const char* label, const SesElement& e) {
    printMessage(msg::kLiteral, label);
    EncInfoCp::printStatusText(e.status);
}

// One message tied to one bit of an element: `byte` indexes SesElement::bytes and must be 0 to 3,
// and `bit` counts from the lowest bit.
struct Flag {
    uint8_t byte;
    uint8_t bit;
    const char* text;
};

// Prints the text of each set bit in table order, not in bit order. The shift binds tighter than
// the mask, so the expression reads (byte >> bit) & 1. With byte 3 of a power supply at 0x12, bits
// 1 and 4 are set, which prints the AC Failed line and then the Device is Off line.
void flagLines(const SesElement& e, const Flag* flags, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if ((e.bytes[flags[i].byte] >> flags[i].bit & 1) != 0) printMessage(msg::kLiteral, flags[i].text);
}

// Takes the count from the array type, so a row added to a flag table is picked up without
// touching the callers.
template <size_t N>
void flagLines(const SesElement& e, const Flag (&flags)[N]) {
    flagLines(e, flags, N);
}

constexpr Flag kSupplyFlags[] = {
    {3, 0, "Power Supply           : DC Failed \n"},
    {3, 1, "Power Supply           : AC Failed \n"},
    {3, 4, "Power Supply           : Device is Off \n"},
    {3, 3, "Power Supply           : Over Temperature Failed \n"},
    {2, 1, "Power Supply           : DC Over Current \n"},
    {2, 2, "Power Supply           : DC Under Voltage \n"},
    {2, 3, "Power Supply           : DC Over Voltage \n"},
};
constexpr Flag kVoltageFlags[] = {
    {1, 1, "Voltage Sensor                :Crit Over\n"},
    {1, 0, "Voltage Sensor                :Crit Under\n"},
    {1, 3, "voltage Sensor                :Warn Over\n"},
    {1, 2, "Voltage Sensor                :Warn Under\n"},
};
constexpr Flag kAlarmFlags[] = {
    {3, 6, "Alarm Status             :Alarm Muted\n"},
    {3, 1, "Alarm Status             :Critical Sound if Alarm Not Muted\n"},
    {3, 2, "Alarm Status             :Non Critical Sound if Alarm Not Muted\n"},
};

// A table whose elements were not read shows them all zero.
const SesElement kZeroElement{};

const SesElement& at(const SesElement* list, uint32_t k) { return list != nullptr ? list[k] : kZeroElement; }

// The power-supply, fan and temperature blocks both forms print.
void printCommonBlocks(uint32_t supplies, const SesElement* supplyList, uint32_t fans,
                       const SesElement* fanList, uint32_t sensors, const SesElement* sensorList) {
    countLine("Number of Power Supplies     : ", supplies);
    for (uint32_t k = 0; k < supplies; ++k) {
        const SesElement& e = at(supplyList, k);
        elementLine("Power Supply                 : ", k);
        flagLines(e, kSupplyFlags);
        statusLine("Power Supply Status          : ", e);
        printMessage(msg::kLiteral, "\n");
    }
    countLine("Number of Fans               : ", fans);
    for (uint32_t k = 0; k < fans; ++k) {
        const SesElement& e = at(fanList, k);
        elementLine("Fan                          : ", k);
        // The low three bits of byte 3 select the speed line, and codes other than 1, 4 and 7
        // print none. For example 0x24 & 0x07 is 4, the medium speed.
        switch (e.bytes[3] & 0x07) {
            case 1: printMessage(msg::kLiteral, "Fan Speed              :Low Speed\n"); break;
            case 4: printMessage(msg::kLiteral, "Fan Speed              :Medium Speed\n"); break;
            case 7: printMessage(msg::kLiteral, "Fan Speed              :High Speed\n"); break;
            default: break;
        }
        statusLine("Fan Status                   : ", e);
        printMessage(msg::kLiteral, "\n");
    }
    countLine("Number of Temperature Sensors : ", sensors);
    for (uint32_t k = 0; k < sensors; ++k) {
        const SesElement& e = at(sensorList, k);
        elementLine("Temp Sensor                  : ", k);
        // The reading is stored 20 above the temperature, so a byte of 45 prints 25 and a byte of
        // 15 prints -5. A sensor that is not installed has its raw byte printed, so a zero there
        // shows as 0 and not as -20.
        const int value = e.status == kNotInstalled ? e.bytes[2] : e.bytes[2] - kTemperatureBias;
        printMessage(msg::kLiteral, "Temperature                  : ");
        printMessage(msg::kNumber, value);
        printMessage(msg::kLiteral, "\n");
        statusLine("Temperature Sensor Status    : ", e);
        printMessage(msg::kLiteral, "\n");
    }
}

}  // namespace

// The status is four bits wide and can be 8 to 15, which lies past the eight texts; the bound
// sends those values to the fallback line.
void EncInfoCp::printStatusText(uint32_t status) {
    printMessage(msg::kLiteral,
                 status < std::size(kStatusTexts) ? kStatusTexts[status] : "INVALID STATUS VALUE\n");
}

// Runs the command into a buffer of its own and copies to `out` only on status 0, so a failed read
// leaves the caller's bytes as they were. `out` must have room for `length` bytes. Once the buffer
// is allocated, each path reaches the single release at the end.
uint32_t EncInfoCp::readDiagnosticPage(uint16_t enclDeviceId, uint8_t pageCode, uint16_t length, uint8_t* out,
                                       CpController* cpController) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr || out == nullptr) return kFailed;
    uint8_t* buffer = vxNewArray<uint8_t>(length);
    if (buffer == nullptr) return kFailed;
    // Bit 0 of byte 1 marks the page code as valid and stays clear for page 0. The allocation
    // length goes high byte first: 2048 is sent as 08 00 and 1008 as 03 F0.
    const uint8_t cdb[6] = {kReceiveDiagnosticResults,
                            static_cast<uint8_t>(pageCode != 0 ? 0x01 : 0x00),
                            pageCode,
                            static_cast<uint8_t>(length >> 8),
                            static_cast<uint8_t>(length & 0xFF),
                            0x00};
    // Stays kFailed when no provider instance exists or the device id does not fit the frame, as
    // neither case sends a command.
    uint32_t status = kFailed;
    if (WindowsCbxDataProvider::getInstance(0) == nullptr) {
        printMessage(msg::kNoCbxInstance, controller->getControllerId()->getAdapterNumber());
    } else if (enclDeviceId <= kMaxTarget) {
        uint8_t sense[kSenseLength] = {};
        // The narrowing of the id loses nothing, because ids above kMaxTarget were turned away
        // just before. `sense` and `cdb` are locals that outlive the execute call.
        DcdbCbxDpParams params(kFramePdScsi, static_cast<uint8_t>(enclDeviceId), 0, sizeof cdb, cdb, length,
                               buffer, kToHost, kSenseLength, sense, 0, 0);
        status = controller->execute(&params);
        // Copies all the bytes asked for, however many the enclosure filled. Callers therefore
        // take the real extent from the length field in the page itself.
        if (status == 0) std::memcpy(out, buffer, length);
    }
    vxDeleteArray(buffer);
    return status;
}

uint32_t EncInfoCp::readConfigurationPage(uint16_t enclDeviceId, SesConfiguration& config,
                                          CpController* cpController) {
    // Clearing first means that a failed read leaves headerCount at 0, so a walk over the headers
    // finds nothing.
    std::memset(&config, 0, sizeof config);
    const uint32_t status = readDiagnosticPage(enclDeviceId, ses::kConfigurationPage,
                                               SesConfiguration::kPageSize, config.page, cpController);
    if (status != 0) {
        printMessage(msg::kEnclDiagnosticFailed, 1, static_cast<int>(enclDeviceId), status);
        return status;
    }
    // Must follow a successful read: the header accessors index the page through headerList, which
    // is set here.
    config.derive();
    return 0;
}

// Reads the configuration page, counts the elements, then reads and decodes the status page.
// Nothing here clears `table`, and counting sets only the types it meets, so the caller must pass
// it zeroed. The configuration is owned here and released on each return after its allocation.
uint32_t EncInfoCp::GetEnclStatusExFunc(uint16_t enclDeviceId, EnclStatusEx& table,
                                        CpController* cpController) {
    auto* config = vxNew<SesConfiguration>();
    if (config == nullptr) return kFailed;
    uint32_t status = readConfigurationPage(enclDeviceId, *config, cpController);
    if (status != 0) {
        printMessage(msg::kEnclDiagnosticFailed, 1, static_cast<int>(enclDeviceId), status);
        vxDelete(config);
        return status;
    }
    const bool fits = countEnclStatusEx(*config, table);
    if (table.deviceFound && table.arrayDeviceFound)
        printMessage(
            msg::kLiteral,
            "GetEnclStatusExFunc: Both Array Device and Device Elements were found!! One will override "
            "the other depending upon occurrence in config struct");
    // When the counts exceed the table, the status page is skipped and `status` is still 0 from
    // the configuration read, so the caller gets success with counts alone.
    if (fits) {
        uint8_t* page = vxNewArray<uint8_t>(kFullStatusPage);
        if (page == nullptr) {
            printMessage(msg::kLiteral, "GetEnclExStatusFunc : Memory Alloc failed\n");
            vxDelete(config);
            return kFailed;
        }
        // A failure here is returned to the caller, but the counts already stored in the table
        // remain.
        status = readDiagnosticPage(enclDeviceId, ses::kStatusPage, kFullStatusPage, page, cpController);
        if (status != 0) printMessage(msg::kEnclDiagnosticFailed, 2, static_cast<int>(enclDeviceId), status);
        else FillEnclStatus(*config, table, page, sesPageBytes(page, kFullStatusPage));
        vxDeleteArray(page);
    }
    vxDelete(config);
    return status;
}

// The same sequence as the full form, with the shorter status page and its read errors written by
// printf. This table too must arrive zeroed.
uint32_t EncInfoCp::GetEnclStatusFunc(uint16_t enclDeviceId, EnclStatus& table, CpController* cpController) {
    auto* config = vxNew<SesConfiguration>();
    if (config == nullptr) return kFailed;
    uint32_t status = readConfigurationPage(enclDeviceId, *config, cpController);
    if (status != 0) {
        std::printf(
            "GetEnclStatusFunc: Receive Diagnostic for page code %d failed!!! Encl Dev Id %d, rval 0x%X\n", 1,
            static_cast<int>(enclDeviceId), status);
        vxDelete(config);
        return status;
    }
    const bool fits = countEnclStatus(*config, table);
    // Both slot types store into the one Slots count, so the header that comes later in the
    // configuration page decides it. The message only reports this; the run goes on.
    if (table.deviceFound && table.arrayDeviceFound)
        printMessage(
            msg::kLiteral,
            "GetEnclStatusFunc: Both Array Device and Device Elements were found!! One will override the "
            "other depending upon occurrence in config struct");
    if (fits) {
        uint8_t* page = vxNewArray<uint8_t>(kShortStatusPage);
        if (page == nullptr) {
            vxDelete(config);
            return kFailed;
        }
        status = readDiagnosticPage(enclDeviceId, ses::kStatusPage, kShortStatusPage, page, cpController);
        if (status != 0)
            std::printf(
                "GetEnclStatusFunc: Receive Diagnostic for page code %d failed!!! Encl Dev Id %d, rval 0x%X\n",
                2, static_cast<int>(enclDeviceId), status);
        else FillEnclStatusShort(*config, table, page, sesPageBytes(page, kShortStatusPage));
        // The page can go at once, because filling copies the element bytes into the table.
        vxDeleteArray(page);
    }
    vxDelete(config);
    return status;
}

// Prints voltage sensors, then the blocks shared with the short form, then the chassis. Counts
// come from the configuration page, so an element that was not read still gets its lines.
void EncInfoCp::printEnclStatusEx(const EnclStatusEx& table) {
    const uint32_t voltages = table.count[ses::kVoltageSensor];
    const SesElement* voltageList = table.elementsOf(ses::kVoltageSensor);
    printMessage(msg::kEnclVoltageSensorCount, static_cast<int>(voltages));
    for (uint32_t k = 0; k < voltages; ++k) {
        const SesElement& e = at(voltageList, k);
        printMessage(msg::kEnclVoltageSensor, static_cast<int>(k));
        flagLines(e, kVoltageFlags);
        statusLine("Voltage Sensor Status             :", e);
        // Bytes 2-3 hold a signed 16-bit value, high byte first, printed times ten. 0x01F4 is 500
        // and prints 5000. 0xFFF6 has the sign bit set, so its magnitude 65536 - 65526 = 10 goes
        // to the negative message as 100.
        const uint32_t v = getBe16(e.bytes + 2);
        if ((v & 0x8000) == 0) printMessage(msg::kEnclVoltage, v * 10);
        else printMessage(msg::kEnclNegativeVoltage, (65536 - v) * 10);
    }
    printCommonBlocks(table.count[ses::kPowerSupply], table.elementsOf(ses::kPowerSupply),
                      table.count[ses::kCooling], table.elementsOf(ses::kCooling),
                      table.count[ses::kTemperatureSensor], table.elementsOf(ses::kTemperatureSensor));
    const uint32_t chassis = table.count[ses::kEnclosure];
    const SesElement* chassisList = table.elementsOf(ses::kEnclosure);
    countLine("Number of Chassis             : ", chassis);
    for (uint32_t k = 0; k < chassis; ++k) {
        elementLine("Chassis                      : ", k);
        statusLine("Chassis Status               : ", at(chassisList, k));
        printMessage(msg::kLiteral, "\n");
    }
}

// Works on the short table, whose lists are picked by Kind and not by element type. Slots come
// first, the shared blocks next, alarms and SIM modules last.
void EncInfoCp::printEnclStatus(const EnclStatus& table) {
    printMessage(msg::kLiteral, "\n\n");
    const uint32_t slots = table.count[EnclStatus::Slots];
    const SesElement* slotList = table.elementsOf(EnclStatus::Slots);
    countLine("Number of Slots              : ", slots);
    for (uint32_t k = 0; k < slots; ++k) {
        elementLine("Slot                         : ", k);
        statusLine("Slot Status                  : ", at(slotList, k));
        printMessage(msg::kLiteral, "\n");
    }
    printCommonBlocks(table.count[EnclStatus::PowerSupplies], table.elementsOf(EnclStatus::PowerSupplies),
                      table.count[EnclStatus::Fans], table.elementsOf(EnclStatus::Fans),
                      table.count[EnclStatus::TemperatureSensors],
                      table.elementsOf(EnclStatus::TemperatureSensors));
    const uint32_t alarms = table.count[EnclStatus::Alarms];
    const SesElement* alarmList = table.elementsOf(EnclStatus::Alarms);
    countLine("Number of Alarms             : ", alarms);
    for (uint32_t k = 0; k < alarms; ++k) {
        const SesElement& e = at(alarmList, k);
        elementLine("Alarm                        : ", k);
        // Several of these bits can be set together, so one alarm may print more than one line
        // before its status.
        flagLines(e, kAlarmFlags);
        statusLine("Alarm Status                 : ", e);
        printMessage(msg::kLiteral, "\n");
    }
    const uint32_t modules = table.count[EnclStatus::SimModules];
    const SesElement* moduleList = table.elementsOf(EnclStatus::SimModules);
    countLine("Number of SIM Modules        : ", modules);
    for (uint32_t k = 0; k < modules; ++k) {
        const SesElement& e = at(moduleList, k);
        elementLine("SIM Module                   : ", k);
        // Bit 0 of byte 2 adds the report line; when it is clear, only the status is printed.
        if ((e.bytes[2] & 0x01) != 0)
            printMessage(msg::kLiteral, "SIM                          :Report set\n");
        statusLine("SIM Module Status            :", e);
        printMessage(msg::kLiteral, "\n");
    }
}
