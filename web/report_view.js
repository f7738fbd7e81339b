// What the page shows of a run: the result table, the messages as a list whose entries jump to
// their places, the status in plain words and the words a screen reader announces.
'use strict';

import { append_shown, element } from './shown_text.js';

function first_line(text) {
  return text.slice(0, text.indexOf('\n'));
}

// The column the editor marks for `fault`: where a missing ")" belongs, else the fault's own.
function marked_column(fault) {
  return fault.missing || fault.column;
}

// The faults as the editor underlines them: [{line, column, warning, message}].
export function editor_messages(report) {
  return report.faults.map((fault) => ({ line: fault.line, column: marked_column(fault),
    warning: fault.warning, message: first_line(fault.text) }));
}

function plural(count, word) {
  return `${count} ${word}${count === 1 ? '' : 's'}`;
}

// The rows drawn at once: drawing all that a run gives the page, after each key, would take the
// page's thread for longer than a key press may wait.
const k_rows_at_once = 50;

// Draws the rows of `rows` from `from` on, k_rows_at_once of them, into `body`; the index after
// the last drawn.
function draw_rows(body, rows, from) {
  const to = Math.min(rows.length, from + k_rows_at_once);
  for (let at = from; at < to; ++at) {
    const line = body.insertRow();
    for (const value of rows[at]) line.append(element('td', value));
  }
  return to;
}

// A table of the rows of `result` ({names, types as declared, rows}) with its head drawn, and a
// first empty head cell when `marked`.
function rows_table(result, marked) {
  const table = element('table');
  table.className = 'rows';
  const head = table.createTHead().insertRow();
  if (marked) head.append(element('th'));
  result.names.forEach((name, column) => {
    const cell = element('th', name + ' ');
    cell.append(element('small', result.types[column]));
    head.append(cell);
  });
  return table;
}

// A table of all the rows of `result`, each after the cell that marks(row index) gives, when
// `marks` is given: for the few rows of a small table.
export function small_table(result, marks) {
  const table = rows_table(result, Boolean(marks));
  const body = table.createTBody();
  result.rows.forEach((row, at) => {
    const line = body.insertRow();
    if (marks) line.append(marks(at));
    for (const value of row) line.append(element('td', value));
  });
  return table;
}

// "The first 500 of 2000 rows; `more`" or "3 rows." under a table of `result`.
export function rows_note(result, more) {
  const shown = result.rows.length;
  const note = element('p', shown < result.row_count
    ? `The first ${shown} of ${result.row_count} rows; ${more}`
    : `${plural(result.row_count, 'row')}.`);
  note.className = 'note';
  return note;
}

// The result table in `box`, with a note of the rows shown.
export function show_result(box, result) {
  box.replaceChildren();
  if (!result) {
    box.append(element('p', 'No result: see the messages.'));
    return;
  }
  const table = rows_table(result, false);
  const body = table.createTBody();
  let drawn = draw_rows(body, result.rows, 0);
  // The rows further down are drawn as the box is scrolled towards them.
  box.onscroll = () => {
    if (drawn < result.rows.length && box.scrollTop + 2 * box.clientHeight > box.scrollHeight) {
      drawn = draw_rows(body, result.rows, drawn);
    }
  };
  box.append(table, rows_note(result, 'the output file holds them all.'));
}

// The messages in `box`, one entry per fault as relalg prints it (the whole text is relalg's
// standard error): its first line a button that calls jump(line, column) when the fault has a
// place, and the query line with its caret in a box of its own that scrolls as one.
export function show_messages(box, report, jump) {
  box.replaceChildren();
  let printed = 0;
  for (const fault of report.faults) {
    const entry = element('div');
    entry.className = 'message ' + (fault.warning ? 'warning' : 'error');
    const cut = fault.text.indexOf('\n') + 1;
    const says = element(fault.line > 0 ? 'button' : 'div', fault.text.slice(0, cut));
    says.className = 'says';
    if (fault.line > 0) {
      says.type = 'button';
      says.title = 'Show this place in the editor';
      says.addEventListener('click', () => jump(fault.line, marked_column(fault)));
    }
    entry.append(says);
    let quote = null;
    if (cut < fault.text.length) {
      quote = element('div', fault.text.slice(cut));
      quote.className = 'quote';
      entry.append(quote);
    }
    box.append(entry);
    if (quote) show_caret(quote);
    printed += fault.text.length;
  }
  // What follows the faults: the counts of the warnings not shown.
  if (printed < report.messages.length) {
    const rest = element('div');
    rest.className = 'message rest';
    append_shown(rest, report.messages.slice(printed));
    box.append(rest);
  }
}

// Scrolls the box of a query line and its caret so that the caret is in view.
function show_caret(quote) {
  const lines = quote.textContent.split('\n');
  const caret = lines[1] || '';
  const width = quote.scrollWidth / Math.max(1, ...lines.map((line) => line.length));
  quote.scrollLeft = Math.max(0, (caret.length + 2) * width - quote.clientWidth);
}

// "line 1, column 9", "line 5", or "" for a fault without a place.
function place_words(fault) {
  if (fault.line <= 0) return '';
  if (fault.column <= 0) return `line ${fault.line}`;
  return `line ${fault.line}, column ${fault.column}`;
}

// What the run gave, in plain words: {status: the line under the toolbar, spoken: what a screen
// reader announces, failed}.
export function run_words(report) {
  const errors = report.faults.filter((fault) => !fault.warning);
  const warnings = report.faults.length - errors.length;
  if (report.status !== 0 || !report.result) {
    const first = errors[0] || report.faults[0];
    const place = first ? place_words(first) : '';
    const status = (place ? `Error at ${place}` : 'Error') + ': see Messages';
    const said = first ? first_line(first.text) : report.messages;
    return { status, spoken: `${place ? `Error at ${place}` : 'Error'}. ${said}`, failed: true };
  }
  const rows = plural(report.result.row_count, 'row');
  const status = warnings > 0 ? `${rows}; ${plural(warnings, 'warning')}: see Messages` : rows;
  const first = report.faults[0];
  const spoken = `Result: ${rows}.` +
      (first ? ` ${plural(warnings, 'warning')}: ${first_line(first.text)}` : '');
  return { status, spoken, failed: false };
}
