/*
 * Turns the words of the host SSD cache command into one record that holds a storage library
 * request. The constructor ties the command words to handlers, and the handlers write what they
 * read into the shared member request. parse checks the tokens against the template, has them
 * processed, and then copies request into a single record. The handlers share fields, so a later
 * word replaces what an earlier one set there, while device names add up.
 */
#include "parsers/VirtualDrive/QsxCmdParser.h"

#include <iterator>
#include <string>

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/BzUt2Commands.h"

namespace {

// Gives null for a null list or an index past its end, so a handler can look one token ahead and
// test the result once.
Token* tokenAt(ArrayList<Token*>* tokens, unsigned char index) {
    return tokens != nullptr && index < tokens->getCount() ? tokens->get(index) : nullptr;
}

// The words that take a device list, and the request each makes.
struct ListWord {
    uint16_t code;
    uint8_t subCommand;
};
// A word added here also needs its template entry and its handler in the constructor, since
// parseSubCommand uses this table just to look up the request.
constexpr ListWord kListWords[] = {
    {TOKEN_ADDVD, kQsxCmdAddVirtualDrive},       {TOKEN_REMVD, kQsxCmdRemoveVirtualDrive},
    {TOKEN_ADDCDEV, kQsxCmdAddCacheDevice},      {TOKEN_REMCDEV, kQsxCmdRemoveCacheDevice},
    {TOKEN_ONLINEVD, kQsxCmdOnlineVirtualDrive},
};

// The words that make a request on their own.
constexpr ListWord kPlainWords[] = {
    {TOKEN_VDLIST, kQsxCmdListVirtualDrives},
    {TOKEN_CDEVLIST, kQsxCmdListCacheDevices},
    {TOKEN_CONFIGINFO, kQsxCmdConfigInfo},
    {TOKEN_QSXPERFSTATS, kQsxCmdPerfStats},
    {TOKEN_QUICKSTACKOHCLCONFIGURATION, kQsxCmdClearConfig},
};

const ListWord* find(const ListWord* words, size_t count, uint16_t code) {
    for (size_t i = 0; i < count; ++i)
        if (words[i].code == code) return &words[i];
    return nullptr;
}

// A device list: names separated by colons, empty ones passed over.
void splitNames(const std::string& text, std::vector<std::string>& out) {
    size_t start = 0;
    // With a::b: the passes give a, an empty name that is skipped, b, and an empty tail at start
    // 5. An end at the text's size puts start one past it, which is what ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

QsxCmdParser::QsxCmdParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_INDEX, "i"},
                        {TOKEN_ALL_INDICES, "iAll"},
                        {TOKEN_QSX, "QSX"},
                        {TOKEN_ADDVD, "AddVd"},
                        {TOKEN_REMVD, "RemVd"},
                        {TOKEN_VDLIST, "VDList"},
                        {TOKEN_ADDCDEV, "AddCDev"},
                        {TOKEN_REMCDEV, "RemCDev"},
                        {TOKEN_CDEVLIST, "CdevList"},
                        {TOKEN_CONFIGINFO, "ConfigInfo"},
                        {TOKEN_QSXPERFSTATS, "PerfStats"},
                        {TOKEN_QUICKSTACKOHCLCONFIGURATION, "QuickstackOHCLConfiguration"},
                        {TOKEN_ONLINEVD, "OnlineVd"},
                        {TOKEN_ZEPHCARDINFO, "ZephcardInfo"}});
    for (uint16_t code :
         {TOKEN_ADDVD, TOKEN_REMVD, TOKEN_VDLIST, TOKEN_ADDCDEV, TOKEN_REMCDEV, TOKEN_CDEVLIST,
          TOKEN_CONFIGURED, TOKEN_UNCONFIGURED, TOKEN_FORCE, TOKEN_CONFIGINFO, TOKEN_QSXPERFSTATS,
          TOKEN_QUICKSTACKOHCLCONFIGURATION, TOKEN_ONLINEVD, TOKEN_ZEPHCARDINFO})
        addHandler(code, makeCBFunctor2wRet(this, &QsxCmdParser::parseSubCommand));
    addHandler(TOKEN_INDEX, makeCBFunctor2wRet(this, &QsxCmdParser::parseCardIndex));
    addHandler(TOKEN_ALL_INDICES, makeCBFunctor2wRet(this, &QsxCmdParser::parseAllCards));
}

uint32_t QsxCmdParser::parseSubCommand(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr) return kFailed;
    const uint16_t code = word->getCode();
    const ListWord* listWord = find(kListWords, std::size(kListWords), code);
    const ListWord* plainWord = find(kPlainWords, std::size(kPlainWords), code);
    // The four codes named here are in neither table and have branches of their own below; a code
    // outside all of these is refused before request is touched.
    if (listWord == nullptr && plainWord == nullptr && code != TOKEN_CONFIGURED &&
        code != TOKEN_UNCONFIGURED && code != TOKEN_FORCE && code != TOKEN_ZEPHCARDINFO)
        return kFailed;
    // Set anew for each accepted word; the last branch alone changes it to the flash card type, so
    // the word handled last decides.
    request.type = kBzUt2TypeController;
    if (listWord != nullptr) {
        Token* list = tokenAt(tokens, static_cast<unsigned char>(index + 1));
        auto* text = list != nullptr ? dynamic_cast<TokenValueStr*>(list->getValue()) : nullptr;
        if (text == nullptr) return kFailed;
        splitNames(text->getValue()->c_str(), request.deviceNames);
        request.subCommand = listWord->subCommand;
        list->setUsed(1);
    } else if (plainWord != nullptr) {
        request.subCommand = plainWord->subCommand;
    } else if (code == TOKEN_CONFIGURED || code == TOKEN_UNCONFIGURED) {
        // Both words clear allDevices, because configuredOnly at 0 means the unconfigured devices
        // just when allDevices is 0 as well.
        request.configuredOnly = code == TOKEN_CONFIGURED ? 1 : 0;
        request.allDevices = 0;
    } else if (code == TOKEN_FORCE) {
        request.force = 1;
    } else {
        request.type = kBzUt2TypeFlashCard;
        request.cardInfo = 1;
    }
    word->setUsed(1);
    return 0;
}

uint32_t QsxCmdParser::parseCardIndex(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_INDEX) return kFailed;
    word->setUsed(1);
    Token* number = tokenAt(tokens, static_cast<unsigned char>(index + 1));
    if (number == nullptr || number->getCode() != TOKEN_NUMBER) return kFailed;
    auto* value = dynamic_cast<TokenValueInt*>(number->getValue());
    if (value == nullptr) {
        printMessage(msg::kCastFailed, 0, "TokenValueInt");
        return kFailed;
    }
    // 255 passes and 256 is refused, as the cast below would turn 256 into card 0.
    if (value->getValue() > UINT8_MAX) return kFailed;
    // Clears the default of 1, so that the record means the one card at cardIndex; parseAllCards
    // sets it back.
    request.allDevices = 0;
    request.cardIndex = static_cast<uint8_t>(value->getValue());
    number->setUsed(1);
    return 0;
}

uint32_t QsxCmdParser::parseAllCards(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_ALL_INDICES) return kFailed;
    request.allDevices = 1;
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* QsxCmdParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    auto* records = vxNew<ArrayList<ParsedObject*>>(1);
    if (records == nullptr) return nullptr;
    ParsedObject* record = vxNew<QsxCmdParsedObject>(getCommandId(), request);
    // A record that was not added does not belong to the list, so both are deleted here; deleting
    // a null record does nothing.
    if (record == nullptr || !records->add(record)) {
        delete record;
        delete records;
        return nullptr;
    }
    return records;
}
