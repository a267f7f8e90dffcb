// Direct screen output. Offsets are computed in 16-bit arithmetic, as on the PC, so any
// Byte coordinates land inside the 64 KiB segment and need no checks.
#include "screen/direct_output.h"

#include <algorithm>

namespace screen {

Word ScrMode = 0;
console::Registers result;

namespace {

// Video service 01h through the shared register record: cursor scan lines `start` to `end`.
void SetCursorLines(Byte start, Byte end) {
  result.AH = 0x01;
  result.AL = 0x00;
  result.CH = start;
  result.CL = end;
  console::VideoService(result);
}

}  // namespace

void Start() {
  result.AH = 0x0F;
  console::VideoService(result);
  ScrMode = result.AL;
}

void writeCh(Byte x, Byte y, Byte Zeichen) {
  const Word offset = CellOffset(x + (console::WindMin & 0xFF), y + (console::WindMin >> 8));
  console::Mem(ScreenSegment(), offset) = Zeichen;
  console::Mem(ScreenSegment(), static_cast<Word>(offset + 1)) = console::TextAttr;
}

void writexy(Byte x, Byte y, std::string_view text) {
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  for (std::size_t i = 0; i < n; ++i) {
    writeCh(static_cast<Byte>(x + i), y, static_cast<Byte>(text[i]));
  }
}

void WriteHorDez(Byte x, Byte y, Byte l, Byte ch) {
  for (int i = 0; i < l; ++i) writeCh(x, static_cast<Byte>(y + i), ch);
}

String fillstring(Byte Anzahl, Byte ch) {
  // Braces would take string's list constructor: the two characters Anzahl and ch.
  return String(Anzahl, static_cast<char>(ch));  // NOLINT(modernize-return-braced-init-list)
}

void aus_cursor() {
  SetCursorLines(0x32, 0x32);
}

void ein_cursor() {
  SetCursorLines(0x06, 0x07);
}

}  // namespace screen
