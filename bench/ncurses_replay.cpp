// ncurses driven as an application would: cells into stdscr, then one doupdate per frame.
#include "ncurses_replay.h"

#include <curses.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "bench_terminal.h"
#include "console/glyphs_cp437.h"

namespace bench {

namespace {

// PC colour to the ANSI colour index, as the program's own presenter maps it.
constexpr std::array<short, 16> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr Byte kDefaultAttr = 7;

bool RowEqual(const console::Page& a, const console::Page& b, int y) {
  for (int x = 0; x < console::Page::kColumns; ++x) {
    if (!(a.at(x, y) == b.at(x, y))) return false;
  }
  return true;
}

}  // namespace

struct NcursesReplay::Impl {
  int fd = -1;  // the memory file ncurses writes into
  off_t taken = 0;
  FILE* out = nullptr;
  FILE* in = nullptr;
  SCREEN* screen = nullptr;
  // The colour pair of each attribute (without blink), numbered in the order of first use:
  // the Linux console has 64 pairs, fewer than there are attributes. 0: none made yet.
  std::array<short, 128> pair_of{};
  short pairs_made = 0;
  // The page last handed over; rows equal to it are not handed over again, as an
  // application leaves alone what it has not changed. nullopt: everything is handed over.
  std::optional<console::Page> shown;
};

NcursesReplay::NcursesReplay() : impl_(new Impl) {
  std::setlocale(LC_ALL, "C.UTF-8");
  // Not a terminal, so ncurses takes the size from the environment instead of terminfo's 24.
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  use_env(TRUE);
  impl_->fd = memfd_create("ncurses-replay", 0);
  impl_->out = impl_->fd < 0 ? nullptr : fdopen(dup(impl_->fd), "w");
  impl_->in = std::fopen("/dev/null", "r");
  if (impl_->out == nullptr || impl_->in == nullptr) throw std::runtime_error("replay files");
  impl_->screen = newterm(BenchTerm().c_str(), impl_->out, impl_->in);
  if (impl_->screen == nullptr) throw std::runtime_error("newterm " + BenchTerm());
  start_color();
  use_default_colors();
  idlok(stdscr, TRUE);
  idcok(stdscr, TRUE);
  leaveok(stdscr, TRUE);
  curs_set(1);
  Take();
}

NcursesReplay::~NcursesReplay() {
  endwin();
  delscreen(impl_->screen);
  std::fclose(impl_->out);
  std::fclose(impl_->in);
  close(impl_->fd);
  delete impl_;
}

std::string NcursesReplay::Take() {
  std::fflush(impl_->out);
  const off_t end = lseek(impl_->fd, 0, SEEK_END);
  std::string bytes(static_cast<std::size_t>(end - impl_->taken), '\0');
  if (pread(impl_->fd, bytes.data(), bytes.size(), impl_->taken) !=
      static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("replay read");
  }
  impl_->taken = end;
  return bytes;
}

void NcursesReplay::Invalidate() {
  clearok(curscr, TRUE);
  impl_->shown.reset();
}

std::string NcursesReplay::Frame(const console::Page& page) {
  std::array<cchar_t, console::Page::kColumns> row{};
  for (int y = 0; y < console::Page::kRows; ++y) {
    if (impl_->shown && RowEqual(*impl_->shown, page, y)) continue;
    for (int x = 0; x < console::Page::kColumns; ++x) {
      const console::Cell cell = page.at(x, y);
      const int colours = cell.attr & 0x7F;
      short pair = 0;
      attr_t look = (cell.attr & 0x80) ? A_BLINK : A_NORMAL;
      if (colours != kDefaultAttr) {
        // With eight colours a bright foreground is bold, as the program shows it.
        short fg = kAnsi[static_cast<std::size_t>(colours & 15)];
        if (fg >= COLORS) {
          fg = static_cast<short>(fg - 8);
          look |= A_BOLD;
        }
        short& made = impl_->pair_of[static_cast<std::size_t>(colours)];
        if (made == 0) {
          made = ++impl_->pairs_made;
          init_pair(made, fg, kAnsi[static_cast<std::size_t>(colours >> 4)]);
        }
        pair = made;
      }
      const wchar_t glyph[2] = {static_cast<wchar_t>(console::Cp437ToUnicode(cell.ch)), L'\0'};
      setcchar(&row[static_cast<std::size_t>(x)], glyph, look, pair, nullptr);
    }
    mvwadd_wchnstr(stdscr, y, 0, row.data(), console::Page::kColumns);
  }
  leaveok(stdscr, page.cursor_visible ? FALSE : TRUE);
  if (page.cursor_visible) wmove(stdscr, page.cursor_y, page.cursor_x);
  impl_->shown = page;
  wnoutrefresh(stdscr);
  doupdate();
  // curs_set writes (and flushes) at once; after doupdate it lands behind the cells.
  curs_set(page.cursor_visible ? 1 : 0);
  return Take();
}

}  // namespace bench
