// Terminal input bytes to PC key codes: a pure function of bytes and time, no terminal I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/types.h"

namespace console {

// How long a lone Escape waits for the rest of a sequence before it counts as the Escape key.
inline constexpr std::int64_t kEscapeTimeoutMs = 50;

class KeyDecoder {
 public:
  // utf8: input characters above 127 arrive as UTF-8 (else as single Latin-1 bytes).
  explicit KeyDecoder(bool utf8 = true);

  // Appends bytes that arrived from the terminal at time now_ms (milliseconds, any epoch).
  void Feed(std::string_view bytes, std::int64_t now_ms);
  // Decodes all that can be decoded at now_ms and appends the PC key codes to out: an ordinary
  // key as its character, an extended key as 0 followed by its scan code. Bytes that may still
  // begin a longer sequence stay pending until more arrive or the Escape timeout has passed.
  void Drain(std::int64_t now_ms, std::string& out);
  // The time at which pending bytes will be resolved without further input, if any are pending.
  std::optional<std::int64_t> Deadline() const;

 private:
  // Implementation-defined state (pending bytes and the time the first of them arrived).
  bool utf8_;
  std::string pending_;
  std::int64_t pending_since_ = 0;
};

}  // namespace console
