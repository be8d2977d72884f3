// Helpers for the parser tests: a token list built by hand (as the scanner
// would make it) that owns its tokens, and console capture.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "cli/Token.h"
#include "cli/TokenCodes.h"
#include "core/ArrayList.h"
#include "core/VxPrint.h"

namespace vxtest {

// One scanned word: a code with a number, or a code with a text.
struct Tok {
    uint16_t code;
    uint32_t number = 0;
    const char* text = nullptr;
};
inline Tok num(uint32_t value) { return {TOKEN_NUMBER, value, nullptr}; }
inline Tok word(uint16_t code, const char* text = "w") { return {code, 0, text}; }

class TokenList {
public:
    TokenList(std::initializer_list<Tok> toks) : list_(4) {
        for (const Tok& t : toks) add(t);
    }
    TokenList& add(const Tok& t) {
        TokenValue* value = t.code == TOKEN_NUMBER ? static_cast<TokenValue*>(new TokenValueInt(t.number))
                                                   : new TokenValueStr(t.text ? t.text : "");
        list_.add(new Token(t.code, value));
        return *this;
    }
    ~TokenList() {
        for (uint8_t i = 0; i < list_.getCount(); ++i) delete list_.get(i);
    }
    ArrayList<Token*>* get() { return &list_; }
    bool used(uint8_t i) const { return list_.get(i)->isUsed() != 0; }

private:
    ArrayList<Token*> list_;
};

// Collects what the console printer writes while it lives.
class ConsoleCapture {
public:
    ConsoleCapture() { OsVxPrint::getInstance()->setConsoleSink(&ConsoleCapture::sink, this); }
    ~ConsoleCapture() { OsVxPrint::getInstance()->setConsoleSink(nullptr, nullptr); }
    const std::string& text() const { return text_; }

private:
    static void sink(const char* data, size_t size, void* context) {
        static_cast<ConsoleCapture*>(context)->text_.append(data, size);
    }
    std::string text_;
};

template <class T>
std::vector<T> toVector(List<T>* list) {
    std::vector<T> out;
    for (uint8_t i = 0; i < list->getCount(); ++i) out.push_back(list->get(i));
    return out;
}

}  // namespace vxtest
