// The converter's file operations; every failure ends in the I/O failure stop with a PC number.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "console/types.h"
#include "files/backup.h"

namespace converter {

// What a failed system call was doing; decides the number of errors that have no own one.
enum class IoKind { kOpen, kRead, kWrite };

// The number of a failure that has no own one, by what was being done: kOpen 5 (access
// denied), kRead 100, kWrite 101.
int PcNumberOfKind(IoKind kind);

}  // namespace converter

// The platform's file handle, error numbers and write calls.
#if defined(_WIN32)
#include "files/windows/native_file.h"
#else
#include "files/posix/native_file.h"
#endif

namespace converter {

// The I/O failure stop: "Runtime error NNN at <operation> <name>." and exit status NNN, or
// the command line's form of it (files::IoFailureStop).
[[noreturn]] void IoStop(int pc_number, std::string_view operation, std::string_view name);

// Who chose a file name, which decides how far the file layer trusts what it finds there.
enum class Named {
  // The program's own fixed names, in whatever directory it runs: a symbolic link is followed
  // only when it belongs to the user or to the owner of the directory it stands in (else
  // access denied, 5), and a FIFO or socket is refused at once (5), so that no open can block.
  kByProgram,
  // A name the user gave: read or written as the stream it is, as cat would (a FIFO, a device
  // or a process substitution's /dev/fd/N, opened and used blocking), links followed as the
  // system follows them; a regular file is still replaced atomically.
  kByUser,
};

// A file opened for reading at its first byte. A directory given as the file is access
// denied (5), since Linux opens directories for reading. For this file and every file
// WriteFile makes, a missing directory on the way is path not found (3), a missing file 2.
class InputFile {
 public:
  // Opens `name`; stops at "open <name>" on failure.
  explicit InputFile(std::string name, Named named = Named::kByProgram);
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
  NativeFile file_ = kNoFile;
};

// Makes the file `name` hold exactly `bytes`, or stops at
// "create|write|flush|close|rename <name>" with the PC number of the failure.
//
// An existing regular file is replaced atomically in its own directory (a symbolic link's
// target in the target's directory, the link kept): the bytes go to a temporary file there,
// which gets the old file's owner, group and mode, is flushed to disk and renamed over the old
// file only when all went well, and the directory is flushed after the rename; a failure
// removes the temporary file and leaves the old file as it was. A new file gets
// 0666 & ~umask. The file is written in place instead (truncated and rewritten, so a failure
// leaves it incomplete) where a replacement would change what the name stands for — further
// hard links, a device, an owner or group the process may not give — or where the directory
// refuses a new file for want of permission (EACCES, EPERM, EROFS) while the file itself may
// be written. A regular file written in place is locked (flock) from its truncation to its
// last byte; a second writer waits for the lock up to 5 seconds, then writes after the first,
// or, while the lock stays held, stops with access denied (5) and writes nothing. Any other failure
// to make the temporary file (a full disk or inode table: 101) stops with the old file whole. A
// file that may not be written is refused as before (5), and a directory of that name is access
// denied and left alone.
//
// An existing regular file is first kept as `backup` asks: where it is replaced, the old file
// itself gets the backup's name (a hard link made just before the rename, which leaves it
// alone); where it is written in place, its bytes are copied to the backup first. Either way
// a failed write leaves the old bytes whole under the backup's name. A stream gets none.
//
// The bytes come in pieces, written one after another: a large file is never copied into one
// piece first.
void WriteFile(const std::string& name, std::span<const std::string_view> pieces,
               Named named = Named::kByProgram, const WriteCalls& calls = {},
               const Backup& backup = {});
// The same for bytes in one piece.
inline void WriteFile(const std::string& name, std::string_view bytes,
                      Named named = Named::kByProgram, const WriteCalls& calls = {},
                      const Backup& backup = {}) {
  WriteFile(name, std::span(&bytes, 1), named, calls, backup);
}

// Reads into `into` what comes next on standard input, at least one byte; 0 at its end. A
// failure stops at "read <name>".
std::size_t ReadStandardInput(std::span<char> into, std::string_view name);
// All of `bytes` to standard output; a failure stops at "write <name>".
void WriteStandardOutput(std::string_view bytes, std::string_view name);

// `input` (null: standard input) and `output` (null: standard output) lead to one and the same
// regular file, links followed: the same device and inode on POSIX, the same volume serial
// number and file index on Windows.
bool SameRegularFile(const std::string* input, const std::string* output);

}  // namespace converter
