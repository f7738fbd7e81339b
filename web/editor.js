// The query editor (CodeMirror): the query language coloured, parentheses matched, operator, table
// and attribute names completed, relalg's messages underlined over their whole token with the
// message on hover, and an undo history that a whole replacement of the text joins.
// make_query_editor(element, options) is the one way in; the page and any answer field use it.
'use strict';

import { autocompletion, completionKeymap } from '@codemirror/autocomplete';
import { defaultKeymap, history, historyKeymap, isolateHistory } from '@codemirror/commands';
import { bracketMatching } from '@codemirror/language';
import { lintGutter, lintKeymap, setDiagnostics } from '@codemirror/lint';
import { EditorState, RangeSetBuilder, StateEffect, StateField } from '@codemirror/state';
import {
  Decoration, EditorView, ViewPlugin, drawSelection, highlightActiveLine, highlightSpecialChars,
  keymap, lineNumbers,
} from '@codemirror/view';

import { character_offset } from './character_columns.js';
import {
  header_tokens, k_conditions, k_operators, query_tokens, row_tokens,
} from './query_language.js';
import { escape_of, k_hidden_but_tab_or_return } from './shown_text.js';

function shown_hidden(code) {
  const mark = document.createElement('span');
  mark.className = 'shown';
  mark.textContent = escape_of(String.fromCodePoint(code));
  mark.title = 'a hidden character, shown by its code';
  return mark;
}

const set_tables = StateEffect.define();
// The tables the text may name, [{name, attributes}], as the owner of the editor last gave them.
const tables_field = StateField.define({
  create: () => [],
  update(tables, transaction) {
    for (const effect of transaction.effects) if (effect.is(set_tables)) tables = effect.value;
    return tables;
  },
});

const k_marks = new Map();
function mark_of(kind) {
  if (!k_marks.has(kind)) k_marks.set(kind, Decoration.mark({ class: 'rq-' + kind }));
  return k_marks.get(kind);
}

// The tokens of line `number` of `doc`: the query on line 1, a header after a blank line, values.
function line_tokens(doc, number, attributes) {
  const text = doc.line(number).text;
  if (number === 1) return query_tokens(text, attributes);
  if (text.trim() === '') return [];
  if (doc.line(number - 1).text.trim() === '') return header_tokens(text);
  return row_tokens(text);
}

function colours(view) {
  const builder = new RangeSetBuilder();
  const doc = view.state.doc;
  const attributes = new Set(view.state.field(tables_field).flatMap((table) => table.attributes));
  for (const { from, to } of view.visibleRanges) {
    for (let number = doc.lineAt(from).number; number <= doc.lineAt(to).number; ++number) {
      const start = doc.line(number).from;
      for (const token of line_tokens(doc, number, attributes)) {
        if (token.kind !== 'paren') {
          builder.add(start + token.from, start + token.to, mark_of(token.kind));
        }
      }
    }
  }
  return builder.finish();
}

// The colouring of the lines in view only: a 100,000-line input costs no more than a short one.
const colouring = ViewPlugin.fromClass(class {
  constructor(view) { this.decorations = colours(view); }

  update(update) {
    const tables_changed = update.transactions.some(
        (transaction) => transaction.effects.some((effect) => effect.is(set_tables)));
    if (update.docChanged || update.viewportChanged || tables_changed) {
      this.decorations = colours(update.view);
    }
  }
}, { decorations: (plugin) => plugin.decorations });

function completion_options(state) {
  const tables = state.field(tables_field);
  const options = [
    ...k_operators.map((name) => ({ label: name, type: 'function', detail: 'operator' })),
    ...k_conditions.map((name) => ({ label: name, type: 'keyword', detail: 'condition' })),
    ...tables.map((table) => ({ label: table.name, type: 'class', detail: 'table' })),
  ];
  const seen = new Set();
  for (const table of tables) {
    for (const name of table.attributes) {
      if (seen.has(name)) continue;
      seen.add(name);
      options.push({ label: name, type: 'property', detail: `attribute of ${table.name}` });
    }
  }
  return options;
}

// Names completed in the query, line 1 only: operators, conditions, tables and attributes.
function complete_names(context) {
  if (context.state.doc.lineAt(context.pos).number !== 1) return null;
  const word = context.matchBefore(/[^\s(),]*/);
  if (word.from === word.to && !context.explicit) return null;
  return { from: word.from, options: completion_options(context.state), validFor: /^[^\s(),]*$/ };
}

// The range of `doc` that relalg's place (line, character column) stands for: the whole token there,
// the whole line for column 0, an empty range at the end of a line for a place past it; null when
// the line is not in `doc`.
export function place_range(doc, line, column) {
  if (line < 1 || line > doc.lines) return null;
  const { from, text } = doc.line(line);
  const body = text.endsWith('\r') ? text.slice(0, -1) : text;
  if (column <= 0) return { from, to: from + body.length };
  const at = character_offset(body, column);
  if (at >= body.length) return { from: from + body.length, to: from + body.length };
  if (/[\s(),]/.test(body[at])) return { from: from + at, to: from + at + 1 };
  let start = at;
  while (start > 0 && /[^\s(),]/.test(body[start - 1])) --start;
  let end = at;
  while (end < body.length && /[^\s(),]/.test(body[end])) ++end;
  return { from: from + start, to: from + end };
}

// `text` with `changes` (a ChangeSet over it) made.
function changed_text(text, changes) {
  let changed = '';
  let copied = 0;
  changes.iterChanges((from, to, _from_b, _to_b, inserted) => {
    changed += text.slice(copied, from) + inserted.toString();
    copied = to;
  });
  return changed + text.slice(copied);
}

const k_theme = EditorView.theme({
  '&': { height: '100%', fontSize: '14px', backgroundColor: '#fff' },
  '.cm-scroller': { fontFamily: 'ui-monospace, Menlo, Consolas, monospace', lineHeight: '1.45' },
  '.cm-gutters': { backgroundColor: '#f5f5f2', color: '#595959', borderRight: '1px solid #ccc' },
  '.cm-activeLine': { backgroundColor: '#f3f7fb' },
  '&.cm-focused': { outline: '2px solid #4477aa', outlineOffset: '-1px' },
  '.cm-matchingBracket': { backgroundColor: '#cfe3cf', outline: '1px solid #2e7d32' },
  '.cm-nonmatchingBracket': { backgroundColor: '#f6d0d0', outline: '1px solid #b71c1c' },
  // Underlines of 2 px, darker than 3:1 against the white and the active line's background.
  '.cm-lintRange': { backgroundImage: 'none', paddingBottom: '0',
    textDecorationLine: 'underline', textDecorationThickness: '2px',
    textUnderlineOffset: '3px', textDecorationSkipInk: 'none' },
  '.cm-lintRange-error': { textDecorationStyle: 'wavy', textDecorationColor: '#c62828',
    backgroundColor: '#fdecea' },
  '.cm-lintRange-warning': { textDecorationStyle: 'dashed', textDecorationColor: '#9a5b00',
    backgroundColor: '#fff4dc' },
  '.cm-lintPoint:after': { borderBottomWidth: '6px', borderLeftWidth: '5px',
    borderRightWidth: '5px', left: '-5px', bottom: '-3px' },
  '.cm-lintPoint-error:after': { borderBottomColor: '#c62828' },
  '.cm-lintPoint-warning:after': { borderBottomColor: '#9a5b00' },
  '.cm-diagnostic-error': { borderLeftColor: '#c62828' },
  '.cm-diagnostic-warning': { borderLeftColor: '#9a5b00' },
  '.cm-tooltip': { maxWidth: 'min(40rem, 90vw)', whiteSpace: 'pre-wrap' },
  '.rq-operator': { color: '#6a1b9a', fontWeight: '600' },
  '.rq-condition': { color: '#0b4a8b', fontWeight: '600' },
  '.rq-unknown-call': { color: '#1b1b1b', fontWeight: '600' },
  '.rq-table': { color: '#1b5e20' },
  '.rq-attribute': { color: '#8a3b00' },
  '.rq-index': { color: '#0b4a8b', backgroundColor: '#e6eff9', borderRadius: '3px' },
  '.rq-number': { color: '#005f73' },
  '.rq-constant, .rq-string': { color: '#a0135a' },
  '.rq-type': { color: '#555', fontStyle: 'italic' },
  '.shown': { color: '#aa5500', backgroundColor: '#fff1e0', borderRadius: '2px' },
});

// A query editor in `parent`, also kept as parent.query_editor. options: text, the first text;
// label, its accessible name; on_change(view), called after each change of the text; compact,
// lines wrapped and no line numbers, for an answer of one query. Returns the
// editor: view; text();
// replace(text), the whole text replaced as one step of the undo history; set_tables(tables),
// the [{name, attributes}] coloured and completed; show_messages(messages), relalg's
// [{line, column, warning, message}] as underlines; reveal(line, column), that place scrolled
// into view; jump_to(line, column), that place selected, in view and focused.
export function make_query_editor(parent, options = {}) {
  // The whole text as one string, kept up to date change by change once asked for: joining
  // 100,000 lines anew after each key would take the page's thread for tens of milliseconds.
  let text = null;
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: options.text || '',
      extensions: [
        // relalg reads lines ended by "\n"; a carriage return stays in the text as it was.
        EditorState.lineSeparator.of('\n'),
        options.compact ? EditorView.lineWrapping : lineNumbers(),
        history(), drawSelection(), highlightActiveLine(), bracketMatching(),
        highlightSpecialChars({ render: shown_hidden,
          specialChars: new RegExp(k_hidden_but_tab_or_return.source, 'gu') }),
        tables_field, colouring, lintGutter(),
        autocompletion({ override: [complete_names], icons: false }),
        keymap.of([...completionKeymap, ...lintKeymap, ...historyKeymap, ...defaultKeymap]),
        k_theme,
        EditorView.contentAttributes.of({ 'aria-label': options.label || 'Query',
          spellcheck: 'false', autocapitalize: 'off', autocorrect: 'off' }),
        EditorView.updateListener.of((update) => {
          if (!update.docChanged) return;
          text = text === null ? null : changed_text(text, update.changes);
          if (options.on_change) options.on_change(update.view);
        }),
      ],
    }),
  });
  const editor = {
    view,
    text() {
      if (text === null) text = view.state.doc.toJSON().join('\n');
      return text;
    },
    replace(text) {
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text },
        annotations: isolateHistory.of('full') });
    },
    set_tables(tables) { view.dispatch({ effects: set_tables.of(tables) }); },
    show_messages(messages) {
      const diagnostics = [];
      for (const message of messages) {
        const range = place_range(view.state.doc, message.line, message.column);
        if (range === null) continue;
        diagnostics.push({ ...range, severity: message.warning ? 'warning' : 'error',
          message: message.message });
      }
      view.dispatch(setDiagnostics(view.state, diagnostics));
    },
    reveal(line, column) {
      const range = place_range(view.state.doc, line, column);
      if (range === null) return;
      const where = { y: 'nearest', x: 'nearest', xMargin: 40 };
      view.dispatch({ effects: EditorView.scrollIntoView(range.from, where) });
    },
    jump_to(line, column) {
      const range = place_range(view.state.doc, line, column);
      if (range === null) return;
      view.dispatch({ selection: { anchor: range.from, head: range.to },
        effects: EditorView.scrollIntoView(range.from, { y: 'center', x: 'center' }) });
      view.focus();
    },
  };
  // Scripts and tests that drive the page find the editor on its element.
  parent.query_editor = editor;
  return editor;
}
