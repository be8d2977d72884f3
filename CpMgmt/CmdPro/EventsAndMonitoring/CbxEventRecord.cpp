#include "CpMgmt/CmdPro/EventsAndMonitoring/CbxEventRecord.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/ByteOrder.h"
#include "raid/CbxListFormats.h"

namespace {

constexpr uint32_t kSequence = 0;   // u32
constexpr uint32_t kTimeStamp = 4;  // u32
constexpr uint32_t kClass = 15;     // i8
constexpr uint32_t kArgType = 16;
constexpr uint32_t kSenseLength = 37;  // in the argument area, which starts at 32
constexpr uint32_t kSense = 56;
constexpr uint32_t kSenseRoom = 64;
constexpr uint32_t kDescription = 128;
constexpr uint32_t kDescriptionSize = 128;
static_assert(kSense + kSenseRoom <= kDescription);
static_assert(kDescription + kDescriptionSize == cbxevent::kRecordSize);

constexpr const char* kClassNames[] = {"DEBUG", "BG Work", "Info", "WARNING", "CRITICAL", "FATAL", "DEAD"};
static_assert(std::size(kClassNames) == CbxEventRecord::kHighestClass - CbxEventRecord::kLowestClass + 1);

}  // namespace

uint32_t cbxevent::listCount(const uint8_t* list, uint32_t length) {
    if (list == nullptr || length < kListRecords) return 0;
    return std::min(getLe32(list + kListCount), (length - kListRecords) / kRecordSize);
}

bool cbxevent::listFits(const uint8_t* list, uint32_t length) {
    return list != nullptr && length >= kListRecords &&
           countFits(getLe32(list + kListCount), kRecordSize, kListRecords, length);
}

uint32_t CbxEventRecord::sequenceNumber() const { return getLe32(record_ + kSequence); }

uint32_t CbxEventRecord::timeStamp() const { return getLe32(record_ + kTimeStamp); }

int8_t CbxEventRecord::eventClass() const { return static_cast<int8_t>(record_[kClass]); }

uint8_t CbxEventRecord::argumentType() const { return record_[kArgType]; }

uint32_t CbxEventRecord::senseLength() const { return std::min<uint32_t>(record_[kSenseLength], kSenseRoom); }

const uint8_t* CbxEventRecord::senseBytes() const { return record_ + kSense; }

std::string_view CbxEventRecord::description() const {
    const auto* text = reinterpret_cast<const char*>(record_ + kDescription);
    return std::string_view(text, strnlen(text, kDescriptionSize));
}

const char* CbxEventRecord::className(int eventClass) {
    if (eventClass < kLowestClass || eventClass > kHighestClass) return nullptr;
    return kClassNames[eventClass - kLowestClass];
}
