// Headless console fixture and screen readers shared by the toolkit tests.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/lifetime.h"
#include "console/page.h"
#include "screen/direct_output.h"

namespace toolkit_test {

// Console and screen utilities in their start-up state, with nothing behind them.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    console::StartHeadless();
    screen::Start();
  }
};

// Absolute 1-based corners.
struct Rect {
  int x1, y1, x2, y2;
  friend bool operator==(const Rect&, const Rect&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x1 << "," << r.y1 << ")-(" << r.x2 << "," << r.y2 << ")";
  }
};

// Absolute 1-based cell.
struct Pos {
  int x, y;
  friend bool operator==(const Pos&, const Pos&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Pos& p) {
    return os << "(" << p.x << "," << p.y << ")";
  }
};

// The entries of a toolkit stack's chain bottom first, each as `read` gives it; also checks
// that Letzter is the last entry.
template <class Stack, class Read>
auto ChainEntries(const Stack& stack, Read read) {
  using Entry = typename decltype(stack.Liste)::element_type;
  std::vector<decltype(read(std::declval<const Entry&>()))> entries;
  const Entry* last = nullptr;
  for (const Entry* e = stack.Liste.get(); e != nullptr; e = e->next.get()) {
    entries.push_back(read(*e));
    last = e;
  }
  EXPECT_EQ(stack.Letzter, last);
  return entries;
}

// Runs `step` on each row of `steps`, every failure in it marked with the row's index.
template <class Step, class Fn>
void ForEachStep(const std::vector<Step>& steps, Fn step) {
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << n++);
    step(s);
  }
}

inline Rect CurrentWindow() {
  return {(console::WindMin & 0xFF) + 1, (console::WindMin >> 8) + 1, (console::WindMax & 0xFF) + 1,
          (console::WindMax >> 8) + 1};
}

inline Pos CursorAt() {
  const console::Page page = console::CurrentPage();
  return {page.cursor_x + 1, page.cursor_y + 1};
}

inline console::Cell CellAt(const console::Page& page, int x, int y) {
  return page.at(x - 1, y - 1);
}

// Gives every visible cell its own character and attribute, so a cell put back in the wrong
// place or left changed shows.
inline void FillPattern() {
  for (int y = 1; y <= console::kRows; ++y) {
    for (int x = 1; x <= console::kColumns; ++x) {
      const auto offset = static_cast<Word>((y - 1) * 160 + (x - 1) * 2);
      console::Mem(console::kColourSegment, offset) = static_cast<Byte>(x * 3 + y * 7 + 33);
      console::Mem(console::kColourSegment, static_cast<Word>(offset + 1)) =
          static_cast<Byte>(x + y * 11);
    }
  }
}

// Equal pages, or the first cell that differs.
inline testing::AssertionResult SameCells(const console::Page& expected,
                                          const console::Page& actual) {
  for (int y = 1; y <= console::kRows; ++y) {
    for (int x = 1; x <= console::kColumns; ++x) {
      const console::Cell e = CellAt(expected, x, y);
      const console::Cell a = CellAt(actual, x, y);
      if (!(e == a)) {
        return testing::AssertionFailure()
               << "cell " << Pos{x, y} << " is " << int{a.ch} << "/" << int{a.attr} << ", expected "
               << int{e.ch} << "/" << int{e.attr};
      }
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace toolkit_test
