// Pass-through requests (SCSI commands to drives, enclosures and virtual
// drives, ATA commands to SATA drives) answered by handlers registered per
// target kind and command, as firmware opcodes are: to answer INQUIRY, a VPD
// page, ATA IDENTIFY or an enclosure-services page, write a handler and
// register it with a PtRegistration for its key. A command with pages
// (INQUIRY with EVPD, MODE SENSE, LOG SENSE, RECEIVE DIAGNOSTIC RESULTS, ATA
// SMART, ATA PASS-THROUGH with its ATA command) is looked up by its page
// first, then under kPtAnyPage. A request that no handler answers gets 0x0C
// when its device does not exist, and otherwise CHECK CONDITION: an unknown
// command is refused as such, an unknown page of a known command as an
// invalid field. The handlers live in sim/passthrough/. The built-in
// handlers never change once the program has started; a test that wants
// another answer replaces a key's handler on the host
// (SimHost::passThroughOverrides()), and the replacement ends with the host.
#pragma once

#include <compare>
#include <cstdint>
#include <map>

#include "sim/model/SimState.h"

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
    uint8_t scsiStatus = 0;  // with kFwScsiError: the device's SCSI status (CHECK CONDITION)
};

using FwPassThroughHandler = uint8_t (*)(FwPassThrough& request);

enum class PtTarget : uint8_t { Drive, Enclosure, VirtualDrive };
enum class PtProtocol : uint8_t { Scsi, Ata };

// Pages are bytes; these two lie outside them.
constexpr uint16_t kPtNoPage = 0x100;   // the request carries no page (standard INQUIRY, TEST UNIT READY)
constexpr uint16_t kPtAnyPage = 0x200;  // a registration for every page of its command, and for none

// The firmware's status of a pass-through that the device ended with a SCSI
// status other than GOOD; the status is in the frame, the sense data in the
// request's sense area.
constexpr uint8_t kFwScsiError = 0x2D;
constexpr uint8_t kScsiCheckCondition = 0x02;

// Fixed-format sense data: what a device answers with CHECK CONDITION.
namespace ptsense {
constexpr uint8_t kIllegalRequest = 0x05;
constexpr uint8_t kInvalidOpcode = 0x20;  // additional sense codes, qualifier 0
constexpr uint8_t kLbaOutOfRange = 0x21;
constexpr uint8_t kInvalidFieldInCdb = 0x24;
constexpr uint8_t kLunNotSupported = 0x25;
constexpr uint32_t kLength = 18;
}  // namespace ptsense

// The commands the registry and the handlers know by name.
namespace ptcmd {
constexpr uint8_t kTestUnitReady = 0x00;
constexpr uint8_t kInquiry = 0x12;  // page in byte 2 when EVPD (byte 1 bit 0) is set
constexpr uint8_t kModeSense6 = 0x1A;
constexpr uint8_t kReceiveDiagnosticResults = 0x1C;  // page in byte 2 when PCV (byte 1 bit 0) is set
constexpr uint8_t kRead10 = 0x28;
constexpr uint8_t kReadDefectData10 = 0x37;
constexpr uint8_t kLogSense = 0x4D;
constexpr uint8_t kModeSense10 = 0x5A;
constexpr uint8_t kAtaPassThrough12 = 0xA1;  // the ATA command (byte 9) is its page
constexpr uint8_t kReadDefectData12 = 0xB7;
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

// A host's own handlers, consulted before the built-in ones: a handler set
// here replaces the built-in one of its key (a null handler removes it) for
// as long as the host that holds it lives.
class PtOverrides {
public:
    void set(const PtKey& key, FwPassThroughHandler handler) { entries_[key] = handler; }
    void remove(const PtKey& key) { entries_.erase(key); }
    const std::map<PtKey, FwPassThroughHandler>& entries() const { return entries_; }

private:
    std::map<PtKey, FwPassThroughHandler> entries_;
};

class SimPassThrough {
public:
    // The key a request is answered under (its page, if it carries one).
    static PtKey keyOf(const FwPassThrough& request);
    // Runs the request's handler, the host's override of its key before the
    // built-in one (see the top of this file for requests that none
    // answers). `overrides` is null for a request run without a host.
    static uint8_t dispatch(FwPassThrough& request, const PtOverrides* overrides);
    // The handler of a key as the host sees it (null when none answers it).
    static FwPassThroughHandler findHandler(const PtKey& key, const PtOverrides* overrides);

    // The addressed device on the request's controller, or null. Drives and
    // enclosures share the device ids that a physical target names;
    // virtual drives are named by their target id.
    static const DriveModel* drive(const FwPassThrough& request);
    static const EnclosureModel* enclosure(const FwPassThrough& request);
    static const VirtualDriveModel* virtualDrive(const FwPassThrough& request);

    // Ends the request with CHECK CONDITION and fixed-format sense data
    // (ILLEGAL REQUEST and its code, qualifier 0 unless given).
    static uint8_t checkCondition(FwPassThrough& request, uint8_t senseKey, uint8_t asc, uint8_t ascq = 0);

private:
    friend struct PtRegistration;
    // Adds a built-in handler; only a registration object does, while the
    // program starts. A key registered twice stops the program: which of the
    // two would answer depends on the order files start in.
    static void registerBuiltIn(const PtKey& key, FwPassThroughHandler handler);
};

// Registers a built-in handler during static initialization.
struct PtRegistration {
    PtRegistration(const PtKey& key, FwPassThroughHandler handler) {
        SimPassThrough::registerBuiltIn(key, handler);
    }
};

}  // namespace sim
