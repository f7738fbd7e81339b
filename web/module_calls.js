// Calls into the page's module from a worker: texts copied into the module's memory as UTF-8, and
// a JSON reply read back. Put before worker.js and check_worker.js in their workers.
'use strict';

// The value of call(at, length, ...) with `text` copied into the module's memory at `at`,
// `length` bytes, and a terminating zero; the memory is freed after.
function with_text(module, text, call) {
  const bytes = new TextEncoder().encode(text);
  const at = module._malloc(bytes.length + 1);
  if (at === 0) throw new Error('out of memory for the text');
  module.HEAPU8.set(bytes, at);
  module.HEAPU8[at + bytes.length] = 0;
  try {
    return call(at, bytes.length);
  } finally {
    module._free(at);
  }
}

// The JSON reply at `address` in the module's memory, parsed.
function reply_at(module, address) {
  return JSON.parse(module.UTF8ToString(address));
}
