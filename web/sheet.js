// Practising with an exercise sheet: a teacher's sheet opened from a file, a drop or a link
// ("#sheet=", deflated as "#z=" is), its exercises each with an answer field whose query is
// evaluated over the sheet's tables and graded as relalg-check --sheet grades it while the
// student types, in a worker of its own (check_worker.js). The answers stay in the browser, per
// sheet, and are handed in as one ZIP file of the folder relalg-check reads. The reference
// queries stay in the worker: nothing here shows them.
'use strict';

import { address_of, k_longest_address, sheet_of_address, unopened_link } from './address.js';
import { database_table, show_counterexample, show_evaluation, show_failure, show_verdict }
  from './answer_view.js';
import { check_client } from './check_client.js';
import { make_query_editor } from './editor.js';
import { declared_tables } from './query_language.js';
import { element } from './shown_text.js';
import { stored_zip } from './stored_zip.js';

const k_check_debounce_ms = 150;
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

function received(reply) {
  if (reply.skipped) return;
  const field = opened_sheet.fields[reply.exercise];
  const failure = reply.failure || reply.evaluation?.failure || reply.verdict?.failure;
  if (failure) {
    show_failure(field, failure);
    return;
  }
  if (reply.evaluation) show_evaluation(field, reply.evaluation);
  if (!reply.verdict) return;
  show_verdict(field, reply.verdict, reply.milliseconds);
  document.body.dataset.checked = String(reply.id);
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

// Puts a counterexample in the page's editor, to experiment with.
function open_in_editor(text, label) {
  page.open_text(text, label);
  document.getElementById('input').scrollIntoView({ block: 'center' });
}

function points_text(points) {
  const most = Math.max(...Object.values(points));
  return `${most} point${most === 1 ? '' : 's'}`;
}

function exercise_card(exercise, index, answer, tables) {
  const card = element('article');
  card.className = 'exercise';
  card.id = 'exercise-' + exercise.name;
  card.append(element('h3', `Exercise ${exercise.name} `));
  card.firstChild.append(element('small', points_text(exercise.points)));
  if (exercise.text) card.append(element('p', exercise.text));
  const label = element('p', 'Your answer: a query');
  const box = element('div');
  box.className = 'editor answer';
  box.id = 'answer-' + exercise.name;
  const verdict = element('p');
  verdict.className = 'verdict';
  verdict.setAttribute('role', 'status');
  const messages = element('div');
  messages.className = 'messages';
  messages.hidden = true;
  const result = element('div');
  result.className = 'answer-result';
  const counterexample = element('div');
  counterexample.className = 'counterexample';
  card.append(label, box, verdict, messages, result, counterexample);
  const field = { index, name: exercise.name, editor: null, verdict, messages, result,
    counterexample, timer: 0, open_input: open_in_editor };
  field.editor = make_query_editor(box, { text: answer, compact: true,
    label: `Your answer to exercise ${exercise.name}`, on_change: () => answer_changed(field) });
  field.editor.set_tables(tables);
  return { card, field };
}

function show_sheet(text, file, overview, client) {
  const answers = stored_answers(text);
  opened_sheet = { text, file, overview, client, fields: [] };
  // What the page was told of the sheet, for the tests that check it holds no reference query.
  sheet_box.sheet_overview = overview;
  document.getElementById('sheet-name').textContent = file === k_linked_sheet ? '' : file;
  const tables = document.getElementById('sheet-tables');
  tables.replaceChildren();
  for (const database of overview.databases) {
    if (overview.databases.length > 1) tables.append(element('h4', `Database ${database.name}`));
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
