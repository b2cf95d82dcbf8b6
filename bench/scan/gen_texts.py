#!/usr/bin/python3
"""Writes pseudo-random texts made of the scanner's hard cases, for bench/scan/compare.sh.

Usage: gen_texts.py OUTDIR N [--seed S] [--keywords FILE] [--part I/K]
Text i depends only on the seed and i, so a run with a larger N keeps the earlier texts, and K
processes with parts 0/K .. K-1/K write the same texts as one.
"""
import argparse
import os
import random
import re
import sys

CALLING = ["cdecl", "_cdecl", "__cdecl", "_stdcall", "__stdcall", "_fastcall", "__fastcall", "stdcall"]
ALT_WORDS = ["and", "and_eq", "bitand", "bitor", "compl", "not", "not_eq", "or", "or_eq", "xor", "xor_eq"]
# Every operator the scanner reads, and some it does not (digraphs, long runs of * and .).
OPERATORS = ["!", "!=", "%", "%=", "&", "&&", "&=", "*", "**", "***", "*=", "+", "++", "+=", "-", "--",
             "-=", "->", "->*", ".", "..", "...", "....", ".*", "/", "/=", "=", "==", "^", "^=", "~", "~=",
             "#", "##", ":", "::", "::~", "::*", ":>", "<", "<<", "<<=", "<=", ">", ">>", ">>=", ">=",
             "(", ")", "[", "]", "?", ",", ";", "\\", "<:", "<%", "%>", "%:", "%:%:", "<=>", "@", "`", "$"]
PREFIXES = ["u8", "u", "U", "L", "R", "u8R", "uR", "UR", "LR", "LL", "u8u", "r", "Ru", "RR"]
BLANKS = [" ", "\t", "\v", "\f", "\r", "\r\n", "\n", "\\\n", "\\\r\n", "\x00", "\x1a", "\xff", "  \t ",
          "\n\n\n", " \n \n", "\t\n\t", "\\ \n", "\\\t\n"]
# Separators between pieces, most often a blank or nothing.
SEPARATORS = [("", 20), (" ", 30), ("\n", 12), ("\t", 4), ("\r\n", 3), ("\r", 1), ("\\\n", 2), ("  ", 3),
              ("\v", 1), ("\f", 1), ("\x00", 0.3), ("\x1a", 0.3), ("\xff", 0.3), ("\n\n", 2), (" \\\n ", 1)]


def read_keywords(path):
    words = []
    try:
        with open(path, encoding="latin-1") as f:
            text = f.read()
        table = text.split("g_keyword_table", 1)[1].split("};", 1)[0]
        words = re.findall(r'\{"([^"]+)",\s*0x[0-9a-fA-F]+\}', table)
    except (OSError, IndexError):
        pass
    if not words:
        sys.exit("gen_texts.py: no keywords found in " + path)
    return words


class Gen:
    def __init__(self, rnd, keywords, risky):
        self.r = rnd
        self.kw = keywords
        # A quote left open stops the scan at the next line end, so most texts keep their quotes
        # paired in every mode; the risky ones also hold what may leave one open.
        self.risky = risky
        # Each text leans to some kinds of piece, so that rare mixtures occur in some texts.
        self.weights = {name: w * rnd.choice([0.2, 1, 1, 1, 3, 8]) for name, w in PIECES}
        self.names = list(self.weights)
        self.wlist = [self.weights[n] for n in self.names]
        self.sep_names = [s for s, _ in SEPARATORS]
        self.sep_w = [w * (rnd.random() * 2) for _, w in SEPARATORS]

    def splice(self, s):
        """A backslash-newline (or CR LF) somewhere inside S."""
        if len(s) < 2:
            return s
        i = self.r.randrange(1, len(s))
        return s[:i] + self.r.choice(["\\\n", "\\\r\n", "\\\n\\\n", "\\\r"]) + s[i:]

    def ident(self):
        r = self.r
        first = r.choice("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_$@")
        rest = "".join(r.choice("abcdefghijklmnopqrstuvwxyz_0123456789ABCXYZ$@") for _ in range(r.randrange(0, 12)))
        w = first + rest
        if r.random() < 0.05:
            w += chr(r.randrange(0x80, 0x100)) + "x"
        return w

    def p_word(self):
        w = self.ident()
        return self.splice(w) if self.r.random() < 0.08 else w

    def p_number(self):
        r = self.r
        return r.choice(["0", "1", "42", "0x1F", "0X7fffFFFF", "1.5", ".5", "1e+5", "1E-3", "077", "0b101",
                         "1'000'000", "123ULL", "0x.8p1", "9" * r.randrange(1, 30), "1.2.3", "3..4", "5...6"])

    def p_keyword(self):
        w = self.r.choice(self.kw)
        return self.splice(w) if self.r.random() < 0.05 else w

    def p_calling(self):
        w = self.r.choice(CALLING)
        if self.r.random() < 0.3:
            w = w + "(" if self.r.random() < 0.5 else w + "x"
        return w

    def p_alt(self):
        return self.r.choice(ALT_WORDS)

    def p_operator(self):
        r = self.r
        op = r.choice(OPERATORS)
        if len(op) > 1:
            k = r.random()
            if k < 0.25:
                op = op[:r.randrange(1, len(op))]  # a prefix
            elif k < 0.5:
                sep = r.choice([" ", "\t", "  ", "\v", "\f", "\n", "\r\n", "\\\n", "\r", " \\\n "])
                op = sep.join(op)
            elif k < 0.6:
                op = self.splice(op)
        if r.random() < 0.1:
            op += r.choice(OPERATORS)
        return op

    def p_brace(self):
        return self.r.choice(["{", "}", "{}", "{{", "}}", "{x}", "}{"])

    def literal_body(self, quote):
        r = self.r
        parts = ["a", "bc", " ", "\\n", "\\\\", "\\" + quote, "\\x41", "\\0", "\\\n", "\\\r\n", "/*", "*/", "//",
                 "\t", "\xe9", "'" if quote == '"' else '"', "\\\\\\" + quote, "??/", "\x00", "\xff", "\x1a"]
        if self.risky:
            parts.append("\\")  # may escape what follows: a line end or the closing quote
        body = "".join(r.choice(parts) for _ in range(r.randrange(0, 10 if quote == '"' else 3)))
        # A lone backslash at the end would escape the closing quote.
        if body.endswith("\\") and not body.endswith("\\\\"):
            body += "\\"
        return self.safe(body)

    def safe(self, body):
        """A comment that two pieces open by chance (/ then *) ends at the next */: outside
        risky texts that is the end of a comment piece, so no quote of a literal is left open."""
        return body if self.risky else body.replace("*/", "* /")

    def p_string(self):
        return '"' + self.literal_body('"') + '"'

    def p_char(self):
        return "'" + self.literal_body("'") + "'"

    def p_prefixed(self):
        r = self.r
        pre = r.choice(PREFIXES)
        if "R" in pre and r.random() < 0.7:
            return pre + self.raw_body()
        quote = r.choice(['"', "'"])
        return pre + quote + self.literal_body(quote) + quote

    def raw_body(self):
        r = self.r
        delims = ["", "x", "abc", "_-+*", "0123456789abcdef", "***", "a" * r.randrange(1, 17)]
        inner = ["a", ")", "/*", "*/", "//", "\t", "(", "\xff", "\x00", "\\\n", " "]
        if self.risky:
            # Delimiters that cannot be one make an ordinary string; line ends and quotes inside
            # end a string that is no raw string (C, or such a delimiter).
            delims += ["d)", "0123456789abcdefg", "a b", "a\\", "a\"", "\n", ")", "(", "a" * r.randrange(17, 20)]
            inner += ["\n", "\r\n", "\"", "R\"x(", "\\"]
        delim = r.choice(delims)
        inner += [")" + delim, ")" + delim[:1]]  # the closing mark, whole and begun
        body = self.safe("".join(r.choice(inner) for _ in range(r.randrange(0, 12))))
        close = ")" + delim + '"'
        if self.risky and r.random() < 0.1:
            close = ")" + delim[:-1] + '"' if delim else ")x\""
        return '"' + delim + "(" + body + close

    def p_comment(self):
        r = self.r
        k = r.random()
        # Marks that may open or close a comment, and quotes, matter where a comment is no
        # comment (// in C, a split mark) or ends before its text does; only risky texts have them
        # where that can leave a quote open.
        marks = ["a", "b", "\t", "\xe9", "\x00", "\xff", "\x1a", "\\", "#", "\r", "+", "**a"]
        ends, starts, line_starts = ["*/", "*/", "**/"], ["/*", "/*", "/**"], ["//", "//", "///"]
        if self.risky:
            marks += ["'", '"', "*", "/", "//", "/*"]
            ends += ["*\\\n/", "*\n/", "* /", "*\r\n/"]
            starts += ["/\\\n*", "/\n*"]
            line_starts += ["/\\\n/"]
        words = " ".join(r.choice(marks) for _ in range(r.randrange(0, 8)))
        if k < 0.45:
            body = words.replace("*/", "* /")
            if r.random() < 0.3:
                body += r.choice(["\n", "\r\n", "\n\n x \n", "\n*\n", "\n/\n"]) + body
            return r.choice(starts) + body + r.choice(ends)
        if k < 0.8:
            tail = r.choice(["", "\\\n continued", "\\\r\n more", "\\", "\\ \n"])
            return r.choice(line_starts) + " " + words + tail + "\n"
        return r.choice(["/**/", "/***/", "/*/ */", "//\n", "/*\n*/", "/* /* nested */", "/*x*//y", "//\\\n\\\nz\n",
                         "/*\r\n*/", "/* \x00 */", "/*\xff*/", "/*\x1a*/"])

    def p_directive(self):
        r = self.r
        name = r.choice(["x.h", "sys/y.h", "a b.h", "dir\\f.h", "", " x.h ", "x\\\n.h", "\xe9.h"])
        close = not self.risky or r.random() < 0.7
        k = r.random()
        hsh = r.choice(["#", "#", "# ", "  #", "#\t", "%:", "#\\\n"])
        if k < 0.3:
            return "\n" + hsh + r.choice(["include", "include ", "include\t", "inc\\\nlude "]) + \
                "<" + name + (">" if close else "") + r.choice(["\n", " x\n", "", "\r\n"])
        if k < 0.5:
            return "\n" + hsh + "include " + '"' + name + ('"' if close else "") + r.choice(["\n", "", "\r\n"])
        if k < 0.6:
            return "\n" + hsh + "include " + r.choice(["MACRO", "<", "", "\n", "< x.h >"]) + "\n"
        if k < 0.75:
            text = [" text x y", " a\\\nb", "", " /* c */", " \\\\\n z"] + ([" text 'x \"y"] if self.risky else [])
            return "\n" + hsh + r.choice(["error", "warning"]) + r.choice(text) + "\n"
        if k < 0.9:
            return "\n#define " + self.ident() + "(a,b) a ## b #a x##y" + r.choice(["\n", " \\\n more\n"])
        return r.choice(["x # y", "a ## b", "\n##\n", "\n #if 1\n", "\n#endif\n", "\n#pragma once\n", "#", "\n#"])

    def p_blanks(self):
        r = self.r
        return "".join(r.choice(BLANKS) for _ in range(r.randrange(1, 6))) * r.choice([1, 1, 2, 30])

    def p_odd(self):
        r = self.r
        return r.choice(["\x00", "\x1a", "\xff", "\r", "\x01", "\x7f", "\x80", chr(r.randrange(0x80, 0x100)),
                         "\x1b", "\x0e", "@", "`", "\xff\xff", "\x1a\x1a", "\r\r\n", "\x00\x00"])

    def p_long_word(self):
        r = self.r
        n = r.choice([3990, 3995, 3997, 3998, 3999, 3999, 4000, 4001, 4100, 8000])
        if n > 3999 and r.random() < 0.8:
            n = 3999 - r.randrange(0, 5)  # past the limit stops the file: mostly stay near it
        w = "w" + "".join(r.choice("abc_9") for _ in range(n - 1))
        k = r.random()
        if k < 0.15:
            w = self.splice(w)
        elif k < 0.3:
            return '"' + w + '"'  # a long literal
        elif k < 0.35:
            return "/*" + w + "*/"
        elif k < 0.4:
            return "R\"(" + w + ")\""
        return w

    def p_splice(self):
        return self.r.choice(["\\\n", "\\\r\n", "\\", "\\ ", "\\\n\\\n", "\\\\\n"])

    def p_line(self):
        """A line of ordinary code."""
        r = self.r
        return r.choice(["int x = a->b->*c;", "for (i = 0; i < n; ++i) { s += a[i]; }",
                         "std::vector<int> v{1, 2};", "p->q.r = &s::t;", "x <<= 1; y >>= 2; z = a<b>c;",
                         "char *s = \"a\\\"b\"; char c = '\\'';", "if (a && b || !c) return;",
                         "template <class T> T f(T&& t);", "a ? b : c;", "o.~T(); ::operator new(1);"]) + "\n"

    def text(self, size):
        r = self.r
        out = []
        n = 0
        while n < size:
            kind = r.choices(self.names, self.wlist)[0]
            piece = getattr(self, "p_" + kind)()
            sep = r.choices(self.sep_names, self.sep_w)[0]
            out.append(piece)
            out.append(sep)
            n += len(piece) + len(sep)
        out.append(self.tail())
        return "".join(out)

    def tail(self):
        """How the text ends: the end of input in the middle of something, or plainly."""
        r = self.r
        return r.choices(
            ["", "\n", "x", "/* unterminated\n", "/* unterminated *", "// last", "//", "/", "*", "\\", "\\\n",
             "\"unterminated", "'u", "R\"x(raw", "u8\"", "\x1a", "\x1a\n", "\xff", "\r", "#include <x.h",
             "#error no end", "a-", "->", "::", "<<", "...", "..", "/* a */", "\n#"],
            [30, 20, 5, 3, 2, 3, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1])[0]


PIECES = [("word", 30), ("number", 8), ("keyword", 15), ("calling", 2), ("alt", 3), ("operator", 25),
          ("brace", 5), ("string", 5), ("char", 3), ("prefixed", 4), ("comment", 6), ("directive", 3),
          ("blanks", 5), ("odd", 1.5), ("long_word", 0.03), ("splice", 2), ("line", 6)]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("outdir")
    ap.add_argument("n", type=int)
    ap.add_argument("--seed", default="1")
    ap.add_argument("--keywords", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                       "../../src/input/scan_keywords.cpp"))
    ap.add_argument("--part", default="0/1", help="write only the texts i with i %% K == I")
    args = ap.parse_args()
    part, parts = (int(x) for x in args.part.split("/"))
    keywords = read_keywords(args.keywords)
    os.makedirs(args.outdir, exist_ok=True)
    for i in range(part, args.n, parts):
        rnd = random.Random(f"{args.seed}:{i}")
        k = rnd.random()
        # Mostly short texts; some past 70,000 bytes, so that the readers' blocks are crossed.
        size = (rnd.randrange(70_000, 120_000) if k < 0.08 else
                rnd.randrange(3_000, 20_000) if k < 0.3 else rnd.randrange(20, 3_000))
        data = Gen(rnd, keywords, rnd.random() < 0.3).text(size).encode("latin-1")
        with open(os.path.join(args.outdir, f"t{i:05d}.c"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
