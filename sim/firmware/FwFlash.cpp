// The firmware flash: an image transfer that is opened for a size, receives
// the image in chunks in order, and is written to flash (or ended). What is
// written is searched for its component headers as any reader of an image
// file does; the new versions wait for the controller's next reboot unless
// the controller can start them at once and is asked to.
//
// The image is data from the host: every offset and length in it is bounded
// by the bytes received, and a malformed image is refused whole.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/FwImageSignatures.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"

namespace sim {
namespace {

// The image as this firmware reads it: headers at a few places of each
// 64 KB block, each the start of a component.
constexpr uint64_t kBlock = 0x10000;
constexpr uint32_t kProbes[] = {0x0000, 0x0020, 0x2020, 0xFF80};
constexpr uint32_t kHeaderRead = 1084;
constexpr uint32_t kSignatureAt = 0;
constexpr uint32_t kNameAt = 16;
constexpr uint32_t kNameRoom = 8;
constexpr uint32_t kLengthAt = 24;
constexpr uint32_t kVersionAt = 28;
constexpr uint32_t kKeyValuesAt = 40;
static_assert(kNameAt + kNameRoom == kLengthAt && kKeyValuesAt + 4 <= kHeaderRead);
constexpr size_t kMaxComponents = 255;

// What the controller can hold of an image.
constexpr uint32_t kFlashMemory = 32u << 20;

constexpr uint8_t kFwNoFlashMemory = 0x0E;
constexpr uint8_t kFwFlashInUse = 0x0F;
constexpr uint8_t kFwImageCorrupt = 0x11;
constexpr uint8_t kFwImageIncomplete = 0x12;
constexpr uint8_t kFwFlashSequence = 0x13;
constexpr uint8_t kFwFlashNotOpen = 0x14;
constexpr uint8_t kFwImageNotSupported = 0x68;
constexpr uint8_t kFwActivateImpossible = 0x69;  // flashed; it starts with the next reboot

constexpr uint32_t kActivateNow = 1;  // mailbox word 0 of the write

constexpr uint16_t kEventFlashed = 0x0140;

struct Component {
    std::string name;
    std::string version;  // empty when the header gives none
    std::string package;
};

// A NUL-terminated text at `at` that ends before `end`; false when it does not.
bool textAt(const uint8_t* base, uint64_t at, uint64_t end, std::string& out) {
    if (at >= end) return false;
    const void* nul = std::memchr(base + at, 0, static_cast<size_t>(end - at));
    if (nul == nullptr) return false;
    out.assign(reinterpret_cast<const char*>(base + at), static_cast<const uint8_t*>(nul) - (base + at));
    return true;
}

// The PACKAGE= value of a header's key-value block (the block starts with
// its u32 length, then KEY=VALUE texts up to an empty one).
std::string packageOf(const uint8_t* h, uint64_t avail, uint32_t length) {
    const uint32_t at = getLe32(h + kKeyValuesAt);
    if (at >= length || uint64_t{at} + 4 > avail) return "";
    // The last text may start right at the block's stated end.
    const uint64_t lastStart = uint64_t{at} + 4 + getLe32(h + at);
    std::string text;
    for (uint64_t next = uint64_t{at} + 4; next <= lastStart && textAt(h, next, avail, text) && !text.empty();
         next += text.size() + 1) {
        if (text.compare(0, 8, "PACKAGE=") == 0) return text.substr(8);
    }
    return "";
}

// The offset of the first header from `start` on, or the image's size.
uint64_t findHeader(const std::vector<uint8_t>& image, uint64_t start) {
    for (uint64_t block = start; block < image.size(); block += kBlock)
        for (uint32_t probe : kProbes)
            if (block + probe + 4 <= image.size() &&
                fwimage::isKnownSignature(getLe32(image.data() + block + probe)))
                return block + probe;
    return image.size();
}

// The components in image order; empty when no header is found.
std::vector<Component> parseImage(const std::vector<uint8_t>& image, uint32_t& firstSignature) {
    std::vector<Component> out;
    uint64_t start = 0;
    while (start < image.size() && out.size() < kMaxComponents) {
        const uint64_t at = findHeader(image, start);
        if (at == image.size()) break;
        const uint8_t* h = image.data() + at;
        const uint64_t avail = std::min<uint64_t>(kHeaderRead, image.size() - at);
        if (out.empty()) firstSignature = getLe32(h + kSignatureAt);
        Component c;
        const uint8_t zeros[kNameRoom + 1] = {};
        uint8_t name[kNameRoom + 1] = {};
        std::memcpy(name, avail >= kLengthAt ? h + kNameAt : zeros, kNameRoom);
        c.name = reinterpret_cast<const char*>(name);
        const uint32_t length = avail >= kLengthAt + 4 ? getLe32(h + kLengthAt) : 0;
        if (avail >= kVersionAt + 4) textAt(h, getLe32(h + kVersionAt), avail, c.version);
        if (avail >= kKeyValuesAt + 4) c.package = packageOf(h, avail, length);
        out.push_back(std::move(c));
        if (length == 0 || length >= image.size() - start) break;
        start += length;
    }
    return out;
}

// The digits from `at` on as a number (capped), `at` moved past them.
uint64_t numberAt(const std::string& text, size_t& at) {
    uint64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(text[at] - '0'), UINT32_MAX);
    return value;
}

// Dotted numbers compared field by field; negative when a is older.
int compareVersions(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const uint64_t x = numberAt(a, i);
        const uint64_t y = numberAt(b, j);
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    return 0;
}

void endTransfer(ControllerModel& c) { c.flashTransfer = ControllerModel::FlashTransfer{}; }

uint8_t openFlash(FwRequest& r) {
    ControllerModel::FlashTransfer& t = r.controller.flashTransfer;
    if (t.open) return kFwFlashInUse;
    const uint32_t size = r.mbox[0];
    if (size == 0 || size > kFlashMemory) return kFwNoFlashMemory;
    t.open = true;
    t.size = size;
    t.image.clear();
    t.image.reserve(size);
    return kFwOk;
}

// Chunks arrive in order, each at the offset where the last one ended.
uint8_t receiveChunk(FwRequest& r) {
    ControllerModel::FlashTransfer& t = r.controller.flashTransfer;
    if (!t.open) return kFwFlashNotOpen;
    const uint32_t offset = r.mbox[0];
    if (offset != t.image.size() || r.length > t.size - offset) return kFwFlashSequence;
    t.image.insert(t.image.end(), r.data, r.data + r.length);
    return kFwOk;
}

uint8_t closeFlash(FwRequest& r) {
    endTransfer(r.controller);
    return kFwOk;
}

// The version fields a component sets; empty when it sets none.
std::vector<std::string> assignmentsOf(const std::vector<Component>& components) {
    std::vector<std::string> out;
    for (const Component& c : components) {
        if (c.version.empty()) continue;
        if (c.name == fwimage::kApplicationComponent) {
            out.push_back("version.firmware=" + c.version);
            if (!c.package.empty()) out.push_back("version.package=" + c.package);
        } else if (c.name == fwimage::kBiosComponent) {
            out.push_back("version.bios=" + c.version);
        } else if (c.name == fwimage::kCacheModuleComponent) {
            out.push_back("module.fw-version=" + c.version);
        }
    }
    return out;
}

uint8_t writeFlash(FwRequest& r) {
    ControllerModel& c = r.controller;
    if (!c.flashTransfer.open) return kFwFlashNotOpen;
    const std::vector<uint8_t> image = std::move(c.flashTransfer.image);
    const uint32_t announced = c.flashTransfer.size;
    endTransfer(c);
    if (image.size() != announced) return kFwImageIncomplete;
    uint32_t signature = 0;
    const std::vector<Component> components = parseImage(image, signature);
    if (components.empty()) return kFwImageCorrupt;
    if (signature != fwimage::kSignatures[c.imageFamily % std::size(fwimage::kSignatures)])
        return kFwImageNotSupported;
    for (const Component& k : components) {
        if (k.name != fwimage::kApplicationComponent) continue;
        if (k.version.empty()) return kFwImageCorrupt;
        if (!c.olderFirmwareAllowed && compareVersions(k.version, c.firmwareVersion) < 0)
            return kFwImageNotSupported;
    }
    if (r.host == nullptr || r.index < 0) return kFwImageCorrupt;

    const bool now = r.mbox[0] == kActivateNow && c.onlineFwUpdateSupported;
    const std::vector<std::string> assignments = assignmentsOf(components);
    const std::string ref = std::to_string(r.index);
    std::string why;
    // All or nothing: a version the controller cannot hold refuses the image.
    if (!assignments.empty() && !SimEntityKinds::find("controller")->set(*r.host, ref, assignments, now, why))
        return kFwImageCorrupt;
    // An image started now replaces one that was waiting for the reboot.
    if (now) {
        auto waiting = [&](const PendingChange& p) {
            if (p.kind != "controller" || p.ref != ref) return false;
            return std::any_of(assignments.begin(), assignments.end(), [&](const std::string& a) {
                return a.compare(0, p.field.size() + 1, p.field + "=") == 0;
            });
        };
        std::erase_if(r.host->pending, waiting);
    }
    ControllerModel& flashed = r.host->controllers.at(static_cast<size_t>(r.index));
    FwEventLog::log(
        flashed, kEventFlashed, EventClass::Info, EventLocale::kController,
        now ? "Firmware image flashed and started" : "Firmware image flashed; it starts at the next reboot");
    r.changed = true;
    return r.mbox[0] == kActivateNow && !now ? kFwActivateImpossible : kFwOk;
}

const FwRegistration openRegistration(kDcmdCtrlOpenFlash, openFlash);
const FwRegistration chunkRegistration(kDcmdCtrlSendFlashChunk, receiveChunk);
const FwRegistration writeRegistration(kDcmdCtrlWriteFlash, writeFlash, FwNeeds::ModelAndNewEvents);
const FwRegistration closeRegistration(kDcmdCtrlCloseFlash, closeFlash);

}  // namespace
}  // namespace sim
