// What the page shows of one answer to an exercise: its result on the sheet's tables, its
// messages (listed, and underlined in its field), its verdict in words, and for a wrong answer the
// counterexample: its tables, both results with the rows that differ marked, the student's trace
// on it and a button that opens it in the editor.
'use strict';

import { editor_messages, rows_note, show_messages, small_table } from './report_view.js';
import { element } from './shown_text.js';
import { follow_trace_frame } from './trace_frame.js';

function heading(level, text) {
  return element('h' + level, text);
}

// A table of a database: its header line, then its rows or the words "no rows".
export function database_table(entry) {
  const box = element('div');
  box.className = 'sheet-table';
  const attributes = entry.table.names.map((name, at) => `${name} ${entry.table.types[at]}`);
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

export function show_counterexample(field, found) {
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
  open.addEventListener('click', () => field.open_input(found.input,
      `the database on which the answer to ${field.name} goes wrong`));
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

export function show_verdict(field, verdict, milliseconds) {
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

export function show_evaluation(field, evaluation) {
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
export function show_failure(field, failure) {
  field.verdict.className = 'verdict unsure';
  field.verdict.dataset.verdict = 'failure';
  field.verdict.textContent = `The check stopped (${failure}): this answer has no verdict here. ` +
      'relalg-check grades it all the same.';
}
