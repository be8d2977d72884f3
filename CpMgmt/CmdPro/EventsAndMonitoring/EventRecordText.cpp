/*
 * Turns one binary event record into text in an already open file. printEvent creates a
 * RecordWriter, writes the record's header fields in a fixed order and then hands the same writer
 * to putArguments. That function picks a layout by the record's argument type and reads each field
 * at a fixed offset in the argument area. All output of a record goes through the writer, whose
 * single success flag stops later writes and becomes the result. The two address printers can also
 * be called on their own, and the writer folds their results into its flag.
 */
#include "CpMgmt/CmdPro/EventsAndMonitoring/EventRecordText.h"

#include <algorithm>
#include <string>

#include "CpMgmt/CmdPro/EventsAndMonitoring/CbxEventRecord.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "core/messages/EventLogMessages.h"

namespace {

// A stamp whose whole top byte is 0xFF counts from the controller's start rather than being a
// calendar time; the low 24 bits hold the count.
constexpr uint32_t kSinceBootMark = 0xFF000000;

// The argument types, by the firmware's number.
enum ArgType : uint8_t {
    // The numbers come from the record, so they must not be renumbered. Values without a name
    // here, such as 7 or 30, reach the default case of putArguments.
    kNone = 0,
    kCdbSense = 1,
    kLd = 2,
    kLdCount = 3,
    kLdLba = 4,
    kLdOwner = 5,
    kLdLbaPdLba = 6,
    kLdState = 8,
    kLdStrip = 9,
    kPd = 10,
    kPdError = 11,
    kPdLba = 12,
    kPdLbaLd = 13,
    kNothingDecoded = 14,
    kPdState = 15,
    kPci = 16,
    kRate = 17,
    kText = 18,
    kTime = 19,
    kEcc = 20,
    kLdProps = 21,
    kPdSpare = 22,
    kPdIndex = 23,
    kDiagPass = 24,
    kDiagPassFail = 25,
    kPdLbaLba = 26,
    kPortPhy = 27,
    kPdMissing = 28,
    kPdAddress = 29,
    kPath = 34,
};

// Where the argument area keeps its fields, from the start of the record.
constexpr uint32_t kA = CbxEventRecord::kArguments;
// Offsets 0 to 3 hold the drive address. The two length bytes follow at 4 and 5, the CDB fills 8
// to 23 and the sense data 24 to 87, which the assertion below checks against the area's size.
constexpr uint32_t kCdbLength = kA + 4;
constexpr uint32_t kSenseLength = kA + 5;
constexpr uint32_t kCdb = kA + 8;
constexpr uint32_t kCdbBytes = 16;
constexpr uint32_t kSense = kCdb + kCdbBytes;
constexpr uint32_t kSenseBytes = 64;
static_assert(kSense + kSenseBytes <= kA + CbxEventRecord::kArgumentsSize);
// A virtual drive's properties: its reference, name and policy bytes.
constexpr uint32_t kOldProps = kA + 4;
// The new properties start 32 bytes after the old ones and have the same inner layout, so putProps
// serves both with only a different start.
constexpr uint32_t kNewProps = kA + 36;
constexpr uint32_t kPropsName = 4;
constexpr uint32_t kPropsNameSize = 16;
constexpr uint32_t kPropsDefaultCache = 20;
constexpr uint32_t kPropsAccess = 21;
constexpr uint32_t kPropsDiskCache = 22;
constexpr uint32_t kPropsCurrentCache = 23;
constexpr uint32_t kPropsNoBgi = 24;
// A spare: its type bits, the count of its arrays and their u16 references.
constexpr uint32_t kSpare = kA + 4;
constexpr uint32_t kSpareType = kSpare + 4;
constexpr uint32_t kSpareArrayCount = kSpare + 7;
constexpr uint32_t kSpareArrays = kSpare + 8;
// The list must end exactly where the argument area ends: 4 + 8 + 2 * 42 = 96 bytes. Changing
// kMaxSpareArrays alone breaks the build instead of letting the loop read past the area.
static_assert(kSpareArrays + 2 * eventtext::kMaxSpareArrays == kA + CbxEventRecord::kArgumentsSize);
constexpr uint8_t kSpareDedicated = 0x01;
constexpr uint8_t kSpareRevertible = 0x02;
constexpr uint8_t kSpareAffinity = 0x04;
constexpr uint32_t kShortText = 64;  // the texts of ecc and diagnostic events
constexpr uint32_t kDescription = 128;
// The description starts at byte 128 of the record; this is the most bytes taken from there, not
// an offset.
constexpr uint32_t kDescriptionShown = 127;

// Values above 0x7FFFFFFF come out negative, so 0xFFFFFFFF prints as -1 where the message shows a
// signed number.
int asInt(uint32_t v) { return static_cast<int>(v); }

// The writes of one record: each goes out only while every earlier one did.
class RecordWriter {
public:
    explicit RecordWriter(FileHandle* file) : file_(file) {}

    // Once a write has failed, the short-circuit keeps printMessageToFile from being called again,
    // so callers can chain writes without checking each one.
    template <class... A>
    void put(uint32_t id, A... args) {
        if (ok_ && printMessageToFile(file_, id, args...) != 0) ok_ = false;
    }
    // A text field, copied so that the conversion never reads past it.
    void putText(uint32_t id, std::string_view text) { put(id, std::string(text).c_str()); }
    void pd(const CbxEventRecord& e, uint32_t offset) {
        if (ok_ && eventtext::printPdAddress(e, offset, file_) != 0) ok_ = false;
    }
    void ld(const CbxEventRecord& e, uint32_t offset) {
        if (ok_ && eventtext::printLdTarget(e, offset, file_) != 0) ok_ = false;
    }
    uint32_t result() const { return ok_ ? 0 : kFailed; }

private:
    // Borrowed: the writer neither opens nor closes it.
    FileHandle* file_;
    bool ok_ = true;
};

// `at` is the start of one property block. The values are printed in the message's order, not in
// byte order. The name is copied first because a name filling all 16 bytes runs straight into the
// cache policy byte at offset 20.
void putProps(RecordWriter& w, const CbxEventRecord& e, uint32_t at) {
    const std::string name(e.textAt(at + kPropsName, kPropsNameSize));
    w.put(msg::kEventLdProps, asInt(e.u8At(at + kPropsAccess)), asInt(e.u8At(at + kPropsCurrentCache)),
          asInt(e.u8At(at + kPropsDefaultCache)), asInt(e.u8At(at + kPropsDiskCache)), name.c_str(),
          asInt(e.u8At(at + kPropsNoBgi)));
}

// Each case fixes both the offsets and the order of the output, and the two often differ: kLdCount
// prints the count at offset 4 before the drive at offset 0. Reordering the calls changes the text
// of the file.
void putArguments(RecordWriter& w, const CbxEventRecord& e) {
    switch (e.argumentType()) {
        case kNone: w.put(msg::kEventArgNone); break;
        case kCdbSense:
            w.pd(e, kA);
            w.put(msg::kEventCdb, asInt(e.u8At(kCdbLength)));
            // Every byte of both fields, whatever the lengths say.
            for (uint32_t i = 0; i < kCdbBytes; ++i) w.put(msg::kStatusWord, asInt(e.u8At(kCdb + i)));
            w.put(msg::kEventSense, asInt(e.u8At(kSenseLength)));
            for (uint32_t i = 0; i < kSenseBytes; ++i) w.put(msg::kStatusWord, asInt(e.u8At(kSense + i)));
            break;
        case kLd: w.ld(e, kA); break;
        case kLdCount:
            w.put(msg::kEventLdCount, asInt(e.u32At(kA + 4)));
            w.ld(e, kA);
            break;
        // The u64 block address takes bytes 0 to 7, so the drive reference follows at 8.
        case kLdLba:
            w.put(msg::kEventLba, e.u64At(kA));
            w.ld(e, kA + 8);
            break;
        case kLdOwner:
            w.put(msg::kEventOwners, asInt(e.u32At(kA + 4)), asInt(e.u32At(kA + 8)));
            w.ld(e, kA);
            break;
        // Two u64 addresses come first, which puts the virtual drive at 16 and the physical drive
        // at 20.
        case kLdLbaPdLba:
            w.put(msg::kEventVdLba, e.u64At(kA));
            w.put(msg::kEventPdLba, e.u64At(kA + 8));
            w.ld(e, kA + 16);
            w.pd(e, kA + 20);
            break;
        case kLdState:
            w.ld(e, kA);
            w.put(msg::kEventStates, asInt(e.u32At(kA + 4)), asInt(e.u32At(kA + 8)));
            break;
        case kLdStrip:
            w.ld(e, kA + 8);
            w.put(msg::kEventStrip, e.u64At(kA));
            break;
        case kPd: w.pd(e, kA); break;
        case kPdError:
            w.pd(e, kA);
            w.put(msg::kEventError, asInt(e.u32At(kA + 4)));
            break;
        case kPdLba:
            w.pd(e, kA + 8);
            w.put(msg::kEventLba, e.u64At(kA));
            break;
        case kPdLbaLd:
            w.pd(e, kA + 8);
            w.ld(e, kA + 12);
            w.put(msg::kEventLba, e.u64At(kA));
            break;
        // A known type for which nothing is written, unlike an unknown type, which gets the notice
        // of the default case.
        case kNothingDecoded: break;
        case kPdState:
            w.pd(e, kA);
            w.put(msg::kEventStates, asInt(e.u32At(kA + 4)), asInt(e.u32At(kA + 8)));
            break;
        case kPci:
            w.put(msg::kEventPci, uint32_t{e.u16At(kA)}, uint32_t{e.u16At(kA + 2)}, uint32_t{e.u16At(kA + 4)},
                  uint32_t{e.u16At(kA + 6)});
            break;
        case kRate: w.put(msg::kEventRate, asInt(e.u32At(kA))); break;
        case kText: w.putText(msg::kEventString, e.textAt(kA, CbxEventRecord::kArgumentsSize)); break;
        case kTime: {
            w.put(msg::kEventElapsed, asInt(e.u32At(kA + 4)));
            char time[CbxEventRecord::kTimeTextSize];
            CbxEventRecord::formatCalendarTime(e.u32At(kA), time);
            w.put(msg::kEventTime, static_cast<const char*>(time));
            break;
        }
        // Two words precede the text, so it covers bytes 8 to 71 of the area.
        case kEcc: {
            const std::string text(e.textAt(kA + 8, kShortText));
            w.put(msg::kEventEcc, e.u32At(kA), e.u32At(kA + 4), text.c_str());
            break;
        }
        case kLdProps:
            w.ld(e, kA);
            w.put(msg::kEventOldLdProps);
            putProps(w, e, kOldProps);
            w.put(msg::kEventNewLdProps);
            putProps(w, e, kNewProps);
            break;
        case kPdSpare: {
            w.pd(e, kA);
            const uint8_t type = e.u8At(kSpareType);
            // Each bit is tested on its own and the message always gets three strings. A type of
            // 0x03 gives "Dedicated", "Revertible" and an empty third one.
            w.put(msg::kEventSpare, (type & kSpareDedicated) != 0 ? "Dedicated" : "",
                  (type & kSpareRevertible) != 0 ? "Revertible" : "",
                  (type & kSpareAffinity) != 0 ? "Enclosure Affinity" : "");
            // A count beyond the area's room shows the references it holds.
            const uint32_t arrays = std::min<uint32_t>(e.u8At(kSpareArrayCount), eventtext::kMaxSpareArrays);
            // References are two bytes each, so i = 2 reads at kSpareArrays + 4. A count of 50 is
            // cut to 42, and a count of 0 leaves just the line end.
            for (uint32_t i = 0; i < arrays; ++i) w.put(msg::kNumber, asInt(e.u16At(kSpareArrays + 2 * i)));
            w.put(msg::kNewLine);
            break;
        }
        case kPdIndex:
            w.pd(e, kA);
            w.put(msg::kEventIndex, asInt(e.u32At(kA + 4)));
            break;
        case kDiagPass: {
            const std::string name(e.textAt(kA + 4, kShortText));
            w.put(msg::kEventDiagPass, asInt(e.u32At(kA)), name.c_str());
            break;
        }
        // Two words and two single bytes come first; bytes 10 and 11 are not read, and the name
        // starts at 12.
        case kDiagPassFail: {
            const std::string name(e.textAt(kA + 12, kShortText));
            w.put(msg::kEventDiagFail, asInt(e.u32At(kA)), asInt(e.u32At(kA + 4)), asInt(e.u8At(kA + 8)),
                  asInt(e.u8At(kA + 9)), name.c_str());
            break;
        }
        case kPdLbaLba:
            w.pd(e, kA + 16);
            w.put(msg::kEventRemappedLba, e.u64At(kA), e.u64At(kA + 8));
            break;
        case kPortPhy: w.put(msg::kEventPortPhy, e.u32At(kA), e.u32At(kA + 4)); break;
        case kPdMissing:
            w.pd(e, kA);
            w.put(msg::kEventArrayRow, e.u32At(kA + 4), e.u32At(kA + 8));
            break;
        // Bytes 6 and 7 are skipped, so the first u64 address lies at 8 and the second, written by
        // its own message, at 16.
        case kPdAddress:
            w.put(msg::kEventPdAddress, asInt(e.u16At(kA)), asInt(e.u16At(kA + 2)), asInt(e.u8At(kA + 4)),
                  asInt(e.u8At(kA + 5)), e.u64At(kA + 8));
            w.put(msg::kEventSasAddress2, e.u64At(kA + 16));
            break;
        case kPath: w.put(msg::kEventRedundantPath, asInt(e.u32At(kA + 4))); break;
        default: w.put(msg::kEventArgUndecoded); break;
    }
}

}  // namespace

// Reads four bytes: a u16 at `offset`, then one byte each at +2 and +3. That is why the fields
// after a drive address start four bytes on.
uint32_t eventtext::printPdAddress(const CbxEventRecord& event, uint32_t offset, FileHandle* file) {
    return printMessageToFile(file, msg::kEventPd, asInt(event.u16At(offset)), asInt(event.u8At(offset + 2)),
                              asInt(event.u8At(offset + 3))) == 0
               ? 0
               : kFailed;
}

// Reads only the u16 at `offset`, though the argument layouts above leave four bytes for a virtual
// drive reference.
uint32_t eventtext::printLdTarget(const CbxEventRecord& event, uint32_t offset, FileHandle* file) {
    return printMessageToFile(file, msg::kEventLd, asInt(event.u16At(offset))) == 0 ? 0 : kFailed;
}

// Text written before a failure stays in the file, so a caller that wants whole records must
// discard the file when this returns kFailed.
uint32_t eventtext::printEvent(const CbxEventRecord& event, FileHandle* file) {
    RecordWriter w(file);
    w.put(msg::kEventSeqNum, event.sequenceNumber());
    const uint32_t stamp = event.timeStamp();
    // All eight top bits must be set: 0xFF00003C is shown as a count of 60, while 0xFE00003C is
    // formatted as a calendar time.
    if ((stamp & kSinceBootMark) == kSinceBootMark) {
        w.put(msg::kEventSinceReboot, asInt(stamp & ~kSinceBootMark));
    } else {
        char time[CbxEventRecord::kTimeTextSize];
        CbxEventRecord::formatCalendarTime(stamp, time);
        w.put(msg::kEventTime, static_cast<const char*>(time));
    }
    w.put(msg::kEventCodeClass, event.code(), static_cast<int>(event.eventClass()),
          static_cast<uint32_t>(event.locale()));
    w.putText(msg::kEventDescription, event.textAt(kDescription, kDescriptionShown));
    w.put(msg::kEventDataHeading);
    putArguments(w, event);
    return w.result();
}
