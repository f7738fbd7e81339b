// Table headers as the text tree and the HTML page show them: a long header that thousands of
// derived tables share is shown in full once, and then as a reference to the table shown with it.
#pragma once

#include <string>

#include "trace/trace_recorder.h"
#include "trace/written_once.h"

namespace relalg {

class shown_headers {
 public:
  // Headers up to this many bytes are always shown in full: a reference would be no shorter.
  static constexpr size_t k_always_in_full = 80;

  // The header of table `index` as print_header writes it, "R(a int, b char(5))", or, for a long
  // header shown before, "(header as #0: 1000 attributes)". Not yet made safe for the output.
  std::string of(const trace_recorder& trace, int index);

 private:
  written_once seen;
};

}  // namespace relalg
