// Parsing shared by many command parsers: the -f file-name option and the
// enclosure:slot lists that name physical drives.
#pragma once

#include <cstdint>

#include "cli/Token.h"
#include "core/ArrayList.h"
#include "core/apstring.h"
#include "core/EnclSlotId.h"

class ParserUtil {
public:
    // Enclosure ids with a fixed meaning.
    static constexpr uint16_t kNoEnclosure = EnclSlotId::kNoEnclosure;                // nothing before the colon
    static constexpr uint16_t kEnclosureToResolve = EnclSlotId::kUnresolvedEnclosure;  // "?" before the colon

    virtual ~ParserUtil() = default;

    // Token handler for -f (code 364): takes the name that follows it.
    static unsigned int handleFileName(ArrayList<Token*>* tokens, unsigned char index);
    // The value of the last -f option handled (empty when none was).
    static string getFileName();

    // Parses "32:1,32:2" (commas and blanks separate the items). Null when the
    // text is null, an item is malformed or memory runs out; the caller owns
    // the list and its entries. A text without items gives an empty list.
    static ArrayList<EnclSlotId*>* parseEnclSlotList(const char* text);

    // Parses one item "E:S": 0 on success, 1 on failure. An empty E gives
    // kNoEnclosure, "?" gives kEnclosureToResolve. Values wider than their
    // field (an enclosure above 65535, a slot above 255) are refused.
    static uint32_t parseEnclSlot(const char* item, uint16_t* enclosure, uint8_t* slot);

    // Calls onItem(item) for every item of text cut at commas and blanks,
    // skipping empty items; stops and returns false when onItem does.
    template <class OnItem>
    static bool forEachListItem(const char* text, OnItem onItem);
};

template <class OnItem>
bool ParserUtil::forEachListItem(const char* text, OnItem onItem) {
    const char* p = text;
    char item[64];
    while (*p != '\0') {
        while (*p == ',' || *p == ' ') ++p;
        if (*p == '\0') break;
        const char* start = p;
        while (*p != '\0' && *p != ',' && *p != ' ') ++p;
        const auto length = static_cast<size_t>(p - start);
        // No valid item is anywhere near this long; refuse rather than cut it.
        if (length >= sizeof(item)) return false;
        for (size_t k = 0; k < length; ++k) item[k] = start[k];
        item[length] = '\0';
        if (!onItem(static_cast<const char*>(item))) return false;
    }
    return true;
}
