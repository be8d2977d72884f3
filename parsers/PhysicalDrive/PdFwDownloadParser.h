// Drive and enclosure firmware download (-PdFwDownload [-SataBridge]
// -PhysDrv[E:S,...] | [-ForceActivate] -EncdevId[id,...] -f FILE [-Mode 5|7]
// -aN). Each record keeps its own copy of the targets: enclosure:slot pairs,
// or device ids (in the enclosure field, slot 0).
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/ArrayList.h"
#include "core/EnclSlotId.h"
#include "core/apstring.h"

class PdFwDownloadPo : public ParsedObject {
public:
    struct Flags {
        uint8_t sataBridge = 0;
        uint8_t forceActivate = 0;
        uint8_t encDevId = 0;
    };

    // Copies the entries of `targets`.
    PdFwDownloadPo(uint16_t commandId, const Flags& flags, const ArrayList<EnclSlotId*>* targets,
                   const string& fileName, uint32_t mode, uint8_t adapterNumber);
    ~PdFwDownloadPo() override;
    PdFwDownloadPo(const PdFwDownloadPo&) = delete;
    PdFwDownloadPo& operator=(const PdFwDownloadPo&) = delete;

    ParsedObject* clone() override;

    // False when memory ran out while the targets were copied.
    bool isComplete() const { return complete; }
    string getFileName() const { return fileName; }
    ArrayList<EnclSlotId*>* getDriveList() { return &targets; }
    uint8_t isSataBridge() const { return flags.sataBridge; }
    uint8_t isForceActivate() const { return flags.forceActivate; }
    uint8_t isEncDevId() const { return flags.encDevId; }
    uint32_t getMode() const { return mode; }

private:
    Flags flags;
    ArrayList<EnclSlotId*> targets{4};
    string fileName;
    uint32_t mode;
    bool complete = true;
};

class PdFwDownloadParser : public Parser {
public:
    // The transfer forms the Mode word chooses.
    static constexpr uint32_t kModeWhole = 5;
    static constexpr uint32_t kModeSegmented = 7;
    // Device ids travel in an 8-bit target field.
    static constexpr uint32_t kMaxDeviceId = 255;

    explicit PdFwDownloadParser(uint16_t commandId);
    ~PdFwDownloadParser() override;
    PdFwDownloadParser(const PdFwDownloadParser&) = delete;
    PdFwDownloadParser& operator=(const PdFwDownloadParser&) = delete;

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;

    uint32_t parseCommandWord(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseSataBridge(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseDriveList(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parsePhysDrv(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseOffline(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseForceActivate(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseEncDevId(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseDeviceIdList(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseModeWord(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseModeNumber(ArrayList<Token*>* tokens, unsigned char index);

    // The device ids of a bracketed list's text: decimal numbers up to
    // kMaxDeviceId separated by commas (blanks are skipped; one comma may end
    // the list). Null for an empty list, an empty item, any other character
    // or a number too large: such a list would name devices nobody meant.
    static ArrayList<EnclSlotId*>* buildDeviceIdList(const char* text);

private:
    void replaceTargets(ArrayList<EnclSlotId*>* list);

    ArrayList<EnclSlotId*>* targets = nullptr;
    PdFwDownloadPo::Flags flags;
    uint8_t offline = 0;
    uint32_t mode = kModeSegmented;
};
