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
    static constexpr uint16_t kNoEnclosure = EnclSlotId::kNoEnclosure;  // nothing before the colon
    static constexpr uint16_t kEnclosureToResolve = EnclSlotId::kUnresolvedEnclosure;  // "?" before the colon

    virtual ~ParserUtil() = default;

    // Token handler for -f (code 364): takes the name that follows it.
    static unsigned int handleFileName(ArrayList<Token*>* tokens, unsigned char index);
    // The value of the last -f option handled (empty when none was).
    static string getFileName();
    static void forgetFileName();

    // Parses "32:1,32:2" (commas and blanks separate the items). Null when the
    // text is null, an item is malformed or memory runs out; the caller owns
    // the list and its entries. A text without items gives an empty list.
    static ArrayList<EnclSlotId*>* parseEnclSlotList(const char* text);

    // The highest enclosure id a user may type (kNoEnclosure is not one).
    static constexpr uint16_t kMaxEnclosureId = 0xFFFE;

    // Parses one item "E:S": 0 on success, 1 on failure. E is empty (giving
    // kNoEnclosure), "?" (giving kEnclosureToResolve) or decimal digits up to
    // kMaxEnclosureId other than kEnclosureToResolve; S is decimal digits up
    // to 255. Anything else in the item (signs, letters, a second colon,
    // text after "?") refuses it.
    static uint32_t parseEnclSlot(const char* item, uint16_t* enclosure, uint8_t* slot);

    // For an option word at index followed by a number: marks both used and
    // stores the number in *value. 0xFFFFFFFF when no number follows or the
    // number is above max, the widest value the field that keeps it can hold
    // (a value that does not fit is refused, never cut).
    static unsigned int takeOptionNumber(ArrayList<Token*>* tokens, unsigned char index, uint32_t max,
                                         uint32_t* value);

    // Calls onItem(item) for every item of text cut at commas and blanks,
    // skipping empty items; stops and returns false when onItem does.
    template <class OnItem>
    static bool forEachListItem(const char* text, OnItem onItem);
};

template <class OnItem>
bool ParserUtil::forEachListItem(const char* text, OnItem onItem) {
    const string all(text);
    int32_t p = 0;
    const int32_t end = all.length();
    while (p < end) {
        while (p < end && (all[p] == ',' || all[p] == ' ')) ++p;
        if (p >= end) break;
        const int32_t start = p;
        while (p < end && all[p] != ',' && all[p] != ' ') ++p;
        const string item = all.substr(start, p - start);
        if (!onItem(item.c_str())) return false;
    }
    return true;
}
