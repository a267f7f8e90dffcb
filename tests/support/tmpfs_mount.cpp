// unshare(CLONE_NEWNS) once per process, every mount made private, then mount(2) on the
// directory; umount2 with MNT_DETACH so that a descriptor still open cannot keep it mounted.
#include "support/tmpfs_mount.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

namespace {

// Empty once the process has a mount namespace of its own whose mounts propagate nowhere.
std::string OwnNamespace() {
  static const std::string refusal = [] {
    if (::unshare(CLONE_NEWNS) != 0)
      return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("making the mounts private: ") + std::strerror(errno);
    }
    return std::string();
  }();
  return refusal;
}

}  // namespace

TmpfsMount::TmpfsMount(const std::string& options) : refusal_(OwnNamespace()) {
  if (!refusal_.empty()) return;
  if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    refusal_ = "mount -t tmpfs -o " + options + ": " + std::strerror(errno);
  }
}

TmpfsMount::~TmpfsMount() {
  if (Mounted()) ::umount2(dir_.path().c_str(), MNT_DETACH);
}

}  // namespace testsupport
