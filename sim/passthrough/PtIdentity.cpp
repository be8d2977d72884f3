/*
 * Turns model records into finished identity byte strings. The INQUIRY functions share one builder
 * that lays their strings out at fixed offsets, while the identification functions append
 * designators to an empty body and let pt::page wrap it as page 0x83. Designators appear in the
 * page in the order they are appended. Nothing is stored between calls: names are computed from
 * SAS addresses and ids, so an unchanged model gives the same bytes.
 */
#include "sim/passthrough/PtIdentity.h"

#include <cstdio>
#include <string>

#include "core/ByteOrder.h"
#include "sim/passthrough/PtCommon.h"

namespace sim::ptid {

namespace {

// Designator header: protocol identifier and code set, then PIV,
// association and designator type.
constexpr uint8_t kSasProtocol = 0x60;
constexpr uint8_t kBinary = 0x01;
constexpr uint8_t kAscii = 0x02;
constexpr uint8_t kUtf8 = 0x03;
constexpr uint8_t kPiv = 0x80;
// The association sits in bits 4 and 5, and zero means the logical unit, so OR-ing this in only
// spells out the choice.
constexpr uint8_t kLogicalUnit = 0x00;
constexpr uint8_t kTargetPort = 0x10;
constexpr uint8_t kTargetDevice = 0x20;
constexpr uint8_t kT10VendorId = 0x01;
constexpr uint8_t kNaa = 0x03;
constexpr uint8_t kRelativePort = 0x04;
constexpr uint8_t kScsiName = 0x08;

// Appends a four-byte header and the id. The length has a single byte, so an id may have at most
// 255 bytes; an 8-byte NAA name adds 12 bytes in all.
void designator(std::vector<uint8_t>& body, uint8_t codeSet, uint8_t type, const std::vector<uint8_t>& id) {
    body.insert(body.end(), {codeSet, type, 0, static_cast<uint8_t>(id.size())});
    body.insert(body.end(), id.begin(), id.end());
}

std::vector<uint8_t> be64(uint64_t v) {
    std::vector<uint8_t> out(8);
    putBe64(out.data(), v);
    return out;
}

std::vector<uint8_t> standard(uint8_t type, const std::string& vendor, const std::string& product,
                              const std::string& revision, const std::string& serial) {
    using namespace inquiry;
    std::vector<uint8_t> d(kSize, 0);
    d[kDeviceType] = type;
    d[kVersion] = 0x06;         // SPC-4
    d[kResponseFormat] = 0x12;  // hierarchical addressing, format 2
    // Counts the bytes that follow this one: 96 - 5 = 91.
    d[kAdditionalLength] = kSize - 5;
    d[kFlags6] = type == pt::kEnclosureDevice ? 0x40 : 0x00;
    d[kFlags7] = 0x02;
    pt::putPadded(&d[kVendor], 8, vendor);
    pt::putPadded(&d[kProduct], 16, product);
    pt::putPadded(&d[kRevision], 4, revision);
    pt::putPadded(&d[kVendorSpecific], 20, serial);
    return d;
}

}  // namespace

std::vector<uint8_t> driveInquiry(const DriveModel& d) {
    return standard(d.deviceType, d.vendor, d.product, d.revision, d.serial);
}

std::vector<uint8_t> enclosureInquiry(const EnclosureModel& e) {
    return standard(pt::kEnclosureDevice, e.vendor, e.product, e.revision, e.serial);
}

std::vector<uint8_t> virtualDriveInquiry(const ControllerModel& c) {
    // The revision field has four bytes, so only the start of the firmware version goes in; a
    // shorter version is taken whole.
    return standard(pt::kDiskDevice, "VXSIM", c.product, c.firmwareVersion.substr(0, 4), "");
}

std::string ataModel(const DriveModel& d) {
    if (!d.ataModel.empty()) return d.ataModel.substr(0, 40);
    // Without a vendor the product stands alone, which avoids a leading blank.
    std::string model = d.vendor.empty() ? d.product : d.vendor + " " + d.product;
    return model.substr(0, 40);
}

std::vector<uint8_t> driveIdentification(const DriveModel& d) {
    std::vector<uint8_t> body;
    designator(body, kBinary, kLogicalUnit | kNaa, be64(d.sasAddress));
    if (d.interface == static_cast<uint8_t>(DriveInterface::Sata)) {
        // Vendor, model and serial number fill 68 bytes at offsets 0, 8 and 48.
        std::vector<uint8_t> id(8 + 40 + 20);
        pt::putPadded(&id[0], 8, "ATA");
        pt::putPadded(&id[8], 40, ataModel(d));
        pt::putPadded(&id[48], 20, d.serial);
        designator(body, kAscii, kLogicalUnit | kT10VendorId, id);
    } else {
        designator(body, kSasProtocol | kBinary, kPiv | kTargetPort | kNaa, be64(d.sasAddress));
        designator(body, kSasProtocol | kBinary, kPiv | kTargetPort | kRelativePort, {0, 0, 0, 1});
        char name[24] = {};  // "naa." and 16 digits, NUL-padded to a multiple of four
        // The zero-padded width keeps leading zeros, so the text is 20 characters long and the
        // last four bytes stay NUL.
        std::snprintf(name, sizeof name, "naa.%016llX", static_cast<unsigned long long>(d.sasAddress));
        designator(body, kSasProtocol | kUtf8, kPiv | kTargetDevice | kScsiName,
                   std::vector<uint8_t>(name, name + sizeof name));
    }
    return pt::page(d.deviceType, 0x83, body);
}

uint64_t enclosureLogicalId(const ControllerModel& c, const EnclosureModel& e) {
    // Ids that differ give different identifiers under one controller: address 0x5000000000001000
    // with id 2 gives 0x5000000000011002.
    return c.sasAddress + 0x10000 + e.id;
}

std::vector<uint8_t> enclosureIdentification(const ControllerModel& c, const EnclosureModel& e) {
    std::vector<uint8_t> body;
    designator(body, kBinary, kLogicalUnit | kNaa, be64(enclosureLogicalId(c, e)));
    return pt::page(pt::kEnclosureDevice, 0x83, body);
}

namespace {

// NAA 6: the controller's company and serial bits, the target id as the
// extension.
std::vector<uint8_t> naaOf(const ControllerModel& c, uint16_t target) {
    // Replaces the top four bits with 6 and keeps the other 60, so 0x5000000000001000 becomes
    // 0x6000000000001000. Target 3 then adds seven zero bytes and 0x03, for 16 bytes in all.
    std::vector<uint8_t> name = be64((c.sasAddress & 0x0FFFFFFFFFFFFFFFull) | 0x6000000000000000ull);
    const std::vector<uint8_t> extension = be64(target);
    name.insert(name.end(), extension.begin(), extension.end());
    return name;
}

}  // namespace

std::vector<uint8_t> viewIdentification(const ControllerModel& c, const SnapshotViewModel& v) {
    std::vector<uint8_t> body;
    designator(body, kBinary, kLogicalUnit | kNaa, naaOf(c, v.target));
    return pt::page(pt::kDiskDevice, 0x83, body);
}

std::vector<uint8_t> virtualDriveIdentification(const ControllerModel& c, const VirtualDriveModel& v) {
    const std::vector<uint8_t> name = naaOf(c, v.target);
    std::vector<uint8_t> body;
    // With this set the NAA name comes second, so a reader has to pick designators by type, not by
    // position.
    if (v.vendorIdFirst) {
        // A blank vendor, then the drive's name.
        const std::string id = std::string(8, ' ') + v.name;
        designator(body, kAscii, kLogicalUnit | kT10VendorId, std::vector<uint8_t>(id.begin(), id.end()));
    }
    designator(body, kBinary, kLogicalUnit | kNaa, name);
    return pt::page(pt::kDiskDevice, 0x83, body);
}

}  // namespace sim::ptid
