// Walks the string as tiparm's own parser does (printf flags and width, then the operator), so
// that no %s can hide behind a width or a colon and no constant is taken for an operator.
#include "terminal/cap_params.h"

#include <algorithm>
#include <cstddef>

namespace terminal {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The index just past the printf flags, width and precision that follow a '%' at `at`.
std::size_t SkipFormat(std::string_view s, std::size_t at) {
  bool minus_allowed = false;
  while (at < s.size()) {
    const char c = s[at];
    if (c == ':') {
      minus_allowed = true;
    } else if (!(IsDigit(c) || c == '.' || c == '#' || c == ' ' || (c == '-' && minus_allowed))) {
      break;
    }
    ++at;
  }
  return at;
}

}  // namespace

bool TakesNumbers(std::string_view cap, int passed) {
  int highest = 0;  // the highest %pN
  int pops = 0;     // values a conversion takes straight from the parameters (termcap style)
  // The index of the last character an operator at `i` takes with it, `extra` after it; false
  // where the string ends before it (tiparm would read past the string's end).
  const auto take = [&cap](std::size_t& i, std::size_t extra) {
    i += extra;
    return i < cap.size();
  };
  for (std::size_t i = 0; i < cap.size(); ++i) {
    if (cap[i] != '%') continue;
    i = SkipFormat(cap, i + 1);
    if (i >= cap.size()) return false;
    switch (cap[i]) {
      case 's':
      case 'l':
        return false;
      case 'd':
      case 'o':
      case 'x':
      case 'X':
      case 'c':
        ++pops;
        break;
      case 'p':
        if (!take(i, 1) || cap[i] < '1' || cap[i] > '9') return false;
        highest = std::max(highest, cap[i] - '0');
        break;
      case 'P':
      case 'g':
        if (!take(i, 1)) return false;  // the variable's name
        break;
      case '\'':
        if (!take(i, 2)) return false;  // the character and its closing quote
        break;
      case '{':
        while (i + 1 < cap.size() && IsDigit(cap[i + 1])) ++i;
        // tiparm takes the character after the digits as the closing brace, whatever it is.
        if (!take(i, 1)) return false;
        break;
      default:
        break;  // %% or an operator: it works on what is pushed
    }
  }
  return (highest > 0 ? highest : pops) <= passed;
}

}  // namespace terminal
