// relalg's page: the editor, a run in the worker after every edit, and what the run gave: the
// result table, the messages with their places underlined in the editor, the trace page. The
// input travels in the page's address (address.js); loading an example or a file adds an entry to
// the browser's history and a step to the editor's undo history, so neither loses the text before.
'use strict';

import { address_of, input_of_address, k_longest_address, unopened_link } from './address.js';
import { make_query_editor } from './editor.js';
import { declared_tables } from './query_language.js';
import { editor_messages, run_words, show_messages, show_result } from './report_view.js';
import { module_worker } from './module_worker.js';
import { sheet_in_address, start_sheets } from './sheet.js';
import { hidden_places } from './shown_text.js';
import { follow_trace_frame } from './trace_frame.js';

const k_debounce_ms = 150;
const k_trace_rest_ms = 600;
const k_address_rest_ms = 1500;
// Longer links are too long to paste into most mail and chat programs.
const k_shareable_address = 8000;
const state = document.getElementById('state');
const announce = document.getElementById('announce');
const result_box = document.getElementById('result');
const messages_box = document.getElementById('messages');
const trace_frame = document.getElementById('trace');
const link_note = document.getElementById('link-note');
const shown_input = document.getElementById('shown-input');
const examples = JSON.parse(document.getElementById('examples-data').textContent);
const editor = make_query_editor(document.getElementById('input'), {
  label: 'Input file: the query on line 1, then the tables', on_change: edited,
});
editor.view.contentDOM.setAttribute('aria-labelledby', 'input-label');

const worker = module_worker('worker-source');
let last = null;         // the run shown: {report, output}
let sent = 0;            // the id of the latest run asked for
let running = null;      // the run in the worker: {text}
let waiting = null;      // the text to run once the worker is free
let timer = 0;
let edits = 0;           // the count of changes of the editor's text
let trace_timer = 0;
let opened = null;       // what the next address is pushed as: {label}, or null to replace it
let reveal_next = false; // whether the next run shown scrolls the editor to its first message

function say(status, failed) {
  state.textContent = status;
  state.className = failed ? 'failed' : '';
}

// Under the editor, where the input holds characters that the editor shows as their codes.
function note_hidden_characters(text) {
  const note = document.getElementById('hidden-characters');
  const places = hidden_places(text);
  note.hidden = places.length === 0;
  note.textContent = 'The input holds characters that hide or reorder text: ' +
      places.join('; ') + '.';
}

function show(done, text) {
  if (done.failure) {
    say(`The evaluator stopped (${done.failure}); edit the input to run it again.`, true);
    return;
  }
  last = done;
  const report = done.report;
  const words = run_words(report);
  say(words.status, words.failed);
  announce.textContent = words.spoken;
  show_result(result_box, report.result);
  show_messages(messages_box, report, editor.jump_to);
  const marks = editor_messages(report);
  editor.show_messages(marks);
  if (reveal_next && marks.length > 0) editor.reveal(marks[0].line, marks[0].column);
  reveal_next = false;
  show_trace(report.trace, done.id);
  // Each a task of its own: each reads the whole text.
  setTimeout(() => note_hidden_characters(text));
  setTimeout(() => editor.set_tables(declared_tables(text)));
  document.body.dataset.evaluated = String(done.id);
}

// The trace page drawn once the text has rested for k_trace_rest_ms: drawing it takes the page's
// thread for longer than a key press may wait.
// Once the frame has loaded it, the body's data-traced is the id of its run.
function show_trace(page, id) {
  clearTimeout(trace_timer);
  const edit = edits;
  trace_timer = setTimeout(() => {
    if (edit !== edits) return;
    trace_frame.dataset.run = String(id);
    trace_frame.srcdoc = page;
  }, k_trace_rest_ms);
}

// Runs `text` in the worker, or once the worker is free.
function evaluate(text) {
  if (running) {
    waiting = text;
    return;
  }
  running = { text };
  say('Evaluating…', false);
  worker.postMessage({ id: ++sent, input: text });
}

// The worker's answers: a run's outcome, or word that its warm-up runs are done.
worker.onmessage = (event) => {
  if (event.data.warm) {
    document.body.dataset.warm = '';
    return;
  }
  const { text } = running;
  running = null;
  show(event.data, text);
  if (waiting !== null) {
    const next = waiting;
    waiting = null;
    evaluate(next);
  }
};

// Says when the link to `address` is too long to share, or to keep in the address at all.
function note_link_length(address) {
  const kept = address.length <= k_longest_address;
  link_note.hidden = address.length <= k_shareable_address;
  link_note.textContent = kept
    ? `The link to this input is ${address.length.toLocaleString('en')} characters long, too ` +
      'long to paste into most mail or chat programs: share the input file instead ' +
      '(Download the input file).'
    : 'This input is too long for the address: the address no longer holds it. Share the input ' +
      'file instead (Download the input file).';
}

// The address made to hold `text`: a new history entry when the text was opened (an example, a
// file), else the current entry replaced; nothing when the text was edited meanwhile, or while
// the address holds an exercise sheet (sheet.js), which stays there while it is open.
async function keep_in_address(text) {
  const edit = edits;
  const address = await address_of(text);
  if (edit !== edits || sheet_in_address()) return;
  const kept = address.length <= k_longest_address ? address : '#';
  note_link_length(address);
  if (opened) {
    history.pushState(opened, '', kept);
    opened = null;
  } else if (kept.length <= k_shareable_address) {
    history.replaceState(history.state, '', kept);
  } else {
    // Replacing a long address takes the page's thread for as long as a few key presses: it is
    // done once the text has rested.
    await new Promise((resolve) => setTimeout(resolve, k_address_rest_ms));
    if (edit === edits) history.replaceState(history.state, '', kept);
  }
}

function edited() {
  ++edits;
  clearTimeout(timer);
  timer = setTimeout(() => {
    const text = editor.text();
    evaluate(text);
    setTimeout(() => keep_in_address(text));
  }, k_debounce_ms);
}

function label_shown(label) {
  shown_input.textContent = label ? `Shown: ${label}.` : '';
}

// Puts `text` in the editor as one undoable step, and in a new history entry labelled `label`,
// after the text it replaces is kept in the current one.
async function open_text(text, label) {
  clearTimeout(timer);
  await keep_in_address(editor.text());
  opened = { label };
  reveal_next = true;
  label_shown(label);
  editor.replace(text);
}

function download(name, parts, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob(parts, { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// The input of the address in the editor (as one undoable step), unless it is there already.
async function load_address() {
  let text = null;
  try {
    text = await input_of_address(location.hash);
  } catch (failure) {
    const reason = failure instanceof unopened_link
      ? failure.message
      : 'This link could not be opened: the page could not read the input in it.';
    say(reason + ' The editor is free for an input of your own.', true);
    announce.textContent = reason;
  }
  if (text === null || text === editor.text()) return;
  label_shown(history.state && history.state.label);
  note_link_length(location.hash);
  reveal_next = true;
  editor.replace(text);
  clearTimeout(timer);
  evaluate(text);
}

// The chooser loads nothing while it is stepped through: only Enter or the button loads.
function set_up_examples() {
  const chooser = document.getElementById('examples');
  examples.forEach((example, at) => {
    const option = document.createElement('option');
    option.value = String(at);
    option.textContent = example.title;
    chooser.append(option);
  });
  const load = () => {
    const example = examples[Number(chooser.value)];
    open_text(example.input, `the example “${example.title}”`);
  };
  document.getElementById('load-example').addEventListener('click', load);
  chooser.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    load();
  });
}

function set_up_files() {
  const picker = document.getElementById('file');
  document.getElementById('open-file').addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    const file = picker.files[0];
    if (!file) return;
    open_text(await file.text(), `the file ${file.name}`);
    picker.value = '';
  });
  document.getElementById('copy-link').addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(location.href);
      say('The link is copied: it holds the whole input.', false);
    } catch {
      say('The browser did not let the page copy: copy the address from the address bar.', true);
    }
  });
  document.getElementById('download-input').addEventListener('click', () => {
    download('input.txt', [editor.text()], 'text/plain');
  });
  document.getElementById('download-output').addEventListener('click', () => {
    if (last) download('output.txt', [last.output], 'text/plain');
  });
  document.getElementById('download-trace').addEventListener('click', () => {
    if (last) download('trace.html', [last.report.trace], 'text/html');
  });
}

function start() {
  set_up_examples();
  set_up_files();
  follow_trace_frame(trace_frame, () => {
    document.body.dataset.traced = trace_frame.dataset.run;
  });
  // A change of the address by hand, or Back and Forward.
  window.addEventListener('popstate', load_address);
  start_sheets({ open_text, say, download,
    keep_in_address: () => keep_in_address(editor.text()) });
  if (location.hash.length > 1 && !sheet_in_address()) {
    load_address();
  } else {
    label_shown(`the example “${examples[0].title}”`);
    editor.replace(examples[0].input);
  }
}

start();
