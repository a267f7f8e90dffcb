// Cursor moves by cost: absolute (CUP, VPA, CHA), relative (CUU, CUD, CUF, CUB), single bytes
// (LF, RI, CR, BS), or re-sending the cells in between.
#include "terminal/cursor_moves.h"

#include <algorithm>
#include <cstdlib>

#include "terminal/sequences.h"

namespace terminal {

namespace {

// Right for 0 to 999 only: a four-digit number would be priced one byte short.
int Digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

}  // namespace

// ESC, [ and the final byte make 3. A parameter of 1 is the default and is priced as left out, so
// n = 1 costs 3 and n = 12 costs 5.
int CsiCost(int n) {
  return n == 1 ? 3 : 3 + Digits(n);
}

// The row must be spelled out whenever a column follows, even for row 0: (0, 0) costs 3, (4, 0)
// costs 4 and (0, 9) costs 7.
int CupCost(int row, int col) {
  int cost = 3;
  if (row != 0 || col != 0) cost += Digits(row + 1);
  if (col != 0) cost += 1 + Digits(col + 1);
  return cost;
}

// Re-sending costs a byte a cell at least, and CUF is at most CsiCost(n) bytes.
bool ResendMayWin(int from_col, int col) {
  // True for gaps of 1 to 3 cells only, since at 4 CUF also costs 4. A negative from_col rules
  // re-sending out.
  const int n = col - from_col;
  return from_col >= 0 && n > 0 && n < CsiCost(n);
}

// Prices the row and column parts separately, then sets their sum against one CUP. A negative
// from_col leaves only moves that don't depend on the old column, and a negative resend means the
// cells can't be re-sent.
Move CheapestMove(int from_row, int from_col, int row, int col, int resend) {
  using V = Move::Vertical;
  using H = Move::Horizontal;
  if (from_row == row && from_col == col) return {};
  int v_cost = 0;
  V v = V::kNone;
  const int dr = row - from_row;
  if (dr != 0) {
    v_cost = CsiCost(row + 1);
    v = V::kAbsolute;
    const int csi = CsiCost(std::abs(dr));
    // Three rows down take 3 LFs against 4 bytes of CUD, five rows down take CUD. Two rows up tie
    // at 4, and RI is taken.
    const int single = dr > 0 ? dr : -2 * dr;  // LF, or RI of two bytes
    const int rel = std::min(single, csi);
    if (rel < v_cost) {
      v_cost = rel;
      v = single <= csi ? (dr > 0 ? V::kLf : V::kReverseIndex) : (dr > 0 ? V::kDown : V::kUp);
    }
  }
  int h_cost = 0;
  H h = H::kNone;
  if (from_col != col) {
    // Nothing below beats one byte, so CR stays chosen for column 0.
    if (col == 0) {
      h_cost = 1;
      h = H::kCr;
    } else {
      h_cost = CsiCost(col + 1);
      h = H::kAbsolute;
    }
    if (from_col > col) {
      const int n = from_col - col;
      const int csi = CsiCost(n);
      if (std::min(n, csi) < h_cost) {
        h_cost = std::min(n, csi);
        h = n <= csi ? H::kBs : H::kBack;
      }
    } else if (from_col >= 0) {
      const int n = col - from_col;
      if (CsiCost(n) < h_cost) {
        h_cost = CsiCost(n);
        h = H::kForward;
      }
      if (resend >= 0 && resend < h_cost) {
        h_cost = resend;
        h = H::kResend;
      }
    }
  }
  const int cup = CupCost(row, col);
  // From (4, 10) to (5, 0), LF and CR cost 2 against 4 for CUP. A tie goes to CUP.
  if (v_cost + h_cost < cup) return {v_cost + h_cost, false, v, h};
  return {cup, true};
}

// Needs the same positions that CheapestMove was given: the counts are worked out again here, and
// their signs rely on its choice.
void AppendMove(const Move& m, int from_row, int from_col, int row, int col, std::string& out) {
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
      for (int i = 0; i < -dr; ++i) out += seq::kReverseIndex;
      break;
    case Move::Vertical::kAbsolute:
      seq::AppendCsiNumber(out, row + 1, seq::kRowAbsolute);
      break;
  }
  switch (m.h) {
    case Move::Horizontal::kNone:
    // Nothing is appended for kResend, though its bytes are in the cost: writing the cells in
    // between is left to the caller.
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
