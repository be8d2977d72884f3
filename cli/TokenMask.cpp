#include "cli/TokenMask.h"

#include <cctype>
#include <cstring>

bool isSecretOption(uint16_t code) {
    return code == TOKEN_SECURITYKEY || code == TOKEN_PASSPHRASE ||
           code == TOKEN_OLDSECURITYKEY || code == TOKEN_OLDPASSPHRASE;
}

bool isSecretToken(const ArrayList<Token*>* tokens, uint8_t index) {
    if (!tokens || index == 0 || index >= tokens->getCount()) return false;
    const Token* previous = tokens->get(static_cast<uint8_t>(index - 1));
    return previous && isSecretOption(previous->getCode());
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

namespace {

bool isSecretWord(const char* word, size_t length) {
    if (length && *word == '-') {
        ++word;
        --length;
    }
    static const char* const secrets[] = {"SECURITYKEY", "PASSPHRASE", "OLDSECURITYKEY",
                                          "OLDPASSPHRASE"};
    for (const char* s : secrets) {
        if (std::strlen(s) != length) continue;
        size_t i = 0;
        while (i < length && std::toupper(static_cast<unsigned char>(word[i])) == s[i]) ++i;
        if (i == length) return true;
    }
    return false;
}

}  // namespace

string maskedCommandLine(const char* commandLine) {
    string out;
    if (!commandLine) return out;
    bool maskNext = false;
    const char* p = commandLine;
    while (*p) {
        if (*p == ' ' || *p == '\t') {
            out += *p++;
            continue;
        }
        const char* word = p;
        while (*p && *p != ' ' && *p != '\t') ++p;
        size_t length = static_cast<size_t>(p - word);
        if (maskNext) {
            out += kMaskedSecret;
            maskNext = false;
        } else {
            for (size_t i = 0; i < length; ++i) out += word[i];
            maskNext = isSecretWord(word, length);
        }
    }
    return out;
}
