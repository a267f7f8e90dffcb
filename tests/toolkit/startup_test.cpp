// The toolkit's start-up banner on the headless screen.
#include "toolkit/startup.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "headless.h"

namespace toolkit_test {
namespace {

using StartupTest = Headless;

TEST_F(StartupTest, BannerIsOneLineAtTheTopInCodePage437) {
  ASSERT_LT(toolkit::kBanner.size(), std::size_t{console::kColumns});
  // Umlauts as single code page 437 bytes, not as UTF-8 sequences (all of which start 0xC3).
  EXPECT_EQ(toolkit::kBanner.find('\xC3'), std::string_view::npos);

  toolkit::Start();

  const console::Page page = console::CurrentPage();
  for (int x = 1; x <= console::kColumns; ++x) {
    const auto i = static_cast<std::size_t>(x - 1);
    const Byte expected =
        i < toolkit::kBanner.size() ? static_cast<Byte>(toolkit::kBanner[i]) : ' ';
    EXPECT_EQ(CellAt(page, x, 1), (console::Cell{expected, 7})) << "column " << x;
    EXPECT_EQ(CellAt(page, x, 2), (console::Cell{' ', 7})) << "column " << x;
  }
  EXPECT_EQ(CursorAt(), (Pos{1, 2}));
}

}  // namespace
}  // namespace toolkit_test
