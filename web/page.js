// relalg's page: the editor, a run in the worker after every edit, and what the run gave: the
// result table, the messages with their places marked in the editor, the trace page. The input
// travels in the page's address, after "#z=" (deflate-raw) or "#input=", in base64url.
'use strict';

const k_debounce_ms = 150;
// Longer addresses are not kept: browsers refuse to open them.
const k_longest_address = 2000000;
// The most bytes that the input in an address may unpack to: far more than an editor holds
// usefully, far less than would exhaust the tab.
const k_largest_unpacked = 64 << 20;
const editor = document.getElementById('input');
const backdrop = document.querySelector('.backdrop');
const state = document.getElementById('state');
const result_box = document.getElementById('result');
const messages_box = document.getElementById('messages');
const trace_frame = document.getElementById('trace');

// A worker running the page's module (with module_calls.js) and then the script of the element
// `script_id`.
function module_worker(script_id) {
  const parts = ['module-source', script_id].map((id) => document.getElementById(id).textContent);
  return new Worker(URL.createObjectURL(new Blob(parts, { type: 'text/javascript' })));
}

const worker = module_worker('worker-source');
let last = null;         // the run shown: {report, output}
let sent = 0;            // the id of the latest run asked for
let running = null;      // the run in the worker: {text, shown}
let waiting = null;      // the run to make once the worker is free
let timer = 0;

// The characters that would act on a terminal or reorder the text around them, the line feed
// aside: C0 and C1 controls, DEL and the bidirectional controls, the set that relalg escapes in
// its messages and the trace page (is_unsafe_character, src/base/display_text.h).
const k_hidden = /[\u0000-\u0009\u000b-\u001f\u007f-\u009f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/gu;
const k_has_hidden = new RegExp(k_hidden.source, 'u');
const k_has_hidden_but_tab_or_return = new RegExp(`(?![\\t\\r])${k_hidden.source}`, 'u');
const k_line_or_hidden = new RegExp(`\\n|(?![\\t\\r])${k_hidden.source}`, 'gu');

// A hidden character's escape as relalg writes it: "\x1B" for a byte, "\u202E" beyond ASCII.
function escape_of(character) {
  const code = character.codePointAt(0);
  const hex = code.toString(16).toUpperCase();
  return code < 0x80 ? '\\x' + hex.padStart(2, '0') : '\\u' + hex.padStart(4, '0');
}

// Appends `text` to `parent` as text nodes, each hidden character shown as its escape in a span.
function append_shown(parent, text) {
  if (!k_has_hidden.test(text)) {
    parent.append(text);
    return;
  }
  let from = 0;
  for (const found of text.matchAll(k_hidden)) {
    parent.append(text.slice(from, found.index));
    const mark = document.createElement('span');
    mark.className = 'shown';
    mark.textContent = escape_of(found[0]);
    parent.append(mark);
    from = found.index + found[0].length;
  }
  parent.append(text.slice(from));
}

function element(name, text) {
  const made = document.createElement(name);
  if (text !== undefined) append_shown(made, text);
  return made;
}

// A table of `result`'s rows ({names, types, rows}), each row's cells after a cell from
// marks(row index) when given.
function result_table(result, marks) {
  const table = element('table');
  table.className = 'rows';
  const head = table.createTHead().insertRow();
  if (marks) head.append(element('th'));
  result.names.forEach((name, column) => {
    const cell = element('th', name + ' ');
    const type = result.types[column];
    cell.append(element('small', type === 'int' ? type : `char(${type})`));
    head.append(cell);
  });
  const body = table.createTBody();
  result.rows.forEach((row, at) => {
    const line = body.insertRow();
    if (marks) line.append(marks(at));
    for (const value of row) line.append(element('td', value));
  });
  return table;
}

// "The first 500 of 2000 rows; …" or "3 rows." under a table of `result`.
function rows_note(result, more) {
  const shown = result.rows.length;
  const note = shown < result.row_count
    ? `The first ${shown} of ${result.row_count} rows; ${more}`
    : `${result.row_count} row${result.row_count === 1 ? '' : 's'}.`;
  const paragraph = element('p', note);
  paragraph.className = 'note';
  return paragraph;
}

function show_result(result) {
  result_box.replaceChildren();
  if (!result) {
    result_box.append(element('p', 'No result: see the messages.'));
    return;
  }
  result_box.append(result_table(result), rows_note(result, 'the output file holds them all.'));
}

// The UTF-16 offset in `line` of the 1-based byte column `column` of its UTF-8 form.
function offset_of_byte_column(line, column) {
  let bytes = 1;
  let offset = 0;
  for (const character of line) {
    if (bytes >= column) break;
    const code = character.codePointAt(0);
    bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    offset += character.length;
  }
  return offset;
}

// The places of `faults` marked in `backdrop`, behind an editor's text: the character at the
// fault's column, or its whole line.
function mark_faults(backdrop, text, faults) {
  backdrop.replaceChildren();
  const placed = faults.filter((fault) => fault.line > 0);
  if (placed.length === 0) return;
  const lines = text.split('\n');
  const starts = [0];
  for (const line of lines) starts.push(starts[starts.length - 1] + line.length + 1);
  const marks = new Map();
  for (const fault of placed) {
    const line = lines[fault.line - 1];
    if (line === undefined) continue;
    const body = line.endsWith('\r') ? line.slice(0, -1) : line;
    let from = starts[fault.line - 1];
    let to = from + body.length;
    if (fault.column > 0) {
      from += offset_of_byte_column(body, fault.column);
      const code = text.codePointAt(from);
      to = Math.min(to, from + (code > 0xffff ? 2 : 1));
    }
    if (!marks.has(from) || !fault.warning) marks.set(from, { to, warning: fault.warning });
  }
  let at = 0;
  for (const from of [...marks.keys()].sort((a, b) => a - b)) {
    if (from < at) continue;
    const { to, warning } = marks.get(from);
    backdrop.append(text.slice(at, from));
    const mark = document.createElement('mark');
    mark.className = warning ? 'warning' : 'error';
    // A place past the line's end is marked as one blank character.
    mark.textContent = to > from ? text.slice(from, to) : ' ';
    backdrop.append(mark);
    at = to;
  }
  backdrop.append(text.slice(at));
}

// Under the editor, where the input holds characters that the editor cannot show (a tab and a
// carriage return aside): the first few, by line and column.
function note_hidden_characters(text) {
  const note = document.getElementById('hidden-characters');
  note.hidden = true;
  if (!k_has_hidden_but_tab_or_return.test(text)) return;
  const places = [];
  let line = 1;
  let line_start = 0;
  for (const found of text.matchAll(k_line_or_hidden)) {
    if (found[0] === '\n') {
      ++line;
      line_start = found.index + 1;
      continue;
    }
    places.push(`line ${line}, column ${found.index - line_start + 1}: ${escape_of(found[0])}`);
    if (places.length === 5) break;
  }
  note.hidden = places.length === 0;
  note.textContent = 'The input holds characters that hide or reorder text: ' +
      places.join('; ') + '.';
}

function follow_scroll() {
  backdrop.scrollTop = editor.scrollTop;
  backdrop.scrollLeft = editor.scrollLeft;
}

function show(done, text) {
  if (done.failure) {
    state.textContent = 'The evaluator stopped: ' + done.failure;
    state.className = 'failed';
    return;
  }
  last = done;
  const report = done.report;
  state.textContent = `exit status ${report.status} · evaluated in ${Math.round(done.milliseconds)} ms`;
  state.className = report.status === 0 ? '' : 'failed';
  show_result(report.result);
  messages_box.replaceChildren();
  append_shown(messages_box, report.messages);
  mark_faults(backdrop, text, report.faults);
  follow_scroll();
  note_hidden_characters(text);
  trace_frame.srcdoc = report.trace;
  document.body.dataset.evaluated = String(done.id);
}

// A link of the trace page names an id in that page; in a srcdoc frame it would resolve against
// this page's address and load this page into the frame. So the frame's links are followed here:
// the folds around the target open, and the target is scrolled into view.
function follow_trace_link(page, event) {
  const link = event.target.closest('a[href^="#"]');
  if (!link) return;
  event.preventDefault();
  const target = page.getElementById(link.getAttribute('href').slice(1));
  if (!target) return;
  for (let fold = target.closest('details'); fold; fold = fold.parentElement.closest('details')) {
    fold.open = true;
  }
  target.scrollIntoView({ block: 'center' });
}

// A frame showing a trace page grows to the page's height and follows its links.
function follow_trace_frame(frame) {
  frame.addEventListener('load', () => {
    const page = frame.contentDocument;
    if (!page) return;
    const fit = () => { frame.style.height = page.documentElement.scrollHeight + 4 + 'px'; };
    fit();
    page.addEventListener('toggle', fit, true);
    page.addEventListener('click', (event) => follow_trace_link(page, event));
  });
}

// Runs `text` in the worker, or once the worker is free, and shows what it gave; then calls
// `shown`, if given, after the browser has drawn it.
function evaluate(text, shown) {
  if (running) {
    waiting = { text, shown };
    return;
  }
  running = { text, shown };
  state.textContent = 'evaluating…';
  state.className = '';
  worker.postMessage({ id: ++sent, input: text });
}

// The worker's answers: a run's outcome, or word that its warm-up runs are done.
worker.onmessage = (event) => {
  if (event.data.warm) {
    document.body.dataset.warm = '';
    return;
  }
  const { text, shown } = running;
  running = null;
  show(event.data, text);
  if (shown) requestAnimationFrame(() => setTimeout(shown));
  if (waiting !== null) {
    const next = waiting;
    waiting = null;
    evaluate(next.text, next.shown);
  }
};

function base64url(bytes) {
  let binary = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    binary += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// A link that the page cannot open, with the reason in words for the person who opened it.
class unopened_link extends Error {}

function from_base64url(text) {
  let binary;
  try {
    binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  } catch {
    throw new unopened_link('This link is damaged: the input in it is not written as the page ' +
        'writes one (base64url), so it was not opened. Check that it was copied whole.');
  }
  const bytes = new Uint8Array(binary.length);
  for (let at = 0; at < binary.length; ++at) bytes[at] = binary.charCodeAt(at);
  return bytes;
}

async function piped(bytes, stream) {
  const response = new Response(new Blob([bytes]).stream().pipeThrough(stream));
  return new Uint8Array(await response.arrayBuffer());
}

// The bytes that `packed` inflates to, read piece by piece: the inflating stops as soon as they
// pass k_largest_unpacked, so that a small link cannot fill the tab's memory.
async function inflated(packed) {
  const reader = new Blob([packed]).stream()
      .pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const pieces = [];
  let size = 0;
  for (;;) {
    let piece;
    try {
      piece = await reader.read();
    } catch {
      throw new unopened_link('This link is damaged: the compressed input in it is cut short ' +
          'or corrupt, so it was not opened. Check that it was copied whole.');
    }
    if (piece.done) break;
    size += piece.value.length;
    if (size > k_largest_unpacked) {
      reader.cancel();
      throw new unopened_link(`This link was not opened: its input unpacks to more than ` +
          `${k_largest_unpacked / (1 << 20)} MiB, more than the page can hold.`);
    }
    pieces.push(piece.value);
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return bytes;
}

// `text` deflated and in base64url.
async function packed(text) {
  const bytes = new TextEncoder().encode(text);
  return base64url(await piped(bytes, new CompressionStream('deflate-raw')));
}

// The text that packed() made `encoded` from.
async function unpacked(encoded) {
  return new TextDecoder().decode(await inflated(from_base64url(encoded)));
}

async function address_of(text) {
  if (typeof CompressionStream === 'undefined') {
    return '#input=' + base64url(new TextEncoder().encode(text));
  }
  return '#z=' + await packed(text);
}

// True when the address holds an input for the editor.
function address_holds_input() {
  return location.hash.startsWith('#input=') || location.hash.startsWith('#z=');
}

// The input that the address holds, or null.
async function input_of_address() {
  const hash = location.hash;
  if (hash.startsWith('#input=')) {
    return new TextDecoder().decode(from_base64url(hash.slice('#input='.length)));
  }
  if (hash.startsWith('#z=') && typeof DecompressionStream !== 'undefined') {
    return unpacked(hash.slice('#z='.length));
  }
  return null;
}

// The editor's text kept in the address, unless the address holds an exercise sheet
// (sheet.js), which stays there while it is open.
async function keep_in_address(text) {
  const address = await address_of(text);
  if (editor.value !== text || sheet_in_address()) return;
  history.replaceState(null, '', address.length <= k_longest_address ? address : '#');
}

function edited() {
  clearTimeout(timer);
  timer = setTimeout(() => {
    evaluate(editor.value);
    keep_in_address(editor.value);
  }, k_debounce_ms);
}

function download(name, parts, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob(parts, { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

async function load_address() {
  let text = null;
  try {
    text = await input_of_address();
  } catch (failure) {
    const reason = failure instanceof unopened_link
      ? failure.message
      : `This link could not be opened: ${failure.message}.`;
    state.textContent = reason + ' The editor is free for an input of your own.';
    state.className = 'failed';
  }
  if (text === null) return;
  // The result first: a browser takes seconds to lay out an editor of 100,000 lines.
  editor.value = '';
  evaluate(text, () => {
    editor.value = text;
    follow_scroll();
  });
}

function start() {
  const examples = JSON.parse(document.getElementById('examples-data').textContent);
  const chooser = document.getElementById('examples');
  examples.forEach((example, at) => {
    const option = document.createElement('option');
    option.value = String(at);
    option.textContent = example.title;
    chooser.append(option);
  });
  chooser.addEventListener('change', () => {
    if (chooser.value === '') return;
    editor.value = examples[Number(chooser.value)].input;
    chooser.value = '';
    edited();
  });
  editor.addEventListener('input', edited);
  editor.addEventListener('scroll', follow_scroll);
  document.getElementById('download-output').addEventListener('click', () => {
    if (last) download('output.txt', [last.output], 'text/plain');
  });
  document.getElementById('download-trace').addEventListener('click', () => {
    if (last) download('trace.html', [last.report.trace], 'text/html');
  });
  follow_trace_frame(trace_frame);
  window.addEventListener('hashchange', load_address);
  if (address_holds_input()) {
    load_address();
  } else {
    editor.value = examples[0].input;
    edited();
  }
}

start();
