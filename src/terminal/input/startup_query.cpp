// The start-up question and what its answers tell. An answer is taken whenever it comes: a
// late one counts as much as an early one.
#include "terminal/input/startup_query.h"

#include "terminal/output/sequences.h"

namespace terminal {

std::string_view StartupQuery::Ask(std::int64_t now_ms) {
  asked_ = true;
  asked_ms_ = now_ms;
  return seq::kStartupQuestion;
}

void StartupQuery::Take(const InputEvent& answer) {
  if (const auto* mode = std::get_if<ModeReport>(&answer)) {
    if (mode->mode == seq::kSynchronizedMode) synchronized_ = mode->state == 1 || mode->state == 2;
  } else if (std::holds_alternative<DeviceAttributes>(answer)) {
    answered_ = true;
  }
}

std::optional<std::int64_t> StartupQuery::Deadline() const {
  if (!asked_ || answered_) return std::nullopt;
  return asked_ms_ + kWaitMs;
}

}  // namespace terminal
