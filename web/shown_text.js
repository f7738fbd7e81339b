// Input text put on the page visibly and safely: the characters that would hide or reorder text
// (C0 and C1 controls, DEL, the bidirectional controls) shown as their escapes, as relalg writes
// them, and never put on the page raw.
'use strict';

// The set that relalg escapes in its messages and the trace page (is_unsafe_character,
// src/base/display_text.h), the line feed aside; beyond the C0 controls, all in the BMP.
const k_beyond_c0 = '\\u007f-\\u009f\\u061c\\u200e\\u200f\\u202a-\\u202e\\u2066-\\u2069';
const k_hidden = new RegExp(`[\\u0000-\\u0009\\u000b-\\u001f${k_beyond_c0}]`, 'g');
const k_has_hidden = new RegExp(k_hidden.source);
// What an editor shows as escapes: the set less tab and carriage return, which it lays out.
export const k_hidden_but_tab_or_return =
    new RegExp(`[\\u0000-\\u0008\\u000b\\u000c\\u000e-\\u001f${k_beyond_c0}]`);
const k_line_or_hidden = new RegExp(`\\n|${k_hidden_but_tab_or_return.source}`, 'g');

// A hidden character's escape as relalg writes it: "\x1B" for a byte, "\u202E" beyond ASCII.
export function escape_of(character) {
  const code = character.codePointAt(0);
  const hex = code.toString(16).toUpperCase();
  return code < 0x80 ? '\\x' + hex.padStart(2, '0') : '\\u' + hex.padStart(4, '0');
}

// Appends `text` to `parent` as text nodes, each hidden character shown as its escape in a span.
export function append_shown(parent, text) {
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

// A new element `name` holding `text` as append_shown puts it.
export function element(name, text) {
  const made = document.createElement(name);
  if (text !== undefined) append_shown(made, text);
  return made;
}

// The first few places of `text` that hold characters an editor cannot show (a tab and a carriage
// return aside), as "line 1, column 12: \u202E"; [] when there are none.
export function hidden_places(text) {
  if (!k_hidden_but_tab_or_return.test(text)) return [];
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
  return places;
}
