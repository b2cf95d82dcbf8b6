"""Signals a large run of each program at several moments of writing its outputs (list file,
HTML pages, graphs, TAGS, database) while older outputs of the same names are in the folder, and
checks what the signal leaves: every output is either the older one, byte for byte, or the new one
complete (as a run that was not stopped writes it), the database's files are all older or all
new, and no temporary file is left.

Each moment is found by watching the folder, not by waiting a fixed time, and the size of the
large run is measured out from the run that makes the older outputs, so that it writes for about a
second on a fast machine, a loaded one or a sanitizer build alike. Usage: signal_check.py VEK WUF
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

WORK = os.path.abspath('w')
OPTIONS = ['-F', '-G', '-HTML', '-DOT', '-GML', '-TAGS']
# How long one run may take at most before the case gives up (a hang is a failure).
RUN_LIMIT = 120
# The older outputs come from a source of this many items; the large run's count is chosen so
# that it takes about TARGET_SECONDS, within the bounds.
OLDER_ITEMS = 1000
TARGET_SECONDS = 1.0
ITEMS_BOUNDS = (1000, 6000)


def write_source(name, prefix, count):
    with open(name, 'w') as f:
        for i in range(count):
            f.write('struct %s%d { int a; char *b; }; int %sf%d(void) { return g%d(); }\n'
                    % (prefix, i, prefix, i, i))


def run_full(prog, source):
    """A complete run in WORK; returns its exit code."""
    with open(os.devnull, 'wb') as null:
        return subprocess.call([prog] + OPTIONS + [source], cwd=WORK, stdout=null, stderr=null,
                               stdin=subprocess.DEVNULL, timeout=RUN_LIMIT)


DATES = re.compile(rb'(File creation date: |^ +DATE: |^ +TIME: ).*$', re.M)


def normal(name, data):
    """The bytes of an output without what differs between two runs of the same inputs: the
    creation dates of the list file and the pages, the date in a table's header."""
    if name.upper().endswith('.DBF') and len(data) >= 4:
        return data[:1] + b'\0\0\0' + data[4:]
    return DATES.sub(rb'\1', data)


def snapshot(folder):
    out = {}
    for n in os.listdir(folder):
        with open(os.path.join(folder, n), 'rb') as f:
            out[n] = normal(n, f.read())
    return out


def is_temp(name):
    return name.startswith('.')


def ino(name):
    try:
        return os.stat(os.path.join(WORK, name)).st_ino
    except OSError:
        return None


def moments(prog_name):
    """(label, signal, test) in the order of the run; a test sees the folder's names and the
    inodes the older outputs had, and tells when the moment has come."""
    up = prog_name.upper()
    gml = up + '.GML'
    table = 'JOL' + ('S' if up == 'VEK' else 'F') + 'S.DBF'

    def renamed(name, older):
        return ino(name) not in (None, older[name])

    return [
        ('first temporary file', signal.SIGTERM,
         lambda names, older: any(is_temp(n) for n in names)),
        ('graph in place', signal.SIGINT,
         lambda names, older: renamed(gml, older)),
        ('database being written', signal.SIGHUP,
         lambda names, older: any(is_temp(n) and n.startswith('.JOL') for n in names)),
        ('database in place', signal.SIGTERM,
         lambda names, older: renamed(table, older)),
    ]


def signalled_run(prog, test, sig, older_inodes):
    """Starts a run, signals it when TEST holds; returns (stopped by the signal, names seen)."""
    with open(os.devnull, 'wb') as null:
        p = subprocess.Popen([prog] + OPTIONS + ['big.c'], cwd=WORK, stdout=null, stderr=null,
                             stdin=subprocess.DEVNULL)
    deadline = time.monotonic() + RUN_LIMIT
    sent = False
    while p.poll() is None and time.monotonic() < deadline:
        if test(os.listdir(WORK), older_inodes):
            p.send_signal(sig)
            sent = True
            break
        time.sleep(0.0005)
    try:
        rc = p.wait(timeout=max(1, deadline - time.monotonic()))
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
        return None
    return sent and rc == -sig


def main():
    progs = {'vek': sys.argv[1], 'wuf': sys.argv[2]}
    failures = 0
    for name, prog in progs.items():
        up = name.upper()
        db_prefix = 'JOL' + ('S' if up == 'VEK' else 'F')
        # The older outputs: a complete run over another source, under the same names.
        shutil.rmtree(WORK, ignore_errors=True)
        os.mkdir(WORK)
        write_source(os.path.join(WORK, 'old.c'), 'o', OLDER_ITEMS)
        start = time.monotonic()
        if run_full(prog, 'old.c') != 0:
            print('%s: the run that makes the older outputs failed' % name)
            return 1
        seconds = max(time.monotonic() - start, 0.01)
        items = int(OLDER_ITEMS * TARGET_SECONDS / seconds)
        items = min(max(items, ITEMS_BOUNDS[0]), ITEMS_BOUNDS[1])
        os.remove(os.path.join(WORK, 'old.c'))
        write_source(os.path.join(WORK, 'big.c'), 's', items)
        shutil.rmtree('older', ignore_errors=True)
        shutil.copytree(WORK, 'older')  # copies keep the times: big.c stays the same file
        older = snapshot('older')
        # The new outputs as a run that is not stopped writes them, in the same folder.
        if run_full(prog, 'big.c') != 0:
            print('%s: the complete run failed' % name)
            return 1
        new = snapshot(WORK)
        if set(new) != set(older):
            print('%s: older and new outputs differ in names: %s' % (name, sorted(set(new) ^ set(older))))
            return 1
        outputs = sorted(n for n in older if n != 'big.c')
        changed = [n for n in outputs if older[n] != new[n]]

        for label, sig, test in moments(name):
            shutil.rmtree(WORK)
            shutil.copytree('older', WORK)
            older_inodes = {n: ino(n) for n in outputs}
            stopped = signalled_run(prog, test, sig, older_inodes)
            if stopped is None:
                print('%s %s: the run did not end' % (name, label))
                failures += 1
                continue
            names = os.listdir(WORK)
            now = snapshot(WORK)
            problems = []
            temps = [n for n in names if is_temp(n)]
            if temps:
                problems.append('temporary files left: %s' % ' '.join(sorted(temps)))
            state = {}
            for n in outputs:
                if n not in now:
                    problems.append('%s is gone' % n)
                elif older[n] == new[n]:
                    state[n] = 'same'  # tells nothing: the two runs write it alike
                elif now[n] == older[n]:
                    state[n] = 'older'
                elif now[n] == new[n]:
                    state[n] = 'new'
                else:
                    problems.append('%s is neither the older nor a complete new file' % n)
            db = {state.get(n) for n in outputs if n.startswith(db_prefix)} - {'same'}
            if len(db) > 1:
                problems.append('the database is partly older, partly new')
            # What each moment promises beyond that: the list file is finished after the
            # database, the database after the graphs.
            if stopped and label != 'database in place' and state.get(up + '.LST') != 'older':
                problems.append('the list file was replaced before the run ended')
            if stopped and label in ('graph in place', 'database being written') and \
                    state.get(up + '.GML') != 'new':
                problems.append('the graph that was in place is not the new one')
            if stopped and label != 'database in place' and db != {'older'}:
                problems.append('the database was replaced before it was complete')
            if label != 'database in place' and not stopped:
                problems.append('the run was not stopped by the signal at this moment')
            if stopped and label == 'database in place' and db != {'new'}:
                problems.append('the database that was in place is not the new one')
            if problems:
                failures += 1
                for p in problems:
                    print('%s %s: %s' % (name, label, p))
            else:
                print('%s %s (%s): every output whole, no temporary file' % (name, label, sig.name))
        if not changed:
            print('%s: the older and new outputs are alike, the case shows nothing' % name)
            failures += 1
    shutil.rmtree(WORK, ignore_errors=True)
    shutil.rmtree('older', ignore_errors=True)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
