// Frame presenter: sends the terminal only what differs from the picture it shows.
//
// Every choice is made by cost in bytes (see cursor_moves, pens, erase_runs). A frame is
// painted as it stands and, where rows moved, once more after the scroll that leaves least to
// write; the shorter is sent.
//
// The work stays with what changed: only cells whose bytes differ from the last page are
// translated, and painting visits only rows that differ from what the terminal shows.
#include "terminal/output/frame_presenter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "terminal/output/pens.h"
#include "terminal/output/scroll_finder.h"
#include "terminal/output/sequences.h"

namespace terminal {

namespace {

using console::Cell;
using console::Page;

// A frame of more bytes than this (a page change, a repaint) is wrapped in synchronized output,
// so the terminal never shows it half drawn; smaller ones (a highlight move, a one-line scroll)
// arrive whole anyway, and the 16 bytes would cost them a fifth or more.
constexpr std::size_t kLargeFrameBytes = 256;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// A floor under the bytes of painting `want` over `before`: every changed cell that is not a
// blank is written, in one byte or more.
std::size_t LeastBytes(const Picture& want, const ShownRows& before) {
  std::size_t n = 0;
  for (std::size_t y = 0; y < before.rows.size(); ++y) {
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

FramePresenter::FramePresenter(TermCaps caps, bool monochrome, const LocaleCharset& charset)
    : caps_(std::move(caps)),
      cells_(caps_, monochrome, charset),
      cursor_marks_(WithoutColours(caps_, monochrome) && caps_.emphasis.empty()),
      blank_cell_(cells_.Translate(Cell{})) {
  // want_ starts as the page of blanks that page_cells_ starts as.
  for (Row& row : want_) {
    for (TermCell& c : row) SetBits(c, blank_cell_);
  }
  for (std::size_t y = 0; y < want_.size(); ++y) unscrolled_.rows[y] = &shown_[y];
}

Pictures FramePresenter::WantAndShown() const {
  return {want_, shown_};
}

int FramePresenter::TranslateRow(const Page& page, int y, Span& changed) {
  const auto at = static_cast<std::size_t>(y) * kCols;
  const Cell* now = page.cells.data() + at;
  Cell* last = page_cells_.data() + at;
  Row& row = want_[static_cast<std::size_t>(y)];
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
      SetBits(row[i], v);
      ++differ;
      first = std::min(first, static_cast<int>(i));
      end = static_cast<int>(i) + 1;
    }
  }
  changed = {first, end};
  int drawn = kCols;
  while (drawn > 0 && Bits(row[static_cast<std::size_t>(drawn - 1)]) == blank_cell_) --drawn;
  want_end_[static_cast<std::size_t>(y)] = drawn;
  return differ;
}

void FramePresenter::Resize(TermSize size) {
  if (size.rows == size_.rows && size.cols == size_.cols) return;
  size_ = size;
  Invalidate();
}

void FramePresenter::Invalidate() {
  known_ = false;
  term_.cursor_visible = -1;
  term_.shape_set = false;
}

void FramePresenter::SetPage(const Page& page) {
  // A picture taken and never painted is not on the terminal, and the next spans cannot tell.
  if (taken_) Invalidate();
  taken_ = true;
  cursor_ = {std::min<int>(page.cursor_y, kRows - 1), std::min<int>(page.cursor_x, kCols - 1),
             page.cursor_visible};
  if (cursor_marks_ && !cursor_.visible) MarkWithCursor(page);
  wrong_rows_ = 0;
  unscrolled_.changed.fill(Span{});
  if (std::memcmp(page.cells.data(), page_cells_.data(), sizeof page_cells_) == 0) return;
  // Rows whose bytes are those of the last page show what they showed; in the others the
  // changed cells are translated and compared with what the terminal shows.
  for (int y = 0; y < kRows; ++y) {
    const auto i = static_cast<std::size_t>(y);
    if (std::memcmp(&page.cells[i * kCols], &page_cells_[i * kCols], kCols * sizeof(Cell)) == 0) {
      continue;
    }
    wrong_rows_ += TranslateRow(page, y, unscrolled_.changed[i]) != 0 ? 1 : 0;
  }
  MeasureDrawn();
}

void FramePresenter::MarkWithCursor(const Page& page) {
  for (std::size_t i = 0; i < page.cells.size(); ++i) {
    if (StandsOut(page.cells[i].attr)) {
      cursor_ = {static_cast<int>(i / kCols), static_cast<int>(i % kCols), true};
      return;
    }
  }
}

void FramePresenter::MeasureDrawn() {
  drawn_ = {0, 0};
  for (int y = 0; y < kRows; ++y) {
    const int end = want_end_[static_cast<std::size_t>(y)];
    if (end == 0) continue;
    drawn_.rows = y + 1;
    drawn_.cols = std::max(drawn_.cols, end);
  }
}

TermSize FramePresenter::Extent() const {
  TermSize extent = drawn_;
  if (cursor_.visible) {
    extent.rows = std::max(extent.rows, cursor_.row + 1);
    extent.cols = std::max(extent.cols, cursor_.col + 1);
  }
  return extent;
}

void FramePresenter::Frame(const Page& page, std::string& out) {
  SetPage(page);
  Paint(out);
}

void FramePresenter::Paint(std::string& out) {
  taken_ = false;
  if (known_ && wrong_rows_ == 0 && cursor_ == shown_cursor_) return;
  const std::size_t start = out.size();
  const bool repaint = !known_;
  {
    Painter first(want_, cells_, caps_, size_, term_, unscrolled_, out);
    // Hidden first, so that the cursor does not wander over the picture as it is drawn.
    if (!cursor_.visible) first.HideCursor();
    if (!known_) {
      first.FullReset(shown_);
      wrong_rows_ = 0;
      for (std::size_t y = 0; y < want_.size(); ++y) {
        unscrolled_.changed[y] = Differ(want_[y], shown_[y]);
        wrong_rows_ += unscrolled_.changed[y].empty() ? 0 : 1;
      }
      known_ = true;
    }
  }
  // Where rows moved, painted after the scroll that looks best, and without it too unless
  // that cannot be shorter; the shorter is sent.
  ShownRows scrolled;
  Scroll scroll;
  if (wrong_rows_ == 0 || !ChooseScroll(scrolled, scroll)) {
    PaintOver(unscrolled_, nullptr, term_, out);
  } else {
    const TermState before_painting = term_;
    const std::size_t painted_from = out.size();
    PaintOver(scrolled, &scroll, term_, out);
    const std::size_t with_scroll = out.size() - painted_from;
    if (LeastBytes(want_, unscrolled_) < with_scroll) {
      std::string& bytes = unscrolled_bytes_;
      bytes.clear();
      TermState term = before_painting;
      PaintOver(unscrolled_, nullptr, term, bytes);
      if (bytes.size() < with_scroll) {
        out.resize(painted_from);
        out += bytes;
        term_ = term;
      }
    }
  }

  // The terminal now shows the page.
  for (std::size_t y = 0; y < shown_.size(); ++y) {
    const Span c = unscrolled_.changed[y];
    if (c.empty()) continue;
    std::copy(want_[y].begin() + c.first, want_[y].begin() + c.end, shown_[y].begin() + c.first);
    unscrolled_.changed[y] = {};
  }
  ForgetUnwritableCorner();
  wrong_rows_ = 0;
  shown_cursor_ = cursor_;
  if (term_.shape_set) shape_changed_ = true;
  if (synchronized_ && (repaint || out.size() - start > kLargeFrameBytes)) {
    out.insert(start, seq::kSyncBegin);
    out += seq::kSyncEnd;
  }
}

// The changed cells painted over `before`, after `scroll` where there is one, and the cursor
// placed.
void FramePresenter::PaintOver(const ShownRows& before, const Scroll* scroll, TermState& term,
                               std::string& out) const {
  const int final_row = cursor_.visible ? cursor_.row : -1;
  const int final_col = cursor_.visible ? cursor_.col : -1;
  Painter painter(want_, cells_, caps_, size_, term, before, out);
  if (scroll != nullptr) painter.ApplyScroll(*scroll);
  painter.PaintCells(final_row, final_col);
  painter.PlaceCursor(final_row, final_col);
}

// The bottom-right cell of a terminal that may wrap at once is never written, so what it shows
// is not known: a scroll that moves it up then has it painted in its new place.
void FramePresenter::ForgetUnwritableCorner() {
  const TermSize size = PaintedSize(size_);
  if (!UnwritableCorner(caps_, size)) return;
  const auto y = static_cast<std::size_t>(size.rows - 1);
  const auto x = static_cast<std::size_t>(size.cols - 1);
  shown_[y][x].glyph = 0;  // never wanted, see UnknownRow
}

// Of the scrolls the terminal can make, the one whose own bytes and the cells it leaves to
// write come to least.
bool FramePresenter::ChooseScroll(ShownRows& before, Scroll& chosen) const {
  const Pictures both = WantAndShown();
  Scrolls candidates{};
  const int found = FindScrolls(both, unscrolled_, candidates);
  std::size_t best = kNone;
  bool any = false;
  std::string bytes;
  for (int i = 0; i < found; ++i) {
    const Scroll& sc = candidates[static_cast<std::size_t>(i)];
    if (!CanScroll(caps_, size_, sc)) continue;
    const ShownRows after = Scrolled(both, unscrolled_, sc);
    bytes.clear();
    TermState term = term_;
    Painter(want_, cells_, caps_, size_, term, after, bytes).ApplyScroll(sc);
    const std::size_t cost = bytes.size() + LeastBytes(want_, after);
    if (cost < best) {
      best = cost;
      before = after;
      chosen = sc;
      any = true;
    }
  }
  return any;
}

void FramePresenter::AppendPutBack(std::string_view cursor_move, std::string& out) const {
  if (caps_.csr) AppendScrollRegionReset(caps_, size_.rows > 0 ? size_.rows : kRows, out);
  out += cursor_move;
  if (caps_.sgr0.empty()) {
    AppendPenReset(caps_, out);
  } else {
    out += caps_.sgr0;
  }
  if (shape_changed_) out += caps_.cursor_default;
  out += caps_.cursor_show;
}

}  // namespace terminal
