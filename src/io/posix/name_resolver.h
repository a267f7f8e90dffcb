// Finds the directory entry a file name leads to, following symbolic links one at a time.
#pragma once

#include <sys/stat.h>

#include <string>

#include "io/posix/unique_fd.h"

namespace io {

// Which symbolic links a resolution follows.
enum class LinkRule {
  // Only a link that belongs to the user or to the owner of the directory it stands in (the
  // rule of Linux's protected_symlinks, here in every directory), so that a link someone else
  // planted in a shared directory leads nowhere.
  kOwnerOnly,
  // Every link, as the system itself follows them.
  kAny,
};

// Where a name leads: the directory holding its last entry, and that entry, which is never a
// symbolic link.
struct ResolvedName {
  UniqueFd dir;  // opened with O_PATH: a base for the *at calls, nothing more
  std::string entry;
  bool exists = false;
  struct stat st {};  // the entry's own status, when it exists
};

// Resolves `name` (relative to the current directory unless it starts with '/') one component
// at a time; a relative link target counts from the link's own directory, and at most 40 links
// are followed. The last entry need not exist. Returns 0 with `out` set, or the errno of what
// stopped it: EACCES for a link the rule does not follow, ELOOP after too many links, EISDIR
// when the name is a root directory, ENOTDIR for a directory on the way that is missing or no
// directory, else what the system said (EACCES, ...).
int ResolveName(const std::string& name, LinkRule rule, ResolvedName& out);

}  // namespace io
