// The window toolkit's start-up step: its banner on standard output, then a short pause.
#pragma once

#include <string_view>

namespace toolkit {

// The banner line, in code page 437.
inline constexpr std::string_view kBanner =
    "Fenster-Werkzeugkasten f\x81r Textbildschirme, Version 1.0";

// Writes kBanner and a line end to standard output, then waits 500 ms. Runs once, after the
// console and the screen utilities have started.
void Start();

}  // namespace toolkit
