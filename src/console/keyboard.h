// The keyboard: the queue of PC key codes and mouse events, Ctrl-Break, and ReadKey, ReadEvent
// and KeyPressed on top of them.
#pragma once

#include <string_view>
#include <variant>

#include "console/display.h"
#include "console/mouse.h"
#include "console/types.h"

namespace console {

// What ReadEvent gives: a key code, as ReadKey would give it, or a mouse event.
using Event = std::variant<Byte, MouseEvent>;

// Waits for a key: an ordinary key's character, or 0 and then the extended key's scan code.
// Mouse events are passed over: those that came before the key are dropped unseen.
// Ctrl-Break pending: drops waiting keys and mouse events, writes "^C", ends the program with
// status 255.
Byte ReadKey();
// Waits for the next key code or mouse event, whichever came first; Ctrl-Break as ReadKey.
Event ReadEvent();
// True when a key is waiting (a mouse event is no key).
bool KeyPressed();

// The queue, filled from the display's input (or by a headless test).
void PushKey(Byte code);
void PushKeys(std::string_view codes);
// Queues a mouse event after the keys queued so far.
void PushMouse(const MouseEvent& event);
bool KeysWaiting();
bool MouseWaiting();
// Ctrl-Break: handled at the next ReadKey or ReadEvent.
void RequestBreak();
bool BreakPending();
// Queues the keys and mouse events of `input` in the order they came, and its Ctrl-Break.
void Enqueue(const Input& input);
// Empties the queue, forgets a pending Ctrl-Break and the wish for the mouse (start-up).
void ClearKeys();

// Whether the program reads the mouse now; every page handed to the display says so
// (Page::mouse). Mouse events are queued either way.
void WantMouse(bool on);
bool MouseWanted();

}  // namespace console
