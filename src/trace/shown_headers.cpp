// Headers in full once, then by reference.
#include "trace/shown_headers.h"

#include "base/text.h"
#include "relation/table_printer.h"

namespace relalg {

// Looks up the header text in `seen` and returns either the full text or a reference that names
// the earlier table and counts the attributes.
std::string shown_headers::of(const trace_recorder& trace, int index) {
  const table& t = *trace.tables()[index].registered;
  std::string header;
  const written_once::sighting sighting = seen.of(index, [&] {
    print_header(t, header);
    return header;
  });
  if (sighting.writer >= 0 && sighting.size > k_always_in_full) {
    return "(header as #" + std::to_string(sighting.writer) + ": " +
           count_of(static_cast<size_t>(t.getnumofcols()), "attribute") + ")";
  }
  // Still empty when the callback above did not run.
  if (header.empty()) print_header(t, header);
  return header;
}

}  // namespace relalg
