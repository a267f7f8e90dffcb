// The converter's file operations: POSIX calls, errno turned into PC numbers, safe replacement.
#include "converter/file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <utility>

#include "console/halt.h"

namespace converter {

namespace {

[[noreturn]] void Fail(int err, IoKind kind, std::string_view operation, std::string_view name) {
  IoStop(PcErrorNumber(err, kind), operation, name);
}

int OpenRetrying(const std::string& name, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// 0 when every byte went out, else the errno of the failure.
int PutAll(int fd, std::string_view bytes, const WriteCalls& calls) {
  while (!bytes.empty()) {
    const ssize_t n = calls.write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;  // the file took nothing: the disk is full
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

struct Failure {
  const char* operation;
  int err;
};

// Writes, flushes and closes `fd`; the first step that failed, if any.
std::optional<Failure> WriteAndClose(int fd, std::string_view bytes, const WriteCalls& calls) {
  if (const int err = PutAll(fd, bytes, calls)) {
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

// Truncates and writes `name` itself, as a plain create would; a failure after the create
// leaves the file incomplete.
void WriteInPlace(const std::string& name, std::string_view bytes, const WriteCalls& calls) {
  const int fd = OpenRetrying(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) Fail(errno, IoKind::Open, "create", name);
  if (const auto failure = WriteAndClose(fd, bytes, calls)) {
    Fail(failure->err, IoKind::Write, failure->operation, name);
  }
}

// Writes a temporary file beside `name` and renames it over `name`. False, with nothing
// changed, when the temporary file cannot be made: the directory takes no new file.
bool Replace(const std::string& name, std::string_view bytes, mode_t mode,
             const WriteCalls& calls) {
  std::string temp = name + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  if (::fchmod(fd, mode) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  std::optional<Failure> failure = WriteAndClose(fd, bytes, calls);
  if (!failure && ::rename(temp.c_str(), name.c_str()) != 0) failure = Failure{"rename", errno};
  if (failure) {
    ::unlink(temp.c_str());
    Fail(failure->err, IoKind::Write, failure->operation, name);
  }
  return true;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The permission bits for a replacement of `name`, or nullopt where only writing in place
// keeps what the name stands for. Stops where the create itself is refused.
std::optional<mode_t> ReplacementMode(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) {
    if (errno == ENOENT) return NewFileMode();
    return std::nullopt;  // the create in place reports what stands in the way
  }
  if (S_ISDIR(st.st_mode)) Fail(EISDIR, IoKind::Open, "create", name);
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid()) return std::nullopt;
  // A file the user may not write stays refused, as it would be without the replacement.
  const int probe = OpenRetrying(name, O_WRONLY | O_NOFOLLOW);
  if (probe < 0) Fail(errno, IoKind::Open, "create", name);
  ::close(probe);  // nothing was written through it
  return st.st_mode & 0777;
}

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
      break;
  }
  switch (kind) {
    case IoKind::Open:
      return 5;
    case IoKind::Read:
      return 100;
    case IoKind::Write:
      break;
  }
  return 101;
}

void IoStop(int pc_number, std::string_view operation, std::string_view name) {
  console::IoFailureStop(pc_number, operation, name);
}

InputFile::InputFile(std::string name)
    : name_(std::move(name)), fd_(OpenRetrying(name_, O_RDONLY)) {
  if (fd_ < 0) Fail(errno, IoKind::Open, "open", name_);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail(errno, IoKind::Open, "open", name_);
  if (S_ISDIR(st.st_mode)) Fail(EISDIR, IoKind::Open, "open", name_);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::Read(std::span<Byte> into) {
  std::size_t got = 0;
  while (got < into.size()) {
    const ssize_t n = ::read(fd_, into.data() + got, into.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, IoKind::Read, "read", name_);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

void InputFile::Close() {
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) Fail(errno, IoKind::Read, "close", name_);
}

const WriteCalls& SystemWriteCalls() {
  static constexpr WriteCalls kSystem{::write, ::fsync, ::close};
  return kSystem;
}

void WriteFile(const std::string& name, std::string_view bytes, const WriteCalls& calls) {
  const std::optional<mode_t> mode = ReplacementMode(name);
  if (mode && Replace(name, bytes, *mode, calls)) return;
  WriteInPlace(name, bytes, calls);
}

}  // namespace converter
