// The text of one controller event record as the event file holds it: its
// sequence number, time, code, class and locale, description, and the
// argument area decoded by its argument type. Every write goes to the open
// file; the first one that fails ends the record.
#pragma once

#include <cstdint>

class CbxEventRecord;
class FileHandle;

namespace eventtext {

// The whole record; 0, or kFailed as soon as a write fails.
uint32_t printEvent(const CbxEventRecord& event, FileHandle* file);
// The drive address (device id, enclosure index, slot) at `offset` of the
// record; 0 or kFailed.
uint32_t printPdAddress(const CbxEventRecord& event, uint32_t offset, FileHandle* file);
// The virtual drive's target id at `offset`; 0 or kFailed.
uint32_t printLdTarget(const CbxEventRecord& event, uint32_t offset, FileHandle* file);

// The spare's arrays an event's argument area has room for.
constexpr uint32_t kMaxSpareArrays = 42;

}  // namespace eventtext
