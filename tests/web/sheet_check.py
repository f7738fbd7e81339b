"""Practising with an exercise sheet in the page (build-web/index.html), in headless Chromium,
against the native relalg-check: the example course's sheet opened from a link and from a file;
the points of each exercise; answers typed in and each verdict shown (right, wrong with its
counterexample's tables and marked rows, error with its place marked in the answer field); no
reference query anywhere in the page's documents; the answers kept over a reload; the downloaded
submission unzipped and graded by the native relalg-check --sheet with the verdicts the page
showed; screenshots at 1200 and 400 pixels that are not blank and need no horizontal scroll.

    python3 sheet_check.py --page build-web/index.html --chromium /usr/bin/chromium \
        --check build/relalg-check --sheet examples/course/library.sheet [--screenshots FOLDER]
"""
import argparse
import base64
import json
import os
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from browser import Browser  # noqa: E402

ANSWERS = os.path.join(HERE, '..', '..', 'examples', 'course', 'answers')
# The answer each exercise gets, from the example course's students: the verdicts their files get
# from relalg-check --sheet.
TYPED = {'e1': ('ada', 'right'), 'e2': ('ada', 'wrong'), 'e3': ('cleo', 'right'),
         'e4': ('cleo', 'names'), 'e5': ('ben', 'wrong'), 'e6': ('cleo', 'columns')}
# An answer whose query fails: "titel", at column 39.
FAILING = ('e2', 'cleo', 39, 'titel')
OPENED = 'document.body.dataset.sheet !== undefined'


def sheet_address(page, sheet):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(sheet.encode()) + packer.flush()
    return 'file://%s#sheet=%s' % (os.path.abspath(page),
                                    base64.urlsafe_b64encode(packed).decode().rstrip('='))


def answer_of(student, exercise):
    with open(os.path.join(ANSWERS, student, exercise + '.txt'), encoding='utf-8') as f:
        return f.readline().rstrip('\n')


def verdict_script(exercise):
    return 'document.querySelector("#exercise-%s .verdict").dataset.verdict' % exercise


def type_answer(page, exercise, query):
    """Types `query` into the answer field of `exercise` and waits for its verdict; the verdict,
    or None."""
    page.evaluate('''(() => { const field = document.getElementById('answer-%s');
        delete field.closest('article').querySelector('.verdict').dataset.verdict;
        field.query_editor.replace(%s); })()''' % (exercise, json.dumps(query)))
    if not page.wait_for('%s !== undefined' % verdict_script(exercise)):
        return None
    return page.evaluate(verdict_script(exercise))


def references(sheet):
    return [line[len('query '):].strip() for line in sheet.splitlines()
            if line.startswith('query ')]


def documents_text(page):
    """The page's document and those of its frames, as HTML."""
    return page.evaluate('''[document.documentElement.outerHTML,
        ...[...document.querySelectorAll('iframe')].map(
            (frame) => frame.contentDocument ? frame.contentDocument.documentElement.outerHTML
                                             : '')].join('\\n')''')


def check_points(page, failures):
    """Each card shows the most points an answer earns: the sheet's points line gives 2 for a
    right answer."""
    shown = page.evaluate("""[...document.querySelectorAll('#exercises h3 small')]
        .map((small) => small.textContent)""")
    if not shown or any(text != '2 points' for text in shown):
        failures.append('the cards show the points %r, not "2 points"' % shown)


def check_error(page, failures):
    exercise, student, column, token = FAILING
    query = answer_of(student, exercise)
    if type_answer(page, exercise, query) != 'error':
        failures.append('%s: %r is not an error' % (exercise, query))
        return
    marked = page.evaluate('''[...document.querySelectorAll('#answer-%s .cm-lintRange-error')]
        .map((mark) => mark.textContent)''' % exercise)
    if marked != [token]:
        failures.append('the error of %r underlines %r, not %r' % (query, marked, token))
    messages = page.evaluate('document.querySelector("#exercise-%s .messages").textContent'
                             % exercise)
    if 'e2.txt:1:%d:' % column not in messages or 'did you mean "title"' not in messages:
        failures.append('the messages of %r: %r' % (query, messages))


def check_wrong(page, failures):
    """The counterexample of ada's e2 (LTE for LT): the one book of 1900, marked in the answer's
    result."""
    box = '#exercise-e2 .counterexample'
    tables = page.evaluate('''[...document.querySelectorAll('%s .sheet-tables')[0].children]
        .map((table) => table.innerText)''' % box)
    if len(tables) != 3 or '1900' not in tables[1] or 'no rows' not in tables[0]:
        failures.append('the counterexample tables: %r' % tables)
    marked = page.evaluate('''[...document.querySelectorAll('%s td.lacking')]
        .map((cell) => cell.parentElement.innerText.trim())''' % box)
    if marked != ['+\tHunger']:
        failures.append('the marked rows: %r' % marked)


def check_typed(page, failures):
    shown = {}
    for exercise, (student, _) in TYPED.items():
        shown[exercise] = type_answer(page, exercise, answer_of(student, exercise))
    expected = {exercise: verdict for exercise, (_, verdict) in TYPED.items()}
    if shown != expected:
        failures.append('the verdicts shown %r, not %r' % (shown, expected))
    check_wrong(page, failures)
    return shown


def check_hidden_references(page, sheet, failures):
    """No reference query in the page's documents or in what the worker told the page of the
    sheet; a typed answer may be the same text."""
    text = documents_text(page) + page.evaluate(
        'JSON.stringify(document.getElementById("sheet").sheet_overview)')
    typed = {answer_of(student, exercise) for exercise, (student, _) in TYPED.items()}
    for query in references(sheet):
        if query in text and query not in typed:
            failures.append('the reference %r is in the page' % query)


def check_reload(page, failures):
    page.send('Page.reload')
    time.sleep(0.5)
    if not page.wait_for(OPENED):
        failures.append('the sheet did not open again after a reload')
        return
    kept = page.evaluate('''Object.fromEntries([...document.querySelectorAll('#exercises .answer')]
        .map((field) => [field.id.slice('answer-'.length), field.query_editor.text()]))''')
    typed = {exercise: answer_of(student, exercise) for exercise, (student, _) in TYPED.items()}
    if kept != typed:
        failures.append('after a reload the answers are %r' % kept)


def downloaded_zip(page, folder, failures):
    page.send('Browser.setDownloadBehavior', behavior='allow', downloadPath=folder)
    page.evaluate('''document.getElementById('student-name').value = 'dora';
        document.getElementById('student-name').dispatchEvent(new Event('input'));
        document.getElementById('download-answers').click()''')
    path = os.path.join(folder, 'dora.zip')
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and not os.path.exists(path):
        time.sleep(0.1)
    if not os.path.exists(path):
        failures.append('no dora.zip was downloaded')
        return None
    time.sleep(0.3)
    return path


def check_submission(page, options, shown, failures):
    """The downloaded answers, graded natively, have the verdicts the page showed."""
    with tempfile.TemporaryDirectory() as folder:
        path = downloaded_zip(page, folder, failures)
        if path is None:
            return
        answers = os.path.join(folder, 'answers')
        with zipfile.ZipFile(path) as archive:
            names = sorted(archive.namelist())
            archive.extractall(answers)
        if names != ['dora/%s.txt' % e for e in sorted(TYPED)]:
            failures.append('the submission holds %r' % names)
        done = subprocess.run([options.check, '--json', '--sheet', options.sheet, '--out',
                               os.path.join(folder, 'graded'), answers], capture_output=True)
        report = json.loads(done.stdout)
        graded = {entry['exercise']: entry['report']['answers'][0]['verdict']
                  for entry in report['exercises']}
        if graded != shown:
            failures.append('relalg-check gives %r, the page showed %r' % (graded, shown))


def check_from_file(browser, options, failures):
    page = browser.open('file://%s' % os.path.abspath(options.page), width=1200)
    page.wait_for('document.body.dataset.evaluated !== undefined')  # the scripts have run
    chooser = page.send('Runtime.evaluate',
                        expression='document.getElementById("sheet-file")')['result']['objectId']
    page.send('DOM.setFileInputFiles', objectId=chooser, files=[os.path.abspath(options.sheet)])
    if not page.wait_for(OPENED):
        failures.append('the sheet chosen as a file did not open')
        return
    if page.evaluate('document.body.dataset.sheet') != os.path.basename(options.sheet):
        failures.append('the sheet opened as %r' % page.evaluate('document.body.dataset.sheet'))
    if type_answer(page, 'e1', answer_of('ada', 'e1')) != 'right':
        failures.append('the sheet opened from a file does not grade e1')


# Sheets the page cannot use, in links: what the page says of each.
UNUSABLE = [
    ('a sheet with a fault', 'database d\nR(a int)\n1\n\nexercise e1\nquery S\n',
     '#exercises', 'sheet:6:'),
    ('a damaged link', None, '#state', 'This link is damaged'),
]


def check_unusable(browser, options, failures):
    """The teacher's faults are shown in the sheet's place, a damaged link in the status; the
    editor works after either."""
    for what, sheet, where, said in UNUSABLE:
        url = (sheet_address(options.page, sheet) if sheet else
               'file://%s#sheet=%%%%%%' % os.path.abspath(options.page))
        page = browser.open(url, width=1200)
        shown = 'document.querySelector(%s).textContent' % json.dumps(where)
        if not page.wait_for('%s.includes(%s)' % (shown, json.dumps(said))):
            failures.append('%s: the page says %r' % (what, page.evaluate(shown)))
        if not page.wait_for('document.body.dataset.evaluated !== undefined'):
            failures.append('%s: the editor evaluates nothing' % what)


def check_widths(browser, options, sheet, failures):
    for width in (1200, 400):
        page = browser.open(sheet_address(options.page, sheet), width=width)
        page.wait_for(OPENED)
        type_answer(page, 'e2', answer_of('ada', 'e2'))
        page.wait_for('''[...document.querySelectorAll('#exercises .verdict')]
            .every((verdict) => verdict.textContent !== 'Checking…')''')
        page.check_shown(width, options.screenshots, 'sheet-%d' % width, failures)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--page', required=True)
    parser.add_argument('--chromium', required=True)
    parser.add_argument('--check', required=True, help='the native relalg-check')
    parser.add_argument('--sheet', required=True)
    parser.add_argument('--screenshots', help='keep the screenshots in this folder')
    options = parser.parse_args()
    with open(options.sheet, encoding='utf-8') as f:
        sheet = f.read()
    failures = []
    with Browser(options.chromium) as browser:
        page = browser.open(sheet_address(options.page, sheet), width=1200)
        if not page.wait_for(OPENED):
            print('the sheet given in the address did not open')
            return 1
        check_points(page, failures)
        check_error(page, failures)
        shown = check_typed(page, failures)
        check_hidden_references(page, sheet, failures)
        check_reload(page, failures)
        check_submission(page, options, shown, failures)
        check_from_file(browser, options, failures)
        check_unusable(browser, options, failures)
        check_widths(browser, options, sheet, failures)
    for failure in failures:
        print(failure)
    print('%d failures' % len(failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
