"""Feeds relalg-trace a query that derives hundreds of large tables, 300 nested selects over a table
of 20 rows and 300 attributes, and checks that every format stays bounded: with the cells of the
input as the limit, no format writes more than ten times what relalg writes; with the default
limit, none writes more than a few megabytes; and every table whose rows were cut says so.

    python3 trace_bound_check.py --relalg build/src/relalg --trace build/src/relalg-trace
"""
import json
import os
import subprocess
import sys
import tempfile

from program_check import programs, report

DEPTH, ROWS, ATTRIBUTES = 300, 20, 300
LIMIT = ROWS * ATTRIBUTES
FORMATS = {'text': ['--rows', '1000'], 'json': ['--json'], 'html': ['--html', 'page.html']}


def amplifying_input():
    query = 'select(' * DEPTH + 'R' + ', EQ(a0, a0))' * DEPTH
    header = 'R(' + ', '.join('a%d int' % i for i in range(ATTRIBUTES)) + ')'
    rows = [', '.join(str(r) if c == 0 else str((r + c) % 10) for c in range(ATTRIBUTES))
            for r in range(ROWS)]
    return '\n'.join([query, '', header] + rows) + '\n'


def trace(binary, folder, arguments):
    """What relalg-trace writes, standard output or the page, for `arguments`."""
    done = subprocess.run([binary] + arguments + ['in.txt'], cwd=folder, capture_output=True,
                          timeout=60)
    assert done.returncode == 0, done.stderr
    if '--html' in arguments:
        with open(os.path.join(folder, 'page.html'), 'rb') as f:
            return f.read()
    return done.stdout


def cut_tables_are_noted(kind, written):
    """Problems with the notes of a format whose rows were cut at the limit."""
    if kind != 'json':
        return [] if b'rows left out at the limit of' in written else ['%s: no note' % kind]
    document = json.loads(written)
    problems = [] if document['cell_limit_reached'] else ['json: cell_limit_reached is false']
    for table in document['tables']:
        if len(table['rows']) + table.get('rows_omitted', 0) != table['row_count']:
            problems.append('json: table %d: rows and rows_omitted miss rows' % table['index'])
    return problems


def main():
    relalg, binary = programs()
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'in.txt'), 'w') as f:
            f.write(amplifying_input())
        subprocess.run([relalg, 'in.txt', 'out.txt'], cwd=folder, check=True, timeout=60)
        relalg_size = os.path.getsize(os.path.join(folder, 'out.txt'))
        for kind, arguments in FORMATS.items():
            limited = trace(binary, folder, ['--cells', str(LIMIT)] + arguments)
            if len(limited) > 10 * relalg_size:
                problems.append('%s with --cells %d: %d bytes, relalg %d' %
                                (kind, LIMIT, len(limited), relalg_size))
            written = trace(binary, folder, arguments)
            if len(written) > 4 << 20:
                problems.append('%s: %d bytes' % (kind, len(written)))
            # The page shows the rows of the first 32 levels only, which the default limit holds
            # whole: its notes are looked for where the small limit cuts them.
            problems += cut_tables_are_noted(kind, limited if kind == 'html' else written)
    return report(problems, '%d formats' % len(FORMATS))


if __name__ == '__main__':
    sys.exit(main())
