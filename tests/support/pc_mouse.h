// Mouse events as a display reports them, mixed with keys for the keyboard queue or a
// display's input, in the order they arrive.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "console/display.h"
#include "console/keyboard.h"
#include "console/mouse.h"

namespace testsupport {

using console::MouseAction;

// One mouse event on the absolute 1-based cell (x, y) at `ms`.
inline console::MouseEvent Mouse(MouseAction action, int x, int y, std::int64_t ms = 0) {
  return {action, x, y, ms};
}

// A left click: press and release on one cell at one time.
struct Click {
  int x, y;
  std::int64_t ms = 0;
};

// What arrives: key codes, one mouse event, or a whole click.
using Arrival = std::variant<std::string, console::MouseEvent, Click>;

// The arrivals as one display input, every mouse event placed among the keys.
inline console::Input AsInput(const std::vector<Arrival>& arrivals) {
  console::Input input;
  const auto place = [&input](const console::MouseEvent& event) {
    input.mouse.push_back({input.keys.size(), event});
  };
  for (const Arrival& arrival : arrivals) {
    if (const auto* keys = std::get_if<std::string>(&arrival)) {
      input.keys += *keys;
    } else if (const auto* event = std::get_if<console::MouseEvent>(&arrival)) {
      place(*event);
    } else {
      const auto& click = std::get<Click>(arrival);
      place(Mouse(MouseAction::kLeftPress, click.x, click.y, click.ms));
      place(Mouse(MouseAction::kLeftRelease, click.x, click.y, click.ms));
    }
  }
  return input;
}

// Queues the arrivals in order, as the console takes a display's input.
inline void Queue(const std::vector<Arrival>& arrivals) {
  console::Enqueue(AsInput(arrivals));
}

}  // namespace testsupport
