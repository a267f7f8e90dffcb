// What a name stands for on Windows, looked at before a file is opened or made: the handle
// that closes itself, and the rule for reparse points under the program's own names.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "files/file_layer.h"

namespace converter {

// Every sharing mode: looking at a file never keeps another program from it.
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle that closes itself.
class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() {
    if (*this) ::CloseHandle(h_);
  }
  Handle(Handle&& other) noexcept : h_(std::exchange(other.h_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    Handle gone(std::exchange(h_, std::exchange(other.h_, INVALID_HANDLE_VALUE)));
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  HANDLE Release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }
  explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }

 private:
  HANDLE h_;
};

// What a name stands for, looked at without opening it for reading or writing.
struct Entry {
  bool exists = false;
  BY_HANDLE_FILE_INFORMATION info{};
  bool disk = true;  // a file on a disk, not a device such as NUL or CON
  bool Directory() const { return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  bool ReadOnly() const { return (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0; }
};

// Looks at `path`, applying the reparse rule where the program chose the name; a file on a disk
// is looked at where the name leads, and `path` becomes that place, its final path. 0, or the
// system error that stopped it (ERROR_ACCESS_DENIED for a reparse point the rule refuses).
DWORD Look(std::wstring& path, Named named, Entry& out);

}  // namespace converter
