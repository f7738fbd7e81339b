"""Feeds terminal escape sequences, C1 controls, bidirectional overrides and NUL through every
place where input text reaches what relalg and relalg-trace print, runs the programs, and checks
that none of it reaches standard output or standard error raw: each is shown escaped, the caret
still stands under its character, and JSON keeps the exact bytes.

    python3 escape_check.py --relalg build/src/relalg --trace build/src/relalg-trace
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'model'))
from program_check import programs, report  # noqa: E402
from terminal import has_unsafe  # noqa: E402

# Each hostile text, and how the programs show it.
PAYLOADS = [
    (b'\x1b]2;x\x07', '\\x1B]2;x\\x07'),                 # sets the window title
    (b'\x1b]52;c;aGk=\x07', '\\x1B]52;c;aGk=\\x07'),     # writes the clipboard
    (b'\x1b[2K\x1b[1A', '\\x1B[2K\\x1B[1A'),             # erases a line, moves up
    (b'\x9b' b'31m', '\\x9B31m'),                        # C1 CSI, a byte that is not UTF-8
    (b'\xc2\x9b' b'31m', '\\u009B31m'),                  # C1 CSI as UTF-8
    ('\u202e'.encode(), '\\u202E'),                      # right-to-left override
    (b'\x00', '\\x00'),
]

TABLES = b'\n\nR(a int, b char(2))\n1, x\n'
# Where input text reaches a message: each place makes an input around the payload P.
PLACES = {
    'a table name': lambda p: b'union(R, T' + p + b')' + TABLES,
    'an attribute': lambda p: b'project(R, a' + p + b')' + TABLES,
    'a value too long': lambda p: b'R' + TABLES + b'2, ' + p + b'zzz\n',
    'the caret line': lambda p: b'union(T' + p + b', Nope)' + TABLES,
}


def clean_run(p):
    """A clean run whose tree shows P in a table name, an attribute name and a value."""
    return (b'select(R' + p + b', EQ(a' + p + b', a' + p + b'))\n\nR' + p + b'(a' + p +
            b' char(40), b int)\nv' + p + b', 1\n')


def run(args, folder):
    done = subprocess.run(args, cwd=folder, capture_output=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def raw(value):
    return value.encode('utf-8') if isinstance(value, str) else bytes.fromhex(value['bytes'])


def caret_problems(stderr):
    """The caret must stand under "Nope" in the query line above it."""
    lines = stderr.decode('utf-8', 'replace').split('\n')
    caret = next(i for i, line in enumerate(lines) if line.strip() == '^')
    if lines[caret - 1].find('Nope') != lines[caret].index('^'):
        return ['caret not under Nope:\n%s\n%s' % (lines[caret - 1], lines[caret])]
    return []


def check(payload, shown, relalg, trace, folder):
    problems = []

    def write(data):
        with open(os.path.join(folder, 'in.txt'), 'wb') as f:
            f.write(data)

    def expect(name, printed, must_show):
        if has_unsafe(printed):
            problems.append('%s: raw bytes in %r' % (name, printed[:300]))
        if must_show and shown.encode() not in printed:
            problems.append('%s: lacks %s in %r' % (name, shown, printed[:300]))

    for place, make in PLACES.items():
        write(make(payload))
        for args in ([relalg, 'in.txt', 'out.txt'], [trace, '--rows', '5', 'in.txt'],
                     [trace, '--json', 'in.txt']):
            _, out, err = run(args, folder)
            name = '%s, %s' % (' '.join(os.path.basename(a) for a in args), place)
            expect(name + ', stderr', err, True)
            expect(name + ', stdout', out, False)
            if place == 'the caret line':
                problems += caret_problems(err)
    write(clean_run(payload))
    status, out, err = run([trace, '--rows', '5', 'in.txt'], folder)
    expect('text tree', out, True)
    expect('text tree, stderr', err, False)
    if status != 0:
        problems.append('text tree: status %d: %r' % (status, err))
    status, out, _ = run([trace, '--json', 'in.txt'], folder)
    expect('json', out, False)
    table = json.loads(out)['tables'][0]
    if [raw(table['name']), raw(table['rows'][0][0])] != [b'R' + payload, b'v' + payload]:
        problems.append('json: the bytes differ: %r' % table)
    return problems


def main():
    relalg, trace = programs()
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        for payload, shown in PAYLOADS:
            problems += ['%r: %s' % (payload, problem)
                         for problem in check(payload, shown, relalg, trace, folder)]
    return report(problems, '%d payloads' % len(PAYLOADS))


if __name__ == '__main__':
    sys.exit(main())
