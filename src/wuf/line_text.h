// A line of report text collected piece by piece (texts, unsigned numbers) and written with one
// checked write: the hot report loops avoid formatting every line through printf.
#pragma once
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/messages.h"

class LineText {
public:
    LineText& text(std::string_view t)
    {
        s_.append(t);
        return *this;
    }
    LineText& num(std::uint32_t v)
    {
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        s_.append(buf, r.ptr);
        return *this;
    }
    // A number left-justified in a field of WIDTH characters ("%-5u").
    LineText& num_left(std::uint32_t v, std::size_t width)
    {
        std::size_t start = s_.size();
        num(v);
        if (s_.size() - start < width) s_.append(width - (s_.size() - start), ' ');
        return *this;
    }
    // Two decimals, as "%.2f" writes them.
    LineText& fixed2(double v)
    {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
        s_.append(buf, r.ptr);
        return *this;
    }
    // Writes the line and empties it (its buffer is kept for the next one).
    void write(FILE* out)
    {
        fputs_checked(s_, out);
        s_.clear();
    }

private:
    std::string s_;
};
