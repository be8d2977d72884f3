// The program's own text type. `apstring` holds the text in one exactly sized
// heap buffer (no small-string buffer, no reserve, no sharing); `string` is
// the name used for stored texts throughout the program and adds nothing.
#pragma once

#include <cstddef>
#include <cstdint>

class apstring {
public:
    apstring();
    apstring(const char* s);  // NOLINT: implicit on purpose, texts are passed as literals
    apstring(const apstring& o);
    virtual ~apstring();

    apstring& operator=(const apstring& o);
    apstring& operator=(const char* s);
    apstring& operator=(char c);

    int32_t length() const { return length_; }
    int32_t capacity() const { return capacity_; }
    const char* c_str() const { return buffer_; }

    // The caller keeps the index within 0 .. length - 1.
    char& operator[](int32_t index) { return buffer_[index]; }
    char operator[](int32_t index) const { return buffer_[index]; }

    apstring& operator+=(const apstring& o);
    apstring& operator+=(char c);

    // Characters pos .. pos + len - 1, clipped to the text; a negative pos
    // counts as 0, a pos at or past the end gives the empty text.
    apstring substr(int32_t pos, int32_t len) const;
    // Index of the first occurrence, or -1; the empty text is found at 0.
    int32_t find(const apstring& s) const;
    int32_t find(char c) const;

    // When n <= length: fills the first n bytes of buf with `fill`, then copies
    // the text and its NUL over them. When n > length nothing is written.
    // Never writes more than bufSize bytes: a text that does not fit is cut
    // and still NUL-terminated; a bufSize of 0 writes nothing.
    void copyToBuffer(char* buf, int32_t n, char fill, size_t bufSize) const;

private:
    void assign(const char* s, int32_t len);

    int32_t length_;
    int32_t capacity_;
    char* buffer_;
};

apstring operator+(const apstring& a, const apstring& b);
apstring operator+(char c, const apstring& s);
apstring operator+(const apstring& s, char c);

// Byte-wise comparison of the NUL-terminated texts as unsigned bytes.
bool operator==(const apstring& a, const apstring& b);
bool operator!=(const apstring& a, const apstring& b);
bool operator<(const apstring& a, const apstring& b);
bool operator<=(const apstring& a, const apstring& b);
bool operator>(const apstring& a, const apstring& b);
bool operator>=(const apstring& a, const apstring& b);

class string : public apstring {
public:
    string() = default;
    string(const char* s) : apstring(s) {}  // NOLINT: implicit on purpose
    string(const apstring& o) : apstring(o) {}
    string(const string& o) : apstring(o) {}
    ~string() override = default;

    string& operator=(const string& o) {
        apstring::operator=(o);
        return *this;
    }
    using apstring::operator=;
};
