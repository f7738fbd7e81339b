// A warning about a call of the query, as the checks of the query word it.
#pragma once

#include <string>
#include <string_view>

#include "base/diagnostic.h"

namespace relalg {

// A warning about a call, placed at the text `at` (a part of the query).
struct query_warning {
  warning_kind kind;
  std::string_view at;
  std::string message;
};

}  // namespace relalg
