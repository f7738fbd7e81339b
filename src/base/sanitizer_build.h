// Whether this build runs under a sanitizer, from the compiler's own signs or the project's
// RELALG_SANITIZE switch: such builds reserve vast address ranges and cannot run under a bound.
#pragma once

namespace relalg {

#if defined(RELALG_SANITIZE) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RELALG_SANITIZER_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define RELALG_SANITIZER_BUILD 1
#endif
#endif

}  // namespace relalg
