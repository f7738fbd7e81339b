"""Opens the page of the WebAssembly build (build-web/index.html) in headless Chromium and checks
what it renders against the native relalg: the result rows and the trace's indices of an input
given in the address, the messages and the places marked in the editor for an input with faults,
an edit carried into a compressed address that reproduces it, links that the page refuses (a
deflate bomb, damaged links) with a message in words and an editor that still works after them, a
100,000-row input evaluated in under a second, a query nested as deep as relalg allows and one a
call deeper, and screenshots at 1200 and 400 pixels that are not blank and need no horizontal
scroll.

    python3 page_check.py --page build-web/index.html --chromium /usr/bin/chromium \
        --relalg build/relalg [--screenshots FOLDER]
"""
import argparse
import base64
import json
import os
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from browser import Browser, distinct_pixels  # noqa: E402

# The worked example of README.md: it registers #0 to #4, and #4 is the result.
WORKED = '''union(2, select(R, NOT(EQ(a, 1))))

R(a int, b char(5))
1, x
5, y
2, z

S(a int, b char(5))
2, z
7, w
'''
# An error in the query at line 1, column 10 ("Rr"), and a warning about line 5, the whole line;
# the unknown name holds a right-to-left override, which the page must show, not obey.
FAULTY = 'union(R, Rr\u202e)\n\nR(a int, b char(5))\n1, x\n2, y, 9\n'
ROWS = 100000
LARGE = 'select(R, LT(a, 50000))\n\nR(a int, b char(12))\n' + ''.join(
    '%d, name%d\n' % (i, i) for i in range(ROWS))
# The most calls a query may nest (k_max_depth, src/query/evaluator.h).
DEEPEST = 20000
EVALUATED = 'document.body.dataset.evaluated !== undefined'
# The address of the trace's frame, and whether it still holds the trace, after a click on the
# link to #2; the error when the frame went elsewhere.
FOLLOWED_LINK = """new Promise((resolve) => {
    const frame = document.getElementById('trace');
    frame.contentDocument.querySelector('li a[href="#n2"]').click();
    setTimeout(() => {
        try {
            resolve([frame.contentWindow.location.href,
                     frame.contentDocument.getElementById('n2') !== null]);
        } catch (error) {
            resolve(String(error));
        }
    }, 500);
})"""
# A promise of the milliseconds from a change of the address to the part after "#" given to the
# first frame drawn with the run's result, and to the editor filled.
TIMED_CHANGE = '''new Promise((resolve) => {
    const started = performance.now();
    const editor = document.getElementById('input');
    let shown = 0;
    const watch = new MutationObserver(() => requestAnimationFrame(() => {
        shown = performance.now() - started;
    }));
    watch.observe(document.body, {attributes: true, attributeFilter: ['data-evaluated']});
    const filled = () => shown && editor.value.length > 1000
        ? (watch.disconnect(), resolve([shown, performance.now() - started]))
        : setTimeout(filled, 20);
    location.hash = %s;
    filled();
})'''


def base64url(data):
    return base64.urlsafe_b64encode(data).decode().rstrip('=')


def address(page, text):
    return 'file://%s#input=%s' % (os.path.abspath(page), base64url(text.encode()))


def deflated(data):
    """`data` deflated raw, as CompressionStream('deflate-raw') makes it."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def compressed_address(page, text):
    """The address with the input deflated: 100,000 rows as #input= are longer than the 2 MB that
    Chromium opens."""
    return 'file://%s#z=%s' % (os.path.abspath(page), base64url(deflated(text.encode())))


def native(relalg, text):
    """The output file, standard error and result rows of relalg on `text` as input.txt."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'input.txt'), 'w') as f:
            f.write(text)
        done = subprocess.run([os.path.abspath(relalg), 'input.txt', 'output.txt'], cwd=folder,
                              capture_output=True)
        with open(os.path.join(folder, 'output.txt'), 'rb') as f:
            output = f.read().decode()
    lines = output.split('\r\n')
    echoed = text.count('\n') + 1
    rows = [line.split(',') for line in lines[echoed + 1:-2]] if done.returncode == 0 else []
    return output, done.stderr.decode(), rows


def evaluated_page(browser, url, failures, what):
    """A tab of 1200 pixels at `url` once the page has shown its run; None, with a failure, when
    it does not."""
    page = browser.open(url, width=1200)
    if page.wait_for(EVALUATED):
        return page
    failures.append('%s was not evaluated' % what)
    return None


def shown_rows(page):
    return page.evaluate('''[...document.querySelectorAll('#result tbody tr')].map(
        (row) => [...row.cells].map((cell) => cell.textContent))''')


def check_worked_example(browser, options, failures):
    page = evaluated_page(browser, address(options.page, WORKED), failures, 'the worked example')
    if not page:
        return
    _, errors, rows = native(options.relalg, WORKED)
    if shown_rows(page) != rows:
        failures.append('result rows %r, relalg gives %r' % (shown_rows(page), rows))
    if page.evaluate('document.getElementById("messages").textContent') != errors:
        failures.append('the messages differ from what relalg prints')
    trace = page.evaluate('''[...document.getElementById('trace').contentDocument
        .querySelectorAll('li[id]')].map((item) => item.textContent)''') or []
    indices = [(item.split() or [''])[0] for item in trace]
    if indices != ['#%d' % i for i in range(5)]:
        failures.append('the trace lists %r, not #0 to #4' % indices)
    elif '(the result)' not in trace[4]:
        failures.append('the trace does not name #4 the result: %r' % trace[4])
    # A link in the trace goes to its table in the trace, not to this page's address.
    followed = page.evaluate(FOLLOWED_LINK)
    if followed != ['about:srcdoc', True]:
        failures.append('a link in the trace led the frame to %r' % followed)


def marks(page):
    return page.evaluate('''[...document.querySelectorAll('.backdrop mark')].map((mark) => {
        const before = document.createRange();
        before.setStart(document.querySelector('.backdrop'), 0);
        before.setEndBefore(mark);
        return [before.toString().length, mark.textContent, mark.className];
    })''')


def check_faults(browser, options, failures):
    page = evaluated_page(browser, address(options.page, FAULTY), failures, 'the faulty input')
    if not page:
        return
    _, errors, _ = native(options.relalg, FAULTY)
    messages = page.evaluate('document.getElementById("messages").textContent')
    if messages != errors:
        failures.append('messages %r, relalg prints %r' % (messages, errors))
    shown = page.evaluate('''[...document.getElementById('trace').contentDocument
        .querySelectorAll('.shown')].map((mark) => mark.textContent)''')
    if '\\u202E' not in shown:
        failures.append('the trace does not show the right-to-left override as a code: %r' % shown)
    line_5 = FAULTY.index('2, y, 9')
    expected = [[9, 'R', 'error'], [line_5, '2, y, 9', 'warning']]
    if marks(page) != expected:
        failures.append('marks %r, expected %r' % (marks(page), expected))
    note = page.evaluate('document.getElementById("hidden-characters").textContent')
    if 'line 1, column 12: \\u202E' not in note:
        failures.append('the note under the editor says %r' % note)
    if page.evaluate('document.getElementById("result").textContent').find('No result') < 0:
        failures.append('a failed run shows a result')


def check_address(browser, options, failures):
    page = evaluated_page(browser, address(options.page, WORKED), failures, 'the worked example')
    if not page:
        return
    edited = WORKED.replace('1, x', '1, edited')
    page.evaluate('''(() => { const editor = document.getElementById('input');
        editor.value = %s; editor.dispatchEvent(new Event('input')); })()''' % json.dumps(edited))
    if not page.wait_for('location.hash.startsWith("#z=")'):
        failures.append('an edit is not kept in a compressed address')
        return
    again = evaluated_page(browser, page.evaluate('location.href'), failures,
                           'the compressed address')
    if not again:
        return
    if again.evaluate('document.getElementById("input").value') != edited:
        failures.append('the compressed address does not give back the edited input')
    if shown_rows(again) != native(options.relalg, edited)[2]:
        failures.append('the compressed address gives other result rows')


def check_large(browser, options, failures):
    cold = browser.open(compressed_address(options.page, LARGE), width=1200)
    cold.wait_for(EVALUATED)
    print('%d rows in the address of a page just opened: %s' % (
        ROWS, cold.evaluate('document.getElementById("state").textContent')))
    page = browser.open(address(options.page, WORKED), width=1200)
    # Once the page is ready: its worker has made its warm-up runs.
    page.wait_for('document.body.dataset.warm !== undefined')
    # From the address's change to the first frame drawn with the result, and to the editor
    # filled; the best of three, as on a shared machine one run may be slowed by others.
    times = []
    for attempt in range(3):
        if attempt > 0:
            page.evaluate('location.hash = %s' % json.dumps(address(options.page, WORKED)
                                                            .split('#', 1)[1]))
            page.wait_for('document.getElementById("input").value.length < 1000')
        times.append(page.evaluate(TIMED_CHANGE % json.dumps(
            compressed_address(options.page, LARGE).split('#', 1)[1])))
    result = min(shown for shown, _ in times)
    print('%d rows: the result shown %s ms after the address changed, the editor filled at '
          '%s ms' % (ROWS, ', '.join('%.0f' % shown for shown, _ in times),
                     ', '.join('%.0f' % at for _, at in times)))
    if result >= 1000:
        failures.append('%d rows took %.0f ms at best, not under a second' % (ROWS, result))
    note = page.evaluate('document.querySelector("#result .note").textContent')
    if note != 'The first 500 of 50000 rows; the output file holds them all.':
        failures.append('the large result says %r' % note)


def deep_query(calls):
    """union(union(...union(R, R)..., R), R), `calls` calls deep."""
    return 'union(' * calls + 'R' + ', R)' * calls + '\n\nR(a int)\n1\n2\n'


def check_deep(browser, options, failures):
    """The deepest query relalg evaluates gives its result, its warning and its trace, up to
    #20000, and one call deeper gives relalg's message, on the browser's stack as it is."""
    for calls in (DEEPEST, DEEPEST + 1):
        text = deep_query(calls)
        page = evaluated_page(browser, compressed_address(options.page, text), failures,
                              'a query %d calls deep' % calls)
        if not page:
            continue
        _, errors, rows = native(options.relalg, text)
        state = page.evaluate('document.getElementById("state").textContent')
        if not state.startswith('exit status %d ' % (0 if calls == DEEPEST else 2)):
            failures.append('%d calls deep: the page says %r' % (calls, state))
        if shown_rows(page) != rows:
            failures.append('%d calls deep: result rows %r, relalg gives %r' % (
                calls, shown_rows(page), rows))
        messages = page.evaluate('document.getElementById("messages").textContent')
        if messages != errors:
            failures.append('%d calls deep: messages %r, relalg prints %r' % (
                calls, messages, errors))
        if calls > DEEPEST:
            continue
        # The trace's frame loads its page after the run is shown; as relalg-trace --html, it
        # lists the first 1000 tables, and the tree holds them all.
        trace_text = "document.getElementById('trace').contentDocument.body.textContent"
        note = 'The first 1000 of %d tables; every table stands in the tree above.' % (DEEPEST + 1)
        page.wait_for('(%s || "").includes(%s)' % (trace_text, json.dumps(note)))
        text = page.evaluate(trace_text) or ''
        if note not in text or ('#%d' % DEEPEST) not in text:
            failures.append('%d calls deep: the trace does not show #%d and says %r' % (
                calls, DEEPEST, text[-300:]))


# Links the page must refuse, each with the start of what it must say: a deflate bomb (80 MiB of
# zero bytes in a link of about 100 KB), deflate data cut short, bytes that are no deflate data,
# and text that is not base64url.
BOMB = deflated(bytes(80 << 20))
UNOPENED_LINKS = [
    ('a deflate bomb', '#z=' + base64url(BOMB),
     'This link was not opened: its input unpacks to more than 64 MiB, more than the page can '
     'hold.'),
    ('a link cut short', '#z=' + base64url(deflated(WORKED.encode())[:20]),
     'This link is damaged: the compressed input in it is cut short or corrupt'),
    ('a link of no deflate data', '#z=' + base64url(b'\xff' * 40),
     'This link is damaged: the compressed input in it is cut short or corrupt'),
    ('a link that is not base64url', '#z=ab$cd',
     'This link is damaged: the input in it is not written as the page writes one (base64url)'),
]
STATE = 'document.getElementById("state").textContent'


def check_unopened_links(browser, options, failures):
    """Each link says why it was not opened, in words, and the editor then evaluates as ever."""
    _, _, rows = native(options.relalg, WORKED)
    for what, fragment, said in UNOPENED_LINKS:
        page = browser.open('file://%s%s' % (os.path.abspath(options.page), fragment),
                            width=1200)
        if not page.wait_for('%s.startsWith(%s)' % (STATE, json.dumps(said))):
            failures.append('%s: the page says %r' % (what, page.evaluate(STATE)))
            continue
        page.evaluate('''(() => { const editor = document.getElementById('input');
            editor.value = %s; editor.dispatchEvent(new Event('input')); })()''' % json.dumps(WORKED))
        if not page.wait_for(EVALUATED) or shown_rows(page) != rows:
            failures.append('%s: the editor does not evaluate an input after it' % what)


def check_widths(browser, options, failures):
    for width in (1200, 400):
        page = browser.open(address(options.page, WORKED), width=width)
        page.wait_for(EVALUATED)
        page.wait_for('document.getElementById("trace").offsetHeight > 200')
        scroll = page.evaluate('document.documentElement.scrollWidth')
        if scroll > width:
            failures.append('at %d px the page is %d px wide' % (width, scroll))
        with tempfile.TemporaryDirectory() as scratch:
            shot = os.path.join(options.screenshots or scratch, 'page-%d.png' % width)
            page.screenshot(shot)
            if distinct_pixels(shot) < 16:
                failures.append('the screenshot at %d px is blank' % width)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--page', required=True)
    parser.add_argument('--chromium', required=True)
    parser.add_argument('--relalg', required=True, help='the native relalg, to compare with')
    parser.add_argument('--screenshots', help='keep the screenshots in this folder')
    options = parser.parse_args()
    failures = []
    checks = [check_worked_example, check_faults, check_address, check_unopened_links, check_large,
              check_deep, check_widths]
    with Browser(options.chromium) as browser:
        for check in checks:
            check(browser, options, failures)
    for failure in failures:
        print(failure)
    print('%d checks, %d failures' % (len(checks), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
