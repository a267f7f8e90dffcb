// What the process does where nothing else can: closed standard descriptors at start, and the
// end when memory runs out.
#pragma once

namespace cli {

// Opens /dev/null on each closed standard descriptor; false (with the line written and
// `status` set) where it cannot.
bool TakeClosedStandardStreams(int& status);

// Installs the end for an exception nobody catches: without memory, the one line.
void EndUncaughtForWantOfMemory();

// The terminal put back where that still succeeds, the one line, and the status to end with.
int OutOfMemory();

}  // namespace cli
