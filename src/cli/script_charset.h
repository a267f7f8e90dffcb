// The character set of text for scripts: the build links one definition, the locale's on a
// POSIX system, UTF-8 on Windows.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace cli {

// Code page 437 text as a script reads it: in the locale's character set ('?' for a glyph it
// lacks), or UTF-8 on Windows, whose console is written as characters anyway.
using ScriptText = std::function<std::string(std::string_view cp437)>;
ScriptText ScriptCharset();

}  // namespace cli
