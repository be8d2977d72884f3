// The record of the commands that create virtual drives on named drives
// (-CfgLdAdd, -CfgSpanAdd, -CfgEachDskRaid0): the shared configuration
// options plus the drive lists, the sizes, the hot spares and the flags.
// It owns every list it holds and every entry in them.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "core/ArrayList.h"
#include "core/PdIdListObject.h"

class CfgAddParsedObject : public CfgParsedObject {
public:
    using DriveList = ArrayList<PdIdListObject*>;
    using DriveLists = ArrayList<DriveList*>;
    using SizeList = ArrayList<unsigned long long*>;

    static constexpr int8_t kNoAfterLd = -1;

    // Deep copies of the lists: null drive lists stay null; null sizes or
    // hot spares become empty lists.
    CfgAddParsedObject(uint16_t commandId, uint8_t raidLevel, uint8_t force, uint8_t piEnabled,
                       uint8_t readPolicy, uint8_t writePolicy, uint8_t ioPolicy, uint8_t badBbuPolicy,
                       uint16_t stripSizeKb, SizeList* sizes, DriveLists* driveLists, DriveList* hotSpares,
                       uint8_t encryptionType, uint8_t powerSavePolicy, uint8_t cacheFlag, int8_t afterLd,
                       uint8_t adapterNumber);
    ~CfgAddParsedObject() override;
    CfgAddParsedObject(const CfgAddParsedObject&) = delete;
    CfgAddParsedObject& operator=(const CfgAddParsedObject&) = delete;

    ParsedObject* clone() override;

    // False when a copy could not be made (memory ran out).
    bool isComplete() const { return complete; }

    int8_t getAfterLd() const { return afterLd; }
    uint8_t getPiEnabled() const { return piEnabled; }
    DriveLists* getDriveLists() const { return driveLists; }
    SizeList* getSizes() const { return sizes; }
    DriveList* getHotSpares() const { return hotSpares; }
    uint8_t getPowerSavePolicy() const { return powerSavePolicy; }

    uint8_t force;
    uint8_t piEnabled;
    uint8_t cacheFlag;
    int8_t afterLd;

private:
    bool complete = true;  // before the lists: their copies clear it
    DriveLists* driveLists;
    SizeList* sizes;
    DriveList* hotSpares;
};
