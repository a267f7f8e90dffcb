// The keyboard queue: keys wait here until ReadKey takes them; when none is waiting, the
// display is handed the page and waits for input.
#include "console/keyboard.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "console/console.h"
#include "console/lifetime.h"

namespace console {

namespace {

// Made on first use, not before main: a deque allocates as it is made, and memory that runs
// out before main cannot be reported.
std::deque<Byte>& Keys() {
  static std::deque<Byte> keys;
  return keys;
}
bool break_pending = false;

[[noreturn]] void HandleBreak() {
  Keys().clear();
  break_pending = false;
  WriteConsole("^C\n");
  Halt(255);
}

}  // namespace

Byte ReadKey() {
  for (;;) {
    if (break_pending) HandleBreak();
    if (!Keys().empty()) break;
    Display* display = ShownOn();
    if (display == nullptr) {
      // A headless test that asked for more keys than it queued: nothing could ever come.
      std::fputs("console: ReadKey on an empty keyboard queue\n", stderr);
      std::abort();
    }
    // A wake-up without a key (a signal, say) just means waiting again.
    Take(display->WaitForInput(CurrentPage()));
  }
  const Byte key = Keys().front();
  Keys().pop_front();
  return key;
}

bool KeyPressed() {
  if (Display* display = ShownOn(); Keys().empty() && display != nullptr) {
    Take(display->ReadInput());
  }
  return !Keys().empty() || break_pending;
}

void PushKey(Byte code) {
  Keys().push_back(code);
}
void PushKeys(std::string_view codes) {
  std::deque<Byte>& queue = Keys();
  for (const char c : codes) queue.push_back(static_cast<Byte>(c));
}
bool KeysWaiting() {
  return !Keys().empty();
}
void RequestBreak() {
  break_pending = true;
}
bool BreakPending() {
  return break_pending;
}

void Take(const Input& input) {
  PushKeys(input.keys);
  if (input.ctrl_break) RequestBreak();
}

void ClearKeys() {
  Keys().clear();
  break_pending = false;
}

}  // namespace console
