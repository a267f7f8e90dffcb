// Direct screen output. Offsets are computed in 16-bit arithmetic, as on the PC, so any
// Byte coordinates land inside the 64 KiB segment and need no checks.
#include "screen/direct_output.h"

#include <algorithm>
#include <array>
#include <cstring>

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

// The cells of `text` in `attr` from `cell` on, character and attribute by turns, then blanks
// in `attr` until n cells are written. With SSE2, blanks 8 cells and characters 16 or 8 at a
// time, interleaved with the attribute in one step; the blanks go first, and a block may cover
// cells written before it, which then get the same bytes or are written again afterwards.
[[gnu::always_inline]] inline void PutField(Byte* cell, std::string_view text, std::size_t n,
                                            Byte attr) {
  const std::size_t length = text.size();
  const char* chars = text.data();
  std::size_t blanks_from = length;  // the blanks not yet written
#if defined(__SSE2__)
  if (n >= 8) {
    const __m128i attrs = _mm_set1_epi8(static_cast<char>(attr));
    const auto store = [cell](std::size_t k, __m128i v) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cell + 2 * k), v);
    };
    if (n > length) {
      const __m128i blanks = _mm_unpacklo_epi8(_mm_set1_epi8(' '), attrs);
      store(n - 8, blanks);
      for (std::size_t k = length; k + 8 < n; k += 8) store(k, blanks);
    }
    blanks_from = n;
    const auto sixteen = [&](std::size_t k) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + k));
      store(k, _mm_unpacklo_epi8(c, attrs));
      store(k + 8, _mm_unpackhi_epi8(c, attrs));
    };
    const auto eight = [&](std::size_t k) {
      const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(chars + k));
      store(k, _mm_unpacklo_epi8(c, attrs));
    };
    if (length >= 16) {
      sixteen(length - 16);
      for (std::size_t k = 0; k + 16 < length; k += 16) sixteen(k);
      return;
    }
    if (length >= 8) {
      eight(length - 8);
      eight(0);
      return;
    }
  }
#endif
  for (std::size_t k = blanks_from; k < n; ++k) {
    cell[2 * k] = ' ';
    cell[2 * k + 1] = attr;
  }
  for (std::size_t k = 0; k < length; ++k) {
    cell[2 * k] = static_cast<Byte>(chars[k]);
    cell[2 * k + 1] = attr;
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
  FieldColumn(x, 0).Write(y, text);
}

FieldColumn::FieldColumn(Byte x, Byte width)
    : segment_(&console::Mem(ScreenSegment(), 0)),
      row_zero_(CellOffset(x + (console::WindMin & 0xFF), console::WindMin >> 8)),
      x_(x),
      width_(width),
      attr_(console::TextAttr) {}

void FieldColumn::Write(Byte y, std::string_view text) const {
  const std::string_view chars = text.substr(0, std::min<std::size_t>(text.size(), 255));
  const std::size_t n = std::max<std::size_t>(chars.size(), width_);
  const auto offset = static_cast<Word>(row_zero_ + y * 160);
  // Most fields lie in one run: the Byte column does not wrap, nor the offset.
  if (x_ + n > 256 || offset + 2 * n > 0x10000) [[unlikely]] {
    WriteWrapped(offset, chars, n);
    return;
  }
  PutField(segment_ + offset, chars, n, attr_);
}

// Composed first, then written run by run, each a stretch of cells that lie two bytes apart:
// until the Byte column wraps to 0, or the 16-bit offset to the segment's start.
void FieldColumn::WriteWrapped(Word start, std::string_view text, std::size_t n) const {
  std::array<char, 255> cells;
  std::memcpy(cells.data(), text.data(), text.size());
  std::memset(cells.data() + text.size(), ' ', n - text.size());
  for (std::size_t i = 0; i < n;) {
    const auto column = static_cast<Byte>(x_ + i);
    const auto offset = static_cast<Word>(start + (column - x_) * 2);
    const std::size_t run =
        std::min({n - i, std::size_t{256} - column, (std::size_t{0x10000} - offset) / 2});
    PutField(segment_ + offset, std::string_view(cells.data() + i, run), run, attr_);
    i += run;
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
