// The converter's file operations; every failure ends in the I/O failure stop with a PC number.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "console/types.h"

namespace converter {

// What a failed system call was doing; decides the number of errors that have no own one.
enum class IoKind { Open, Read, Write };

// The PC error number for errno value `err`:
//   ENOENT, ENXIO, ENODEV                 2  file not found
//   ENOTDIR, ENAMETOOLONG, ELOOP          3  path not found
//   EMFILE, ENFILE                        4  too many open files
//   EACCES, EPERM, EROFS, EISDIR,
//   ETXTBSY, EBUSY                        5  access denied
//   ENOSPC, EDQUOT, EFBIG               101  disk full
// and any other value by kind: Open 5, Read 100, Write 101 (so EIO is 100 on a read and 101
// on a write).
int PcErrorNumber(int err, IoKind kind);

// The I/O failure stop: "Runtime error NNN at <operation> <name>." and exit status NNN, or
// the command line's form of it (console::IoFailureStop).
[[noreturn]] void IoStop(int pc_number, std::string_view operation, std::string_view name);

// A file opened for reading at its first byte. A directory given as the file is access
// denied (5), since Linux opens directories for reading.
class InputFile {
 public:
  // Opens `name`; stops at "open <name>" on failure.
  explicit InputFile(std::string name);
  // Closes unchecked when Close was not reached.
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Reads until `into` is full or the file ends and returns the bytes read: fewer than asked
  // only at the end of the file. Stops at "read <name>" on a read error.
  std::size_t Read(std::span<Byte> into);
  // Closes the file; stops at "close <name>" on failure.
  void Close();
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  int fd_;
};

// The system calls behind writing a file, so that tests can make them fail.
struct WriteCalls {
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  int (*fsync)(int fd);
  int (*close)(int fd);
};
// The real ones.
const WriteCalls& SystemWriteCalls();

// Makes the file `name` (in the current directory) hold exactly `bytes`, or stops at
// "create|write|flush|close|rename <name>" with the PC number of the failure.
//
// An existing regular file is replaced atomically: the bytes go to a temporary file beside it,
// which is flushed to disk and renamed over `name` only when all went well, so a failure
// leaves the old file as it was; its permission bits are kept, a new file gets
// 0666 & ~umask. In place (truncate and write, so a failure leaves the file incomplete) where
// a replacement would change what the name stands for — a symbolic link, a file with further
// hard links or another owner, a device — or where the directory takes no new file.
// A file that cannot be written in place is refused as before (5 when access is denied), and
// a directory of that name is access denied and left alone.
void WriteFile(const std::string& name, std::string_view bytes,
               const WriteCalls& calls = SystemWriteCalls());

}  // namespace converter
