// What the console is shown on: handed the page to show, it hands back the input that came.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/mouse.h"
#include "console/page.h"
#include "console/types.h"

namespace console {

// A mouse event and its place among the keys that came with it: it arrived after the first
// `after` codes of Input::keys (0: before them all, keys.size(): after them all).
struct PlacedMouseEvent {
  std::size_t after = 0;
  MouseEvent event;
  friend bool operator==(const PlacedMouseEvent&, const PlacedMouseEvent&) = default;
};

// Input that arrived: PC key codes in order (an extended key as 0 and its scan code), whether
// Ctrl-Break was asked for, and the mouse events in the order they came, each placed among the
// keys (`after` never decreasing).
struct Input {
  std::string keys;
  bool ctrl_break = false;
  std::vector<PlacedMouseEvent> mouse;
  bool empty() const { return keys.empty() && !ctrl_break && mouse.empty(); }
};

// Where the terminal's own cursor goes once the display is put back: where the last page had
// it, or at column 1 of the line below the last one the page draws on (after Ctrl-Break, whose
// cursor stands inside the picture).
enum class CursorAfter { kPageCursor, kBelowPicture };

// The console owns the picture and the keyboard queue; a display only shows pages it is given
// and reports input. Every page it is given is the console's picture at that moment.
class Display {
 public:
  virtual ~Display() = default;
  // Shows `page` (the program is about to wait, or ends).
  virtual void Present(const Page& page) = 0;
  // The input that has already arrived, without waiting.
  virtual Input ReadInput() = 0;
  // Waits for input, showing `page` before it blocks. May return empty (woken for nothing).
  virtual Input WaitForInput(const Page& page) = 0;
  // Waits ms milliseconds with `page` shown.
  virtual void Delay(const Page& page, Word ms) = 0;
  // True when standard output is the screen this console is shown on.
  virtual bool StdoutIsConsole() const = 0;
  // True when the display cannot show colour: the console starts in video mode 7.
  virtual bool Monochrome() const = 0;
  // Puts the display back as it was found, the cursor as `after` says; safe to call more than
  // once.
  virtual void Restore(CursorAfter after) = 0;
};

}  // namespace console
