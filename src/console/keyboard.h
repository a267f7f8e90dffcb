// The keyboard: the queue of PC key codes, Ctrl-Break, and ReadKey/KeyPressed on top of them.
#pragma once

#include <string_view>

#include "console/display.h"
#include "console/types.h"

namespace console {

// Waits for a key: an ordinary key's character, or 0 and then the extended key's scan code.
// Ctrl-Break pending: drops waiting keys, writes "^C", ends the program with status 255.
Byte ReadKey();
// True when a key is waiting.
bool KeyPressed();

// The queue, filled from the display's input (or by a headless test).
void PushKey(Byte code);
void PushKeys(std::string_view codes);
bool KeysWaiting();
// Ctrl-Break: handled at the next ReadKey.
void RequestBreak();
bool BreakPending();
// Queues the keys of `input` and its Ctrl-Break.
void Take(const Input& input);
// Empties the queue and forgets a pending Ctrl-Break (start-up).
void ClearKeys();

}  // namespace console
