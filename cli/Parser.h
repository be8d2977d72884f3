// Base of every command parser: walks the command line's tokens with a table
// of token handlers and collects the adapter selection. LdObjectsParser adds
// the virtual-drive selection.
#pragma once

#include <cstdint>
#include <initializer_list>
#include "core/VxAlloc.h"

#include "cli/ParsedObject.h"
#include "cli/Token.h"
#include "core/CBFunctor.h"
#include "core/ArrayList.h"
#include "core/Result.h"

// Handler of one token: (tokens, index of the token) -> 0 to go on, or
// kFailed when the option is malformed. It marks every token it consumes.
using TokenHandler = CBFunctor2wRet<ArrayList<Token*>*, unsigned char, unsigned int>;

class Parser {
public:
    static constexpr uint8_t kMaxHandlers = 40;

    explicit Parser(uint16_t commandId);
    virtual ~Parser();

    // Builds one record per selected adapter, or returns null.
    virtual ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) = 0;

    // Registers a handler; a later handler for the same code wins. Beyond
    // kMaxHandlers registrations the handler is refused (returns false).
    bool addHandler(uint16_t tokenCode, const TokenHandler& handler);
    TokenHandler findHandler(uint16_t tokenCode);

    // Calls the handler of every token not yet used, in order; stops at the
    // first handler that does not return 0 and returns its result.
    uint32_t processTokens(ArrayList<Token*>* tokens);

    // Pre-check before the walk; accepts every list.
    bool checkTokens(ArrayList<Token*>* syntax, ArrayList<Token*>* tokens);

    // Makes `code` a command word of this parser: its token is only marked
    // used (the parser's own command id is one from the start).
    void addCommandWord(uint16_t code);

    // The handler of every command word: marks the token used; kFailed for a
    // token whose code is no command word of this parser.
    uint32_t handleCommandWord(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleAdapter(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleAllAdapters(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleUnexpected(ArrayList<Token*>* tokens, unsigned char index);

    uint16_t getCommandId() const { return commandId; }
    // Adapters chosen by -a (0..250, no duplicates, in order) or {252} for -aALL.
    ArrayList<unsigned char>* getAdapterNumbers() { return &adapterNumbers; }

protected:
    // A keyword of the syntax template: its token code and how it is spelt.
    struct SyntaxWord {
        uint16_t code;
        const char* word;
    };
    // Makes the syntax template from its keywords, in order.
    void makeSyntaxTemplate(std::initializer_list<SyntaxWord> words);

    // The usual end of a parse: one record per selected adapter, made by
    // make(adapterNumber). A null record releases everything and gives null.
    template <class MakeRecord>
    ArrayList<ParsedObject*>* buildRecords(MakeRecord make);

    struct HandlerSlot {
        uint16_t tokenCode = 0;
        TokenHandler handler;
    };

    ArrayList<Token*>* syntaxTemplate;
    uint8_t handlerCount;
    HandlerSlot handlers[kMaxHandlers];
    ArrayList<unsigned char> adapterNumbers;
    uint16_t commandId;
    TokenHandler defaultHandler;
};

// Appends value unless unique is set and the list already holds it.
void addUniqueNumber(List<unsigned char>* list, unsigned char value, bool unique);
// True when value stands at an index from `from` to min(to, count - 1).
bool containsNumber(List<unsigned char>* list, unsigned char value, unsigned char from, unsigned char to);

class LdObjectsParser : public Parser {
public:
    // Virtual drives are numbered 0..63; 64 in the list means all of them.
    static constexpr uint8_t kMaxLdNumber = 63;
    static constexpr uint8_t kAllLds = 64;

    explicit LdObjectsParser(uint16_t commandId);
    ~LdObjectsParser() override;

    uint32_t handleLdNumbers(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleAllLds(ArrayList<Token*>* tokens, unsigned char index);

    // The -L numbers in the order given (duplicates kept), or {64} for -LALL.
    ArrayList<unsigned char>* getLdNumbers() { return &ldNumbers; }

protected:
    ArrayList<unsigned char> ldNumbers;
};

template <class MakeRecord>
ArrayList<ParsedObject*>* Parser::buildRecords(MakeRecord make) {
    ArrayList<ParsedObject*>* records = vxNew<ArrayList<ParsedObject*>>(4);
    if (records == nullptr) return nullptr;
    for (uint8_t i = 0; i < adapterNumbers.getCount(); ++i) {
        ParsedObject* record = make(adapterNumbers.get(i));
        if (record == nullptr || !records->add(record)) {
            delete record;
            for (uint8_t j = 0; j < records->getCount(); ++j) delete records->get(j);
            delete records;
            return nullptr;
        }
    }
    return records;
}
