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
#include "support/video_memory.h"

namespace toolkit_test {

using testsupport::CurrentWindow;
using testsupport::FillPattern;
using testsupport::Rect;

// Console and screen utilities in their start-up state, with nothing behind them.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    console::StartHeadless();
    screen::Start();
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

inline Pos CursorAt() {
  const console::Page page = console::CurrentPage();
  return {page.cursor_x + 1, page.cursor_y + 1};
}

inline console::Cell CellAt(const console::Page& page, int x, int y) {
  return page.at(x - 1, y - 1);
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
