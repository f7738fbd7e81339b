// The page's worker: relalg's WebAssembly module (relalg_module, inlined before this script) and
// one run per message, off the page's thread. A message {id, input} is answered by {id, report,
// output, milliseconds}, or {id, failure} when the module stopped, after which a new instance
// takes its place.
'use strict';

let instance = relalg_module();

async function run(input) {
  const module = await instance;
  const bytes = new TextEncoder().encode(input);
  const at = module._malloc(bytes.length + 1);
  if (at === 0) throw new Error('out of memory for the input');
  module.HEAPU8.set(bytes, at);
  const started = performance.now();
  const report = module.UTF8ToString(module._page_run(at, bytes.length));
  const milliseconds = performance.now() - started;
  module._free(at);
  const from = module._page_output();
  const output = module.HEAPU8.slice(from, from + module._page_output_size());
  return { report: JSON.parse(report), output, milliseconds };
}

self.onmessage = async (event) => {
  const { id, input } = event.data;
  try {
    const done = await run(input);
    self.postMessage({ id, ...done }, [done.output.buffer]);
  } catch (failure) {
    // A RangeError when the query nests deeper than the browser's stack of calls allows, or an
    // abort: the module's state is lost with it.
    instance = relalg_module();
    self.postMessage({ id, failure: String(failure) });
  }
};
