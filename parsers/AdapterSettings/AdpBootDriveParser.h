// The boot drive (-AdpBootDrive): set or unset one virtual drive (-L) or one
// JBOD drive (-PhysDrv [E:S]), or show the boot drive.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/EnclSlotId.h"

class AdpBootDriveParser : public LdObjectsParser {
public:
    explicit AdpBootDriveParser(uint16_t commandId);
    ~AdpBootDriveParser() override;
    AdpBootDriveParser(const AdpBootDriveParser&) = delete;
    AdpBootDriveParser& operator=(const AdpBootDriveParser&) = delete;

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleAction(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handlePhysDrv(ArrayList<Token*>* tokens, unsigned char index);
    // The [E:S] list after -PhysDrv: exactly one drive.
    uint32_t handleDriveList(ArrayList<Token*>* tokens, unsigned char index);

private:
    ArrayList<EnclSlotId*>* driveList = nullptr;
    uint16_t action = 0;  // token code of the action word; 0 until one is seen
};

class AdpBootDriveParsedObject : public ParsedObject {
public:
    static constexpr uint8_t kNoLd = 255;

    // Keeps its own copy of `drives` (which may be null: the -L form).
    AdpBootDriveParsedObject(uint16_t commandId, ArrayList<EnclSlotId*>* drives, uint16_t action,
                             uint8_t adapterNumber);
    ~AdpBootDriveParsedObject() override;
    AdpBootDriveParsedObject(const AdpBootDriveParsedObject&) = delete;
    AdpBootDriveParsedObject& operator=(const AdpBootDriveParsedObject&) = delete;

    ParsedObject* clone() override;

    uint16_t getAction() const { return action; }
    uint8_t getLdNumber() const { return ldNumber; }
    void setLdNumber(uint8_t ld) { ldNumber = ld; }
    // Null for the -L form; the record's own.
    ArrayList<EnclSlotId*>* getDriveList() const { return driveList; }
    // False when the copy of the drive list could not be made.
    bool isComplete() const { return complete; }

private:
    uint16_t action;
    uint8_t ldNumber = kNoLd;
    bool complete = true;  // before driveList: its copy sets it
    ArrayList<EnclSlotId*>* driveList = nullptr;
};
