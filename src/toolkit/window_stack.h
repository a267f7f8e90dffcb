// The window stack: make a rectangle the console window and later return to the one before.
#pragma once

#include <memory>

#include "console/types.h"

namespace toolkit {

// One entry: absolute 1-based corners, kept as passed even when the console rejected them.
struct TWDat {
  Byte x1 = 0;
  Byte y1 = 0;
  Byte x2 = 0;
  Byte y2 = 0;
  std::unique_ptr<TWDat> next;  // null for the top entry
};
using PWDat = TWDat*;

// Bottom entry = the console window current at construction. The stack owns its chain:
// Liste owns the bottom entry and every entry owns the one above it; Letzter is the top.
// Views borrow the stack; they must be closed in the reverse order of their opening.
//
// The virtual operations, as the program knows them: New, Close, the destructor (Done).
// Close on a stack with only its bottom entry re-applies that rectangle and empties the
// stack. An emptied stack stays harmless: New starts a new chain (its entry becomes the
// bottom), Close does nothing, and the destructor leaves the console window alone.
class TWindow {
 public:
  // Records the current window (read from WindMin/WindMax) as the bottom entry, then pushes
  // the given rectangle through New. There is no descendant, so the call from the
  // constructor reaches the New the stack is meant to use.
  TWindow(Byte x1, Byte y1, Byte x2, Byte y2);
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  // Makes the rectangle the console window (when the console accepts it) and pushes it.
  virtual void New(Byte x1, Byte y1, Byte x2, Byte y2);
  // Pops the top entry and re-applies the rectangle of the new top.
  virtual void Close();
  // Re-applies the bottom rectangle and releases every entry.
  virtual ~TWindow();

  // Open for reading, like the record it is; only the operations change them.
  std::unique_ptr<TWDat> Liste;  // bottom entry; null once Close has emptied the stack
  PWDat Letzter = nullptr;       // top entry
};
using PWindow = TWindow*;

}  // namespace toolkit
