#!/usr/bin/env python3
"""Lets vim and readtags read the TAGS files of real runs: wuf over this project's own sources
(C++ mode), vek over the C headers of /usr/include: every line must hold three fields and name an existing file with a line
within it, the lines must be in byte order of their tags, vim must jump to a dozen tags with one
line each and land on their file and line, and readtags must find them.

Usage: read_tags.py --bin-dir BUILD --sources SRC
Exits 77 (skipped) when vim or readtags is not installed."""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile


def check(prog, opts, work):
    ok = True
    subprocess.run([prog, '-N', '-TAGS'] + opts, cwd=work, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = os.path.join(work, 'TAGS')
    if not os.path.exists(path):
        print('FAIL %s wrote no TAGS file' % prog)
        return False
    tags, lines_in = [], {}
    for raw in open(path, 'rb'):
        fields = raw.rstrip(b'\n').split(b'\t')
        if len(fields) != 3 or not fields[2].isdigit():
            print('FAIL %s: not three fields: %r' % (prog, raw))
            ok = False
            continue
        name, file, line = fields[0], fields[1], int(fields[2])
        if file not in lines_in:
            lines_in[file] = open(file, 'rb').read().count(b'\n') + 1 if os.path.isfile(file) else 0
        if not 1 <= line <= lines_in[file]:
            print('FAIL %s: %r names no line of an existing file' % (prog, raw))
            ok = False
        tags.append((name, file, line))
    if len(tags) < 12:
        print('FAIL %s: only %d tags' % (prog, len(tags)))
        return False
    if any(tags[i][0] > tags[i + 1][0] for i in range(len(tags) - 1)):
        print('FAIL %s: the tags are not in byte order' % prog)
        ok = False

    count = {}
    for t in tags:
        count[t[0]] = count.get(t[0], 0) + 1
    random.seed(5)
    # The names a user jumps to: identifiers and qualified names given once.
    plain = re.compile(rb'^[A-Za-z_][A-Za-z_0-9]*(::[A-Za-z_~][A-Za-z_0-9]*)*$')
    picked = random.sample(sorted(t for t in tags if count[t[0]] == 1 and plain.match(t[0])), 12)
    for name, file, line in picked:
        jump = os.path.join(work, 'jump.txt')
        if os.path.exists(jump):
            os.remove(jump)
        subprocess.run(['vim', '-es', '-N', '-n', '-u', 'NONE', '-i', 'NONE', '-c', 'set tags=TAGS',
                        '-c', 'silent! tag ' + name.decode(),
                        '-c', 'call writefile([expand("%:p") . ":" . line(".")], "jump.txt")', '-c', 'qa!'],
                       cwd=work, stdin=subprocess.DEVNULL, capture_output=True)
        got = open(jump).read().strip() if os.path.exists(jump) else ''
        want = '%s:%d' % (file.decode(), line)
        if got != want:
            print('FAIL %s: vim jumps for %s to %r, the tag names %s' % (prog, name.decode(), got, want))
            ok = False
        found = subprocess.run(['readtags', '-t', 'TAGS', name.decode()], cwd=work, capture_output=True).stdout
        if not found.startswith(name + b'\t' + file + b'\t'):
            print('FAIL %s: readtags finds %r for %s' % (prog, found, name.decode()))
            ok = False
    print('%s: %d tags in %d files, 12 jumps checked' % (os.path.basename(prog), len(tags), len(lines_in)))
    return ok


def main():
    bin_dir = os.path.abspath(sys.argv[sys.argv.index('--bin-dir') + 1])
    src = os.path.abspath(sys.argv[sys.argv.index('--sources') + 1])
    if not shutil.which('vim') or not shutil.which('readtags'):
        print('vim or readtags not installed')
        return 77
    ok = True
    runs = (('wuf', ['-C++', '+%s/*.cpp' % src, '+%s/*.h' % src]), ('vek', ['/usr/include/*.h']))
    for prog, opts in runs:
        work = tempfile.mkdtemp(prefix='vwtags-')
        try:
            ok = check(os.path.join(bin_dir, prog), opts, work) and ok
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
