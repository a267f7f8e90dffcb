// A libvterm terminal that tests feed with output bytes and read back cell by cell.
#pragma once

#include <string>
#include <string_view>

#include "console/types.h"

struct VTerm;
struct VTermScreen;

namespace testsupport {

class VtermScreen {
 public:
  explicit VtermScreen(int rows = 25, int cols = 80);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  // Terminal output bytes, as a program writes them.
  void Feed(std::string_view bytes);
  void Resize(int rows, int cols);
  int Rows() const;
  int Cols() const;

  struct CellInfo {
    char32_t ch;  // the first code point of the cell, ' ' for an empty cell
    int fg;       // palette index 0..255, -1 for the default colour or a direct RGB one
    int bg;       // palette index 0..255, -1 for the default colour or a direct RGB one
    bool fg_default;
    bool bg_default;
    bool bold;
    bool underline;
    bool blink;
    bool reverse;
  };
  // 0-based row and column.
  CellInfo At(int row, int col) const;
  // The glyphs of n cells from (row, col) as UTF-8, blanks kept; the right half of a wide
  // glyph adds nothing.
  std::string TextUtf8(int row, int col, int n) const;
  // The row's glyphs as UTF-8, blanks kept (the row is always Cols() glyphs wide).
  std::string RowUtf8(int row) const { return TextUtf8(row, 0, Cols()); }

  // 0-based cursor position.
  int CursorRow() const;
  int CursorCol() const;
  bool CursorVisible() const;
  // A VTERM_PROP_CURSORSHAPE_* value.
  int CursorShape() const;

  // The bytes the terminal would send back (status reports, mouse reports and the like) since
  // the last call.
  std::string TakeReplies();

  // The mouse as a user works it: the pointer onto the 0-based cell (row, col), then button
  // `button` (1 left, 2 middle, 3 right, 4 wheel up, 5 wheel down) pressed or released. What
  // the terminal reports of it, in the form the program's modes chose, goes to the replies;
  // nothing while reporting is off.
  void Mouse(int row, int col, int button, bool pressed);
  // A left click: press and release on the cell.
  void Click(int row, int col) {
    Mouse(row, col, 1, true);
    Mouse(row, col, 1, false);
  }
  // Mouse reporting is on (mode 1000 or another tracking mode).
  bool MouseReporting() const { return mouse_ != 0; }
  // The cursor keys are in application mode (DECCKM): an smkx was not followed by rmkx.
  bool ApplicationKeys() const { return application_keys_; }

  // After a program has ended: what it left otherwise than a shell wants it, one line each;
  // empty when nothing. The cursor must be visible and in its default shape, mouse reporting
  // off; then probes
  // are fed after the program's last byte, so the picture changes: a character written now
  // must carry the default pen (SGR 0 was sent), and a line feed on the last row must scroll
  // the whole screen (no scrolling region was left), and tabs must still stop every eight columns.
  std::string PutBackFaults();

 private:
  struct Callbacks;
  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  bool cursor_visible_ = true;
  int cursor_shape_ = 0;
  int mouse_ = 0;                  // a VTERM_PROP_MOUSE_* value
  bool application_keys_ = false;  // DECCKM was set last (smkx without rmkx after it)
  std::string replies_;
};

// The PC attribute a cell shows, by the inverse of the presenter's colour map (default
// foreground -> 7, default background -> 0, blink -> bit 7). With eight_colour, bold on 30-37
// reads as the bright foreground. Underline, reverse and bold otherwise are not colours: read
// them from the cell.
Byte PcAttr(const VtermScreen::CellInfo& cell, bool eight_colour = false);

}  // namespace testsupport
