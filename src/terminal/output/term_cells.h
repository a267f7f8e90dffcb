// Terminal cells and rows of them as the presenter keeps them, compared as words.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "console/page.h"
#include "terminal/output/pens.h"

namespace terminal {

inline constexpr int kCols = console::Page::kColumns;
inline constexpr int kRows = console::Page::kRows;

// One terminal cell: the glyph as sent (a code page 437 byte, or its ASCII stand-in) and its
// pen. Four bytes, compared as one word.
struct TermCell {
  Byte glyph = ' ';
  Pen pen;
};
static_assert(sizeof(TermCell) == sizeof(std::uint32_t));

using Row = std::array<TermCell, kCols>;
using Picture = std::array<Row, kRows>;

// A cell as one word, and back: cells are compared and copied whole.
inline std::uint32_t Bits(const TermCell& c) {
  std::uint32_t v = 0;
  std::memcpy(&v, &c, sizeof v);
  return v;
}
inline void SetBits(TermCell& c, std::uint32_t v) {
  std::memcpy(static_cast<void*>(&c), &v, sizeof v);
}
inline bool Same(const TermCell& a, const TermCell& b) {
  return Bits(a) == Bits(b);
}
// The parts of a cell's word.
inline constexpr std::uint32_t kGlyphBits = std::bit_cast<std::uint32_t>(TermCell{0xFF, {0, 0, 0}});
inline constexpr std::uint32_t kPenBits = ~kGlyphBits;
inline constexpr std::uint32_t kSpaceBits = std::bit_cast<std::uint32_t>(TermCell{' ', {0, 0, 0}});

inline bool Equal(const Row& a, const Row& b) {
  return std::memcmp(a.data(), b.data(), sizeof(Row)) == 0;
}
// A row of blanks in the default pen: what an erase or a scroll leaves.
inline const Row& BlankRow() {
  static constexpr Row kBlank{};
  return kBlank;
}
// A row whose cells are not known: glyph 0 is never wanted (byte 0 is sent as a blank), so
// every cell of a picture differs from it.
inline const Row& UnknownRow() {
  static constexpr Row kUnknown = [] {
    Row row{};
    for (TermCell& c : row) c.glyph = 0;
    return row;
  }();
  return kUnknown;
}

// The columns first..end-1 of a row, outside which it shows what it is to show.
struct Span {
  int first = 0;
  int end = 0;
  bool empty() const { return first >= end; }
  friend bool operator==(const Span&, const Span&) = default;
};
// The columns where two rows differ.
inline Span Differ(const Row& a, const Row& b) {
  int first = 0;
  while (first < kCols &&
         Same(a[static_cast<std::size_t>(first)], b[static_cast<std::size_t>(first)]))
    ++first;
  if (first == kCols) return {};
  int end = kCols;
  while (Same(a[static_cast<std::size_t>(end - 1)], b[static_cast<std::size_t>(end - 1)])) --end;
  return {first, end};
}

// The terminal's picture and the one it is to show.
struct Pictures {
  const Picture& want;
  const Picture& shown;
};

// What the terminal shows before a frame is painted: its rows, perhaps moved by a scroll,
// and where they differ from the picture wanted.
struct ShownRows {
  std::array<const Row*, kRows> rows{};
  std::array<Span, kRows> changed{};
};

}  // namespace terminal
