/*
 * Builds the answers that the pass-through handlers give. A handler gathers its bytes, often with
 * a page header in front, and the copy into the request's data area cuts them to what the
 * initiator asked for. Refusals go through a check condition instead, and either way the status
 * byte is handed back for the handler to return.
 */
#include "sim/passthrough/PtCommon.h"

#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "sim/firmware/SimFirmware.h"

namespace sim::pt {

uint8_t reply(FwPassThrough& r, const std::vector<uint8_t>& bytes, uint32_t allocation) {
    // The smallest of the three wins: 36 bytes with an allocation of 5 and an area of 96 copy 5
    // and leave 91 zeros.
    const size_t n = std::min<size_t>({bytes.size(), allocation, r.length});
    std::memset(r.data, 0, r.length);
    if (n > 0) std::memcpy(r.data, bytes.data(), n);
    return kFwOk;
}

uint8_t invalidField(FwPassThrough& r) {
    return SimPassThrough::checkCondition(r, ptsense::kIllegalRequest, ptsense::kInvalidFieldInCdb);
}

uint8_t invalidOpcode(FwPassThrough& r) {
    return SimPassThrough::checkCondition(r, ptsense::kIllegalRequest, ptsense::kInvalidOpcode);
}

void putPadded(uint8_t* out, size_t size, const std::string& text) {
    std::memset(out, ' ', size);
    std::memcpy(out, text.data(), std::min(size, text.size()));
}

std::vector<uint8_t> page(uint8_t first, uint8_t second, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out(4 + body.size());
    out[0] = first;
    out[1] = second;
    // The length field has 16 bits, so a longer body reports 0xFFFF; the body itself is not cut.
    putBe16(&out[2], static_cast<uint16_t>(std::min<size_t>(body.size(), 0xFFFF)));
    std::copy(body.begin(), body.end(), out.begin() + 4);
    return out;
}

uint32_t allocation6(const FwPassThrough& r) { return getBe16(r.cdb + 3); }

uint8_t standardInquiry(FwPassThrough& r, const std::vector<uint8_t>& data) {
    // Byte 2 of the CDB is the page code, which must be zero here.
    if (r.cdb[2] != 0) return invalidField(r);
    return reply(r, data, allocation6(r));
}

uint8_t supportedVpdPages(FwPassThrough& r, uint8_t deviceType, std::initializer_list<uint8_t> pages) {
    return reply(r, page(deviceType, 0x00, std::vector<uint8_t>(pages)), allocation6(r));
}

}  // namespace sim::pt
