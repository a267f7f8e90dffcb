// Writes its argument, as UTF-8, through the write loop to the console window itself (CONOUT$
// as descriptor 1), as the program writes its messages, --help and --list in cmd: the
// end-to-end run checks the characters Wine shows for it.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "io/windows/utf16.h"
#include "io/write_all.h"

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  const HANDLE out =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  if (argv == nullptr || argc != 2 || out == INVALID_HANDLE_VALUE ||
      !::GetConsoleMode(out, &mode)) {
    return 2;
  }
  const std::string text = io::Utf8(argv[1]);
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(out), _O_WRONLY);
  if (fd < 0 || ::_dup2(fd, 1) != 0) return 3;
  return io::WriteAll(1, text) ? 0 : 1;
}
