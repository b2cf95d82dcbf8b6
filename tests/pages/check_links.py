#!/usr/bin/env python3
"""Link check of a folder of HTML pages: every local link (HREF="page#NAME", "#NAME", "page") must
name an existing page and, with a fragment, an anchor (NAME= or id=) of that page; every source
link of the source-view script (vsrc('file:///...', line)) must name an existing file. The pages
that the frameset's scripts load (SRC=page in written frames, location='page' in the buttons)
count as links too.

    check_links.py FOLDER

A link to a page that exists but is empty is broken too, and so is an anchor name that a page
defines twice (a link to it lands at one of them only). Prints each broken link and exits 1 when
there is one, else prints a summary.
"""
import html.parser
import os
import re
import sys
import urllib.parse

VSRC = re.compile(r"vsrc\('([^']*)'")
# Pages named inside the frameset's scripts: document.write('<FRAME SRC=page ...>') and the
# buttons' location=\'page\'.
FRAME_SRC = re.compile(r"""SRC=\\?"?([^\s"'>\\]+)""")
LOCATION = re.compile(r"location=\\'([^\\']+)\\'")


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.anchors = set()
        self.repeated = []   # anchor names met a second time
        self.links = []
        self.sources = []
        self.in_script = False

    def handle_endtag(self, tag):
        if tag == 'script':
            self.in_script = False

    def handle_data(self, data):
        if self.in_script:
            self.links.extend(FRAME_SRC.findall(data))
            self.links.extend(LOCATION.findall(data))

    def handle_starttag(self, tag, attrs):
        if tag == 'script':
            self.in_script = True
        for key, value in attrs:
            if value is None:
                continue
            if key in ('name', 'id'):
                if value in self.anchors and (key == 'id' or tag == 'a'):
                    self.repeated.append(value)
                self.anchors.add(value)
            elif key == 'href' and tag in ('a', 'link', 'area'):
                self.links.append(value)
            elif key == 'onclick':
                self.sources.extend(VSRC.findall(value))


def parse(path):
    p = Page()
    with open(path, encoding='latin-1') as f:
        p.feed(f.read())
    p.close()
    return p


def script_unescape(text):
    return re.sub(r'\\x([0-9a-fA-F]{2})|\\(.)',
                  lambda m: chr(int(m.group(1), 16)) if m.group(1) else m.group(2), text)


def main():
    folder = sys.argv[1]
    pages = {}
    for name in sorted(os.listdir(folder)):
        if name.lower().endswith(('.htm', '.html')):
            path = os.path.join(folder, name)
            pages[name] = None if os.path.getsize(path) == 0 else parse(path)
    bad = []
    links = 0
    for name, page in pages.items():
        if page is None:
            continue
        for anchor in page.repeated:
            bad.append('%s: anchor %s defined again' % (name, anchor))
        for href in page.links:
            if href == '' or re.match(r'^[a-zA-Z][a-zA-Z0-9+.-]*:', href):
                continue  # the empty HREF of the script links, and other schemes
            links += 1
            target, _, frag = href.partition('#')
            target = urllib.parse.unquote(target, encoding='latin-1') if target else name
            if target not in pages:
                bad.append('%s: link to missing page %s' % (name, href))
                continue
            tpage = pages[target]
            if tpage is None:
                bad.append('%s: link to empty page %s' % (name, href))
                continue
            if frag and urllib.parse.unquote(frag) not in tpage.anchors:
                bad.append('%s: link to missing anchor %s' % (name, href))
        for src in page.sources:
            links += 1
            url = script_unescape(src)
            if not url.startswith('file://'):
                bad.append('%s: source link is no file URL: %s' % (name, src))
                continue
            path = urllib.parse.unquote(url[len('file://'):], encoding='latin-1')
            if not os.path.isfile(path.encode('latin-1')):
                bad.append('%s: source link to missing file %s' % (name, src))
    for b in bad:
        print(b)
    print('%d pages, %d links checked, %d broken' % (len(pages), links, len(bad)))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
