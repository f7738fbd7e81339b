// Runs the statements of a SQL file (one per line ending in ";") in an in-memory DuckDB with one
// thread, in the current folder. Used by bench/run.py; @duckdb/node-api comes from NODE_PATH.
const { DuckDBInstance } = require('@duckdb/node-api');
const fs = require('fs');

(async () => {
  const script = fs.readFileSync(process.argv[2], 'utf8');
  const instance = await DuckDBInstance.create(':memory:', { threads: '1' });
  const connection = await instance.connect();
  for (const statement of script.split(';\n').map((s) => s.trim()).filter((s) => s)) {
    await connection.run(statement);
  }
})().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
