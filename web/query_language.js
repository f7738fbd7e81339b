// The words of an input file as the editor colours them: the query on line 1 cut into tokens, each
// with its role (operator, condition, table, attribute, index, constant), a table's header line,
// and the values of a data line. Pure functions of a line's text, so that only the lines in view
// are ever read.
'use strict';

export const k_operators = ['union', 'minus', 'product', 'project', 'rename', 'select'];
export const k_conditions = ['EQ', 'NEQ', 'LT', 'LTE', 'GT', 'GTE', 'AND', 'OR', 'NOT'];
const k_comparisons = new Set(['EQ', 'NEQ', 'LT', 'LTE', 'GT', 'GTE']);
const k_word = /[^\s(),]+/y;

// What the argument `position` (0-based) of a call to `call` holds: 'table', 'attribute',
// 'condition', 'operand' (an attribute or a constant) or 'new-table' (rename's new name).
function argument_role(call, position) {
  if (call === null) return 'table';
  if (call === 'select') return position === 0 ? 'table' : 'condition';
  if (call === 'project') return position === 0 ? 'table' : 'attribute';
  if (call === 'rename') return position === 0 ? 'table' : 'new-table';
  if (k_comparisons.has(call)) return 'operand';
  if (k_conditions.includes(call)) return 'condition';
  if (k_operators.includes(call)) return 'table';
  return 'attribute';  // inside rename's T(...): the new attribute names
}

// The class of a word standing as an argument of role `role`.
function word_class(word, role, attributes) {
  const number = /^(0|[1-9][0-9]*)$/.test(word);
  if (role === 'table' || role === 'condition') return number ? 'index' : 'table';
  if (role === 'new-table') return 'table';
  if (role === 'attribute') return 'attribute';
  if (attributes.has(word)) return 'attribute';
  return number ? 'number' : 'constant';
}

// The tokens of the query line `text`: [{from, to, kind}], kind one of 'operator', 'condition',
// 'table', 'attribute', 'index', 'number', 'constant', 'paren', 'unknown-call'. `attributes` is
// the set of attribute names the input's tables declare.
export function query_tokens(text, attributes) {
  const tokens = [];
  const calls = [];  // the open calls: {name, position}
  let at = 0;
  while (at < text.length) {
    const character = text[at];
    if (/\s/.test(character)) {
      ++at;
    } else if (character === '(' || character === ')' || character === ',') {
      if (character === ')') calls.pop();
      if (character === ',' && calls.length > 0) ++calls[calls.length - 1].position;
      tokens.push({ from: at, to: at + 1, kind: 'paren' });
      ++at;
    } else {
      k_word.lastIndex = at;
      const word = k_word.exec(text)[0];
      const to = at + word.length;
      const top = calls.length > 0 ? calls[calls.length - 1] : null;
      const role = argument_role(top && top.name, top ? top.position : 0);
      let kind;
      if (text[to] === '(') {
        kind = k_operators.includes(word) ? 'operator'
          : k_conditions.includes(word) ? 'condition'
            : role === 'new-table' ? 'table' : 'unknown-call';
        calls.push({ name: kind === 'table' ? '' : word, position: 0 });
      } else {
        kind = word_class(word, role, attributes);
      }
      tokens.push({ from: at, to, kind });
      at = to;
    }
  }
  return tokens;
}

// The tokens of a header line such as "R(a int, b char(5))": the table's name, each attribute's
// name and its type; [] when `text` is no header.
export function header_tokens(text) {
  const found = /^(\s*)([^\s(),]+)\s*\(/.exec(text);
  if (!found) return [];
  const tokens = [{ from: found[1].length, to: found[1].length + found[2].length, kind: 'table' }];
  const part = /([^\s(),]+)\s+(int|char\s*\(\s*\d*\s*\))/g;
  part.lastIndex = found[0].length;
  for (let match; (match = part.exec(text));) {
    const name_from = match.index;
    const type_from = name_from + match[0].length - match[2].length;
    tokens.push({ from: name_from, to: name_from + match[1].length, kind: 'attribute' });
    tokens.push({ from: type_from, to: type_from + match[2].length, kind: 'type' });
  }
  return tokens;
}

// The values of a data line: numbers and texts, each between its commas.
export function row_tokens(text) {
  const tokens = [];
  const value = /[^,]+/g;
  for (let match; (match = value.exec(text));) {
    const start = match.index + (match[0].length - match[0].trimStart().length);
    const end = match.index + match[0].trimEnd().length;
    if (end <= start) continue;
    const kind = /^-?[0-9]+$/.test(text.slice(start, end)) ? 'number' : 'string';
    tokens.push({ from: start, to: end, kind });
  }
  return tokens;
}

// The tables the input declares, [{name, attributes}], from the header lines: the first line
// after a blank line.
export function declared_tables(text) {
  const tables = [];
  const header = /\n[ \t\r]*\n\s*([^\n]*)/g;
  for (let match; (match = header.exec(text));) {
    const tokens = header_tokens(match[1]);
    if (tokens.length === 0) continue;
    const name = match[1].slice(tokens[0].from, tokens[0].to);
    const attributes = tokens.filter((token) => token.kind === 'attribute')
        .map((token) => match[1].slice(token.from, token.to));
    tables.push({ name, attributes });
  }
  return tables;
}
