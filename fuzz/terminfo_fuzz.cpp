// Fuzzes the parameter check of terminfo strings: any string it lets through for n numbers is
// expanded by the terminal library itself, under ASan, with the nine numbers the program
// passes, so a string that would make tiparm read a pointer or an argument not passed is a
// finding. The first byte chooses n (1, 2 or 9, as the program passes them).
#include <curses.h>
#include <term.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "terminal/cap_params.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr int kPassed[] = {1, 2, 9};
  const int passed = kPassed[data[0] % 3];
  // A terminfo string ends at its first NUL.
  std::string cap(reinterpret_cast<const char*>(data + 1), size - 1);
  cap.resize(cap.find('\0') == std::string::npos ? cap.size() : cap.find('\0'));
  if (terminal::TakesNumbers(cap, passed)) {
    tiparm(cap.c_str(), 1, 2, 3, 4, 5, 6, 7, 8, 9);
  }
  return 0;
}
