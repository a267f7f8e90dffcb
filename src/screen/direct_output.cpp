// Direct screen output. Offsets are computed in 16-bit arithmetic, as on the PC, so any
// Byte coordinates land inside the 64 KiB segment and need no checks.
#include "screen/direct_output.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The cells of `text` in `attr` from `cell` on, character and attribute by turns. With SSE2,
// 16 or 8 characters at a time, interleaved with the attribute in one step; a run's last block
// ends with it and may cover cells already written, with the same bytes.
void PutCells(Byte* cell, std::string_view text, Byte attr) {
  const std::size_t n = text.size();
  const char* chars = text.data();
  std::size_t done = 0;
#if defined(__SSE2__)
  const __m128i attrs = _mm_set1_epi8(static_cast<char>(attr));
  const auto sixteen = [&](std::size_t k) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cell + 2 * k), _mm_unpacklo_epi8(c, attrs));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cell + 2 * k + 16), _mm_unpackhi_epi8(c, attrs));
  };
  const auto eight = [&](std::size_t k) {
    const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(chars + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cell + 2 * k), _mm_unpacklo_epi8(c, attrs));
  };
  if (n >= 16) {
    for (; done + 16 <= n; done += 16) sixteen(done);
    if (done < n) sixteen(n - 16);
    done = n;
  } else if (n >= 8) {
    eight(0);
    eight(n - 8);
    done = n;
  }
#endif
  for (std::size_t k = done; k < n; ++k) {
    cell[2 * k] = static_cast<Byte>(chars[k]);
    cell[2 * k + 1] = attr;
  }
}

// The cells of `text` along row y from column x, with the offset worked out once for each run
// of cells that lie two bytes apart: until the Byte column wraps to 0, or the 16-bit offset to
// the segment's start.
void PutRuns(Byte x, Byte y, std::string_view text) {
  Byte* const segment = &console::Mem(ScreenSegment(), 0);
  const Byte attr = console::TextAttr;
  for (std::size_t i = 0; i < text.size();) {
    const auto column = static_cast<Byte>(x + i);
    const Word offset = CellOffset(column + (console::WindMin & 0xFF), y + (console::WindMin >> 8));
    const std::size_t run =
        std::min({text.size() - i, std::size_t{256} - column, (std::size_t{0x10000} - offset) / 2});
    PutCells(segment + offset, text.substr(i, run), attr);
    i += run;
  }
}

}  // namespace

void Start() {
  result.AH = 0x0F;
  console::VideoService(result);
  ScrMode = result.AL;
}

void writeCh(Byte x, Byte y, Byte Zeichen) {
  const Word offset = CellOffset(x + (console::WindMin & 0xFF), y + (console::WindMin >> 8));
  // Taken before the first store: a byte store may alias anything, and would force reloads.
  const Word segment = ScreenSegment();
  const Byte attr = console::TextAttr;
  console::Mem(segment, offset) = Zeichen;
  console::Mem(segment, static_cast<Word>(offset + 1)) = attr;
}

void writexy(Byte x, Byte y, std::string_view text) {
  const std::string_view cells = text.substr(0, std::min<std::size_t>(text.size(), 255));
  const Word offset = CellOffset(x + (console::WindMin & 0xFF), y + (console::WindMin >> 8));
  // Most texts lie in one run: the Byte column does not wrap, nor the offset.
  if (x + cells.size() <= 256 && offset + 2 * cells.size() <= 0x10000) {
    PutCells(&console::Mem(ScreenSegment(), offset), cells, console::TextAttr);
  } else {
    PutRuns(x, y, cells);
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
