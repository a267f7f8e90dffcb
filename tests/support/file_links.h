// Test helpers on names in the file system: symbolic links owned by whom a test says, and the
// inode a name or descriptor leads to, to tell whether a file was replaced.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace testsupport {

// `link` as a symbolic link to `target`, owned by `owner` (the test's user when unset).
inline void Link(const std::filesystem::path& target, const std::filesystem::path& link,
                 std::optional<uid_t> owner = std::nullopt) {
  std::filesystem::create_symlink(target, link);
  if (owner) {
    ASSERT_EQ(::lchown(link.c_str(), *owner, *owner), 0);
  }
}

// The inode behind `p` or `fd` now; 0 where there is none.
inline ino_t Inode(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}
inline ino_t Inode(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}

}  // namespace testsupport
