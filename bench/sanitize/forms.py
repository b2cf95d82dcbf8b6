#!/usr/bin/env python3
"""Writes sources made of hostile forms into a folder: line markers and #includes that name a
device or a FIFO, backslash-newlines inside every kind of token and at a header's end, long runs
of splices, and #line numbers far past a file's own lines. Each source joins forms drawn at
random (SEED) with plain functions between them, so that a form that loses the rest of a file
shows as lost functions.
Usage: forms.py FOLDER [COUNT] [SEED]   (forms.sh runs both tools over them)"""
import os
import random
import sys

# Forms that end inside a file: each is followed by more text that must still be read.
SPLICES = [
    "int f{n} /* d *\\\n/ (int a) {{ return a; }}\n",
    "int /\\\n* c */ f{n}(int a) {{ return a; }}\n",
    "int f{n}(int a) {{ return a -\\\n> b; }}\n",
    "int f{n}(int a) {{ return a -\\\r\n> b; }}\n",
    "struct s{n} {{ [\\\n[deprecated]] int a; int b; }};\n",
    "int f{n}(void) {{ return s:\\\n:v; }}\n",
    "char *f{n}(void) {{ return \"a\\\nb\"; }}\n",
    "int f{n}(void) {{ return '\\\\\\\n''; }}\n",
    "int f\\\n{n}(void) {{ return 0\\\nx1; }}\n",
    "// a line comment \\\nthat goes on\nint f{n}(void) {{ return 0; }}\n",
    "#define M{n} 1 \\\n + 2\nint f{n}(void) {{ return M{n}; }}\n",
    "int f{n}(void) {{ return 1; }} \\\n# 5\n",
    "int f{n}(void) {{ return 1; }}" + "\\\n" * 20000 + "\n",
    "/*" + "*\\\n" * 2000 + "/ int f{n}(void) {{ return 0; }}\n",
    "int a{n}; /\\\n/ a line comment\nint f{n}(void) {{ return 0; }}\n",
    "#def\\\nine M{n} 1\nint f{n}(void) {{ return M{n}; }}\n",
    "char *f{n}(void) {{ return \"a\\\\\nn\"; }}\n",
]
# Line markers and includes that name what is no regular file, and line numbers past the file.
MARKERS = [
    "#line 1 \"/dev/zero\"\nint f{n}(void) {{ return 0; }}\n",
    "#line 1 \"/dev/urandom\"\nint f{n}(void) {{ return 0; }}\n",
    "#line 1 \"/dev/null\"\nint f{n}(void) {{ return 0; }}\n",
    "#line 3 \"fifo\"\nint f{n}(void) {{ return 0; }}\n",
    "#line 1 \"dir.d\"\nint f{n}(void) {{ return 0; }}\n",
    "#line 1000000\nint f{n}(void) {{ return 0; }}\n",
    "#line 4294967295 \"p{n}.y\"\nint f{n}(void) {{ return 0; }}\n",
    "#line 2147483647\nint f{n}(void) {{ return 0; }}\n\n\n",
    "#line 0\nint f{n}(void) {{ return 0; }}\n",
]
INCLUDES = [
    "#include \"/dev/zero\"\n",
    "#include \"fifo\"\n",
    "#include \"dir.d\"\n",
    "#include \"spliced.h\"\n",
]


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    rnd = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    os.makedirs(os.path.join(folder, "dir.d"), exist_ok=True)
    # A header whose last line ends in a splice: the includer's next line is its own.
    with open(os.path.join(folder, "spliced.h"), "w", newline="") as f:
        f.write("#define SPLICED 1 \\\n")
    fifo = os.path.join(folder, "fifo")
    if not os.path.exists(fifo):
        os.mkfifo(fifo)
    n = 0
    for i in range(count):
        parts = []
        with_includes = i % 4 == 0
        for _ in range(rnd.randrange(2, 7)):
            pool = rnd.choice([SPLICES, SPLICES, MARKERS] + ([INCLUDES] if with_includes else []))
            parts.append(rnd.choice(pool).format(n=n))
            parts.append("int g%d(void) { return f%d(); }\n" % (n, n))
            n += 1
        ext = ".cpp" if i % 5 == 4 else ".c"
        with open(os.path.join(folder, "form%03d%s" % (i, ext)), "w", newline="") as f:
            f.write("".join(parts))


if __name__ == "__main__":
    main()
