#!/usr/bin/env python3
"""Chains 12,000 long for both programs, and the checks of the trees written from them.

  deep.py make                  writes chain.cpp (a chain of structures, each with a pointer to
                                the next, and a chain of classes, each derived from the one
                                before), calls.c (each function calls the next) and callers.c
                                (each function calls the one before)
  deep.py check KIND FILE ROWS LINES
                                checks one output (KIND list, page or rtf) that holds at most
                                ROWS tree rows and LINES lines in all
  deep.py calltree FILE         checks where every row of the call tree of calls.c stands

Margins past column 1000 are folded in steps of 500 behind "...", so no margin is wider than
1001 characters (the innermost bar of a line between items stands at column 1000 at most). A
row's own text is under 100 bytes in the list file (connector, member, type or function name,
number, kind and place) and under 400 bytes plus the folder's name on the pages and in RTF
(anchors, links and the source link, which names the folder).
"""
import os
import re
import sys

N = 12000
FOLD, STEP, MARK = 1000, 500, b'...'
MARGIN_MAX = FOLD + 1


def make():
    with open('chain.cpp', 'w') as f:
        for i in range(N - 1):
            f.write('struct n%05d { struct n%05d *next; };\n' % (i, i + 1))
        f.write('struct n%05d { int v; };\n' % (N - 1))
        f.write('class c00000 { int v; };\n')
        for i in range(1, N):
            f.write('class c%05d : public c%05d { int v; };\n' % (i, i - 1))
    with open('calls.c', 'w') as f:
        for i in range(N - 1):
            f.write('void f%05d(void) { f%05d(); }\n' % (i, i + 1))
        f.write('void f%05d(void) { }\n' % (N - 1))
    with open('callers.c', 'w') as f:
        f.write('void g00000(void) { }\n')
        for i in range(1, N):
            f.write('void g%05d(void) { g%05d(); }\n' % (i, i - 1))


def lines_of(path):
    with open(path, 'rb') as f:
        return f.read().split(b'\n')


MARGIN_CHARS = re.compile(rb'[ .|\xb3]*')


def margin(line, kind):
    if kind == 'rtf':
        if not line.startswith(b'\\par}{'):
            return b''
        line = line[6:]
    return MARGIN_CHARS.match(line).group()


def check(kind, path, rows, lines_max):
    lines = lines_of(path)
    row_text = 100 if kind == 'list' else 400 + len(os.getcwd())
    line_max = MARGIN_MAX + row_text
    # Tree rows within the widest margin and their own text; the other lines within a row's text.
    size_max = rows * (line_max + 1) + (lines_max - rows) * (row_text + 1)
    widest = max(len(margin(l, kind)) for l in lines)
    longest = max(len(l) for l in lines)
    size = os.path.getsize(path)
    folded = sum(1 for l in lines if margin(l, kind).startswith(MARK))
    yes = {True: 'yes', False: 'NO'}
    print('%s: margins within %d: %s; lines within their bound: %s; at most %d lines: %s; '
          'size within its bound: %s; folded rows: %s'
          % (path, MARGIN_MAX, yes[widest <= MARGIN_MAX], yes[longest <= line_max], lines_max,
             yes[len(lines) <= lines_max], yes[size <= size_max], yes[folded > 0]))
    if size > size_max or longest > line_max:
        print('  %d bytes (bound %d), longest line %d (bound %d)' % (size, size_max, longest, line_max))


def shown_at(column):
    """The column where a row whose connector stands at COLUMN is drawn, and whether it is folded."""
    if column <= FOLD:
        return column, False
    shift = (column + len(MARK) - FOLD + STEP - 1) // STEP * STEP
    return column - shift + len(MARK), True


def calltree(path):
    # f00000 is the first root: f00001 to f09999 follow it one level each, f10000 is the row at
    # the last level (9999), numbered but not expanded. f10001 is the next unnumbered root, with
    # f10002 to f11999 below it. Level L has its bar at column 1 + 3 L, where the row's connector
    # stands; numbers go in the order of first appearance, so f_k has k + 1 like its line.
    expected = {}
    for k in range(1, 10001):
        expected[b'void f%05d()  (%d) <DC> <calls.c, %d>' % (k, k + 1, k + 1)] = 1 + 3 * (k - 1)
    for k in range(10002, N):
        expected[b'void f%05d()  (%d) <DC> <calls.c, %d>' % (k, k + 1, k + 1)] = 1 + 3 * (k - 10002)
    found = wrong = 0
    for line in lines_of(path):
        m = margin(line, 'list')
        text = line[len(m) + 2:]
        if text in expected:
            found += 1
            at, folded = shown_at(expected.pop(text))
            if len(m) != at or m.startswith(MARK) != folded or line[len(m)] not in b'\xc0\xc3':
                wrong += 1
    print('%s: rows of the chain %d, missing %d, misplaced %d' % (path, found, len(expected), wrong))


if __name__ == '__main__':
    if sys.argv[1] == 'make':
        make()
    elif sys.argv[1] == 'check':
        check(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
    else:
        calltree(sys.argv[2])
