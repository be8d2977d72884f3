// The drive performance monitor's statistics (-DpmStat): shows one kind
// (running averages, longest commands, response-time histogram, extended
// counters) for one named drive or every drive, or clears that kind on the
// controller.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/ArrayList.h"
#include "core/EnclSlotId.h"

class DpmStatParser : public LdObjectsParser {
public:
    explicit DpmStatParser(uint16_t commandId);
    ~DpmStatParser() override;

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // Dsply or Clear.
    uint32_t handleAction(ArrayList<Token*>* tokens, unsigned char index);
    // Ra, Lct, Hist, Ext.
    uint32_t handleStatKind(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handlePhysDrv(ArrayList<Token*>* tokens, unsigned char index);
    // The bracketed list: exactly one drive.
    uint32_t handleDriveList(ArrayList<Token*>* tokens, unsigned char index);

private:
    ArrayList<EnclSlotId*>* driveList = nullptr;
    uint16_t action = 0;
    uint16_t statKind = 0;
};

// The record keeps the one drive it may name as values.
class DpmStatParsedObject : public CopiedRecord<DpmStatParsedObject> {
public:
    static constexpr uint16_t kNoKind = 255;

    DpmStatParsedObject(uint16_t commandId, uint16_t action, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), action(action) {}
    void setStatKind(uint16_t kind) { statKind = kind; }
    void setDrive(uint16_t enclosure, uint8_t slot) {
        hasDrive = true;
        driveEnclosure = enclosure;
        driveSlot = slot;
    }
    uint16_t getAction() const { return action; }
    uint16_t getStatKind() const { return statKind; }
    bool namesDrive() const { return hasDrive; }
    uint16_t getDriveEnclosure() const { return driveEnclosure; }
    uint8_t getDriveSlot() const { return driveSlot; }

private:
    uint16_t action;
    uint16_t statKind = kNoKind;
    bool hasDrive = false;
    uint16_t driveEnclosure = 0;
    uint8_t driveSlot = 0;
};
