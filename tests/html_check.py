"""Opens the HTML pages of relalg-trace in headless Chromium and checks the DOM they render: every
index is in the visible text and each call's index stands beside it in the query, every link
has its target, the input rows are there, a non-ASCII query line reads back as written, a
right-to-left override in the input does not move the page's own words, a failed call shows its
message and caret, the comparison page marks the rows that differ and keeps a long query line and
its caret together, a query nested 20,000 deep
renders and says that its deep levels are folded, and screenshots at 1200 and 400 pixels are not
blank and need no horizontal scroll.

    python3 html_check.py --trace build/relalg-trace --chromium /usr/bin/chromium \
        [--screenshots FOLDER]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'web'))
from browser import QUOTES_WHOLE, Browser, distinct_pixels  # noqa: E402

TABLES = '''
R(a int, b char(5))
1, x
5, y
2, z

S(a int, b char(5))
2, z
'''
# Registers #2 to #10: AND's five steps are #5 to #9; union and OR evaluate their second
# parameter first.
WORKED = 'union(2, select(R, AND(GT(a, 1), NOT(EQ(b, y)))))\n' + TABLES
# The indices beside the calls, then beside the references, in the order written.
WORKED_TAGS = ['#10', '#2', '#9', '#0', '#9', '#2', '#4', '#3']
WORKED_ORDER = ['evaluated 2nd', 'evaluated 1st']
FAILING = 'union(select(R, GT(a, 1)), project(S, c))\n' + TABLES
ANSWER = 'minus(R, S)\n'
# An answer with an error at the end of a query longer than a line of the page at either width.
LONG_ANSWER = ('project(select(product(R, rename(S, T(c, d))), AND(EQ(a, c), AND(GT(a, 1), '
               'LT(c, 9)))), b, dd)\n')
NON_ASCII_QUERY = 'select(R, EQ(b, \u00e9t\u00e9 \u05e9\u05dc\u05d5\u05dd))'


def hostile(p):
    """A run that shows P in a table name, an attribute name and a value."""
    return ('select(R%s, EQ(a%s, a%s))\n\nR%s(a%s char(40), b int)\nv%s, 1\n' % ((p,) * 6))


def deep(depth):
    return 'union(' * depth + 'R' + ', R)' * depth + '\n' + TABLES


MISSING_TARGETS = '''[...document.querySelectorAll('a[href]')].map((a) => a.getAttribute('href'))
    .filter((href) => !href.startsWith('#') || !document.getElementById(href.slice(1)))'''
TAGS = '''[...document.querySelectorAll('.query .tag')].map((tag) => tag.textContent)'''
QUERY_TEXT = '''[...document.querySelectorAll('.query')].map((line) => {
    const copy = line.cloneNode(true);
    copy.querySelectorAll('.tag').forEach((tag) => tag.remove());
    return copy.textContent; })'''
# The page's own words (text outside <bdi>, table cells, the query line and the messages, which
# quote the input) as drawn: each text's characters in the order of their places on the screen.
TOOL_WORDS = '''(() => {
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  const drawn = [];
  for (let node; (node = walker.nextNode());) {
    if (node.parentElement.closest('bdi, td, th, .query, .fault, .shown') || !node.textContent.trim()) {
      continue;
    }
    const places = [];
    for (let i = 0; i < node.textContent.length; i++) {
      const range = document.createRange();
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      const box = range.getBoundingClientRect();
      if (box.width > 0) places.push([Math.round(box.top), box.left, node.textContent[i]]);
    }
    places.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
    drawn.push([node.textContent.replace(/\\s/g, ''),
                places.map((place) => place[2]).join('').replace(/\\s/g, '')]);
  }
  return drawn; })()'''
SCROLLS = 'document.documentElement.scrollWidth > document.documentElement.clientWidth'


def rows_of(page, element_id):
    return page.evaluate('''[...document.getElementById(%s).querySelectorAll('tr')].slice(1)
        .map((row) => [...row.cells].map((cell) => cell.textContent))''' % json.dumps(element_id))


class Checks:
    def __init__(self, options, browser, folder):
        self.trace = os.path.abspath(options.trace)
        self.browser = browser
        self.folder = folder
        self.screenshots = options.screenshots
        self.count = 0
        self.failures = []

    def expect(self, what, ok, shown=None):
        self.count += 1
        if not ok:
            self.failures.append(what + ('' if shown is None else ': %r' % (shown,)))

    def page(self, name, input_text, *arguments, width=1200):
        """Runs relalg-trace on INPUT_TEXT and opens its page; the page and the JSON trace."""
        with open(os.path.join(self.folder, name + '.txt'), 'w') as f:
            f.write(input_text)
        html = os.path.join(self.folder, name + '.html')
        done = subprocess.run([self.trace, '--json', '--html', html, name + '.txt'] +
                              list(arguments), cwd=self.folder, capture_output=True)
        page = self.browser.open('file://' + html, width=width)
        self.expect('%s did not load' % name,
                    page.wait_for('document.readyState === "complete"', timeout=180))
        return page, json.loads(done.stdout)

    def screens(self, name, page_of):
        for width in (1200, 400):
            page = page_of(width)
            self.expect('%s at %d px needs a horizontal scroll bar' % (name, width),
                        not page.evaluate(SCROLLS))
            shot = os.path.join(self.screenshots or self.folder, '%s-%d.png' % (name, width))
            page.screenshot(shot)
            self.expect('%s at %d px: the screenshot is blank' % (name, width),
                        distinct_pixels(shot) >= 16)

    def worked(self):
        page, trace = self.page('worked', WORKED)
        visible = page.evaluate('document.body.innerText')
        for table in trace['tables']:
            self.expect('#%d is not in the visible text' % table['index'],
                        '#%d' % table['index'] in visible)
        self.expect('the legend is missing',
                    'A number in a query names a table by its index: 2 is #2.' in visible)
        self.expect('the indices beside the calls', page.evaluate(TAGS) == WORKED_TAGS,
                    page.evaluate(TAGS))
        self.expect('links without a target', page.evaluate(MISSING_TARGETS) == [],
                    page.evaluate(MISSING_TARGETS))
        for table in trace['tables'][:2]:
            rows = rows_of(page, 'n%d' % table['index'])
            self.expect('the rows of input table #%d' % table['index'], rows == table['rows'],
                        rows)
        self.expect('the result\'s rows are not at the top',
                    page.evaluate('document.querySelector("p.summary + .table").id') == 'n10')
        self.expect('the top call does not say where its rows are', page.evaluate(
            'document.querySelector("details.call > .note").textContent') ==
            'Its rows: #10, shown above.')
        order = page.evaluate('[...document.querySelectorAll(".order")].map((o) => o.textContent)')
        self.expect('the order of evaluation marks', order == WORKED_ORDER, order)
        steps = page.evaluate('''[...document.querySelectorAll('details.steps')]
            .map((fold) => [fold.open, fold.querySelector('summary').textContent])''')
        self.expect('AND\'s steps are not folded in one line',
                    steps == [[False, '5 tables: #5 \u2026 #9, the rows in both']], steps)
        self.screens('worked', lambda width: self.page('worked', WORKED, width=width)[0])

    def failing(self):
        page, _ = self.page('failing', FAILING)
        at_call = page.evaluate('document.querySelector("#failed > .fault").textContent')
        summary = page.evaluate('document.querySelector(".summary .fault").textContent')
        message = 'relalg: failing.txt:1:39: project: no attribute "c" in (a int, b char(5))\n'
        caret = FAILING.split('\n')[0] + '\n' + ' ' * 38 + '^\n'
        self.expect('the message and caret at the failed call', at_call == message + caret,
                    at_call)
        self.expect('the message in the summary', summary.startswith(message + caret), summary)
        self.expect('the failed call is not marked in the query',
                    page.evaluate(TAGS) == ['\u2717', '#1'], page.evaluate(TAGS))
        self.expect('links without a target', page.evaluate(MISSING_TARGETS) == [],
                    page.evaluate(MISSING_TARGETS))

    def characters(self):
        page, _ = self.page('letters', NON_ASCII_QUERY + '\n' + TABLES)
        self.expect('the query line does not read back', page.evaluate(QUERY_TEXT) ==
                    [NON_ASCII_QUERY], page.evaluate(QUERY_TEXT))
        drawn = []
        for name, p in (('plain', ''), ('override', '\u202e')):
            page, _ = self.page(name, hostile(p))
            drawn.append(page.evaluate(TOOL_WORDS))
            self.expect('the override is not shown as its code',
                        p == '' or '\\u202E' in page.evaluate('document.body.innerText'))
        self.expect('an override moves the page\'s words', drawn[0] == drawn[1],
                    [pair for pair in zip(drawn[0], drawn[1]) if pair[0] != pair[1]][:3])
        self.expect('the page\'s words are not drawn in their order',
                    all(logical == shown for logical, shown in drawn[1]),
                    [pair for pair in drawn[1] if pair[0] != pair[1]][:3])

    def comparison(self):
        with open(os.path.join(self.folder, 'answer.txt'), 'w') as f:
            f.write(ANSWER)
        page, _ = self.page('compared', WORKED, '--compare', 'answer.txt')
        self.expect('the two query lines', page.evaluate(QUERY_TEXT) ==
                    [WORKED.split('\n')[0], ANSWER.strip()], page.evaluate(QUERY_TEXT))
        marked = page.evaluate('''[...document.querySelectorAll('tr.only')]
            .map((row) => [...row.cells].map((cell) => cell.textContent))''')
        self.expect('the rows that differ', marked == [['\u2260', '2', 'z'], ['\u2260', '1', 'x']],
                    marked)
        self.expect('links without a target', page.evaluate(MISSING_TARGETS) == [],
                    page.evaluate(MISSING_TARGETS))
        self.screens('compared', lambda width: self.page(
            'compared', WORKED, '--compare', 'answer.txt', width=width)[0])

    def long_fault(self):
        """The query line and its caret never apart on the comparison page, at either width."""
        with open(os.path.join(self.folder, 'long.txt'), 'w') as f:
            f.write(LONG_ANSWER)
        for width in (1200, 400):
            page, _ = self.page('long_compared', WORKED, '--compare', 'long.txt', width=width)
            whole = page.evaluate(QUOTES_WHOLE % 'document')
            self.expect('at %d px the query line and its caret: %r' % (width, whole),
                        whole and all(whole))

    def nested(self):
        page, trace = self.page('deep', deep(20000))
        self.expect('the deep query did not run', trace['result'] == 20001, trace['result'])
        self.expect('the folded levels are not said',
                    'Calls nested deeper than 32 levels are listed one after another, each with '
                    'its depth and without its rows.' in page.evaluate('document.body.innerText'))
        self.expect('the deep page lacks its last call', page.evaluate(
            'document.getElementById("n2").closest(".call").textContent')
            .startswith('depth 19999: union'))
        self.expect('links without a target', page.evaluate(MISSING_TARGETS) == [],
                    page.evaluate(MISSING_TARGETS)[:5])
        self.expect('the deep page needs a horizontal scroll bar at 400 px',
                    not self.page('deep', deep(20000), width=400)[0].evaluate(SCROLLS))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--trace', required=True)
    parser.add_argument('--chromium', required=True)
    parser.add_argument('--screenshots', help='keep the screenshots in this folder')
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder, Browser(options.chromium) as browser:
        checks = Checks(options, browser, folder)
        for check in (checks.worked, checks.failing, checks.characters, checks.comparison,
                      checks.long_fault, checks.nested):
            check()
    for failure in checks.failures:
        print(failure)
    failed = len(checks.failures)
    print('%d passed, %d failed' % (checks.count - failed, failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
