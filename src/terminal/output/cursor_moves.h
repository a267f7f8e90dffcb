// Cursor moves: what each way of moving the cursor costs in bytes on a given terminal, the
// cheapest one, and its bytes.
#pragma once

#include <string>

#include "terminal/term_caps.h"

namespace terminal {

// CSI n <final> with n = 1 left out: its bytes.
int CsiCost(int n);
// CUP to 0-based (row, col), default parameters left out: its bytes.
int CupCost(int row, int col);

// One way from a cursor position to another: one CUP, or a way to the row followed by a way
// to the column.
struct Move {
  enum class Vertical { kNone, kLf, kDown, kUp, kReverseIndex, kAbsolute };
  enum class Horizontal { kNone, kCr, kAbsolute, kForward, kBack, kBs, kResend };
  int cost = 0;
  bool cup = false;
  Vertical v = Vertical::kNone;
  Horizontal h = Horizontal::kNone;
  friend bool operator==(const Move&, const Move&) = default;
};

// True where re-sending the cells between from_col and col may beat every sequence: a few
// cells to the right of a known column.
bool ResendMayWin(int from_col, int col);

// The cheapest way from (from_row, from_col) to (row, col), 0-based, among the moves the
// terminal has (CR, LF and BS it always has); from_row or from_col -1 is unknown. `resend` is
// what re-sending the cells in between costs, -1 where it is impossible (only asked for where
// ResendMayWin). On a tie the earlier of the ways counts.
Move CheapestMove(const TermCaps& caps, int from_row, int from_col, int row, int col, int resend);

// Appends the bytes of move `m` from (from_row, from_col) to (row, col), all but the cells of
// Horizontal::kResend, which the caller sends after them.
void AppendMove(const TermCaps& caps, const Move& m, int from_row, int from_col, int row, int col,
                std::string& out);

}  // namespace terminal
