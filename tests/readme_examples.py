"""Runs the examples of README.md through relalg: the example input against the output shown
after it, every query of the query-language tables against the rows its table gives, and the
worked example of table indices, each of which must run cleanly (exit status 0, no warning); and
the text tree of relalg-trace against the one shown; and the grading example of relalg-check against
the report shown, byte for byte: its search is a count of databases, not a time; and the course
example: the sheet, the gradebook and a feedback file of relalg-check --sheet.

    python3 readme_examples.py --relalg build/relalg --trace build/relalg-trace \
        --check build/relalg-check --readme README.md
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'web'))
from readme_blocks import block_after, query_rows  # noqa: E402


def run(relalg, data):
    """The output file's text (CR LF made LF), the exit status and standard error of a run."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'in.txt'), 'w') as f:
            f.write(data)
        done = subprocess.run([relalg, 'in.txt', 'out.txt'], cwd=folder, capture_output=True)
        with open(os.path.join(folder, 'out.txt'), 'rb') as f:
            output = f.read().decode('utf-8').replace('\r\n', '\n')
    return output, done.returncode, done.stderr.decode('utf-8', 'replace')


def result_rows(relalg, query, tables):
    data = query + '\n\n' + tables
    output, status, errors = run(relalg, data)
    if status != 0 or errors:
        return None, 'status %d, stderr %r' % (status, errors)
    lines = output.split('\n')
    echoed = data.count('\n') + 1
    return ' '.join(lines[echoed + 1:-2]), ''


def check_example(check, readme):
    """A problem with relalg-check's report on the README's grading example, or None."""
    reference = block_after(readme, '<!-- check reference -->')
    marker = re.search(r'<!-- check example: ([^>]*) -->', readme)
    shown = block_after(readme, marker.group(0))
    answers = [item.strip().split(' ', 1) for item in marker.group(1).split('|')]
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'reference.txt'), 'w') as f:
            f.write(reference)
        for name, query in answers:
            with open(os.path.join(folder, name), 'w') as f:
                f.write(query + '\n')
        done = subprocess.run([check, 'reference.txt'] + [name for name, _ in answers], cwd=folder,
                              capture_output=True)
    report = done.stdout.decode('utf-8')
    if (report, done.returncode) != (shown, 1):
        return 'relalg-check gives %r (status %d), the README shows %r' % (report, done.returncode,
                                                                           shown)
    return None


def course_example(check, readme, root):
    """Problems with the README's course example: the sheet shown must open the example sheet, and
    the gradebook and the feedback file shown must be what relalg-check writes."""
    problems = []
    with open(os.path.join(root, 'examples', 'course', 'library.sheet'), encoding='utf-8') as f:
        if not f.read().startswith(block_after(readme, '<!-- course sheet -->')):
            problems.append('the README\'s sheet is not the start of examples/course/library.sheet')
    marker = re.search(r'<!-- course feedback: ([^ ]*) -->', readme)
    with tempfile.TemporaryDirectory() as folder:
        done = subprocess.run([check, '--sheet', 'examples/course/library.sheet', '--out', folder,
                               'examples/course/answers'], cwd=root, capture_output=True)
        with open(os.path.join(folder, 'feedback', marker.group(1)), encoding='utf-8') as f:
            feedback = f.read()
    shown = block_after(readme, '<!-- course gradebook -->')
    if (done.stdout.decode('utf-8'), done.returncode) != (shown, 1):
        problems.append('relalg-check --sheet gives %r (status %d), the README shows %r'
                        % (done.stdout.decode(), done.returncode, shown))
    if feedback != block_after(readme, marker.group(0)):
        problems.append('the feedback file is %r, the README shows otherwise' % feedback)
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--relalg', required=True)
    parser.add_argument('--trace', required=True)
    parser.add_argument('--check', required=True)
    parser.add_argument('--readme', required=True)
    options = parser.parse_args()
    options.relalg = os.path.abspath(options.relalg)
    options.trace = os.path.abspath(options.trace)
    options.check = os.path.abspath(options.check)
    with open(options.readme, encoding='utf-8') as f:
        readme = f.read()
    failures, checked = [], 0

    example = block_after(readme, '<!-- example input -->')
    output, status, errors = run(options.relalg, example)
    checked += 1
    if (output, status, errors) != (block_after(readme, '<!-- example output -->'), 0, ''):
        failures.append('the example input gives %r (status %d, stderr %r)' % (output, status, errors))

    tables = block_after(readme, '<!-- example tables -->')
    worked = re.search(r'<!-- worked example: ([^>]*) -->', readme)
    cases = list(query_rows(readme)) + [(block_after(readme, worked.group(0)).strip(),
                                         worked.group(1).strip())]
    for query, expected in cases:
        checked += 1
        rows, problem = result_rows(options.relalg, query, tables)
        if rows != expected:
            failures.append('%s gives %r, the README says %r %s' % (query, rows, expected, problem))
    trace = re.search(r'<!-- trace example: ([^>]*) -->', readme)
    shown = block_after(readme, trace.group(0))
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'in.txt'), 'w') as f:
            f.write(trace.group(1).strip() + '\n\n' + tables)
        done = subprocess.run([options.trace, 'in.txt'], cwd=folder, capture_output=True)
    checked += 1
    if done.stdout.decode('utf-8') != shown:
        failures.append('relalg-trace gives %r, the README shows %r' % (done.stdout.decode(), shown))
    checked += 1
    problem = check_example(options.check, readme)
    if problem:
        failures.append(problem)
    checked += 1
    failures += course_example(options.check, readme, os.path.dirname(os.path.abspath(options.readme)))
    for failure in failures:
        print(failure)
    print('%d passed, %d failed' % (checked - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
