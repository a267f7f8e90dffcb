// Name resolution done by hand with O_PATH directory descriptors, so that every link on the way
// can be judged before it is followed and the caller gets the real directory of the file.
#include "io/posix/name_resolver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>
#include <utility>
#include <vector>

namespace io {

namespace {

// Linux's own limit of links in one resolution.
constexpr int kMaxLinks = 40;

// Adds the components of `path` to the work list `todo`, whose back is the next to look at.
// A trailing slash adds ".", so the name must then be a directory, as the system demands.
void PushParts(std::string_view path, std::vector<std::string>& todo) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at < path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    if (end > at) parts.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  if (!path.empty() && path.back() == '/' && !parts.empty()) parts.emplace_back(".");
  todo.insert(todo.end(), parts.rbegin(), parts.rend());
}

UniqueFd OpenDirectory(int at, const char* name) {
  int fd;
  do {
    fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return UniqueFd(fd);
}

bool MayFollow(int dir, const struct stat& link) {
  if (link.st_uid == ::geteuid()) return true;
  struct stat owner {};
  return ::fstat(dir, &owner) == 0 && owner.st_uid == link.st_uid;
}

int ReadLink(int dir, const std::string& name, std::string& target) {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = ::readlinkat(dir, name.c_str(), buffer.data(), buffer.size());
  if (n < 0) return errno;
  if (static_cast<std::size_t>(n) == buffer.size()) return ENAMETOOLONG;
  target.assign(buffer.data(), static_cast<std::size_t>(n));
  return 0;
}

}  // namespace

int ResolveName(const std::string& name, LinkRule rule, ResolvedName& out) {
  if (name.empty()) return ENOENT;
  std::vector<std::string> todo;
  PushParts(name, todo);
  if (todo.empty()) return EISDIR;  // "/" itself
  UniqueFd dir = OpenDirectory(AT_FDCWD, name.front() == '/' ? "/" : ".");
  if (!dir) return errno;
  int links = 0;
  for (;;) {
    std::string part = std::move(todo.back());
    todo.pop_back();
    struct stat st {};
    if (::fstatat(dir.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return errno;
      if (!todo.empty()) return ENOTDIR;  // a directory on the way is missing
      out.dir = std::move(dir);
      out.entry = std::move(part);
      out.exists = false;
      out.st = {};
      return 0;
    }
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) return ELOOP;
      if (rule == LinkRule::kOwnerOnly && !MayFollow(dir.get(), st)) return EACCES;
      std::string target;
      if (const int err = ReadLink(dir.get(), part, target)) return err;
      if (target.empty()) return ENOENT;
      if (target.front() == '/') {
        dir = OpenDirectory(AT_FDCWD, "/");
        if (!dir) return errno;
      }
      PushParts(target, todo);
      if (todo.empty()) return EISDIR;  // a link to "/" as the last component
      continue;
    }
    if (todo.empty()) {
      out.dir = std::move(dir);
      out.entry = std::move(part);
      out.exists = true;
      out.st = st;
      return 0;
    }
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    UniqueFd next = OpenDirectory(dir.get(), part.c_str());
    if (!next) return errno;
    dir = std::move(next);
  }
}

}  // namespace io
