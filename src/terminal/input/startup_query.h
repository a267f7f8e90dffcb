// The question put to the terminal at start: whether it has synchronized output (DECRQM for
// mode 2026), followed by DA1, which every terminal answers, and answers after the first.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "terminal/input/input_events.h"

namespace terminal {

class StartupQuery {
 public:
  // How long the answers are waited for at most, where something waits for them.
  static constexpr std::int64_t kWaitMs = 150;

  // The bytes that ask, sent at now_ms.
  std::string_view Ask(std::int64_t now_ms);
  // Takes an answer the decoder found.
  void Take(const InputEvent& answer);
  // The terminal answered the DECRQM query with 1 or 2 (set or reset: it has the mode).
  bool Synchronized() const { return synchronized_; }
  // The time until which answers are still to be expected (asked, DA1 not yet answered).
  std::optional<std::int64_t> Deadline() const;

 private:
  bool asked_ = false;
  bool answered_ = false;  // DA1's answer came: nothing more is coming
  bool synchronized_ = false;
  std::int64_t asked_ms_ = 0;
};

}  // namespace terminal
