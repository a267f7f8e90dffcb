// The stricter terminal as a rewrite of the control sequences: ECH dropped, a CR after DL/IL.
#include "support/strict_terminal.h"

namespace testsupport {

namespace {

bool InRange(char c, int low, int high) {
  const auto b = static_cast<unsigned char>(c);
  return b >= low && b <= high;
}

}  // namespace

std::string AsStrictTerminal(std::string_view bytes, Strictness rules) {
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    // An ESC that ends the input or isn't followed by '[' is copied like text, one byte at a time.
    if (bytes[i] != '\x1b' || i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      out += bytes[i++];
      continue;
    }
    std::size_t j = i + 2;
    const bool marked = j < bytes.size() && InRange(bytes[j], 0x3C, 0x3F);  // < = > ?
    while (j < bytes.size() && InRange(bytes[j], 0x30, 0x3F)) ++j;
    const std::size_t intermediates = j;
    while (j < bytes.size() && InRange(bytes[j], 0x20, 0x2F)) ++j;
    // A private marker or an intermediate byte makes it a different control function, so only
    // digits, ':' and ';' may precede the final byte.
    const bool plain = !marked && j == intermediates;
    const char final_byte = j < bytes.size() ? bytes[j] : '\0';
    // For a sequence cut off by the end of input, substr stops at the end and the fragment is
    // copied unchanged.
    const std::string_view sequence = bytes.substr(i, j + 1 - i);
    i = j + 1;
    if (plain && final_byte == 'X' && !rules.ech) continue;
    out += sequence;
    // With lines_home_column set, CSI 2 M goes out as CSI 2 M CR.
    if (plain && (final_byte == 'M' || final_byte == 'L') && rules.lines_home_column) out += '\r';
  }
  return out;
}

}  // namespace testsupport
