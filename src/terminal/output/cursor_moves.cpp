// Cursor moves by cost: absolute (CUP, VPA, CHA), relative (CUU, CUD, CUF, CUB), single steps
// (LF, RI, CR, BS), or re-sending the cells in between; a way the terminal lacks costs too
// much.
#include "terminal/output/cursor_moves.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "terminal/output/sequences.h"

namespace terminal {

namespace {

constexpr int kNever = std::numeric_limits<int>::max() / 4;

int Digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// The cheapest of the ways given as (cost, way); the first on a tie.
template <typename Way>
void Keep(int cost, Way way, int& best_cost, Way& best) {
  if (cost < best_cost) {
    best_cost = cost;
    best = way;
  }
}

}  // namespace

int CsiCost(int n) {
  return n == 1 ? 3 : 3 + Digits(n);
}

int CupCost(int row, int col) {
  int cost = 3;
  if (row != 0 || col != 0) cost += Digits(row + 1);
  if (col != 0) cost += 1 + Digits(col + 1);
  return cost;
}

// Re-sending costs a byte a cell at least, and CUF is at most CsiCost(n) bytes.
bool ResendMayWin(int from_col, int col) {
  const int n = col - from_col;
  return from_col >= 0 && n > 0 && n < CsiCost(n);
}

Move CheapestMove(const TermCaps& caps, int from_row, int from_col, int row, int col, int resend) {
  using V = Move::Vertical;
  using H = Move::Horizontal;
  if (from_row == row && from_col == col) return {};
  const int cup = CupCost(row, col);
  if (from_row < 0) return {cup, true};
  int v_cost = 0;
  V v = V::kNone;
  if (const int dr = row - from_row; dr != 0) {
    v_cost = kNever;
    if (caps.vpa) Keep(CsiCost(row + 1), V::kAbsolute, v_cost, v);
    if (dr > 0) {
      Keep(dr, V::kLf, v_cost, v);
      if (caps.cud) Keep(CsiCost(dr), V::kDown, v_cost, v);
    } else {
      if (!caps.ri.empty())
        Keep(-dr * static_cast<int>(caps.ri.size()), V::kReverseIndex, v_cost, v);
      if (caps.cuu) Keep(CsiCost(-dr), V::kUp, v_cost, v);
    }
  }
  int h_cost = 0;
  H h = H::kNone;
  if (from_col != col) {
    h_cost = kNever;
    if (col == 0) Keep(1, H::kCr, h_cost, h);
    if (caps.hpa) Keep(CsiCost(col + 1), H::kAbsolute, h_cost, h);
    if (from_col > col) {
      const int n = from_col - col;
      Keep(n, H::kBs, h_cost, h);
      if (caps.cub) Keep(CsiCost(n), H::kBack, h_cost, h);
    } else if (from_col >= 0) {
      if (caps.cuf) Keep(CsiCost(col - from_col), H::kForward, h_cost, h);
      if (resend >= 0) Keep(resend, H::kResend, h_cost, h);
    }
  }
  if (v_cost + h_cost < cup) return {v_cost + h_cost, false, v, h};
  return {cup, true};
}

void AppendMove(const TermCaps& caps, const Move& m, int from_row, int from_col, int row, int col,
                std::string& out) {
  if (m.cup) {
    seq::AppendCursorTo(out, row, col);
    return;
  }
  const int dr = row - from_row;
  switch (m.v) {
    case Move::Vertical::kNone:
      break;
    case Move::Vertical::kLf:
      out.append(static_cast<std::size_t>(dr), seq::kLf);
      break;
    case Move::Vertical::kDown:
      seq::AppendCsiNumber(out, dr, seq::kCursorDown);
      break;
    case Move::Vertical::kUp:
      seq::AppendCsiNumber(out, -dr, seq::kCursorUp);
      break;
    case Move::Vertical::kReverseIndex:
      for (int i = 0; i < -dr; ++i) out += caps.ri;
      break;
    case Move::Vertical::kAbsolute:
      seq::AppendCsiNumber(out, row + 1, seq::kRowAbsolute);
      break;
  }
  switch (m.h) {
    case Move::Horizontal::kNone:
    case Move::Horizontal::kResend:
      break;
    case Move::Horizontal::kCr:
      out += seq::kCr;
      break;
    case Move::Horizontal::kAbsolute:
      seq::AppendCsiNumber(out, col + 1, seq::kColumnAbsolute);
      break;
    case Move::Horizontal::kForward:
      seq::AppendCsiNumber(out, col - from_col, seq::kCursorForward);
      break;
    case Move::Horizontal::kBack:
      seq::AppendCsiNumber(out, from_col - col, seq::kCursorBack);
      break;
    case Move::Horizontal::kBs:
      out.append(static_cast<std::size_t>(from_col - col), seq::kBs);
      break;
  }
}

}  // namespace terminal
