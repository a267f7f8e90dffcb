// The parameter check of terminfo strings: what tiparm may expand with numbers alone.
#include "terminal/cap_params.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <string>

namespace terminal {
namespace {

TEST(TakesNumbers, TableOfStrings) {
  const struct {
    const char* cap;
    int passed;
    bool takes;
  } cases[] = {
      // Real entries' strings.
      {"\x1b[%i%p1%d;%p2%dH", 2, true},                                                // cup
      {"\x1b[%i%p1%d;%p2%dr", 2, true},                                                // csr
      {"\x1b[%i%p1%dG", 1, true},                                                      // hpa
      {"\x1b[%p1%dX", 1, true},                                                        // ech
      {"\x1b[%p1%d q", 1, true},                                                       // Ss
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 1, true},  // setaf
      {"%?%p9%t\x1b(0%e\x1b(B%;\x1b[0%?%p6%t;1%;%?%p5%t;2%;%?%p2%t;4%;%?%p1%p3%|%t;7%;"
       "%?%p4%t;5%;%?%p7%t;8%;m",
       9, true},                   // sgr
      {"\x1b[%d;%dH", 2, true},    // termcap style: two pops
      {"\x1b[%%%p1%dC", 1, true},  // %% is a percent sign
      {"%'s'%p1%c", 1, true},      // a character constant 's'
      {"%{115}%p1%+%c", 1, true},  // an integer constant
      {"%Ps%gs%p1%d", 1, true},    // a variable named s
      {"plain", 0, true},
      // Strings: a pointer would be read where a number was passed.
      {"\x1b[%p1%s q", 1, false},
      {"\x1b[%p1%10s q", 1, false},
      {"\x1b[%p1%:-5sH", 1, false},
      {"\x1b[%p1%.3s", 1, false},
      {"\x1b[%p1%l%dC", 1, false},
      {"\x1b[%s", 9, false},
      {"%?%p1%t%p1%s%;", 1, false},
      // Parameters beyond those passed.
      {"\x1b[%p2%dC", 1, false},
      {"\x1b[%i%p1%d;%p3%dH", 2, false},
      {"\x1b[%d;%d;%dH", 2, false},
      {"\x1b[%p9%dm", 8, false},
      // Parameters no tiparm has.
      {"\x1b[%p0%dC", 1, false},
      {"\x1b[%p", 1, false},
      {"\x1b[%pA%dC", 1, false},
      // A brace takes the character after its digits, so this %s is no literal text.
      {"%p1%{8%%:-10s", 1, false},
      // Operators the string ends in: tiparm would read past the end.
      {"\x1b[%", 1, false},
      {"%5", 1, false},
      {"%'a", 1, false},
      {"%P", 1, false},
      {"%{12", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cap);
    EXPECT_EQ(TakesNumbers(c.cap, c.passed), c.takes);
  }
}

// What passes the check, tiparm expands with nine numbers and no string; the fuzz target tries
// this on any string.
TEST(TakesNumbers, WhatPassesExpands) {
  for (const char* cap : {"\x1b[%i%p1%d;%p2%dH", "%?%p1%t", "%{12}", "%'a'%c"}) {
    SCOPED_TRACE(cap);
    ASSERT_TRUE(TakesNumbers(cap, 2));
    EXPECT_NE(tiparm(cap, 1, 2, 0, 0, 0, 0, 0, 0, 0), nullptr);
  }
}

}  // namespace
}  // namespace terminal
