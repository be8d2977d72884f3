/*
 * Reads option arguments out of a token list and turns enclosure:slot text into ids. The two token
 * readers mark the words they accept as used and return 0 or 0xFFFFFFFF. The file name goes into
 * one process-wide string, which keeps its value until another -f option replaces it or
 * forgetFileName empties it. parseEnclSlotList cuts its text into items and passes each to
 * parseEnclSlot, which checks typed numbers with readDigitsOnly.
 */
#include "cli/ParserUtil.h"

#include "core/VxAlloc.h"

#include "cli/TokenCodes.h"

namespace {

string& parserFileName() {
    static string name;
    return name;
}

// The decimal number that is the whole of [begin, end): at least one digit
// and nothing else. False when it is not, or when it is above max.
bool readDigitsOnly(const char* begin, const char* end, uint32_t max, uint32_t* out) {
    if (begin == end) return false;
    uint64_t value = 0;
    for (const char* p = begin; p != end; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        // Checking after each digit stops long input before it can overflow: value never exceeds
        // ten times max plus nine, which fits 64 bits. With max 65534, "70000" is refused on its
        // fifth digit.
        if (value > max) return false;
    }
    *out = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

unsigned int ParserUtil::handleFileName(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return 0xFFFFFFFF;
    Token* token = tokens->get(index);
    if (token == nullptr || token->getCode() != TOKEN_FILE) return 0xFFFFFFFF;
    // Marked before the later checks, so the option counts as consumed even when its name is
    // missing. A failure leaves the previously stored name in place.
    token->setUsed(1);
    if (index + 1u >= tokens->getCount()) return 0xFFFFFFFF;
    Token* name = tokens->get(static_cast<uint8_t>(index + 1u));
    if (name == nullptr) return 0xFFFFFFFF;
    name->setUsed(1);
    if (name->getValue() == nullptr) return 0xFFFFFFFF;
    parserFileName() = name->getValue()->toString();
    return 0;
}

unsigned int ParserUtil::takeOptionNumber(ArrayList<Token*>* tokens, unsigned char index, uint32_t max,
                                          uint32_t* value) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return 0xFFFFFFFF;
    tokens->get(index)->setUsed(1);
    if (index + 1u >= tokens->getCount()) return 0xFFFFFFFF;
    Token* number = tokens->get(static_cast<uint8_t>(index + 1u));
    // The code is tested before marking, so a following word that is not a number stays unused.
    if (number == nullptr || number->getCode() != TOKEN_NUMBER) return 0xFFFFFFFF;
    number->setUsed(1);
    TokenValueInt* numberValue = dynamic_cast<TokenValueInt*>(number->getValue());
    if (numberValue == nullptr || numberValue->getValue() > max) return 0xFFFFFFFF;
    *value = numberValue->getValue();
    return 0;
}

string ParserUtil::getFileName() { return parserFileName(); }

void ParserUtil::forgetFileName() { parserFileName() = ""; }

ArrayList<EnclSlotId*>* ParserUtil::parseEnclSlotList(const char* text) {
    if (text == nullptr) return nullptr;
    ArrayList<EnclSlotId*>* list = vxNew<ArrayList<EnclSlotId*>>(4);
    if (list == nullptr) return nullptr;
    const bool ok = forEachListItem(text, [list](const char* item) {
        uint16_t enclosure = 0;
        uint8_t slot = 0;
        if (parseEnclSlot(item, &enclosure, &slot) != 0) return false;
        EnclSlotId* id = vxNew<EnclSlotId>(enclosure, slot);
        if (id == nullptr) return false;
        if (list->add(id)) return true;
        // The list did not take this id, so it is freed here; ids added earlier are freed below
        // once the walk stops.
        delete id;
        return false;
    });
    if (!ok) {
        for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
        delete list;
        return nullptr;
    }
    return list;
}

uint32_t ParserUtil::parseEnclSlot(const char* item, uint16_t* enclosure, uint8_t* slot) {
    if (item == nullptr || enclosure == nullptr || slot == nullptr) return 1;
    while (*item == ' ') ++item;
    const char* colon = item;
    while (*colon != '\0' && *colon != ':') ++colon;
    if (*colon != ':') return 1;

    // The item is taken whole or not at all: anything loose here could name a
    // drive the user did not mean. The ids that stand for "none" and "?" are
    // refused as typed numbers, so only the empty field and "?" give them.
    uint32_t enclosureValue = 0;
    // For example, "32:1" gives enclosure 32 and slot 1, while ":4" gives kNoEnclosure and slot 4.
    if (colon == item) enclosureValue = kNoEnclosure;
    else if (colon == item + 1 && *item == '?') enclosureValue = kEnclosureToResolve;
    else if (!readDigitsOnly(item, colon, kMaxEnclosureId, &enclosureValue) ||
             enclosureValue == kEnclosureToResolve)
        return 1;

    const char* slotText = colon + 1;
    const char* slotEnd = slotText;
    while (*slotEnd != '\0') ++slotEnd;
    uint32_t slotValue = 0;
    // The slot text runs to the end of the item, so in "32:1:2" it is "1:2" and the second colon
    // fails the digit check. Both outputs are written only after this test passes.
    if (!readDigitsOnly(slotText, slotEnd, 0xFF, &slotValue)) return 1;

    *enclosure = static_cast<uint16_t>(enclosureValue);
    *slot = static_cast<uint8_t>(slotValue);
    return 0;
}
