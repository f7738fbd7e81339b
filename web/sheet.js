// Practising with an exercise sheet: a teacher's sheet opened from a file, a drop or a link
// ("#sheet=", deflated as "#z=" is), its exercises each with an answer field whose query is
// evaluated over the sheet's tables and graded as relalg-check --sheet grades it while the
// student types, in a worker of its own (check_worker.js). The answers stay in the browser, per
// sheet, and are handed in as one ZIP file of the folder relalg-check reads. The reference
// queries stay in the worker: nothing here shows them.
'use strict';

import { address_of, k_longest_address, sheet_of_address, unopened_link } from './address.js';
import { make_query_editor } from './editor.js';
import { module_worker } from './module_worker.js';
import { declared_tables } from './query_language.js';
import { editor_messages, rows_note, show_messages, small_table } from './report_view.js';
import { append_shown, element } from './shown_text.js';
import { stored_zip } from './stored_zip.js';
import { follow_trace_frame } from './trace_frame.js';

const k_check_debounce_ms = 150;
// A check that has run this long is stopped, worker and all, when a newer answer comes in.
const k_check_patience_ms = 1000;
const k_student_key = 'relalg-student';
// The file name that messages give a sheet opened from a link.
const k_linked_sheet = 'sheet';

const sheet_box = document.getElementById('sheet');
const sheet_state = document.getElementById('sheet-state');
const student_field = document.getElementById('student-name');
let opened_sheet = null;  // {text, file, overview, client, fields}
let page = null;          // what the page lends: {open_text, say, keep_in_address, download}

export function sheet_in_address() {
  return location.hash.startsWith('#sheet=');
}

// The storage key of a sheet's answers: FNV-1a of its text.
function sheet_key(text) {
  let hash = 0x811c9dc5;
  for (let at = 0; at < text.length; ++at) {
    hash = Math.imul(hash ^ text.charCodeAt(at), 0x01000193) >>> 0;
  }
  return 'relalg-sheet:' + hash.toString(16);
}

function stored_answers(text) {
  try {
    return JSON.parse(localStorage.getItem(sheet_key(text)) || '{}');
  } catch {
    return {};
  }
}

function store_answers() {
  const answers = {};
  for (const field of opened_sheet.fields) answers[field.name] = field.editor.text();
  try {
    localStorage.setItem(sheet_key(opened_sheet.text), JSON.stringify(answers));
  } catch {
    sheet_state.textContent = 'This browser does not keep the answers: download them before ' +
        'leaving the page.';
  }
}

// The checking worker of one sheet, started again when it fails or is stopped.
class check_client {
  constructor(text, file, receive) {
    this.text = text;
    this.file = file;
    this.receive = receive;
    this.next_id = 0;
    this.asked = new Map();  // exercise → the latest message without its verdict
    this.checking = null;    // {since}: a check under way in the worker
    this.replies = new Map();  // id → resolve, of the messages that wait for their reply
    this.start();
  }

  start() {
    this.worker = module_worker('check-worker-source');
    this.worker.onmessage = (event) => this.received(event.data);
    this.opened = this.request({ sheet: this.text, file: this.file });
    for (const message of this.asked.values()) this.worker.postMessage(message);
  }

  restart() {
    this.worker.terminate();
    for (const resolve of this.replies.values()) resolve({ failure: 'stopped' });
    this.replies.clear();
    this.checking = null;
    this.start();
  }

  // A message whose one reply is awaited.
  request(message) {
    message.id = ++this.next_id;
    this.worker.postMessage(message);
    return new Promise((resolve) => this.replies.set(message.id, resolve));
  }

  ask(exercise, query) {
    const message = { id: ++this.next_id, exercise, query };
    this.asked.set(exercise, message);
    if (this.checking && performance.now() - this.checking.since > k_check_patience_ms) {
      this.restart();
    } else {
      this.worker.postMessage(message);
    }
    return message.id;
  }

  received(reply) {
    const resolve = this.replies.get(reply.id);
    if (resolve) {
      this.replies.delete(reply.id);
      resolve(reply);
      return;
    }
    if (reply.failure) {
      // The answer that stopped the module is not asked again.
      for (const [exercise, message] of this.asked) {
        if (message.id !== reply.id) continue;
        this.asked.delete(exercise);
        this.receive({ ...reply, exercise });
      }
      this.restart();
      return;
    }
    if (reply.evaluation) this.checking = { since: performance.now() };
    if (reply.verdict || reply.skipped) this.checking = null;
    if (this.asked.get(reply.exercise)?.id !== reply.id) return;  // superseded
    if (reply.verdict) this.asked.delete(reply.exercise);
    this.receive(reply);
  }

  // No reply to the latest answer to `exercise` is shown.
  forget(exercise) {
    this.asked.delete(exercise);
  }

  stop() {
    this.worker.terminate();
  }
}

function heading(level, text) {
  return element('h' + level, text);
}

// A table of a database: its header line, then its rows or the words "no rows".
function database_table(entry) {
  const box = element('div');
  box.className = 'sheet-table';
  const attributes = entry.table.names.map((name, at) => {
    const type = entry.table.types[at];
    return `${name} ${type === 'int' ? type : `char(${type})`}`;
  });
  box.append(heading(5, `${entry.name}(${attributes.join(', ')})`));
  if (entry.table.row_count === 0) {
    box.append(element('p', 'no rows'));
  } else {
    box.append(small_table(entry.table), rows_note(entry.table, 'the sheet holds them all.'));
  }
  return box;
}

// A result with the rows that the other result lacks marked by `sign`.
function marked_result(title, result, sign, what) {
  const box = element('div');
  box.append(heading(5, title));
  if (result.row_count === 0) {
    box.append(element('p', 'no rows'));
    return box;
  }
  box.append(small_table(result, (at) => {
    const cell = element('td', result.lacking[at] ? sign : '');
    if (result.lacking[at]) {
      cell.className = 'lacking';
      cell.title = what;
    }
    return cell;
  }));
  return box;
}

function show_counterexample(field, found) {
  const box = field.counterexample;
  box.replaceChildren();
  if (!found) return;
  const size = `${found.rows} row${found.rows === 1 ? '' : 's'}`;
  box.append(heading(4, `${found.smallest ? 'A smallest database' : 'A database'} (${size}) on ` +
      `which your query ${found.answer_fails ? 'fails' : 'gives other rows than expected'}`));
  const tables = element('div');
  tables.className = 'sheet-tables';
  for (const entry of found.tables) tables.append(database_table(entry));
  box.append(tables);
  if (!found.answer_fails && found.expected && found.yours) {
    const results = element('div');
    results.className = 'sheet-tables';
    results.append(
        marked_result('Expected result (−: a row yours lacks)', found.expected, '−',
            'a row your result lacks'),
        marked_result('Your result (+: a row not expected)', found.yours, '+',
            'a row the expected result lacks'));
    box.append(results);
  }
  const open = element('button', 'Open this database in the editor');
  open.type = 'button';
  open.addEventListener('click', () => {
    page.open_text(found.input, `the database on which the answer to ${field.name} goes wrong`);
    document.getElementById('input').scrollIntoView({ block: 'center' });
  });
  const trace = element('details');
  trace.append(element('summary', 'How your query builds its result on it (the trace)'));
  const frame = element('iframe');
  frame.title = 'The trace of your query on this database';
  frame.setAttribute('sandbox', 'allow-same-origin');
  follow_trace_frame(frame);
  frame.srcdoc = found.trace;
  trace.append(frame);
  box.append(open, trace);
}

// "Wrong. The results differ on …": the verdict's words and reason as sentences.
function verdict_sentence(verdict) {
  const sentence = (text) => text && text[0].toUpperCase() + text.slice(1) + '.';
  return `${sentence(verdict.words)} ${sentence(verdict.reason)}`;
}

function show_verdict(field, verdict, milliseconds) {
  field.verdict.className = 'verdict ' + (verdict.counts_as_right ? 'good'
    : verdict.verdict === 'undecided' ? 'unsure' : 'bad');
  field.verdict.dataset.verdict = verdict.verdict;
  field.verdict.textContent = verdict_sentence(verdict);
  field.verdict.title = `checked in ${Math.round(milliseconds)} ms`;
  show_faults(field, verdict);
  show_counterexample(field, verdict.counterexample);
}

// The messages about the answer ({faults, messages}) listed under it and underlined in it.
function show_faults(field, report) {
  show_messages(field.messages, report, field.editor.jump_to);
  field.messages.hidden = report.messages === '';
  field.editor.show_messages(editor_messages(report));
}

function show_evaluation(field, evaluation) {
  field.result.replaceChildren();
  if (evaluation.result) {
    field.result.append(element('p', 'Your result on the sheet\'s tables:'),
        small_table(evaluation.result), rows_note(evaluation.result, 'the others are not listed.'));
  }
  show_faults(field, evaluation);
  field.verdict.className = 'verdict';
  field.verdict.textContent = 'Checking…';
}

// Says in the verdict's place that the check of the field's answer stopped.
function show_failure(field, failure) {
  field.verdict.className = 'verdict unsure';
  field.verdict.dataset.verdict = 'failure';
  field.verdict.textContent = `The check stopped (${failure}): this answer has no verdict here. ` +
      'relalg-check grades it all the same.';
}

function received(reply) {
  if (reply.skipped) return;
  const field = opened_sheet.fields[reply.exercise];
  const failure = reply.failure || reply.evaluation?.failure || reply.verdict?.failure;
  if (failure) {
    show_failure(field, failure);
    return;
  }
  if (reply.evaluation) show_evaluation(field, reply.evaluation);
  if (reply.verdict) show_verdict(field, reply.verdict, reply.milliseconds);
  if (reply.verdict) document.body.dataset.checked = String(reply.id);
}

function answer_changed(field) {
  store_answers();
  clearTimeout(field.timer);
  const query = field.editor.text().split('\n')[0];
  if (query.trim() === '') {
    opened_sheet.client.forget(field.index);
    field.verdict.className = 'verdict';
    field.verdict.textContent = 'Write your query above: its result and verdict appear here.';
    field.result.replaceChildren();
    field.messages.hidden = true;
    show_counterexample(field, null);
    return;
  }
  field.verdict.className = 'verdict';
  field.verdict.textContent = 'Checking…';
  field.timer = setTimeout(() => opened_sheet.client.ask(field.index, query), k_check_debounce_ms);
}

function points_text(points) {
  const most = Math.max(...Object.values(points));
  return `${most} point${most === 1 ? '' : 's'}`;
}

function exercise_card(exercise, index, answer, tables) {
  const card = element('article');
  card.className = 'exercise';
  card.id = 'exercise-' + exercise.name;
  card.append(heading(3, `Exercise ${exercise.name} `));
  card.firstChild.append(element('small', points_text(exercise.points)));
  if (exercise.text) card.append(element('p', exercise.text));
  const label = element('p', 'Your answer: a query');
  label.id = `answer-label-${exercise.name}`;
  const box = element('div');
  box.className = 'editor answer';
  box.id = 'answer-' + exercise.name;
  const verdict = element('p');
  verdict.className = 'verdict';
  verdict.setAttribute('role', 'status');
  const messages = element('pre');
  messages.className = 'messages';
  messages.hidden = true;
  messages.setAttribute('aria-labelledby', label.id);
  const result = element('div');
  result.className = 'answer-result';
  const counterexample = element('div');
  counterexample.className = 'counterexample';
  card.append(label, box, verdict, messages, result, counterexample);
  const field = { index, name: exercise.name, editor: null, verdict, messages, result,
    counterexample, timer: 0 };
  field.editor = make_query_editor(box, { text: answer, compact: true,
    label: `Your answer to exercise ${exercise.name}`, on_change: () => answer_changed(field) });
  field.editor.set_tables(tables);
  return { card, field };
}

function show_sheet(text, file, overview, client) {
  const answers = stored_answers(text);
  opened_sheet = { text, file, overview, client, fields: [] };
  document.getElementById('sheet-name').textContent = file === k_linked_sheet ? '' : file;
  const tables = document.getElementById('sheet-tables');
  tables.replaceChildren();
  for (const database of overview.databases) {
    if (overview.databases.length > 1) tables.append(heading(4, `Database ${database.name}`));
    const row = element('div');
    row.className = 'sheet-tables';
    for (const entry of database.tables) row.append(database_table(entry));
    tables.append(row);
  }
  const exercises = document.getElementById('exercises');
  exercises.replaceChildren();
  sheet_box.hidden = false;
  const names = declared_tables(overview.databases[0].input);
  overview.exercises.forEach((exercise, index) => {
    const { card, field } = exercise_card(exercise, index, answers[exercise.name] || '', names);
    exercises.append(card);
    opened_sheet.fields.push(field);
    answer_changed(field);
  });
  document.body.dataset.sheet = file;
}

function show_unusable_sheet(file, messages) {
  opened_sheet = null;
  document.getElementById('sheet-name').textContent = file === k_linked_sheet ? '' : file;
  document.getElementById('sheet-tables').replaceChildren();
  const exercises = document.getElementById('exercises');
  exercises.replaceChildren(element('p', 'This sheet cannot be used; the teacher can mend it:'));
  const faults = element('pre', messages);
  faults.className = 'messages';
  exercises.append(faults);
  sheet_box.hidden = false;
  document.body.dataset.sheet = '';
}

// Opens the sheet `text` of the file `file`, in place of one already open.
async function open_sheet(text, file) {
  close_sheet();
  sheet_state.textContent = 'opening the sheet…';
  const client = new check_client(text, file, received);
  const reply = await client.opened;
  sheet_state.textContent = '';
  if (reply.failure || !reply.opened.ok) {
    client.stop();
    show_unusable_sheet(file, reply.failure ? reply.failure : reply.opened.messages);
    return;
  }
  show_sheet(text, file, reply.opened.sheet, client);
  sheet_box.scrollIntoView({ block: 'start' });
}

function close_sheet() {
  if (opened_sheet) opened_sheet.client.stop();
  opened_sheet = null;
  sheet_box.hidden = true;
  delete document.body.dataset.sheet;
}

async function open_sheet_file(file) {
  const text = await file.text();
  await open_sheet(text, file.name);
  if (!opened_sheet) return;
  const address = await address_of(text, 'sheet');
  if (address.length <= k_longest_address) history.replaceState(null, '', address);
}

async function open_sheet_of_address() {
  if (!sheet_in_address()) return;
  try {
    await open_sheet(await sheet_of_address(location.hash), k_linked_sheet);
  } catch (failure) {
    close_sheet();
    page.say(failure instanceof unopened_link ? failure.message
      : `This sheet's link could not be opened: ${failure.message}.`, true);
  }
}

async function download_answers() {
  const name = student_field.value.trim();
  if (name === '') {
    sheet_state.textContent = 'Write your name first: it names your folder in the gradebook.';
    student_field.focus();
    return;
  }
  const reply = await opened_sheet.client.request({ name });
  if (!reply.plain) {
    sheet_state.textContent = `"${name}" cannot name a folder: use letters, digits, ".", "-" ` +
        'and "_", not starting with ".".';
    student_field.focus();
    return;
  }
  const files = opened_sheet.fields.map((field) => ({ name: `${name}/${field.name}.txt`,
    text: field.editor.text().split('\n')[0] + '\n' })).filter((file) => file.text.trim() !== '');
  page.download(`${name}.zip`, [stored_zip(files)], 'application/zip');
  sheet_state.textContent = `${files.length} answer${files.length === 1 ? '' : 's'} in ${name}.zip.`;
}

async function copy_sheet_link() {
  const address = location.href.split('#')[0] + await address_of(opened_sheet.text, 'sheet');
  history.replaceState(null, '', address);
  try {
    await navigator.clipboard.writeText(address);
    sheet_state.textContent = 'The link to this sheet is copied, and in the address bar.';
  } catch {
    sheet_state.textContent = 'The link to this sheet is in the address bar: copy it from there.';
  }
}

// Starts the sheet's part of the page, with what the page lends it: open_text(text, label), an
// input put in the editor; say(status, failed); keep_in_address(), the editor's text put back in
// the address; download(name, parts, type).
export function start_sheets(lent) {
  page = lent;
  const chooser = document.getElementById('sheet-file');
  document.getElementById('open-sheet').addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', () => {
    if (chooser.files.length > 0) open_sheet_file(chooser.files[0]);
    chooser.value = '';
  });
  document.addEventListener('dragover', (event) => {
    if (event.dataTransfer.types.includes('Files')) event.preventDefault();
  });
  document.addEventListener('drop', (event) => {
    if (event.dataTransfer.files.length === 0) return;
    event.preventDefault();
    open_sheet_file(event.dataTransfer.files[0]);
  });
  student_field.value = localStorage.getItem(k_student_key) || '';
  student_field.addEventListener('input', () => {
    localStorage.setItem(k_student_key, student_field.value);
  });
  document.getElementById('download-answers').addEventListener('click', download_answers);
  document.getElementById('copy-sheet-link').addEventListener('click', copy_sheet_link);
  document.getElementById('close-sheet').addEventListener('click', () => {
    close_sheet();
    history.replaceState(null, '', location.href.split('#')[0]);
    page.keep_in_address();
  });
  window.addEventListener('hashchange', open_sheet_of_address);
  open_sheet_of_address();
}
