"""Checks relalg-trace --json on generated inputs: its tables must be, one for one, the tables
that the literal model of the evaluator registers (names, attributes and rows, byte for byte), and
its result table's rows must be those in relalg's output file.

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


def raw(value):
    """A text of the trace as the bytes it stands for: a string, or, for bytes that are not UTF-8,
    {"text": the string with U+FFFD in their place, "bytes": the bytes in hex}."""
    if isinstance(value, str):
        return value.encode('utf-8')
    data = bytes.fromhex(value['bytes'])
    assert value['text'] == data.decode('utf-8', 'replace'), value
    assert value['text'] != data.decode('utf-8', 'surrogateescape'), value
    return data


def model_tables(tables):
    return [{'name': t.name,
             'attributes': [(n, b'int' if y == model.INT else b'char(%s)' % y)
                            for n, y in zip(t.attrnames, t.attrtypes)],
             'rows': [list(t.getline(r)[:len(t.attrnames)]) for r in range(t.rows())]}
            for t in tables]


def attributes(tables, t):
    """A table's attributes: its own, or those of the earlier table that "attributes_of" names."""
    listed = t if 'attributes' in t else tables[t['attributes_of']]
    assert listed['index'] <= t['index'] and 'attributes' in listed, t
    return [(raw(a['name']), raw(a['type'])) for a in listed['attributes']]


def traced_tables(document):
    tables = document['tables']
    return [{'name': raw(t['name']), 'attributes': attributes(tables, t),
             'rows': [[raw(v) for v in row] for row in t['rows']]}
            for t in tables]


def with_invalid_bytes(data):
    """The input with some of its values, and the query's mentions of them, holding bytes that are
    not UTF-8: the same run, in other bytes."""
    return data.replace(b'x', b'\xff').replace(b'abc', b'a\xfe\xc3')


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
    if document['cell_limit_reached'] or any('rows_omitted' in t for t in document['tables']):
        problems.append('rows were left out of a small input')
    # Equal attribute lists are listed once: the first table with them lists them.
    listed = [t['attributes'] for t in document['tables'] if 'attributes' in t]
    if len(listed) != len(set(json.dumps(a) for a in listed)):
        problems.append('an attribute list is listed twice')
    subprocess.run([relalg, 'input.txt', 'output.txt'], cwd=folder, capture_output=True)
    with open(os.path.join(folder, 'output.txt'), 'rb') as f:
        written = f.read().split(b'\r\n')
    if (document['result'] is None) != bool(diagnostics):
        problems.append('result %r, model diagnostics %r' % (document['result'], diagnostics))
    elif document['result'] is not None:
        # The output file ends with the result's rows, then two line ends.
        result = traced_tables(document)[document['result']]
        count = len(result['rows'])
        rows = written[len(written) - 2 - count:len(written) - 2]
        printed = [b','.join(row) for row in result['rows']]
        header = result['name'] + b'(' + b', '.join(n + b' ' + y for n, y in result['attributes']) + b')'
        if written[len(written) - 3 - count] != header:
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
        failures = run_cases(
            lambda data: check(relalg, trace, data, folder) +
            check(relalg, trace, with_invalid_bytes(data), folder), options.cases, options.seed,
            limit=5)
    print('%d passed, %d failed' % (options.cases - failures, failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
