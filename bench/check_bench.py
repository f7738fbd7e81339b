"""The relalg-check benchmark: wrong answers made by mutating course queries over a course-sized
database (1,000 students, 1,000 enrolments, 60 courses), graded by relalg-check. Reports how
many answers come out wrong, the share whose counterexample is proven smallest, the median and
largest counterexample sizes, the time per wrong answer (one process each), the time of grading
every answer of every reference in one process per reference, and of 200 answers to the join
query in one process. Times are wall and CPU seconds (the CPU time of the child processes, which
a busy machine does not inflate).

    python3 bench/check_bench.py --check build-bench/relalg-check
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

CITIES = ['Budapest', 'Szeged', 'Pecs', 'Gyor', 'Debrecen', 'Eger', 'Miskolc']
# Reference queries, each with the attributes a mutation may put in its project.
REFERENCES = [
    ('project(select(Students, AND(GTE(year, 2020), NEQ(city, Budapest))), name, city)',
     ['id', 'year']),
    ('project(select(product(Students, Enrolled), AND(EQ(id, sid), GTE(grade, 4))), name, cid)',
     ['city', 'sid']),
    ('minus(project(Students, id), project(Enrolled, sid))', ['year', 'grade']),
    ('project(select(Enrolled, OR(EQ(grade, 5), EQ(cid, C07))), sid)', ['grade', 'cid']),
    ('project(select(product(Enrolled, Courses), AND(EQ(cid, code), GT(credits, 4))), sid, title)',
     ['code', 'cid']),
    ('select(Students, NOT(EQ(city, Szeged)))', []),
    ('union(project(select(Students, LT(year, 2018)), id), '
     'project(select(Enrolled, EQ(grade, 1)), sid))', ['year', 'grade']),
    ('project(select(product(Students, Enrolled), AND(EQ(id, sid), EQ(city, Pecs))), name)',
     ['city', 'cid']),
    ('minus(project(select(Enrolled, GTE(grade, 2)), sid), '
     'project(select(Enrolled, LT(grade, 2)), sid))', ['grade']),
    ('project(select(Courses, AND(LTE(credits, 3), NOT(EQ(title, Logic)))), code)', ['title']),
    ('minus(project(Students, id), project(select(product(Enrolled, Courses), '
     'AND(EQ(cid, code), GT(credits, 4))), sid))', ['cid']),
]


def database(r):
    lines = ['', 'Students(id int, name char(20), city char(20), year int)']
    lines += ['%d, Student%d, %s, %d' % (i, i, r.choice(CITIES), r.randint(2014, 2024))
              for i in range(1, 1001)]
    lines += ['', 'Courses(code char(6), title char(30), credits int)']
    titles = ['Logic', 'Databases', 'Algebra', 'Analysis', 'Networks', 'Compilers']
    lines += ['C%02d, %s %d, %d' % (c, r.choice(titles), c, r.randint(1, 6)) for c in range(1, 61)]
    lines += ['', 'Enrolled(sid int, cid char(6), grade int)']
    enrolled = set()
    while len(enrolled) < 1000:
        enrolled.add((r.randint(1, 1000), 'C%02d' % r.randint(1, 60), r.randint(1, 5)))
    lines += ['%d, %s, %d' % row for row in sorted(enrolled)]
    return '\n'.join(lines) + '\n'


def cpu_of_children():
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return used.ru_utime + used.ru_stime


def grade(check, folder, reference_file, answer_files):
    """relalg-check's JSON answers, and the wall and CPU time of one run."""
    started, cpu = time.monotonic(), cpu_of_children()
    done = subprocess.run([check, '--json', reference_file] + answer_files, cwd=folder,
                          capture_output=True, check=False)
    elapsed = (time.monotonic() - started, cpu_of_children() - cpu)
    if done.returncode not in (0, 1):
        raise RuntimeError('relalg-check failed: %s' % done.stderr.decode())
    return json.loads(done.stdout)['answers'], elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--check', required=True)
    options = parser.parse_args()
    report(os.path.abspath(options.check))


def report(check):
    r = random.Random(20)
    tables = database(r)
    wrong, batch_time, batch_answers, verdicts = [], [0.0, 0.0], 0, {}
    with tempfile.TemporaryDirectory() as folder:
        for number, (reference, attributes) in enumerate(REFERENCES):
            reference_file = 'reference%d.txt' % number
            with open(os.path.join(folder, reference_file), 'w') as f:
                f.write(reference + '\n' + tables)
            answer_files = []
            for i, answer in enumerate(mutations(reference, attributes)):
                answer_files.append('answer%d_%d.txt' % (number, i))
                with open(os.path.join(folder, answer_files[-1]), 'w') as f:
                    f.write(answer + '\n')
            answers, elapsed = grade(check, folder, reference_file, answer_files)
            if number == 1:
                answers_of_join = answers
            batch_time = [batch_time[0] + elapsed[0], batch_time[1] + elapsed[1]]
            batch_answers += len(answers)
            for entry in answers:
                verdicts[entry['verdict']] = verdicts.get(entry['verdict'], 0) + 1
                if entry['verdict'] == 'wrong' and entry['counterexample']:
                    _, alone = grade(check, folder, reference_file, [entry['file']])
                    wrong.append((entry['counterexample'], alone))
        many = [entry['file'] for entry in answers_of_join if entry['verdict'] == 'wrong']
        many = (many * (200 // len(many) + 1))[:200]
        _, many_time = grade(check, folder, 'reference1.txt', many)
    sizes = [found['rows'] for found, _ in wrong]
    walls = [alone[0] for _, alone in wrong]
    cpus = [alone[1] for _, alone in wrong]
    proven = sum(1 for found, _ in wrong if found['smallest'])
    print('%d answers from %d references over 1,000 students, 1,000 enrolments, 60 courses: %s'
          % (batch_answers, len(REFERENCES),
             ', '.join('%s %d' % item for item in sorted(verdicts.items()))))
    if not wrong:
        return
    print('wrong with a counterexample: %d; smallest proven: %d (%.0f%%); rows: median %g, largest %d'
          % (len(wrong), proven, 100.0 * proven / len(wrong), statistics.median(sizes), max(sizes)))
    print('one process per wrong answer: median %.3f s wall, %.3f s CPU; largest %.3f s wall, '
          '%.3f s CPU' % (statistics.median(walls), statistics.median(cpus), max(walls), max(cpus)))
    print('every answer, one process per reference: %.1f s wall, %.1f s CPU for %d answers; '
          '200 wrong answers to the join query in one process: %.1f s wall, %.1f s CPU'
          % (batch_time[0], batch_time[1], batch_answers, many_time[0], many_time[1]))


if __name__ == '__main__':
    main()
