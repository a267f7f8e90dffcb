// The benchmarks' terminal type, read once.
#include "bench_terminal.h"

#include <cstdlib>

namespace bench {

// Both values are worked out on their first call and kept in function-local statics, so changing
// TERM later has no effect and the references stay valid.
const std::string& BenchTerm() {
  static const std::string term = [] {
    const char* value = std::getenv("TERM");
    return std::string(value != nullptr && *value != '\0' ? value : "xterm-256color");
  }();
  return term;
}

const terminal::TermCaps& BenchCaps() {
  static const terminal::TermCaps caps = terminal::CapsFromTerminfo(BenchTerm().c_str());
  return caps;
}

}  // namespace bench
