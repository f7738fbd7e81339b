"""Times relalg against sqlite3, DuckDB and cp on the benchmark workloads and prints two tables.

For each workload: the best of five whole-process wall times and the peak resident memory of
relalg, and of sqlite3 doing the same work from CSV files; DuckDB (its Node.js package) on the same
files with one thread and with its default thread count, each timed by the script itself from the
instance's creation to the end of its last statement (node's start-up left out), best of five;
`cp INPUT OUTPUT` and the floor program (bench/floor.cpp: reading, splitting and writing the echo,
nothing else); the ratios relalg/sqlite3, DuckDB/relalg both ways, relalg/cp and relalg/floor;
the scaling ratio t(2n)/t(n) of relalg; relalg's peak memory against its budget (the input
file's size plus 48 bytes per row of every table it registers); and whether relalg's result
rows equal sqlite3's, and DuckDB's, as sets.
The second table splits one run of relalg into its phases (bench/phases.cpp). With --web, a
third table times the WebAssembly build (make web) under node against relalg in the same run,
and checks that its output files are the same bytes. A last section grades mutated course
queries with relalg-check (bench/check_bench.py) and grades a course of 42 students with
relalg-check --sheet (bench/course_bench.py), when it was built beside relalg.

    python3 bench/run.py --relalg build-bench/relalg --n 1000000
    python3 bench/run.py --relalg build-bench/relalg --n 10000000 --workloads union,select_and \
        --relalg-only   (scaling and memory at ten million rows, without the other programs)
    python3 bench/run.py --relalg build-bench/relalg --check-only   (the relalg-check section)
    python3 bench/run.py --relalg build-bench/relalg --n 1000000 --web build-web/relalg.js
    (the helpers build-bench/bench/measure and phases are built with the benchmark,
    RELALG_BENCH=ON; without node and npm the DuckDB columns say "-")
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_bench  # noqa: E402
import course_bench  # noqa: E402
WORKLOADS = ['union', 'minus', 'select_and', 'select_or', 'project', 'product', 'nested',
             'project_names', 'deep_union']
RUNS = 5
DUCKDB_PACKAGE = '@duckdb/node-api@1.5.6-r.1'
RELALG = None


def measure(helper, command, stdin=None, cwd=None, env=None, failure_ends=True):
    """Best wall time (s) and the largest peak resident memory (MiB) over RUNS runs, taken by the
    measure helper, whose own small footprint is all that its child inherits. A run that fails
    ends the benchmark, or, unless `failure_ends`, gives the time None."""
    best, peak = None, 0
    for _ in range(RUNS):
        line = [helper] + (['--stdin', stdin] if stdin else []) + command
        done = subprocess.run(line, stdout=subprocess.PIPE, check=True, cwd=cwd, env=env)
        elapsed, kib, status, _, _ = done.stdout.split()
        if int(status) != 0 and not failure_ends:
            return None, max(peak, int(kib) / 1024)
        if int(status) != 0:
            sys.exit('%s failed with status %s' % (' '.join(command), status.decode()))
        best = float(elapsed) if best is None else min(best, float(elapsed))
        peak = max(peak, int(kib) / 1024)
    return best, peak


def measure_duckdb(helper, script, threads, folder, env):
    """Best time (s) that DuckDB's run reports over RUNS runs (bench/duckdb_query.js prints it
    before the measure helper prints its own line), and the largest peak memory (MiB) of node."""
    best, peak = None, 0
    for _ in range(RUNS):
        done = subprocess.run([helper, shutil.which('node'), script, 'duckdb.sql', threads],
                              stdout=subprocess.PIPE, check=True, cwd=folder, env=env)
        fields = done.stdout.split()
        if int(fields[-3]) != 0:
            sys.exit('DuckDB failed in %s' % folder)
        best = float(fields[0]) if best is None else min(best, float(fields[0]))
        peak = max(peak, int(fields[-4]) / 1024)
    return best, peak


def data_folder(root, n, workloads):
    folder = os.path.join(root, str(n))
    missing = [name for name in workloads
               if not os.path.exists(os.path.join(folder, name, 'meta.json'))]
    if missing:
        print('generating the workloads for n = %d ...' % n, flush=True)
        subprocess.run([sys.executable, os.path.join(HERE, 'generate.py'), '--n', str(n),
                        '--out', folder, '--workloads', ','.join(missing)], check=True)
    return folder


def result_rows(folder):
    """relalg's result rows: the lines after the echo, the gap and the result header."""
    with open(os.path.join(folder, 'input.txt'), 'rb') as f:
        input_lines = f.read().count(b'\n') + 1
    with open(os.path.join(folder, 'output.txt'), 'rb') as f:
        lines = f.read().split(b'\r\n')
    return lines[input_lines + 1:-2]


def csv_rows(path):
    with open(path, 'rb') as f:
        return [line.rstrip(b'\r') for line in f.read().split(b'\n') if line]


def duckdb_setup(build):
    """The environment that runs bench/duckdb_query.js, with @duckdb/node-api installed into the
    bench build folder (its binary ships inside the npm package); None without node and npm."""
    if not shutil.which('node') or not shutil.which('npm'):
        print('node or npm is missing: DuckDB is left out', flush=True)
        return None
    prefix = os.path.join(build, 'duckdb')
    if not os.path.exists(os.path.join(prefix, 'node_modules', '@duckdb', 'node-api')):
        print('installing %s into %s ...' % (DUCKDB_PACKAGE, prefix), flush=True)
        done = subprocess.run(['npm', 'install', '--prefix', prefix, '--no-audit', '--no-fund',
                               DUCKDB_PACKAGE], capture_output=True)
        if done.returncode != 0:
            print('npm could not install DuckDB: it is left out', flush=True)
            return None
    return dict(os.environ, NODE_PATH=os.path.join(prefix, 'node_modules'))


def phases(helpers, files):
    """The phases of one in-process run, then the kernel's CPU time and the page faults of one
    whole relalg run."""
    done = subprocess.run([os.path.join(helpers, 'phases'), files[0]], stdout=subprocess.PIPE,
                          check=True)
    timed = subprocess.run([os.path.join(helpers, 'measure'), RELALG] + files,
                           stdout=subprocess.PIPE, check=True)
    return done.stdout.split() + timed.stdout.split()[3:]


def check_section(relalg):
    """The relalg-check section, when relalg-check was built beside relalg."""
    check = os.path.join(os.path.dirname(relalg), 'relalg-check')
    print('\nrelalg-check on wrong answers made by mutating course queries (bench/check_bench.py):')
    if not os.path.exists(check):
        print('relalg-check is not built: left out')
        return
    try:
        check_bench.report(check)
        print('\nrelalg-check --sheet grading a course (bench/course_bench.py):')
        course_bench.report(check)
    except (OSError, RuntimeError, ValueError) as failure:
        print('the section failed: %s' % failure)


def web_row(timer, web, folder, t_relalg, startup):
    """The WebAssembly build under node on a workload: its time and memory, its time against
    relalg's, with and without node's start-up, and whether its output file is relalg's."""
    output = os.path.join(folder, 'web_output.txt')
    t_web, m_web = measure(timer, [shutil.which('node'), web, os.path.join(folder, 'input.txt'),
                                   output], failure_ends=False)
    if t_web is None:
        return ['failed', '%.0f' % m_web, '-', '-', '-']
    with open(output, 'rb') as mine, open(os.path.join(folder, 'output.txt'), 'rb') as native:
        same = 'yes' if mine.read() == native.read() else 'NO'
    os.remove(output)
    return ['%.3f' % t_web, '%.0f' % m_web, '%.2f' % (t_web / t_relalg),
            '%.2f' % (max(t_web - startup, 0) / t_relalg), same]


def web_startup(timer, web):
    """node's start-up with the WebAssembly relalg: a run on a one-line input."""
    with tempfile.TemporaryDirectory() as scratch:
        tiny = os.path.join(scratch, 'in.txt')
        with open(tiny, 'w') as f:
            f.write('R\n\nR(a int)\n1\n')
        return measure(timer, [shutil.which('node'), web, tiny, os.path.join(scratch, 'out')])[0]


def main():
    global RUNS
    parser = argparse.ArgumentParser()
    parser.add_argument('--relalg', required=True)
    parser.add_argument('--n', type=int, default=1000000)
    parser.add_argument('--data', default=os.path.join(HERE, 'data'))
    parser.add_argument('--workloads', default=','.join(WORKLOADS),
                        help='comma-separated names (default: all)')
    parser.add_argument('--relalg-only', action='store_true',
                        help='time relalg and cp only, without sqlite3, DuckDB and the phases')
    parser.add_argument('--check-only', action='store_true',
                        help='only the relalg-check section')
    parser.add_argument('--web', help='the WebAssembly relalg (build-web/relalg.js) to time too')
    parser.add_argument('--runs', type=int, default=RUNS, help='runs of each program (the best '
                        'counts; default %d)' % RUNS)
    options = parser.parse_args()
    RUNS = options.runs
    if options.check_only:
        check_section(os.path.abspath(options.relalg))
        return
    workloads = options.workloads.split(',')
    unknown = set(workloads) - set(WORKLOADS)
    if unknown:
        sys.exit('unknown workloads: %s (known: %s)' % (', '.join(sorted(unknown)),
                                                        ', '.join(WORKLOADS)))
    global RELALG
    relalg = RELALG = os.path.abspath(options.relalg)
    helpers = os.path.join(os.path.dirname(relalg), 'bench')
    timer = os.path.join(helpers, 'measure')
    sqlite = None if options.relalg_only else shutil.which('sqlite3')
    if not sqlite and not options.relalg_only:
        sys.exit('sqlite3 is missing: apt-get install sqlite3')
    duckdb_env = None if options.relalg_only else duckdb_setup(os.path.dirname(relalg))
    script = os.path.join(HERE, 'duckdb_query.js')
    small = data_folder(options.data, options.n, workloads)
    large = data_folder(options.data, 2 * options.n, workloads)
    floor = os.path.join(helpers, 'floor')
    print('n = %d rows per big table; best of %d runs; times in seconds, memory in MiB; duck1 and '
          'duck2: DuckDB with one thread and with its default (%d cores here), timed from its '
          'instance\'s creation; floor: bench/floor.cpp' % (options.n, RUNS, os.cpu_count()))
    form = '%-13s %7s %5s %6s %7s %5s %7s %7s %5s %6s %6s %7s %6s %6s %5s %6s %5s %7s %5s'
    print(form % ('workload', 'relalg', 'MiB', 'budget', 'sqlite3', 'MiB', 'duck1', 'duck2', 'MiB',
                  'cp', 'floor', '/sqlite3', 'd1/us', 'd2/us', '/cp', '/floor', '2n/n', 'rows',
                  'same'))
    split = {}
    web = {}
    web_start = web_startup(timer, os.path.abspath(options.web)) if options.web else 0.0
    for name in workloads:
        folder = os.path.join(small, name)
        with open(os.path.join(folder, 'meta.json')) as f:
            meta = json.load(f)
        files = [os.path.join(folder, 'input.txt'), os.path.join(folder, 'output.txt')]
        with tempfile.TemporaryDirectory() as scratch:
            t_cp, _ = measure(timer, [shutil.which('cp'), files[0], os.path.join(scratch, 'copy')])
            t_floor, _ = measure(timer, [floor, files[0], os.path.join(scratch, 'floor')])
        t_relalg, m_relalg = measure(timer, [relalg] + files)
        big = os.path.join(large, name)
        t_large, _ = measure(timer, [relalg, os.path.join(big, 'input.txt'),
                                     os.path.join(big, 'output.txt')])
        budget = (os.path.getsize(files[0]) + 48 * sum(meta['registered_rows'])) / 2**20
        rows = sorted(set(result_rows(folder)))
        line = [name, '%.3f' % t_relalg, '%.0f' % m_relalg, '%.0f' % budget]
        same = '-'
        compared = meta['sql'] and sqlite
        if compared:
            t_sqlite, m_sqlite = measure(timer, [sqlite, '-cmd', '.cd ' + folder],
                                         stdin=os.path.join(folder, 'query.sql'))
            same = 'yes' if rows == sorted(set(csv_rows(os.path.join(folder, 'result.csv')))) else 'NO'
            line += ['%.3f' % t_sqlite, '%.0f' % m_sqlite]
        else:
            line += ['-', '-']
        if compared and duckdb_env:
            t_duck1, _ = measure_duckdb(timer, script, '1', folder, duckdb_env)
            t_duck2, m_duck = measure_duckdb(timer, script, 'default', folder, duckdb_env)
            duck_rows = sorted(set(csv_rows(os.path.join(folder, 'duckdb_result.csv'))))
            same += '' if duck_rows == rows else ' DUCKDB DIFFERS'
            line += ['%.3f' % t_duck1, '%.3f' % t_duck2, '%.0f' % m_duck]
        else:
            t_duck1 = t_duck2 = None
            line += ['-', '-', '-']
        line += ['%.3f' % t_cp, '%.3f' % t_floor,
                 '%.2f' % (t_relalg / t_sqlite) if compared else '-',
                 '%.2f' % (t_duck1 / t_relalg) if t_duck1 else '-',
                 '%.2f' % (t_duck2 / t_relalg) if t_duck2 else '-',
                 '%.1f' % (t_relalg / t_cp), '%.2f' % (t_relalg / t_floor),
                 '%.2f' % (t_large / t_relalg), str(len(rows)), same]
        print(form % tuple(line), flush=True)
        if options.web:
            web[name] = [name, '%.3f' % t_relalg] + web_row(timer, os.path.abspath(options.web),
                                                           folder, t_relalg, web_start)
        if not options.relalg_only:
            split[name] = phases(helpers, files)
    if web:
        print('\nThe WebAssembly build under node (%s) in the same run; node starts in %.3f s, which '
              '"net" leaves out:' % (options.web, web_start))
        web_form = '%-13s %7s %7s %5s %6s %6s %5s'
        print(web_form % ('workload', 'relalg', 'wasm', 'MiB', '/relalg', 'net', 'same'))
        for row in web.values():
            print(web_form % tuple(row))
    if options.relalg_only:
        return
    print('\nOne run of relalg split into phases (seconds; the phases timed in one process by '
          'bench/phases, kernel time and page faults of a whole relalg run):')
    columns = ('workload', 'read', 'echo', 'split', 'dup+store', 'evaluate', 'print', 'kernel',
               'faults')
    print('%-13s %7s %7s %7s %9s %8s %7s %7s %8s' % columns)
    for name, values in split.items():
        print('%-13s %7s %7s %7s %9s %8s %7s %7s %8s' % tuple([name] + [v.decode() for v in values]))
    check_section(relalg)


if __name__ == '__main__':
    main()
