// The page's checking worker: the page's module (relalg_module, inlined before this script, with
// module_calls.js) with an exercise sheet open, grading a student's answers off the page's thread.
//
// Messages, each answered with its id:
//   {id, sheet, file}          opens the sheet: {id, opened: {ok, messages, sheet}}
//   {id, exercise, query}      the answer to an exercise: first {id, exercise, evaluation} (its
//                              result over the sheet's tables), then {id, exercise, verdict,
//                              milliseconds}, or {id, exercise, skipped} when a newer answer to
//                              the same exercise came in meanwhile and supersedes it
//   {id, name}                 whether a student may be called so: {id, plain}
// A failure of the module is answered by {id, failure}; the page then starts a new worker.
'use strict';

const instance = relalg_module();
// The latest answer asked for, by exercise, not yet taken up.
const asked = new Map();
let scheduled = false;

function call_with(module, text, call) {
  return with_text(module, text, (at, length) => reply_at(module, call(at, length)));
}

function open_sheet(module, { id, sheet, file }) {
  const opened = with_text(module, file, (name) =>
    call_with(module, sheet, (at, length) => module._sheet_open(at, length, name)));
  self.postMessage({ id, opened });
}

// The most recently asked answer, taken out of `asked`.
function take_latest() {
  let latest = null;
  for (const message of asked.values()) {
    if (latest === null || message.id > latest.id) latest = message;
  }
  asked.delete(latest.exercise);
  return latest;
}

// Grades the answer of `message`, unless a newer one to its exercise has come in since its
// evaluation was sent.
function check(module, message) {
  const { id, exercise, query } = message;
  if (asked.has(exercise)) {
    self.postMessage({ id, exercise, skipped: true });
    return;
  }
  const started = performance.now();
  const verdict = call_with(module, query, (at, length) => module._sheet_check(exercise, at, length));
  self.postMessage({ id, exercise, verdict, milliseconds: performance.now() - started });
}

// Takes up the latest answer asked: its evaluation now, its verdict in a task of its own, so that
// messages that came in meanwhile are read first.
async function work() {
  scheduled = false;
  if (asked.size === 0) return;
  const module = await instance;
  const message = take_latest();
  const { id, exercise, query } = message;
  try {
    const evaluation = call_with(module, query,
        (at, length) => module._sheet_evaluate(exercise, at, length));
    self.postMessage({ id, exercise, evaluation });
    await new Promise((resolve) => setTimeout(resolve));
    check(module, message);
  } catch (failure) {
    self.postMessage({ id, failure: String(failure) });
    return;
  }
  schedule();
}

function schedule() {
  if (scheduled) return;
  scheduled = true;
  setTimeout(work);
}

self.onmessage = async (event) => {
  const message = event.data;
  if (message.exercise !== undefined) {
    asked.set(message.exercise, message);
    schedule();
    return;
  }
  const module = await instance;
  try {
    if (message.sheet !== undefined) open_sheet(module, message);
    if (message.name !== undefined) {
      const plain = with_text(module, message.name, (at) => module._sheet_plain_name(at)) === 1;
      self.postMessage({ id: message.id, plain });
    }
  } catch (failure) {
    self.postMessage({ id: message.id, failure: String(failure) });
  }
};
