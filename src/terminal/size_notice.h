// The notice shown in place of the page while the terminal is too small for it.
#pragma once

#include <string>

namespace terminal {

// The bytes that clear the terminal and ask for a window of at least 80 x 25, with the size
// it has now (cols x rows), word-wrapped to its width; × and ö/ß only where `utf8`.
std::string SizeNotice(int cols, int rows, bool utf8);

}  // namespace terminal
