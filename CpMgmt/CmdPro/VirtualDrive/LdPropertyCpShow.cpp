// -LDGetProp: one property of one drive, as the words of the drive's held
// properties and parameters read.
#include "CpMgmt/CmdPro/VirtualDrive/LdPropertyParts.h"

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/LdPropMessages.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

#include <iterator>
#include <string>

namespace ldprop {
namespace {

// The text travels as the argument of a message, so the callers' strings are complete lines or
// parts of lines and bring their own line ends.
void literal(const char* text) { printMessage(msg::kLiteral, text); }

// A value without a name here, such as 1, gives an empty string rather than null. showAccess
// relies on that: it tests the first character to decide whether there is anything to print.
const char* accessText(uint8_t policy) {
    switch (policy) {
        case kAccessReadWrite: return "Read/Write\n";
        case kAccessReadOnly: return "ReadOnly\n";
        case kAccessBlocked: return "Blocked\n";
        default: return "";
    }
}

// Shows the policy in effect, not the default one. For example 0x1D prints "WriteBack,
// ReadAdaptive, Direct, Write Cache OK if bad BBU": bit 0x01 is set, the read bits are 0x0C, the
// I/O bits are 0 and bit 0x10 is set.
uint32_t showCache(const Drive& d) {
    uint8_t p = 0;
    const uint32_t status = d.vd->getCurrentCachePolicy(&p);
    if (status != 0) return status;
    printMessage(msg::kVdCachePolicy, d.adapter, d.number, d.target);
    literal((p & kWriteBack) != 0 ? "WriteBack, " : "WriteThrough, ");
    // The two read bits form one value and must be compared whole: read ahead (0x04) shares its
    // bit with adaptive (0x0C), so a plain bit test would confuse them. Both 0 and 0x08 print as
    // ReadAheadNone.
    const uint8_t read = p & kReadMask;
    literal(read == kReadAdaptive ? "ReadAdaptive, "
            : read == kReadAhead  ? "ReadAhead, "
                                  : "ReadAheadNone, ");
    // Cached needs both I/O bits; 0x20 or 0x40 alone prints as Direct.
    literal((p & kIoMask) == kCachedIo ? "Cached, " : "Direct, ");
    literal((p & kBadBbuWriteBack) != 0 ? "Write Cache OK if bad BBU" : "No Write Cache if bad BBU");
    printMessage(msg::kNewLine);
    return 0;
}

uint32_t showAccess(const Drive& d) {
    uint8_t policy = 0;
    uint8_t current = 0;
    uint8_t cacheOffline = 0;
    // The reads are chained so that the first failure skips the rest, and they all come before the
    // first print: a failed read leaves no half-written drive block.
    uint32_t status = d.vd->getAccessPolicy(&policy);
    if (status == 0) status = d.vd->getCurrentAccessPolicy(&current);
    if (status == 0) status = d.vd->getParam18(&cacheOffline);
    if (status != 0) return status;
    printMessage(msg::kVdAccessPolicy, d.adapter, d.number, d.target);
    literal(accessText(policy));
    // A current policy without a text leaves out the whole line, label included.
    if (*accessText(current) != '\0') {
        literal("Current Access Policy: ");
        literal(accessText(current));
    }
    // The reason is given only when the drive is blocked in effect though it was not set so, for
    // instance policy 0 with current 3, and only for a drive that is not itself an SSD cache
    // drive.
    if (!d.vd->isSsdCacheVd() && current == kAccessBlocked && policy != kAccessBlocked && cacheOffline == 1)
        literal(
            "Reason for difference in Access Policy: Associated Quickstack - SSD Caching virtual drive is "
            "offline\n");
    printMessage(msg::kNewLine);
    return 0;
}

uint32_t showDiskCache(const Drive& d) {
    uint8_t policy = 0;
    const uint32_t status = d.vd->getDiskCachePolicy(&policy);
    if (status != 0) return status;
    printMessage(msg::kVdDiskWriteCache, d.adapter, d.number, d.target);
    // Indexed by the policy byte, so the order must stay 0 default, 1 enabled, 2 disabled. From 3
    // up only the heading is printed.
    const char* const texts[] = {"Disk's Default\n", "Enabled\n", "Disabled\n"};
    if (policy < std::size(texts)) literal(texts[policy]);
    return 0;
}

uint32_t showName(const Drive& d) {
    const char* name = nullptr;
    const uint32_t status = d.vd->getName(&name);
    if (status != 0) return status;
    printMessage(msg::kVdName, d.adapter, d.number, d.target, name);
    return 0;
}

uint32_t showConsistency(const Drive& d) {
    uint8_t consistent = 0;
    const uint32_t status = d.vd->getConsistent(&consistent);
    if (status != 0) return status;
    printMessage(msg::kVdTargetState, d.number, d.target, consistent != 0 ? "Consistent" : "Inconsistent");
    return 0;
}

// Values 1 and 5 share one name, and 6 shows as plain "Maximum" when the adapter does not report
// support for the form without caching. An unknown value gives an empty name after its label.
const char* powerSaveName(uint8_t policy, bool maxNoCache) {
    switch (policy) {
        case kPowerSaveControllerDefined: return "Controller Defined";
        case kPowerSaveAutomatic:
        case kPowerSaveAutomaticToo: return "Automatic";
        case kPowerSaveMaximum: return "Maximum";
        case kPowerSaveMaximumNoCache: return maxNoCache ? "Maximum without caching" : "Maximum";
        case kPowerSaveNone: return "None";
        default: return "";
    }
}

// Reports its own failures, because an adapter without the feature is a refusal with its own text
// and not a failed read; show therefore returns its result unchanged.
uint32_t showPowerSave(Adapter* adapter, const Drive& d) {
    uint8_t supported = 0;
    uint32_t status = adapter->getLdPowerSaveSupported(&supported);
    if (status != 0) return readFailed(d.adapter, status);
    if (supported == 0) {
        literal("Adapter does not support Power savings on logical drives.\n");
        return kFailed;
    }
    uint8_t maxNoCache = 0;
    uint8_t policy = 0;
    uint8_t current = 0;
    // Default and current policy are both read before any output, so they appear together or not
    // at all.
    status = adapter->getPowerSaveMaxNoCacheSupported(&maxNoCache);
    if (status == 0) status = d.vd->getDefaultPowerSavingPolicy(&policy);
    if (status == 0) status = d.vd->getCurrentPowerSavingPolicy(&current);
    if (status != 0) return readFailed(d.adapter, status);
    printMessage(msg::kNewLine);
    printMessage(msg::kVdTargetState, d.number, d.target, " ");
    printMessage(msg::kNewLine);
    printMessage(msg::kNewLine);
    literal("Default power saving policy : ");
    literal(powerSaveName(policy, maxNoCache != 0));
    printMessage(msg::kNewLine);
    literal("Current power saving policy : ");
    literal(powerSaveName(current, maxNoCache != 0));
    printMessage(msg::kNewLine);
    printMessage(msg::kNewLine);
    return 0;
}

uint32_t showPi(const CpContext& cp, const Drive& d) {
    // Asked first, so that a controller without protection information gets the refusal's message
    // and the drive is not read.
    if (const uint32_t refused = refusePiUnsupported(cp); refused != 0) return refused;
    uint8_t type = 0;
    const uint32_t status = d.vd->getParam17(&type);
    if (status != 0) return readFailed(d.adapter, status);
    printMessage(msg::kVdTargetState, d.number, d.target, "");
    literal("PI Enabled : ");
    // Types 1 to 7 are printed by number, so 3 gives "Yes,PI with type 3"; 8 has its own wording,
    // and everything above is unknown.
    if (type == kPiNone) {
        literal(" No \n ");
    } else if (type <= kPiLastNumberedType) {
        const std::string text = " Yes,PI with type " + std::to_string(type) + "\n";
        literal(text.c_str());
    } else if (type == kPiProprietary) {
        literal(" Yes,Proprietary type\n");
    } else {
        literal(" Unknown \n");
    }
    return 0;
}

}  // namespace

// The first five helpers return a bare status, which is reported once at the end. The other two
// have already printed their message, and passing their status on to readFailed would report it
// twice.
uint32_t show(const CpContext& cp, uint16_t property, const Drive& d) {
    uint32_t status = 0;
    switch (property) {
        case TOKEN_CACHE: status = showCache(d); break;
        case TOKEN_ACCESS: status = showAccess(d); break;
        case TOKEN_DSKCACHE: status = showDiskCache(d); break;
        case TOKEN_NAME: status = showName(d); break;
        case TOKEN_CONSISTENCY: status = showConsistency(d); break;
        // Their refusals print their own text.
        case TOKEN_PSPOLICY: return showPowerSave(cp.adapter, d);
        case TOKEN_DSBLPI: return showPi(cp, d);
        default: printMessage(msg::kInvalidOption); return kFailed;
    }
    return status == 0 ? 0 : readFailed(d.adapter, status);
}

}  // namespace ldprop
