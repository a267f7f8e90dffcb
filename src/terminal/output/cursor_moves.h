// Cursor moves: what each way of moving the cursor costs in bytes on a given terminal (the
// length of what the entry's capability sends), the cheapest one, and its bytes.
#pragma once

#include <string>

#include "terminal/term_caps.h"

namespace terminal {

// One way from a cursor position to another: the entry's cursor addressing (cup), or a way to
// the row followed by a way to the column, from where the cursor is or from the top-left
// (after home).
struct Move {
  // Steps: the one-row (one-column) capability repeated; kDown, kUp, kForward, kBack: the
  // capability with a count; kAbsolute: to the row (column) by vpa (hpa).
  enum class Vertical { kNone, kDownSteps, kDown, kUpSteps, kUp, kReverseIndex, kAbsolute };
  enum class Horizontal {
    kNone,
    kCr,
    kAbsolute,
    kForward,
    kForwardSteps,
    kBack,
    kBackSteps,
    kResend
  };
  int cost = 0;
  bool cup = false;
  bool home = false;  // first to the top-left, the row and column ways from there
  Vertical v = Vertical::kNone;
  Horizontal h = Horizontal::kNone;
  friend bool operator==(const Move&, const Move&) = default;
};

// The cost of a way the terminal lacks: more than any it has.
inline constexpr int kNoWay = 1 << 28;

// True where re-sending the cells between from_col and col may beat every sequence: a few
// cells to the right of a known column, fewer than the bytes of a move forward.
bool ResendMayWin(const TermCaps& caps, int from_col, int col);

// The cheapest way from (from_row, from_col) to (row, col), 0-based, among the moves the
// terminal has; from_row or from_col -1 is unknown (an unknown row makes the column unknown
// too). `resend` is what re-sending the cells in between costs, -1 where it is impossible
// (only asked for where ResendMayWin). On a tie cup counts first, then the way from where the
// cursor is, then the way from home; cost kNoWay where none leads there.
Move CheapestMove(const TermCaps& caps, int from_row, int from_col, int row, int col, int resend);

// Appends the bytes of move `m` from (from_row, from_col) to (row, col), all but the cells of
// Horizontal::kResend, which the caller sends after them.
void AppendMove(const TermCaps& caps, const Move& m, int from_row, int from_col, int row, int col,
                std::string& out);

// Appends the cheapest way to (row, col) from wherever the cursor is.
void AppendCursorTo(const TermCaps& caps, int row, int col, std::string& out);

// Appends what makes the scrolling region the whole screen of `rows` rows again (it homes the
// cursor): csr with its parameters left out where it is ECMA-48's.
void AppendScrollRegionReset(const TermCaps& caps, int rows, std::string& out);

}  // namespace terminal
