// Parser of the version and help commands (-v, -help, -h, ?): the command
// word, then an adapter list (-v) or the help word (the three help commands).
#pragma once

#include <cstdint>

#include "cli/Parser.h"
#include "core/apstring.h"
#include "parsers/AdapterInfo/AppVersionParsedObject.h"

class AppVersionParser : public Parser {
public:
    static constexpr uint16_t kVersion = 1;
    static constexpr uint16_t kHelp = 2;
    static constexpr uint16_t kH = 3;
    static constexpr uint16_t kQuestionMark = 4;

    explicit AppVersionParser(uint16_t commandId);
    ~AppVersionParser() override;

    // -v: one record per listed adapter (adapter 0 without a list). A help
    // command: one record for adapter 0 with the help word, or "default"
    // when no usable word follows.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;

    // Handler of the command word: marks it used and takes the help word
    // after it; an adapter option after it is left to the adapter handler.
    // 0, or 0xFFFFFFFF when no usable word follows.
    uint32_t handleCommandWord(ArrayList<Token*>* tokens, unsigned char index);

    const string& getHelpTopic() const { return helpTopic; }

private:
    string helpTopic;
};
