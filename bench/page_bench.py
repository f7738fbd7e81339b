"""Times the page of the WebAssembly build (build-web/index.html) in headless Chromium at 100,000
rows, as a person meets it: typing in the query (the longest task of the page's thread while
typing, and the time from the last key to the result drawn), a link opened in a new tab (to the
result drawn and the editor filled), and the whole input pasted over the editor (to the result
drawn). Each is run several times; the median and the worst are printed, against the aims of
50 ms, 1 s, 2 s and 2 s.

    python3 bench/page_bench.py --page build-web/index.html --chromium /usr/bin/chromium
"""
import argparse
import json
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'web'))
from browser import Browser  # noqa: E402
from page_check import EDITOR, compressed_address, key  # noqa: E402

ROWS = 100000
LARGE = 'select(R, LT(a, 50000))\n\nR(a int, b char(12))\n' + ''.join(
    '%d, name%d\n' % (i, i) for i in range(ROWS))
SMALL = 'R\n\nR(a int)\n1\n'
# Installed in every page before its scripts: the long tasks of the page's thread, and the time
# of the first frame drawn after each run shown.
WATCH = '''
window.bench = {long_tasks: [], shown: []};
new PerformanceObserver((list) => {
    for (const task of list.getEntries()) window.bench.long_tasks.push(task.duration);
}).observe({type: 'longtask', buffered: true});
document.addEventListener('DOMContentLoaded', () => {
    const drawn = () => window.bench.shown.push(performance.now());
    new MutationObserver(() => requestAnimationFrame(drawn)).observe(
        document.body, {attributes: true, attributeFilter: ['data-evaluated']});
});
'''
SHOWN = 'window.bench.shown.length'
# Keys typed into the query, one at a time, each after the page has begun to evaluate the last:
# spaces after "LT(a,", so that every run has a result to draw.
TYPED = ' ' * 10
TYPED_AT = LARGE.index('LT(a,') + len('LT(a,')
KEY_GAP = 0.2


def bench_page(browser, url):
    """A tab at `url` that watches its tasks, once its first run is shown."""
    page = browser.open('about:blank', width=1200)
    page.send('Page.enable')
    page.send('Page.addScriptToEvaluateOnNewDocument', source=WATCH)
    page.send('Page.navigate', url=url)
    page.wait_for('window.bench && %s > 0' % SHOWN, timeout=120)
    return page


def opened_link(browser, page_path):
    """Milliseconds from the start of a new tab at a 100,000-row link to its result drawn, and to
    its editor filled."""
    page = bench_page(browser, compressed_address(page_path, LARGE))
    page.wait_for('%s.text().length === %d' % (EDITOR, len(LARGE)))
    shown = page.evaluate('window.bench.shown[0]')
    filled = page.evaluate('performance.now()')
    page.send('Page.close')
    return shown, filled


def typed(browser, page_path):
    """The longest task while typing ten keys into the query of 100,000 rows, and the
    milliseconds from the last key to the result drawn."""
    page = bench_page(browser, compressed_address(page_path, LARGE))
    page.wait_for('document.body.dataset.warm !== undefined', timeout=120)
    page.evaluate('''(() => { const view = %s.view;
        view.dispatch({selection: {anchor: %d}}); view.focus(); })()''' % (EDITOR, TYPED_AT))
    page.evaluate('window.bench.long_tasks = []')
    runs = page.evaluate(SHOWN)
    for character in TYPED:
        page.send('Input.insertText', text=character)
        time.sleep(KEY_GAP)
    last_key = page.evaluate('performance.now()')
    page.wait_for('%s > %d && %s.text().length === %d' % (
        SHOWN, runs, EDITOR, len(LARGE) + len(TYPED)))
    # The run of the last text: the one drawn last, once no run is waiting.
    page.wait_for('document.getElementById("state").textContent !== "Evaluating…"')
    result = page.evaluate('window.bench.shown[window.bench.shown.length - 1]') - last_key
    longest = max(page.evaluate('window.bench.long_tasks') or [0])
    page.send('Page.close')
    return longest, result


def pasted(browser, page_path):
    """Milliseconds from 100,000 rows pasted over the editor's text to the result drawn."""
    page = bench_page(browser, compressed_address(page_path, SMALL))
    page.wait_for('document.body.dataset.warm !== undefined', timeout=120)
    page.evaluate('%s.view.focus()' % EDITOR)
    key(page, 'a', 'KeyA', 65, modifiers=2)
    runs = page.evaluate(SHOWN)
    started = page.evaluate('''(() => {
        const data = new DataTransfer();
        data.setData('text/plain', %s);
        const started = performance.now();
        %s.view.contentDOM.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data,
            bubbles: true, cancelable: true}));
        return started;
    })()''' % (json.dumps(LARGE), EDITOR))
    page.wait_for('%s > %d' % (SHOWN, runs), timeout=120)
    shown = page.evaluate('window.bench.shown[%d]' % runs) - started
    if page.evaluate('%s.text().length' % EDITOR) != len(LARGE):
        sys.exit('the paste did not reach the editor')
    page.send('Page.close')
    return shown


def line(what, values, aim):
    print('%-52s median %6.0f ms  worst %6.0f ms  (aim: under %d ms)' % (
        what, statistics.median(values), max(values), aim))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--page', required=True)
    parser.add_argument('--chromium', required=True)
    parser.add_argument('--runs', type=int, default=5)
    options = parser.parse_args()
    links, typing, pastes = [], [], []
    with Browser(options.chromium) as browser:
        for _ in range(options.runs):
            links.append(opened_link(browser, options.page))
            typing.append(typed(browser, options.page))
            pastes.append(pasted(browser, options.page))
    print('The page at %d rows, %d runs each (headless Chromium):' % (ROWS, options.runs))
    # The browser reports only tasks over 50 ms: 0 is none.
    line('typing: the longest task over 50 ms (0: none)', [t for t, _ in typing], 50)
    line('typing: from the last key to the result drawn', [r for _, r in typing], 1000)
    line('a link opened: to the result drawn', [s for s, _ in links], 2000)
    line('a link opened: to the editor filled', [f for _, f in links], 2000)
    line('pasted over the editor: to the result drawn', pastes, 2000)


if __name__ == '__main__':
    main()
