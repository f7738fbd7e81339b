"""Runs relalg and the literal model on generated inputs and reports every difference in the
output file, the exit status or the diagnostics.

    python3 differential.py --relalg build/relalg --cases 1000 --seed 1
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model  # noqa: E402
from terminal import terminal_line  # noqa: E402

TABLE_NAMES = ['R', 'S', 'T', 'R', '', '007', '1', 'Syntax error :D', 'R ', 'U']
ATTRIBUTES = ['a', 'b', 'c', 'a', 'd']
TYPES = ['int', 'int', 'char(3)', 'char(5)', 'char(0)', 'char()', 'char(-1)', 'char(010)', 'INT',
         'char', 'varchar(2)', 'char (4)', 'unsigned int', 'char(99999999999)']
VALUES = ['1', '2', '7', '007', '+7', '-0', '-3', 'x', 'y', 'abc', 'abcdef', '', '12abc',
          '2147483648', '99999999999', '\t5', 'a', 'b', 'c']
WARNING = re.compile(rb'^relalg: input\.txt(:\d+){0,2}: warning: ')
FUNCTIONS = ['union', 'minus', 'product', 'project', 'rename', 'select']
COMPARISONS = ['EQ', 'NEQ', 'LT', 'LTE', 'GT', 'GTE']


class Generator:
    def __init__(self, rng):
        self.r = rng

    def chance(self, p):
        return self.r.random() < p

    def space(self):
        return self.r.choice(['', ' ', ' ', '  '])

    def table(self, schema, size):
        name = self.r.choice(TABLE_NAMES)
        count = len(schema) if schema else self.r.randint(1, 3)
        attributes = list(schema) if schema else [self.r.choice(ATTRIBUTES) + " " + self.r.choice(TYPES) for _ in range(count)]
        if self.chance(0.01):
            attributes[-1] = self.r.choice(ATTRIBUTES)
        header = name + '(' + (',' + self.space()).join(attributes) + ')'
        if self.chance(0.1):
            header += ' '
        if self.chance(0.005):
            header = name + '()'
        rows = []
        for _ in range(size):
            n = count + (1 if self.chance(0.1) else 0) - (1 if self.chance(0.005) else 0)
            row = (',' + self.space()).join(self.space() + self.r.choice(VALUES) for _ in range(max(n, 1)))
            if row.startswith(',') and self.chance(0.8):
                row = ' ' + row  # a comma in column 1 belongs to the first value
            rows.append(row if row else ' ')
        return [header] + rows

    def reference(self, tables):
        roll = self.r.random()
        if roll < 0.6:
            return self.r.choice(tables)
        if roll < 0.9:
            return str(self.r.randint(0, len(tables) + 1))
        return self.r.choice(['007', '', 'Nope', ' ', 'Syntax error :D'])

    def params(self, params):
        text = (',' + self.space()).join(self.space() + p + self.space() for p in params)
        if self.chance(0.05):
            text += ', ' + self.r.choice(['x', '', 'union(Q, Q)'])
        return text

    def call(self, name, params):
        if self.chance(0.02):
            name = self.r.choice([name.capitalize(), name + ' ', name.upper()])
        text = name + '(' + self.params(params) + ')'
        if self.chance(0.03):
            text += self.r.choice([' junk', 'x)', '('])
        return text

    def query(self, tables, depth):
        if depth <= 0 or self.chance(0.25):
            return self.reference(tables)
        f = self.r.choice(FUNCTIONS)
        if f in ('union', 'minus', 'product'):
            return self.call(f, [self.query(tables, depth - 1), self.query(tables, depth - 1)])
        if f == 'project':
            names = [self.r.choice(ATTRIBUTES) for _ in range(self.r.randint(0 if self.chance(0.05) else 1, 3))]
            if self.chance(0.05):
                names.insert(1, '')
            return self.call(f, [self.query(tables, depth - 1)] + names)
        if f == 'rename':
            names = [self.r.choice(['x', 'y', 'a', 'b', 'x']) for _ in range(self.r.randint(1, 3))]
            target = self.r.choice(['T', 'R', 'N ', 'V']) + '(' + self.params(names) + ')'
            if self.chance(0.03):
                target = 'T'
            return self.call(f, [self.query(tables, depth - 1), target])
        return self.call(f, [self.query(tables, depth - 1), self.condition(tables, depth - 1)])

    def operand(self):
        return self.r.choice(ATTRIBUTES + VALUES[:12] + ['5', '0'])

    def condition(self, tables, depth):
        roll = self.r.random()
        if depth <= 0 or roll < 0.5:
            if self.chance(0.04):
                return self.reference(tables)
            params = [self.operand(), self.operand()]
            if self.chance(0.05):
                params = params[:self.r.randint(0, 1)]
            return self.call(self.r.choice(COMPARISONS), params)
        keyword = self.r.choice(['AND', 'OR', 'NOT'])
        count = 1 if keyword == 'NOT' else 2
        return self.call(keyword, [self.condition(tables, depth - 1) for _ in range(count)])

    def size(self, small_only):
        """Mostly a few rows; sometimes more than a batch of rows; rarely more than a batch of
        data lines."""
        roll = self.r.random()
        if small_only or roll < 0.9:
            return self.r.randint(0, 6)
        return self.r.randint(50, 300) if roll < 0.99 else self.r.randint(4100, 4300)

    def input(self):
        count = self.r.randint(1, 4)
        names = [self.r.choice(TABLE_NAMES) for _ in range(count)]
        query = self.query(names, self.r.randint(0, 4))
        # Tables of one schema take the paths that move rows as stored values.
        schema = None
        if self.chance(0.5):
            schema = [self.r.choice(ATTRIBUTES) + ' ' + self.r.choice(TYPES)
                      for _ in range(self.r.randint(1, 3))]
        tables = [self.table(schema, self.size('product' in query)) for _ in range(count)]
        for table, name in zip(tables, names):
            table[0] = name + table[0][table[0].find('('):]
        if self.chance(0.03):
            query = query[:-1]
        lines = [query]
        for t in tables:
            lines += [''] * self.r.choice([1, 1, 1, 2])
            lines += t
        if self.chance(0.02):
            lines.insert(1, 'stray')
        end = self.r.choice(['\n', '\r\n'])
        text = end.join(lines) + end * self.r.choice([0, 1, 1, 2, 3])
        if self.chance(0.25):
            text = self.mutate(text)
        return text.encode('latin-1')

    def mutate(self, text):
        """One to three edits at random places: a byte of the syntax inserted, or a byte dropped."""
        for _ in range(self.r.randint(1, 3)):
            at = self.r.randint(0, len(text))
            if self.chance(0.7):
                # UTF-8 'é', an invalid byte and a tab move the columns counted in characters.
                insert = self.r.choice(['(', ')', ',', ' ', '\n', '\r', '\r\n', '0', 'a', '\xc3\xa9',
                                        '\xff', '\t'])
                text = text[:at] + insert + text[at:]
            else:
                text = text[:at] + text[at + 1:]
        return text


def check(relalg, data, folder):
    path = os.path.join(folder, 'input.txt')
    with open(path, 'wb') as f:
        f.write(data)
    out = os.path.join(folder, 'output.txt')
    if os.path.exists(out):
        os.remove(out)
    done = subprocess.run([relalg, 'input.txt', 'output.txt'], cwd=folder, capture_output=True)
    with open(out, 'rb') as f:
        output = f.read()
    expected, diagnostics = model.run(data)
    # Warnings are this program's own: the model has none, and they never change the output.
    reported = [l for l in done.stderr.split(b'\n')
                if l.startswith(b'relalg: ') and not WARNING.match(l)]
    # Standard error shows the input's controls escaped and the explanation first; the output file
    # keeps them as the model writes them.
    shown = [terminal_line(line) for line in diagnostics]
    # A message may go on with a hint ("; did you mean ...") that the model does not give.
    for model_line, line in zip(diagnostics, list(reported)):
        if line.startswith(terminal_line(model_line) + b'; '):
            at = output.find(model_line + b'; ')
            output = output[:at] + model_line + output[output.find(b'\r\n', at):]
            reported[reported.index(line)] = terminal_line(model_line)
    problems = []
    if output != expected:
        problems.append('output differs:\n  model:  %r\n  relalg: %r' % (expected[-400:], output[-400:]))
    if done.returncode != (2 if diagnostics else 0):
        problems.append('exit status %d' % done.returncode)
    if reported != shown:
        problems.append('diagnostics differ:\n  model:  %r\n  relalg: %r' % (shown, reported))
    return problems


def run_cases(check, cases, seed, limit=10):
    """Runs check(data) on `cases` generated inputs; prints the problems of each input that has
    some, up to `limit` inputs; returns the number of failed inputs."""
    failures = 0
    for number in range(cases):
        data = Generator(random.Random(seed * 1000003 + number)).input()
        problems = check(data)
        if problems:
            failures += 1
            print('case %d (seed %d): input %r' % (number, seed, data))
            for problem in problems:
                print('  ' + problem[:2000])
            if failures >= limit:
                break
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--relalg', required=True)
    parser.add_argument('--cases', type=int, default=500)
    parser.add_argument('--seed', type=int, default=1)
    options = parser.parse_args()
    sys.setrecursionlimit(100000)
    relalg = os.path.abspath(options.relalg)
    with tempfile.TemporaryDirectory() as folder:
        failures = run_cases(lambda data: check(relalg, data, folder), options.cases, options.seed)
    print('%d of %d cases differ' % (failures, options.cases))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
