// Standard input and output on Windows through the file layer's numbers and stop, so a script
// sees the same errors as for a named file; and which file a name or stream is, by volume
// serial number and file index.
#include <windows.h>

#include "files/file_layer.h"
#include "io/windows/utf16.h"
#include "io/write_all.h"

namespace converter {

namespace {

// The identity of a regular file on a disk that `h` holds; false for anything else.
bool IdentityOf(HANDLE h, BY_HANDLE_FILE_INFORMATION& info) {
  return h != INVALID_HANDLE_VALUE && h != nullptr && ::GetFileType(h) == FILE_TYPE_DISK &&
         ::GetFileInformationByHandle(h, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The identity of the file `name` leads to, links followed, or of the standard stream `stream`.
bool IdentityOf(const std::string* name, DWORD stream, BY_HANDLE_FILE_INFORMATION& info) {
  if (name == nullptr) return IdentityOf(::GetStdHandle(stream), info);
  const HANDLE h = ::CreateFileW(io::Utf16(*name).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool known = IdentityOf(h, info);
  if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  return known;
}

}  // namespace

std::size_t ReadStandardInput(std::span<char> into, std::string_view name) {
  DWORD n = 0;
  const auto want = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
  if (!::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), into.data(), want, &n, nullptr)) {
    const DWORD err = ::GetLastError();
    if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) return 0;  // the writer ended
    IoStop(PcErrorNumber(err, IoKind::kRead), "read", name);
  }
  return n;
}

void WriteStandardOutput(std::string_view bytes, std::string_view name) {
  // WriteAll stops at the first refused write, so the last error is still that write's.
  if (!io::WriteAll(1, bytes)) {
    IoStop(PcErrorNumber(::GetLastError(), IoKind::kWrite), "write", name);
  }
}

bool SameRegularFile(const std::string* input, const std::string* output) {
  BY_HANDLE_FILE_INFORMATION in{};
  BY_HANDLE_FILE_INFORMATION out{};
  return IdentityOf(input, STD_INPUT_HANDLE, in) && IdentityOf(output, STD_OUTPUT_HANDLE, out) &&
         in.dwVolumeSerialNumber == out.dwVolumeSerialNumber &&
         in.nFileIndexHigh == out.nFileIndexHigh && in.nFileIndexLow == out.nFileIndexLow;
}

}  // namespace converter
