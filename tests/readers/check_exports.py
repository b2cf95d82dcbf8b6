#!/usr/bin/env python3
"""Lets real readers take the graph and model files: graphviz `dot -Tsvg` reads every DOT file,
networkx `read_gml` every GML file (with the node and edge counts given below), and a small
structure check reads the VCG, daVinci and Rose Petal files (balanced brackets outside strings,
closed strings, every node or object that an edge or view names is defined in the file).

The files are the expected exports of the end-to-end cases (the cases compare the programs'
output with them byte for byte) and the exports of a run of both programs over this project's
own sources. Usage: check_exports.py --bin-dir BUILD --cli-dir tests/cli
Exits 77 (skipped) when dot or networkx is not installed."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

# GML files of the cases and what networkx must find in them (nodes, edges). The "+" and "*"
# variants put line breaks inside labels, which networkx cannot read; their bytes are checked
# by the cases themselves.
GML_COUNTS = {
    'exp_vek_graphs/VEK.GML': (3, 2),
    'exp_graph_linked_callee/WUF.GML': (3, 2),
    'exp_graphs_no_relations/VEK.GML': (0, 0),
    'exp_graphs_no_relations/WUF.GML': (0, 0),
    'exp_wuf_exports/WUF.GML': (4, 4),
    'exp_unopenable/WUF.GML': (1, 0),
}
GML_MULTILINE = {'exp_vek_graph_labels/VEK.GML', 'exp_vek_graph_labels/s.gml', 'exp_wuf_exports/p.gml'}


def fail(msg):
    sys.stdout.write('FAIL %s\n' % msg)
    return False


def scan_strings(text, escapes):
    """The text outside double-quoted strings, and the strings; None when a string is not closed."""
    outside, strings, i, n = [], [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if escapes and text[j] == '\\' else 1
            if j >= n:
                return None, None
            strings.append(text[i + 1:j])
            outside.append(' ')
            i = j + 1
        else:
            outside.append(c)
            i += 1
    return ''.join(outside), strings


def balanced(outside, pairs):
    stack = []
    for c in outside:
        if c in pairs:
            stack.append(pairs[c])
        elif c in pairs.values():
            if not stack or stack.pop() != c:
                return False
    return not stack


def check_vcg(path, text):
    outside, _ = scan_strings(text, True)
    if outside is None or not balanced(outside, {'{': '}'}):
        return fail('%s: unbalanced braces or an open string' % path)
    nodes = set(re.findall(r'node: \{ title: "(\d+)"', text))
    for a, b in re.findall(r'edge: \{ sourcename: "(\d+)" targetname: "(\d+)" \}', text):
        if a not in nodes or b not in nodes:
            return fail('%s: edge %s->%s names an undefined node' % (path, a, b))
    return True


def check_davinci(path, text):
    outside, _ = scan_strings(text, True)
    if outside is None or not balanced(outside, {'[': ']', '(': ')'}):
        return fail('%s: unbalanced brackets or an open string' % path)
    nodes = set(re.findall(r'l\("node (\d+)", n\(', text))
    for n in re.findall(r'r\("node (\d+)"\)', text):
        if n not in nodes:
            return fail('%s: an edge names the undefined node %s' % (path, n))
    return True


def check_petal(path, text):
    outside, _ = scan_strings(text, False)
    if outside is None or not balanced(outside, {'(': ')'}):
        return fail('%s: unbalanced parentheses or an open string' % path)
    defined = set(re.findall(r'\(object (?:ClassView "Class"|StateView) "[^"]*" @(\d+)\n', text))
    for n in re.findall(r'(?:client|supplier) +@(\d+)', text):
        if n not in defined:
            return fail('%s: @%s is referred to but not defined' % (path, n))
    return True


def check_dot(path):
    r = subprocess.run(['dot', '-Tsvg', path, '-o', os.devnull], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        return fail('%s: dot: %s' % (path, r.stderr.decode('latin-1').strip()))
    return True


def check_gml(path, counts):
    import networkx as nx
    try:
        g = nx.read_gml(path, label='id')
    except Exception as e:  # noqa: BLE001 - any reader error is the failure to report
        return fail('%s: networkx: %s' % (path, e))
    got = (g.number_of_nodes(), g.number_of_edges())
    if counts is not None and got != counts:
        return fail('%s: networkx reads %d nodes and %d edges, expected %d and %d' % ((path,) + got + counts))
    return True


def check_file(path, key, gml_counts):
    low = path.lower()
    with open(path, encoding='latin-1') as f:
        text = f.read()
    if low.endswith('.dot'):
        return check_dot(path)
    if low.endswith('.gml'):
        if key in GML_MULTILINE:
            return True
        return check_gml(path, gml_counts.get(key))
    if low.endswith('.vcg'):
        return check_vcg(path, text)
    if low.endswith('.davinci'):
        return check_davinci(path, text)
    if low.endswith('.ptl'):
        return check_petal(path, text)
    return True


def main():
    bin_dir = os.path.abspath(sys.argv[sys.argv.index('--bin-dir') + 1])
    cli_dir = os.path.abspath(sys.argv[sys.argv.index('--cli-dir') + 1])
    try:
        import networkx  # noqa: F401
    except ImportError:
        if sys.executable != '/usr/bin/python3' and os.path.exists('/usr/bin/python3'):
            os.execv('/usr/bin/python3', ['/usr/bin/python3'] + sys.argv)
        print('skipped: networkx is not installed')
        sys.exit(77)
    if not shutil.which('dot'):
        print('skipped: graphviz dot is not installed')
        sys.exit(77)

    ok, checked = True, 0
    for case in sorted(os.listdir(cli_dir)):
        files = os.path.join(cli_dir, case, 'expect', 'files')
        if not os.path.isdir(files):
            continue
        for name in sorted(os.listdir(files)):
            key = '%s/%s' % (case, name)
            if re.search(r'\.(dot|gml|vcg|davinci|ptl)$', name.lower()):
                checked += 1
                ok = check_file(os.path.join(files, name), key, GML_COUNTS) and ok
    for key in GML_COUNTS:
        case, name = key.split('/')
        if not os.path.exists(os.path.join(cli_dir, case, 'expect', 'files', name)):
            ok = fail('%s: missing' % key)

    # Both programs over real code: this project's own sources.
    root = os.path.dirname(cli_dir.rstrip('/').rsplit('/', 1)[0])
    work = tempfile.mkdtemp(prefix='vwreaders-')
    try:
        runs = [('wuf', os.path.join(root, 'src', 'input', 'gnucpp')), ('vek', os.path.join(root, 'src', 'vek'))]
        for prog, src in runs:
            out = os.path.join(work, prog)
            os.makedirs(out)
            opts = ['-N', '-VCG', '-GML', '-DOT', '-daVinci', '-RATIONAL', '+' + src + '/*.cpp', '+' + src + '/*.h']
            subprocess.run([os.path.join(bin_dir, prog)] + opts, cwd=out, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=300)
            produced = [n for n in sorted(os.listdir(out)) if re.search(r'\.(dot|gml|vcg|davinci|ptl)$', n.lower())]
            if len(produced) < 6:
                ok = fail('%s over %s wrote only %s' % (prog, src, produced))
            for name in produced:
                path = os.path.join(out, name)
                checked += 1
                if name.lower().endswith('.gml'):
                    text = open(path, encoding='latin-1').read()
                    counts = (len(re.findall(r'^node \[$', text, re.M)), len(re.findall(r'^edge \[$', text, re.M)))
                    if counts[1] == 0:
                        ok = fail('%s: a real run with no edges' % path)
                    ok = check_gml(path, counts) and ok
                else:
                    ok = check_file(path, name, {}) and ok
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print('%d export files read' % checked)
    sys.exit(0 if ok else 1)


if __name__ == '__main__':
    main()
