"""Runs relalg-trace in every format, and relalg, with what they write going to /dev/full, a device
that is always full: each run must exit with status 2, and relalg-trace must say on standard error
what it could not write and why.

    python3 write_failure_check.py --relalg build/src/relalg --trace build/src/relalg-trace
"""
import os
import subprocess
import sys
import tempfile

from program_check import programs, report

# A clean run with a warning, so that relalg has something to say on standard error.
INPUT = b'select(R, EQ(a, 1))\n\nR(a int, b char(2))\n1, xyz\n2, y\n'
NO_SPACE = os.strerror(28)  # ENOSPC


def main():
    relalg, trace = programs()
    stdout_fails = 'relalg-trace: standard output: cannot write the trace: ' + NO_SPACE
    cases = [
        # arguments, where standard output and error go, what standard error must hold
        ([trace, 'in.txt'], '/dev/full', None, stdout_fails),
        ([trace, '--rows', '5', 'in.txt'], '/dev/full', None, stdout_fails),
        ([trace, '--json', 'in.txt'], '/dev/full', None, stdout_fails),
        ([trace, '--html', '/dev/full', 'in.txt'], os.devnull, None,
         'relalg-trace: /dev/full: cannot write the page: ' + NO_SPACE),
        ([trace, '--help'], '/dev/full', None,
         'relalg-trace: standard output: cannot write the usage text: ' + NO_SPACE),
        ([relalg, 'in.txt', 'out.txt'], os.devnull, '/dev/full', None),
        ([trace, 'in.txt'], os.devnull, '/dev/full', None),
    ]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'in.txt'), 'wb') as f:
            f.write(INPUT)
        for args, stdout, stderr, message in cases:
            with open(stdout, 'wb') as out, open(stderr or os.devnull, 'wb') as err:
                done = subprocess.run(args, cwd=folder, stdout=out,
                                      stderr=err if stderr else subprocess.PIPE)
            said = done.stderr.decode('utf-8', 'replace') if done.stderr else ''
            name = ' '.join(os.path.basename(a) for a in args)
            if done.returncode != 2:
                failures.append('%s: status %d, not 2' % (name, done.returncode))
            if message is not None and message + '\n' not in said:
                failures.append('%s: standard error lacks %r: %r' % (name, message, said))
    return report(failures, '%d cases' % len(cases))


if __name__ == '__main__':
    sys.exit(main())
