// The Windows side of the file layer: the handle a file is held by, system error codes as PC
// numbers, and the calls behind writing a file, replaceable for tests.
#pragma once

#include <windows.h>

namespace converter {

enum class IoKind;

// An open file as the system holds it, and the value that holds none.
using NativeFile = HANDLE;
inline const NativeFile kNoFile = INVALID_HANDLE_VALUE;

// The PC error number for the system error code `err` (GetLastError), whose first numbers
// are the PC's own:
//   ERROR_FILE_NOT_FOUND                                      2  file not found
//   ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME, ERROR_BAD_PATHNAME,
//   ERROR_FILENAME_EXCED_RANGE, ERROR_DIRECTORY, ERROR_CANT_RESOLVE_FILENAME
//                                                             3  path not found
//   ERROR_TOO_MANY_OPEN_FILES                                 4  too many open files
//   ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION,
//   ERROR_WRITE_PROTECT                                       5  access denied
//   ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL, ERROR_DISK_QUOTA_EXCEEDED (1295)
//                                                           101  disk full
// and any other code by kind: kOpen 5, kRead 100, kWrite 101.
int PcErrorNumber(DWORD err, IoKind kind);

// The calls behind writing a file, each replaceable so that tests can make it fail.
struct WriteCalls {
  BOOL (*write)(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED) = ::WriteFile;
  BOOL (*flush)(HANDLE file) = ::FlushFileBuffers;
  // Puts the temporary file in the old file's place, keeping the old file's attributes.
  BOOL(*replace)
  (LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
   LPVOID reserved) = ::ReplaceFileW;
  // Gives the temporary file the target's name where there is no old file.
  BOOL (*move)(LPCWSTR from, LPCWSTR to, DWORD flags) = ::MoveFileExW;
};

}  // namespace converter
