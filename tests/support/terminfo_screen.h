// A screen that reads a program's output through one terminfo entry's own strings: cup, hpa,
// vpa, the moves, tab stops, el, ed, ech, the line and region functions and the attributes,
// each expanded
// by tiparm over the screen's positions and counts. It is no ANSI parser: a terminal of another
// family is read as that family, and bytes no capability of the entry sends are kept apart.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// What string capability `cap` of `term`'s entry holds (a NUL as itself); empty where it has
// none.
std::string EntryKey(const std::string& term, const char* cap);

class TerminfoScreen {
 public:
  // The screen of terminal type `term` (its entry must exist), rows x cols, blank, the cursor
  // at the top-left and shown.
  TerminfoScreen(const std::string& term, int rows, int cols);

  // Reads `bytes` as the terminal would: a capability's string acts, text is written at the
  // cursor (UTF-8, one cell a character), anything else is kept in Unread().
  void Feed(std::string_view bytes);

  // Row `row` as UTF-8 text, blanks included.
  std::string Row(int row) const;
  // The cell is drawn with an attribute on (reverse, standout, bold, underline, ...).
  bool Marked(int row, int col) const;
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  bool CursorShown() const { return shown_; }
  // The control functions that no capability of the entry sends, readable, each once.
  const std::vector<std::string>& Unread() const { return unread_; }

 private:
  enum class Op {
    kGoto,    // to (a, b)
    kColumn,  // to column a
    kRowTo,   // to row a
    kMove,    // by a rows, b columns
    kCr,
    kHome,
    kIndex,    // down, scrolling at the region's bottom
    kReverse,  // up, scrolling at the region's top
    kEraseLine,
    kEraseDown,
    kEraseChars,
    kDelete,
    kInsert,
    kRegion,  // rows a..b, cursor home
    kTab,     // to the next tab stop
    kSetTab,
    kClearTabs,
    kMarkOn,
    kMarkOff,
    kHide,
    kShow,
    kNothing,  // sent by the entry, nothing the picture shows (keypad, cursor shape, queries)
  };
  struct Action {
    Op op;
    int a = 0;
    int b = 0;
  };
  struct Cell {
    std::string glyph = " ";
    bool marked = false;
  };

  void Learn(const std::string& bytes, Action action);
  void Act(const Action& action);
  void Put(std::string glyph);
  void Scroll(int top, int bottom, int n);  // n > 0: up
  std::size_t Index(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
  }
  Cell& At(int row, int col) { return cells_[Index(row, col)]; }

  int rows_, cols_;
  bool am_ = false, xenl_ = false;
  std::map<std::string, Action> known_;
  std::size_t longest_ = 0;
  std::vector<Cell> cells_;
  int row_ = 0, col_ = 0;
  bool pending_wrap_ = false;
  bool marked_ = false;
  bool shown_ = true;
  int top_ = 0, bottom_;
  std::vector<bool> stops_;  // per column
  std::vector<std::string> unread_;
};

}  // namespace testsupport
