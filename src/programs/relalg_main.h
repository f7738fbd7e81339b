// The command line of relalg: `relalg INPUT OUTPUT`.
#pragma once

// Runs the program on its arguments and returns its exit status: 0 after a clean run, 1 with the
// usage message for any argument count other than two, 2 after any fault, which is reported on
// standard error.
int run(int argc, const char* const argv[]);
