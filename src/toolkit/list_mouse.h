// What the list selector makes of the mouse: wheel steps, clicks and double clicks on its lines.
#pragma once

#include <cstdint>
#include <optional>

#include "console/mouse.h"
#include "console/types.h"

namespace toolkit {

// Where the list stands: its box, absolute and 1-based with both corners inside, and how many
// of its lines, from the top, show a name.
struct ListPlace {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int named = 0;
};

// What one mouse event asks of the list: the box line to highlight (0: none), and the key it
// then acts as (none: the list goes on waiting).
struct ListMouseAction {
  Byte line = 0;
  std::optional<Byte> key;
};

// The mouse during one Run of a list:
// - Wheel: a step with the pointer inside the box, bars included, is Up or Down; outside the
//   box, nothing.
// - A line's place is its row across the text area (the box's columns x1 + 2 .. x2 - 2),
//   blanks after a short name included. The bars and the blank column beside each of them are
//   the frame: a click there, like one on a line without a name or outside the box, does
//   nothing.
// - Click: a left press and then its release on the same line that shows a name: that line is
//   highlighted.
// - Double click: a click on the line of the click just before it, its release at most
//   kDoubleClickMs after the first one's: that line is highlighted and the event acts as Enter.
// - The middle and the right button do nothing. A key (Forget), a wheel step or another button
//   between a press and its release makes the release no click; between two clicks, they or a
//   left press and release that is no click on that line make the second click a first one.
class ListMouse {
 public:
  static constexpr std::int64_t kDoubleClickMs = 400;

  ListMouseAction Interpret(const console::MouseEvent& event, const ListPlace& place);
  // A key came.
  void Forget();

 private:
  int pressed_ = 0;  // the line under the last left press; 0 for none
  int clicked_ = 0;  // the line of the click just before; 0 for none
  std::int64_t clicked_ms_ = 0;
};

}  // namespace toolkit
