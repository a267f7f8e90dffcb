// Fuzzes the presenter: after any sequence of pages, on any terminal it may meet, libvterm
// shows exactly the page last presented, after every frame.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/glyphs_cp437.h"
#include "screen_check.h"
#include "support/vterm_screen.h"
#include "terminal/output/frame_presenter.h"

namespace {

// Reads the input byte by byte; zeros once it is used up.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  Byte Next() { return at_ < size_ ? data_[at_++] : 0; }
  int Next(int below) { return Next() % below; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr int kColumns = console::Page::kColumns;
constexpr int kRows = console::Page::kRows;

// Moves rows top..bottom by n (up when n > 0), filling the rows left behind with `blank`:
// the change a scrolling list makes, for the presenter's scroll detection.
void Shift(console::Page& page, int top, int bottom, int n, console::Cell blank) {
  console::Page before = page;
  for (int y = top; y <= bottom; ++y) {
    const int from = y + n;
    for (int x = 0; x < kColumns; ++x) {
      page.at(x, y) = from >= top && from <= bottom ? before.at(x, from) : blank;
    }
  }
}

// Terminals in colour as terminfo has them, and the plain one for an unknown type.
const terminal::TermCaps& Terminal(int i) {
  static const std::array<terminal::TermCaps, 5> terminals = {
      terminal::CapsFromTerminfo("xterm-256color"), terminal::CapsFromTerminfo("linux"),
      terminal::CapsFromTerminfo("screen-256color"), terminal::CapsFromTerminfo("ansi"),
      terminal::PlainAnsi()};
  return terminals[static_cast<std::size_t>(i) % terminals.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const Byte flags = in.Next();
  // One of the terminals, with some of what it has taken away.
  terminal::TermCaps caps = Terminal(flags & 7);
  if ((flags & 8) != 0) caps.bce = false;
  if ((flags & 16) != 0) caps.ech = {};
  if ((flags & 32) != 0) caps.csr = {};
  if ((flags & 64) != 0) caps.hpa = caps.vpa = {};
  if ((flags & 128) != 0) caps.ri.clear();
  // The check compares Unicode glyphs.
  static const terminal::LocaleCharset utf8("UTF-8", console::Cp437Ascii);
  terminal::FramePresenter presenter(caps, false, utf8);
  testsupport::VtermScreen screen;
  console::Page page;
  std::string out;

  const auto frame = [&] {
    out.clear();
    presenter.Frame(page, out);
    screen.Feed(out);
    const std::string wrong = bench::Difference(screen, page, caps);
    if (!wrong.empty()) {
      std::fprintf(stderr, "presenter fuzz: libvterm shows another picture: %s\n", wrong.c_str());
      std::abort();
    }
  };

  while (in.More()) {
    switch (in.Next(8)) {
      case 0: {  // one cell
        const int x = in.Next(kColumns), y = in.Next(kRows);
        page.at(x, y) = {in.Next(), in.Next()};
        break;
      }
      case 1: {  // a run along a row, wrapping into the next rows
        const int start = in.Next(kRows) * kColumns + in.Next(kColumns);
        const int length = in.Next(2 * kColumns);
        const console::Cell cell{in.Next(), in.Next()};
        for (int i = start; i < std::min(start + length, kColumns * kRows); ++i) {
          page.cells[static_cast<std::size_t>(i)] = cell;
        }
        break;
      }
      case 2: {  // text: a length, then the bytes, in one attribute
        const int x = in.Next(kColumns), y = in.Next(kRows);
        const Byte attr = in.Next();
        const int length = in.Next(32);
        for (int i = 0; i < length && x + i < kColumns; ++i) page.at(x + i, y) = {in.Next(), attr};
        break;
      }
      case 3: {  // rows scrolled within a region
        int top = in.Next(kRows), bottom = in.Next(kRows);
        if (top > bottom) std::swap(top, bottom);
        const int n = in.Next(8) - 4;
        Shift(page, top, bottom, n, {' ', in.Next()});
        break;
      }
      case 4: {  // the cursor
        page.cursor_x = static_cast<Byte>(in.Next(kColumns));
        page.cursor_y = static_cast<Byte>(in.Next(kRows));
        page.cursor_visible = (in.Next() & 1) != 0;
        break;
      }
      case 5:  // the whole page in one cell
        page.cells.fill({in.Next(), in.Next()});
        break;
      case 6:
        frame();
        break;
      case 7:  // something else wrote on the terminal (a notice, a shell): a full repaint
        // It hides the cursor only as the terminal can, so that the presenter can show it again.
        screen.Feed("\x1b[1;5;31;44m\x1b[2JBitte warten\x1b[12;40H" + caps.cursor_hide);
        presenter.Invalidate();
        break;
    }
  }
  frame();
  return 0;
}
