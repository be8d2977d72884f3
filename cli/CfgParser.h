// Parser base of the commands that create virtual drives: reads the options
// they share (RAID level, cache policies, strip size, sizes, drive lists in
// brackets, placement, encryption, power saving, cache flag) into its fields.
// Derived parsers add their own options, run the token walk in parse and
// build their records from these fields.
#pragma once

#include <cstdint>

#include "cli/Parser.h"
#include "core/ArrayList.h"
#include "core/PdIdListObject.h"

class CfgParser : public Parser {
public:
    // Values stored for an option that was not given.
    static constexpr uint8_t kNotGiven = 255;
    static constexpr uint16_t kStripNotGiven = 0xFFFF;
    static constexpr uint8_t kPowerSaveNotGiven = 25;

    explicit CfgParser(uint16_t commandId);
    ~CfgParser() override;

    uint32_t handleAfterLd(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleWritePolicy(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleReadPolicy(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleIoPolicy(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleBadBbuPolicy(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleStripSize(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleRaidLevel(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleSize(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleArrayList(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleEncryption(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handlePowerSavePolicy(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleCache(ArrayList<Token*>* tokens, unsigned char index);

    // For derived parsers' options that announce a drive list (hot spares,
    // FORCE): marks the word used and sends the next bracket list to drives.
    uint32_t handleDriveListOption(ArrayList<Token*>* tokens, unsigned char index);

protected:
    uint8_t raidLevel;
    uint8_t readPolicy;    // 0 read ahead, 2 no read ahead
    uint8_t writePolicy;   // 0 write back, 1 write through
    uint8_t ioPolicy;      // 0 cached, 1 direct
    uint8_t badBbuPolicy;  // 1 keep caching with a bad battery, 0 not
    uint16_t stripSizeKb;
    uint8_t afterLd;
    uint8_t encryptionType;   // 0 none, 1 FDE, 2 controller based, 3 secure
    uint8_t powerSavePolicy;  // 0 default, 1 automatic, 2 maximum, 6 maximum without caching, 254 none
    // One value per size option, in 512-byte blocks.
    ArrayList<unsigned long long*> sizes;
    // One inner list per bracket list, in command-line order; null until the first.
    ArrayList<ArrayList<PdIdListObject*>*>* arrays;
    // Drives of the bracket lists announced by a derived parser's option.
    ArrayList<PdIdListObject*> drives;
    // Set by a derived parser's option: the next bracket list goes to drives.
    uint8_t listToDrives;
    uint8_t cacheFlag;
};
