/*
 * Replaces secret values in a command line with a mask, by two separate routes. maskedTokenLine
 * works on scanned tokens and relies on isSecretToken for each one; maskedCommandLine works on raw
 * text and recognizes options by their spelling through isSecretOptionWord. Both carry the mask
 * over several words, since a secret may contain blanks.
 */
#include "cli/TokenMask.h"

#include <cctype>
#include <cstring>

bool isSecretOption(uint16_t code) {
    return code == TOKEN_SECURITYKEY || code == TOKEN_PASSPHRASE || code == TOKEN_OLDSECURITYKEY ||
           code == TOKEN_OLDPASSPHRASE;
}

bool isSecretValueCode(uint16_t code) {
    switch (code) {
        case TOKEN_ALPHANUM_CONSTANT:
        case TOKEN_NUMBER:
        case TOKEN_CHANNEL_TARGET_LIST:
        case TOKEN_DEC_NUMBER:
        case TOKEN_PERCENT:
        case TOKEN_ENCDEVID_LIST:
        case TOKEN_UNKNOWN: return true;
        default: return false;
    }
}

bool isSecretToken(const ArrayList<Token*>* tokens, uint8_t index) {
    if (!tokens || index == 0 || index >= tokens->getCount()) return false;
    const Token* token = tokens->get(index);
    if (token && token->isSecret()) return true;
    const Token* previous = tokens->get(static_cast<uint8_t>(index - 1));
    // The word right after a secret option is hidden whatever its code; the code test below
    // matters only for later words.
    if (previous && isSecretOption(previous->getCode())) return true;
    if (!token || !isSecretValueCode(token->getCode())) return false;
    // Walk back over the other words of the value to the option, if any.
    for (int i = index - 1; i > 0; --i) {
        // Take "-PASSPHRASE my 12 key" with value codes on the last three words and index at
        // "key": i passes "12", then reaches "my", whose predecessor is the option, so the result
        // is true. A word with another code on the way ends the value.
        const Token* word = tokens->get(static_cast<uint8_t>(i));
        if (!word || !isSecretValueCode(word->getCode())) return false;
        const Token* before = tokens->get(static_cast<uint8_t>(i - 1));
        if (before && isSecretOption(before->getCode())) return true;
    }
    return false;
}

string maskedTokenText(const ArrayList<Token*>* tokens, uint8_t index) {
    if (!tokens || index >= tokens->getCount()) return string();
    if (isSecretToken(tokens, index)) return string(kMaskedSecret);
    const Token* token = tokens->get(index);
    if (!token || !token->getValue()) return string();
    return token->getValue()->toString();
}

string maskedTokenLine(const ArrayList<Token*>* tokens) {
    string line;
    if (!tokens) return line;
    for (uint8_t i = 0; i < tokens->getCount(); ++i) {
        if (i) line += ' ';
        line += maskedTokenText(tokens, i);
    }
    return line;
}

bool isSecretOptionWord(const char* word, size_t length) {
    if (length && *word == '-') {
        ++word;
        --length;
    }
    static const char* const secrets[] = {"SECURITYKEY", "PASSPHRASE", "OLDSECURITYKEY", "OLDPASSPHRASE"};
    for (const char* s : secrets) {
        // The word may be followed by the rest of the line instead of a null, so its length
        // decides first; this also keeps s[i] inside the string.
        if (std::strlen(s) != length) continue;
        size_t i = 0;
        while (i < length && std::toupper(static_cast<unsigned char>(word[i])) == s[i]) ++i;
        if (i == length) return true;
    }
    return false;
}

string maskedCommandLine(const char* commandLine) {
    string out;
    if (!commandLine) return out;
    bool maskNext = false;  // the word right after a secret option
    bool inSecret = false;  // later words of the same value
    const char* p = commandLine;
    while (*p) {
        if (*p == ' ' || *p == '\t') {
            out += *p++;
            continue;
        }
        const char* word = p;
        while (*p && *p != ' ' && *p != '\t') ++p;
        size_t length = static_cast<size_t>(p - word);
        // Right after the option even a word starting with a minus is masked; later it ends the
        // value. In "-PASSPHRASE -a b -c" both "-a" and "b" are masked and "-c" is shown.
        if (maskNext || (inSecret && *word != '-')) {
            out += kMaskedSecret;
            inSecret = true;
            maskNext = false;
        } else {
            for (size_t i = 0; i < length; ++i) out += word[i];
            inSecret = false;
            maskNext = isSecretOptionWord(word, length);
        }
    }
    return out;
}
