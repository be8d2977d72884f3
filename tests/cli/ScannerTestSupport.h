// A keyword scanner that records what it recognizes, for the scanner and
// grammar tests: each token as "code:text" ("code=value" for numbers), each
// unknown word as "?text", stray characters in echoed.
#pragma once

#include <string>
#include <vector>

#include "cli/CommandGrammar.h"
#include "cli/KeywordScanner.h"

class RecordingScanner : public KeywordScanner {
public:
    explicit RecordingScanner(const char* text, size_t capacity = 255)
        : KeywordScanner(text), capacity_(capacity) {}

    std::vector<std::string> tokens;
    std::string echoed;
    std::vector<std::string> errors;

    // Scans the whole line; unknown words appear in `tokens` too.
    std::string dump() {
        std::string out;
        for (int code = nextToken(); code != 0; code = nextToken()) {
            if (code == 0xFFFF) tokens.push_back("?" + lastTokenRawText());
        }
        for (const auto& t : tokens) out += (out.empty() ? "" : " | ") + t;
        return out;
    }

    void reportSyntaxError() override { errors.push_back(lastTokenText()); }

protected:
    bool appendToken(uint16_t code, const std::string& text, uint32_t number) override {
        if (tokens.size() >= capacity_) return false;
        if (code == 534) tokens.push_back(std::to_string(code) + "=" + std::to_string(number));
        else tokens.push_back(std::to_string(code) + ":" + text);
        return true;
    }
    void echo(char c) override { echoed += c; }

private:
    size_t capacity_;
};
