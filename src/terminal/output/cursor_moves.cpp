// Cursor moves by cost, each priced as the bytes the entry's capability sends: absolute (cup,
// vpa, hpa), relative with a count (cuu, cud, cuf, cub), single steps repeated (cud1, cuu1,
// ri, cuf1, cub1, cr), from home, or re-sending the cells in between; a way the terminal
// lacks costs too much.
#include "terminal/output/cursor_moves.h"

#include <algorithm>

#include "terminal/output/sequences.h"

namespace terminal {

namespace {

// The most cells re-sent instead of a move: each costs a byte at least, more than any move.
constexpr int kMostResent = 16;

int Length(const std::string& s) {
  return static_cast<int>(s.size());
}

// `n` steps of `step`: kNoWay where the entry has no such step.
int Steps(const std::string& step, int n) {
  return step.empty() ? kNoWay : n * Length(step);
}

// The cheapest of the ways given as (cost, way); the first on a tie.
template <typename Way>
void Keep(int cost, Way way, int& best_cost, Way& best) {
  if (cost < best_cost) {
    best_cost = cost;
    best = way;
  }
}

// The cheapest way from row `from` (-1: unknown) to `row`, the column kept.
int VerticalWay(const TermCaps& caps, int from, int row, Move::Vertical& v) {
  using V = Move::Vertical;
  v = V::kNone;
  if (from == row) return 0;
  int cost = kNoWay;
  if (caps.vpa) Keep(caps.vpa.Cost(row), V::kAbsolute, cost, v);
  if (from < 0) return cost;
  if (row > from) {
    const int n = row - from;
    Keep(Steps(caps.cud1, n), V::kDownSteps, cost, v);
    if (caps.cud) Keep(caps.cud.Cost(n), V::kDown, cost, v);
  } else {
    const int n = from - row;
    Keep(Steps(caps.ri, n), V::kReverseIndex, cost, v);
    // Steps of three bytes or more never beat ECMA-48's count (CSI n A).
    if (!(caps.cuu.Ecma() && Length(caps.cuu1) >= 3)) {
      Keep(Steps(caps.cuu1, n), V::kUpSteps, cost, v);
    }
    if (caps.cuu) Keep(caps.cuu.Cost(n), V::kUp, cost, v);
  }
  return cost;
}

// The cheapest way from column `from` (-1: unknown) to `col`, the row kept.
int HorizontalWay(const TermCaps& caps, int from, int col, int resend, Move::Horizontal& h) {
  using H = Move::Horizontal;
  h = H::kNone;
  if (from == col) return 0;
  int cost = kNoWay;
  if (col == 0 && !caps.cr.empty()) Keep(Length(caps.cr), H::kCr, cost, h);
  if (caps.hpa) Keep(caps.hpa.Cost(col), H::kAbsolute, cost, h);
  if (from > col) {
    const int n = from - col;
    Keep(Steps(caps.cub1, n), H::kBackSteps, cost, h);
    if (caps.cub) Keep(caps.cub.Cost(n), H::kBack, cost, h);
  } else if (from >= 0) {
    const int n = col - from;
    if (caps.cuf) Keep(caps.cuf.Cost(n), H::kForward, cost, h);
    if (!(caps.cuf.Ecma() && Length(caps.cuf1) >= 3)) {
      Keep(Steps(caps.cuf1, n), H::kForwardSteps, cost, h);
    }
    if (resend >= 0) Keep(resend, H::kResend, cost, h);
  }
  return cost;
}

void AppendTimes(const std::string& step, int n, std::string& out) {
  for (int i = 0; i < n; ++i) out += step;
}

}  // namespace

// Re-sending costs a byte a cell at least.
bool ResendMayWin(const TermCaps& caps, int from_col, int col) {
  const int n = col - from_col;
  if (from_col < 0 || n <= 0 || n >= kMostResent) return false;
  int forward = std::min(kMostResent, Steps(caps.cuf1, n));
  if (caps.cuf) forward = std::min(forward, caps.cuf.Cost(n));
  if (caps.hpa) forward = std::min(forward, caps.hpa.Cost(col));
  return n < forward;
}

Move CheapestMove(const TermCaps& caps, int from_row, int from_col, int row, int col, int resend) {
  if (from_row == row && from_col == col) return {};
  if (from_row < 0) from_col = -1;
  Move best{kNoWay};
  if (caps.cup) best = {caps.cup.Cost(row, col), true};
  Move here;
  const int v_cost = VerticalWay(caps, from_row, row, here.v);
  here.cost = v_cost + HorizontalWay(caps, from_col, col, resend, here.h);
  if (here.cost < best.cost) best = here;
  // From home, the rows and columns cost at least what ECMA-48's cup spends on them: where home
  // costs what cup does to the top-left, that way never wins.
  const bool home_may_win =
      !caps.home.empty() && !(caps.cup.Ecma() && Length(caps.home) >= caps.cup.Cost(0, 0));
  if (home_may_win) {
    Move home;
    home.home = true;
    const int down = VerticalWay(caps, 0, row, home.v);
    home.cost = Length(caps.home) + down + HorizontalWay(caps, 0, col, -1, home.h);
    if (home.cost < best.cost) best = home;
  }
  best.cost = std::min(best.cost, kNoWay);
  return best;
}

void AppendMove(const TermCaps& caps, const Move& m, int from_row, int from_col, int row, int col,
                std::string& out) {
  if (m.cup) {
    caps.cup.Append(out, row, col);
    return;
  }
  if (m.home) {
    out += caps.home;
    from_row = 0;
    from_col = 0;
  }
  const int dr = row - from_row;
  switch (m.v) {
    case Move::Vertical::kNone:
      break;
    case Move::Vertical::kDownSteps:
      AppendTimes(caps.cud1, dr, out);
      break;
    case Move::Vertical::kDown:
      caps.cud.Append(out, dr);
      break;
    case Move::Vertical::kUpSteps:
      AppendTimes(caps.cuu1, -dr, out);
      break;
    case Move::Vertical::kUp:
      caps.cuu.Append(out, -dr);
      break;
    case Move::Vertical::kReverseIndex:
      AppendTimes(caps.ri, -dr, out);
      break;
    case Move::Vertical::kAbsolute:
      caps.vpa.Append(out, row);
      break;
  }
  switch (m.h) {
    case Move::Horizontal::kNone:
    case Move::Horizontal::kResend:
      break;
    case Move::Horizontal::kCr:
      out += caps.cr;
      break;
    case Move::Horizontal::kAbsolute:
      caps.hpa.Append(out, col);
      break;
    case Move::Horizontal::kForward:
      caps.cuf.Append(out, col - from_col);
      break;
    case Move::Horizontal::kForwardSteps:
      AppendTimes(caps.cuf1, col - from_col, out);
      break;
    case Move::Horizontal::kBack:
      caps.cub.Append(out, from_col - col);
      break;
    case Move::Horizontal::kBackSteps:
      AppendTimes(caps.cub1, from_col - col, out);
      break;
  }
}

void AppendCursorTo(const TermCaps& caps, int row, int col, std::string& out) {
  AppendMove(caps, CheapestMove(caps, -1, -1, row, col, -1), -1, -1, row, col, out);
}

void AppendScrollRegionReset(const TermCaps& caps, int rows, std::string& out) {
  if (caps.csr.Ecma()) {
    out += seq::kScrollRegionReset;
  } else {
    caps.csr.Append(out, 0, rows - 1);
  }
}

}  // namespace terminal
