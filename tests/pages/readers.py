#!/usr/bin/env python3
"""Lets real readers read the pages and the RTF file of a small VEK and WUF run.

    readers.py CHECK --bin-dir DIR

CHECK is one of: tidy (every page passes `tidy -q -e` without errors), chromium (headless
chromium renders each calltree page and its DOM holds the tree's entries), links (every local
link, anchor and source link resolves; tests/pages/check_links.py), unrtf (`unrtf --text` reads
each RTF file and shows its topics and items), braces (the braces of each RTF file balance),
frameset (headless chromium opens each program's frameset from disk, draws the tree, the index
and the buttons, works the buttons and the links, and its console shows no error), chmcmd (the
HTML Help compiler compiles each program's project file).
A check whose tool is missing exits 77, which CTest reports as skipped.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import browser  # noqa: E402  (beside this file)
BIN_DIR = None  # set by main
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
        return subprocess.run([chromium] + browser.FLAGS + ['--user-data-dir=' + profile, '--dump-dom', url],
                              capture_output=True, text=True, timeout=120)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def page_name(url):
    """The file name of a frame's URL, without query and fragment."""
    return url.split('#')[0].split('?')[0].rsplit('/', 1)[-1]


def frame_layout(b):
    """The frameset as drawn: the upper frame's page, the index and display pages inside it (None
    when the index is hidden), the bar's page, and the frame ids of all four."""
    url, _, children = b.frames()
    if len(children) != 2:
        return None
    upper, bar = children
    lay = {'top': page_name(url), 'upper': page_name(upper[0]), 'bar': page_name(bar[0]),
           'upper_id': upper[1], 'bar_id': bar[1], 'index': None, 'display': None}
    if len(upper[2]) == 2:
        lay['index'], lay['index_id'] = page_name(upper[2][0][0]), upper[2][0][1]
        lay['display'], lay['display_id'] = page_name(upper[2][1][0]), upper[2][1][1]
    # Every frame has loaded and run its scripts.
    ids = [lay['upper_id'], lay['bar_id']] + ([lay['index_id'], lay['display_id']] if lay['index'] else [])
    for i in ids:
        if b.evaluate(i, 'document.readyState') != 'complete':
            return None
    return lay


def inked(rows, x0, x1, y0, y1):
    """How many pixels of the box are not white."""
    return sum(1 for y in range(y0, y1) for (r, g, bl) in rows[y][x0:x1] if r + g + bl < 600)


BAR = ['Calltree', 'Cross Reference', 'Names', 'Files', 'Statistics']
# With C++ analysis and the class graph VEK adds the two class pages before the statistics.
CLASS_BAR = BAR[:4] + ['Class Tree', 'Class Metrics', 'Statistics']
# (button, page) of the two page buttons worked: one before Hide Index, one while it is hidden.
PAGE_BUTTONS = (('XREF', 'xref.htm'), ('NAME', 'names.htm'))
CLASS_BUTTONS = (('CLASS', 'class.htm'), ('METRICS', 'oom.htm'))
INDEX = {'vek': ['enum colour', 'struct shape', 'POINT', '_count'], 'wuf': ['clamp', 'main', 'twice', '_start']}


class Stop(Exception):
    """The frameset did not reach the state a step expects; the later steps cannot run."""


def frameset_problems(chromium, prog, d, flags, bar=BAR, worked=PAGE_BUTTONS):
    """Opens PROG's frameset from disk and works its buttons; returns what went wrong."""
    bad = []
    try:
        b = browser.Browser(chromium, flags)
    except (TimeoutError, EOFError, RuntimeError) as e:
        return ['%s (%s): chromium did not start: %s' % (d, ' '.join(flags), e)]
    mode = ' '.join(flags) or 'pages kept apart'

    def fail(text):
        bad.append('%s/%smain.htm (%s): %s' % (os.path.basename(d), prog, mode, text))

    def state(upper, index, display, buttons, timeout=10):
        want = {'upper': upper, 'index': index, 'display': display}
        lay = b.wait_for(lambda: (lambda l: l if l and all(l[k] == v for k, v in want.items()) and
                                  b.evaluate(l['bar_id'], BUTTONS) == buttons else None)(frame_layout(b)),
                         timeout)
        if not lay:
            lay = frame_layout(b)
            got = lay and dict((k, lay[k]) for k in want)
            raise Stop('expected the frames %r and the buttons %r, found %r and %r'
                       % (want, buttons, got, lay and b.evaluate(lay['bar_id'], BUTTONS)))
        return lay

    def click(frame, script):
        b.evaluate(frame, script)

    BUTTONS = "Array.prototype.map.call(document.getElementsByTagName('input'), function (e) { return e.value }).join('|')"
    shown = '|'.join(bar + ['Hide Index'])
    hidden = '|'.join(bar + ['Show Index'])
    (first, first_page), (second, second_page) = worked
    try:
        b.open('file://' + os.path.join(d, prog + 'main.htm'))
        lay = state(prog + 'cont.htm', prog + 'index.htm', prog + '.htm', shown)
        # The tree and the index are drawn (not a white page), and so is the bar.
        w, h, rows = b.screenshot()
        split = w // 5
        for what, box in (('index', (0, split - 8, 0, h - 36)), ('tree', (split + 8, w - 24, 0, h - 36)),
                          ('button bar', (0, w, h - 24, h))):
            if inked(rows, *box) < 200:
                fail('the %s is not drawn' % what)
        text = b.evaluate(lay['index_id'], 'document.body.innerText') or ''
        for entry in INDEX[prog]:
            if entry not in text:
                fail('the index lacks %r' % entry)
        tree = b.evaluate(lay['display_id'], "document.getElementsByTagName('pre')[0].innerText") or ''
        for entry in ENTRIES[prog]:
            if entry not in tree:
                fail('the tree lacks %r' % entry)
        # An index link opens in the display frame, not in a window of its own.
        target = b.evaluate(lay['index_id'], 'document.links[1].hash')
        click(lay['index_id'], 'document.links[1].click()')
        lay = state(prog + 'cont.htm', prog + 'index.htm', prog + '.htm', shown)
        if not target or b.evaluate(lay['display_id'], 'location.hash') != target:
            fail('the index link did not reach its entry')
        click(lay['bar_id'], "document.getElementsByName('%s')[0].click()" % first)
        lay = state(prog + 'cont.htm', prog + 'index.htm', prog + first_page, shown)
        click(lay['bar_id'], "document.getElementsByName('HIDE')[0].click()")
        lay = state(prog + first_page, None, None, hidden)
        click(lay['bar_id'], "document.getElementsByName('%s')[0].click()" % second)
        lay = state(prog + second_page, None, None, hidden)
        click(lay['bar_id'], "document.getElementsByName('SHOW')[0].click()")
        lay = state(prog + 'cont.htm', prog + 'index.htm', prog + second_page, shown)
        # A source-view link opens the source view only: the page it sits on is not reloaded.
        page = lay['display_id']
        click(page, "window.kept = 1; document.querySelector('a[onclick]').click()")
        b.pump(1)
        if b.evaluate(page, 'window.kept') != 1:
            fail('a source-view link reloaded its page')
    except Stop as e:
        fail(str(e))
    except (TimeoutError, EOFError, RuntimeError) as e:
        fail('the browser run failed: %s' % e)
    finally:
        for p in b.problems:
            fail('the console shows: ' + p)
        b.close()
    return bad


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
        # As current browsers keep pages opened from disk apart, and as they share the top
        # document over HTTP or with file access allowed.
        for flags in ((), ('--allow-file-access-from-files',)):
            bad += frameset_problems(chromium, prog, d, flags)
    # VEK's frameset with the class pages, from disk.
    d = os.path.join(os.path.dirname(dirs['vek']), 'vek-classes')
    shutil.copytree(os.path.join(HERE, 'fixture', 'vek'), d)
    sources = sorted(f for f in os.listdir(d) if f.endswith('.c'))
    subprocess.run([os.path.join(BIN_DIR, 'vek'), '-C++', '-b', '-oom', '-HTML'] + sources, cwd=d,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    bad += frameset_problems(chromium, 'vek', d, (), CLASS_BAR, CLASS_BUTTONS)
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
        r = subprocess.run([sys.executable, os.path.join(HERE, 'check_links.py'), d, '--allow-empty'],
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
    global BIN_DIR
    bin_dir = BIN_DIR = os.path.abspath(sys.argv[sys.argv.index('--bin-dir') + 1])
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
