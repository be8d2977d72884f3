// The configuration image's layout as the simulated firmware reads and
// writes it: a header, then array, logical-drive and spare records.
#pragma once

#include <cstdint>

#include "sim/firmware/FwLdRecord.h"

namespace sim::fwcfg {

// Header.
inline constexpr uint32_t kSize = 0;  // u32
inline constexpr uint32_t kArrayCount = 4;
inline constexpr uint32_t kArrayRecordSize = 6;
inline constexpr uint32_t kLdCount = 8;
inline constexpr uint32_t kLdRecordSize = 10;
inline constexpr uint32_t kSpareCount = 12;
inline constexpr uint32_t kSpareRecordSize = 14;
inline constexpr uint32_t kHeader = 32;

// Array record.
inline constexpr uint32_t kArrayRecord = 288;
inline constexpr uint32_t kArrayBlocks = 0;  // u64, per member
inline constexpr uint32_t kArrayDrives = 8;
inline constexpr uint32_t kArrayRef = 10;  // u16
inline constexpr uint32_t kMembers = 32;
inline constexpr uint32_t kMemberSize = 8;
inline constexpr uint32_t kMemberRoom = 32;
static_assert(kMembers + kMemberSize * kMemberRoom == kArrayRecord);
inline constexpr uint32_t kMemberId = 0;        // u16
inline constexpr uint32_t kMemberSequence = 2;  // u16
inline constexpr uint32_t kMemberState = 4;     // u16

// Logical-drive record: properties and parameters (sim/firmware/FwLdRecord.h),
// then the span records.
inline constexpr uint32_t kLdRecord = 256;
inline constexpr uint32_t kLdSpans = 64;
inline constexpr uint32_t kSpanSize = 24;
inline constexpr uint32_t kSpanRoom = 8;
static_assert(kLdSpans + kSpanSize * kSpanRoom == kLdRecord);
static_assert(kLdHeadSize == kLdSpans);
inline constexpr uint32_t kSpanStart = 0;   // u64
inline constexpr uint32_t kSpanBlocks = 8;  // u64, per drive
inline constexpr uint32_t kSpanArray = 16;  // u16

// Spare record.
inline constexpr uint32_t kSpareRecord = 40;
inline constexpr uint32_t kSpareId = 0;        // u16
inline constexpr uint32_t kSpareSequence = 2;  // u16
inline constexpr uint32_t kSpareType = 4;
inline constexpr uint32_t kSpareArrays = 7;
inline constexpr uint32_t kSpareRefs = 8;  // u16 each
inline constexpr uint32_t kSpareRoom = 16;
static_assert(kSpareRefs + 2 * kSpareRoom == kSpareRecord);
inline constexpr uint8_t kSpareDedicated = 0x01;
inline constexpr uint8_t kSpareRevertible = 0x02;
inline constexpr uint8_t kSpareEnclosureAffinity = 0x04;

}  // namespace sim::fwcfg
