"""Times relalg against sqlite3 and cp on the benchmark workloads and prints one table.

For each workload: the best of five whole-process wall times and the peak resident memory of
relalg, of sqlite3 doing the same work from CSV files, and of `cp INPUT OUTPUT` (the echo alone);
the ratios relalg/sqlite3 and relalg/cp; the scaling ratio t(2n)/t(n) of relalg; relalg's peak
memory against its budget (the input file's size plus 48 bytes per row of every table it
registers); and whether relalg's result rows equal sqlite3's as sets.

    python3 bench/run.py --relalg build-bench/relalg --n 1000000
    (the helper build-bench/bench/measure is built with the benchmark, RELALG_BENCH=ON)
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WORKLOADS = ['union', 'minus', 'select_and', 'select_or', 'project', 'product', 'nested',
             'project_names', 'deep_union']
RUNS = 5
MEASURE = None


def measure(command, stdin=None):
    """Best wall time (s) and the largest peak resident memory (MiB) over RUNS runs, taken by the
    measure helper, whose own small footprint is all that its child inherits."""
    best, peak = None, 0
    for _ in range(RUNS):
        helper = [MEASURE] + (['--stdin', stdin] if stdin else []) + command
        done = subprocess.run(helper, stdout=subprocess.PIPE, check=True)
        elapsed, kib, status = done.stdout.split()
        if int(status) != 0:
            sys.exit('%s failed with status %s' % (' '.join(command), status.decode()))
        best = float(elapsed) if best is None else min(best, float(elapsed))
        peak = max(peak, int(kib) / 1024)
    return best, peak


def data_folder(root, n):
    folder = os.path.join(root, str(n))
    if not os.path.exists(os.path.join(folder, 'deep_union', 'meta.json')):
        print('generating the workloads for n = %d ...' % n, flush=True)
        subprocess.run([sys.executable, os.path.join(HERE, 'generate.py'), '--n', str(n),
                        '--out', folder], check=True)
    return folder


def result_rows(folder):
    """relalg's result rows: the lines after the echo, the gap and the result header."""
    with open(os.path.join(folder, 'input.txt'), 'rb') as f:
        input_lines = f.read().count(b'\n') + 1
    with open(os.path.join(folder, 'output.txt'), 'rb') as f:
        lines = f.read().split(b'\r\n')
    return lines[input_lines + 1:-2]


def sqlite_rows(folder):
    with open(os.path.join(folder, 'result.csv'), 'rb') as f:
        return [line.rstrip(b'\r') for line in f.read().split(b'\n') if line]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--relalg', required=True)
    parser.add_argument('--measure', help='the measure helper (default: beside relalg)')
    parser.add_argument('--n', type=int, default=1000000)
    parser.add_argument('--data', default=os.path.join(HERE, 'data'))
    options = parser.parse_args()
    relalg = os.path.abspath(options.relalg)
    global MEASURE
    MEASURE = os.path.abspath(options.measure or os.path.join(os.path.dirname(relalg), 'bench', 'measure'))
    sqlite = shutil.which('sqlite3')
    if not sqlite:
        sys.exit('sqlite3 is missing: apt-get install sqlite3')
    small, large = data_folder(options.data, options.n), data_folder(options.data, 2 * options.n)
    print('n = %d rows per big table; best of %d runs; times in seconds, memory in MiB' % (options.n, RUNS))
    header = ('workload', 'relalg', 'MiB', 'budget', 'sqlite3', 'MiB', 'cp', 'vs sqlite3',
              'vs cp', 't(2n)/t(n)', 'rows', 'same')
    print('%-14s %7s %6s %7s %8s %6s %6s %10s %7s %10s %9s %5s' % header)
    for name in WORKLOADS:
        folder = os.path.join(small, name)
        with open(os.path.join(folder, 'meta.json')) as f:
            meta = json.load(f)
        def files(base):
            return [os.path.join(base, 'input.txt'), os.path.join(base, 'output.txt')]
        with tempfile.TemporaryDirectory() as scratch:
            t_cp, _ = measure([shutil.which('cp'), files(folder)[0], os.path.join(scratch, 'copy')])
        t_relalg, m_relalg = measure([relalg] + files(folder))
        t_large, _ = measure([relalg] + files(os.path.join(large, name)))
        budget = (os.path.getsize(os.path.join(folder, 'input.txt')) +
                  48 * sum(meta['registered_rows'])) / 2**20
        rows = result_rows(folder)
        line = [name, '%.3f' % t_relalg, '%.0f' % m_relalg, '%.0f' % budget]
        if meta['sql']:
            t_sqlite, m_sqlite = measure([sqlite, '-cmd', '.cd ' + folder],
                                         stdin=os.path.join(folder, 'query.sql'))
            same = 'yes' if sorted(set(rows)) == sorted(set(sqlite_rows(folder))) else 'NO'
            line += ['%.3f' % t_sqlite, '%.0f' % m_sqlite, '%.3f' % t_cp,
                     '%.2f' % (t_relalg / t_sqlite)]
        else:
            same = '-'
            line += ['-', '-', '%.3f' % t_cp, '-']
        line += ['%.1f' % (t_relalg / t_cp), '%.2f' % (t_large / t_relalg), str(len(rows)), same]
        print('%-14s %7s %6s %7s %8s %6s %6s %10s %7s %10s %9s %5s' % tuple(line), flush=True)


if __name__ == '__main__':
    main()
