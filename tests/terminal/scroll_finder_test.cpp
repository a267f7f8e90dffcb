// Scroll detection: which blocks of rows moved by whole lines, and what is left to paint.
#include "terminal/output/scroll_finder.h"

#include <gtest/gtest.h>

#include <vector>

namespace terminal {
namespace {

// A picture whose rows are told apart by one letter each; ' ' leaves a row blank.
Picture Rows(const char* letters) {
  Picture p{};
  for (int y = 0; y < kRows && letters[y] != '\0'; ++y) {
    // The letter fills column 3 alone, so rows with different letters differ in that one cell.
    if (letters[y] != ' ') p[static_cast<std::size_t>(y)][3].glyph = static_cast<Byte>(letters[y]);
  }
  return p;
}

struct Frame {
  Picture want, shown;
  ShownRows plain;
  Frame(const char* from, const char* to) : want(Rows(to)), shown(Rows(from)) {
    for (std::size_t y = 0; y < kRows; ++y) {
      plain.rows[y] = &shown[y];
      plain.changed[y] = Differ(want[y], shown[y]);
    }
  }
  Pictures WantAndShown() const { return {want, shown}; }
};

TEST(ScrollFinder, FindsTheBlocksThatMoved) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    std::vector<Scroll> found;
  };
  const Case cases[] = {
      {"nothing changed", "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWXY", {}},
      {"no row moved", "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWXz", {}},
      // The list scrolls forward: rows 4..19 up by one, a new name at the bottom.
      {"a block up by one", "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDFGHIJKLMNOPQRSTzUVWXY", {{4, 19, 1}}},
      {"a block down by one",
       "ABCDEFGHIJKLMNOPQRSTUVWXY",
       "ABCDzEFGHIJKLMNOPQRSUVWXY",
       {{4, 19, -1}}},
      {"the whole screen up by three",
       "ABCDEFGHIJKLMNOPQRSTUVWXY",
       "DEFGHIJKLMNOPQRSTUVWXYxyz",
       {{0, 24, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Frame f(c.from, c.to);
    Scrolls found{};
    const int n = FindScrolls(f.WantAndShown(), f.plain, found);
    ASSERT_EQ(n, static_cast<int>(c.found.size()));
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(found[static_cast<std::size_t>(i)], c.found[static_cast<std::size_t>(i)]);
  }
}

TEST(ScrollFinder, ScrolledRowsMatchAndTheRowBroughtInIsBlank) {
  const Frame f("ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDFGHIJKLMNOPQRSTzUVWXY");
  const ShownRows b = Scrolled(f.WantAndShown(), f.plain, {4, 19, 1});
  for (int y = 0; y < kRows; ++y) {
    SCOPED_TRACE(y);
    const auto i = static_cast<std::size_t>(y);
    if (y >= 4 && y < 19) {
      EXPECT_EQ(b.rows[i], &f.shown[i + 1]);
    }
    if (y == 19) {
      EXPECT_EQ(b.rows[i], &BlankRow());
      EXPECT_EQ(b.changed[i], (Span{3, 4})) << "the new name's cell is still to paint";
    } else {
      EXPECT_TRUE(b.changed[i].empty());
    }
  }
}

}  // namespace
}  // namespace terminal
