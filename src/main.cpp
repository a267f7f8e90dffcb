// dat2tdt: picks one printer from drucker.dat and writes it as drucker.tdt.
#include "cli/command_line.h"

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <vector>

#include "io/windows/utf16.h"

// The arguments as UTF-8, from the wide command line: the ANSI argv would lose every
// character outside the system's code page.
int main() {
  int argc = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int i = 0; wide != nullptr && i < argc; ++i) args.push_back(io::Utf8(wide[i]));
  ::LocalFree(wide);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return cli::Main(static_cast<int>(args.size()), argv.data());
}
#else
int main(int argc, char** argv) {
  return cli::Main(argc, argv);
}
#endif
