"""Opens the page of the WebAssembly build (build-web/index.html) in headless Chromium and checks
what it renders against the native relalg: the result rows and the trace's indices of an input
given in the address, the messages and the underlines in the editor for inputs with faults (over
the whole token, where a ")" is missing, in colours of enough contrast), the status in words and
what the live region announces, an edit carried into a compressed address that reproduces it,
links that the page refuses (a deflate bomb, damaged links) with a message in words and an editor
that still works after them, an example loaded one undo and one Back away from the text before
it, the chooser stepped through by keyboard, a file opened, names completed, a 100,000-row input
evaluated and shown, a query nested as deep as relalg allows and one a call deeper, the query
line and its caret never apart, and screenshots at 1200 and 400 pixels that are not blank and
need no horizontal scroll.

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
from browser import QUOTES_WHOLE, Browser  # noqa: E402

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
# The trace's frame has loaded the trace of the run shown.
TRACED = 'document.body.dataset.traced === document.body.dataset.evaluated'
EDITOR = "document.getElementById('input').query_editor"
STATE = 'document.getElementById("state").textContent'
ANNOUNCED = 'document.getElementById("announce").textContent'
# A query with an error at its end, longer than a line of the messages at either width.
LONG_QUERY = ('project(select(product(R, rename(S, T(c, d))), AND(EQ(a, c), AND(GT(a, 1), '
              'LT(c, 9)))), b, dd)')
LONG_FAULTY = LONG_QUERY + '\n\n' + WORKED.split('\n\n', 1)[1]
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
    """A tab of 1200 pixels at `url` once the page has shown its run and the run's trace; None,
    with a failure, when it does not."""
    page = browser.open(url, width=1200)
    if page.wait_for(EVALUATED) and page.wait_for(TRACED):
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


# The editor's underlines in view: [offset of the mark in the text, its text, error or warning].
# A mark of an empty place (a ")" missing at the end of a line) has the text "".
MARKS = """[...document.querySelectorAll('#input .cm-lintRange, #input .cm-lintPoint')]
  .map((mark) => {
    const line = mark.closest('.cm-line');
    const before = document.createRange();
    before.setStart(line, 0);
    before.setEndBefore(mark);
    const view = %s.view;
    const from = view.posAtDOM(line) + before.toString().length;
    const kind = /error/.test(mark.className) ? 'error' : 'warning';
    return [from, mark.classList.contains('cm-lintPoint') ? '' : mark.textContent, kind];
})""" % EDITOR

# Inputs with faults and the underlines the editor must draw: over the whole token at the fault's
# place, over the whole line for a line at fault, an empty mark where a ")" is missing.
MARKED = [
    ('an unknown table', 'union(R, Studnts)\n\nR(a int)\n1\n', [[9, 'Studnts', 'error']]),
    ('an unknown attribute', 'project(R, bb)\n\nR(a int, b char(5))\n1, x\n',
     [[11, 'bb', 'error']]),
    ('a missing ")"', 'union(R, select(R, EQ(a, 1))\n\nR(a int)\n1\n',
     [[28, '', 'error']]),
    ('a row too long', 'R\n\nR(a int)\n1\n2, 9\n', [[14, '2, 9', 'warning']]),
]


def marks(page):
    return page.evaluate(MARKS)


def contrast(first, second):
    """The contrast ratio of two CSS colours "rgb(r, g, b)"."""
    def luminance(colour):
        parts = [int(x) / 255 for x in colour[colour.index('(') + 1:colour.index(')')]
                 .split(',')[:3]]
        linear = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in parts]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    high, low = sorted((luminance(first), luminance(second)), reverse=True)
    return (high + 0.05) / (low + 0.05)


# The colour of each kind of mark's underline and the background under it, in the editor.
MARK_COLOURS = """[...document.querySelectorAll('#input .cm-lintRange')].map((mark) => {
    const style = getComputedStyle(mark);
    return [mark.className, style.textDecorationColor, style.backgroundColor];
})"""


def check_marks(browser, options, failures):
    """Each fault underlined over its whole token, in colours of at least 3:1 against what is
    under them."""
    for what, text, expected in MARKED:
        page = evaluated_page(browser, address(options.page, text), failures, what)
        if not page:
            continue
        if marks(page) != expected:
            failures.append('%s: marks %r, expected %r' % (what, marks(page), expected))
        for name, line, background in page.evaluate(MARK_COLOURS):
            if contrast(line, background) < 3 or contrast(line, 'rgb(255, 255, 255)') < 3:
                failures.append('%s: the mark %s is %s on %s, under 3:1' % (
                    what, name, line, background))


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
    expected = [[9, 'Rr', 'error'], [line_5, '2, y, 9', 'warning']]
    if marks(page) != expected:
        failures.append('marks %r, expected %r' % (marks(page), expected))
    # The override is shown by its code in the editor too, and does not act.
    in_editor = page.evaluate('''[...document.querySelectorAll('#input .cm-line .shown')].map(
        (mark) => mark.textContent)''')
    if in_editor != ['\\u202E']:
        failures.append('the editor shows the override as %r' % in_editor)
    note = page.evaluate('document.getElementById("hidden-characters").textContent')
    if 'line 1, column 12: \\u202E' not in note:
        failures.append('the note under the editor says %r' % note)
    if page.evaluate('document.getElementById("result").textContent').find('No result') < 0:
        failures.append('a failed run shows a result')
    # The first message's place: a click on it selects the token in the editor.
    page.evaluate('document.querySelector("#messages button.says").click()')
    selected = page.evaluate('''(() => { const state = %s.view.state;
        return state.sliceDoc(state.selection.main.from, state.selection.main.to); })()''' % EDITOR)
    if selected != 'Rr\u202e':
        failures.append('a click on the first message selects %r' % selected)


# Inputs and what the status and the live region say of their runs.
WORDS = [
    ('the worked example', WORKED, '3 rows', 'Result: 3 rows.'),
    ('an error', FAULTY, 'Error at line 1, column 10: see Messages',
     'Error at line 1, column 10. relalg: input.txt:1:10: no table named "Rr\\u202E"'),
    # Columns count characters, as relalg's own message does: "ñ" takes two bytes.
    ('an error after a wide character', 'union(select(R, EQ(b, \u00f1u)), Rr)\n\nR(a int, b char(5))\n1, x\n',
     'Error at line 1, column 29: see Messages',
     'Error at line 1, column 29. relalg: input.txt:1:29: no table named "Rr"'),
    ('a warning', 'R\n\nR(a int)\n1\n2, 9\n', '2 rows; 1 warning: see Messages',
     'Result: 2 rows. 1 warning: relalg: input.txt:5: warning: the row has 2 values'),
]


def check_words(browser, options, failures):
    for what, text, status, spoken in WORDS:
        page = evaluated_page(browser, address(options.page, text), failures, what)
        if not page:
            continue
        if page.evaluate(STATE) != status:
            failures.append('%s: the status says %r, not %r' % (what, page.evaluate(STATE), status))
        if not page.evaluate(ANNOUNCED).startswith(spoken):
            failures.append('%s: the live region says %r, not %r' % (
                what, page.evaluate(ANNOUNCED), spoken))
        if page.evaluate('document.getElementById("announce").getAttribute("aria-live")') != \
                'polite':
            failures.append('the announcements are not in a live region')


def editor_text(page):
    return page.evaluate('%s.text()' % EDITOR)


def key(page, name, code, key_code, modifiers=0):
    """One press of a key on what has the focus; `modifiers` 2 is Ctrl."""
    for kind in ('rawKeyDown', 'keyUp'):
        page.send('Input.dispatchKeyEvent', type=kind, key=name, code=code,
                  windowsVirtualKeyCode=key_code, modifiers=modifiers)


def type_text(page, text):
    """`text` typed over the editor's whole text, as a person selecting all and typing would."""
    page.evaluate('%s.view.focus()' % EDITOR)
    key(page, 'a', 'KeyA', 65, modifiers=2)
    page.send('Input.insertText', text=text)


def next_run(page):
    """Waits for the run after the one shown now; False when none comes."""
    shown = page.evaluate('document.body.dataset.evaluated || ""')
    return page.wait_for('(document.body.dataset.evaluated || "") !== %s' % json.dumps(shown))


def example_titles(page):
    return page.evaluate('[...document.getElementById("examples").options].map((o) => o.text)')


def check_examples(browser, options, failures):
    """Loading an example keeps the text before it one undo and one Back away; the chooser
    loads nothing while stepped through by keyboard, only on Enter; the page names the example
    shown."""
    page = evaluated_page(browser, address(options.page, WORKED), failures, 'the worked example')
    if not page:
        return
    mine = WORKED.replace('1, x', '1, mine')
    type_text(page, mine)
    next_run(page)
    page.evaluate('document.getElementById("examples").focus()')
    for _ in range(2):
        key(page, 'ArrowDown', 'ArrowDown', 40)
    if editor_text(page) != mine:
        failures.append('stepping through the chooser changed the editor\'s text')
    chosen = page.evaluate('Number(document.getElementById("examples").value)')
    key(page, 'Enter', 'Enter', 13)
    example = page.evaluate('JSON.parse(document.getElementById("examples-data").textContent)'
                            '[%d]' % chosen)
    if not page.wait_for('%s.text() === %s' % (EDITOR, json.dumps(example['input']))):
        failures.append('Enter on the chooser did not load the example chosen')
        return
    label = page.evaluate('document.getElementById("shown-input").textContent')
    if example['title'] not in label:
        failures.append('the page does not name the example shown: %r' % label)
    next_run(page)
    page.evaluate('%s.view.focus()' % EDITOR)
    key(page, 'z', 'KeyZ', 90, modifiers=2)
    if editor_text(page) != mine:
        failures.append('one undo after loading an example gives %r' % editor_text(page)[:60])
    key(page, 'y', 'KeyY', 89, modifiers=2)
    if editor_text(page) != example['input']:
        failures.append('redo does not bring the example back')
    page.evaluate('history.back()')
    if not page.wait_for('%s.text() === %s' % (EDITOR, json.dumps(mine))):
        failures.append('Back after loading an example gives %r' % editor_text(page)[:60])


def check_file(browser, options, failures):
    """A file opened fills the editor and is named."""
    page = evaluated_page(browser, address(options.page, WORKED), failures, 'the worked example')
    if not page:
        return
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'mine.txt')
        with open(path, 'w') as f:
            f.write(FAULTY)
        page.send('DOM.enable')
        root = page.send('DOM.getDocument')['root']['nodeId']
        node = page.send('DOM.querySelector', nodeId=root, selector='#file')['nodeId']
        page.send('DOM.setFileInputFiles', files=[path], nodeId=node)
        if not page.wait_for('%s.text() === %s' % (EDITOR, json.dumps(FAULTY))):
            failures.append('an opened file is not in the editor')
            return
    label = page.evaluate('document.getElementById("shown-input").textContent')
    if 'mine.txt' not in label:
        failures.append('the page does not name the file opened: %r' % label)


def completions(page):
    return page.evaluate('''[...document.querySelectorAll('.cm-tooltip-autocomplete li')].map(
        (item) => [item.querySelector('.cm-completionLabel').textContent,
                   (item.querySelector('.cm-completionDetail') || {}).textContent])''')


# A query typed up to a word, and a completion it must offer: an operator, a table, an attribute.
COMPLETED = [
    ('un', ['union', 'operator']),
    ('select(', ['R', 'table']),
    ('select(R, EQ(', ['a', 'attribute of R']),
]


def check_completion(browser, options, failures):
    tables = WORKED.split('\n\n', 1)[1]
    for typed, offered in COMPLETED:
        page = evaluated_page(browser, address(options.page, WORKED), failures,
                              'the worked example')
        if not page:
            return
        type_text(page, typed + '\n\n' + tables)
        next_run(page)
        page.evaluate('''(() => { const view = %s.view;
            view.dispatch({selection: {anchor: %d}}); view.focus(); })()''' % (EDITOR, len(typed)))
        key(page, ' ', 'Space', 32, modifiers=2)
        page.wait_for('document.querySelector(".cm-tooltip-autocomplete li") !== null')
        if offered not in completions(page):
            failures.append('after %r the completions are %r, without %r' % (
                typed, completions(page), offered))


def check_address(browser, options, failures):
    page = evaluated_page(browser, address(options.page, WORKED), failures, 'the worked example')
    if not page:
        return
    edited = WORKED.replace('1, x', '1, edited')
    type_text(page, edited)
    if not page.wait_for('location.hash.startsWith("#z=")'):
        failures.append('an edit is not kept in a compressed address')
        return
    again = evaluated_page(browser, page.evaluate('location.href'), failures,
                           'the compressed address')
    if not again:
        return
    if editor_text(again) != edited:
        failures.append('the compressed address does not give back the edited input')
    if shown_rows(again) != native(options.relalg, edited)[2]:
        failures.append('the compressed address gives other result rows')


def check_large(browser, options, failures):
    """A 100,000-row input in a link: its result shown, the editor holding it all and drawing only
    the lines in view, and a word that the link is too long to share. How fast is make bench's
    question (bench/page_bench.py), not this test's."""
    page = evaluated_page(browser, compressed_address(options.page, LARGE), failures,
                          '%d rows in a link' % ROWS)
    if not page:
        return
    note = page.evaluate('document.querySelector("#result .note").textContent')
    if note != 'The first 500 of 50000 rows; the output file holds them all.':
        failures.append('the large result says %r' % note)
    if page.evaluate('%s.text().length' % EDITOR) != len(LARGE):
        failures.append('the editor does not hold the whole large input')
    drawn = page.evaluate('document.querySelectorAll("#input .cm-line").length')
    if drawn > 1000:
        failures.append('the editor draws %d lines of the large input' % drawn)
    page.wait_for('!document.getElementById("link-note").hidden')
    if 'too long' not in page.evaluate('document.getElementById("link-note").textContent'):
        failures.append('the page does not say that the large input\'s link is too long to share')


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
        state = page.evaluate(STATE)
        if state.startswith('Error') != (calls > DEEPEST):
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


def check_unopened_links(browser, options, failures):
    """Each link says why it was not opened, in words, and the editor then evaluates as ever."""
    _, _, rows = native(options.relalg, WORKED)
    for what, fragment, said in UNOPENED_LINKS:
        page = browser.open('file://%s%s' % (os.path.abspath(options.page), fragment),
                            width=1200)
        if not page.wait_for('%s.startsWith(%s)' % (STATE, json.dumps(said))):
            failures.append('%s: the page says %r' % (what, page.evaluate(STATE)))
            continue
        type_text(page, WORKED)
        if not page.wait_for(EVALUATED) or shown_rows(page) != rows:
            failures.append('%s: the editor does not evaluate an input after it' % what)


TRACE_DOCUMENT = "document.getElementById('trace').contentDocument"


def check_widths(browser, options, failures):
    """At 1200 and 400 pixels, an error in a long query: the query line and its caret never
    apart in the messages and in the trace, the first message on the first screen, no horizontal
    scroll, and a screenshot of the first screen that is not blank."""
    for width in (1200, 400):
        page = browser.open(address(options.page, LONG_FAULTY), width=width, height=800)
        page.wait_for(EVALUATED)
        page.wait_for(TRACED)
        for where, document in (('messages', 'document'), ('trace', TRACE_DOCUMENT)):
            whole = page.evaluate(QUOTES_WHOLE % document)
            if not whole or not all(whole):
                failures.append('at %d px the query line and its caret in the %s: %r' % (
                    width, where, whole))
        top = page.evaluate('document.querySelector("#messages .message").getBoundingClientRect()'
                            '.top')
        if top > 800 - 40:
            failures.append('at %d px the first message starts at %d px, below the first '
                            'screen' % (width, top))
        page.check_shown(width, options.screenshots, 'page-%d' % width, failures, whole=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--page', required=True)
    parser.add_argument('--chromium', required=True)
    parser.add_argument('--relalg', required=True, help='the native relalg, to compare with')
    parser.add_argument('--screenshots', help='keep the screenshots in this folder')
    options = parser.parse_args()
    failures = []
    checks = [check_worked_example, check_faults, check_marks, check_words, check_address,
              check_unopened_links, check_examples, check_file, check_completion, check_large,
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
