// The terminals the presenter's tests draw on: terminfo entries as the program reads them, the
// plain terminal of an unknown type, and the glyph sets of a UTF-8 and a 7-bit locale.
#pragma once

#include <gtest/gtest.h>

#include "console/glyphs_cp437.h"
#include "terminal/locale_charset.h"
#include "terminal/term_caps.h"

namespace terminal {

// The entry of `term`, which every Debian system has (ncurses-base), or ncurses-term has.
inline TermCaps Entry(const char* term) {
  EntryKind kind = EntryKind::kUnknown;
  TermCaps caps = CapsFromTerminfo(term, &kind);
  EXPECT_EQ(kind, EntryKind::kScreen) << "no terminfo entry for " << term;
  return caps;
}

inline const TermCaps& Xterm() {
  static const TermCaps caps = Entry("xterm-256color");
  return caps;
}

inline const LocaleCharset& Utf8Glyphs() {
  static const LocaleCharset charset("UTF-8", console::Cp437Ascii);
  return charset;
}
inline const LocaleCharset& AsciiGlyphs() {
  static const LocaleCharset charset("ANSI_X3.4-1968", console::Cp437Ascii);
  return charset;
}

}  // namespace terminal
