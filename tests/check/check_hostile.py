"""relalg-check against what a hostile student or a careless teacher hands it:

- terminal escapes, C1 and bidirectional controls in answer file names, option texts, the table
  and attribute names of a --db file, the values of a counterexample, a sheet's lines and a
  student's folder name never reach standard output or standard error raw;
- a failed write is exit 2 with its reason: standard output on a full device (the report, the
  JSON, --help), a --out folder that cannot be made;
- writes stay in --out: a link planted there is replaced, not followed; an input named like a
  counterexample file is never written over; an earlier run's counterexample for an answer that
  has none now is removed, and that is said;
- under an address-space limit, an answer whose result relalg can hold is graded (the grader
  holds it once), one that builds more than the machine holds is that answer's error, and the
  answers beside them are still graded.

    python3 check_hostile.py --check build/relalg-check
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'model'))
from terminal import has_unsafe  # noqa: E402

PAYLOADS = [b'\x1b]2;x\x07', b'\x1b]52;c;aGk=\x07', b'\x9b31m', b'\xc2\x9b31m', '\u202e'.encode()]
REFERENCE = b'project(select(R, LT(a, 5)), b)\n\nR(a int, b char(9))\n1, x\n5, y\n'


def run(check, args, folder, limit=None):
    command = [check] + args
    if limit:
        command = ['/bin/sh', '-c', 'ulimit -v %d && exec "$@"' % limit, 'sh'] + command
    done = subprocess.run(command, cwd=folder, capture_output=True, timeout=300)
    return done.returncode, done.stdout, done.stderr


def write(folder, name, data):
    path = os.path.join(folder, name.decode('utf-8', 'surrogateescape')
                        if isinstance(name, bytes) else name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)
    return path


def escape_problems(check, payload, folder):
    """Every stream of every run that shows the payload must show it escaped."""
    write(folder, 'reference.txt', REFERENCE)
    name = b'answer' + payload
    write(folder, name, b'\n')
    write(folder, 'value.txt', b'select(R, NEQ(b, v' + payload + b'))\n')
    write(folder, 'db.txt', b'\n\nR' + payload + b'(a int, b' + payload + b' char(9))\n')
    write(folder, 'sheet.txt', b'database\nR(a int)\n1\n\nexercise e1\nquery R\n' + payload + b'\n')
    write(folder, 'good.sheet', b'database\nR(a int, b char(9))\n1, x' + payload + b'\n\n'
          b'exercise e1\nquery R\n')
    write(folder, b'answers/st' + payload + b'/e1.txt', b'R\n')
    write(folder, b'answers/st' + payload + b'/e2' + payload + b'.txt', b'R\n')
    runs = {
        'answer file name': ['reference.txt', name.decode('utf-8', 'surrogateescape')],
        'bad option': ['--bad' + payload.decode('utf-8', 'surrogateescape'), 'reference.txt'],
        'bad --key': ['--key', 'R(a' + payload.decode('utf-8', 'surrogateescape') + ')',
                      'reference.txt', 'value.txt'],
        'counterexample values': ['--search', '300', 'reference.txt', 'value.txt'],
        'mismatching --db': ['--db', 'db.txt', 'reference.txt', 'value.txt'],
        'sheet line': ['--sheet', 'sheet.txt', '--out', 'out1', 'answers'],
        'student folder and file': ['--sheet', 'good.sheet', '--out', 'out2', 'answers'],
    }
    problems = []
    for what, args in runs.items():
        status, out, err = run(check, [a.encode('utf-8', 'surrogateescape').decode('utf-8', 'surrogateescape') for a in args], folder)
        for stream, data in (('stdout', out), ('stderr', err)):
            if has_unsafe(data):
                problems.append('%s: raw bytes on %s: %r' % (what, stream, data[:300]))
        if status not in (0, 1, 2) or not (out or err):
            problems.append('%s: status %d and nothing said' % (what, status))
    return problems


def write_problems(check, folder):
    write(folder, 'reference.txt', REFERENCE)
    write(folder, 'wrong.txt', b'project(select(R, LTE(a, 5)), b)\n')
    problems = []
    for what, args in (('the report', ['reference.txt', 'wrong.txt']),
                       ('the JSON', ['--json', 'reference.txt', 'wrong.txt']),
                       ('--help', ['--help'])):
        with open('/dev/full', 'wb') as full:
            done = subprocess.run([check] + args, cwd=folder, stdout=full, stderr=subprocess.PIPE)
        if done.returncode != 2 or b'No space left on device' not in done.stderr:
            problems.append('%s to a full device: status %d, %r' % (what, done.returncode,
                                                                    done.stderr))
    write(folder, 'blocker', b'')
    status, _, err = run(check, ['--out', 'blocker/why', 'reference.txt', 'wrong.txt'], folder)
    if status != 2 or b'Not a directory' not in err:
        problems.append('--out under a file: status %d, %r' % (status, err))
    return problems


def reach_problems(check, folder):
    write(folder, 'reference.txt', REFERENCE)
    write(folder, 'wrong.txt', b'project(select(R, LTE(a, 5)), b)\n')
    outside = write(folder, 'outside.txt', b'keep me\n')
    os.makedirs(os.path.join(folder, 'why'))
    os.symlink(outside, os.path.join(folder, 'why', 'wrong.txt.counterexample.txt'))
    problems = []
    status, _, err = run(check, ['--out', 'why', 'reference.txt', 'wrong.txt'], folder)
    with open(outside, 'rb') as f:
        if f.read() != b'keep me\n' or status != 1:
            problems.append('a link in --out was followed: status %d, %r' % (status, err))
    # The reference is the file where the answer's counterexample would go.
    write(folder, 'x', b'project(select(R, LTE(a, 5)), b)\n')
    write(folder, 'x.counterexample.txt', REFERENCE)
    status, _, err = run(check, ['--out', '.', 'x.counterexample.txt', 'x'], folder)
    with open(os.path.join(folder, 'x.counterexample.txt'), 'rb') as f:
        if f.read() != REFERENCE or status != 2 or b'is an input file' not in err:
            problems.append('an input was written over: status %d, %r' % (status, err))
    write(folder, 'wrong.txt', b'project(select(R, LT(a, 5)), b)\n')
    status, _, err = run(check, ['--out', 'why', 'reference.txt', 'wrong.txt'], folder)
    left = os.path.lexists(os.path.join(folder, 'why', 'wrong.txt.counterexample.txt'))
    if left or b'removed, from an earlier run' not in err:
        problems.append('an earlier counterexample: left %s, %r' % (left, err))
    return problems


def exhaustion_problems(check, folder):
    rows = ''.join('%d, v%d\n' % (i, i) for i in range(2000)).encode()
    write(folder, 'reference.txt', b'project(R, a)\n\nR(a int, b char(8))\n' + rows)
    write(folder, 'right.txt', b'project(R, a)\n')
    # 4,000,000 rows, which relalg holds in 0.1 GB: graded, its result held once (copied into
    # strings, as it once was, it would not fit).
    write(folder, 'huge.txt', b'product(R, rename(R, T(c, d)))\n')
    # 8,000,000,000 rows: more than the limit lets it hold.
    write(folder, 'enormous.txt', b'product(R, product(rename(R, T(c, d)), rename(R, U(e, f))))\n')
    status, out, err = run(check, ['reference.txt', 'right.txt', 'huge.txt', 'enormous.txt',
                                   'right.txt'], folder, limit=700000)
    verdicts = [line.split(b': ')[1] for line in out.split(b'\n') if line.count(b': ') >= 2]
    if status != 1 or verdicts != [b'right', b'wrong', b'error', b'right']:
        return ['one huge answer under ulimit -v: status %d, %r, %r' % (status, out, err[:300])]
    return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--check', required=True)
    parser.add_argument('--no-memory-limit', action='store_true',
                        help='leave out the part under ulimit -v (for a sanitizer build)')
    options = parser.parse_args()
    check = os.path.abspath(options.check)
    parts = [(lambda c, f, p=p: ['%r: %s' % (p, x) for x in escape_problems(c, p, f)])
             for p in PAYLOADS] + [write_problems, reach_problems]
    if not options.no_memory_limit:
        parts.append(exhaustion_problems)
    failed = 0
    for part in parts:
        with tempfile.TemporaryDirectory() as folder:
            problems = part(check, folder)
        for problem in problems:
            print(problem)
        failed += 1 if problems else 0
    print('%d passed, %d failed' % (len(parts) - failed, failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
