"""Times the page's self-check in headless Chromium: for each exercise of the example course's sheet
(examples/course/library.sheet, 6 exercises), the time from the last key of an answer to its
verdict on the page, for a right answer (the exercise's own query) and a wrong one (a student's of
the example course), each typed once into a page that has checked one answer before. The time
includes the page's wait of 150 ms after the last key.

    python3 bench/sheet_bench.py --page build-web/index.html --chromium /usr/bin/chromium
"""
import argparse
import base64
import json
import os
import statistics
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..')
sys.path.insert(0, os.path.join(ROOT, 'tests', 'web'))
from browser import Browser  # noqa: E402

SHEET = os.path.join(ROOT, 'examples', 'course', 'library.sheet')
ANSWERS = os.path.join(ROOT, 'examples', 'course', 'answers')
# A wrong answer of the example course to each exercise, by its student.
WRONG = {'e1': 'ben', 'e2': 'ada', 'e3': 'ada', 'e4': 'ben', 'e5': 'ben', 'e6': 'ada'}
# The milliseconds from the input event to the verdict on the page, and the verdict.
TIMED = '''new Promise((resolve) => {
    const field = document.getElementById('answer-%s');
    const verdict = field.closest('article').querySelector('.verdict');
    delete verdict.dataset.verdict;
    let started = 0;
    const observer = new MutationObserver(() => {
        if (verdict.dataset.verdict === undefined) return;
        observer.disconnect();
        resolve([performance.now() - started, verdict.dataset.verdict]);
    });
    observer.observe(verdict, { attributes: true });
    started = performance.now();
    field.query_editor.replace(%s);
})'''


def sheet_address(page, sheet):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(sheet.encode()) + packer.flush()
    return 'file://%s#sheet=%s' % (os.path.abspath(page),
                                    base64.urlsafe_b64encode(packed).decode().rstrip('='))


def answers(sheet):
    """(exercise, kind, query) for a right and a wrong answer to each exercise."""
    exercise = None
    found = []
    for line in sheet.splitlines():
        if line.startswith('exercise '):
            exercise = line.split()[1]
        if line.startswith('query '):
            found.append((exercise, 'right', line[len('query '):].strip()))
            with open(os.path.join(ANSWERS, WRONG[exercise], exercise + '.txt')) as f:
                found.append((exercise, 'wrong', f.readline().rstrip('\n')))
    return found


def timed(page, exercise, query):
    return page.evaluate(TIMED % (exercise, json.dumps(query)))


def report(page_file, chromium):
    with open(SHEET, encoding='utf-8') as f:
        sheet = f.read()
    with Browser(chromium) as browser:
        page = browser.open(sheet_address(page_file, sheet), width=1200)
        if not page.wait_for('document.body.dataset.sheet !== undefined'):
            raise RuntimeError('the sheet did not open')
        page.evaluate('localStorage.clear()')
        timed(page, 'e1', 'project(Member, name)')  # the first check compiles the module's code
        times = {'right': [], 'wrong': []}
        print('%-9s %-6s %9s  %s' % ('exercise', 'answer', 'ms', 'verdict'))
        for exercise, kind, query in answers(sheet):
            milliseconds, verdict = timed(page, exercise, query)
            times[kind].append(milliseconds)
            print('%-9s %-6s %9.0f  %s' % (exercise, kind, milliseconds, verdict))
        for kind, values in times.items():
            print('%s answers: median %.0f ms, worst %.0f ms' %
                  (kind, statistics.median(values), max(values)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--page', required=True)
    parser.add_argument('--chromium', required=True)
    options = parser.parse_args()
    report(options.page, options.chromium)


if __name__ == '__main__':
    main()
