// Frame presenter: sends the terminal only what differs from the picture it shows.
//
// Every choice is made by cost in bytes: the cursor move (absolute, per axis, relative, single
// bytes, or re-sending the cells in between), the colour change (by difference or from a
// reset), erasing a run of blanks or writing it, and scrolling rows that moved by whole lines.
// A scroll is chosen by painting the frame with and without it on copies of the cache and
// keeping the shorter result.
#include "console/presenter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "console/cp437.h"
#include "console/sequences.h"

namespace console {

namespace {

constexpr int kCols = Page::kColumns;
constexpr int kRows = Page::kRows;
constexpr int kCells = kCols * kRows;
// More changed cells than this, or a repaint of everything, is worth synchronized output.
constexpr int kLargeFrame = kCells / 3;
// The most scroll candidates tried per frame, the ones that put most rows right.
constexpr int kMaxCandidates = 4;

// PC colour number -> ANSI colour index (the PC has blue at 1 and red at 4, ANSI the reverse).
constexpr std::array<Byte, 16> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr Byte kPlainAttr = 7;

int Digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}
// CSI n <final> with n = 1 left out.
int CsiCost(int n) {
  return n == 1 ? 3 : 3 + Digits(n);
}
int CupCost(int row, int col) {
  int cost = 3;
  if (row != 0 || col != 0) cost += Digits(row + 1);
  if (col != 0) cost += 1 + Digits(col + 1);
  return cost;
}

// The bytes of a cached glyph: the UTF-8 of a code page byte, or an ASCII stand-in, whose
// UTF-8 is the character itself.
std::string_view GlyphBytes(Byte glyph) {
  return Cp437Utf8(glyph);
}

// SGR parameters collected into a small fixed buffer: no allocation per colour change.
class SgrParams {
 public:
  void Add(int n) {
    if (size_ != 0) buf_[size_++] = ';';
    if (n >= 10) buf_[size_++] = static_cast<char>('0' + n / 10);
    buf_[size_++] = static_cast<char>('0' + n % 10);
  }
  std::size_t Cost() const { return seq::kCsi.size() + size_ + 1; }
  void AppendTo(std::string& out) const {
    out += seq::kCsi;
    out.append(buf_.data(), size_);
    out += seq::kSgr;
  }

 private:
  std::array<char, 40> buf_{};
  std::size_t size_ = 0;
};

// Row hashes make finding rows that moved cheap; equal hashes are confirmed cell by cell.
template <typename Cells>
std::uint64_t RowHash(const Cells& cells, int row) {
  std::uint64_t h = 1469598103934665603ULL;
  for (int x = 0; x < kCols; ++x) {
    const auto& c = cells[static_cast<std::size_t>(row * kCols + x)];
    const std::uint32_t v =
        static_cast<std::uint32_t>(c.glyph) | static_cast<std::uint32_t>(c.pen.fg) << 8 |
        static_cast<std::uint32_t>(c.pen.bg) << 16 | static_cast<std::uint32_t>(c.pen.flags) << 24;
    h = (h ^ v) * 1099511628211ULL;
  }
  return h;
}

}  // namespace

// ---- Painting: one frame's bytes, and what the terminal shows afterwards ----

class Presenter::Painter {
 public:
  // A block of rows moved by `shift` lines (> 0: up) inside the region top..bottom.
  struct Scroll {
    int top = 0;
    int bottom = 0;
    int shift = 0;
  };

  Painter(const TermCaps& caps, State& state, std::string& out)
      : caps_(caps), s_(state), out_(out) {}

  // Rows of `want` that equal rows of `shown` moved by whole lines: for each shift, every run
  // of them that puts a wrong row right is a candidate; the ones that put most rows right are
  // kept. Returns how many were found.
  static int FindScrolls(const Picture& shown, const Picture& want,
                         std::array<Scroll, kMaxCandidates>& candidates) {
    std::array<std::uint64_t, kRows> shown_hash{};
    std::array<std::uint64_t, kRows> want_hash{};
    for (int r = 0; r < kRows; ++r) {
      shown_hash[static_cast<std::size_t>(r)] = RowHash(shown, r);
      want_hash[static_cast<std::size_t>(r)] = RowHash(want, r);
    }
    const auto row_equal = [&](int wr, int sr) {
      return want_hash[static_cast<std::size_t>(wr)] == shown_hash[static_cast<std::size_t>(sr)] &&
             std::equal(want.begin() + wr * kCols, want.begin() + (wr + 1) * kCols,
                        shown.begin() + sr * kCols);
    };
    std::array<bool, kRows> wrong{};
    for (int r = 0; r < kRows; ++r) wrong[static_cast<std::size_t>(r)] = !row_equal(r, r);

    std::array<int, kMaxCandidates> gains{};
    int count = 0;
    const auto keep = [&](const Scroll& sc, int gain) {
      int slot = count < kMaxCandidates ? count++ : -1;
      if (slot < 0) {
        const auto weakest = std::min_element(gains.begin(), gains.end());
        if (*weakest >= gain) return;
        slot = static_cast<int>(weakest - gains.begin());
      }
      candidates[static_cast<std::size_t>(slot)] = sc;
      gains[static_cast<std::size_t>(slot)] = gain;
    };
    // Only shifts under which some wrong row finds its picture are worth a look.
    std::array<bool, 2 * kRows> tried{};
    for (int wr = 0; wr < kRows; ++wr) {
      if (!wrong[static_cast<std::size_t>(wr)]) continue;
      for (int sr = 0; sr < kRows; ++sr) {
        const int d = sr - wr;
        if (d == 0 || tried[static_cast<std::size_t>(d + kRows)] || !row_equal(wr, sr)) continue;
        tried[static_cast<std::size_t>(d + kRows)] = true;
        const int hi = std::min(kRows - 1, kRows - 1 - d);
        for (int r = std::max(0, -d); r <= hi;) {
          if (!row_equal(r, r + d)) {
            ++r;
            continue;
          }
          int first = -1;
          int last = -1;
          int gain = 0;
          for (; r <= hi && row_equal(r, r + d); ++r) {
            if (!wrong[static_cast<std::size_t>(r)]) continue;
            if (first < 0) first = r;
            last = r;
            ++gain;
          }
          if (gain == 0) continue;
          keep(d > 0 ? Scroll{first, last + d, d} : Scroll{first + d, last, d}, gain);
        }
      }
    }
    return count;
  }

  // Erasing in the default colours also clears whatever a larger terminal has beyond the page.
  void FullReset() {
    out_ += seq::kSgrReset;
    out_ += seq::kHome;
    out_ += seq::kEraseDisplay;
    s_.cells.fill(TermCell{});
    s_.pen = Pen{};
    s_.row = 0;
    s_.col = 0;
    s_.known = true;
  }

  void HideCursor() {
    if (s_.cursor_visible == 0) return;
    out_ += seq::kCursorHide;
    s_.cursor_visible = 0;
  }

  // The terminal may be larger than the page, and everything outside the page is blank in
  // the default colours (the full repaint erased it, and nothing is ever drawn there). So rows
  // scroll in the default colours, and never out of the page's rows 0..24 or into them from
  // above: only DL, which pulls blanks up from below, works without a region.
  void ApplyScroll(const Scroll& sc) {
    SetPen(Pen{});
    const int n = std::abs(sc.shift);
    const bool region = !(sc.shift > 0 && sc.bottom == kRows - 1);
    if (region) {
      seq::AppendScrollRegion(out_, sc.top, sc.bottom);
      s_.row = 0;
      s_.col = 0;
    }
    if (sc.shift > 0) {
      // Deleting at the top, or feeding lines on the region's bottom margin.
      const int dl = CheapestRowMoveCost(sc.top) + CsiCost(n);
      const int lf = region ? CheapestRowMoveCost(sc.bottom) + n : std::numeric_limits<int>::max();
      if (lf < dl) {
        MoveToRow(sc.bottom);
        out_.append(static_cast<std::size_t>(n), seq::kLf);
      } else {
        MoveToRow(sc.top);
        seq::AppendCsiNumber(out_, n, seq::kDeleteLines);
        s_.col = -1;  // terminals differ on where DL leaves the column
      }
    } else {
      // Inserting at the top, or reverse feeding on the region's top margin.
      MoveToRow(sc.top);
      if (2 * n < CsiCost(n)) {
        for (int i = 0; i < n; ++i) out_ += seq::kReverseIndex;
      } else {
        seq::AppendCsiNumber(out_, n, seq::kInsertLines);
        s_.col = -1;
      }
    }
    if (region) {
      out_ += seq::kScrollRegionReset;
      s_.row = 0;
      s_.col = 0;
    }
    auto at = [this](int row) { return s_.cells.begin() + row * kCols; };
    if (sc.shift > 0) {
      std::copy(at(sc.top + n), at(sc.bottom + 1), at(sc.top));
      std::fill(at(sc.bottom + 1 - n), at(sc.bottom + 1), TermCell{});
    } else {
      std::copy_backward(at(sc.top), at(sc.bottom + 1 - n), at(sc.bottom + 1));
      std::fill(at(sc.top), at(sc.top + n), TermCell{});
    }
  }

  void PaintCells(const Picture& want, int final_row, int final_col) {
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        const TermCell& w = want[Index(row, col)];
        if (s_.cells[Index(row, col)] == w) continue;
        MoveTo(row, col);
        SetPen(w.pen);
        if (Erasable(w.pen) && w.glyph == ' ') {
          const int next = EraseRun(want, row, col, final_row, final_col);
          if (next > col) {
            col = next - 1;
            continue;
          }
        }
        Put(row, col, w);
      }
    }
  }

  void PlaceCursor(const Page& page) {
    if (!page.cursor_visible) {
      HideCursor();
      return;
    }
    MoveTo(std::min<int>(page.cursor_y, kRows - 1), std::min<int>(page.cursor_x, kCols - 1));
    if (caps_.cursor_shape && !s_.shape_set) {
      out_ += seq::kCursorUnderline;
      s_.shape_set = true;
    }
    if (s_.cursor_visible != 1) {
      out_ += seq::kCursorShow;
      s_.cursor_visible = 1;
    }
  }

 private:
  static std::size_t Index(int row, int col) { return static_cast<std::size_t>(row * kCols + col); }

  // ---- cursor moves ----

  enum class Vertical { kNone, kLf, kDown, kUp, kReverseIndex, kAbsolute };
  enum class Horizontal { kNone, kCr, kAbsolute, kForward, kBack, kBs, kResend };
  struct Move {
    int cost = 0;
    bool cup = false;
    Vertical v = Vertical::kNone;
    Horizontal h = Horizontal::kNone;
  };

  // Re-sending the cells between col and target costs their glyphs, where they all stand in
  // the current pen; -1 where they do not.
  int ResendCost(int row, int col, int target) const {
    int cost = 0;
    for (int x = col; x < target; ++x) {
      const TermCell& c = s_.cells[Index(row, x)];
      if (!(c.pen == s_.pen)) return -1;
      cost += static_cast<int>(GlyphBytes(c.glyph).size());
    }
    return cost;
  }

  // The cheapest way from (from_row, from_col) to (row, col); from_col -1 is an unknown column.
  Move Cheapest(int from_row, int from_col, int row, int col) const {
    if (from_row == row && from_col == col) return {};
    Move best{CupCost(row, col), true};
    const int dr = row - from_row;
    std::array<std::pair<int, Vertical>, 3> verticals{};
    std::size_t nv = 0;
    if (dr == 0) {
      verticals[nv++] = {0, Vertical::kNone};
    } else {
      verticals[nv++] = {CsiCost(row + 1), Vertical::kAbsolute};
      if (dr > 0) {
        verticals[nv++] = {dr <= CsiCost(dr) ? dr : CsiCost(dr),
                           dr <= CsiCost(dr) ? Vertical::kLf : Vertical::kDown};
      } else {
        verticals[nv++] = {-2 * dr <= CsiCost(-dr) ? -2 * dr : CsiCost(-dr),
                           -2 * dr <= CsiCost(-dr) ? Vertical::kReverseIndex : Vertical::kUp};
      }
    }
    std::array<std::pair<int, Horizontal>, 4> horizontals{};
    std::size_t nh = 0;
    if (from_col == col) {
      horizontals[nh++] = {0, Horizontal::kNone};
    } else {
      horizontals[nh++] = col == 0 ? std::pair{1, Horizontal::kCr}
                                   : std::pair{CsiCost(col + 1), Horizontal::kAbsolute};
      if (from_col > col) {
        const int n = from_col - col;
        horizontals[nh++] = n <= CsiCost(n) ? std::pair{n, Horizontal::kBs}
                                            : std::pair{CsiCost(n), Horizontal::kBack};
      } else if (from_col >= 0) {
        const int n = col - from_col;
        horizontals[nh++] = {CsiCost(n), Horizontal::kForward};
        // Re-sending can only win over a few cells; CUF costs at most five bytes here.
        if (n < CsiCost(n)) {
          const int resend = ResendCost(row, from_col, col);
          if (resend >= 0) horizontals[nh++] = {resend, Horizontal::kResend};
        }
      }
    }
    for (std::size_t i = 0; i < nv; ++i) {
      for (std::size_t j = 0; j < nh; ++j) {
        const int cost = verticals[i].first + horizontals[j].first;
        if (cost < best.cost) best = {cost, false, verticals[i].second, horizontals[j].second};
      }
    }
    return best;
  }

  int MoveCost(int from_row, int from_col, int row, int col) const {
    return Cheapest(from_row, from_col, row, col).cost;
  }

  void MoveTo(int row, int col) {
    const Move m = Cheapest(s_.row, s_.col, row, col);
    if (m.cup) {
      seq::AppendCursorTo(out_, row, col);
    } else {
      const int dr = row - s_.row;
      switch (m.v) {
        case Vertical::kNone:
          break;
        case Vertical::kLf:
          out_.append(static_cast<std::size_t>(dr), seq::kLf);
          break;
        case Vertical::kDown:
          seq::AppendCsiNumber(out_, dr, seq::kCursorDown);
          break;
        case Vertical::kUp:
          seq::AppendCsiNumber(out_, -dr, seq::kCursorUp);
          break;
        case Vertical::kReverseIndex:
          for (int i = 0; i < -dr; ++i) out_ += seq::kReverseIndex;
          break;
        case Vertical::kAbsolute:
          seq::AppendCsiNumber(out_, row + 1, seq::kRowAbsolute);
          break;
      }
      switch (m.h) {
        case Horizontal::kNone:
          break;
        case Horizontal::kCr:
          out_ += seq::kCr;
          break;
        case Horizontal::kAbsolute:
          seq::AppendCsiNumber(out_, col + 1, seq::kColumnAbsolute);
          break;
        case Horizontal::kForward:
          seq::AppendCsiNumber(out_, col - s_.col, seq::kCursorForward);
          break;
        case Horizontal::kBack:
          seq::AppendCsiNumber(out_, s_.col - col, seq::kCursorBack);
          break;
        case Horizontal::kBs:
          out_.append(static_cast<std::size_t>(s_.col - col), seq::kBs);
          break;
        case Horizontal::kResend:
          for (int x = s_.col; x < col; ++x) out_ += GlyphBytes(s_.cells[Index(row, x)].glyph);
          break;
      }
    }
    s_.row = row;
    s_.col = col;
  }

  // Moving to a row with the column left free: the current one when known, else the first.
  int CheapestRowMoveCost(int row) const {
    const int here =
        s_.col >= 0 ? MoveCost(s_.row, s_.col, row, s_.col) : std::numeric_limits<int>::max();
    return std::min(here, MoveCost(s_.row, s_.col, row, 0));
  }
  void MoveToRow(int row) {
    if (s_.col >= 0 && MoveCost(s_.row, s_.col, row, s_.col) <= MoveCost(s_.row, s_.col, row, 0)) {
      MoveTo(row, s_.col);
    } else {
      MoveTo(row, 0);
    }
  }

  // ---- colours ----

  static void AddColours(SgrParams& p, const Pen& pen, bool fg, bool bg) {
    if (fg) p.Add(pen.fg == Pen::kDefault ? 39 : pen.fg < 8 ? 30 + pen.fg : 90 + pen.fg - 8);
    if (bg) p.Add(pen.bg == Pen::kDefault ? 49 : 40 + pen.bg);
  }

  void SetPen(const Pen& want) {
    if (s_.pen == want) return;
    constexpr std::array<std::pair<Byte, int>, 4> kOn = {
        {{Pen::kBold, 1}, {Pen::kUnderline, 4}, {Pen::kBlink, 5}, {Pen::kReverse, 7}}};
    constexpr std::array<std::pair<Byte, int>, 4> kOff = {
        {{Pen::kBold, 22}, {Pen::kUnderline, 24}, {Pen::kBlink, 25}, {Pen::kReverse, 27}}};
    // From a reset: 0, then whatever differs from the defaults.
    SgrParams reset;
    if (!(want == Pen{})) reset.Add(0);
    for (const auto& [flag, code] : kOn) {
      if ((want.flags & flag) != 0) reset.Add(code);
    }
    AddColours(reset, want, want.fg != Pen::kDefault, want.bg != Pen::kDefault);
    // By difference.
    SgrParams delta;
    for (std::size_t i = 0; i < kOn.size(); ++i) {
      const Byte flag = kOn[i].first;
      if ((want.flags & flag) == (s_.pen.flags & flag)) continue;
      delta.Add((want.flags & flag) != 0 ? kOn[i].second : kOff[i].second);
    }
    AddColours(delta, want, want.fg != s_.pen.fg, want.bg != s_.pen.bg);
    (delta.Cost() < reset.Cost() ? delta : reset).AppendTo(out_);
    s_.pen = want;
  }

  // ---- cells ----

  void Put(int row, int col, const TermCell& c) {
    out_ += GlyphBytes(c.glyph);
    s_.cells[Index(row, col)] = c;
    // After the last column the cursor waits for a wrap that terminals handle differently.
    s_.col = col + 1 < kCols ? col + 1 : -1;
  }

  // Erasing leaves blanks in the pen's colours without its flags where the terminal has bce,
  // and in the default colours everywhere; only those blanks may be erased.
  bool Erasable(const Pen& pen) const { return pen.flags == 0 && (caps_.bce || pen == Pen{}); }

  // The first changed cell from index `from` on; next_row and next_col stay as they are (the
  // final cursor place) when none is left.
  void NextChange(const Picture& want, std::size_t from, int& next_row, int& next_col) const {
    for (std::size_t i = from; i < static_cast<std::size_t>(kCells); ++i) {
      if (!(s_.cells[i] == want[i])) {
        next_row = static_cast<int>(i) / kCols;
        next_col = static_cast<int>(i) % kCols;
        return;
      }
    }
  }

  // At a changed blank with the pen set: erases the run of equal blanks from (row, col) when
  // that is cheaper than writing them, and returns the column after the last cell it settled
  // (col when writing was cheaper).
  int EraseRun(const Picture& want, int row, int col, int final_row, int final_col) {
    const TermCell& w = want[Index(row, col)];
    int end = col;   // one past the run of wanted blanks
    int last = col;  // the last changed cell in it
    while (end < kCols && want[Index(row, end)] == w) {
      if (!(s_.cells[Index(row, end)] == w)) last = end;
      ++end;
    }
    int next_row = final_row;
    int next_col = final_col;
    NextChange(want, Index(row, last) + 1, next_row, next_col);
    const auto after = [&](int from_col) {
      return next_row < 0 ? 0 : MoveCost(row, from_col, next_row, next_col);
    };
    const int count = last - col + 1;
    const int write = count + after(last + 1 < kCols ? last + 1 : -1);
    const int ech = caps_.ech ? CsiCost(count) + after(col) : write + 1;
    // EL reaches past the page on a wider terminal, where only the default blank belongs.
    const int el = end == kCols && w.pen == Pen{}
                       ? static_cast<int>(seq::kEraseToEndOfLine.size()) + after(col)
                       : write + 1;
    if (write <= ech && write <= el) return col;
    if (el <= ech) {
      out_ += seq::kEraseToEndOfLine;
      last = kCols - 1;
    } else {
      seq::AppendCsiNumber(out_, count, seq::kEraseChars);
    }
    std::fill(s_.cells.begin() + static_cast<std::ptrdiff_t>(Index(row, col)),
              s_.cells.begin() + static_cast<std::ptrdiff_t>(Index(row, last)) + 1, w);
    return last + 1;
  }

  const TermCaps& caps_;
  State& s_;
  std::string& out_;
};

// ---- Presenter ----

Presenter::Presenter(TermCaps caps, bool monochrome) : caps_(caps), monochrome_(monochrome) {
  for (int a = 0; a < 256; ++a) {
    const int fg = a & 15;
    const int bg = (a >> 4) & 7;
    Pen pen;
    if ((a & 0x80) != 0) pen.flags |= Pen::kBlink;
    if (monochrome_) {
      // Mode 7: the colour bits pick underline, reverse video or nothing; the intensity bit
      // is bold; black on black shows nothing at all.
      const int ink = fg & 7;
      if (ink == 0 && bg == 0) hidden_[static_cast<std::size_t>(a)] = true;
      if (ink == 1 && bg == 0) pen.flags |= Pen::kUnderline;
      if (ink == 0 && bg == 7) pen.flags |= Pen::kReverse;
      if ((fg & 8) != 0) pen.flags |= Pen::kBold;
    } else if ((a & 0x7F) != kPlainAttr) {
      // The start-up colour stays in the terminal's own colours; every other one is explicit.
      pen.fg = kAnsi[static_cast<std::size_t>(fg)];
      pen.bg = kAnsi[static_cast<std::size_t>(bg)];
      if (caps_.colors < 16 && pen.fg >= 8) {
        pen.fg = static_cast<Byte>(pen.fg - 8);
        pen.flags |= Pen::kBold;
      }
    }
    pens_[static_cast<std::size_t>(a)] = pen;
  }
  for (int b = 0; b < 256; ++b) {
    const auto ch = static_cast<Byte>(b);
    glyphs_[static_cast<std::size_t>(b)] =
        caps_.utf8 ? (b == 0 ? Byte{' '} : ch) : static_cast<Byte>(Cp437Ascii(ch));
  }
}

void Presenter::Invalidate() {
  shown_.known = false;
  shown_.cursor_visible = -1;
  shown_.shape_set = false;
}

void Presenter::Frame(const Page& page, std::string& out) {
  Picture want;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const Cell& c = page.cells[i];
    want[i] = hidden_[c.attr] ? TermCell{} : TermCell{glyphs_[c.ch], pens_[c.attr]};
  }
  const int final_row = page.cursor_visible ? std::min<int>(page.cursor_y, kRows - 1) : -1;
  const int final_col = page.cursor_visible ? std::min<int>(page.cursor_x, kCols - 1) : -1;

  int changed = 0;
  for (std::size_t i = 0; i < want.size(); ++i) changed += shown_.cells[i] == want[i] ? 0 : 1;
  const bool large = !shown_.known || changed > kLargeFrame;
  if (large) out += seq::kSyncBegin;

  Painter painter(caps_, shown_, out);
  // Hidden first, so that the cursor does not wander over the picture as it is drawn.
  if (!page.cursor_visible) painter.HideCursor();
  if (!shown_.known) painter.FullReset();

  std::array<Painter::Scroll, kMaxCandidates> candidates{};
  const int count =
      caps_.scroll_region && changed > 0 ? Painter::FindScrolls(shown_.cells, want, candidates) : 0;
  if (count == 0) {
    painter.PaintCells(want, final_row, final_col);
    painter.PlaceCursor(page);
  } else {
    // Paint on copies with each candidate and without any, and keep the cheapest.
    State best_state = shown_;
    std::string best;
    Painter(caps_, best_state, best).PaintCells(want, final_row, final_col);
    Painter(caps_, best_state, best).PlaceCursor(page);
    for (int i = 0; i < count; ++i) {
      State trial_state = shown_;
      std::string trial;
      Painter p(caps_, trial_state, trial);
      p.ApplyScroll(candidates[static_cast<std::size_t>(i)]);
      p.PaintCells(want, final_row, final_col);
      p.PlaceCursor(page);
      if (trial.size() < best.size()) {
        best.swap(trial);
        best_state = trial_state;
      }
    }
    out += best;
    shown_ = best_state;
  }
  if (shown_.shape_set) shape_changed_ = true;
  if (large) out += seq::kSyncEnd;
}

std::string Presenter::RestoreSequence() const {
  std::string out(seq::kSgrReset);
  if (shape_changed_) out += seq::kCursorShapeDefault;
  out += seq::kCursorShow;
  return out;
}

}  // namespace console
