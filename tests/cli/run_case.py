#!/usr/bin/env python3
"""Runs one end-to-end case: copies its inputs into a fresh temporary folder, runs its command line
there and compares what the program printed and wrote with the expected files, byte for byte.

A case folder holds:
  cmd            the command line, run by bash in the temporary folder; $VEK and $WUF name the binaries
  stdin          optional: fed to standard input (otherwise standard input is empty)
  shared         optional: names of folders under tests/cli/fixtures/, one per line, whose files
                 several cases use; they are copied into the temporary folder first, in order
  in/            optional: the case's own files and folders, copied into the temporary folder
                 next (over a shared file of the same name)
  expect/rc      the expected exit code (0 when absent)
  expect/stdout, expect/stderr
                 optional: the expected output of the command
  expect/files/  optional: files the run must leave in the temporary folder, with their exact bytes
  expect/absent  optional: names (one per line) that must not exist after the run
  unsanitized    optional: the case cannot run under the sanitizers (an address-space limit, say);
                 with binaries built with SANITIZE it is skipped (exit code 77)

In the actual outputs the temporary folder's path is replaced by $TMP before comparing.  In an
expected file, {{ANY}} matches any text within one line (for dates and times).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def matches(expected, actual):
    if b'{{ANY}}' not in expected:
        return expected == actual
    exp_lines = expected.split(b'\n')
    act_lines = actual.split(b'\n')
    if len(exp_lines) != len(act_lines):
        return False
    for e, a in zip(exp_lines, act_lines):
        if b'{{ANY}}' in e:
            pattern = b'.*'.join(re.escape(part) for part in e.split(b'{{ANY}}'))
            if not re.fullmatch(pattern, a, re.DOTALL):
                return False
        elif e != a:
            return False
    return True


def show(label, expected, actual):
    sys.stdout.write('--- %s differs\n' % label)
    sys.stdout.write('expected:\n%r\n' % expected)
    sys.stdout.write('actual:\n%r\n' % actual)


def sanitized(bin_dir):
    try:
        with open(os.path.join(bin_dir, 'CMakeCache.txt')) as f:
            return any(line.strip() == 'SANITIZE:BOOL=ON' for line in f)
    except OSError:
        return False


def shared_folders(case):
    """The fixture folders named in the case's shared file; a name without its folder stops the
    case with a message."""
    path = os.path.join(case, 'shared')
    if not os.path.exists(path):
        return []
    fixtures = os.path.join(os.path.dirname(case), 'fixtures')
    folders = []
    for name in read(path).decode().split('\n'):
        name = name.strip()
        if not name:
            continue
        folder = os.path.join(fixtures, name)
        if not os.path.isdir(folder):
            sys.stdout.write('--- shared fixture %s: no folder %s\n' % (name, folder))
            sys.exit(1)
        folders.append(folder)
    return folders


def main():
    case = os.path.abspath(sys.argv[1])
    bin_dir = os.path.abspath(sys.argv[sys.argv.index('--bin-dir') + 1])
    if os.path.exists(os.path.join(case, 'unsanitized')) and sanitized(bin_dir):
        sys.stdout.write('skipped: the case cannot run under the sanitizers\n')
        sys.exit(77)
    work = os.path.realpath(tempfile.mkdtemp(prefix='vwcli-'))
    ok = True
    try:
        for folder in shared_folders(case):
            shutil.copytree(folder, work, dirs_exist_ok=True, symlinks=True)
        src = os.path.join(case, 'in')
        if os.path.isdir(src):
            shutil.copytree(src, work, dirs_exist_ok=True, symlinks=True)
        env = dict(os.environ)
        env['VEK'] = ''
        env['WUF'] = ''
        env['TZ'] = env.get('TZ', 'UTC')
        env['VEK_BIN'] = os.path.join(bin_dir, 'vek')
        env['WUF_BIN'] = os.path.join(bin_dir, 'wuf')
        env['TMP'] = work
        cmd = read(os.path.join(case, 'cmd')).decode().strip()
        # $VEK and $WUF in the command name the binaries; the variables the programs read stay empty
        # unless the command sets them.
        cmd = cmd.replace('$VEK', '"$VEK_BIN"').replace('$WUF', '"$WUF_BIN"')
        stdin_path = os.path.join(case, 'stdin')
        stdin = read(stdin_path) if os.path.exists(stdin_path) else b''
        proc = subprocess.run(['bash', '-c', cmd], cwd=work, env=env, input=stdin,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
        tmp = work.encode()
        outs = {'stdout': proc.stdout.replace(tmp, b'$TMP'),
                'stderr': proc.stderr.replace(tmp, b'$TMP')}
        exp = os.path.join(case, 'expect')
        rc_path = os.path.join(exp, 'rc')
        want_rc = int(read(rc_path).strip() or b'0') if os.path.exists(rc_path) else 0
        if proc.returncode != want_rc:
            ok = False
            sys.stdout.write('--- exit code %d, expected %d\n' % (proc.returncode, want_rc))
        for name, actual in outs.items():
            path = os.path.join(exp, name)
            if os.path.exists(path) and not matches(read(path), actual):
                ok = False
                show(name, read(path), actual)
        files = os.path.join(exp, 'files')
        if os.path.isdir(files):
            for root, _, names in os.walk(files):
                for n in names:
                    want = os.path.join(root, n)
                    rel = os.path.relpath(want, files)
                    got = os.path.join(work, rel)
                    if not os.path.exists(got):
                        ok = False
                        sys.stdout.write('--- missing output file %s\n' % rel)
                        continue
                    actual = read(got).replace(tmp, b'$TMP')
                    if not matches(read(want), actual):
                        ok = False
                        show(rel, read(want), actual)
        absent = os.path.join(exp, 'absent')
        if os.path.exists(absent):
            for n in read(absent).decode().split('\n'):
                if n.strip() and os.path.lexists(os.path.join(work, n.strip())):
                    ok = False
                    sys.stdout.write('--- %s should not exist\n' % n.strip())
        if not ok:
            sys.stdout.write('--- stdout was:\n%s\n--- stderr was:\n%s\n' % (
                outs['stdout'].decode('latin-1'), outs['stderr'].decode('latin-1')))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(0 if ok else 1)


if __name__ == '__main__':
    main()
