// Faults the simulated host injects to reach the product's error paths: what
// each kind breaks, which options it takes, and which calls it applies to.
// Every kind declares its options in one table (SimFault.cpp); `vxsim fault
// add` refuses any other option, so a fault that could never fire is never
// stored.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sim {

enum class FaultKind : uint8_t {
    DeviceOpen,          // CreateFileA on a controller fails with `error`
    DeviceCall,          // DeviceIoControl fails with `error`
    SignatureUnchanged,  // the driver returns the request without handling it
    FirmwareStatus,      // the firmware answers `opcode` with `status`, doing nothing
    SetupClassSet,       // the device-enumeration class set cannot be made (`error`)
    Overcount,           // a successful reply to `opcode` gets `value` as its count word at `offset`
    LibraryStatus,       // the storage library answers packet `opcode` (type << 8 | command) with `error`
};

// The kind of device a fault's target names.
enum class FaultTarget : uint8_t {
    None,
    Drive,         // a physical drive by device id
    VirtualDrive,  // a virtual drive by target id
};

// The options of a fault, as bits: what a kind takes and what it needs.
enum FaultOption : uint32_t {
    kFaultCount = 1u << 0,
    kFaultController = 1u << 1,
    kFaultError = 1u << 2,
    kFaultOpcode = 1u << 3,
    kFaultStatus = 1u << 4,
    kFaultMbox = 1u << 5,  // mbox0=, mbox1=, mbox2=
    kFaultTarget = 1u << 6,
    kFaultNth = 1u << 7,
    kFaultOffset = 1u << 8,
    kFaultValue = 1u << 9,
};

struct Fault {
    static constexpr int32_t kAlways = -1;
    static constexpr int32_t kAnyController = -1;

    uint32_t id = 0;
    FaultKind kind = FaultKind::DeviceCall;
    int32_t remaining = 1;                // times left to fire; kAlways never runs out
    int32_t controller = kAnyController;  // index into HostState::controllers
    uint32_t error = 0;                   // DeviceOpen, DeviceCall, SetupClassSet; LibraryStatus: the status
    uint32_t opcode = 0;                  // FirmwareStatus, Overcount
    uint8_t status = 0;                   // FirmwareStatus
    // FirmwareStatus and Overcount may narrow the calls they break:
    uint8_t mboxSet = 0;  // bit w: mailbox word w must equal mbox[w]
    std::array<uint32_t, 3> mbox{};
    FaultTarget target = FaultTarget::None;
    uint16_t targetId = 0;  // compared with the mailbox field the opcode names it in
    // Any kind: fire from the nth matching call on (0 or 1: from the first).
    // `passed` counts the matching calls let through so far.
    uint32_t nth = 0;
    uint32_t passed = 0;
    uint32_t offset = 0;  // Overcount: byte offset of the u32 count word in the reply
    uint32_t value = 0;   // Overcount: the count it claims
};

// A call that a fault may break, as the host sees it.
struct FaultSite {
    FaultKind kind;
    int controller = Fault::kAnyController;
    uint32_t opcode = 0;
    const uint32_t* mbox = nullptr;  // the three mailbox words as sent (controller commands)
};

struct FaultKindInfo {
    FaultKind kind;
    const char* name;
    uint32_t takes;  // the options it accepts
    uint32_t needs;  // the options it cannot do without
};

const FaultKindInfo* faultKindInfo(FaultKind kind);
const char* faultKindName(FaultKind kind);
bool faultKindFromName(const std::string& name, FaultKind& out);

// Whether `fault` applies to the call at `site` (before its nth rule).
bool faultMatches(const Fault& fault, const FaultSite& site);

// Sets one option given as key=value (the syntax of `vxsim fault add`);
// `option` says which. On failure `error` says why and `fault` is unchanged.
bool parseFaultOption(const std::string& key, const std::string& value, Fault& fault, FaultOption& option,
                      std::string& error);
// Checks that the options `given` suit the fault's kind (and its target its opcode).
bool checkFaultOptions(const Fault& fault, uint32_t given, std::string& error);

// "status opcode=0x01020100 status=0x0c controller=0 count=always": the kind
// and the options it takes, in the syntax `vxsim fault add` reads.
std::string describeFault(const Fault& fault);
// The value of one option in that syntax ("pd:3", "0x10", ...); empty when
// the fault's kind does not take it or the fault leaves it unset.
std::string faultOptionText(const Fault& fault, const std::string& key);

}  // namespace sim
