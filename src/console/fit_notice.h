// The notice a display shows in place of the page while its window is too small: the German
// words and their wrap, the same on every display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console {

// "Bitte das Fenster auf mindestens W × H Zeichen vergrößern (jetzt W × H)." in UTF-8, or
// with "x" and "oe/ss" spelt out in ASCII where `plain`; in the reader's language.
std::string FitNoticeText(int now_cols, int now_rows, int needed_cols, int needed_rows, bool plain);

// Lines of at most `width` characters, broken between words, a word longer than a line
// broken inside. `utf8`: a character is a lead byte and its continuation bytes.
std::vector<std::string> WrapWords(std::string_view text, int width, bool utf8);

}  // namespace console
