// The keyboard queue: keys wait here until ReadKey takes them; when none is waiting, the
// display is handed the page and waits for input. Mouse events wait in a queue of their own,
// each marked with the number of keys queued before it, so the keys' queue stays as it always
// was and the order of arrival is still known.
#include "console/keyboard.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "console/console.h"
#include "console/lifetime.h"

namespace console {

namespace {

struct QueuedMouse {
  std::uint64_t after;  // keys queued before it, counted since start-up
  MouseEvent event;
};

// Made on first use, not before main: a deque allocates as it is made, and memory that runs
// out before main cannot be reported.
std::deque<Byte>& Keys() {
  static std::deque<Byte> keys;
  return keys;
}
std::deque<QueuedMouse>& Mouse() {
  static std::deque<QueuedMouse> mouse;
  return mouse;
}
std::uint64_t keys_queued = 0;
bool break_pending = false;
bool mouse_wanted = false;

std::uint64_t KeysTaken() {
  return keys_queued - Keys().size();
}

// True when the next thing that came is a mouse event: every key before it has been taken.
bool MouseIsNext() {
  return !Mouse().empty() && Mouse().front().after <= KeysTaken();
}

[[noreturn]] void HandleBreak() {
  Keys().clear();
  Mouse().clear();
  break_pending = false;
  WriteConsole("^C\n");
  // The console's cursor now stands inside the list; the shell's line goes below it all.
  Halt(255, CursorAfter::kBelowPicture);
}

// Handles Ctrl-Break, then takes input from the display until `ready` holds.
template <class Ready>
void WaitUntil(Ready ready, const char* reader) {
  for (;;) {
    if (break_pending) HandleBreak();
    if (ready()) return;
    Display* display = ShownOn();
    if (display == nullptr) {
      // A headless test that asked for more than it queued: nothing could ever come.
      std::fprintf(stderr, "console: %s on an empty keyboard queue\n", reader);
      std::abort();
    }
    // A wake-up without input (a signal, say) just means waiting again.
    Enqueue(display->WaitForInput(CurrentPage()));
  }
}

Byte TakeKey() {
  const Byte key = Keys().front();
  Keys().pop_front();
  return key;
}

}  // namespace

Byte ReadKey() {
  WaitUntil([] { return !Keys().empty(); }, "ReadKey");
  while (MouseIsNext()) Mouse().pop_front();
  return TakeKey();
}

Event ReadEvent() {
  WaitUntil([] { return !Keys().empty() || !Mouse().empty(); }, "ReadEvent");
  if (MouseIsNext()) {
    const MouseEvent event = Mouse().front().event;
    Mouse().pop_front();
    return event;
  }
  return TakeKey();
}

bool KeyPressed() {
  if (Display* display = ShownOn(); Keys().empty() && display != nullptr) {
    Enqueue(display->ReadInput());
  }
  return !Keys().empty() || break_pending;
}

void PushKey(Byte code) {
  Keys().push_back(code);
  ++keys_queued;
}
void PushKeys(std::string_view codes) {
  std::deque<Byte>& queue = Keys();
  for (const char c : codes) queue.push_back(static_cast<Byte>(c));
  keys_queued += codes.size();
}
void PushMouse(const MouseEvent& event) {
  Mouse().push_back({keys_queued, event});
}
bool KeysWaiting() {
  return !Keys().empty();
}
bool MouseWaiting() {
  return !Mouse().empty();
}
void RequestBreak() {
  break_pending = true;
}
bool BreakPending() {
  return break_pending;
}

void Enqueue(const Input& input) {
  const std::string_view codes = input.keys;
  std::size_t queued = 0;
  for (const PlacedMouseEvent& placed : input.mouse) {
    // A place past the keys is at their end; one before keys already queued is right after
    // them, so the mouse events keep their own order whatever the display reported.
    const std::size_t upto = std::clamp(placed.after, queued, codes.size());
    PushKeys(codes.substr(queued, upto - queued));
    queued = upto;
    PushMouse(placed.event);
  }
  PushKeys(codes.substr(queued));
  if (input.ctrl_break) RequestBreak();
}

void ClearKeys() {
  Keys().clear();
  Mouse().clear();
  break_pending = false;
  mouse_wanted = false;
}

void WantMouse(bool on) {
  mouse_wanted = on;
}
bool MouseWanted() {
  return mouse_wanted;
}

}  // namespace console
