"""Checks relalg-trace --json on generated inputs: its tables must be, one for one, the tables
that the literal model of the evaluator registers (names, attributes and rows), and its result
table's rows must be those in relalg's output file.

    python3 trace_check.py --relalg build/relalg --trace build/relalg-trace --cases 300 --seed 1
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, 'model'))
import model  # noqa: E402
from differential import run_cases  # noqa: E402


def text(value):
    """A value as the trace writes it: bytes that are not UTF-8 become U+FFFD."""
    return value.decode('utf-8', 'replace')


def model_tables(tables):
    return [{'name': text(t.name),
             'attributes': [{'name': text(n), 'type': 'int' if y == model.INT else 'char(%s)' % text(y)}
                            for n, y in zip(t.attrnames, t.attrtypes)],
             'rows': [[text(v) for v in t.getline(r)[:len(t.attrnames)]] for r in range(t.rows())]}
            for t in tables]


def traced_tables(document):
    return [{'name': t['name'], 'attributes': t['attributes'], 'rows': t['rows']}
            for t in document['tables']]


def check(relalg, trace, data, folder):
    with open(os.path.join(folder, 'input.txt'), 'wb') as f:
        f.write(data)
    done = subprocess.run([trace, '--json', 'input.txt'], cwd=folder, capture_output=True)
    document = json.loads(done.stdout.decode('utf-8'))
    output, diagnostics, tables = model.evaluate(data)
    problems = []
    expected = model_tables(tables)
    if traced_tables(document) != expected:
        problems.append('tables differ:\n  model: %r\n  trace: %r' % (expected, traced_tables(document)))
    if [t['index'] for t in document['tables']] != list(range(len(document['tables']))):
        problems.append('indices are not 0, 1, 2, ...')
    subprocess.run([relalg, 'input.txt', 'output.txt'], cwd=folder, capture_output=True)
    with open(os.path.join(folder, 'output.txt'), 'rb') as f:
        written = f.read().split(b'\r\n')
    if (document['result'] is None) != bool(diagnostics):
        problems.append('result %r, model diagnostics %r' % (document['result'], diagnostics))
    elif document['result'] is not None:
        # The output file ends with the result's rows, then two line ends.
        result = document['tables'][document['result']]
        count = len(result['rows'])
        rows = [text(line) for line in written[len(written) - 2 - count:len(written) - 2]]
        printed = [','.join(row) for row in result['rows']]
        header = result['name'] + '(' + ', '.join(
            a['name'] + ' ' + a['type'] for a in result['attributes']) + ')'
        if text(written[len(written) - 3 - count]) != header:
            problems.append('result header differs: trace %r' % header)
        if printed != rows:
            problems.append('result rows differ: trace %r, relalg %r' % (printed, rows))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--relalg', required=True)
    parser.add_argument('--trace', required=True)
    parser.add_argument('--cases', type=int, default=300)
    parser.add_argument('--seed', type=int, default=1)
    options = parser.parse_args()
    sys.setrecursionlimit(100000)
    relalg, trace = os.path.abspath(options.relalg), os.path.abspath(options.trace)
    with tempfile.TemporaryDirectory() as folder:
        failures = run_cases(lambda data: check(relalg, trace, data, folder), options.cases,
                             options.seed, limit=5)
    print('%d passed, %d failed' % (options.cases - failures, failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
