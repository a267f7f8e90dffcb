// A mouse event as a display reports it: what happened, on which cell, and when.
#pragma once

#include <cstdint>

#include "console/types.h"

namespace console {

// Presses and releases of the three buttons, and one step of the wheel (a wheel has no release).
enum class MouseAction : Byte {
  kLeftPress,
  kLeftRelease,
  kMiddlePress,
  kMiddleRelease,
  kRightPress,
  kRightRelease,
  kWheelUp,
  kWheelDown,
};

struct MouseEvent {
  MouseAction action = MouseAction::kLeftPress;
  // The cell, 1-based and absolute as the page counts it. A terminal larger than the page
  // reports cells beyond it; they are kept as they are, never wrapped onto the page.
  int x = 1;
  int y = 1;
  // When it arrived, in milliseconds of the clock the display measures its timeouts with: only
  // differences count, so a test can hand in any times it likes.
  std::int64_t ms = 0;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

}  // namespace console
