"""Writes the benchmark workloads for n rows per big table into a folder: for each workload
the relalg input file, the same tables as CSV with the SQL that makes sqlite3 (query.sql) and
DuckDB (duckdb.sql) do the same work, and the number of rows of every table that relalg
registers (for the memory budget).

    python3 bench/generate.py --n 1000000 --out bench/data/1000000
"""
import argparse
import json
import math
import os
import random

# The workloads to write (--workloads); None writes all of them.
CHOSEN = None


def rows(rng, n, a_range, names):
    """n rows (a int, b char(20)) with about 5% duplicate lines."""
    result = [(rng.randrange(a_range), 'name%d' % rng.randrange(names)) for _ in range(n)]
    for i in rng.sample(range(n), n // 20):
        result[i] = result[rng.randrange(n)]
    return result


def text_rows(table):
    return ''.join('%d, %s\n' % row for row in table)


def distinct(table):
    seen, result = set(), []
    for row in table:
        if row not in seen:
            seen.add(row)
            result.append(row)
    return result


def union(a, b):
    return distinct(a + b)


def minus(a, b):
    held = set(b)
    return [row for row in a if row not in held]


def write(folder, name, content):
    with open(os.path.join(folder, name), 'w') as f:
        f.write(content)


def workload(root, name, query, tables, sql, registered):
    """tables: [(name, header, rows)]; sql: the SELECT for sqlite3, or None when it cannot run it."""
    if CHOSEN is not None and name not in CHOSEN:
        return
    folder = os.path.join(root, name)
    os.makedirs(folder, exist_ok=True)
    parts = [query + '\n']
    for table_name, header, table in tables:
        parts.append('\n' + header + '\n' + text_rows(table))
        write(folder, table_name + '.csv', ''.join('%d,%s\n' % row for row in table))
    write(folder, 'input.txt', ''.join(parts))
    meta = {'registered_rows': registered, 'sql': sql is not None}
    write(folder, 'meta.json', json.dumps(meta))
    if sql is None:
        return
    script = ['PRAGMA temp_store=MEMORY;']
    duckdb = []
    for table_name, header, _ in tables:
        columns = [c.split(' ') for c in header[header.find('(') + 1:-1].split(', ')]
        defs = ', '.join(name + (' INTEGER' if kind == 'int' else ' TEXT') for name, kind in columns)
        script.append('CREATE TABLE %s(%s);' % (table_name, defs))
        script.append('.import --csv %s.csv %s' % (table_name, table_name))
        types = ', '.join("'%s': '%s'" % (name, 'INTEGER' if kind == 'int' else 'VARCHAR')
                          for name, kind in columns)
        duckdb.append("CREATE TABLE %s AS SELECT * FROM read_csv('%s.csv', header = false, "
                      "delim = ',', quote = '\"', columns = {%s});" % (table_name, table_name, types))
    script.append('.mode csv')
    script.append('.output result.csv')
    script.append(sql + ';')
    write(folder, 'query.sql', '\n'.join(script) + '\n')
    duckdb.append("COPY (%s) TO 'duckdb_result.csv' (HEADER false);" % sql)
    write(folder, 'duckdb.sql', '\n'.join(duckdb) + '\n')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--n', type=int, required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--seed', type=int, default=2026)
    parser.add_argument('--workloads', help='comma-separated names; all of them by default')
    options = parser.parse_args()
    global CHOSEN
    CHOSEN = set(options.workloads.split(',')) if options.workloads else None
    n, rng = options.n, random.Random(options.seed)
    names = max(1, n // 50)
    big = 10 * n
    r = rows(rng, n, big, names)
    shared = rng.sample(r, int(0.3 * n))
    s = shared + rows(rng, n - len(shared), big, names)
    rng.shuffle(s)
    header_r, header_s = 'R(a int, b char(20))', 'S(a int, b char(20))'
    dr, ds = distinct(r), distinct(s)
    root = options.out

    workload(root, 'union', 'union(R, S)', [('R', header_r, r), ('S', header_s, s)],
             'SELECT a, b FROM R UNION SELECT a, b FROM S', [len(dr), len(ds), len(union(dr, ds))])
    workload(root, 'minus', 'minus(R, S)', [('R', header_r, r), ('S', header_s, s)],
             'SELECT a, b FROM R EXCEPT SELECT a, b FROM S', [len(dr), len(ds), len(minus(dr, ds))])

    low, high = 2 * n, 6 * n
    gt = [row for row in dr if row[0] > low]
    lt = [row for row in dr if row[0] < high]
    d1, d2 = minus(gt, lt), minus(lt, gt)
    sym, both = union(d2, d1), union(gt, lt)
    workload(root, 'select_and', 'select(R, AND(GT(a, %d), LT(a, %d)))' % (low, high),
             [('R', header_r, r)], 'SELECT DISTINCT a, b FROM R WHERE a > %d AND a < %d' % (low, high),
             [len(dr), len(gt), len(lt), len(d1), len(d2), len(sym), len(both), len(minus(both, sym))])

    cut = 5 * n
    eq = [row for row in dr if row[1] == 'name7']
    below = [row for row in dr if row[0] < cut]
    not_below = minus(dr, below)
    workload(root, 'select_or', 'select(R, OR(EQ(b, name7), NOT(LT(a, %d))))' % cut,
             [('R', header_r, r)], "SELECT DISTINCT a, b FROM R WHERE b = 'name7' OR NOT (a < %d)" % cut,
             [len(dr), len(below), len(not_below), len(eq), len(union(eq, not_below))])

    workload(root, 'project', 'project(R, b)', [('R', header_r, r)], 'SELECT DISTINCT b FROM R',
             [len(dr), len(distinct([row[1] for row in dr]))])

    side = max(1, int(math.isqrt(n)))
    a = distinct(rows(rng, side, big, names))
    b = distinct(rows(rng, side, big, names))
    workload(root, 'product', 'product(A, B)',
             [('A', 'A(a int, b char(20))', a), ('B', 'B(c int, d char(20))', b)],
             'SELECT DISTINCT * FROM A CROSS JOIN B', [len(a), len(b), len(a) * len(b)])

    both = union(dr, ds)
    above = [row for row in both if row[0] > cut]
    workload(root, 'nested', 'project(select(union(R, S), GT(a, %d)), b)' % cut,
             [('R', header_r, r), ('S', header_s, s)],
             'SELECT DISTINCT b FROM (SELECT a, b FROM R UNION SELECT a, b FROM S) WHERE a > %d' % cut,
             [len(dr), len(ds), len(both), len(above), len(distinct([row[1] for row in above]))])

    small = [(i, 'name%d' % i) for i in range(10)]
    attribute_names = ', '.join(rng.choice('ab') for _ in range(max(1, n // 10)))
    workload(root, 'project_names', 'project(R, %s)' % attribute_names, [('R', header_r, small)], None,
             [len(small), len(small)])

    depth = max(1, n // 100)
    workload(root, 'deep_union', 'union(' * depth + 'R' + ', R)' * depth, [('R', header_r, small[:3])],
             None, [3] * (depth + 1))


if __name__ == '__main__':
    main()
