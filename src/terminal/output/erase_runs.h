// Erase runs: whether a run of changed blanks is cheaper written, erased with ECH, or erased
// to the end of the row with EL, on a terminal that may lack either.
#pragma once

#include "terminal/term_caps.h"

namespace terminal {

enum class Erase { kWrite, kEraseChars, kEraseToEndOfLine };

// A run of `count` cells that are to become the same blank, with the cursor on its first.
struct EraseRun {
  int count = 0;
  // Writing the blanks and then moving on to the next change: its bytes.
  int write = 0;
  // Moving on to the next change from the run's first cell, where an erase leaves the cursor.
  int move_after_erase = 0;
  // EL may be used: the run reaches the page's last column and its blank is in the default
  // pen (on a wider terminal EL also clears beyond the page, where only that blank belongs).
  bool el_fits = false;
};

// True when writing is no dearer than the least an erase the terminal has could cost: then
// there is no need to cost the move an erase would leave (EraseRun::move_after_erase).
bool WritingWins(int count, int write, const TermCaps& caps);

// The cheapest way to settle the run with what the terminal has (ECH, EL); on a tie writing,
// then EL.
Erase ChooseErase(const EraseRun& run, const TermCaps& caps);

}  // namespace terminal
