// The check every parameterized terminfo string passes before tiparm expands it: terminfo
// declares no parameter types, so the string's own text tells what it would take.
#pragma once

#include <string_view>

namespace terminal {

// True when tiparm may expand `cap` with `passed` numbers: it refers to no parameter beyond
// them (%pN with N > passed, or, without any %p, more values popped than passed, as termcap
// strings take theirs), takes none as a string (%s, %l, in any printf form such as %10s or
// %:-s, for tiparm would read a pointer where a number was passed), names every parameter as
// %p1 to %p9, and ends no operator early (tiparm would read past its end). The string is read
// as tiparm reads it, "%{1" taking the character after its digits as the closing brace. A
// string that fails is to be treated as absent.
bool TakesNumbers(std::string_view cap, int passed);

}  // namespace terminal
