// The saved view: what opening and closing do to the screen, the attribute and the window,
// alone, nested, and through a descendant's Draw.
#include "toolkit/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "console/console.h"
#include "headless.h"
#include "screen/direct_output.h"
#include "support/case_name.h"
#include "toolkit/window_stack.h"

namespace toolkit_test {
namespace {

using testsupport::CaseName;
using testsupport::PrintTo;

// A view whose fields the test can read.
class Probe : public toolkit::TView {
 public:
  using TSave::Breite;
  using TSave::Farbe;
  using TSave::Hoehe;
  using TSave::Mon;
  using TView::TView;
};

// A window stack that notes the attribute and the screen at the moment a view pushes or
// pops, to show in which order the view's steps run.
class SpyWindow : public toolkit::TWindow {
 public:
  using TWindow::TWindow;
  void New(Byte x1, Byte y1, Byte x2, Byte y2) override {
    attr_at_new = console::TextAttr;
    page_at_new = console::CurrentPage();
    TWindow::New(x1, y1, x2, y2);
  }
  void Close() override {
    attr_at_close = console::TextAttr;
    page_at_close = console::CurrentPage();
    TWindow::Close();
  }
  Byte attr_at_new = 0, attr_at_close = 0;
  console::Page page_at_new, page_at_close;
};

std::unique_ptr<Probe> Open(const Rect& r, toolkit::PWindow stack) {
  return std::make_unique<Probe>(static_cast<Byte>(r.x1), static_cast<Byte>(r.y1),
                                 static_cast<Byte>(r.x2), static_cast<Byte>(r.y2), stack);
}

using SavedViewTest = Headless;

constexpr Rect kScreen{1, 1, 80, 25};
constexpr Byte kBefore = 0x4E;  // the attribute current before a view opens
constexpr Byte kViewColours = 30;

struct Case {
  const char* name;
  Rect rect;
  int breite, hoehe;
  bool accepted;  // whether the console takes the rectangle as its window
};

const Case kCases[] = {
    {"Box", {20, 5, 50, 20}, 31, 16, true},
    {"OneCell", {7, 9, 7, 9}, 1, 1, true},
    {"WholeScreen", {1, 1, 80, 25}, 80, 25, true},
    {"ReversedColumns", {30, 5, 29, 20}, 0, 16, false},
    {"ReversedBoth", {30, 20, 10, 5}, 0, 0, false},
    {"OffScreen", {70, 20, 90, 30}, 21, 11, false},
    {"WholeByteRange", {0, 0, 255, 255}, 255, 255, false},
};

class ViewTest : public Headless, public testing::WithParamInterface<Case> {};

TEST_P(ViewTest, OpensWithoutDrawingAndClosesBackToBefore) {
  const Case& c = GetParam();
  FillPattern();
  console::TextAttr = kBefore;
  SpyWindow stack(1, 1, 80, 25);
  const console::Page before = console::CurrentPage();

  auto view = Open(c.rect, &stack);
  EXPECT_EQ(view->Breite, c.breite);
  EXPECT_EQ(view->Hoehe, c.hoehe);
  EXPECT_EQ((Rect{view->Mon->x1, view->Mon->y1, view->Mon->x2, view->Mon->y2}), c.rect);
  EXPECT_EQ(CurrentWindow(), c.accepted ? c.rect : kScreen);
  EXPECT_EQ(CursorAt(), (c.accepted ? Pos{c.rect.x1, c.rect.y1} : Pos{1, 1}));
  EXPECT_EQ(console::TextAttr, kViewColours);
  EXPECT_EQ(stack.attr_at_new, kViewColours);
  EXPECT_TRUE(SameCells(before, console::CurrentPage()));

  // A descendant's work: cells written, colours pushed and not all popped again.
  testsupport::Scribble(console::kColourSegment, c.rect, 'Z', 0x5A);
  view->Farbe->New(15, 4);
  view->Farbe->New(2, 3);
  view->Farbe->Close();
  view->Farbe->New(9, 1);
  view.reset();

  // The cells and the attribute are back before the window is popped.
  EXPECT_EQ(stack.attr_at_close, kBefore);
  EXPECT_TRUE(SameCells(before, stack.page_at_close));
  EXPECT_TRUE(SameCells(before, console::CurrentPage()));
  EXPECT_EQ(console::TextAttr, kBefore);
  EXPECT_EQ(CurrentWindow(), kScreen);
  EXPECT_EQ(CursorAt(), (Pos{1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Rectangles, ViewTest, testing::ValuesIn(kCases), CaseName());

TEST_F(SavedViewTest, OverlappingViewsCloseInReverseOrder) {
  const Rect a{10, 4, 40, 15};
  const Rect b{30, 10, 60, 20};
  FillPattern();
  console::TextAttr = kBefore;
  toolkit::TWindow stack(1, 1, 80, 25);
  const console::Page before = console::CurrentPage();

  auto first = Open(a, &stack);
  first->Farbe->New(15, 4);
  first->clr();
  const console::Page first_shown = console::CurrentPage();

  auto second = Open(b, &stack);
  second->clr();
  second.reset();
  EXPECT_TRUE(SameCells(first_shown, console::CurrentPage()));
  EXPECT_EQ(CurrentWindow(), a);
  EXPECT_EQ(CursorAt(), (Pos{a.x1, a.y1}));
  EXPECT_EQ(console::TextAttr, 0x4F);

  first.reset();
  EXPECT_TRUE(SameCells(before, console::CurrentPage()));
  EXPECT_EQ(CurrentWindow(), kScreen);
  EXPECT_EQ(console::TextAttr, kBefore);
}

TEST_F(SavedViewTest, ClrOnPlainViewClearsItsWindowInCurrentAttribute) {
  const Rect r{20, 5, 50, 20};
  FillPattern();
  toolkit::TWindow stack(1, 1, 80, 25);
  auto view = Open(r, &stack);
  const console::Page before = console::CurrentPage();
  console::GotoXY(4, 4);
  console::TextAttr = 0x17;

  view->clr();

  const console::Page after = console::CurrentPage();
  for (int y = 1; y <= console::kRows; ++y) {
    for (int x = 1; x <= console::kColumns; ++x) {
      const bool inside = x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
      const console::Cell expected = inside ? console::Cell{' ', 0x17} : CellAt(before, x, y);
      ASSERT_EQ(CellAt(after, x, y), expected) << Pos{x, y};
    }
  }
  EXPECT_EQ(CursorAt(), (Pos{r.x1, r.y1}));
}

// Draws one marker instead of clearing.
class Marker : public toolkit::TView {
 public:
  using TView::TView;
  void Draw() override { screen::writeCh(1, 1, 'D'); }
};

TEST_F(SavedViewTest, ClrRunsTheDescendantsDraw) {
  FillPattern();
  toolkit::TWindow stack(1, 1, 80, 25);
  Marker view(20, 5, 50, 20, &stack);
  console::Page expected = console::CurrentPage();
  expected.at(19, 4) = {'D', kViewColours};

  view.clr();

  EXPECT_TRUE(SameCells(expected, console::CurrentPage()));
}

}  // namespace
}  // namespace toolkit_test
