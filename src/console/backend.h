// What the console needs from whatever shows it: a real terminal or nothing (tests).
#pragma once

#include "console/types.h"

namespace console {

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the visible page as it is now (the program is about to wait, or ends).
  virtual void Present() = 0;
  // Queues the keys that have already arrived, without waiting.
  virtual void PollKeys() = 0;
  // Blocks until a key is queued or Ctrl-Break is pending; presents first when it must wait.
  virtual void WaitForKeys() = 0;
  virtual void Delay(Word ms) = 0;
  // True when standard output is the screen this console is shown on.
  virtual bool StdoutIsConsole() const = 0;
  // True when the terminal cannot show colour: the console starts in video mode 7.
  virtual bool Monochrome() const = 0;
  // Puts the terminal back as it was found; safe to call more than once.
  virtual void Restore() = 0;
};

}  // namespace console
