// Runs the statements of a SQL file (one per line ending in ";") in an in-memory DuckDB, in the
// current folder, and prints the seconds from the instance's creation to the end of the last
// statement, so that node's start-up and the loading of the package are left out. Used by
// bench/run.py; @duckdb/node-api comes from NODE_PATH.
//
//   node duckdb_query.js FILE [THREADS]   (THREADS: a count, or "default" for DuckDB's own)
const { DuckDBInstance } = require('@duckdb/node-api');
const fs = require('fs');

(async () => {
  const script = fs.readFileSync(process.argv[2], 'utf8');
  const threads = process.argv[3] || '1';
  const options = threads === 'default' ? {} : { threads };
  const start = process.hrtime.bigint();
  const instance = await DuckDBInstance.create(':memory:', options);
  const connection = await instance.connect();
  for (const statement of script.split(';\n').map((s) => s.trim()).filter((s) => s)) {
    await connection.run(statement);
  }
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  process.stdout.write(elapsed.toFixed(6) + '\n');
})().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
