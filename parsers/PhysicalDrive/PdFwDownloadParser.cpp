/*
 * Parses the drive firmware download command into one record per adapter. The handlers collect
 * flags, mode and targets in the parser, while the file name is fetched from ParserUtil after the
 * walk. parse then refuses the offline word, .dlp images and a missing target list, in that order,
 * before it builds anything. Targets come from an enclosure:slot list or a device id list; both
 * end in the same field, so the later one replaces the earlier. The parser owns that list and the
 * records copy it.
 */
#include "parsers/PhysicalDrive/PdFwDownloadParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"

namespace {

uint32_t takeWord(ArrayList<Token*>* tokens, unsigned char index, uint16_t code) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != code) return kFailed;
    word->setUsed(1);
    return 0;
}

// The text of a list token, or null when it carries none.
bool listText(ArrayList<Token*>* tokens, unsigned char index, uint16_t code, string* out) {
    if (takeWord(tokens, index, code) != 0 || tokens->get(index)->getValue() == nullptr) return false;
    *out = tokens->get(index)->getValue()->toString();
    return true;
}

// The four characters from the file name's first '.' (its first four when it
// has none): the image kind.
string extensionOf(const string& name) {
    // For example "disk.fwimg" gives ".fwi", and "image", which has no dot, gives "imag".
    const int32_t dot = name.find('.');
    return name.substr(dot < 0 ? 0 : dot, 4);
}

}  // namespace

// Copies the source entries, so the record does not depend on the parser's list. A constructor
// cannot return a failure; it stops at the first entry that cannot be made or added and clears
// complete, which whoever creates a record must test through isComplete. A null source leaves the
// targets empty and still counts as complete.
PdFwDownloadPo::PdFwDownloadPo(uint16_t commandId, const Flags& flags, const ArrayList<EnclSlotId*>* source,
                               const string& fileName, uint32_t mode, uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber), flags(flags), fileName(fileName), mode(mode) {
    if (source == nullptr) return;
    for (uint8_t i = 0; i < source->getCount(); ++i) {
        EnclSlotId* copy = vxNew<EnclSlotId>(source->get(i)->getEnclId(), source->get(i)->getSlot());
        if (copy == nullptr || !targets.add(copy)) {
            // Covers both failures: copy is null when memory ran out, and deleting null does
            // nothing.
            delete copy;
            complete = false;
            return;
        }
    }
}

PdFwDownloadPo::~PdFwDownloadPo() {
    // The list is a member and goes by itself, but its entries are plain pointers that this record
    // allocated.
    for (uint8_t i = 0; i < targets.getCount(); ++i) delete targets.get(i);
}

ParsedObject* PdFwDownloadPo::clone() {
    auto* copy = vxNew<PdFwDownloadPo>(commandId, flags, &targets, fileName, mode, adapterNumber);
    // A clone with part of the targets would send the firmware to fewer drives than were named, so
    // it is dropped and null returned.
    if (copy != nullptr && !copy->isComplete()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

PdFwDownloadParser::PdFwDownloadParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_PDFWDOWNLOAD, "PdFwDownload"},
                        {TOKEN_OFFLINE, "Offline"},
                        {TOKEN_FORCEACTIVATE, "forceActivate"},
                        {TOKEN_SATA_BRIDGE, "SataBridge"},
                        {TOKEN_PHYSDRV, "PhysDrv"},
                        {TOKEN_ENCDEVID, "EncdevId"},
                        {TOKEN_FILE, "f"},
                        {TOKEN_MODE, "mode"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_ALL_ADAPTER, "aAll"}});
    addHandler(TOKEN_PDFWDOWNLOAD, makeCBFunctor2wRet(this, &PdFwDownloadParser::parseCommandWord));
    addHandler(TOKEN_SATA_BRIDGE, makeCBFunctor2wRet(this, &PdFwDownloadParser::parseSataBridge));
    addHandler(TOKEN_CHANNEL_TARGET_LIST, makeCBFunctor2wRet(this, &PdFwDownloadParser::parseDriveList));
    addHandler(TOKEN_PHYSDRV, makeCBFunctor2wRet(this, &PdFwDownloadParser::parsePhysDrv));
    // The one handler not bound to this parser: parse later asks ParserUtil for the name instead
    // of reading a field.
    addHandler(TOKEN_FILE, makeCBFunctor2wRet(&ParserUtil::handleFileName));
    addHandler(TOKEN_OFFLINE, makeCBFunctor2wRet(this, &PdFwDownloadParser::parseOffline));
    addHandler(TOKEN_FORCEACTIVATE, makeCBFunctor2wRet(this, &PdFwDownloadParser::parseForceActivate));
    addHandler(TOKEN_ENCDEVID, makeCBFunctor2wRet(this, &PdFwDownloadParser::parseEncDevId));
    addHandler(TOKEN_ENCDEVID_LIST, makeCBFunctor2wRet(this, &PdFwDownloadParser::parseDeviceIdList));
    addHandler(TOKEN_MODE, makeCBFunctor2wRet(this, &PdFwDownloadParser::parseModeWord));
    addHandler(TOKEN_NUMBER, makeCBFunctor2wRet(this, &PdFwDownloadParser::parseModeNumber));
}

PdFwDownloadParser::~PdFwDownloadParser() { replaceTargets(nullptr); }

// Takes over list and deletes the one held before. Null just drops the old one, as the destructor
// does. The list passed in must not be the one already held, which would be deleted first and then
// kept.
void PdFwDownloadParser::replaceTargets(ArrayList<EnclSlotId*>* list) {
    if (targets != nullptr) deleteListAndMembers(targets);
    targets = list;
}

uint32_t PdFwDownloadParser::parseCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    return takeWord(tokens, index, TOKEN_PDFWDOWNLOAD);
}

uint32_t PdFwDownloadParser::parsePhysDrv(ArrayList<Token*>* tokens, unsigned char index) {
    return takeWord(tokens, index, TOKEN_PHYSDRV);
}

uint32_t PdFwDownloadParser::parseModeWord(ArrayList<Token*>* tokens, unsigned char index) {
    return takeWord(tokens, index, TOKEN_MODE);
}

uint32_t PdFwDownloadParser::parseSataBridge(ArrayList<Token*>* tokens, unsigned char index) {
    if (takeWord(tokens, index, TOKEN_SATA_BRIDGE) != 0) return kFailed;
    flags.sataBridge = 1;
    return 0;
}

uint32_t PdFwDownloadParser::parseOffline(ArrayList<Token*>* tokens, unsigned char index) {
    if (takeWord(tokens, index, TOKEN_OFFLINE) != 0) return kFailed;
    offline = 1;
    return 0;
}

uint32_t PdFwDownloadParser::parseForceActivate(ArrayList<Token*>* tokens, unsigned char index) {
    if (takeWord(tokens, index, TOKEN_FORCEACTIVATE) != 0) return kFailed;
    flags.forceActivate = 1;
    return 0;
}

uint32_t PdFwDownloadParser::parseEncDevId(ArrayList<Token*>* tokens, unsigned char index) {
    if (takeWord(tokens, index, TOKEN_ENCDEVID) != 0) return kFailed;
    flags.encDevId = 1;
    return 0;
}

uint32_t PdFwDownloadParser::parseDriveList(ArrayList<Token*>* tokens, unsigned char index) {
    string text;
    if (!listText(tokens, index, TOKEN_CHANNEL_TARGET_LIST, &text)) return kFailed;
    // A list with an unreadable item leaves no targets, and the parse fails.
    replaceTargets(ParserUtil::parseEnclSlotList(text.c_str()));
    // Success is returned even when the list was unreadable; the null targets are caught at the
    // end of parse.
    return 0;
}

uint32_t PdFwDownloadParser::parseDeviceIdList(ArrayList<Token*>* tokens, unsigned char index) {
    string text;
    if (!listText(tokens, index, TOKEN_ENCDEVID_LIST, &text)) return kFailed;
    ArrayList<EnclSlotId*>* list = buildDeviceIdList(text.c_str());
    // Unlike parseDriveList, a bad list fails at once and leaves the earlier targets in place.
    if (list == nullptr) return kFailed;
    replaceTargets(list);
    return 0;
}

uint32_t PdFwDownloadParser::parseModeNumber(ArrayList<Token*>* tokens, unsigned char index) {
    if (takeWord(tokens, index, TOKEN_NUMBER) != 0) return kFailed;
    // Null when the token carries no value or one of another kind.
    auto* number = dynamic_cast<TokenValueInt*>(tokens->get(index)->getValue());
    if (number == nullptr) return kFailed;
    if (number->getValue() != kModeWhole && number->getValue() != kModeSegmented) {
        printMessage(msg::kLiteral, "Unsupported mode \n");
        return kFailed;
    }
    // Reached with one of the two accepted values, so a refused number leaves the earlier mode
    // unchanged.
    mode = number->getValue();
    return 0;
}

// Reads comma-separated decimal device ids; "8,252" gives two entries, 8 and 252, each with slot
// 0. The caller owns the returned list. Null means a null text, an empty or malformed item, an id
// above kMaxDeviceId, or no memory.
ArrayList<EnclSlotId*>* PdFwDownloadParser::buildDeviceIdList(const char* text) {
    if (text == nullptr) return nullptr;
    auto* list = vxNew<ArrayList<EnclSlotId*>>(4);
    if (list == nullptr) return nullptr;
    uint32_t value = 0;
    bool digits = false;
    bool ok = true;
    // Closes the item read so far, at a comma or at the end of the text. Without a digit since the
    // last comma it fails, which is how "8,,9" and a leading comma are refused.
    const auto endItem = [&]() {
        EnclSlotId* id = digits ? vxNew<EnclSlotId>(static_cast<uint16_t>(value), 0) : nullptr;
        if (id == nullptr || !list->add(id)) {
            delete id;
            return false;
        }
        // Both must be reset, or the next id would carry on from this one's digits.
        value = 0;
        digits = false;
        return true;
    };
    // With "8,9," the two commas close 8 and 9, and the end finds no digits but two entries, so
    // nothing more is added. An empty text has no entries, so the closing step runs and fails.
    for (const char* p = text; ok && *p != '\0'; ++p) {
        // Blanks do not end an item; a comma or the end of the text does.
        if (*p == ' ') continue;
        if (*p == ',') {
            ok = endItem();
        } else if (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<uint32_t>(*p - '0');
            digits = true;
            // Tested after each digit, so reading stops as soon as the id passes the limit.
            ok = value <= kMaxDeviceId;
        } else {
            ok = false;
        }
    }
    // The last item; a single comma may end the list.
    if (ok && (digits || list->getCount() == 0)) ok = endItem();
    if (!ok) {
        // Entries added before the bad item go with the list, so no partial list is returned.
        deleteListAndMembers(list);
        return nullptr;
    }
    return list;
}

ArrayList<ParsedObject*>* PdFwDownloadParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // The offline word gets through the walk and is turned down here with a message.
    if (offline == 1) {
        printMessage(msg::kLiteral, "Invalid command.\n");
        return nullptr;
    }
    const string fileName = ParserUtil::getFileName();
    const string extension = extensionOf(fileName);
    if (extension == ".dlp" || extension == ".DLP") {
        printMessage(msg::kLiteral, "This command is deprecated.\n");
        return nullptr;
    }
    // Null when no list was given or when the last drive list was unreadable.
    if (targets == nullptr) return nullptr;
    // fileName is a local captured by reference, so this function must not be kept beyond the
    // call.
    return buildRecords([this, &fileName](uint8_t adapter) -> ParsedObject* {
        auto* record = vxNew<PdFwDownloadPo>(getCommandId(), flags, targets, fileName, mode, adapter);
        // An incomplete record is turned into null, the same result as when the record itself
        // could not be allocated.
        if (record != nullptr && !record->isComplete()) {
            delete record;
            return nullptr;
        }
        return record;
    });
}
