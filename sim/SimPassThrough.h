// Pass-through requests (SCSI commands to drives, enclosures and virtual
// drives, ATA commands to SATA drives) answered by handlers registered per
// target kind and command, as firmware opcodes are: to answer INQUIRY, a VPD
// page, ATA IDENTIFY or an enclosure-services page, write a handler and
// register it with a PtRegistration for its key. A command with pages
// (INQUIRY with EVPD, MODE SENSE, LOG SENSE, RECEIVE DIAGNOSTIC RESULTS, ATA
// SMART) is looked up by its page first, then under kPtAnyPage.
#pragma once

#include <compare>
#include <cstdint>

#include "sim/SimState.h"

namespace sim {

// A SCSI or SATA pass-through as the firmware receives it.
struct FwPassThrough {
    ControllerModel& controller;
    uint8_t frameCommand;  // 3 virtual drive, 4 physical device, 8 SATA
    uint8_t targetId;
    uint8_t lun;
    const uint8_t* cdb;  // CDB (16 bytes) or FIS (20 bytes)
    uint8_t cdbLength;
    uint8_t* data;
    uint32_t length;
    uint8_t* sense;  // 32 bytes
    bool changed;
};

using FwPassThroughHandler = uint8_t (*)(FwPassThrough& request);

enum class PtTarget : uint8_t { Drive, Enclosure, VirtualDrive };
enum class PtProtocol : uint8_t { Scsi, Ata };

// Pages are bytes; these two lie outside them.
constexpr uint16_t kPtNoPage = 0x100;   // the request carries no page (standard INQUIRY, TEST UNIT READY)
constexpr uint16_t kPtAnyPage = 0x200;  // a registration for every page of its command, and for none

// The commands the registry reads a page from.
namespace ptcmd {
constexpr uint8_t kTestUnitReady = 0x00;
constexpr uint8_t kInquiry = 0x12;  // page in byte 2 when EVPD (byte 1 bit 0) is set
constexpr uint8_t kModeSense6 = 0x1A;
constexpr uint8_t kReceiveDiagnosticResults = 0x1C;  // page in byte 2 when PCV (byte 1 bit 0) is set
constexpr uint8_t kLogSense = 0x4D;
constexpr uint8_t kModeSense10 = 0x5A;
constexpr uint8_t kAtaSmart = 0xB0;     // FIS byte 2; the subcommand (features, FIS byte 3) is its page
constexpr uint8_t kAtaIdentify = 0xEC;  // IDENTIFY DEVICE
}  // namespace ptcmd

struct PtKey {
    PtTarget target;
    PtProtocol protocol;
    uint8_t opcode;  // CDB byte 0, or the ATA command (FIS byte 2)
    uint16_t page = kPtNoPage;
    auto operator<=>(const PtKey&) const = default;
};

class SimPassThrough {
public:
    // Adds or replaces the handler of a key; returns the one it replaced.
    static FwPassThroughHandler registerHandler(const PtKey& key, FwPassThroughHandler handler);
    // The key a request is answered under (its page, if it carries one).
    static PtKey keyOf(const FwPassThrough& request);
    // Runs the request's handler; a request that none answers gets 0x0C (no device).
    static uint8_t dispatch(FwPassThrough& request);
};

// Registers a handler during static initialization.
struct PtRegistration {
    PtRegistration(const PtKey& key, FwPassThroughHandler handler) {
        SimPassThrough::registerHandler(key, handler);
    }
};

// Replaces a key's handler for a scope (tests).
class ScopedPtHandler {
public:
    ScopedPtHandler(const PtKey& key, FwPassThroughHandler handler)
        : key_(key), previous_(SimPassThrough::registerHandler(key, handler)) {}
    ~ScopedPtHandler() { SimPassThrough::registerHandler(key_, previous_); }
    ScopedPtHandler(const ScopedPtHandler&) = delete;
    ScopedPtHandler& operator=(const ScopedPtHandler&) = delete;

private:
    PtKey key_;
    FwPassThroughHandler previous_;
};

}  // namespace sim
