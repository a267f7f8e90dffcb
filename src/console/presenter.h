// Frame presenter: turns the picture the terminal shows into the next page with few bytes.
#pragma once

#include <array>
#include <string>

#include "console/page.h"
#include "console/term_caps.h"

namespace console {

class Presenter {
 public:
  // monochrome: attributes drawn the mode 7 way (underline, reverse, bold, invisible).
  Presenter(TermCaps caps, bool monochrome);

  // Forgets what the terminal shows (after a resize, a suspend, a notice): the next frame is a
  // full repaint.
  void Invalidate();
  // Appends to out the bytes that turn what the terminal shows into `page` (cells, cursor
  // position and visibility); afterwards `page` counts as shown. Nothing when nothing changed.
  void Frame(const Page& page, std::string& out);
  // The bytes that put colours and cursor back for the shell: SGR 0, the cursor shape reset
  // when it was changed, cursor visible.
  std::string RestoreSequence() const;

 private:
  // A rendition as the terminal holds it: ANSI colour indexes (kDefault: the terminal's own)
  // and the attribute flags.
  struct Pen {
    static constexpr Byte kDefault = 16;
    static constexpr Byte kBold = 1, kUnderline = 2, kBlink = 4, kReverse = 8;
    Byte fg = kDefault;
    Byte bg = kDefault;
    Byte flags = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  // One terminal cell: the glyph as sent (a code page 437 byte, or its ASCII stand-in) and
  // its pen.
  struct TermCell {
    Byte glyph = ' ';
    Pen pen;
    friend bool operator==(const TermCell&, const TermCell&) = default;
  };
  using Picture = std::array<TermCell, Page::kColumns * Page::kRows>;
  // What the terminal shows and how it stands: the cache every frame is measured against.
  struct State {
    bool known = false;  // false: the next frame repaints everything
    Picture cells{};
    Pen pen;
    int row = 0;
    int col = 0;              // -1: unknown (after the last column was written)
    int cursor_visible = -1;  // -1: unknown
    bool shape_set = false;   // the underline shape has been sent since the last Invalidate
  };
  class Painter;  // turns one State into the next, writing the bytes for it

  TermCaps caps_;
  bool monochrome_;
  std::array<Pen, 256> pens_{};     // the pen of each PC attribute
  std::array<bool, 256> hidden_{};  // attributes drawn as blanks (mode 7's invisible one)
  std::array<Byte, 256> glyphs_{};  // the glyph sent for each character byte
  State shown_;
  bool shape_changed_ = false;  // DECSCUSR was ever sent: the shell gets its shape back
};

}  // namespace console
