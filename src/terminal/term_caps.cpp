// Terminal capabilities read from the terminfo database through ncurses' terminfo library.
#include "terminal/term_caps.h"

#include <curses.h>
#include <term.h>

#include <cstdint>

namespace terminal {

namespace {

// tigetstr answers null for an absent string and (char*)-1 for a name that is no string.
bool HasString(const char* name) {
  const char* s = tigetstr(name);
  return s != nullptr && s != reinterpret_cast<const char*>(std::intptr_t{-1});
}

// The plain ANSI terminal assumed without a terminfo entry: eight colours, and nothing that
// could leave the picture wrong on a terminal that lacks it (erasing and scrolling are then
// done by writing blanks).
TermCaps PlainAnsi(bool utf8) {
  TermCaps caps;
  caps.colors = 8;
  caps.bce = false;
  caps.ech = false;
  caps.scroll_region = false;
  caps.cursor_shape = false;
  caps.utf8 = utf8;
  return caps;
}

}  // namespace

TermCaps CapsFromTerminfo(const char* term, bool utf8) {
  if (term == nullptr || *term == '\0') return PlainAnsi(utf8);
  // The entry is loaded next to any terminal another part of the process has set up, and that
  // one is made current again afterwards. With errret given, setupterm never exits.
  // Extended names (such as Ss) are only seen when asked for before the entry is read.
  TERMINAL* const previous = cur_term;
  const int extended = use_extended_names(TRUE);
  int err = 0;
  if (setupterm(term, -1, &err) != OK) {
    set_curterm(previous);
    use_extended_names(extended != 0);
    return PlainAnsi(utf8);
  }
  TermCaps caps;
  const int colors = tigetnum("colors");
  caps.colors = colors < 0 ? 0 : colors;
  caps.bce = tigetflag("bce") > 0;
  caps.ech = HasString("ech");
  caps.scroll_region = HasString("csr") && (HasString("dl") || HasString("dl1")) &&
                       (HasString("il") || HasString("il1"));
  caps.cursor_shape = HasString("Ss");
  caps.utf8 = utf8;
  TERMINAL* const loaded = set_curterm(previous);
  del_curterm(loaded);
  use_extended_names(extended != 0);
  return caps;
}

}  // namespace terminal
