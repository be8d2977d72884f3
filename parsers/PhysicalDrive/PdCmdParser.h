// Base of the drive-command parsers: the PhysDrv word and the bracketed
// enclosure:slot list after it, kept as one list shared by the records
// (Shared) or copied into each record (Own); see parsers/PdDriveList.h.
#pragma once

#include <cstdint>

#include "cli/Parser.h"
#include "core/ArrayList.h"
#include "core/PdIdListObject.h"
#include "parsers/PhysicalDrive/PdDriveList.h"

class PdCmdParser : public Parser {
public:
    enum class ListForm : uint8_t { Shared, Own };

    PdCmdParser(uint16_t commandId, ListForm form);
    ~PdCmdParser() override;
    PdCmdParser(const PdCmdParser&) = delete;
    PdCmdParser& operator=(const PdCmdParser&) = delete;

    // The PhysDrv word: marks it used.
    uint32_t parsePhysDrv(ArrayList<Token*>* tokens, unsigned char index);
    // The bracketed list. Shared: it replaces an earlier list. Own: its drives
    // are added to those of earlier lists. A list with a malformed item is
    // refused whole and fails the parse.
    uint32_t parseDriveList(ArrayList<Token*>* tokens, unsigned char index);

    // Shared form: the list, or null while none was read.
    SharedDriveList* getSharedDrives() const { return sharedDrives; }
    // Own form: the drives in command-line order.
    ArrayList<PdIdListObject*>* getOwnDrives() { return &ownDrives; }

protected:
    // Marks the token at index used when its code is `code`; else kFailed.
    static uint32_t takeWord(ArrayList<Token*>* tokens, unsigned char index, uint16_t code);

    // The parse of a shared-form command: the token walk, then one record per
    // selected adapter made by make(drives, adapterNumber). Null when the
    // walk fails or no drive list was read.
    template <class MakeRecord>
    ArrayList<ParsedObject*>* parseShared(ArrayList<Token*>* tokens, MakeRecord make);

    ListForm form;
    SharedDriveList* sharedDrives = nullptr;
    ArrayList<PdIdListObject*> ownDrives{4};
};

template <class MakeRecord>
ArrayList<ParsedObject*>* PdCmdParser::parseShared(ArrayList<Token*>* tokens, MakeRecord make) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed || sharedDrives == nullptr) return nullptr;
    SharedDriveList* drives = sharedDrives;
    return buildRecords([&](uint8_t adapter) -> ParsedObject* { return make(drives, adapter); });
}
