#!/usr/bin/env python3
"""Lets real readers read the pages and the RTF file of a small VEK and WUF run.

    readers.py CHECK --bin-dir DIR

CHECK is one of: tidy (every page passes `tidy -q -e` without errors), chromium (headless
chromium renders each calltree page and its DOM holds the tree's entries), links (every local
link, anchor and source link resolves; tests/pages/check_links.py), unrtf (`unrtf --text` reads
each RTF file and shows its topics and items), braces (the braces of each RTF file balance),
frameset (headless chromium renders each program's frameset page with its frames), chmcmd (the
HTML Help compiler compiles each program's project file).
A check whose tool is missing exits 77, which CTest reports as skipped.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77
# What each program's tree must show, in the browser's DOM and in the RTF text.
ENTRIES = {
    'vek': ['struct shape', 'struct point', 'POINT', 'enum colour', 'union value', '_count'],
    'wuf': ['int clamp()', 'int main()', 'static int twice()', 'int _start()'],
}


def run_programs(bin_dir, work):
    out = {}
    for prog in ('vek', 'wuf'):
        d = os.path.join(work, prog)
        shutil.copytree(os.path.join(HERE, 'fixture', prog), d)
        sources = sorted(f for f in os.listdir(d) if f.endswith('.c'))
        subprocess.run([os.path.join(bin_dir, prog), '-HTML', '-RTF', '-HTMLHELP'] + sources, cwd=d,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        out[prog] = d
    return out


def need(tool):
    path = shutil.which(tool)
    if not path:
        print('skipped: %s is not installed (.ci/run installs it)' % tool)
        sys.exit(SKIP)
    return path


def pages(d):
    return sorted(f for f in os.listdir(d) if f.endswith('.htm'))


def rtf_files(d):
    return sorted(os.path.join(d, f) for f in os.listdir(d) if f.endswith('.RTF'))


def check_tidy(dirs):
    tidy = need('tidy')
    bad = []
    for d in dirs.values():
        for p in pages(d):
            r = subprocess.run([tidy, '-q', '-e', p], cwd=d, capture_output=True, text=True)
            if r.returncode >= 2:  # 1 means warnings only
                bad.append('%s: %s' % (p, r.stderr.strip()))
    return bad


def check_chromium(dirs):
    chromium = need('chromium')
    bad = []
    for prog, d in dirs.items():
        profile = tempfile.mkdtemp(prefix='vwchrome-')
        try:
            r = subprocess.run([chromium, '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
                                '--no-first-run', '--disable-background-networking',
                                '--disable-component-update', '--disable-sync',
                                '--user-data-dir=' + profile, '--dump-dom',
                                'file://' + os.path.join(d, prog + '.htm')],
                               capture_output=True, text=True, timeout=120)
        finally:
            shutil.rmtree(profile, ignore_errors=True)
        dom = r.stdout
        if '<pre>' not in dom:
            bad.append('%s.htm: no tree in the DOM (rc %d): %s' % (prog, r.returncode, r.stderr[-400:]))
            continue
        tree = dom[dom.index('<pre>'):]
        for entry in ENTRIES[prog]:
            if entry not in tree:
                bad.append('%s.htm: the DOM lacks the entry %r' % (prog, entry))
        if 'name="n1"' not in tree:
            bad.append('%s.htm: the DOM lacks the anchor n1' % prog)
    return bad


def dump_dom(chromium, url):
    profile = tempfile.mkdtemp(prefix='vwchrome-')
    try:
        return subprocess.run([chromium, '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
                               '--no-first-run', '--disable-background-networking',
                               '--disable-component-update', '--disable-sync',
                               '--user-data-dir=' + profile, '--dump-dom', url],
                              capture_output=True, text=True, timeout=120)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def check_frameset(dirs):
    chromium = need('chromium')
    bad = []
    for prog, d in dirs.items():
        r = dump_dom(chromium, 'file://' + os.path.join(d, prog + 'main.htm'))
        dom = r.stdout.lower()
        # The script wrote the row frameset: the contents frame above the navigation bar.
        for part in ('<frameset rows="*,28">', '<frame src="%scont.htm">' % prog, '<frame src="%snavig.htm"' % prog):
            if part not in dom:
                bad.append('%smain.htm: the DOM lacks %s (rc %d): %s' % (prog, part, r.returncode, r.stderr[-300:]))
    return bad


def check_chmcmd(dirs):
    chmcmd = need('chmcmd')
    bad = []
    for prog, d in dirs.items():
        r = subprocess.run([chmcmd, prog + '.hhp'], cwd=d, capture_output=True, text=True)
        if r.returncode != 0 or not os.path.isfile(os.path.join(d, prog + '.chm')):
            bad.append('%s.hhp: chmcmd failed (rc %d): %s' % (prog, r.returncode, (r.stdout + r.stderr)[-400:]))
    return bad


def check_links(dirs):
    bad = []
    for d in dirs.values():
        r = subprocess.run([sys.executable, os.path.join(HERE, 'check_links.py'), d],
                           capture_output=True, text=True)
        if r.returncode != 0:
            bad.append(r.stdout.strip())
    return bad


def check_unrtf(dirs):
    unrtf = need('unrtf')
    bad = []
    for prog, d in dirs.items():
        for f in rtf_files(d):
            r = subprocess.run([unrtf, '--text', f], capture_output=True, text=True, errors='replace')
            text = r.stdout
            if r.returncode != 0:
                bad.append('%s: unrtf failed: %s' % (f, r.stderr.strip()))
            for topic in ('Calltree table', 'File table', 'About ' + prog.upper(), 'Unresolved Item'):
                if topic not in text:
                    bad.append('%s: the text lacks the topic %r' % (f, topic))
            for entry in ENTRIES[prog]:
                if entry not in text:
                    bad.append('%s: the text lacks the entry %r' % (f, entry))
    return bad


def brace_balance(data):
    """The depth at the end and the lowest depth reached; escaped braces do not count."""
    depth = lowest = 0
    i = 0
    while i < len(data):
        c = data[i]
        if c == '\\':
            i += 2
            continue
        if c == '{':
            depth += 1
        elif c == '}':
            depth -= 1
            lowest = min(lowest, depth)
        i += 1
    return depth, lowest


def check_braces(dirs):
    bad = []
    for d in dirs.values():
        for f in rtf_files(d):
            with open(f, encoding='latin-1') as fh:
                data = fh.read()
            depth, lowest = brace_balance(data)
            if depth != 0 or lowest < 0 or not data.startswith('{\\rtf1'):
                bad.append('%s: braces end at depth %d, lowest %d' % (f, depth, lowest))
            # The document is one group: it closes at the last brace and nothing follows.
            depth, _ = brace_balance(data.rstrip('\n')[:-1])
            if depth != 1:
                bad.append('%s: the document group closes before the end' % f)
    return bad


CHECKS = {'tidy': check_tidy, 'chromium': check_chromium, 'links': check_links,
          'unrtf': check_unrtf, 'braces': check_braces, 'frameset': check_frameset,
          'chmcmd': check_chmcmd}


def main():
    check = CHECKS[sys.argv[1]]
    bin_dir = os.path.abspath(sys.argv[sys.argv.index('--bin-dir') + 1])
    work = os.path.realpath(tempfile.mkdtemp(prefix='vwpages-'))
    try:
        bad = check(run_programs(bin_dir, work))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
