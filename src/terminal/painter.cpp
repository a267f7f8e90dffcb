// The painter: visits only the changed cells, in reading order, and at each one picks the
// cheapest cursor move, pen change and way of settling a run (written, or erased).
#include "terminal/painter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "terminal/erase_runs.h"
#include "terminal/pens.h"
#include "terminal/sequences.h"

namespace terminal {

namespace {

constexpr int kCells = kCols * kRows;
constexpr int kNoMove = std::numeric_limits<int>::max();  // a cursor move that cannot be made

}  // namespace

Painter::Painter(const Picture& want, const CellTranslator& cells, const TermCaps& caps,
                 TermState& term, const Before& before, std::string& out, std::size_t limit)
    : want_(want),
      cells_(cells),
      caps_(caps),
      t_(term),
      before_(before),
      out_(out),
      start_(out.size()),
      limit_(limit) {}

// Erasing in the default colours also clears whatever a larger terminal has beyond the page.
void Painter::FullReset() {
  out_ += seq::kSgrReset;
  out_ += seq::kHome;
  out_ += seq::kEraseDisplay;
  t_.pen = Pen{};
  t_.row = 0;
  t_.col = 0;
}

void Painter::HideCursor() {
  if (t_.cursor_visible == 0) return;
  out_ += seq::kCursorHide;
  t_.cursor_visible = 0;
}

// The terminal may be larger than the page, and everything outside the page is blank in
// the default colours (the full repaint erased it, and nothing is ever drawn there). So rows
// scroll in the default colours, and never out of the page's rows 0..24 or into them from
// above: only DL, which pulls blanks up from below, works without a region.
void Painter::ApplyScroll(const Scroll& sc) {
  SetPen(Pen{});
  const int n = std::abs(sc.shift);
  const bool region = !(sc.shift > 0 && sc.bottom == kRows - 1);
  if (region) {
    seq::AppendScrollRegion(out_, sc.top, sc.bottom);
    t_.row = 0;
    t_.col = 0;
  }
  if (sc.shift > 0) {
    // Deleting at the top, or feeding lines on the region's bottom margin.
    const int dl = CheapestRowMoveCost(sc.top) + CsiCost(n);
    const int lf = region ? CheapestRowMoveCost(sc.bottom) + n : kNoMove;
    if (lf < dl) {
      MoveToRow(sc.bottom);
      out_.append(static_cast<std::size_t>(n), seq::kLf);
    } else {
      MoveToRow(sc.top);
      seq::AppendCsiNumber(out_, n, seq::kDeleteLines);
      t_.col = -1;  // terminals differ on where DL leaves the column
    }
  } else {
    // Inserting at the top, or reverse feeding on the region's top margin.
    MoveToRow(sc.top);
    if (2 * n < CsiCost(n)) {
      for (int i = 0; i < n; ++i) out_ += seq::kReverseIndex;
    } else {
      seq::AppendCsiNumber(out_, n, seq::kInsertLines);
      t_.col = -1;
    }
  }
  if (region) {
    out_ += seq::kScrollRegionReset;
    t_.row = 0;
    t_.col = 0;
  }
}

void Painter::PaintCells(int final_row, int final_col) {
  for (int row = 0; row < kRows; ++row) {
    const Span changed = before_.changed[static_cast<std::size_t>(row)];
    const Row& want = want_[static_cast<std::size_t>(row)];
    const Row& was = *before_.rows[static_cast<std::size_t>(row)];
    for (int col = changed.first; col < changed.end; ++col) {
      const TermCell& w = want[static_cast<std::size_t>(col)];
      if (Same(was[static_cast<std::size_t>(col)], w)) continue;
      if (Over()) return;
      scan_ = row * kCols + col;
      if (t_.row != row || t_.col != col) MoveTo(row, col);
      if (!(t_.pen == w.pen)) SetPen(w.pen);
      const bool erasable = Erasable(w.pen);
      if (erasable && w.glyph == ' ') {
        const int next = SettleBlanks(row, col, final_row, final_col);
        if (next > col) {
          col = next - 1;
          continue;
        }
      }
      col = PutRun(want, was, col, changed.end, erasable) - 1;
    }
  }
  scan_ = kCells;
}

void Painter::PlaceCursor(const console::Page& page) {
  if (!page.cursor_visible) {
    HideCursor();
    return;
  }
  MoveTo(std::min<int>(page.cursor_y, kRows - 1), std::min<int>(page.cursor_x, kCols - 1));
  if (caps_.cursor_shape && !t_.shape_set) {
    out_ += seq::kCursorUnderline;
    t_.shape_set = true;
  }
  if (t_.cursor_visible != 1) {
    out_ += seq::kCursorShow;
    t_.cursor_visible = 1;
  }
}

// A cell as the painting has left it so far: what it wanted before the cell being painted,
// what the terminal showed (after the scroll) from there on.
const TermCell& Painter::Seen(int row, int col) const {
  const auto r = static_cast<std::size_t>(row);
  const auto c = static_cast<std::size_t>(col);
  return (row * kCols + col < scan_ ? want_[r] : *before_.rows[r]).data()[c];
}

// ---- cursor moves ----

// Re-sending the cells between col and target costs their glyphs, where they all stand in
// the current pen; -1 where they do not.
int Painter::ResendCost(int row, int col, int target) const {
  int cost = 0;
  for (int x = col; x < target; ++x) {
    const TermCell& c = Seen(row, x);
    if (!(c.pen == t_.pen)) return -1;
    cost += cells_.Bytes(c.glyph).size;
  }
  return cost;
}

Move Painter::Cheapest(int from_row, int from_col, int row, int col) const {
  const int resend = ResendMayWin(from_col, col) ? ResendCost(row, from_col, col) : -1;
  return CheapestMove(from_row, from_col, row, col, resend);
}

int Painter::MoveCost(int from_row, int from_col, int row, int col) const {
  return Cheapest(from_row, from_col, row, col).cost;
}

void Painter::MoveTo(int row, int col) {
  const Move m = Cheapest(t_.row, t_.col, row, col);
  AppendMove(m, t_.row, t_.col, row, col, out_);
  if (m.h == Move::Horizontal::kResend) {
    for (int x = t_.col; x < col; ++x) PutGlyph(Seen(row, x).glyph);
  }
  t_.row = row;
  t_.col = col;
}

// Moving to a row with the column left free: the current one when known, else the first.
int Painter::CheapestRowMoveCost(int row) const {
  const int here = t_.col >= 0 ? MoveCost(t_.row, t_.col, row, t_.col) : kNoMove;
  return std::min(here, MoveCost(t_.row, t_.col, row, 0));
}
void Painter::MoveToRow(int row) {
  if (t_.col >= 0 && MoveCost(t_.row, t_.col, row, t_.col) <= MoveCost(t_.row, t_.col, row, 0)) {
    MoveTo(row, t_.col);
  } else {
    MoveTo(row, 0);
  }
}

// ---- pens and cells ----

void Painter::SetPen(const Pen& want) {
  AppendPenChange(t_.pen, want, out_);
  t_.pen = want;
}

void Painter::PutGlyph(Byte glyph) {
  const GlyphBytes& g = cells_.Bytes(glyph);
  if (g.size == 1) {
    out_ += g.bytes[0];
  } else {
    out_.append(g.bytes.data(), g.size);
  }
}

// Writes the cell at `col` and the changed cells after it (before `end`) that take its pen
// and are written rather than erased; returns the column after the last. The glyphs are
// gathered first and appended at once.
int Painter::PutRun(const Row& want, const Row& was, int col, int end, bool erasable) {
  // Room for a whole row of the longest glyphs, each copied with one byte more.
  std::array<char, 3 * kCols + 1> bytes;
  std::size_t n = 0;
  const std::uint32_t pen = Bits(want[static_cast<std::size_t>(col)]) & kPenBits;
  const std::uint32_t blank = pen | kSpaceBits;
  auto x = static_cast<std::size_t>(col);
  const auto stop = static_cast<std::size_t>(end);
  std::uint32_t v = Bits(want[x]);
  do {
    const GlyphBytes& g = cells_.Bytes(want[x].glyph);
    std::memcpy(bytes.data() + n, &g, sizeof g);  // the bytes first, then their count
    n += g.size;
    if (++x == stop) break;
    v = Bits(want[x]);
  } while (v != Bits(was[x]) && (v & kPenBits) == pen && !(erasable && v == blank));
  out_.append(bytes.data(), n);
  // After the last column the cursor waits for a wrap that terminals handle differently.
  t_.col = x < want.size() ? static_cast<int>(x) : -1;
  return static_cast<int>(x);
}

// Erasing leaves blanks in the pen's colours without its flags where the terminal has bce,
// and in the default colours everywhere; only those blanks may be erased.
bool Painter::Erasable(const Pen& pen) const {
  return pen.flags == 0 && (caps_.bce || pen == Pen{});
}

// The first changed cell from (row, col) on; next_row and next_col stay as they are (the
// final cursor place) when none is left.
void Painter::NextChange(int row, int col, int& next_row, int& next_col) const {
  for (int y = row, x = col; y < kRows; ++y, x = 0) {
    const Span changed = before_.changed[static_cast<std::size_t>(y)];
    const Row& want = want_[static_cast<std::size_t>(y)];
    const Row& was = *before_.rows[static_cast<std::size_t>(y)];
    for (x = std::max(x, changed.first); x < changed.end; ++x) {
      if (!Same(want[static_cast<std::size_t>(x)], was[static_cast<std::size_t>(x)])) {
        next_row = y;
        next_col = x;
        return;
      }
    }
  }
}

// At a changed blank with the pen set: erases the run of equal blanks from (row, col) when
// that is cheaper than writing them, and returns the column after the last cell it settled
// (col when writing was cheaper).
int Painter::SettleBlanks(int row, int col, int final_row, int final_col) {
  const Row& want = want_[static_cast<std::size_t>(row)];
  const Row& was = *before_.rows[static_cast<std::size_t>(row)];
  const TermCell& w = want[static_cast<std::size_t>(col)];
  int end = col;   // one past the run of wanted blanks
  int last = col;  // the last changed cell in it
  while (end < kCols && Same(want[static_cast<std::size_t>(end)], w)) {
    if (!Same(was[static_cast<std::size_t>(end)], w)) last = end;
    ++end;
  }
  int next_row = final_row;
  int next_col = final_col;
  NextChange(row, last + 1, next_row, next_col);
  const auto after = [&](int from_col) {
    return next_row < 0 ? 0 : MoveCost(row, from_col, next_row, next_col);
  };
  EraseRun run;
  run.count = last - col + 1;
  run.write = run.count + after(last + 1 < kCols ? last + 1 : -1);
  if (WritingWins(run.count, run.write)) return col;
  run.el_fits = end == kCols && w.pen == Pen{};
  // The cursor stays where an erase leaves it: costed only where an erase is possible.
  run.move_after_erase = caps_.ech || run.el_fits ? after(col) : 0;
  switch (ChooseErase(run, caps_.ech)) {
    case Erase::kWrite:
      return col;
    case Erase::kEraseToEndOfLine:
      out_ += seq::kEraseToEndOfLine;
      return kCols;
    case Erase::kEraseChars:
      seq::AppendCsiNumber(out_, run.count, seq::kEraseChars);
      return last + 1;
  }
  return col;
}

}  // namespace terminal
