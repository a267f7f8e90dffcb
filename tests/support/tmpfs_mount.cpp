// unshare(CLONE_NEWNS) once per process, every mount made private, then mount(2) on the
// target; umount2 with MNT_DETACH so that a descriptor still open cannot keep it mounted.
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

BindMount::BindMount(const std::filesystem::path& source, const std::filesystem::path& target)
    : target_(target), refusal_(OwnNamespace()) {
  if (!refusal_.empty()) return;
  if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    refusal_ =
        "mount --bind " + source.string() + " " + target.string() + ": " + std::strerror(errno);
    return;
  }
  // A bind mount takes its read-only flag only from a remount.
  if (::mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    refusal_ = "mount -o remount,bind,ro " + target.string() + ": " + std::strerror(errno);
    ::umount2(target.c_str(), MNT_DETACH);
  }
}

BindMount::~BindMount() {
  if (Mounted()) ::umount2(target_.c_str(), MNT_DETACH);
}

}  // namespace testsupport
