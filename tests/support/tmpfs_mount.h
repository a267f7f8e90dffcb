// Mounts of the test process's own: a tiny tmpfs on a fresh directory, for tests of full disks
// and full inode tables; a file bound over another, for a system that lacks one.
#pragma once

#include <filesystem>
#include <string>

#include "support/drucker_fixture.h"

namespace testsupport {

// Mounts a tmpfs with `options` (e.g. "nr_inodes=3" or "size=8k") on a new directory, in a
// mount namespace of the test process's own, so that no other process sees it and it is gone
// with the process even if the test dies; unmounted again by the destructor.
class TmpfsMount {
 public:
  explicit TmpfsMount(const std::string& options);
  ~TmpfsMount();
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  // False where the system refused (not root, no CAP_SYS_ADMIN in a container); Refusal()
  // then says which step was refused and why, for the test's skip message.
  bool Mounted() const { return refusal_.empty(); }
  const std::string& Refusal() const { return refusal_; }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::string refusal_;
};

// Binds the file `source`, read-only, over the file `target` (so that /dev/null, say, can no
// longer be opened for writing) in the test process's own mount namespace, as TmpfsMount
// does; undone by the destructor.
class BindMount {
 public:
  BindMount(const std::filesystem::path& source, const std::filesystem::path& target);
  ~BindMount();
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;

  bool Mounted() const { return refusal_.empty(); }
  const std::string& Refusal() const { return refusal_; }

 private:
  std::filesystem::path target_;
  std::string refusal_;
};

}  // namespace testsupport
