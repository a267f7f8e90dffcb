// The entry's strings learnt once, each with what it does, then the output read by the longest
// string that matches at each control byte; ECMA-48 entries also by the forms with their
// default parameters left out, which such a terminal reads the same.
#include "support/terminfo_screen.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "support/terminfo_checker.h"

namespace testsupport {

namespace {

// A null return covers both "the entry has no such string" and tigetstr's -1 for a name that is
// not a string capability, so callers need a single test. The lookup reads cur_term, so it is
// meaningful only between setupterm and the switch back.
const char* Str(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || reinterpret_cast<std::intptr_t>(s) == -1) return nullptr;
  return s;
}

// A capability with one parameter ignores `b`. The result is copied out of tiparm's own buffer,
// which the next call reuses. A failed expansion gives an empty string, which Learn drops.
std::string Expand(const char* s, int a, int b = 0) {
  const char* out = tiparm(s, a, b);
  return out == nullptr ? std::string() : WithoutPadding(out);
}

// 0x80-0xBF counts as control: a C1 byte, or a UTF-8 continuation byte outside its character.
// Continuation bytes that follow a lead byte never get here, because Feed takes the character
// whole.
bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xc0);
}

// The ECMA-48 forms a terminal reads like `s`: a last parameter 1 left out, then a sole 1.
std::vector<std::string> DefaultsLeftOut(const std::string& s) {
  std::vector<std::string> forms;
  if (s.size() < 4 || !s.starts_with("\x1b[")) return forms;
  std::string t = s;
  const std::size_t fin = t.size() - 1;
  // Here `fin` indexes the final byte, so the two bytes before it are compared: "\x1b[5;1H" has
  // fin 5, matches ";1" at 3 and gives "\x1b[5H". A parameter such as 11 does not match, since its
  // last two bytes are "11".
  if (t.size() >= 6 && t.compare(fin - 2, 2, ";1") == 0) {
    t.erase(fin - 2, 2);
    forms.push_back(t);
  }
  if (t.size() == 5 && t[2] == '1') forms.push_back(t.erase(2, 1));
  return forms;
}

}  // namespace

std::string EntryKey(const std::string& term, const char* cap) {
  // The caller's terminal is remembered because setupterm replaces cur_term, and the curses
  // lookups all go through that global.
  TERMINAL* const previous = cur_term;
  // Extended names must be on before the entry is loaded, or its user-defined capabilities cannot
  // be found by name.
  const int extended = use_extended_names(TRUE);
  int err = 0;
  std::string key;
  if (setupterm(term.c_str(), -1, &err) == OK) {
    // The string belongs to the loaded terminal, so it is copied before del_curterm frees it.
    if (const char* s = Str(cap)) key = s;
    del_curterm(set_curterm(previous));
  } else {
    set_curterm(previous);
  }
  use_extended_names(extended != 0);
  // Terminfo strings end at NUL, so an entry writes a NUL as \200; it is turned back into the byte
  // a key really sends.
  std::replace(key.begin(), key.end(), '\x80', '\0');
  return key;
}

TerminfoScreen::TerminfoScreen(const std::string& term, int rows, int cols)
    : rows_(rows),
      cols_(cols),
      cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)),
      bottom_(rows - 1) {
  TERMINAL* const previous = cur_term;
  const int extended = use_extended_names(TRUE);
  int err = 0;
  if (setupterm(term.c_str(), -1, &err) != OK) {
    set_curterm(previous);
    throw std::runtime_error("no terminfo entry for " + term);
  }
  // tigetnum gives a negative number where "it" is absent, and then stops fall every 8 columns: 8,
  // 16, ... 72 on an 80-column screen.
  const int every = tigetnum("it") > 0 ? tigetnum("it") : 8;
  stops_.resize(static_cast<std::size_t>(cols));
  for (int c = every; c < cols; c += every) stops_[static_cast<std::size_t>(c)] = true;
  am_ = tigetflag("am") > 0;
  xenl_ = tigetflag("xenl") > 0;
  const int most = std::max(rows, cols);
  // Strings with a '%' are skipped: they need parameters, and learning them unexpanded would store
  // bytes that are never sent.
  const auto one = [&](const char* name, Op op, int a = 0, int b = 0) {
    if (const char* s = Str(name);
        s != nullptr && std::string_view(s).find('%') == std::string_view::npos) {
      Learn(WithoutPadding(s), {op, a, b});
    }
  };
  // For kMove the count goes into both offsets through the signs: cub with n = 3 becomes {kMove,
  // 0, -3}. For the other operations `a` is the plain count and `b` is 0.
  const auto counted = [&](const char* name, Op op, int row_sign, int col_sign) {
    if (const char* s = Str(name)) {
      for (int n = 1; n <= most; ++n) {
        Learn(Expand(s, n), {op, op == Op::kMove ? row_sign * n : n, col_sign * n});
      }
    }
  };
  // Each position is expanded in advance, 1920 strings for 24 x 80, so Feed recognises a move by
  // lookup and never has to parse numbers.
  if (const char* s = Str("cup")) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) Learn(Expand(s, r, c), {Op::kGoto, r, c});
    }
  }
  if (const char* s = Str("hpa")) {
    for (int c = 0; c < cols; ++c) Learn(Expand(s, c), {Op::kColumn, c});
  }
  if (const char* s = Str("vpa")) {
    for (int r = 0; r < rows; ++r) Learn(Expand(s, r), {Op::kRowTo, r});
  }
  if (const char* s = Str("csr")) {
    for (int t = 0; t < rows; ++t) {
      // A region has at least two rows, so `b` starts below `t`.
      for (int b = t + 1; b < rows; ++b) Learn(Expand(s, t, b), {Op::kRegion, t, b});
    }
    const std::string whole = Expand(s, 0, rows - 1);
    if (whole == "\x1b[1;" + std::to_string(rows) + "r")
      Learn("\x1b[r", {Op::kRegion, 0, rows - 1});
  }
  counted("cuu", Op::kMove, -1, 0);
  counted("cud", Op::kMove, 1, 0);
  counted("cuf", Op::kMove, 0, 1);
  counted("cub", Op::kMove, 0, -1);
  counted("ech", Op::kEraseChars, 0, 0);
  counted("dl", Op::kDelete, 0, 0);
  counted("il", Op::kInsert, 0, 0);
  // The moves of one step: cud1 and ind both go down (ind scrolls at the bottom).
  one("cuu1", Op::kMove, -1, 0);
  one("cuf1", Op::kMove, 0, 1);
  one("cub1", Op::kMove, 0, -1);
  one("ri", Op::kReverse);
  one("ind", Op::kIndex);
  one("cud1", Op::kIndex);
  one("cr", Op::kCr);
  one("home", Op::kHome);
  one("el", Op::kEraseLine);
  one("ed", Op::kEraseDown);
  one("dl1", Op::kDelete, 1);
  one("il1", Op::kInsert, 1);
  // One flag stands for every attribute, so any of the off strings clears it, whichever on string
  // set it.
  for (const char* on : {"rev", "smso", "bold", "smul", "blink", "dim"}) one(on, Op::kMarkOn);
  for (const char* off : {"sgr0", "rmso", "rmul"}) one(off, Op::kMarkOff);
  one("ht", Op::kTab);
  one("hts", Op::kSetTab);
  one("tbc", Op::kClearTabs);
  one("civis", Op::kHide);
  one("cnorm", Op::kShow);
  one("smkx", Op::kNothing);
  one("rmkx", Op::kNothing);
  if (const char* s = Str("Ss")) {
    for (int n = 0; n <= 6; ++n) Learn(Expand(s, n), {Op::kNothing});
  }
  // A terminal of ECMA-48's is asked what it has.
  if (const char* s = Str("cup"); s != nullptr && Expand(s, 4, 7) == "\x1b[5;8H") {
    // The probe uses different numbers for row and column, so only an entry that sends row first,
    // both counted from 1, gets these two queries as known.
    Learn("\x1b[?2026$p", {Op::kNothing});
    Learn("\x1b[c", {Op::kNothing});
  }
  // No Str or Expand call may come after this point, as they would read the caller's terminal.
  // What was learnt stays valid, since known_ holds copies.
  TERMINAL* const loaded = set_curterm(previous);
  del_curterm(loaded);
  use_extended_names(extended != 0);
}

void TerminfoScreen::Learn(const std::string& bytes, Action action) {
  if (bytes.empty()) return;
  // The first meaning learnt stays: cup before the moves that may spell the same.
  known_.emplace(bytes, action);
  // The shortened forms need no part in this maximum, as each is shorter than `bytes`.
  longest_ = std::max(longest_, bytes.size());
  for (const std::string& form : DefaultsLeftOut(bytes)) known_.emplace(form, action);
}

void TerminfoScreen::Feed(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (IsControl(c)) {
      bool matched = false;
      // The longest candidate is tried first, so a string that is the beginning of another cannot
      // cut the longer one short. Nothing is carried over between calls, so a sequence must arrive
      // whole in one Feed.
      for (std::size_t n = std::min(longest_, bytes.size() - i); n > 0; --n) {
        const auto it = known_.find(std::string(bytes.substr(i, n)));
        if (it == known_.end()) continue;
        Act(it->second);
        i += n;
        matched = true;
        break;
      }
      if (matched) continue;
      // Not the entry's: the byte, and after ESC the byte that follows it.
      std::size_t end = i + 1;
      // What follows those two bytes is read afresh: an unknown "\x1b[9z" is kept as "\E[" and
      // "9z" lands on the screen as text.
      if (c == 0x1b && end < bytes.size()) ++end;
      const std::string f = Readable(bytes.substr(i, end - i));
      if (std::find(unread_.begin(), unread_.end(), f) == unread_.end()) unread_.push_back(f);
      i = end;
      continue;
    }
    // The lead byte gives the character's length, 0xE2 for instance 3 bytes; the next line cuts it
    // to what is left.
    std::size_t n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
    n = std::min(n, bytes.size() - i);
    Put(std::string(bytes.substr(i, n)));
    i += n;
  }
}

void TerminfoScreen::Act(const Action& x) {
  const auto clamp_row = [&](int r) { return std::clamp(r, 0, rows_ - 1); };
  const auto clamp_col = [&](int col) { return std::clamp(col, 0, cols_ - 1); };
  // Attributes and cursor visibility leave a pending wrap alone, so text that changes style right
  // after the last column still continues on the next row.
  if (x.op != Op::kMarkOn && x.op != Op::kMarkOff && x.op != Op::kHide && x.op != Op::kShow &&
      x.op != Op::kNothing) {
    pending_wrap_ = false;
  }
  switch (x.op) {
    case Op::kGoto:
      row_ = clamp_row(x.a);
      col_ = clamp_col(x.b);
      break;
    case Op::kColumn:
      col_ = clamp_col(x.a);
      break;
    case Op::kRowTo:
      row_ = clamp_row(x.a);
      break;
    case Op::kMove:
      row_ = clamp_row(row_ + x.a);
      col_ = clamp_col(col_ + x.b);
      break;
    case Op::kCr:
      col_ = 0;
      break;
    case Op::kHome:
      row_ = 0;
      col_ = 0;
      break;
    case Op::kIndex:
      // Only the region scrolls. A cursor below the region moves down and stops at the screen's
      // last row.
      if (row_ == bottom_) {
        Scroll(top_, bottom_, 1);
      } else {
        row_ = clamp_row(row_ + 1);
      }
      break;
    case Op::kReverse:
      if (row_ == top_) {
        Scroll(top_, bottom_, -1);
      } else {
        row_ = clamp_row(row_ - 1);
      }
      break;
    case Op::kEraseLine:
      for (int col = col_; col < cols_; ++col) At(row_, col) = Cell{};
      break;
    case Op::kEraseDown:
      for (int col = col_; col < cols_; ++col) At(row_, col) = Cell{};
      for (int r = row_ + 1; r < rows_; ++r) {
        for (int col = 0; col < cols_; ++col) At(r, col) = Cell{};
      }
      break;
    case Op::kEraseChars:
      for (int col = col_; col < std::min(cols_, col_ + x.a); ++col) At(row_, col) = Cell{};
      break;
    case Op::kDelete:
      // Rows from the cursor to the region's bottom move up: with row 5, bottom 9 and a count of
      // 2, rows 7-9 land on 5-7, and 8-9 become blank. Outside the region nothing happens.
      if (row_ >= top_ && row_ <= bottom_) Scroll(row_, bottom_, x.a);
      break;
    case Op::kInsert:
      if (row_ >= top_ && row_ <= bottom_) Scroll(row_, bottom_, -x.a);
      break;
    case Op::kRegion:
      top_ = x.a;
      bottom_ = x.b;
      row_ = 0;
      col_ = 0;
      break;
    case Op::kTab:
      // The step comes before the test, so a cursor already on a stop goes on to the next one.
      // With no stop ahead it ends in the last column; from there it steps to cols_ and is clamped
      // back.
      do {
        ++col_;
      } while (col_ < cols_ - 1 && !stops_[static_cast<std::size_t>(col_)]);
      col_ = clamp_col(col_);
      break;
    case Op::kSetTab:
      stops_[static_cast<std::size_t>(col_)] = true;
      break;
    case Op::kClearTabs:
      std::fill(stops_.begin(), stops_.end(), false);
      break;
    case Op::kMarkOn:
      marked_ = true;
      break;
    case Op::kMarkOff:
      marked_ = false;
      break;
    case Op::kHide:
      shown_ = false;
      break;
    case Op::kShow:
      shown_ = true;
      break;
    case Op::kNothing:
      break;
  }
}

void TerminfoScreen::Scroll(int top, int bottom, int n) {
  const int height = bottom - top + 1;
  n = std::clamp(n, -height, height);
  // The copy lets both directions share one loop without overwriting rows still to be read. Rows
  // with no source inside the range keep the default blank, unmarked cell.
  std::vector<Cell> moved(static_cast<std::size_t>(height) * static_cast<std::size_t>(cols_));
  for (int r = 0; r < height; ++r) {
    const int from = r + n;
    if (from < 0 || from >= height) continue;
    for (int col = 0; col < cols_; ++col) {
      moved[Index(r, col)] = At(top + from, col);
    }
  }
  for (int r = 0; r < height; ++r) {
    for (int col = 0; col < cols_; ++col) At(top + r, col) = moved[Index(r, col)];
  }
}

void TerminfoScreen::Put(std::string glyph) {
  // The wrap put off by the last column happens now, before the glyph is stored, and scrolls if
  // the cursor is on the region's bottom row.
  if (pending_wrap_) {
    pending_wrap_ = false;
    col_ = 0;
    Act({Op::kIndex});
  }
  At(row_, col_) = {std::move(glyph), marked_};
  // In the last column, am with xenl puts the wrap off until the next glyph, so filling the
  // bottom-right cell does not scroll. With am alone the wrap is immediate and does scroll there.
  // Without am the cursor stays, and the next glyph overwrites this one.
  if (col_ < cols_ - 1) {
    ++col_;
  } else if (am_ && xenl_) {
    pending_wrap_ = true;
  } else if (am_) {
    col_ = 0;
    Act({Op::kIndex});
  }
}

// A glyph may take several bytes, so a byte offset in the result is not a column number. `row` is
// not range-checked.
std::string TerminfoScreen::Row(int row) const {
  std::string out;
  for (int col = 0; col < cols_; ++col) out += cells_[Index(row, col)].glyph;
  return out;
}

bool TerminfoScreen::Marked(int row, int col) const {
  return cells_[Index(row, col)].marked;
}

}  // namespace testsupport
