// The parameters of a call's argument text, cut one after another.
#pragma once

#include <string_view>

#include "query/paren_table.h"

namespace relalg {

// The text that stands for a parameter that runs to the end of the argument text. The cursor
// returns views of this one copy of it, and is_syntax_error tells them apart by their address,
// so that a table literally named "Syntax error :D" can still be referred to by name.
extern const std::string_view k_syntax_error;

// True when `text` is the syntax-error text that the cursor returned, not a copy of its letters.
bool is_syntax_error(std::string_view text);

// The parameters of an argument text, numbered as Parser::getparam numbers them: split at commas
// outside nested parentheses, up to the ")" that ends the list.
class param_cursor {
 public:
  param_cursor(std::string_view args, const paren_table& parens) : args(args), parens(parens) {}

  // The next parameter, trimmed. After the ")" that ends the list, "" (placed at that ")");
  // once the text has ended inside a parameter, k_syntax_error.
  std::string_view next();
  // True once the ")" that ends the list has been reached.
  bool at_end() const { return ended; }

 private:
  std::string_view args;
  const paren_table& parens;
  size_t position = 0;
  bool ended = false;
  bool ran_out = false;
};

}  // namespace relalg
