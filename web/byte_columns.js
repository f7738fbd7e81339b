// relalg places a fault by its byte column in the line's UTF-8 form; the editor counts UTF-16
// units and a person counts characters.
'use strict';

// Where the 1-based byte column `column` of `line` stands: {offset, the UTF-16 offset in `line`,
// character, the 1-based character column}. Past the line's end, each byte counts as a character.
export function byte_column_place(line, column) {
  let bytes = 1;
  let offset = 0;
  let character = 1;
  for (const found of line) {
    if (bytes >= column) break;
    const code = found.codePointAt(0);
    bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    offset += found.length;
    ++character;
  }
  return { offset, character: character + Math.max(0, column - bytes) };
}
