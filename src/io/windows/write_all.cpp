// The write loops on Windows: a console is written as characters (WriteConsoleW, so that the
// text is right in any console code page), anything else gets the bytes as they are (UTF-8).
#include "io/write_all.h"

#include <io.h>
#include <windows.h>

#include <algorithm>

#include "io/windows/utf16.h"

namespace io {

namespace {

// The console takes at most this many characters in one call on older systems.
constexpr std::size_t kConsoleChunk = 8192;

HANDLE HandleOf(int fd) {
  // The runtime hands the handle over as a number.
  return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));  // NOLINT(performance-no-int-to-ptr)
}

bool WriteToConsole(HANDLE h, std::string_view bytes) {
  const std::wstring text = Utf16(bytes);
  std::wstring_view rest(text);
  while (!rest.empty()) {
    DWORD written = 0;
    const auto n = static_cast<DWORD>(std::min(rest.size(), kConsoleChunk));
    if (!::WriteConsoleW(h, rest.data(), n, &written, nullptr) || written == 0) return false;
    rest.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  const HANDLE h = HandleOf(fd);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  DWORD mode = 0;
  if (::GetConsoleMode(h, &mode)) return WriteToConsole(h, bytes);
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto n = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!::WriteFile(h, bytes.data(), n, &written, nullptr)) return false;
    if (written == 0) {
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

void WriteWithoutWaiting(int fd, std::string_view bytes) {
  // A console never blocks its writer for long: the one loop serves both.
  WriteAll(fd, bytes);
}

}  // namespace io
