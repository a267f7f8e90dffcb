// One UTF-8 character at the front of some bytes, strictly: broken, overlong and surrogate
// sequences and code points past Unicode's last one are no character.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

struct Utf8Front {
  enum class Kind { kCharacter, kCut, kBroken };
  Kind kind = Kind::kBroken;
  char32_t cp = 0;         // the code point of a kCharacter
  std::size_t length = 1;  // its bytes; for kCut and kBroken the bytes before the fault
};

// The character at the front of `s` (not empty): kCut where `s` ends inside it.
Utf8Front DecodeUtf8Front(std::string_view s);

}  // namespace console
