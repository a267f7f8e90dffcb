// One key at the front of terminal input: how many bytes make it, and which PC key it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/types.h"
#include "terminal/input/input_events.h"

namespace terminal {

// One step of decoding at the front of the input.
enum class Kind : std::uint8_t {
  kNeedMore,   // the bytes may begin a longer key: wait
  kSwallow,    // `length` bytes are no key (unknown, broken or a terminal report)
  kEmit,       // `length` bytes are one key
  kReport,     // `length` bytes are a terminal's answer to a query, or a mouse report
  kLoneIntro,  // just `ESC [` or `ESC O` and nothing more is coming
};
struct Step {
  Kind kind;
  std::size_t length = 0;
  Byte code = 0;        // the character, or 0 for an extended key
  Byte scan = 0;        // the scan code of an extended key
  InputEvent report{};  // what a kReport answered, or the mouse event it reported
  // An X10 release, which does not say which button: the decoder knows the one pressed last.
  bool release_unnamed = false;
};

// What may still come of a mouse report that was cut off: the rest of an SGR report (digits
// and semicolons up to its final M or m), or what an X10 report still lacked: the second byte
// of a UTF-8 coordinate, then whole coordinates.
struct MouseTail {
  bool sgr = false;
  bool continuation = false;
  int fields = 0;
  bool Expected() const { return sgr || continuation || fields > 0; }
};
// The tail to expect where `cut`, all that arrived before a pause, is the start of a mouse
// report; none for anything else.
MouseTail TailOfCutMouseReport(std::string_view cut, bool utf8);

// Decodes the key at the front of `s` (not empty). timed_out: no more bytes are coming, so
// whatever could still grow into a longer key is resolved as it stands. utf8: characters
// above 127 arrive as UTF-8 (else as single Latin-1 bytes).
Step DecodeFront(std::string_view s, bool timed_out, bool utf8);

// The byte classes of a control sequence: parameters, intermediates, the final byte.
constexpr bool IsFinal(Byte b) {
  return b >= 0x40 && b <= 0x7E;
}
constexpr bool IsParameter(Byte b) {
  return b >= 0x30 && b <= 0x3F;
}
constexpr bool IsIntermediate(Byte b) {
  return b >= 0x20 && b <= 0x2F;
}

}  // namespace terminal
