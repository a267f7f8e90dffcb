// The list selector: a saved view showing a page of numbered entries with a highlighted one,
// moved through with Up, Down, PgUp, PgDn and the mouse until any other key ends it.
#pragma once

#include <string_view>

#include "console/types.h"
#include "toolkit/view.h"

namespace toolkit {

class ListMouse;

// The box: bars (character 179) in window columns 1 and Breite, a text area in columns
// 3..Breite-2, black on light grey; the entry under the cursor in white on green, exactly as
// long as its text. Line i shows entry Top + i. A descendant supplies the entries.
class TLister : public TView {
 public:
  // Opens the view (see TSave), replaces its colours with black on light grey and draws the
  // empty box with its bars. Needs x2 - x1 >= 3 and y2 >= y1; Top 0, Cursor 1.
  TLister(Byte x1, Byte y1, Byte x2, Byte y2, PWindow Haupt);
  // Closes the view through TSave's part: screen, attribute and window as before.
  ~TLister() override;

  // Redraws every line from Top, Cursor, getMax and getText.
  void Draw() override;

  // Hides the cursor, draws and handles keys, redrawing after each, until one that goodKey
  // rejects; records it in Last_Char and shows the cursor again. Top and Cursor carry over
  // to the next Run. While it runs the mouse is wanted (console::WantMouse): a wheel step in
  // the box acts as Up or Down, a click on a name highlights it at the same Top (and redraws),
  // a double click acts as Enter on that name; ListMouse says exactly where and when.
  virtual void Run();
  // The text of entry i, 1 <= i <= getMax, at most Breite - 4 characters; valid until the
  // next call.
  virtual std::string_view getText(Word i) = 0;
  // The number of entries; must not change while Run is active.
  virtual Word getMax() = 0;
  // True exactly for the codes of Up, Down, PgUp and PgDn (the same as "H", "P", "I", "Q").
  virtual bool goodKey(Byte ch);
  // The key that ended the last Run (an extended key as its scan code); 0 before any Run.
  virtual Byte GetKey();
  // Top + Cursor: the number of the entry under the cursor.
  virtual Word GetNr();

 protected:
  Word Top = 0;        // entries above the first visible line
  Byte Cursor = 1;     // highlighted line, from 1 at the top of the box
  Byte Last_Char = 0;  // the key that ended the last Run

 private:
  // The next key for Run: one read, or what a mouse event acts as; a click highlights its line
  // meanwhile.
  Byte NextKey(ListMouse& mouse);
};
using PLister = TLister*;

}  // namespace toolkit
