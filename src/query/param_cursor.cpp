// The parameter scanner: one pass over an argument text, skipping nested calls whole.
#include "query/param_cursor.h"

#include "relation/table.h"

namespace relalg {

const std::string_view k_syntax_error = "Syntax error :D";

bool is_syntax_error(std::string_view text) { return text.data() == k_syntax_error.data(); }

std::string_view param_cursor::next() {
  // The empty view keeps its address at that ")", so column_of can still place it.
  if (ended) return args.substr(position, 0);
  if (ran_out) return k_syntax_error;
  for (size_t i = position; i < args.size(); ++i) {
    if (args[i] == '(') {
      // Jumps to the nested call's ")", so the commas within it split nothing.
      i = parens.closing_paren(args, i);
      if (i == std::string_view::npos) break;
    } else if (args[i] == ')' || args[i] == ',') {
      const std::string_view parameter = table::trim(args.substr(position, i - position));
      ended = args[i] == ')';
      // In "R, S)" the position goes from 0 to 2 and then to 4, where it stays on the ")".
      position = ended ? i : i + 1;
      return parameter;
    }
  }
  ran_out = true;
  return k_syntax_error;
}

}  // namespace relalg
