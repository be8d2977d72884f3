// Reconstruction of one virtual drive (-LDRecon): -Start with the new RAID
// level (-R), optionally -Add or -Rmv and the drives in brackets; or the
// progress (-ShowProg) or its live display (-ProgDsply). Then -L with one
// drive, an optional -force and the adapter. One record per adapter.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/EnclSlotId.h"

class LdReconstructParser : public LdObjectsParser {
public:
    static constexpr uint16_t kNone = 0xFFFF;  // no operation or drive action given
    static constexpr uint8_t kNoLevel = 0xFF;  // no -R given

    explicit LdReconstructParser(uint16_t commandId);

    // Null when a handler refuses, or with -Add or -Rmv but no drive list.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleRaidLevel(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleOperation(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleDriveAction(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handlePhysDrv(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleDriveList(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleForce(ArrayList<Token*>* tokens, unsigned char index);

private:
    std::vector<EnclSlotId> driveList;
    bool driveListGiven = false;
    uint16_t operation = kNone;
    uint16_t driveAction = kNone;
    uint8_t raidLevel = kNoLevel;
    uint8_t force = 0;
};

// The record keeps its own copy of the drive list.
class LdReconstructParsedObject : public CopiedRecord<LdReconstructParsedObject> {
public:
    LdReconstructParsedObject(uint16_t commandId, std::vector<EnclSlotId> drives, uint16_t operation,
                              uint16_t driveAction, uint8_t ldNumber, uint8_t raidLevel, uint8_t force,
                              uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber),
          force(force),
          operation(operation),
          driveAction(driveAction),
          ldNumber(ldNumber),
          raidLevel(raidLevel),
          drives(std::move(drives)) {}

    uint16_t getOperation() const { return operation; }
    uint16_t getDriveAction() const { return driveAction; }
    uint8_t getLdNumber() const { return ldNumber; }
    uint8_t getRaidLevel() const { return raidLevel; }
    uint8_t getForce() const { return force; }
    const std::vector<EnclSlotId>& getDriveList() const { return drives; }

private:
    uint8_t force;
    uint16_t operation;
    uint16_t driveAction;
    uint8_t ldNumber;
    uint8_t raidLevel;
    std::vector<EnclSlotId> drives;
};
