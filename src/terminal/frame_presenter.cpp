// Frame presenter: sends the terminal only what differs from the picture it shows.
//
// Every choice is made by cost in bytes (see cursor_moves, pens, erase_runs); a scroll is
// chosen by painting the frame with and without it and keeping the shortest.
//
// The work stays with what changed: only cells whose bytes differ from the last page are
// translated, row hashes find the rows that moved, and painting visits only rows that differ
// from what the terminal shows. A trial never copies the cells: it reads the shown rows through
// a table of where each row came from, and it stops as soon as it cannot win.
#include "terminal/frame_presenter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "terminal/scroll_finder.h"
#include "terminal/sequences.h"

namespace terminal {

namespace {

using console::Cell;
using console::Page;

// A frame of more bytes than this (a page change, a repaint) is wrapped in synchronized output,
// so the terminal never shows it half drawn; smaller ones (a highlight move, a one-line scroll)
// arrive whole anyway, and the 16 bytes would cost them a fifth or more.
constexpr std::size_t kLargeFrameBytes = 256;

// A floor under the bytes of painting `want` over `before`, counted up to `enough`: every
// changed cell that is not a blank is written, in one byte or more. A trial whose floor is no
// better than the best so far is not painted at all.
std::size_t LeastBytes(const Picture& want, const Before& before, std::size_t enough) {
  std::size_t n = 0;
  for (std::size_t y = 0; y < before.rows.size() && n < enough; ++y) {
    const Span changed = before.changed[y];
    const Row& wanted = want[y];
    const Row& was = *before.rows[y];
    for (auto x = static_cast<std::size_t>(changed.first);
         x < static_cast<std::size_t>(changed.end); ++x) {
      if (!Same(wanted[x], was[x]) && wanted[x].glyph != ' ') ++n;
    }
  }
  return n;
}

}  // namespace

FramePresenter::FramePresenter(TermCaps caps, bool monochrome)
    : caps_(caps), cells_(caps, monochrome), blank_hash_(Hash(BlankRow())) {
  // want_ starts as the page of blanks that page_cells_ starts as.
  const std::uint32_t blank = cells_.Translate(Cell{});
  for (Row& row : want_) {
    for (TermCell& c : row) SetBits(c, blank);
  }
  for (std::size_t y = 0; y < want_.size(); ++y) want_hash_[y] = Hash(want_[y]);
}

Pictures FramePresenter::Both() const {
  return {want_, want_hash_, shown_, shown_hash_, blank_hash_};
}

int FramePresenter::TakeRow(const Page& page, int y, Span& changed) {
  const auto at = static_cast<std::size_t>(y * kCols);
  const Cell* now = page.cells.data() + at;
  Cell* last = page_cells_.data() + at;
  Row& row = want_[static_cast<std::size_t>(y)];
  std::uint64_t hash = want_hash_[static_cast<std::size_t>(y)];
  int differ = 0;
  int first = kCols;
  int end = 0;
  // Eight cells compared at once: rows that change tend to keep most of their cells.
  constexpr std::size_t kChunk = 8;
  for (std::size_t x = 0; x < row.size(); x += kChunk) {
    if (std::memcmp(now + x, last + x, kChunk * sizeof(Cell)) == 0) continue;
    std::memcpy(last + x, now + x, kChunk * sizeof(Cell));
    for (std::size_t i = x; i < x + kChunk; ++i) {
      const std::uint32_t v = cells_.Translate(now[i]);
      const std::uint32_t old = Bits(row[i]);
      if (v == old) continue;
      hash += (std::uint64_t{v} - old) * kColumnKeys[i];
      SetBits(row[i], v);
      ++differ;
      first = std::min(first, static_cast<int>(i));
      end = static_cast<int>(i) + 1;
    }
  }
  changed = {first, end};
  want_hash_[static_cast<std::size_t>(y)] = hash;
  return differ;
}

void FramePresenter::Invalidate() {
  known_ = false;
  term_.cursor_visible = -1;
  term_.shape_set = false;
}

void FramePresenter::Frame(const Page& page, std::string& out) {
  // Rows whose bytes are those of the last page show what they showed; in the others the
  // changed cells are translated and compared with what the terminal shows.
  Before plain;
  int wrong_rows = 0;
  for (int y = 0; y < kRows; ++y) {
    const auto i = static_cast<std::size_t>(y);
    plain.rows[i] = &shown_[i];
    if (std::memcmp(&page.cells[i * kCols], &page_cells_[i * kCols], kCols * sizeof(Cell)) == 0) {
      continue;
    }
    wrong_rows += TakeRow(page, y, plain.changed[i]) != 0 ? 1 : 0;
  }
  const std::size_t start = out.size();
  const bool repaint = !known_;

  {
    Painter first(want_, cells_, caps_, term_, plain, out);
    // Hidden first, so that the cursor does not wander over the picture as it is drawn.
    if (!page.cursor_visible) first.HideCursor();
    if (!known_) {
      first.FullReset();
      for (Row& row : shown_) row = BlankRow();
      shown_hash_.fill(blank_hash_);
      wrong_rows = 0;
      for (std::size_t y = 0; y < want_.size(); ++y) {
        plain.changed[y] = Differ(want_[y], shown_[y]);
        wrong_rows += plain.changed[y].empty() ? 0 : 1;
      }
      known_ = true;
    }
  }

  const int final_row = page.cursor_visible ? std::min<int>(page.cursor_y, kRows - 1) : -1;
  const int final_col = page.cursor_visible ? std::min<int>(page.cursor_x, kCols - 1) : -1;
  const Pictures both = Both();
  Scrolls candidates{};
  const int count =
      caps_.scroll_region && wrong_rows > 0 ? FindScrolls(both, plain, candidates) : 0;
  if (count == 0) {
    Painter painter(want_, cells_, caps_, term_, plain, out);
    painter.PaintCells(final_row, final_col);
    painter.PlaceCursor(page);
  } else {
    // Way 0 paints without a scroll, way i with candidate i; the shortest wins, the earlier on
    // a tie. The scrolls go first, as they tend to be short and cut the others off early.
    int best = -1;
    std::size_t best_bytes = kNoLimit;
    std::size_t held = 0;  // the buffer with the best way's bytes
    TermState best_term;
    for (int k = 1; k <= count + 1; ++k) {
      const int i = k <= count ? k : 0;
      const Scroll& sc = candidates[static_cast<std::size_t>(i > 0 ? i - 1 : 0)];
      const Before before = i > 0 ? Scrolled(both, plain, sc) : plain;
      const std::size_t limit = best < 0 ? kNoLimit : i < best ? best_bytes + 1 : best_bytes;
      if (LeastBytes(want_, before, limit) >= limit) continue;
      std::string& bytes = trials_[1 - held];
      bytes.clear();
      TermState term = term_;
      Painter p(want_, cells_, caps_, term, before, bytes, limit);
      if (i > 0) p.ApplyScroll(sc);
      p.PaintCells(final_row, final_col);
      if (p.Over()) continue;
      p.PlaceCursor(page);
      if (p.Over()) continue;
      best = i;
      best_bytes = p.Bytes();
      best_term = term;
      held = 1 - held;
    }
    out += trials_[held];
    term_ = best_term;
  }

  // The terminal now shows the page.
  for (std::size_t y = 0; y < shown_.size(); ++y) {
    const Span c = plain.changed[y];
    if (c.empty()) continue;
    std::copy(want_[y].begin() + c.first, want_[y].begin() + c.end, shown_[y].begin() + c.first);
    shown_hash_[y] = want_hash_[y];
  }
  if (term_.shape_set) shape_changed_ = true;
  if (repaint || out.size() - start > kLargeFrameBytes) {
    out.insert(start, seq::kSyncBegin);
    out += seq::kSyncEnd;
  }
}

std::string FramePresenter::RestoreSequence() const {
  std::string out(seq::kSgrReset);
  // A frame cut off by a signal may have left a region set; the reset homes the cursor, so it
  // comes before anything that places it.
  if (caps_.scroll_region) out += seq::kScrollRegionReset;
  if (shape_changed_) out += seq::kCursorShapeDefault;
  out += seq::kCursorShow;
  return out;
}

}  // namespace terminal
