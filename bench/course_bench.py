"""The course benchmark of relalg-check --sheet: a library course of six exercises (selection,
projection, a join, a difference, a division and a self-join) over 60 members, 40 books and 200
loans with their keys, and 42 students, each answering every exercise rightly about half the
time and otherwise with a mutation of the reference. Reports the time of grading the whole
course in one run (wall and CPU seconds), and per answer, each graded alone: the median and the
largest time, and the share of the wrong answers whose counterexample is proven smallest.

    python3 bench/course_bench.py --check build-bench/relalg-check
"""
import argparse
import json
import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'check'))
from mutations import mutations  # noqa: E402

STUDENTS = 42
CITIES = ['Bergen', 'Oslo', 'Tromso', 'Trondheim', 'Stavanger']
NAMES = ['Anna', 'Bjorn', 'Cecilie', 'Dag', 'Eva', 'Frode', 'Gro', 'Hans', 'Ingrid', 'Jon']
# The exercises: a reference query and the attributes a mutation may put in its project.
EXERCISES = [
    ('project(select(Member, EQ(city, Bergen)), name)', ['mid', 'city']),
    ('project(select(Book, LT(year, 1900)), title)', ['isbn', 'year']),
    ('project(select(product(Member, select(product(rename(Loan, L(lmid, lisbn)), Book), '
     'EQ(lisbn, isbn))), AND(EQ(mid, lmid), LT(year, 1900))), name)', ['mid', 'title']),
    ('minus(project(Member, mid), project(Loan, mid))', []),
    ('minus(project(Loan, mid), project(minus(product(project(Loan, mid), project(Book, isbn)), '
     'Loan), mid))', []),
    ('project(select(product(Member, rename(Member, M(mid2, name2, city2))), AND(EQ(city, city2), '
     'LT(mid, mid2))), name, name2)', ['mid', 'city']),
]


def sheet(r):
    lines = ['database library', 'Member(mid int, name char(20), city char(20))']
    lines += ['%d, %s %d, %s' % (m, r.choice(NAMES), m, r.choice(CITIES)) for m in range(1, 61)]
    lines += ['', 'Book(isbn int, title char(30), year int)']
    lines += ['%d, Title %d, %d' % (b, b, r.randint(1850, 2020)) for b in range(100, 140)]
    lines += ['', 'Loan(mid int, isbn int)']
    loans = set()
    while len(loans) < 200:
        loans.add((r.randint(1, 60), r.randint(100, 139)))
    lines += ['%d, %d' % loan for loan in sorted(loans)]
    lines += ['', 'key Member(mid)', 'key Book(isbn)', 'key Loan(mid, isbn)',
              'foreign key Loan(mid) references Member(mid)',
              'foreign key Loan(isbn) references Book(isbn)', '']
    for number, (query, _) in enumerate(EXERCISES, 1):
        lines += ['exercise e%d' % number, 'query ' + query, '']
    return '\n'.join(lines)


def cpu_of_children():
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return used.ru_utime + used.ru_stime


def timed(args, folder):
    started, cpu = time.monotonic(), cpu_of_children()
    done = subprocess.run(args, cwd=folder, capture_output=True, check=False)
    if done.returncode not in (0, 1):
        raise RuntimeError('relalg-check failed: %s' % done.stderr.decode())
    return done.stdout, time.monotonic() - started, cpu_of_children() - cpu


def write_answers(r, folder):
    """The answers folder; returns the (exercise, file) of every answer."""
    answers = []
    for student in range(1, STUDENTS + 1):
        os.makedirs(os.path.join(folder, 'answers', 's%02d' % student))
        for number, (query, attributes) in enumerate(EXERCISES, 1):
            wrong = [m for m in mutations(query, attributes) if m != query]
            answer = query if r.random() < 0.5 or not wrong else r.choice(wrong)
            path = os.path.join('answers', 's%02d' % student, 'e%d.txt' % number)
            with open(os.path.join(folder, path), 'w') as f:
                f.write(answer + '\n')
            answers.append((number, path))
    return answers


def report(check):
    r = random.Random(29)
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'library.sheet'), 'w') as f:
            f.write(sheet(r))
        answers = write_answers(r, folder)
        table, wall, cpu = timed([check, '--sheet', 'library.sheet', '--out', 'graded', 'answers'],
                                 folder)
        verdicts = {}
        for line in table.decode().split('\n')[1:]:
            for cell in line.split()[1:-2]:
                verdicts[cell] = verdicts.get(cell, 0) + 1
        for number, (query, _) in enumerate(EXERCISES, 1):
            with open(os.path.join(folder, 'e%d.txt' % number), 'w') as f:
                f.write(query + '\n\n' + sheet_tables(folder))
        walls, proven, wrong = [], 0, 0
        for number, path in answers:
            out, alone, _ = timed([check, '--json', '--key', 'Member(mid)', '--key', 'Book(isbn)',
                                   '--foreign-key', 'Loan(mid) references Member(mid)',
                                   '--foreign-key', 'Loan(isbn) references Book(isbn)',
                                   'e%d.txt' % number, path], folder)
            walls.append(alone)
            entry = json.loads(out)['answers'][0]
            if entry['verdict'] == 'wrong' and entry['counterexample']:
                wrong += 1
                proven += 1 if entry['counterexample']['smallest'] else 0
    print('%d students x %d exercises over 60 members, 40 books, 200 loans: %s'
          % (STUDENTS, len(EXERCISES), ', '.join('%s %d' % v for v in sorted(verdicts.items()))))
    print('the whole course in one run: %.1f s wall, %.1f s CPU (at most 60 s wanted)' % (wall, cpu))
    print('each answer alone: median %.3f s, largest %.3f s wall; wrong with a counterexample: %d, '
          'proven smallest: %d (%.0f%%)' % (statistics.median(walls), max(walls), wrong, proven,
                                            100.0 * proven / max(wrong, 1)))


def sheet_tables(folder):
    """The tables of the sheet as an input file's lines after the query."""
    with open(os.path.join(folder, 'library.sheet')) as f:
        text = f.read()
    return text[text.index('\n') + 1:text.index('\nkey ')] + '\n'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--check', required=True)
    options = parser.parse_args()
    report(os.path.abspath(options.check))


if __name__ == '__main__':
    main()
