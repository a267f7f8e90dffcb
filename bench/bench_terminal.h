// The terminal type the benchmarks measure: TERM as `TERM=… make bench` gives it.
#pragma once

#include <string>

#include "terminal/term_caps.h"

namespace bench {

// TERM, or xterm-256color where it is unset or empty.
const std::string& BenchTerm();
// Its capabilities, as the program reads them.
const terminal::TermCaps& BenchCaps();

}  // namespace bench
