// Whether a terminal emulator shows a page exactly: glyphs, colours and the cursor.
#pragma once

#include <string>

#include "console/page.h"
#include "support/vterm_screen.h"
#include "terminal/term_caps.h"

namespace bench {

// Empty when `screen` shows `page` as a terminal with `caps` can (every cell's glyph and
// attribute, the cursor's visibility and, when visible, its position); else where they first
// differ. With eight colours bright foregrounds show as bold; a terminal that cannot blink
// shows the rest of the attribute; one that cannot hide the cursor shows it anywhere; one that
// wraps at once leaves its bottom-right cell alone.
std::string Difference(const testsupport::VtermScreen& screen, const console::Page& page,
                       const terminal::TermCaps& caps);

}  // namespace bench
