"""Runs relalg on large inputs with RELALG_THREADS=1 and, many times, with RELALG_THREADS=2: the
output file, standard error and the exit status must be the same bytes every time. The inputs
hold rows repeated within a batch of lines and across batches, values stored otherwise than
written ("007", "x"), lines with too many values, and several tables, so that every path of the
shared duplicate test and of the printing is taken.

    python3 thread_check.py --relalg build/relalg
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile

from program_check import report

QUERIES = ['union(R, S)', 'minus(R, S)', 'project(R, b)', 'union(T, project(R, a))',
           'select(S, GT(a, 100))', 'project(U, d, a)', 'union(project(U, c, a, d), U)']
RUNS_WITH_TWO = 5


def tables(rng, rows):
    """R and S, rows (a int, b char(6)) each from a small domain, so that many repeat, R's with
    a few lines of too many values; T, whose second half of lines holds values stored otherwise
    than written; U, with two char attributes around an int, whose second half holds values
    longer than their width."""
    def row(rng):
        return '%d, n%d' % (rng.randrange(rows // 8), rng.randrange(12))

    def faulty_row(rng):
        return row(rng) + ', z' if rng.randrange(400) == 0 else row(rng)
    lines = ['', 'R(a int, b char(6))'] + [faulty_row(rng) for _ in range(rows)]
    lines += ['', 'S(a int, b char(6))'] + [row(rng) for _ in range(rows)]
    lines += ['', 'T(a int)'] + ['%d' % rng.randrange(rows // 4) for _ in range(rows // 2)]
    odd = ['007', '+5', ' 12 ', '9, 9', '99999999999', 'x']
    lines += [rng.choice(odd) if rng.randrange(50) == 0 else '%d' % rng.randrange(rows // 4)
              for _ in range(rows // 2)]
    lines += ['', 'U(c char(4), a int, d char(3))']
    for i in range(rows):
        d = 'long' if i > rows // 2 and rng.randrange(500) == 0 else 'x%d' % rng.randrange(30)
        lines.append('w%d, %d, %s' % (rng.randrange(20), rng.randrange(rows // 16), d))
    return '\n'.join(lines) + '\n'


def run(relalg, folder, threads):
    env = dict(os.environ, RELALG_THREADS=str(threads))
    output = os.path.join(folder, 'out.txt')
    done = subprocess.run([relalg, os.path.join(folder, 'in.txt'), output], env=env,
                          stderr=subprocess.PIPE)
    with open(output, 'rb') as f:
        return done.returncode, done.stderr, f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--relalg', required=True)
    parser.add_argument('--rows', type=int, default=30000)
    options = parser.parse_args()
    relalg = os.path.abspath(options.relalg)
    body = tables(random.Random(7), options.rows)
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        for query in QUERIES:
            with open(os.path.join(folder, 'in.txt'), 'w') as f:
                f.write(query + '\n' + body)
            one = run(relalg, folder, 1)
            if one[0] != 0:
                problems.append('%s: status %d with one thread' % (query, one[0]))
            for attempt in range(RUNS_WITH_TWO):
                two = run(relalg, folder, 2)
                if two != one:
                    what = [name for name, a, b in zip(('status', 'standard error', 'output'),
                                                       one, two) if a != b]
                    problems.append('%s: run %d with two threads differs in %s'
                                    % (query, attempt + 1, ', '.join(what)))
                    break
    return report(problems, '%d queries, %d runs each with two threads'
                  % (len(QUERIES), RUNS_WITH_TWO))


if __name__ == '__main__':
    sys.exit(main())
