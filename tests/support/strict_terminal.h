// A terminal stricter than libvterm where real terminals differ: output rewritten so that
// libvterm shows what such a terminal would.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// What the terminal has; a function it lacks it ignores, so that what should have changed
// stays as it was.
struct Strictness {
  bool ech = true;              // ECH, CSI n X
  bool region = true;           // DECSTBM, CSI t ; b r
  bool delete_lines = true;     // DL, CSI n M
  bool insert_lines = true;     // IL, CSI n L
  bool column_absolute = true;  // CHA, CSI n G
  bool row_absolute = true;     // VPA, CSI n d
  bool reverse_index = true;    // RI, ESC M
  // True: DL and IL leave the cursor in the first column (libvterm keeps the column).
  bool lines_home_column = true;
};

// The bytes that make libvterm behave as the stricter terminal does on `bytes` (whole
// sequences only, as frames are).
std::string AsStrictTerminal(std::string_view bytes, Strictness rules);

}  // namespace testsupport
