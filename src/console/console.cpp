// The console model: two video segments, the text attribute, window, cursor and teletype;
// what waits is handed to the display the console is shown on (none, headless).
#include "console/console.h"

#include <unistd.h>

#include <array>
#include <cstring>

#include "console/keyboard.h"
#include "console/lifetime.h"
#include "io/write_all.h"

namespace console {

// Shared state: the window functions and the teletype read TextAttr, WindMin and WindMax on every
// call, so an assignment from outside takes effect with the next cell written, while cells already
// on the page keep their attribute.
Byte TextAttr = 7;
Word WindMin = 0;
// Both corners are inclusive and 0-based: 24 << 8 | 79 is 0x184F, row 24 and column 79.
Word WindMax = (kRows - 1) << 8 | (kColumns - 1);

namespace detail {
std::array<std::array<Byte, 0x10000>, 2> video_memory{};
}  // namespace detail

namespace {

Byte video_mode = 3;
Byte cursor_x = 0;  // absolute, 0-based
Byte cursor_y = 0;
// Bit 0x20 of the start line hides the cursor; CurrentPage tests it.
Byte cursor_start = 6;
Byte cursor_end = 7;

Byte Lo(Word w) {
  return static_cast<Byte>(w & 0xFF);
}
Byte Hi(Word w) {
  return static_cast<Byte>(w >> 8);
}

Word VisibleSegment() {
  return video_mode == 7 ? kMonoSegment : kColourSegment;
}

Byte& Visible(int x, int y, int byte) {
  // Two bytes per cell, 160 per row: the attribute at x = 79, y = 24 is at 24 * 160 + 79 * 2 + 1 =
  // 3999, the last byte of the page.
  return Mem(VisibleSegment(), static_cast<Word>(y * kColumns * 2 + x * 2 + byte));
}

// Moves the window's rows up by one and blanks its bottom row in TextAttr.
void ScrollWindowUp() {
  // Top to bottom, so that each row is read before it is overwritten. A window of one row skips
  // this loop and is only blanked.
  for (int y = Hi(WindMin); y < Hi(WindMax); ++y) {
    for (int x = Lo(WindMin); x <= Lo(WindMax); ++x) {
      Visible(x, y, 0) = Visible(x, y + 1, 0);
      Visible(x, y, 1) = Visible(x, y + 1, 1);
    }
  }
  for (int x = Lo(WindMin); x <= Lo(WindMax); ++x) {
    Visible(x, Hi(WindMax), 0) = ' ';
    Visible(x, Hi(WindMax), 1) = TextAttr;
  }
}

void NewLine() {
  cursor_x = Lo(WindMin);
  if (cursor_y < Hi(WindMax)) {
    ++cursor_y;
  } else {
    ScrollWindowUp();
  }
}

}  // namespace

Byte VideoMode() {
  return video_mode;
}

void Window(Byte x1, Byte y1, Byte x2, Byte y2) {
  if (x1 < 1 || x1 > x2 || x2 > kColumns || y1 < 1 || y1 > y2 || y2 > kRows) return;
  WindMin = static_cast<Word>((y1 - 1) << 8 | (x1 - 1));
  WindMax = static_cast<Word>((y2 - 1) << 8 | (x2 - 1));
  cursor_x = static_cast<Byte>(x1 - 1);
  cursor_y = static_cast<Byte>(y1 - 1);
}

void ClrScr() {
  for (int y = Hi(WindMin); y <= Hi(WindMax); ++y) {
    for (int x = Lo(WindMin); x <= Lo(WindMax); ++x) {
      Visible(x, y, 0) = ' ';
      Visible(x, y, 1) = TextAttr;
    }
  }
  cursor_x = Lo(WindMin);
  cursor_y = Hi(WindMin);
}

void GotoXY(Byte x, Byte y) {
  // Computed as int so that a large sum cannot wrap around to a column inside the window: x = 255
  // with the left edge at 79 gives 333 and is ignored.
  const int ax = x - 1 + Lo(WindMin);
  const int ay = y - 1 + Hi(WindMin);
  if (x < 1 || y < 1 || ax > Lo(WindMax) || ay > Hi(WindMax)) return;
  cursor_x = static_cast<Byte>(ax);
  cursor_y = static_cast<Byte>(ay);
}

Byte WhereX() {
  return static_cast<Byte>(cursor_x - Lo(WindMin) + 1);
}
Byte WhereY() {
  return static_cast<Byte>(cursor_y - Hi(WindMin) + 1);
}

void Delay(Word ms) {
  if (Display* display = ShownOn()) display->Delay(CurrentPage(), ms);
}

void WriteStdout(std::string_view bytes) {
  // Between start-up and shutdown standard output that is the console goes onto the page.
  const Display* display = ShownOn();
  if (Started() && (display == nullptr || display->StdoutIsConsole())) {
    WriteConsole(bytes);
  } else {
    io::WriteAll(STDOUT_FILENO, bytes);
  }
}

void VideoService(Registers& regs) {
  switch (regs.AH) {
    case 0x01:
      cursor_start = regs.CH;
      cursor_end = regs.CL;
      break;
    case 0x0F:
      regs.AL = video_mode;
      // The result replaces the service number in AH, so a caller that reuses the record must set
      // AH again.
      regs.AH = kColumns;
      regs.BH = 0;
      break;
    default:
      break;
  }
}

void WriteConsole(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<Byte>(c);
    switch (b) {
      case '\a':
        break;
      case '\b':
        // Only moves the cursor; the character stays, and the left edge stops it.
        if (cursor_x > Lo(WindMin)) --cursor_x;
        break;
      case '\n':
        // Our own text ends its lines with LF alone, so LF is a whole line end.
        NewLine();
        break;
      case '\r':
        cursor_x = Lo(WindMin);
        break;
      default:
        Visible(cursor_x, cursor_y, 0) = b;
        Visible(cursor_x, cursor_y, 1) = TextAttr;
        // The wrap comes with the character in the last column, not with the next one: filling the
        // window's bottom right cell scrolls at once, and an LF after a full row leaves an empty
        // row.
        if (cursor_x < Lo(WindMax)) {
          ++cursor_x;
        } else {
          NewLine();
        }
    }
  }
}

void ResetScreen(Byte mode) {
  for (auto& segment : detail::video_memory) segment.fill(0);
  video_mode = (mode == 7 || mode <= 3) ? mode : 3;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      Visible(x, y, 0) = ' ';
      Visible(x, y, 1) = 7;
    }
  }
  cursor_x = 0;
  cursor_y = 0;
  cursor_start = 6;
  cursor_end = 7;
  TextAttr = static_cast<Byte>(Visible(cursor_x, cursor_y, 1) & 0x7F);
  WindMin = 0;
  WindMax = (kRows - 1) << 8 | (kColumns - 1);
}

const Page& CurrentPage() {
  // The cells lie in video memory as in a Page, character and attribute by turns.
  static_assert(sizeof(Page::cells) == kPageBytes);
  static Page page;
  std::memcpy(page.cells.data(), &Visible(0, 0, 0), sizeof page.cells);
  page.cursor_x = cursor_x;
  page.cursor_y = cursor_y;
  page.cursor_visible = (cursor_start & 0x20) == 0;
  page.mouse = MouseWanted();
  return page;
}

Byte CursorStart() {
  return cursor_start;
}
Byte CursorEnd() {
  return cursor_end;
}

}  // namespace console
