// What the simulated enclosures answer through the SCSI pass-through:
// INQUIRY with its VPD pages (with the vendor pages of enclosures that have
// them), and the enclosure-services diagnostic pages
// (the list of pages, configuration and enclosure status), built from the
// enclosure's element lists and the drives in its slots.
#include <array>
#include <cstddef>
#include <vector>

#include "core/ByteOrder.h"
#include "sim/firmware/FwDevices.h"
#include "sim/passthrough/PtCommon.h"
#include "sim/passthrough/PtIdentity.h"

namespace sim {

namespace {

using pt::onEnclosure;

uint8_t inquiry(FwPassThrough& r, const EnclosureModel& e) {
    return pt::standardInquiry(r, ptid::enclosureInquiry(e));
}

bool hasVendorPages(const EnclosureModel& e) {
    return !e.fru.empty() || !e.esmSerial.empty() || !e.zoning.empty() || !e.zoningMode.empty();
}

uint8_t vpdPages(FwPassThrough& r, const EnclosureModel& e) {
    if (hasVendorPages(e))
        return pt::supportedVpdPages(r, pt::kEnclosureDevice, {0x00, 0x01, 0x80, 0x83, 0xC3});
    return pt::supportedVpdPages(r, pt::kEnclosureDevice, {0x00, 0x80, 0x83});
}

// The vendor pages: an ASCII information page (its length in byte 4) with
// the FRU code, the ESM serial number and the zoning at fixed places, and a
// page with the zoning mode.
namespace vendor {
constexpr size_t kAsciiLength = 4;
constexpr size_t kFru = 5;         // 3 bytes
constexpr size_t kEsmSerial = 8;   // 8 bytes
constexpr size_t kZoning = 42;     // 6 bytes
constexpr size_t kZoningMode = 8;  // 4 bytes, page 0xC3
constexpr size_t kAsciiSize = 48;
constexpr size_t kModeSize = 12;
static_assert(kFru + 3 == kEsmSerial && kEsmSerial + 8 <= kZoning && kZoning + 6 == kAsciiSize);
}  // namespace vendor

uint8_t vpdAscii(FwPassThrough& r, const EnclosureModel& e) {
    using namespace vendor;
    if (!hasVendorPages(e)) return pt::invalidField(r);
    std::vector<uint8_t> body(kAsciiSize - 4);
    pt::putPadded(body.data(), body.size(), "");
    body[kAsciiLength - 4] = static_cast<uint8_t>(kAsciiSize - kFru);
    pt::putPadded(&body[kFru - 4], 3, e.fru);
    pt::putPadded(&body[kEsmSerial - 4], 8, e.esmSerial);
    pt::putPadded(&body[kZoning - 4], 6, e.zoning);
    return pt::reply(r, pt::page(pt::kEnclosureDevice, 0x01, body), pt::allocation6(r));
}

uint8_t vpdZoningMode(FwPassThrough& r, const EnclosureModel& e) {
    using namespace vendor;
    if (!hasVendorPages(e)) return pt::invalidField(r);
    std::vector<uint8_t> body(kModeSize - 4, 0);
    pt::putPadded(&body[kZoningMode - 4], 4, e.zoningMode);
    return pt::reply(r, pt::page(pt::kEnclosureDevice, 0xC3, body), pt::allocation6(r));
}

uint8_t vpdSerial(FwPassThrough& r, const EnclosureModel& e) {
    return pt::reply(r, pt::page(pt::kEnclosureDevice, 0x80, {e.serial.begin(), e.serial.end()}),
                     pt::allocation6(r));
}

uint8_t vpdIdentification(FwPassThrough& r, const EnclosureModel& e) {
    return pt::reply(r, ptid::enclosureIdentification(r.controller, e), pt::allocation6(r));
}

// Element types, and the element status codes the model's lists hold.
namespace ses {
constexpr uint8_t kDeviceSlot = 0x01;
constexpr uint8_t kPowerSupply = 0x02;
constexpr uint8_t kCooling = 0x03;
constexpr uint8_t kTemperatureSensor = 0x04;
constexpr uint8_t kAudibleAlarm = 0x06;
constexpr uint8_t kServicesController = 0x07;
constexpr uint8_t kEnclosure = 0x0E;
constexpr uint8_t kVoltageSensor = 0x12;
constexpr uint8_t kArrayDeviceSlot = 0x17;
constexpr uint8_t kVendorSpecific = 0x80;
constexpr uint8_t kOk = 1;
constexpr uint8_t kCritical = 2;
constexpr uint8_t kNonCritical = 3;
constexpr uint8_t kUnrecoverable = 4;
constexpr uint8_t kNotInstalled = 5;
constexpr uint8_t kMaxElements = 255;  // a type header counts them in one byte

// Configuration page: the enclosure descriptor from byte 8, its length in
// byte 11, the type headers behind it.
constexpr size_t kDescriptor = 8;
constexpr size_t kHeaderCount = 10;
constexpr size_t kDescriptorLength = 11;
constexpr size_t kLogicalId = 12;  // 8 bytes
constexpr size_t kVendor = 20;
constexpr size_t kProduct = 28;
constexpr size_t kRevision = 44;
constexpr size_t kHeaders = 48;
static_assert(kLogicalId + 8 == kVendor && kVendor + 8 == kProduct && kProduct + 16 == kRevision &&
              kRevision + 4 == kHeaders);
// Status page: the flags byte (critical, non-critical, unrecoverable) and the
// elements from byte 8.
constexpr size_t kStatusElements = 8;
}  // namespace ses

// One element type with the four status bytes of each of its elements.
struct ElementType {
    uint8_t type;
    std::vector<std::array<uint8_t, 4>> elements;
};

std::array<uint8_t, 4> element(uint32_t status) { return {static_cast<uint8_t>(status & 0x0F), 0, 0, 0}; }

bool running(uint32_t status) { return status == ses::kOk || status == ses::kNonCritical; }

// Every element type of the enclosure, in the order of its pages. A type
// with no element has no header, except the slots and the enclosure itself.
std::vector<ElementType> elementTypes(const ControllerModel& c, const EnclosureModel& e) {
    using namespace ses;
    std::vector<ElementType> types;
    ElementType slots{kDeviceSlot, {}};
    for (uint8_t s = 0; s < e.slots; ++s) {
        slots.elements.push_back(element(kNotInstalled));
        slots.elements.back()[1] = s;  // slot address
    }
    for (const DriveModel& d : c.drives) {
        if (d.enclosure != e.id || d.slot >= e.slots || !FwDevices::present(d)) continue;
        const bool failed = d.state == static_cast<uint8_t>(DriveState::Failed) ||
                            d.state == static_cast<uint8_t>(DriveState::UnconfiguredBad);
        slots.elements[d.slot][0] = failed ? kCritical : kOk;
    }
    const auto reported = static_cast<SesSlotElements>(e.slotElements);
    if (reported != SesSlotElements::Device) {
        ElementType arraySlots{kArrayDeviceSlot, slots.elements};
        types.push_back(std::move(arraySlots));
    }
    if (reported != SesSlotElements::Array) types.push_back(std::move(slots));

    ElementType supplies{kPowerSupply, {}};
    for (uint32_t status : e.powerSupplies) {
        supplies.elements.push_back(element(status));
        // A failed supply has lost its DC output.
        if (status == kCritical || status == kUnrecoverable) supplies.elements.back()[3] = 0x01;
    }
    ElementType fans{kCooling, {}};
    for (uint32_t status : e.fans) {
        fans.elements.push_back(element(status));
        if (!running(status)) continue;
        const uint16_t rpmTens = static_cast<uint16_t>(100 * e.fanSpeed);  // actual speed in 10 rpm
        fans.elements.back()[1] = static_cast<uint8_t>(rpmTens >> 8 & 0x07);
        fans.elements.back()[2] = static_cast<uint8_t>(rpmTens);
        fans.elements.back()[3] = e.fanSpeed;
    }
    ElementType sensors{kTemperatureSensor, {}};
    for (uint32_t celsius : e.temperatures) {
        sensors.elements.push_back(element(kOk));
        sensors.elements.back()[2] = static_cast<uint8_t>(celsius + 20);
    }
    ElementType alarms{kAudibleAlarm, {}};
    for (uint32_t status : e.alarms) alarms.elements.push_back(element(status));
    ElementType modules{kServicesController, {}};
    for (uint32_t status : e.simModules) {
        modules.elements.push_back(element(status));
        if (modules.elements.size() == 1) modules.elements.back()[2] = 0x01;  // the one that reports
    }
    ElementType chassis{kEnclosure, {element(kOk)}};
    ElementType voltages{kVoltageSensor, {}};
    for (uint32_t millivolts : e.voltages) {
        voltages.elements.push_back(element(kOk));
        putBe16(&voltages.elements.back()[2], static_cast<uint16_t>(millivolts / 10));
    }
    for (ElementType* t : {&supplies, &fans, &sensors, &alarms, &modules, &chassis, &voltages})
        if (!t->elements.empty()) types.push_back(std::move(*t));
    for (ElementType& t : types)
        if (t.elements.size() > kMaxElements) t.elements.resize(kMaxElements);
    return types;
}

uint8_t diagnosticPage(FwPassThrough& r, uint8_t code, uint8_t flags, const std::vector<uint8_t>& body) {
    return pt::reply(r, pt::page(code, flags, body), pt::allocation6(r));
}

uint8_t diagnosticPages(FwPassThrough& r, const EnclosureModel&) {
    return diagnosticPage(r, 0x00, 0, {0x00, 0x01, 0x02});
}

uint8_t configurationPage(FwPassThrough& r, const EnclosureModel& e) {
    using namespace ses;
    const std::vector<ElementType> types = elementTypes(r.controller, e);
    std::vector<uint8_t> out(kHeaders, 0);  // generation code 0, one subenclosure
    out[kDescriptor] = 0x11;                // process 1 of 1
    out[kHeaderCount] = static_cast<uint8_t>(types.size());
    out[kDescriptorLength] = kHeaders - kLogicalId;
    putBe64(&out[kLogicalId], ptid::enclosureLogicalId(r.controller, e));
    pt::putPadded(&out[kVendor], 8, e.vendor);
    pt::putPadded(&out[kProduct], 16, e.product);
    pt::putPadded(&out[kRevision], 4, e.revision);
    for (const ElementType& t : types)
        out.insert(out.end(), {t.type, static_cast<uint8_t>(t.elements.size()), 0, 0});
    // A broken page lies in one header field; its length is what it holds.
    uint8_t code = 0x01;
    switch (static_cast<SesConfigPage>(e.configPage)) {
        case SesConfigPage::Sound: break;
        case SesConfigPage::WrongPageCode: code = 0x02; break;
        case SesConfigPage::HeadersPastPage: out[kHeaderCount] = 0xFF; break;
        case SesConfigPage::DescriptorPastPage: out[kDescriptorLength] = 0xFF; break;
        case SesConfigPage::ElementsPastPage: {
            // A vendor-specific type of 255 elements, before the power
            // supplies, that the status page does not hold.
            size_t at = kHeaders;
            while (at < out.size() && (out[at] == kDeviceSlot || out[at] == kArrayDeviceSlot)) at += 4;
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), {kVendorSpecific, kMaxElements, 0, 0});
            ++out[kHeaderCount];
            break;
        }
    }
    return diagnosticPage(r, code, 0, {out.begin() + 4, out.end()});
}

uint8_t statusPage(FwPassThrough& r, const EnclosureModel& e) {
    using namespace ses;
    std::vector<uint8_t> out(kStatusElements, 0);
    uint8_t flags = 0;
    for (const ElementType& t : elementTypes(r.controller, e)) {
        out.insert(out.end(), 4, 0);  // the type's overall element
        for (const auto& el : t.elements) {
            out.insert(out.end(), el.begin(), el.end());
            const uint8_t status = el[0] & 0x0F;
            if (status == kCritical) flags |= 0x02;
            if (status == kNonCritical) flags |= 0x04;
            if (status == kUnrecoverable) flags |= 0x01;
        }
    }
    return diagnosticPage(r, 0x02, flags, {out.begin() + 4, out.end()});
}

using namespace ptcmd;
constexpr PtTarget kEncl = PtTarget::Enclosure;
constexpr PtProtocol kScsi = PtProtocol::Scsi;
const PtRegistration kRegistrations[] = {
    {{kEncl, kScsi, kInquiry}, onEnclosure<inquiry>},
    {{kEncl, kScsi, kInquiry, 0x00}, onEnclosure<vpdPages>},
    {{kEncl, kScsi, kInquiry, 0x80}, onEnclosure<vpdSerial>},
    {{kEncl, kScsi, kInquiry, 0x83}, onEnclosure<vpdIdentification>},
    {{kEncl, kScsi, kInquiry, 0x01}, onEnclosure<vpdAscii>},
    {{kEncl, kScsi, kInquiry, 0xC3}, onEnclosure<vpdZoningMode>},
    {{kEncl, kScsi, kReceiveDiagnosticResults, 0x00}, onEnclosure<diagnosticPages>},
    {{kEncl, kScsi, kReceiveDiagnosticResults, 0x01}, onEnclosure<configurationPage>},
    {{kEncl, kScsi, kReceiveDiagnosticResults, 0x02}, onEnclosure<statusPage>},
};

}  // namespace

}  // namespace sim
