// The page's worker: relalg's WebAssembly module (relalg_module, inlined before this script, with
// module_calls.js) and one run per message, off the page's thread. A message {id, input} is
// answered by {id, report, output, milliseconds}, or {id, failure} when the module stopped, after
// which a new instance takes its place; {warm: true} tells that the warm-up runs are done.
'use strict';

let instance = relalg_module();
let warmed = false;

// An input whose loops are those of most inputs. The engine first runs WebAssembly from a quick
// compilation and moves a function to optimised code only when it is called again after running
// for a while: a few runs of this, once the worker is idle, spare a large input the slow code.
// Each run is a task of its own, so that a message waits for one run at most.
function warm_up_input() {
  let rows = '';
  for (let i = 0; i < 5000; ++i) rows += `${i}, name${i % 1000}\n`;
  return 'union(project(select(R, AND(LT(a, 4000), NOT(EQ(b, name7)))), a, b), ' +
      `product(minus(S, R), rename(project(S, a), T(c))))\n\nR(a int, b char(12))\n${rows}` +
      `\nS(a int, b char(12))\n${rows.slice(0, 300)}\n`;
}

async function run(input) {
  const module = await instance;
  const started = performance.now();
  const report = with_text(module, input,
      (at, length) => reply_at(module, module._page_run(at, length)));
  const milliseconds = performance.now() - started;
  const from = module._page_output();
  const output = module.HEAPU8.slice(from, from + module._page_output_size());
  return { report, output, milliseconds };
}

function warm_up(runs_left) {
  if (runs_left === 0) {
    self.postMessage({ warm: true });
    return;
  }
  run(warm_up_input()).then(() => setTimeout(() => warm_up(runs_left - 1)));
}

self.onmessage = async (event) => {
  const { id, input } = event.data;
  try {
    const done = await run(input);
    self.postMessage({ id, ...done }, [done.output.buffer]);
    if (!warmed) {
      warmed = true;
      setTimeout(() => warm_up(4));
    }
  } catch (failure) {
    // An abort: the module's state is lost with it.
    instance = relalg_module();
    self.postMessage({ id, failure: String(failure) });
  }
};
