/*
 * Formats number values as text and frees a token's value with the token.
 */
#include "cli/Token.h"

#include <cstdio>

#include "core/VxAlloc.h"

string TokenValueInt::toString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(value_));
    return string(text);
}

Token::~Token() { vxDelete(value_); }
