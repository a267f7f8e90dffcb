// Whether a terminal emulator shows a page exactly: glyphs, colours and the cursor.
#pragma once

#include <string>

#include "console/page.h"
#include "support/vterm_screen.h"

namespace bench {

// Empty when `screen` shows `page` (every cell's glyph and attribute, the cursor's visibility
// and, when visible, its position); else where they first differ. eight_colour: the
// terminal shows bright foregrounds as bold.
std::string Difference(const testsupport::VtermScreen& screen, const console::Page& page,
                       bool eight_colour = false);

}  // namespace bench
