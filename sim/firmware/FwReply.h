// What the list and record handlers share: a reply composed whole and handed
// over as far as the request's data area holds it (a short probe gets the
// leading bytes, counts included), and SCSI-style text fields.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sim/firmware/SimFirmware.h"

namespace sim {

inline uint8_t answerWith(FwRequest& r, const std::vector<uint8_t>& reply) {
    const size_t fits = std::min<size_t>(r.length, reply.size());
    std::memcpy(r.data, reply.data(), fits);
    std::memset(r.data + fits, 0, r.length - fits);
    return kFwOk;
}

// A text in a fixed field, padded with blanks (INQUIRY identity strings).
inline void putBlankPadded(uint8_t* out, size_t field, const std::string& text) {
    std::memset(out, ' ', field);
    std::memcpy(out, text.data(), std::min(text.size(), field));
}

// A text in a fixed field, NUL-terminated within it.
inline void putCString(uint8_t* out, size_t field, const std::string& text) {
    std::memset(out, 0, field);
    std::memcpy(out, text.data(), std::min(text.size(), field - 1));
}

// A text in a fixed field, NUL-terminated when shorter; a text of the field's
// full width fills it without a terminator (key ids).
inline void putFilling(uint8_t* out, size_t field, const std::string& text) {
    std::memset(out, 0, field);
    std::memcpy(out, text.data(), std::min(text.size(), field));
}

}  // namespace sim
