// What the key decoder hands out, in the order the terminal sent it: keys, the terminal's
// answers to the program's queries, and mouse reports.
#pragma once

#include <variant>

#include "console/mouse.h"
#include "console/types.h"

namespace terminal {

// A key as the PC's keyboard gives it: an ordinary key's character, or 0 and the extended
// key's scan code.
struct KeyPress {
  Byte code = 0;
  Byte scan = 0;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// DECRPM, the answer to a DECRQM query (CSI ? mode ; state $ y): 0 the mode is not known,
// 1 set, 2 reset, 3 permanently set, 4 permanently reset.
struct ModeReport {
  unsigned mode = 0;
  unsigned state = 0;
  friend bool operator==(const ModeReport&, const ModeReport&) = default;
};

// The answer to DA1, primary device attributes (CSI ? ... c).
struct DeviceAttributes {
  friend bool operator==(const DeviceAttributes&, const DeviceAttributes&) = default;
};

// One thing the terminal sent: a key, an answer, or a mouse report (console::MouseEvent: the
// cell as the terminal counts it, from 1, and the moment of the read it came with).
using InputEvent = std::variant<KeyPress, ModeReport, DeviceAttributes, console::MouseEvent>;

}  // namespace terminal
