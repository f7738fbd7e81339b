// libFuzzer target: an exercise sheet, as a link in the page or --sheet hands it over, made ready
// to grade on. Whatever the bytes:
// - the teacher's messages show nothing that acts on a terminal;
// - a sheet made ready has a database first, and each exercise the reference's result over
//   every database, which has no error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "check/sheet_course.h"
#include "discard.h"
#include "terminal_check.h"

using namespace relalg;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!bounded_work(text)) return -1;
  course ready;
  std::ostringstream messages;
  const bool ok = prepare_course(text, "sheet", ready, messages);
  check_shown(messages.str(), true);
  if (!ok) return 0;
  if (ready.databases.empty() || ready.databases.size() != ready.sheet.databases.size() ||
      ready.given.size() != ready.sheet.exercises.size()) {
    std::abort();
  }
  for (const std::vector<given_database>& given : ready.given) {
    if (given.size() != ready.databases.size()) std::abort();
    for (const given_database& db : given) {
      if (!db.reference_result.ok) std::abort();
    }
  }
  return 0;
}
