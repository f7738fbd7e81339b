// A bound on the program's address space, so that running out of memory is reported.
#pragma once

namespace relalg {

// Bounds the address space by the machine's memory plus room for the evaluator's stack, unless
// a lower bound is set already, so that a query too large for the machine fails with
// std::bad_alloc and a message instead of being killed by the system. Builds with a sanitizer,
// which reserves vast address ranges, are left unbounded, and so is WebAssembly, whose memory
// cannot grow past the module's maximum.
void limit_memory();

}  // namespace relalg
