// The keyword scanner: reads a command line word by word in one of three
// modes (first word, options, raw value), recognizes keywords, numbers,
// decimal texts, percent signs, bracketed lists and quoted strings, and hands
// each token's code to the grammar check. What becomes of a recognized token
// (a Token in the run's list) is left to a derived class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/CommandGrammar.h"

class KeywordScanner : public GrammarTokenSource {
public:
    // The longest text one pattern may match; a longer one ends the process.
    static constexpr size_t kMaxLexeme = 8191;
    // Returned by nextToken when the token list cannot take another token; no
    // grammar rule accepts it, so the line is refused at that token.
    static constexpr int kTokenListFull = 0xFFFE;

    enum class Mode { FirstWord, Option, Raw };

    // Scans `text` in place: the text must outlive the scanner.
    explicit KeywordScanner(const char* text);

    int nextToken() override;

    // Text of the last token read, as typed without surrounding blanks; a
    // value that follows a security key or passphrase option comes masked.
    std::string lastTokenText() const;
    // The same, unmasked (for the token itself, never for display).
    const std::string& lastTokenRawText() const { return lastTokenText_; }

    Mode mode() const { return mode_; }

protected:
    // True while the token being appended is (part of) a secret's value.
    bool lastIsSecret() const { return lastIsSecret_; }
    // A recognized token. `text` is the value text; `number` the value of a
    // number token. Returns false when the token cannot be kept (list full).
    virtual bool appendToken(uint16_t code, const std::string& text, uint32_t number) = 0;
    // A stray character; goes to standard output unchanged.
    virtual void echo(char c);
    // A fatal scanner error: the text and a newline on standard error, exit code 2.
    [[noreturn]] virtual void fatal(const char* text);

private:
    std::string_view text_;
    size_t pos_ = 0;
    Mode mode_ = Mode::FirstWord;
    uint16_t keywordState_ = 0;
    bool rawOptionCheck_ = false;
    std::string lastTokenText_;
    size_t tokenStart_ = 0;                // where the token being read starts
    bool previousIsSecretOption_ = false;  // by its code or as typed
    bool lastIsSecret_ = false;
    bool secretRun_ = false;  // the last token was part of a secret value
    void noteSecret(int code, const std::string& shown);
    // True when what starts at `p` (after blanks) is a blank-separated word
    // that begins with a minus: the word that ends a secret's value.
    bool startsOptionWord(size_t p) const;

    int scanFirstWord();
    int scanOption();
    int scanRaw();

    int firstWordAction(const std::string& matched);
    int optionWordAction(const std::string& matched);
    int rawWordAction(const std::string& matched);
    int emit(int code, const std::string& value, uint32_t number, const std::string& shown);

    void checkLength(size_t length);

    size_t matchOptionWord(size_t p) const;
    size_t matchDecimal(size_t p) const;
    size_t matchNumber(size_t p) const;
    size_t matchPercent(size_t p) const;
    size_t matchSlotList(size_t p) const;
    size_t matchNumberList(size_t p) const;
    size_t matchQuoted(size_t p) const;
    size_t skipBlanks(size_t p) const;
    size_t skipDigits(size_t p) const;
};
