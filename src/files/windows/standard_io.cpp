// Standard input read whole and standard output written whole on Windows, failures through
// the file layer's numbers and stop, so a script sees the same errors as for a named file.
#include <windows.h>

#include "files/file_layer.h"
#include "io/write_all.h"

namespace converter {

namespace {

constexpr DWORD kReadChunk = 64 * 1024;

}  // namespace

std::string ReadStandardInput(std::string_view name) {
  const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  std::string bytes;
  char chunk[kReadChunk];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(in, chunk, kReadChunk, &n, nullptr)) {
      const DWORD err = ::GetLastError();
      if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) return bytes;  // the writer ended
      IoStop(PcErrorNumber(err, IoKind::kRead), "read", name);
    }
    if (n == 0) return bytes;
    bytes.append(chunk, n);
  }
}

void WriteStandardOutput(std::string_view bytes, std::string_view name) {
  // WriteAll stops at the first refused write, so the last error is still that write's.
  if (!console::WriteAll(1, bytes)) {
    IoStop(PcErrorNumber(::GetLastError(), IoKind::kWrite), "write", name);
  }
}

}  // namespace converter
