"""Checks relalg-check against brute force on small generated databases: reference queries and
mutations of them (another comparison, a constant off by one, AND for OR, a dropped NOT, swapped
minus operands, a dropped condition, another attribute in project), and rewrites that keep the
meaning. For every pair, the model of the evaluator compares the two results on every subset of
the database's rows, and relalg-check's verdict must agree:

- when some subset tells the queries apart, the verdict is wrong, and the counterexample has no
  fewer rows than the smallest such subset; called smallest, it has exactly as many;
- a counterexample, written by --out, makes relalg's results of the two queries differ, and
  relalg-trace runs it too;
- a rewrite that keeps the meaning is never wrong.

    python3 brute_force.py --check build/relalg-check --relalg build/relalg \
        --trace build/relalg-trace --seed 1 --databases 12
"""
import argparse
import itertools
import json
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'model'))
sys.path.insert(0, HERE)
import model  # noqa: E402
from mutations import mutations  # noqa: E402

HEADERS = ['R(a int, b char(2))', 'S(a int, b char(2))']
INTS = ['0', '1', '2', '3']
CHARS = ['x', 'y', '7', '07']

# Reference queries, each with rewrites that keep its meaning.
REFERENCES = [
    ('select(R, AND(GT(a, 1), NEQ(b, x)))',
     ['select(R, AND(NEQ(b, x), GT(a, 1)))', 'select(select(R, GT(a, 1)), NEQ(b, x))']),
    ('minus(R, S)', ['minus(R, select(S, OR(EQ(a, a), NEQ(a, a))))']),
    ('project(select(R, OR(EQ(a, 2), EQ(b, y))), b)', ['project(select(R, OR(EQ(b, y), EQ(a, 2))), b)']),
    ('project(select(R, EQ(b, y)), b)', ['select(project(R, b), EQ(b, y))']),
    ('project(select(product(R, rename(S, T(c, d))), AND(EQ(a, c), LT(c, 3))), b, d)',
     ['project(select(select(product(R, rename(S, T(c, d))), LT(c, 3)), EQ(a, c)), b, d)']),
    ('union(select(R, LT(a, 2)), S)', ['union(S, select(R, LT(a, 2)))']),
    ('select(R, NOT(EQ(b, 7)))', ['minus(R, select(R, EQ(b, 7)))']),
    ('minus(project(R, a), project(select(S, GTE(a, 1)), a))',
     ['minus(project(R, a), select(project(S, a), GTE(a, 1)))']),
    ('select(R, NOT(LTE(a, 1)))', ['select(R, GT(a, 1))']),
]

VERDICTS = {}
def database(r):
    """Rows of R and S, 3 to 10 in all, as (table, data line)."""
    rows = set()
    for _ in range(r.randint(3, 10)):
        rows.add((r.randrange(2), '%s, %s' % (r.choice(INTS), r.choice(CHARS))))
    return sorted(rows)


def input_text(query, rows):
    return query + '\n' + ''.join('\n%s\n' % header + ''.join(line + '\n' for t, line in rows if t == i)
                                  for i, header in enumerate(HEADERS))


def model_result(query, rows):
    """(types, rows as a set) of the model's result, or None when the query fails."""
    data = input_text(query, rows).encode()
    output, diagnostics, _ = model.evaluate(data)
    if diagnostics:
        return None
    lines = output.split(b'\r\n')[data.count(b'\n') + 1:-2]
    types = [attribute.split(b' ', 1)[1] for attribute in lines[0].strip(b'()').split(b', ')]
    return types, frozenset(lines[1:])


def smallest_difference(reference, answer, rows):
    """The fewest rows of `rows` on which the model's results differ, or None."""
    for size in range(len(rows) + 1):
        for chosen in itertools.combinations(rows, size):
            theirs, ours = model_result(reference, chosen), model_result(answer, chosen)
            if theirs is not None and ours is not None and theirs != ours:
                return size
    return None


def relalg_rows(relalg, path, folder):
    """The result lines of relalg's run on `path` as a set, with the header; None on failure."""
    done = subprocess.run([relalg, path, 'out.txt'], cwd=folder, capture_output=True)
    if done.returncode != 0:
        return None
    with open(path, 'rb') as f:
        echoed = f.read().count(b'\n') + 1
    with open(os.path.join(folder, 'out.txt'), 'rb') as f:
        lines = f.read().split(b'\r\n')[echoed:-2]
    return lines[0], frozenset(lines[1:])


def check_counterexample(options, reference, entry, folder):
    """Problems with the counterexample file of a wrong answer."""
    path = os.path.join(folder, 'out', 'answer.txt.counterexample.txt')
    with open(path, 'rb') as f:
        text = f.read()
    problems = []
    ours = relalg_rows(options.relalg, path, folder)
    swapped = os.path.join(folder, 'reference_on_it.txt')
    with open(swapped, 'wb') as f:
        f.write(reference.encode() + text[text.index(b'\n'):])
    theirs = relalg_rows(options.relalg, swapped, folder)
    if ours is None or theirs is None or ours == theirs:
        problems.append('the counterexample does not tell the queries apart: %r' % text)
    elif [h.split(b' ', 1)[-1] for h in ours[0].split(b', ')] == \
            [h.split(b' ', 1)[-1] for h in theirs[0].split(b', ')] and ours[1] == theirs[1]:
        problems.append('the counterexample gives the same rows and types: %r' % text)
    if subprocess.run([options.trace, '--json', path], capture_output=True).returncode != 0:
        problems.append('relalg-trace cannot run the counterexample')
    rows = entry['counterexample']['rows']
    if rows != text.count(b'\n') - text.count(b'\n\n') - 1 - len(HEADERS):
        problems.append('"rows" is %d, the file holds otherwise: %r' % (rows, text))
    return problems


def check_pair(options, reference, answer, rows, meaning_kept):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'reference.txt'), 'w') as f:
            f.write(input_text(reference, rows))
        with open(os.path.join(folder, 'answer.txt'), 'w') as f:
            f.write(answer + '\n')
        done = subprocess.run([options.check, '--json', '--search', '0.3', '--out', 'out',
                               'reference.txt', 'answer.txt'], cwd=folder, capture_output=True)
        if done.returncode not in (0, 1):
            return ['relalg-check exits with %d: %s' % (done.returncode, done.stderr.decode())]
        entry = json.loads(done.stdout)['answers'][0]
        verdict = entry['verdict']
        VERDICTS[verdict] = VERDICTS.get(verdict, 0) + 1
        if verdict == 'error':
            return [] if model_result(answer, rows) is None else ['error, but the model runs it']
        problems = []
        smallest = smallest_difference(reference, answer, rows)
        if meaning_kept and verdict == 'wrong':
            problems.append('a rewrite that keeps the meaning is called wrong')
        if smallest is not None and verdict != 'wrong':
            problems.append('%d rows tell them apart, but the verdict is %s' % (smallest, verdict))
        if verdict == 'wrong':
            problems += check_counterexample(options, reference, entry, folder)
            found = entry['counterexample']
            from_given = entry['database'] == 'reference.txt'
            if from_given and smallest is not None and found['rows'] < smallest:
                problems.append('%d rows, but no fewer than %d differ' % (found['rows'], smallest))
            if from_given and found['smallest'] and found['rows'] != smallest:
                problems.append('called smallest with %d rows; the smallest has %d'
                                % (found['rows'], smallest))
            if found['lower_bound'] > found['rows'] or (found['smallest'] and found['lower_bound'] != found['rows']):
                problems.append('lower bound %d for %d rows' % (found['lower_bound'], found['rows']))
        return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--check', required=True)
    parser.add_argument('--relalg', required=True)
    parser.add_argument('--trace', required=True)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--databases', type=int, default=12)
    options = parser.parse_args()
    for name in ('check', 'relalg', 'trace'):
        setattr(options, name, os.path.abspath(getattr(options, name)))
    r = random.Random(options.seed)
    failures, checked, verdicts = [], 0, {}
    for number in range(options.databases):
        rows = database(r)
        reference, rewrites = REFERENCES[number % len(REFERENCES)]
        answers = [(a, False) for a in mutations(reference, ('a', 'b', 'd'))] + [(a, True) for a in rewrites]
        for answer, meaning_kept in answers:
            checked += 1
            for problem in check_pair(options, reference, answer, rows, meaning_kept):
                failures.append('%s / %s on %r: %s' % (reference, answer, rows, problem))
    for failure in failures:
        print(failure)
    print('%d pairs checked (%s), %d failures'
          % (checked, ', '.join('%s %d' % v for v in sorted(VERDICTS.items())), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
