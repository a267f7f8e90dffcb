// The POSIX side of the file layer: the descriptor a file is held by, errno as a PC number,
// and the system calls behind writing a file, replaceable for tests.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <string>

namespace converter {

enum class IoKind;

// An open file as the system holds it, and the value that holds none.
using NativeFile = int;
inline constexpr NativeFile kNoFile = -1;

// The PC error number for errno value `err`:
//   ENOENT, ENXIO, ENODEV                 2  file not found
//   ENOTDIR, ENAMETOOLONG, ELOOP          3  path not found
//   EMFILE, ENFILE                        4  too many open files
//   EACCES, EPERM, EROFS, EISDIR,
//   ETXTBSY, EBUSY                        5  access denied
//   ENOSPC, EDQUOT, EFBIG               101  disk full
// and any other value by kind: kOpen 5, kRead 100, kWrite 101 (so EIO is 100 on a read and 101
// on a write).
int PcErrorNumber(int err, IoKind kind);

// openat with its mode as a fixed argument (the system's openat takes it variadically).
int CreateAt(int dir, const char* name, int flags, mode_t mode);

// The system calls behind writing a file, each replaceable so that tests can make it fail.
struct WriteCalls {
  // Makes the temporary file (called with O_CREAT | O_EXCL).
  int (*create)(int dir, const char* name, int flags, mode_t mode) = CreateAt;
  // Give the temporary file the old file's owner, group and mode.
  int (*fchown)(int fd, uid_t owner, gid_t group) = ::fchown;
  int (*fchmod)(int fd, mode_t mode) = ::fchmod;
  ssize_t (*write)(int fd, const void* data, std::size_t size) = ::write;
  int (*fsync)(int fd) = ::fsync;
  int (*close)(int fd) = ::close;
  // Puts the temporary file in the old file's place.
  int (*rename)(int from_dir, const char* from, int to_dir, const char* to) = ::renameat;
  // Flushes the directory after the rename, so that the new name survives a power cut.
  int (*sync_directory)(int fd) = ::fsync;
};

struct Backup;
// The name of the backup of `entry` in the directory `dir` (a descriptor), or "" when
// `backup` asks for none.
std::string BackupEntry(int dir, const std::string& entry, const Backup& backup);

}  // namespace converter
