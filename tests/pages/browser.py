"""A small client of headless chromium's DevTools protocol over a pipe (standard library only).

It opens pages, evaluates script in any frame, clicks, takes screenshots, and keeps every uncaught
exception and console error that the pages raise, so that a check can see a SecurityError.
"""
import fcntl
import json
import os
import select
import shutil
import struct
import subprocess
import tempfile
import time
import zlib

FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync']


class Browser:
    def __init__(self, chromium, extra_flags=(), width=1000, height=700):
        self.profile = tempfile.mkdtemp(prefix='vwchrome-')
        to_chrome, from_chrome = os.pipe(), os.pipe()
        # chromium reads commands on fd 3 and writes answers on fd 4; move the ends out of the
        # way first so that the dup2 calls in the child cannot overwrite one another.
        rd = fcntl.fcntl(to_chrome[0], fcntl.F_DUPFD, 10)
        wr = fcntl.fcntl(from_chrome[1], fcntl.F_DUPFD, 10)

        def child():
            os.dup2(rd, 3)
            os.dup2(wr, 4)

        self.proc = subprocess.Popen(
            [chromium] + FLAGS + list(extra_flags) +
            ['--user-data-dir=' + self.profile, '--remote-debugging-pipe',
             '--window-size=%d,%d' % (width, height), 'about:blank'],
            pass_fds=(3, 4), preexec_fn=child, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for fd in (to_chrome[0], from_chrome[1], rd, wr):
            os.close(fd)
        self.w, self.r = to_chrome[1], from_chrome[0]
        self.buf = b''
        self.next_id = 0
        self.contexts = {}  # frame id -> id of its page's default execution context
        self.problems = []  # uncaught exceptions and console errors, as texts
        try:
            targets = self.send('Target.getTargets')['targetInfos']
            page = [t for t in targets if t['type'] == 'page'][0]
            self.session = self.send('Target.attachToTarget',
                                     {'targetId': page['targetId'], 'flatten': True})['sessionId']
            for domain in ('Page', 'Runtime', 'Log'):
                self.call(domain + '.enable')
            self.call('Emulation.setDeviceMetricsOverride',
                      {'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})
        except Exception:
            self.close()
            raise

    # ---- protocol ----
    def send(self, method, params=None, session=None, timeout=20):
        self.next_id += 1
        msg = {'id': self.next_id, 'method': method, 'params': params or {}}
        if session:
            msg['sessionId'] = session
        data = json.dumps(msg).encode() + b'\0'
        while data:
            data = data[os.write(self.w, data):]
        want = self.next_id
        end = time.time() + timeout
        while True:
            m = self._read(end - time.time())
            if m is None:
                raise TimeoutError('chromium did not answer %s' % method)
            if m.get('id') == want:
                if 'error' in m:
                    raise RuntimeError('%s: %s' % (method, m['error']))
                return m.get('result', {})

    def call(self, method, params=None):
        return self.send(method, params, self.session)

    def _read(self, timeout):
        end = time.time() + max(timeout, 0)
        while b'\0' not in self.buf:
            left = end - time.time()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.r], [], [], left)
            if ready:
                chunk = os.read(self.r, 1 << 20)
                if not chunk:
                    raise EOFError('chromium closed its pipe')
                self.buf += chunk
        raw, self.buf = self.buf.split(b'\0', 1)
        m = json.loads(raw)
        if 'method' in m:
            self._event(m['method'], m.get('params', {}))
        return m

    def _event(self, method, p):
        if method == 'Runtime.executionContextCreated':
            ctx = p['context']
            aux = ctx.get('auxData', {})
            if aux.get('isDefault'):
                self.contexts[aux['frameId']] = ctx['id']
        elif method == 'Runtime.executionContextDestroyed':
            for frame, ctx in list(self.contexts.items()):
                if ctx == p['executionContextId']:
                    del self.contexts[frame]
        elif method == 'Runtime.executionContextsCleared':
            self.contexts.clear()
        elif method == 'Runtime.exceptionThrown':
            d = p['exceptionDetails']
            text = d.get('exception', {}).get('description') or d.get('text', '')
            self.problems.append('%s (%s:%s)' % (text.splitlines()[0] if text else '?', d.get('url', ''),
                                                 d.get('lineNumber', '')))
        elif method == 'Log.entryAdded':
            e = p['entry']
            if e.get('level') == 'error' or 'SecurityError' in e.get('text', ''):
                self.problems.append('%s (%s)' % (e.get('text', ''), e.get('url', '')))
        elif method == 'Runtime.consoleAPICalled':
            if p.get('type') == 'error':
                self.problems.append(' '.join(str(a.get('value', a.get('description', ''))) for a in p['args']))

    def pump(self, seconds):
        end = time.time() + seconds
        while time.time() < end:
            self._read(end - time.time())

    def close(self):
        try:
            self.send('Browser.close', timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self.w)
        os.close(self.r)
        shutil.rmtree(self.profile, ignore_errors=True)

    # ---- pages and frames ----
    def open(self, url):
        self.call('Page.navigate', {'url': url})

    def frames(self):
        """The frame tree as nested (url, frame id, children) tuples."""
        def walk(node):
            f = node['frame']
            return (f['url'], f['id'], [walk(c) for c in node.get('childFrames', [])])
        return walk(self.call('Page.getFrameTree')['frameTree'])

    def wait_for(self, test, timeout=10):
        """Pumps events until TEST() is true; returns its last value."""
        end = time.time() + timeout
        while True:
            value = test()
            if value or time.time() > end:
                return value
            self.pump(0.1)

    def evaluate(self, frame_id, expression):
        ctx = self.contexts.get(frame_id)
        if ctx is None:
            return None
        try:
            r = self.call('Runtime.evaluate', {'expression': expression, 'contextId': ctx,
                                               'returnByValue': True, 'userGesture': True})
        except RuntimeError:  # the frame moved on to another page meanwhile
            return None
        if 'exceptionDetails' in r:
            return None
        return r['result'].get('value')

    def screenshot(self):
        """(width, height, rows of (r, g, b) tuples) of the page as drawn."""
        import base64
        png = base64.b64decode(self.call('Page.captureScreenshot', {'format': 'png'})['data'])
        return decode_png(png)


def decode_png(data):
    """Decodes an 8-bit RGB or RGBA PNG, as chromium writes them, into rows of (r, g, b)."""
    pos = 8
    idat = b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError('unexpected PNG format %d/%d' % (depth, colour))
            bpp = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return width, height, rows
