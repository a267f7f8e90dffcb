// Terminal input bytes to PC keys, mouse events and the terminal's answers: a pure function of
// bytes and time, no terminal I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/mouse.h"
#include "console/types.h"
#include "terminal/input/input_events.h"
#include "terminal/input/key_sequence.h"

namespace terminal {

// How long a lone Escape waits for the rest of a sequence before it counts as the Escape key,
// counted from the moment nothing more was waiting to be read.
inline constexpr std::int64_t kEscapeTimeoutMs = 50;

class KeyDecoder {
 public:
  // utf8: input characters above 127 arrive as UTF-8 (else as single Latin-1 bytes).
  explicit KeyDecoder(bool utf8 = true);

  // Appends bytes read from the terminal; now_ms (milliseconds, any epoch) is the moment the
  // reading found nothing more waiting, from which the Escape timeout of what stays pending
  // runs. The bytes continue whatever is pending, however long ago it came: they were waiting
  // to be read, so a slow read never splits a key.
  void Feed(std::string_view bytes, std::int64_t now_ms);
  // Decodes all that can be decoded at now_ms and appends what came to out, in the order it
  // came: keys, mouse events (timed by the read they came with) and answers to queries (which
  // never count as keys). A mouse report is decoded or dropped whole, never as keys. Bytes
  // that may still begin a longer sequence stay pending until more arrive or the Escape
  // timeout has passed; so the caller drains only after it has looked for more input and
  // found none.
  void Drain(std::int64_t now_ms, std::vector<InputEvent>& out);
  // The time at which pending bytes will be resolved (or the tail of an over-long sequence
  // stops being skipped) without further input, if anything waits for it.
  std::optional<std::int64_t> Deadline() const;
  // How many bytes wait for the rest of a sequence; never more than kMaxPendingBytes.
  std::size_t PendingBytes() const { return pending_.size(); }

  // The longest incomplete sequence kept; a longer one is garbage and is dropped.
  static constexpr std::size_t kMaxPendingBytes = 64;

 private:
  // Decodes the front of pending_ for as long as whole keys are there; timed_out resolves
  // what is left, since no more of it is coming.
  void Resolve(bool timed_out);
  // Resolves the pending bytes and ends a skip once the Escape timeout has passed at now_ms.
  void ResolveExpired(std::int64_t now_ms);
  // Takes a report: a mouse event timed and, where its form does not say, told which button
  // went up.
  void Report(const InputEvent& report, bool release_unnamed);
  // Drops `b` when it continues the tail of a cut mouse report; a byte that does not ends the
  // tail.
  bool SkipTail(Byte b);

  bool utf8_;
  std::string pending_;            // the start of a key whose end has not arrived yet
  std::vector<InputEvent> ready_;  // decoded, handed out by the next Drain
  // When the last bytes had been read: each read of a sequence restarts the Escape timeout.
  std::int64_t last_byte_ms_ = 0;
  // Inside the tail of an over-long sequence, dropped until its final byte.
  bool skipping_ = false;
  // What may still come of a mouse report that a pause cut off.
  MouseTail tail_;
  // The release of the mouse button pressed last and not yet released.
  std::optional<console::MouseAction> pressed_;
};

}  // namespace terminal
