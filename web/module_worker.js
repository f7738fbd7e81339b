// The workers that run the page's module: the module's source (with module_calls.js) and then a
// worker's own script, each kept in the page as a script element of plain text.
'use strict';

// A worker running the page's module and then the script of the element `script_id`.
export function module_worker(script_id) {
  const parts = ['module-source', script_id].map((id) => document.getElementById(id).textContent);
  return new Worker(URL.createObjectURL(new Blob(parts, { type: 'text/javascript' })));
}
