// The PC key codes by name: the values ReadKey delivers on the PC, which programs compare with.
#include "console/keys.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace key = console::key;

// One row of the table below. The name only labels a failure, so it need not match a constant's
// spelling.
struct Named {
  const char* name;
  int code;
  int pc;  // the PC's value
};

// The expected numbers are literals, so a constant that changes in the header fails here. Codes
// may repeat: Ctrl-C and Ctrl-@ are both 3, which rules out a uniqueness check over this table.
// The function-key helpers are tested at both ends of their run, such as F(1) = 59 and F(10) = 68.
TEST(Keys, HaveThePcValues) {
  const Named table[] = {
      {"Ctrl-C", key::kCtrlC, 3},
      {"Backspace", key::kBackspace, 8},
      {"Tab", key::kTab, 9},
      {"Enter", key::kEnter, 13},
      {"Escape", key::kEscape, 27},
      {"extended", key::kExtended, 0},
      {"Ctrl-@", key::kCtrlAt, 3},
      {"Shift-Tab", key::kShiftTab, 15},
      {"Home", key::kHome, 71},
      {"Up", key::kUp, 72},
      {"PgUp", key::kPgUp, 73},
      {"Left", key::kLeft, 75},
      {"Right", key::kRight, 77},
      {"End", key::kEnd, 79},
      {"Down", key::kDown, 80},
      {"PgDn", key::kPgDn, 81},
      {"Ins", key::kIns, 82},
      {"Del", key::kDel, 83},
      {"Ctrl-Left", key::kCtrlLeft, 115},
      {"Ctrl-Right", key::kCtrlRight, 116},
      {"Ctrl-End", key::kCtrlEnd, 117},
      {"Ctrl-PgDn", key::kCtrlPgDn, 118},
      {"Ctrl-Home", key::kCtrlHome, 119},
      {"Ctrl-PgUp", key::kCtrlPgUp, 132},
      {"Ctrl-Up", key::kCtrlUp, 141},
      {"Ctrl-Down", key::kCtrlDown, 145},
      {"Ctrl-Ins", key::kCtrlIns, 146},
      {"Ctrl-Del", key::kCtrlDel, 147},
      {"Alt-Home", key::kAltHome, 151},
      {"Alt-Up", key::kAltUp, 152},
      {"Alt-PgUp", key::kAltPgUp, 153},
      {"Alt-Left", key::kAltLeft, 155},
      {"Alt-Right", key::kAltRight, 157},
      {"Alt-End", key::kAltEnd, 159},
      {"Alt-Down", key::kAltDown, 160},
      {"Alt-PgDn", key::kAltPgDn, 161},
      {"Alt-Ins", key::kAltIns, 162},
      {"Alt-Del", key::kAltDel, 163},
      {"F1", key::F(1), 59},
      {"F10", key::F(10), 68},
      {"Shift-F1", key::ShiftF(1), 84},
      {"Shift-F10", key::ShiftF(10), 93},
      {"Ctrl-F1", key::CtrlF(1), 94},
      {"Ctrl-F10", key::CtrlF(10), 103},
      {"Alt-F1", key::AltF(1), 104},
      {"Alt-F10", key::AltF(10), 113},
      {"F11", key::kF11, 133},
      {"F12", key::kF12, 134},
      {"Shift-F11", key::kShiftF11, 135},
      {"Shift-F12", key::kShiftF12, 136},
      {"Ctrl-F11", key::kCtrlF11, 137},
      {"Ctrl-F12", key::kCtrlF12, 138},
      {"Alt-F11", key::kAltF11, 139},
      {"Alt-F12", key::kAltF12, 140},
      {"Alt-A", key::Alt('a'), 30},
      {"Alt-Q", key::Alt('Q'), 16},
      {"Alt-M", key::Alt('m'), 50},
      {"Alt-Z", key::Alt('z'), 44},
      {"Alt-1", key::kAltOne, 120},
      {"Alt-0", key::kAltZero, 129},
  };
  // EXPECT_EQ lets the loop go on, so one run names each wrong row.
  for (const Named& n : table) EXPECT_EQ(n.code, n.pc) << n.name;
}

// The letter keys row by row: Q..P, A..L, Z..M, each row's scan codes in a run.
TEST(Keys, AltLettersFollowTheKeyboardRows) {
  const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // Paired with rows by index. The letter e is third in its row, so 16 + 2 = 18, and m is seventh
  // in the last row, so 44 + 6 = 50, as in the table above.
  const int first[] = {16, 30, 44};
  std::set<int> seen;
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; rows[r][i] != '\0'; ++i) {
      EXPECT_EQ(key::Alt(rows[r][i]), first[r] + i) << rows[r][i];
      seen.insert(key::Alt(rows[r][i]));
    }
  }
  // The rows hold 10 + 9 + 7 = 26 letters. A set drops duplicates, so 26 entries mean that no two
  // letters share a code.
  EXPECT_EQ(seen.size(), 26u);
}

}  // namespace
