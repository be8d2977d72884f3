// What the pass-through handlers share: replies cut to the allocation length,
// blank-padded strings, page headers, and the wrapper that finds the
// addressed device before a handler runs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "sim/firmware/SimFirmware.h"
#include "sim/passthrough/SimPassThrough.h"

namespace sim::pt {

// SCSI peripheral device types.
constexpr uint8_t kDiskDevice = 0x00;
constexpr uint8_t kEnclosureDevice = 0x0D;

// Copies what fits of `bytes` into the request's data area: at most
// `allocation` bytes (the CDB's allocation length) and the area's length.
// The rest of the area is zeroed. GOOD status.
uint8_t reply(FwPassThrough& r, const std::vector<uint8_t>& bytes, uint32_t allocation);

uint8_t invalidField(FwPassThrough& r);
uint8_t invalidOpcode(FwPassThrough& r);

// `text` in a field of `size` bytes, cut or padded with blanks, as SCSI and
// ATA identity strings are.
void putPadded(uint8_t* out, size_t size, const std::string& text);

// A page with the four-byte header of VPD, log and diagnostic pages: byte 0
// `first` (the device type of a VPD page, or the page code), byte 1 `second`,
// bytes 2-3 the length of the body, which follows.
std::vector<uint8_t> page(uint8_t first, uint8_t second, const std::vector<uint8_t>& body);

// The allocation length of a 6-byte CDB with a 16-bit length at bytes 3-4
// (INQUIRY, RECEIVE DIAGNOSTIC RESULTS).
uint32_t allocation6(const FwPassThrough& r);

// Runs `Fn` on the device the request addresses. A device that does not
// exist answers 0x0C; a logical unit other than 0 is not supported.
template <typename M, const M* (*Find)(const FwPassThrough&), uint8_t (*Fn)(FwPassThrough&, const M&)>
uint8_t onDevice(FwPassThrough& r) {
    const M* device = Find(r);
    if (device == nullptr) return kFwNoDevice;
    if (r.lun != 0)
        return SimPassThrough::checkCondition(r, ptsense::kIllegalRequest, ptsense::kLunNotSupported);
    return Fn(r, *device);
}

template <uint8_t (*Fn)(FwPassThrough&, const DriveModel&)>
constexpr FwPassThroughHandler onDrive = onDevice<DriveModel, &SimPassThrough::drive, Fn>;
template <uint8_t (*Fn)(FwPassThrough&, const EnclosureModel&)>
constexpr FwPassThroughHandler onEnclosure = onDevice<EnclosureModel, &SimPassThrough::enclosure, Fn>;
template <uint8_t (*Fn)(FwPassThrough&, const VirtualDriveModel&)>
constexpr FwPassThroughHandler onVirtualDrive =
    onDevice<VirtualDriveModel, &SimPassThrough::virtualDrive, Fn>;

// The answer to a standard INQUIRY: `data`, unless the CDB names a page
// without EVPD.
uint8_t standardInquiry(FwPassThrough& r, const std::vector<uint8_t>& data);

// The answer to INQUIRY of VPD page 0x00: the pages listed, in order.
uint8_t supportedVpdPages(FwPassThrough& r, uint8_t deviceType, std::initializer_list<uint8_t> pages);

}  // namespace sim::pt
