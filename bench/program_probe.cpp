// /proc readers: the io counters and the system call the program sleeps in.
#include "program_probe.h"

#include <sys/syscall.h>

#include <fstream>
#include <sstream>
#include <string>

namespace bench {

namespace {

std::string Slurp(pid_t pid, const char* file) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number after "key:" in a /proc file of "key: value" lines; 0 when absent.
std::uint64_t Field(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key + ":");
  if (at == std::string::npos) return 0;
  return std::stoull(text.substr(at + key.size() + 1));
}

}  // namespace

std::uint64_t ProgramProbe::BytesRead() const {
  return Field(Slurp(pid_, "io"), "rchar");
}
std::uint64_t ProgramProbe::WriteCalls() const {
  return Field(Slurp(pid_, "io"), "syscw");
}

bool ProgramProbe::Waiting() const {
  // The state follows the command name, which is in parentheses.
  const std::string stat = Slurp(pid_, "stat");
  const std::size_t paren = stat.rfind(')');
  if (paren == std::string::npos || paren + 2 >= stat.size() || stat[paren + 2] != 'S') {
    return false;
  }
  // "running" or the number of the system call it sleeps in.
  const std::string call = Slurp(pid_, "syscall");
  if (call.empty() || call[0] < '0' || call[0] > '9') return false;
  const long number = std::stol(call);
  return number == SYS_poll || number == SYS_ppoll || number == SYS_select ||
         number == SYS_pselect6 || number == SYS_read || number == SYS_epoll_wait ||
         number == SYS_epoll_pwait;
}

}  // namespace bench
