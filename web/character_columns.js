// relalg's JSON places a fault by its character column, counting characters as a person does;
// the editor counts UTF-16 units.
'use strict';

// The UTF-16 offset in `line` of the 1-based character column `column`; the line's length for a
// column past its end.
export function character_offset(line, column) {
  let offset = 0;
  let character = 1;
  for (const found of line) {
    if (character >= column) break;
    offset += found.length;
    ++character;
  }
  return offset;
}
