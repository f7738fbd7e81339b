"""Grades the example course (examples/course) with relalg-check --sheet and checks what a teacher
relies on:

- the same files give the same bytes, on an idle machine and with both cores busy: the gradebook
  on standard output, the JSON report, every file written and the exit status;
- no feedback file shows a reference query of the sheet, other than a student's own answer;
- a second run into the same folder writes nothing without --overwrite, and the same bytes with
  it;
- every counterexample in a feedback file, run by relalg, gives the student's result shown.

    python3 course_check.py --check build/relalg-check --relalg build/relalg --root .
"""
import argparse
import multiprocessing
import os
import subprocess
import sys
import tempfile
import time


def busy(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pass


def grade(options, out, *extra):
    """(status, stdout, stderr, {path: bytes} of the files written) of a run into `out`."""
    done = subprocess.run([options.check, '--sheet', 'examples/course/library.sheet', '--out', out]
                          + list(extra) + ['examples/course/answers'], cwd=options.root,
                          capture_output=True)
    return done.returncode, done.stdout, done.stderr, snapshot(out)


def snapshot(folder):
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, 'rb') as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def reference_queries(root):
    with open(os.path.join(root, 'examples', 'course', 'library.sheet'), 'rb') as f:
        return [line[len(b'query '):].strip() for line in f if line.startswith(b'query ')]


def own_answer(root, name):
    """The query of the answer whose feedback is the file `name`, "feedback/STUDENT/E.txt"."""
    path = os.path.join(root, 'examples', 'course', 'answers', *name.split(os.sep)[1:])
    if not os.path.isfile(path):
        return None
    with open(path, 'rb') as f:
        return f.readline().strip()


def counterexample_problems(options, name, text):
    """A feedback file's counterexample, run by relalg, must give the student's result shown."""
    marker = b'as an input file (relalg and relalg-trace run it as it is):\n\n'
    if marker not in text or b'Your result' not in text:
        return []
    start = text.index(marker) + len(marker)
    end = text.index(b'\nThe expected result', start)
    shown = text[text.index(b'\n', text.index(b'Your result')) + 1:]
    shown = shown[:shown.index(b'\n\nHow your query')].split(b'\n')
    with tempfile.TemporaryDirectory() as folder:
        data = text[start:end]
        with open(os.path.join(folder, 'in.txt'), 'wb') as f:
            f.write(data)
        subprocess.run([options.relalg, 'in.txt', 'out.txt'], cwd=folder, check=True)
        with open(os.path.join(folder, 'out.txt'), 'rb') as f:
            printed = f.read().split(b'\r\n')[data.count(b'\n') + 1:-2]
    rows = [line[2:] for line in shown[1:]]
    if [printed[0]] + sorted(printed[1:]) != [shown[0]] + sorted(rows):
        return ['%s: relalg gives %r on the counterexample, the feedback shows %r'
                % (name, printed, shown)]
    return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--check', required=True)
    parser.add_argument('--relalg', required=True)
    parser.add_argument('--root', required=True)
    options = parser.parse_args()
    options.check = os.path.abspath(options.check)
    options.relalg = os.path.abspath(options.relalg)
    failures, checked = [], 0
    with tempfile.TemporaryDirectory() as scratch:
        idle = grade(options, os.path.join(scratch, 'idle'))
        idle_json = grade(options, os.path.join(scratch, 'idle-json'), '--json')
        loads = [multiprocessing.Process(target=busy, args=(60,)) for _ in range(2)]
        for load in loads:
            load.start()
        try:
            loaded = grade(options, os.path.join(scratch, 'busy'))
            loaded_json = grade(options, os.path.join(scratch, 'busy-json'), '--json')
        finally:
            for load in loads:
                load.terminate()
        checked += 1
        if idle != loaded or idle_json != loaded_json:
            failures.append('the runs with both cores busy differ from the idle ones')
        checked += 1
        if idle[0] != 1 or len(idle[3]) != 1 + 3 * 6:
            failures.append('status %d, %d files written: %s' % (idle[0], len(idle[3]), idle[2]))
        checked += 1
        for name, text in idle[3].items():
            own = own_answer(options.root, name)
            for query in reference_queries(options.root):
                if name != 'gradebook.csv' and query in text and query != own:
                    failures.append('%s shows the reference query %r' % (name, query))
        checked += 1
        for name, text in idle[3].items():
            failures += counterexample_problems(options, name, text)
        checked += 1
        again = grade(options, os.path.join(scratch, 'idle'))
        if again[0] != 2 or b'--overwrite' not in again[2] or again[3] != idle[3]:
            failures.append('a second run without --overwrite: status %d, %s' % (again[0], again[2]))
        checked += 1
        replaced = grade(options, os.path.join(scratch, 'idle'), '--overwrite')
        if replaced != idle:
            failures.append('a second run with --overwrite gives other bytes')
    for failure in failures:
        print(failure)
    print('%d passed, %d failed' % (checked - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
