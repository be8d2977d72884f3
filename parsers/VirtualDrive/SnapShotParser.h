// -Snapshot: snapshots of virtual drives. Turns them on for a source drive
// with a repository drive (-Enbl), sets their properties (-SetProp), turns
// them off (-Dsbl), takes them on one or more drives, optionally each with a
// view (-TakeSnapshot), deletes them (-DeleteSnapshot), makes and deletes
// views (-CREATEVIEW, -DELETEVIEW), shows them (-INFO, -GETVIEWINFO) and
// cleans a repository (-CleanSnapshot). One record per adapter.
#pragma once

#include <cstdint>
#include <string>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

// A point in time as the firmware keeps it; a year of kUnset means none.
struct SnapshotTimestamp {
    static constexpr uint16_t kUnset = 0xFFFF;
    static constexpr uint8_t kNoHour = 255;
    uint16_t year = kUnset;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = kNoHour;
    uint8_t minute = 0;
    uint8_t second = 0;
    bool operator==(const SnapshotTimestamp&) const = default;
};

enum class SnapshotOperation : uint32_t {
    Enable = 0,
    Disable = 1,
    TakeSnapshot = 2,
    DeleteSnapshot = 3,
    CreateView = 4,
    DeleteView = 5,
    Rollback = 6,
    Info = 7,
    Clean = 8,
    SetProperty = 9,
    GetViewInfo = 10,
    None = 11,
};

// What the snapshot command carries besides the adapter and the drives.
struct SnapshotOptions {
    static constexpr uint8_t kUnset = 255;
    static constexpr uint8_t kNoTarget = 255;
    uint8_t all = 0;
    uint8_t force = 0;
    uint8_t autoSnapshot = kUnset;
    uint8_t autoDeleteOldestSnapshot = kUnset;
    uint8_t createView = 0;
    SnapshotTimestamp snapshotTime;
    SnapshotTimestamp viewTime;
    SnapshotOperation operation = SnapshotOperation::None;
    uint32_t sizeMb = 0;
    uint8_t targetLd = kNoTarget;  // repository or view target id
    std::string snapshotName;
    std::string viewName;
    uint8_t viewAccessPolicy = kUnset;  // 0 RW, 2 RO, 3 blocked
};

class SnapShotParser : public LdObjectsParser {
public:
    // Names hold at most this many characters; longer ones are refused.
    static constexpr size_t kMaxName = 15;

    explicit SnapShotParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;

    uint32_t parseCommandWord(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseSubCommand(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseSize(ArrayList<Token*>* tokens, unsigned char index);
    // SNAPSHOTREPOSITORYLD and VIEWTARGETID: a target id, 0 to 255.
    uint32_t parseTargetLd(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseSnapshotName(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseViewName(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseSnapshotTime(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseViewTime(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseAccessPolicy(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseForce(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseAll(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseAutoSnapshot(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseAutoDeleteOldest(ArrayList<Token*>* tokens, unsigned char index);

    const SnapshotOptions& options() const { return options_; }

    // A date (yyyymmdd) and a time of day (three numbers), in either order,
    // from the tokens after `index`; false when they are not both there and
    // valid. Marks what it reads.
    static bool readTime(ArrayList<Token*>* tokens, unsigned char index, SnapshotTimestamp& out);

private:
    uint32_t parseName(ArrayList<Token*>* tokens, unsigned char index, std::string& out);
    uint32_t parseFlag(ArrayList<Token*>* tokens, unsigned char index, uint8_t& flag);

    SnapshotOptions options_;
};

class SnapShotParsedObject : public LdParsedObject {
public:
    // Keeps its own copy of `lds`; the source drive is the first of them.
    SnapShotParsedObject(uint16_t commandId, List<unsigned char>* lds, const SnapshotOptions& options,
                         uint8_t adapterNumber);

    ParsedObject* clone() override;

    const SnapshotOptions& options() const { return options_; }
    SnapshotOperation getOperation() const { return options_.operation; }
    uint8_t getSourceLd() const { return sourceLd_; }
    void setSourceLd(uint8_t ld) { sourceLd_ = ld; }

private:
    SnapshotOptions options_;
    uint8_t sourceLd_ = kAllLds;
};
