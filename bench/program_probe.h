// Looks at a running program from outside through /proc: how much of its terminal input it
// has read, whether it now waits for more, and how many write calls it has made.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace bench {

class ProgramProbe {
 public:
  explicit ProgramProbe(pid_t pid) : pid_(pid) {}
  pid_t Pid() const { return pid_; }

  // Bytes the program has read so far (all its read calls) and write calls it has made.
  std::uint64_t BytesRead() const;
  std::uint64_t WriteCalls() const;
  // True while the program sleeps in a call that waits for input (poll, select, read).
  bool Waiting() const;

 private:
  pid_t pid_;
};

}  // namespace bench
