// One command-line word after scanning: its token code, its value (the text as
// typed or the number) and whether a handler has consumed it.
#pragma once

#include <cstdint>

#include "cli/TokenCodes.h"
#include "core/apstring.h"

class TokenValue {
public:
    virtual ~TokenValue() = default;
    // The value as text.
    virtual string toString() const = 0;
};

class TokenValueStr : public TokenValue {
public:
    explicit TokenValueStr(const string& text) : text_(text) {}
    string toString() const override { return text_; }
    // The held text itself, not a copy.
    string* getValue() { return &text_; }

private:
    string text_;
};

class TokenValueInt : public TokenValue {
public:
    explicit TokenValueInt(uint32_t value) : value_(value) {}
    // "%d" of the value as a signed 32-bit number: 4294967295 reads "-1".
    string toString() const override;
    uint32_t getValue() const { return value_; }

private:
    uint32_t value_;
};

class Token {
public:
    // Takes ownership of `value` (which may be null when its allocation failed).
    Token(uint16_t code, TokenValue* value) : code_(code), value_(value), used_(0) {}
    virtual ~Token();

    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    uint16_t getCode() const { return code_; }
    TokenValue* getValue() const { return value_; }
    uint8_t isUsed() const { return used_; }
    void setUsed(uint8_t used) { used_ = used; }
    // Set by the scanner when the token is (part of) a secret's value, by
    // the rule of the masked command line; such a token is never shown.
    bool isSecret() const { return secret_; }
    void setSecret(bool secret) { secret_ = secret; }

private:
    uint16_t code_;
    TokenValue* value_;
    uint8_t used_;
    bool secret_ = false;
};
