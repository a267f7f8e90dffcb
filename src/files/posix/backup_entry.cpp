// The backup of an entry named by reading its directory for numbered backups.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "files/file_layer.h"

namespace converter {

namespace {

// The highest N of the entries "<entry>.~N~" in `dir`; 0 where there is none.
unsigned long HighestNumber(int dir, const std::string& entry) {
  const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    ::close(fd);
    return 0;
  }
  unsigned long highest = 0;
  while (const dirent* e = ::readdir(d))
    highest = std::max(highest, BackupNumber(e->d_name, entry));
  ::closedir(d);
  return highest;
}

}  // namespace

std::string BackupEntry(int dir, const std::string& entry, const Backup& backup) {
  return BackupName(entry, backup, [&] { return HighestNumber(dir, entry); });
}

}  // namespace converter
