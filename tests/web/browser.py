"""Headless Chromium driven through the DevTools protocol over a pipe (--remote-debugging-pipe):
open a page at a window width, evaluate script in it, wait for a condition, take a screenshot. No
package is needed. Used by html_check.py (relalg-trace's pages) and page_check.py (the web page).

    with Browser('/usr/bin/chromium') as browser:
        page = browser.open('file:///tmp/page.html', width=1200)
        page.wait_for('document.title !== ""')
        title = page.evaluate('document.title')
"""
import base64
import json
import os
import struct
import subprocess
import tempfile
import time
import zlib

# For each box of a query line and its caret (class "quote") in the document that the expression
# `%s` gives: whether the line is drawn on one line and the caret right under its character.
QUOTES_WHOLE = """[...%s.querySelectorAll('.quote')].map((quote) => {
    const text = quote.firstChild;
    const [line, caret] = text.textContent.split('\\n');
    const at = caret.indexOf('^');
    const span = (from, to) => {
        const range = document.createRange();
        range.setStart(text, from);
        range.setEnd(text, to);
        return range;
    };
    const under = span(line.length + 1 + at, line.length + 2 + at).getBoundingClientRect();
    const over = span(at, at + 1).getBoundingClientRect();
    return span(0, line.length).getClientRects().length === 1 &&
        Math.abs(under.left - over.left) < 1 && under.top > over.top;
})"""
FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--hide-scrollbars']


def distinct_pixels(path):
    """The number of distinct bytes in the image data of a PNG: a blank page has two or three."""
    with open(path, 'rb') as f:
        data = f.read()
    chunks, at = [], 8
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        if kind == b'IDAT':
            chunks.append(data[at + 8:at + 8 + length])
        at += 12 + length
    return len(set(zlib.decompress(b''.join(chunks))))


class Browser:
    def __init__(self, binary):
        self.profile = tempfile.TemporaryDirectory()
        # The browser reads commands from its descriptor 3 and writes answers to its 4.
        to_browser, self.commands = os.pipe()
        self.answers, from_browser = os.pipe()

        def descriptors():
            # Copies first, so that neither end is overwritten by the other's move.
            reading, writing = os.dup(to_browser), os.dup(from_browser)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.process = subprocess.Popen(
            [binary] + FLAGS + ['--remote-debugging-pipe', '--user-data-dir=' + self.profile.name,
                                'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=descriptors,
            pass_fds=(3, 4))
        os.close(to_browser)
        os.close(from_browser)
        self.next_id = 0
        self.buffer = b''

    def __enter__(self):
        return self

    def __exit__(self, *_):
        try:
            self.send('Browser.close')
        except OSError:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.commands)
        os.close(self.answers)
        self.profile.cleanup()

    def send(self, method, session=None, **params):
        """The result of one command; raises RuntimeError with the browser's error."""
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params}
        if session:
            message['sessionId'] = session
        os.write(self.commands, json.dumps(message).encode() + b'\0')
        while True:
            answer = self.receive()
            if answer.get('id') == self.next_id:
                if 'error' in answer:
                    raise RuntimeError('%s: %s' % (method, answer['error']))
                return answer['result']

    def receive(self):
        while b'\0' not in self.buffer:
            chunk = os.read(self.answers, 1 << 20)
            if not chunk:
                raise RuntimeError('the browser closed its pipe')
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b'\0', 1)
        return json.loads(message)

    def open(self, url, width, height=900):
        """A new tab of `width` CSS pixels showing `url`."""
        target = self.send('Target.createTarget', url='about:blank')['targetId']
        session = self.send('Target.attachToTarget', targetId=target, flatten=True)['sessionId']
        page = Page(self, session)
        page.send('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=1, mobile=False)
        page.send('Page.navigate', url=url)
        return page


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session

    def send(self, method, **params):
        return self.browser.send(method, self.session, **params)

    def evaluate(self, expression):
        """The value of a script expression in the page (awaited when it is a promise)."""
        done = self.send('Runtime.evaluate', expression=expression, returnByValue=True,
                         awaitPromise=True)
        if 'exceptionDetails' in done:
            raise RuntimeError('%s: %s' % (expression, done['exceptionDetails']))
        return done['result'].get('value')

    def wait_for(self, expression, timeout=60):
        """Waits until `expression` is true in the page; False after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                if self.evaluate(expression):
                    return True
            except RuntimeError:
                pass  # the page is still loading
            time.sleep(0.05)
        return False

    def check_shown(self, width, folder, name, failures, whole=True):
        """Adds to `failures` when the page, `width` pixels wide, needs a horizontal scroll or
        looks blank in its screenshot, NAME.png in `folder` (kept when a folder is given)."""
        scroll = self.evaluate('document.documentElement.scrollWidth')
        if scroll > width:
            failures.append('%s: at %d px the page is %d px wide' % (name, width, scroll))
        with tempfile.TemporaryDirectory() as scratch:
            shot = os.path.join(folder or scratch, name + '.png')
            self.screenshot(shot, whole)
            if distinct_pixels(shot) < 16:
                failures.append('%s: the screenshot at %d px is blank' % (name, width))

    def screenshot(self, path, whole=True):
        """A PNG of the whole page at its width, or of the first screen only."""
        height = self.evaluate('document.documentElement.%s' % (
            'scrollHeight' if whole else 'clientHeight'))
        width = self.evaluate('document.documentElement.clientWidth')
        shot = self.send('Page.captureScreenshot', format='png', captureBeyondViewport=whole,
                         clip={'x': 0, 'y': 0, 'width': width, 'height': height, 'scale': 1})
        with open(path, 'wb') as f:
            f.write(base64.b64decode(shot['data']))
