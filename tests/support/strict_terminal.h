// A terminal stricter than libvterm where real terminals differ: output rewritten so that
// libvterm shows what such a terminal would.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

struct Strictness {
  // False: the terminal has no ECH and ignores CSI n X, so what it should have erased stays.
  bool ech = true;
  // True: DL and IL leave the cursor in the first column (libvterm keeps the column).
  bool lines_home_column = true;
};

// The bytes that make libvterm behave as the stricter terminal does on `bytes` (whole
// sequences only, as frames are).
std::string AsStrictTerminal(std::string_view bytes, Strictness rules);

}  // namespace testsupport
