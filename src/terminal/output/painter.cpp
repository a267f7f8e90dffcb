// The painter: visits only the changed cells, row by row in the order asked for, and at each
// one picks the cheapest cursor move, pen change and way of settling a run (written, or
// erased), among what the terminal has.
#include "terminal/output/painter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "terminal/output/erase_runs.h"
#include "terminal/output/pens.h"
#include "terminal/output/sequences.h"

namespace terminal {

namespace {

int Length(const std::string& s) {
  return static_cast<int>(s.size());
}

// Rows moving up to the page's bottom need no region: DL pulls blanks up from below.
bool NeedsRegion(const Scroll& sc) {
  return !(sc.shift > 0 && sc.bottom == kRows - 1);
}

}  // namespace

bool CanScroll(const TermCaps& caps, TermSize size, const Scroll& sc) {
  if (NeedsRegion(sc) ? !caps.csr : size.rows > kRows && caps.ed.empty()) return false;
  if (sc.shift > 0) return caps.dl || !caps.dl1.empty();
  return caps.il || !caps.il1.empty() || !caps.ri.empty();
}

Painter::Painter(const Picture& want, const CellTranslator& cells, const TermCaps& caps,
                 TermSize size, TermState& term, const ShownRows& before, std::string& out)
    : want_(want),
      cells_(cells),
      caps_(caps),
      size_(PaintedSize(size)),
      t_(term),
      before_(before),
      out_(out) {}

// The erase goes to the end of the screen from the second row and to the end of the row on
// the first: an erase from the home position is what multiplexers (tmux's scroll-on-clear)
// push into their scrollback. Erasing in the default colours also clears whatever a larger
// terminal has beyond the page. The cursor ends at home, where drawing tends to start.
void Painter::FullReset(Picture& shown) {
  AppendPenReset(caps_, out_);
  t_.pen = Pen{};
  const bool rest = !caps_.ed.empty() && size_.rows > 1;
  if (rest) {
    AppendCursorTo(caps_, 1, 0, out_);
    out_ += caps_.ed;
  }
  AppendCursorTo(caps_, 0, 0, out_);
  t_.row = 0;
  t_.col = 0;
  const bool first = !caps_.el.empty();
  if (first) out_ += caps_.el;
  // What could not be erased is written cell by cell.
  shown[0] = first ? BlankRow() : UnknownRow();
  for (std::size_t y = 1; y < shown.size(); ++y) shown[y] = rest ? BlankRow() : UnknownRow();
}

void Painter::HideCursor() {
  if (t_.cursor_visible == 0 || caps_.cursor_hide.empty()) return;
  out_ += caps_.cursor_hide;
  t_.cursor_visible = 0;
}

// The terminal may be larger than the page, and everything outside the page is blank in
// the default colours (the full repaint erased it, and nothing is ever drawn there). So rows
// scroll in the default colours, and never out of the page's rows 0..24 or into them from
// above: only DL, which pulls blanks up from below, works without a region. No scroll is
// made by a line feed: a multiplexer keeps every line fed out of a region as scrollback.
void Painter::ApplyScroll(const Scroll& sc) {
  SetPen(Pen{});
  const int n = std::abs(sc.shift);
  const bool region = NeedsRegion(sc);
  if (region) {
    caps_.csr.Append(out_, sc.top, sc.bottom);
    t_.row = 0;
    t_.col = 0;
  }
  MoveToRow(sc.top);
  const auto lines = [&](const ParamCap& counted, const std::string& one) {
    if (counted) {
      counted.Append(out_, n);
    } else {
      for (int i = 0; i < n; ++i) out_ += one;
    }
    t_.col = -1;  // terminals differ on where DL and IL leave the column
  };
  if (sc.shift > 0) {
    lines(caps_.dl, caps_.dl1);
  } else {
    // Inserting at the top, or reverse feeding on the region's top margin.
    const int il = caps_.il ? caps_.il.Cost(n) : caps_.il1.empty() ? kNoWay : n * Length(caps_.il1);
    const int ri = caps_.ri.empty() ? kNoWay : n * Length(caps_.ri);
    if (ri < il) {
      for (int i = 0; i < n; ++i) out_ += caps_.ri;
    } else {
      lines(caps_.il, caps_.il1);
    }
  }
  if (region) {
    AppendScrollRegionReset(caps_, size_.rows, out_);
    t_.row = 0;
    t_.col = 0;
  }
}

TermSize PaintedSize(TermSize size) {
  return {size.rows > 0 ? size.rows : kRows, size.cols > 0 ? size.cols : kCols};
}

bool UnwritableCorner(const TermCaps& caps, TermSize size) {
  const bool wraps = caps.margin == Margin::kWraps || caps.margin == Margin::kUnknown;
  return wraps && size.rows >= 1 && size.rows <= kRows && size.cols >= 1 && size.cols <= kCols;
}

Span Painter::Writable(int row) const {
  Span span = before_.changed[static_cast<std::size_t>(row)];
  if (row >= size_.rows) return {};
  span.end = std::min(span.end, size_.cols);
  if (row == size_.rows - 1 && UnwritableCorner(caps_, size_)) {
    span.end = std::min(span.end, size_.cols - 1);
  }
  return span;
}

int Painter::FirstChange(int row) const {
  const Span span = Writable(row);
  const Row& want = want_[static_cast<std::size_t>(row)];
  const Row& was = *before_.rows[static_cast<std::size_t>(row)];
  for (int col = span.first; col < span.end; ++col) {
    if (!Same(want[static_cast<std::size_t>(col)], was[static_cast<std::size_t>(col)])) return col;
  }
  return -1;
}

void Painter::PaintCells(int final_row, int final_col) {
  rows_ = 0;
  for (const bool in_pen : {true, false}) {
    for (int row = 0; row < kRows; ++row) {
      const int col = FirstChange(row);
      if (col < 0) continue;
      const Pen& first = want_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].pen;
      if ((first == t_.pen) == in_pen) order_[static_cast<std::size_t>(rows_++)] = row;
    }
  }
  done_.fill(false);
  for (at_ = 0; at_ < rows_; ++at_) {
    const int row = order_[static_cast<std::size_t>(at_)];
    const Span span = Writable(row);
    const Row& want = want_[static_cast<std::size_t>(row)];
    const Row& was = *before_.rows[static_cast<std::size_t>(row)];
    for (int col = span.first; col < span.end; ++col) {
      const TermCell& w = want[static_cast<std::size_t>(col)];
      if (Same(was[static_cast<std::size_t>(col)], w)) continue;
      scan_col_ = col;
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
      col = PutRun(want, was, col, span.end, erasable) - 1;
    }
    done_[static_cast<std::size_t>(row)] = true;
  }
}

void Painter::PlaceCursor(int row, int col) {
  if (row < 0) {
    HideCursor();
    // A hidden cursor waits at the top: a multiplexer or emulator whose window is made smaller
    // pushes the rows above its cursor into the history, and above the top row there are none.
    MoveTo(0, 0);
    return;
  }
  MoveTo(row, col);
  if (t_.cursor_visible != 1) {
    out_ += caps_.cursor_show;
    t_.cursor_visible = 1;
    // Showing may set the cursor's look too (xterm's cnorm stops the blinking).
    t_.shape_set = false;
  }
  if (!t_.shape_set && !caps_.cursor_underline.empty()) {
    out_ += caps_.cursor_underline;
    t_.shape_set = true;
  }
}

// A cell as the painting has left it so far: what it wanted in the rows painted and before
// the cell being painted, what the terminal showed (after the scroll) elsewhere.
const TermCell& Painter::SoFar(int row, int col) const {
  const auto r = static_cast<std::size_t>(row);
  const bool painted =
      done_[r] || (at_ < rows_ && order_[static_cast<std::size_t>(at_)] == row && col < scan_col_);
  return (painted ? want_[r] : *before_.rows[r]).data()[static_cast<std::size_t>(col)];
}

// ---- cursor moves ----

// Re-sending the cells between col and target costs their glyphs, where they all stand in
// the current pen; -1 where they do not.
int Painter::ResendCost(int row, int col, int target) const {
  int cost = 0;
  for (int x = col; x < target; ++x) {
    const TermCell& c = SoFar(row, x);
    if (!(c.pen == t_.pen)) return -1;
    cost += cells_.Bytes(c.glyph).size;
  }
  return cost;
}

Move Painter::Cheapest(int from_row, int from_col, int row, int col) const {
  const int resend = ResendMayWin(caps_, from_col, col) ? ResendCost(row, from_col, col) : -1;
  return CheapestMove(caps_, from_row, from_col, row, col, resend);
}

int Painter::MoveCost(int from_row, int from_col, int row, int col) const {
  return Cheapest(from_row, from_col, row, col).cost;
}

void Painter::MoveTo(int row, int col) {
  // Where the entry does not say the cursor may move with an attribute on (msgr), it is off.
  if (!caps_.moves_with_attributes && t_.pen.flags != 0) SetPen(Pen{});
  const Move m = Cheapest(t_.row, t_.col, row, col);
  AppendMove(caps_, m, t_.row, t_.col, row, col, out_);
  if (m.h == Move::Horizontal::kResend) {
    for (int x = t_.col; x < col; ++x) PutGlyph(SoFar(row, x).glyph);
  }
  t_.row = row;
  t_.col = col;
}

// Moving to a row with the column left free: the current one when known and no dearer, else
// the first.
void Painter::MoveToRow(int row) {
  if (t_.col >= 0 && MoveCost(t_.row, t_.col, row, t_.col) <= MoveCost(t_.row, t_.col, row, 0)) {
    MoveTo(row, t_.col);
  } else {
    MoveTo(row, 0);
  }
}

// ---- pens and cells ----

void Painter::SetPen(const Pen& want) {
  AppendPenChange(t_.pen, want, caps_, out_);
  t_.pen = want;
}

void Painter::PutGlyph(Byte glyph) {
  const GlyphBytes& g = cells_.Bytes(glyph);
  out_.append(g.bytes.data(), g.size);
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
  t_.col = static_cast<int>(x);
  if (t_.col == size_.cols) AfterLastColumn();
  return static_cast<int>(x);
}

// Where a glyph in the terminal's last column leaves the cursor.
void Painter::AfterLastColumn() {
  switch (caps_.margin) {
    case Margin::kStays:
      t_.col = size_.cols - 1;
      break;
    case Margin::kWaits:
      // Terminals differ on where a waiting cursor moves: only absolute moves from here.
      t_.col = -1;
      break;
    case Margin::kWraps:
      // The entry says the cursor wraps at once, but many an emulator run under such an entry
      // (TERM=ansi in an xterm) waits instead: the place is known to neither.
    case Margin::kUnknown:
      t_.row = -1;
      t_.col = -1;
      break;
  }
}

// Erasing leaves blanks in the pen's colours without its flags where the terminal has bce,
// and in the default colours everywhere; only those blanks may be erased.
bool Painter::Erasable(const Pen& pen) const {
  return pen.flags == 0 && (caps_.bce || pen == Pen{});
}

// The next changed cell to be painted from (row, col) on, row being the one painted now;
// next_row and next_col stay as they are (the final cursor place) when none is left.
void Painter::NextChange(int row, int col, int& next_row, int& next_col) const {
  for (int k = at_; k < rows_; ++k) {
    const int y = order_[static_cast<std::size_t>(k)];
    const Span span = Writable(y);
    const Row& want = want_[static_cast<std::size_t>(y)];
    const Row& was = *before_.rows[static_cast<std::size_t>(y)];
    for (int x = std::max(y == row ? col : 0, span.first); x < span.end; ++x) {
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
  const int end_of_row = Writable(row).end;
  int end = col;   // one past the run of wanted blanks
  int last = col;  // the last changed cell in it
  while (end < kCols && Same(want[static_cast<std::size_t>(end)], w)) {
    if (end < end_of_row && !Same(was[static_cast<std::size_t>(end)], w)) last = end;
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
  if (WritingWins(run.count, run.write, caps_)) return col;
  run.el_fits = end == kCols && w.pen == Pen{};
  // The cursor stays where an erase leaves it: costed only where an erase is possible.
  run.move_after_erase = caps_.ech || (run.el_fits && !caps_.el.empty()) ? after(col) : 0;
  switch (ChooseErase(run, caps_)) {
    case Erase::kWrite:
      return col;
    case Erase::kEraseToEndOfLine:
      out_ += caps_.el;
      return kCols;
    case Erase::kEraseChars:
      caps_.ech.Append(out_, run.count);
      return last + 1;
  }
  return col;
}

}  // namespace terminal
