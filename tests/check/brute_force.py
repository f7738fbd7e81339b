"""Checks relalg-check against brute force on small generated databases: reference queries and
mutations of them (another comparison, a constant off by one, AND for OR, a dropped NOT, swapped
minus operands, a dropped condition, another attribute in project), and rewrites that keep the
meaning. For every pair, the model of the evaluator compares the two results on every subset of
the database's rows, and relalg-check's verdict must agree:

- when some subset tells the queries apart, the verdict is wrong, and the counterexample has no
  fewer rows than the smallest such subset; called smallest, it has exactly as many;
- a counterexample, written by --out, makes relalg's results of the two queries differ, and
  relalg-trace runs it too;
- a rewrite that keeps the meaning is never wrong;
- an answer whose query fails on some subset is an error, and the database it fails on, written
  by --out, makes the model fail; called smallest, it is as small as the smallest such subset;
- with a key R(a) and a foreign key S(a) references R(a) declared, only subsets that keep them
  count, every counterexample keeps them, and rewrites right only under them are right.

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
# The keyed family: R(a) is a key, S(a) refers to it.
KEYED_HEADERS = ['R(a int, b char(2))', 'S(a int, c int)']
KEY_OPTIONS = ['--key', 'R(a)', '--foreign-key', 'S(a) references R(a)']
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
    # The answer fails on the databases where S has a row: union of 2 and 1 attributes.
    ('union(select(R, LT(a, 2)), S)', []),
]
# Answers to the references above that fail on some databases only.
FAILING = {'union(select(R, LT(a, 2)), S)': ['union(select(R, LT(a, 2)), project(S, b))']}

# References over the keyed tables, each with rewrites right only under the keys.
KEYED_REFERENCES = [
    ('minus(project(S, a), project(R, a))', ['minus(project(S, a), project(S, a))']),
    ('project(select(product(S, rename(R, T(ra, rb))), EQ(a, ra)), a, c)', ['project(S, a, c)']),
    ('project(select(product(R, rename(R, T(a2, b2))), AND(EQ(a, a2), NEQ(b, b2))), a)',
     ['minus(project(R, a), project(R, a))']),
    ('project(select(product(S, rename(R, T(ra, rb))), AND(EQ(a, ra), EQ(rb, x))), c)',
     ['project(select(product(rename(R, T(ra, rb)), S), AND(EQ(rb, x), EQ(ra, a))), c)']),
]

VERDICTS = {}
def database(r):
    """Rows of R and S, 3 to 10 in all, as (table, data line)."""
    rows = set()
    for _ in range(r.randint(3, 10)):
        rows.add((r.randrange(2), '%s, %s' % (r.choice(INTS), r.choice(CHARS))))
    return sorted(rows)


def keyed_database(r):
    """Rows of R with distinct a and rows of S whose a is one of R's, 3 to 10 in all."""
    keys = r.sample(INTS, r.randint(1, len(INTS)))
    rows = {(0, '%s, %s' % (a, r.choice(CHARS))) for a in keys}
    for _ in range(r.randint(2, 6)):
        rows.add((1, '%s, %s' % (r.choice(keys), r.choice(INTS))))
    return sorted(rows)


def keeps_keys(rows):
    """True when R's a is a key and every S(a) is some R's a."""
    r_keys = [line.split(',')[0].strip() for t, line in rows if t == 0]
    s_keys = [line.split(',')[0].strip() for t, line in rows if t == 1]
    return len(set(r_keys)) == len(r_keys) and set(s_keys) <= set(r_keys)


def input_text(query, rows, headers=HEADERS):
    return query + '\n' + ''.join('\n%s\n' % header + ''.join(line + '\n' for t, line in rows if t == i)
                                  for i, header in enumerate(headers))


def model_result(query, rows, headers=HEADERS):
    """(types, rows as a set) of the model's result, or None when the query fails."""
    data = input_text(query, rows, headers).encode()
    output, diagnostics, _ = model.evaluate(data)
    if diagnostics:
        return None
    lines = output.split(b'\r\n')[data.count(b'\n') + 1:-2]
    types = [attribute.split(b' ', 1)[1] for attribute in lines[0].strip(b'()').split(b', ')]
    return types, frozenset(lines[1:])


def smallest(rows, holds, keyed):
    """The fewest rows of `rows` (keeping the keys, when `keyed`) on which `holds`, or None."""
    for size in range(len(rows) + 1):
        for chosen in itertools.combinations(rows, size):
            if (not keyed or keeps_keys(chosen)) and holds(chosen):
                return size
    return None


def smallest_difference(reference, answer, rows, headers, keyed):
    """The fewest rows of `rows` on which the model's results differ, or None."""
    def differ(chosen):
        theirs, ours = model_result(reference, chosen, headers), model_result(answer, chosen, headers)
        return theirs is not None and ours is not None and theirs != ours
    return smallest(rows, differ, keyed)


def smallest_failure(reference, answer, rows, headers, keyed):
    """The fewest rows of `rows` on which the answer fails and the reference runs, or None."""
    return smallest(rows, lambda chosen: model_result(answer, chosen, headers) is None
                    and model_result(reference, chosen, headers) is not None, keyed)


def written_rows(text, headers):
    """The rows of an input file's text, as (table, data line)."""
    rows, table = [], -1
    for line in text.decode().split('\n')[1:]:
        if line in headers:
            table = headers.index(line)
        elif line.strip():
            rows.append((table, line))
    return rows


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


def check_counterexample(options, reference, entry, folder, headers):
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
    if rows != text.count(b'\n') - text.count(b'\n\n') - 1 - len(headers):
        problems.append('"rows" is %d, the file holds otherwise: %r' % (rows, text))
    return problems


def check_failure(reference, answer, entry, rows, folder, headers, keyed):
    """Problems with the verdict error on an answer."""
    path = os.path.join(folder, 'out', 'answer.txt.counterexample.txt')
    if not os.path.exists(path):
        return [] if model_result(answer, [], headers) is None else ['error, but the model runs it']
    with open(path, 'rb') as f:
        failing = written_rows(f.read(), headers)
    problems = []
    if model_result(answer, failing, headers) is None and model_result(reference, failing, headers) is not None:
        pass
    else:
        problems.append('the database it is said to fail on does not make it fail: %r' % failing)
    if keyed and not keeps_keys(failing):
        problems.append('the database it fails on breaks the keys: %r' % failing)
    fewest = smallest_failure(reference, answer, rows, headers, keyed)
    found = entry['counterexample']
    if entry['database'] == 'reference.txt' and found['smallest'] and found['rows'] != fewest:
        problems.append('fails on %d rows, called smallest; the smallest has %s' % (found['rows'], fewest))
    return problems


def check_pair(options, reference, answer, rows, meaning_kept, keyed=False):
    headers = KEYED_HEADERS if keyed else HEADERS
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'reference.txt'), 'w') as f:
            f.write(input_text(reference, rows, headers))
        with open(os.path.join(folder, 'answer.txt'), 'w') as f:
            f.write(answer + '\n')
        done = subprocess.run([options.check, '--json', '--search', '300', '--out', 'out']
                              + (KEY_OPTIONS if keyed else []) + ['reference.txt', 'answer.txt'],
                              cwd=folder, capture_output=True)
        if done.returncode not in (0, 1):
            return ['relalg-check exits with %d: %s' % (done.returncode, done.stderr.decode())]
        entry = json.loads(done.stdout)['answers'][0]
        verdict = entry['verdict']
        VERDICTS[verdict] = VERDICTS.get(verdict, 0) + 1
        if verdict == 'error':
            return check_failure(reference, answer, entry, rows, folder, headers, keyed)
        problems = []
        if smallest_failure(reference, answer, rows, headers, keyed) is not None:
            problems.append('the answer fails on some rows, but the verdict is %s' % verdict)
        fewest = smallest_difference(reference, answer, rows, headers, keyed)
        if meaning_kept and verdict == 'wrong':
            problems.append('a rewrite that keeps the meaning is called wrong')
        if fewest is not None and verdict != 'wrong':
            problems.append('%d rows tell them apart, but the verdict is %s' % (fewest, verdict))
        if verdict == 'wrong':
            problems += check_counterexample(options, reference, entry, folder, headers)
            path = os.path.join(folder, 'out', 'answer.txt.counterexample.txt')
            with open(path, 'rb') as f:
                shown = written_rows(f.read(), headers)
            if keyed and not keeps_keys(shown):
                problems.append('the counterexample breaks the keys: %r' % shown)
            found = entry['counterexample']
            from_given = entry['database'] == 'reference.txt'
            if from_given and fewest is not None and found['rows'] < fewest:
                problems.append('%d rows, but no fewer than %d differ' % (found['rows'], fewest))
            if from_given and found['smallest'] and found['rows'] != fewest:
                problems.append('called smallest with %d rows; the smallest has %d'
                                % (found['rows'], fewest))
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
        keyed = number % 3 == 2
        rows = keyed_database(r) if keyed else database(r)
        family = KEYED_REFERENCES if keyed else REFERENCES
        reference, rewrites = family[number % len(family)]
        answers = [(a, False) for a in mutations(reference, ('a', 'b', 'c', 'd'))]
        answers += [(a, True) for a in rewrites] + [(a, False) for a in FAILING.get(reference, [])]
        for answer, meaning_kept in answers:
            checked += 1
            for problem in check_pair(options, reference, answer, rows, meaning_kept, keyed):
                failures.append('%s / %s on %r: %s' % (reference, answer, rows, problem))
    for failure in failures:
        print(failure)
    print('%d pairs checked (%s), %d failures'
          % (checked, ', '.join('%s %d' % v for v in sorted(VERDICTS.items())), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
