// The text of the scanner's current token: a fixed buffer, zero-terminated, that the scanner fills
// in place and that the parsers read as a string view.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class TokenText {
public:
    // The scanner's limit is 3999 characters; a parser may wrap a token (a literal in its quotes),
    // so the buffer holds twice that, and a fixed-size copy of up to kSlack bytes past the end of
    // a token of the limit's length always fits.
    static constexpr std::size_t kCapacity = 8192;
    static constexpr std::size_t kSlack = 64;

    TokenText() { buf_[0] = 0; }
    TokenText(const TokenText&) = delete;
    TokenText& operator=(const TokenText&) = delete;

    std::size_t size() const { return len_; }
    bool empty() const { return len_ == 0; }
    const char* data() const { return buf_; }
    char* data() { return buf_; }
    const char* c_str() const { return buf_; }
    const char* begin() const { return buf_; }
    const char* end() const { return buf_ + len_; }
    char* begin() { return buf_; }
    char* end() { return buf_ + len_; }
    char operator[](std::size_t i) const { return buf_[i]; }
    char& operator[](std::size_t i) { return buf_[i]; }
    char back() const { return buf_[len_ - 1]; }
    std::string_view view() const { return {buf_, len_}; }
    operator std::string_view() const { return {buf_, len_}; }
    std::string str() const { return std::string(buf_, len_); }

    void clear()
    {
        len_ = 0;
        buf_[0] = 0;
    }
    void push_back(char c)
    {
        grow_check(1);
        buf_[len_++] = c;
        buf_[len_] = 0;
    }
    void pop_back() { buf_[--len_] = 0; }
    TokenText& append(const char* s, std::size_t n)
    {
        grow_check(n);
        std::memmove(buf_ + len_, s, n);
        len_ += static_cast<std::uint32_t>(n);
        buf_[len_] = 0;
        return *this;
    }
    TokenText& append(std::string_view s) { return append(s.data(), s.size()); }
    TokenText& assign(std::string_view s)
    {
        len_ = 0;
        return append(s);
    }
    TokenText& assign(std::size_t n, char c)
    {
        len_ = 0;
        grow_check(n);
        std::memset(buf_, c, n);
        len_ = static_cast<std::uint32_t>(n);
        buf_[len_] = 0;
        return *this;
    }
    TokenText& operator=(std::string_view s) { return assign(s); }
    TokenText& operator=(const char* s) { return assign(std::string_view(s)); }
    TokenText& operator=(const std::string& s) { return assign(std::string_view(s)); }
    TokenText& operator+=(std::string_view s) { return append(s); }
    TokenText& operator+=(const std::string& s) { return append(std::string_view(s)); }
    TokenText& operator+=(const char* s) { return append(std::string_view(s)); }
    TokenText& operator+=(char c)
    {
        push_back(c);
        return *this;
    }

    bool starts_with(std::string_view s) const { return view().starts_with(s); }
    std::size_t find_first_not_of(char c) const { return view().find_first_not_of(c); }

    // The scanner's in-place fill: the N bytes at S, N at most 32, become the token; S must be
    // readable for 32 bytes (the caller checks), so the copy takes two fixed-size steps.
    void set_short(const char* s, std::size_t n)
    {
        std::memcpy(buf_, s, 32);
        len_ = static_cast<std::uint32_t>(n);
        buf_[n] = 0;
    }
    void set1(char c)
    {
        buf_[0] = c;
        buf_[1] = 0;
        len_ = 1;
    }
    void set2(char c, char d)
    {
        buf_[0] = c;
        buf_[1] = d;
        buf_[2] = 0;
        len_ = 2;
    }
private:
    // Only the parsers' rewraps reach this; a text that does not fit is refused, never cut.
    void grow_check(std::size_t n) const
    {
        if (len_ + n >= kCapacity) [[unlikely]]
            overflow();
    }
    [[noreturn]] static void overflow();

    std::uint32_t len_ = 0;
    char buf_[kCapacity + kSlack];
};

inline bool operator==(const TokenText& a, std::string_view b) { return a.view() == b; }
inline bool operator==(const TokenText& a, const char* b) { return a.view() == b; }
inline bool operator==(const TokenText& a, const std::string& b) { return a.view() == b; }
inline bool operator!=(const TokenText& a, std::string_view b) { return a.view() != b; }
inline bool operator!=(const TokenText& a, const char* b) { return a.view() != b; }
inline bool operator!=(const TokenText& a, const std::string& b) { return a.view() != b; }
inline std::string operator+(const std::string& a, const TokenText& b)
{
    std::string r = a;
    r += b.view();
    return r;
}
inline std::string operator+(const TokenText& a, const std::string& b)
{
    std::string r = a.str();
    r += b;
    return r;
}
