// Frame presenter: sends the terminal only what differs from the picture it shows.
//
// Every choice is made by cost in bytes: the cursor move (absolute, per axis, relative, single
// bytes, or re-sending the cells in between), the colour change (by difference or from a
// reset), erasing a run of blanks or writing it, and scrolling rows that moved by whole lines.
// A scroll is chosen by painting the frame with and without it and keeping the shortest.
//
// The work stays with what changed: only cells whose bytes differ from the last page are
// translated, row hashes find the rows that moved, and painting visits only rows that differ
// from what the terminal shows. A trial never copies the cells: it reads the shown rows through
// a table of where each row came from, and it stops as soon as it cannot win.
#include "terminal/frame_presenter.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "terminal/glyphs_cp437.h"
#include "terminal/sequences.h"

namespace terminal {

namespace {

constexpr int kCols = Page::kColumns;
constexpr int kRows = Page::kRows;
constexpr int kCells = kCols * kRows;
// A frame of more bytes than this (a page change, a repaint) is wrapped in synchronized output,
// so the terminal never shows it half drawn; smaller ones (a highlight move, a one-line scroll)
// arrive whole anyway, and the 16 bytes would cost them a fifth or more.
constexpr std::size_t kLargeFrameBytes = 256;
// The most scroll candidates tried per frame, the ones that put most rows right.
constexpr int kMaxCandidates = 4;
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
constexpr int kNoMove = std::numeric_limits<int>::max();  // a cursor move that cannot be made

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

}  // namespace

// ---- Painting: the bytes of one way of painting a frame ----

class FramePresenter::Painter {
 public:
  // A block of rows moved by `shift` lines (> 0: up) inside the region top..bottom.
  struct Scroll {
    int top = 0;
    int bottom = 0;
    int shift = 0;
  };
  using Candidates = std::array<Scroll, kMaxCandidates>;

  // A cell as one word, and back (copied, as compilers then move it in one instruction).
  static std::uint32_t Bits(const TermCell& c) {
    std::uint32_t v = 0;
    std::memcpy(&v, &c, sizeof v);
    return v;
  }
  static void SetBits(TermCell& c, std::uint32_t v) {
    std::memcpy(static_cast<void*>(&c), &v, sizeof v);
  }
  static bool Same(const TermCell& a, const TermCell& b) { return Bits(a) == Bits(b); }
  // The parts of a cell's word.
  static constexpr std::uint32_t kGlyphBits =
      std::bit_cast<std::uint32_t>(TermCell{0xFF, {0, 0, 0}});
  static constexpr std::uint32_t kPenBits = ~kGlyphBits;
  static constexpr std::uint32_t kSpaceBits =
      std::bit_cast<std::uint32_t>(TermCell{' ', {0, 0, 0}});
  static bool Equal(const Row& a, const Row& b) {
    return std::memcmp(a.data(), b.data(), sizeof(Row)) == 0;
  }
  static const Row& BlankRow() {
    static constexpr Row kBlank{};
    return kBlank;
  }
  // Row hashes make finding rows that moved cheap; equal hashes are confirmed by comparing.
  // A row's hash is the sum of its cells times a constant per column, so changing a cell
  // changes it by a difference.
  static constexpr std::array<std::uint64_t, kCols> kColumnKeys = [] {
    std::array<std::uint64_t, kCols> keys{};
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;  // splitmix64
    for (std::uint64_t& key : keys) {
      std::uint64_t z = state += 0x9E3779B97F4A7C15ULL;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      key = z ^ (z >> 31);
    }
    return keys;
  }();
  static std::uint64_t Hash(const Row& row) {
    std::uint64_t h = 0;
    for (std::size_t x = 0; x < row.size(); ++x) h += Bits(row[x]) * kColumnKeys[x];
    return h;
  }
  // The columns where two rows differ.
  static Span Differ(const Row& a, const Row& b) {
    int first = 0;
    while (first < kCols &&
           Same(a[static_cast<std::size_t>(first)], b[static_cast<std::size_t>(first)]))
      ++first;
    if (first == kCols) return {};
    int end = kCols;
    while (Same(a[static_cast<std::size_t>(end - 1)], b[static_cast<std::size_t>(end - 1)])) --end;
    return {first, end};
  }

  // Appends to `out`; once `limit` bytes are written, a painting gives up (Over()).
  Painter(const FramePresenter& p, Term& term, const Before& before, std::string& out,
          std::size_t limit)
      : p_(p), t_(term), before_(before), out_(out), start_(out.size()), limit_(limit) {}

  std::size_t Bytes() const { return out_.size() - start_; }
  bool Over() const { return Bytes() >= limit_; }

  // The rows of a picture by their hashes: for each hash, the rows that have it, as bits.
  class RowsByHash {
   public:
    explicit RowsByHash(const std::array<std::uint64_t, kRows>& hashes) {
      for (std::size_t r = 0; r < hashes.size(); ++r) {
        std::size_t i = Slot(hashes[r]);
        while (rows_[i] != 0 && keys_[i] != hashes[r]) i = (i + 1) % kSlots;
        keys_[i] = hashes[r];
        rows_[i] |= 1U << r;
      }
    }
    std::uint32_t Find(std::uint64_t hash) const {
      for (std::size_t i = Slot(hash); rows_[i] != 0; i = (i + 1) % kSlots) {
        if (keys_[i] == hash) return rows_[i];
      }
      return 0;
    }

   private:
    static constexpr std::size_t kSlots = 64;  // more than twice the rows: short probes
    static std::size_t Slot(std::uint64_t hash) { return static_cast<std::size_t>(hash >> 58); }
    std::array<std::uint64_t, kSlots> keys_{};
    std::array<std::uint32_t, kSlots> rows_{};  // 0: a free slot
  };

  // Rows of want_ that equal shown rows moved by whole lines: for each shift, every run of
  // them that puts a wrong row right is a candidate; the ones that put most rows right are
  // kept. Returns how many were found.
  static int FindScrolls(const FramePresenter& p, const Before& plain, Candidates& candidates) {
    const auto wrong = [&](int r) { return !plain.changed[static_cast<std::size_t>(r)].empty(); };
    const auto row_equal = [&](int wr, int sr) {
      const auto w = static_cast<std::size_t>(wr);
      const auto s = static_cast<std::size_t>(sr);
      return p.want_hash_[w] == p.shown_hash_[s] && Equal(p.want_[w], p.shown_[s]);
    };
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
    const RowsByHash shown(p.shown_hash_);
    // Only shifts under which some wrong row finds its picture are worth a look.
    std::array<bool, 2 * kRows> tried{};
    for (int wr = 0; wr < kRows; ++wr) {
      if (!wrong(wr)) continue;
      for (std::uint32_t same = shown.Find(p.want_hash_[static_cast<std::size_t>(wr)]); same != 0;
           same &= same - 1) {
        const int sr = std::countr_zero(same);
        const int d = sr - wr;
        if (d == 0 || tried[static_cast<std::size_t>(d + kRows)] || !row_equal(wr, sr)) continue;
        tried[static_cast<std::size_t>(d + kRows)] = true;
        // Each run of rows that match under the shift, from its first wrong row to its last.
        const int hi = std::min(kRows - 1, kRows - 1 - d);
        int first = -1;
        int last = -1;
        int gain = 0;
        for (int r = std::max(0, -d); r <= hi + 1; ++r) {
          if (r <= hi && row_equal(r, r + d)) {
            if (wrong(r)) {
              if (first < 0) first = r;
              last = r;
              ++gain;
            }
            continue;
          }
          if (gain > 0) keep(d > 0 ? Scroll{first, last + d, d} : Scroll{first + d, last, d}, gain);
          first = -1;
          last = -1;
          gain = 0;
        }
      }
    }
    return count;
  }

  // The shown rows as candidate `sc` of FindScrolls leaves them, and where they still differ
  // from want_. The rows it moves match by the way it was found; the rows it brings in are
  // blank.
  static Before Scrolled(const FramePresenter& p, const Before& plain, const Scroll& sc) {
    Before b = plain;
    const int n = std::abs(sc.shift);
    for (int r = sc.top; r <= sc.bottom; ++r) {
      const int from = sc.shift > 0 ? r + n : r - n;
      const auto row = static_cast<std::size_t>(r);
      if (from >= sc.top && from <= sc.bottom) {
        b.rows[row] = &p.shown_[static_cast<std::size_t>(from)];
        b.changed[row] = {};
      } else {
        b.rows[row] = &BlankRow();
        b.changed[row] = p.want_hash_[row] == p.blank_hash_ && Equal(p.want_[row], BlankRow())
                             ? Span{}
                             : Differ(p.want_[row], BlankRow());
      }
    }
    return b;
  }

  // A floor under the bytes of painting over `before`, counted up to `enough`: every changed
  // cell that is not a blank is written, in one byte or more.
  static std::size_t LeastBytes(const FramePresenter& p, const Before& before, std::size_t enough) {
    std::size_t n = 0;
    for (std::size_t y = 0; y < before.rows.size() && n < enough; ++y) {
      const Span changed = before.changed[y];
      const Row& want = p.want_[y];
      const Row& was = *before.rows[y];
      for (auto x = static_cast<std::size_t>(changed.first);
           x < static_cast<std::size_t>(changed.end); ++x) {
        if (!Same(want[x], was[x]) && want[x].glyph != ' ') ++n;
      }
    }
    return n;
  }

  // Erasing in the default colours also clears whatever a larger terminal has beyond the page.
  void FullReset() {
    out_ += seq::kSgrReset;
    out_ += seq::kHome;
    out_ += seq::kEraseDisplay;
    t_.pen = Pen{};
    t_.row = 0;
    t_.col = 0;
  }

  void HideCursor() {
    if (t_.cursor_visible == 0) return;
    out_ += seq::kCursorHide;
    t_.cursor_visible = 0;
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

  void PaintCells(int final_row, int final_col) {
    for (int row = 0; row < kRows; ++row) {
      const Span changed = before_.changed[static_cast<std::size_t>(row)];
      const Row& want = p_.want_[static_cast<std::size_t>(row)];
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
          const int next = EraseRun(row, col, final_row, final_col);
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

  void PlaceCursor(const Page& page) {
    if (!page.cursor_visible) {
      HideCursor();
      return;
    }
    MoveTo(std::min<int>(page.cursor_y, kRows - 1), std::min<int>(page.cursor_x, kCols - 1));
    if (p_.caps_.cursor_shape && !t_.shape_set) {
      out_ += seq::kCursorUnderline;
      t_.shape_set = true;
    }
    if (t_.cursor_visible != 1) {
      out_ += seq::kCursorShow;
      t_.cursor_visible = 1;
    }
  }

 private:
  // A cell as the painting has left it so far: what it wanted before the cell being painted,
  // what the terminal showed (after the scroll) from there on.
  const TermCell& Seen(int row, int col) const {
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(col);
    return (row * kCols + col < scan_ ? p_.want_[r] : *before_.rows[r]).data()[c];
  }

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
      const TermCell& c = Seen(row, x);
      if (!(c.pen == t_.pen)) return -1;
      cost += p_.glyph_bytes_[c.glyph].size;
    }
    return cost;
  }

  // The cheapest way from (from_row, from_col) to (row, col); from_col -1 is an unknown column.
  // Either one CUP, or the cheapest way to the row followed by the cheapest way to the column;
  // on a tie the earlier of the ways below.
  Move Cheapest(int from_row, int from_col, int row, int col) const {
    if (from_row == row && from_col == col) return {};
    int v_cost = 0;
    Vertical v = Vertical::kNone;
    const int dr = row - from_row;
    if (dr != 0) {
      v_cost = CsiCost(row + 1);
      v = Vertical::kAbsolute;
      const int csi = CsiCost(std::abs(dr));
      const int single = dr > 0 ? dr : -2 * dr;  // LF, or RI of two bytes
      const int rel = std::min(single, csi);
      if (rel < v_cost) {
        v_cost = rel;
        v = single <= csi ? (dr > 0 ? Vertical::kLf : Vertical::kReverseIndex)
                          : (dr > 0 ? Vertical::kDown : Vertical::kUp);
      }
    }
    int h_cost = 0;
    Horizontal h = Horizontal::kNone;
    if (from_col != col) {
      if (col == 0) {
        h_cost = 1;
        h = Horizontal::kCr;
      } else {
        h_cost = CsiCost(col + 1);
        h = Horizontal::kAbsolute;
      }
      if (from_col > col) {
        const int n = from_col - col;
        const int csi = CsiCost(n);
        if (std::min(n, csi) < h_cost) {
          h_cost = std::min(n, csi);
          h = n <= csi ? Horizontal::kBs : Horizontal::kBack;
        }
      } else if (from_col >= 0) {
        const int n = col - from_col;
        if (CsiCost(n) < h_cost) {
          h_cost = CsiCost(n);
          h = Horizontal::kForward;
        }
        // Re-sending can only win over a few cells; CUF costs at most five bytes here.
        if (n < CsiCost(n)) {
          const int resend = ResendCost(row, from_col, col);
          if (resend >= 0 && resend < h_cost) {
            h_cost = resend;
            h = Horizontal::kResend;
          }
        }
      }
    }
    const int cup = CupCost(row, col);
    if (v_cost + h_cost < cup) return {v_cost + h_cost, false, v, h};
    return {cup, true};
  }

  int MoveCost(int from_row, int from_col, int row, int col) const {
    return Cheapest(from_row, from_col, row, col).cost;
  }

  void MoveTo(int row, int col) {
    Write(Cheapest(t_.row, t_.col, row, col), row, col);
    t_.row = row;
    t_.col = col;
  }

  // The bytes of move m from where the cursor stands to (row, col).
  void Write(const Move& m, int row, int col) {
    std::string& out = out_;
    if (m.cup) {
      seq::AppendCursorTo(out, row, col);
      return;
    }
    const int dr = row - t_.row;
    switch (m.v) {
      case Vertical::kNone:
        break;
      case Vertical::kLf:
        out.append(static_cast<std::size_t>(dr), seq::kLf);
        break;
      case Vertical::kDown:
        seq::AppendCsiNumber(out, dr, seq::kCursorDown);
        break;
      case Vertical::kUp:
        seq::AppendCsiNumber(out, -dr, seq::kCursorUp);
        break;
      case Vertical::kReverseIndex:
        for (int i = 0; i < -dr; ++i) out += seq::kReverseIndex;
        break;
      case Vertical::kAbsolute:
        seq::AppendCsiNumber(out, row + 1, seq::kRowAbsolute);
        break;
    }
    switch (m.h) {
      case Horizontal::kNone:
        break;
      case Horizontal::kCr:
        out += seq::kCr;
        break;
      case Horizontal::kAbsolute:
        seq::AppendCsiNumber(out, col + 1, seq::kColumnAbsolute);
        break;
      case Horizontal::kForward:
        seq::AppendCsiNumber(out, col - t_.col, seq::kCursorForward);
        break;
      case Horizontal::kBack:
        seq::AppendCsiNumber(out, t_.col - col, seq::kCursorBack);
        break;
      case Horizontal::kBs:
        out.append(static_cast<std::size_t>(t_.col - col), seq::kBs);
        break;
      case Horizontal::kResend:
        for (int x = t_.col; x < col; ++x) PutGlyph(Seen(row, x).glyph);
        break;
    }
  }

  // Moving to a row with the column left free: the current one when known, else the first.
  int CheapestRowMoveCost(int row) const {
    const int here = t_.col >= 0 ? MoveCost(t_.row, t_.col, row, t_.col) : kNoMove;
    return std::min(here, MoveCost(t_.row, t_.col, row, 0));
  }
  void MoveToRow(int row) {
    if (t_.col >= 0 && MoveCost(t_.row, t_.col, row, t_.col) <= MoveCost(t_.row, t_.col, row, 0)) {
      MoveTo(row, t_.col);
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
    if (t_.pen == want) return;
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
      if ((want.flags & flag) == (t_.pen.flags & flag)) continue;
      delta.Add((want.flags & flag) != 0 ? kOn[i].second : kOff[i].second);
    }
    AddColours(delta, want, want.fg != t_.pen.fg, want.bg != t_.pen.bg);
    (delta.Cost() < reset.Cost() ? delta : reset).AppendTo(out_);
    t_.pen = want;
  }

  // ---- cells ----

  void PutGlyph(Byte glyph) {
    const GlyphBytes& g = p_.glyph_bytes_[glyph];
    if (g.size == 1) {
      out_ += g.bytes[0];
    } else {
      out_.append(g.bytes.data(), g.size);
    }
  }

  // Writes the cell at `col` and the changed cells after it (before `end`) that take its pen
  // and are written rather than erased; returns the column after the last. The glyphs are
  // gathered first and appended at once.
  int PutRun(const Row& want, const Row& was, int col, int end, bool erasable) {
    // Room for a whole row of the longest glyphs, each copied with one byte more.
    std::array<char, 3 * kCols + 1> bytes;
    std::size_t n = 0;
    const std::uint32_t pen = Bits(want[static_cast<std::size_t>(col)]) & kPenBits;
    const std::uint32_t blank = pen | kSpaceBits;
    auto x = static_cast<std::size_t>(col);
    const auto stop = static_cast<std::size_t>(end);
    std::uint32_t v = Bits(want[x]);
    do {
      const GlyphBytes& g = p_.glyph_bytes_[want[x].glyph];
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
  bool Erasable(const Pen& pen) const { return pen.flags == 0 && (p_.caps_.bce || pen == Pen{}); }

  // The first changed cell from (row, col) on; next_row and next_col stay as they are (the
  // final cursor place) when none is left.
  void NextChange(int row, int col, int& next_row, int& next_col) const {
    for (int y = row, x = col; y < kRows; ++y, x = 0) {
      const Span changed = before_.changed[static_cast<std::size_t>(y)];
      const Row& want = p_.want_[static_cast<std::size_t>(y)];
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
  int EraseRun(int row, int col, int final_row, int final_col) {
    const Row& want = p_.want_[static_cast<std::size_t>(row)];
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
    const int count = last - col + 1;
    const int write = count + after(last + 1 < kCols ? last + 1 : -1);
    // An erase costs its sequence at least, and the cursor move after it is never negative.
    if (write <= std::min(CsiCost(count), static_cast<int>(seq::kEraseToEndOfLine.size()))) {
      return col;
    }
    // EL reaches past the page on a wider terminal, where only the default blank belongs.
    const bool el_fits = end == kCols && w.pen == Pen{};
    const int stay = p_.caps_.ech || el_fits ? after(col) : 0;  // the cursor stays on an erase
    const int ech = p_.caps_.ech ? CsiCost(count) + stay : write + 1;
    const int el = el_fits ? static_cast<int>(seq::kEraseToEndOfLine.size()) + stay : write + 1;
    if (write <= ech && write <= el) return col;
    if (el <= ech) {
      out_ += seq::kEraseToEndOfLine;
      return kCols;
    }
    seq::AppendCsiNumber(out_, count, seq::kEraseChars);
    return last + 1;
  }

  const FramePresenter& p_;
  Term& t_;
  const Before& before_;
  std::string& out_;
  std::size_t start_;
  std::size_t limit_;
  int scan_ = 0;  // the cell being painted: the cells before it are as wanted
};

// ---- the presenter ----

FramePresenter::FramePresenter(TermCaps caps, bool monochrome)
    : caps_(caps), monochrome_(monochrome) {
  static_assert(sizeof(TermCell) == sizeof(std::uint32_t));
  static_assert(sizeof(GlyphBytes) == 4 && offsetof(GlyphBytes, bytes) == 0);
  for (int a = 0; a < 256; ++a) {
    const int fg = a & 15;
    const int bg = (a >> 4) & 7;
    Pen pen;
    bool hidden = false;
    if ((a & 0x80) != 0) pen.flags |= Pen::kBlink;
    if (monochrome_) {
      // Mode 7: the colour bits pick underline, reverse video or nothing; the intensity bit
      // is bold; black on black shows nothing at all.
      const int ink = fg & 7;
      if (ink == 0 && bg == 0) hidden = true;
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
    const auto i = static_cast<std::size_t>(a);
    looks_[i] = Painter::Bits(hidden ? TermCell{} : TermCell{0, pen});
    glyph_mask_[i] = hidden ? 0 : Painter::Bits(TermCell{0xFF, Pen{0, 0, 0}});
  }
  for (int b = 0; b < 256; ++b) {
    const auto ch = static_cast<Byte>(b);
    const Byte glyph = caps_.utf8 ? (b == 0 ? Byte{' '} : ch) : static_cast<Byte>(Cp437Ascii(ch));
    glyphs_[static_cast<std::size_t>(b)] = Painter::Bits(TermCell{glyph, Pen{0, 0, 0}});
    const std::string_view utf8 = Cp437Utf8(ch);
    GlyphBytes& bytes = glyph_bytes_[static_cast<std::size_t>(b)];
    std::copy(utf8.begin(), utf8.end(), bytes.bytes.begin());
    bytes.size = static_cast<Byte>(utf8.size());
  }
  blank_hash_ = Painter::Hash(Painter::BlankRow());
  // want_ starts as the page of blanks that page_cells_ starts as.
  const std::uint32_t blank = Translate(Cell{});
  for (Row& row : want_) {
    for (TermCell& c : row) Painter::SetBits(c, blank);
  }
  for (std::size_t y = 0; y < want_.size(); ++y) want_hash_[y] = Painter::Hash(want_[y]);
}

std::uint32_t FramePresenter::Translate(Cell c) const {
  return looks_[c.attr] | (glyphs_[c.ch] & glyph_mask_[c.attr]);
}

int FramePresenter::TakeRow(const Page& page, int y, Span& changed) {
  const auto at = static_cast<std::size_t>(y * kColumns);
  const Cell* now = page.cells.data() + at;
  Cell* last = page_cells_.data() + at;
  Row& row = want_[static_cast<std::size_t>(y)];
  std::uint64_t hash = want_hash_[static_cast<std::size_t>(y)];
  int differ = 0;
  int first = kColumns;
  int end = 0;
  // Eight cells compared at once: rows that change tend to keep most of their cells.
  constexpr std::size_t kChunk = 8;
  for (std::size_t x = 0; x < row.size(); x += kChunk) {
    if (std::memcmp(now + x, last + x, kChunk * sizeof(Cell)) == 0) continue;
    std::memcpy(last + x, now + x, kChunk * sizeof(Cell));
    for (std::size_t i = x; i < x + kChunk; ++i) {
      const std::uint32_t v = Translate(now[i]);
      const std::uint32_t old = Painter::Bits(row[i]);
      if (v == old) continue;
      hash += (std::uint64_t{v} - old) * Painter::kColumnKeys[i];
      Painter::SetBits(row[i], v);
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
    if (std::memcmp(&page.cells[i * kColumns], &page_cells_[i * kColumns],
                    kColumns * sizeof(Cell)) == 0) {
      continue;
    }
    wrong_rows += TakeRow(page, y, plain.changed[i]) != 0 ? 1 : 0;
  }
  const std::size_t start = out.size();
  const bool repaint = !known_;

  {
    Painter first(*this, term_, plain, out, kNoLimit);
    // Hidden first, so that the cursor does not wander over the picture as it is drawn.
    if (!page.cursor_visible) first.HideCursor();
    if (!known_) {
      first.FullReset();
      for (Row& row : shown_) row = Painter::BlankRow();
      shown_hash_.fill(blank_hash_);
      wrong_rows = 0;
      for (std::size_t y = 0; y < want_.size(); ++y) {
        plain.changed[y] = Painter::Differ(want_[y], shown_[y]);
        wrong_rows += plain.changed[y].empty() ? 0 : 1;
      }
      known_ = true;
    }
  }

  const int final_row = page.cursor_visible ? std::min<int>(page.cursor_y, kRows - 1) : -1;
  const int final_col = page.cursor_visible ? std::min<int>(page.cursor_x, kCols - 1) : -1;
  Painter::Candidates candidates{};
  const int count =
      caps_.scroll_region && wrong_rows > 0 ? Painter::FindScrolls(*this, plain, candidates) : 0;
  if (count == 0) {
    Painter painter(*this, term_, plain, out, kNoLimit);
    painter.PaintCells(final_row, final_col);
    painter.PlaceCursor(page);
  } else {
    // Way 0 paints without a scroll, way i with candidate i; the shortest wins, the earlier on
    // a tie. The scrolls go first, as they tend to be short and cut the others off early.
    int best = -1;
    std::size_t best_bytes = kNoLimit;
    std::size_t held = 0;  // the buffer with the best way's bytes
    Term best_term;
    for (int k = 1; k <= count + 1; ++k) {
      const int i = k <= count ? k : 0;
      const Painter::Scroll& sc = candidates[static_cast<std::size_t>(i > 0 ? i - 1 : 0)];
      const Before before = i > 0 ? Painter::Scrolled(*this, plain, sc) : plain;
      const std::size_t limit = best < 0 ? kNoLimit : i < best ? best_bytes + 1 : best_bytes;
      if (Painter::LeastBytes(*this, before, limit) >= limit) continue;
      std::string& bytes = trials_[1 - held];
      bytes.clear();
      Term term = term_;
      Painter p(*this, term, before, bytes, limit);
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
  if (shape_changed_) out += seq::kCursorShapeDefault;
  out += seq::kCursorShow;
  return out;
}

}  // namespace terminal
