// Helpers for converter tests: a fresh current directory per test, and an unprivileged child.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/drucker_fixture.h"

namespace convtest {

// Makes a fresh temporary directory the current one for the object's lifetime, since the
// converter's files live in the current directory.
class ScratchCwd {
 public:
  ScratchCwd() : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  ~ScratchCwd() { std::filesystem::current_path(old_); }
  ScratchCwd(const ScratchCwd&) = delete;
  ScratchCwd& operator=(const ScratchCwd&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }
  // The names in the directory, sorted.
  std::vector<std::string> Entries() const { return testsupport::Entries(dir_.path()); }

 private:
  testsupport::TempDir dir_;
  std::filesystem::path old_;
};

// Permission checks do not apply to root, so a test of a refusal runs its child as "nobody"
// when the tests run as root; otherwise as the user itself.
inline uid_t ChildUid() {
  return ::geteuid() == 0 ? 65534 : ::geteuid();
}
inline gid_t ChildGid() {
  return ::geteuid() == 0 ? 65534 : ::getegid();
}

// Gives `path` to the user the child will run as.
inline bool GiveToChild(const std::filesystem::path& path) {
  return ::lchown(path.c_str(), ChildUid(), ChildGid()) == 0;
}

// In the child: drops root, so that permission bits count. Ends the child (status 125) when
// that fails, which no expectation accepts.
inline void BecomeChildUser() {
  if (::geteuid() != 0) return;
  if (::setgroups(0, nullptr) != 0 || ::setgid(ChildGid()) != 0 || ::setuid(ChildUid()) != 0) {
    ::_exit(125);
  }
}

}  // namespace convtest
