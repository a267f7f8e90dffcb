// The converter's file operations: POSIX calls, errno turned into PC numbers, safe replacement.
#include "files/file_layer.h"

#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "files/backup.h"
#include "files/halt.h"
#include "io/posix/name_resolver.h"

namespace converter {

namespace {

using io::LinkRule;
using io::ResolvedName;
using io::ResolveName;
using io::UniqueFd;

// How long an in-place write waits for another writer of the same file, and how often it looks.
constexpr std::chrono::seconds kLockWait{5};
constexpr std::chrono::nanoseconds kLockPoll = std::chrono::milliseconds{10};

[[noreturn]] void Fail(int err, IoKind kind, std::string_view operation, std::string_view name) {
  IoStop(PcErrorNumber(err, kind), operation, name);
}

int OpenRetrying(int dir, const char* name, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::openat(dir, name, flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The errno that refuses a file of this type, or 0. A directory is access denied (Linux
// would open it for reading). A FIFO could block the open for ever and a socket is no file:
// neither is taken under a name the program chose itself.
int TypeRefusal(const struct stat& st, Named named) {
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (named == Named::kByProgram && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) return EACCES;
  return 0;
}

// Opens `entry` of `dir` and checks the type of what was opened. Under a name the program
// chose, the entry is never followed as a link (the resolver has judged every link already)
// and is opened without blocking, then made blocking, so that a device works as usual.
// -1 with errno set on failure.
int OpenChecked(int dir, const char* entry, int flags, Named named, mode_t mode = 0) {
  const bool guarded = named == Named::kByProgram;
  const int fd = OpenRetrying(dir, entry, flags | (guarded ? O_NOFOLLOW | O_NONBLOCK : 0), mode);
  if (fd < 0) return -1;
  struct stat st {};
  int err = ::fstat(fd, &st) != 0 ? errno : TypeRefusal(st, named);
  if (err == 0 && guarded && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    err = errno;
  }
  if (err != 0) {
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

// A refusal for want of permission: after it, writing the old file in place is still right.
bool PermissionKind(int err) {
  return err == EACCES || err == EPERM || err == EROFS;
}

// 0 when every byte went out, else the errno of the failure.
int PutAll(int fd, std::span<const std::string_view> pieces, const WriteCalls& calls) {
  for (std::string_view bytes : pieces) {
    while (!bytes.empty()) {
      const ssize_t n = calls.write(fd, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (n == 0) return ENOSPC;  // the file took nothing: the disk is full
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  return 0;
}

struct Failure {
  const char* operation;
  int err;
};

// Writes, flushes and closes `fd`; the first step that failed, if any.
std::optional<Failure> WriteAndClose(int fd, std::span<const std::string_view> pieces,
                                     const WriteCalls& calls) {
  if (const int err = PutAll(fd, pieces, calls)) {
    ::close(fd);
    return Failure{"write", err};
  }
  // EINVAL: a pipe or a character device (a link to /dev/null), which has nothing to flush.
  if (calls.fsync(fd) != 0 && errno != EINVAL) {
    const int err = errno;
    ::close(fd);
    return Failure{"flush", err};
  }
  // After EINTR Linux has closed the descriptor anyway, and the data is already on disk.
  if (calls.close(fd) != 0 && errno != EINTR) return Failure{"close", errno};
  return std::nullopt;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Six letters or digits for a temporary name; unpredictable where the system has a random
// source, and unique anyway through O_EXCL and retrying.
std::string RandomSuffix() {
  static constexpr std::string_view kChars =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uint64_t bits = 0;
  if (::getentropy(&bits, sizeof bits) != 0) {
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(::getpid()) << 40);
  }
  std::string suffix(6, 'X');
  for (char& c : suffix) {
    c = kChars[bits % kChars.size()];
    bits /= kChars.size();
  }
  return suffix;
}

// Writes one file `name` with `bytes` through `calls`, an existing regular file first kept
// as `backup` asks; every failure stops the program.
class Writer {
 public:
  Writer(const std::string& name, std::span<const std::string_view> pieces, const WriteCalls& calls,
         const Backup& backup)
      : name_(name), pieces_(pieces), calls_(calls), backup_(backup) {}

  [[noreturn]] void Stop(int err, IoKind kind, std::string_view operation) const {
    Fail(err, kind, operation, name_);
  }

  // Writes the entry the resolver found, by replacement where that keeps what the name
  // stands for, else in place.
  void ToEntry(const ResolvedName& target, Named named) const {
    if (!target.exists) {
      if (!Replace(target, NewFileMode(), nullptr)) InPlace(target.dir.get(), target.entry, named);
      return;
    }
    if (const int err = TypeRefusal(target.st, named)) Stop(err, IoKind::kOpen, "create");
    if (!S_ISREG(target.st.st_mode) || target.st.st_nlink != 1) {
      if (S_ISREG(target.st.st_mode)) CopyToBackup(target.dir.get(), target.entry);
      InPlace(target.dir.get(), target.entry, named);
      return;
    }
    // A file the user may not write stays refused, as it would be without the replacement.
    const int probe = OpenChecked(target.dir.get(), target.entry.c_str(), O_WRONLY, named);
    if (probe < 0) Stop(errno, IoKind::kOpen, "create");
    ::close(probe);  // nothing was written through it
    if (!Replace(target, target.st.st_mode & 07777, &target.st)) {
      CopyToBackup(target.dir.get(), target.entry);
      InPlace(target.dir.get(), target.entry, named);
    }
  }

  // Before a write in place: the old bytes copied to the backup, which is itself written as a
  // whole, so that a failed write still leaves the old file's bytes there.
  void CopyToBackup(int dir, const std::string& entry) const {
    const std::string backup = BackupEntry(dir, entry, backup_);
    if (backup.empty()) return;
    const std::string shown = name_ + backup.substr(entry.size());
    const int fd = OpenRetrying(dir, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) Fail(errno, IoKind::kOpen, "open", name_);
    const UniqueFd old(fd);
    struct stat st {};
    std::string bytes;
    char chunk[16384];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n == 0) break;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail(errno, IoKind::kRead, "read", name_);
      bytes.append(chunk, static_cast<std::size_t>(n));
    }
    if (::fstat(fd, &st) != 0) Fail(errno, IoKind::kRead, "read", name_);
    ResolvedName copy;
    copy.dir = UniqueFd(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
    if (!copy.dir) Fail(errno, IoKind::kOpen, "create", shown);
    copy.entry = backup;
    copy.exists = ::fstatat(dir, backup.c_str(), &copy.st, AT_SYMLINK_NOFOLLOW) == 0;
    // The system's own calls: what a test makes fail is the write the backup is for.
    const std::string_view whole = bytes;
    Writer(shown, std::span(&whole, 1), WriteCalls{}, Backup{}).ToEntry(copy, Named::kByProgram);
    // A backup has the mode of what it keeps; where that is refused it keeps its own.
    ::fchmodat(dir, backup.c_str(), st.st_mode & 07777, 0);
  }

  // Truncates and writes the file itself, as a plain create would; a failure after the
  // create leaves the file incomplete. A regular file is locked from its truncation to its
  // last byte, so that two writers at once write one after the other, each its whole file.
  void InPlace(int dir, const std::string& entry, Named named) const {
    const int fd = OpenChecked(dir, entry.c_str(), O_WRONLY | O_CREAT, named, 0666);
    if (fd < 0) Stop(errno, IoKind::kOpen, "create");
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (const int err = regular ? LockAndTruncate(fd) : 0) {
      ::close(fd);
      Stop(err, IoKind::kOpen, "create");
    }
    if (const auto failure = WriteAndClose(fd, pieces_, calls_)) {
      Stop(failure->err, IoKind::kWrite, failure->operation);
    }
  }

 private:
  // Takes the exclusive lock on `fd`, waiting for another writer up to kLockWait, and
  // truncates the file; 0, or the errno of the failure (EWOULDBLOCK: the lock stayed held).
  // The lock goes with the descriptor's close.
  static int LockAndTruncate(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return errno;
      if (std::chrono::steady_clock::now() >= deadline) return EWOULDBLOCK;
      // A signal that ends the program ends it in this sleep as anywhere else.
      const timespec pause{0, kLockPoll.count()};
      ::nanosleep(&pause, nullptr);
    }
    while (::ftruncate(fd, 0) != 0) {
      if (errno != EINTR) return errno;
    }
    return 0;
  }

  // Writes a temporary file beside the target, with `mode` and the owner and group of `old`
  // (a new file keeps its own), and renames it over the target. False, with nothing changed,
  // where the directory refuses the temporary file or the process may not give it the old
  // owner: then only writing in place keeps what the name stands for.
  bool Replace(const ResolvedName& target, mode_t mode, const struct stat* old) const {
    const int dir = target.dir.get();
    std::string temp;
    const int fd = CreateTemp(target, temp);
    if (fd < 0) {
      if (PermissionKind(errno)) return false;
      Stop(errno, IoKind::kOpen, "create");
    }
    int err = 0;
    if ((old != nullptr && calls_.fchown(fd, old->st_uid, old->st_gid) != 0) ||
        calls_.fchmod(fd, mode) != 0) {
      err = errno;
    }
    if (err != 0) {
      ::close(fd);
      ::unlinkat(dir, temp.c_str(), 0);
      // EINVAL: an owner this system cannot map, which no replacement can carry either.
      if (PermissionKind(err) || err == EINVAL) return false;
      Stop(err, IoKind::kOpen, "create");
    }
    std::optional<Failure> failure = WriteAndClose(fd, pieces_, calls_);
    // The old file itself becomes the backup: a second name for it, given only now that the
    // rename leaves that file alone.
    if (!failure && old != nullptr) KeepAsBackup(target);
    if (!failure && calls_.rename(dir, temp.c_str(), dir, target.entry.c_str()) != 0) {
      failure = Failure{"rename", errno};
    }
    if (failure) {
      ::unlinkat(dir, temp.c_str(), 0);
      Stop(failure->err, IoKind::kWrite, failure->operation);
    }
    if (const int sync_err = SyncDirectory(dir)) Stop(sync_err, IoKind::kWrite, "rename");
    return true;
  }

  // Links the old file under its backup name (by way of a temporary link, renamed over an
  // older backup, so that one is replaced whole); where links are refused, a copy.
  void KeepAsBackup(const ResolvedName& target) const {
    const int dir = target.dir.get();
    const std::string backup = BackupEntry(dir, target.entry, backup_);
    if (backup.empty()) return;
    std::string link;
    for (int attempt = 0; attempt < 100; ++attempt) {
      link = backup + "." + RandomSuffix();
      if (::linkat(dir, target.entry.c_str(), dir, link.c_str(), 0) == 0) {
        if (::renameat(dir, link.c_str(), dir, backup.c_str()) == 0) return;
        const int err = errno;
        ::unlinkat(dir, link.c_str(), 0);
        Fail(err, IoKind::kWrite, "rename", name_ + backup.substr(target.entry.size()));
      }
      if (errno != EEXIST && errno != EINTR) break;
    }
    CopyToBackup(dir, target.entry);
  }

  // Creates "<entry>.XXXXXX" in the target's directory; its descriptor, or -1 with errno.
  int CreateTemp(const ResolvedName& target, std::string& temp) const {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      temp = target.entry + "." + RandomSuffix();
      const int fd = calls_.create(target.dir.get(), temp.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0 || (errno != EEXIST && errno != EINTR)) return fd;
    }
    errno = EEXIST;
    return -1;
  }

  // 0, or the errno of a failed flush of the directory. A directory the user may not read
  // cannot be opened to be flushed and stays as the rename left it; EINVAL: a file system
  // without a flush for directories.
  int SyncDirectory(int dir) const {
    const int fd = OpenRetrying(dir, ".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return 0;
    const int err = calls_.sync_directory(fd) != 0 && errno != EINVAL ? errno : 0;
    ::close(fd);
    return err;
  }

  const std::string& name_;
  std::span<const std::string_view> pieces_;
  const WriteCalls& calls_;
  const Backup& backup_;
};

}  // namespace

int PcErrorNumber(int err, IoKind kind) {
  switch (err) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
      return 5;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 101;
    default:
      return PcNumberOfKind(kind);
  }
}

InputFile::InputFile(std::string name, Named named) : name_(std::move(name)) {
  if (named == Named::kByUser) {
    file_ = OpenChecked(AT_FDCWD, name_.c_str(), O_RDONLY, named);
    // The system says ENOENT for a missing directory as for a missing file; the PC tells them
    // apart.
    if (file_ < 0 && errno == ENOENT) {
      ResolvedName target;
      Fail(ResolveName(name_, LinkRule::kAny, target) == ENOTDIR ? ENOTDIR : ENOENT, IoKind::kOpen,
           "open", name_);
    }
  } else {
    ResolvedName target;
    if (const int err = ResolveName(name_, LinkRule::kOwnerOnly, target)) {
      Fail(err, IoKind::kOpen, "open", name_);
    }
    if (!target.exists) Fail(ENOENT, IoKind::kOpen, "open", name_);
    // Refused before it is opened: even a non-blocking open would wake a FIFO's writer.
    if (const int err = TypeRefusal(target.st, named)) Fail(err, IoKind::kOpen, "open", name_);
    file_ = OpenChecked(target.dir.get(), target.entry.c_str(), O_RDONLY, named);
  }
  if (file_ < 0) Fail(errno, IoKind::kOpen, "open", name_);
}

InputFile::~InputFile() {
  if (file_ >= 0) ::close(file_);
}

std::size_t InputFile::Read(std::span<Byte> into) {
  std::size_t got = 0;
  while (got < into.size()) {
    const ssize_t n = ::read(file_, into.data() + got, into.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, IoKind::kRead, "read", name_);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

void InputFile::Close() {
  const int fd = std::exchange(file_, -1);
  if (::close(fd) != 0 && errno != EINTR) Fail(errno, IoKind::kRead, "close", name_);
}

int CreateAt(int dir, const char* name, int flags, mode_t mode) {
  return ::openat(dir, name, flags, mode);
}

void WriteFile(const std::string& name, std::span<const std::string_view> pieces, Named named,
               const WriteCalls& calls, const Backup& backup) {
  const Writer writer(name, pieces, calls, backup);
  ResolvedName target;
  if (named == Named::kByProgram) {
    if (const int err = ResolveName(name, LinkRule::kOwnerOnly, target)) {
      writer.Stop(err, IoKind::kOpen, "create");
    }
    writer.ToEntry(target, named);
    return;
  }
  // A name the user gave: what the system opens under it. A FIFO, device or /dev/fd/N is a
  // stream, written as it is.
  struct stat st {};
  const bool exists = ::stat(name.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    writer.InPlace(AT_FDCWD, name, named);
    return;
  }
  const int err = ResolveName(name, LinkRule::kAny, target);
  // A file the resolver cannot retrace (a /proc/<pid>/fd link to a deleted file) is written
  // in place, as the system opens it.
  if (exists && (err != 0 || !target.exists || target.st.st_dev != st.st_dev ||
                 target.st.st_ino != st.st_ino)) {
    writer.InPlace(AT_FDCWD, name, named);
    return;
  }
  if (err != 0) writer.Stop(err, IoKind::kOpen, "create");
  writer.ToEntry(target, named);
}

}  // namespace converter
