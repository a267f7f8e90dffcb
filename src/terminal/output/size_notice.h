// The notice shown in place of the page while the terminal is too small for what it draws.
#pragma once

#include <string>

#include "terminal/locale_charset.h"
#include "terminal/output/painter.h"
#include "terminal/term_caps.h"

namespace terminal {

struct Notice {
  std::string bytes;  // erase the terminal, then the notice from its top-left corner
  int lines = 0;      // the rows the notice takes from the top
};

// The notice for a terminal of size `now` that is to show a page drawing into `needed`: German
// text asking for a window of at least that size, with the size it has, word-wrapped so that
// no glyph lands in the last column (no wrap, no scroll) and cut off at the last row; × and
// ö/ß where `charset` has them.
Notice SizeNotice(TermSize now, TermSize needed, const TermCaps& caps,
                  const LocaleCharset& charset);

// Appends what erases the terminal of size `now` in the default colours, the notice with it,
// the cursor left at the top-left corner's row.
void EraseNotice(const TermCaps& caps, TermSize now, std::string& out);

}  // namespace terminal
