// The real program on a terminal of each family terminfo describes, read through that entry's
// own strings: the list, the highlight on the right line after the entry's Down and PgDn keys,
// the right driver after Enter, the terminal as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "support/case_name.h"
#include "support/list_screen.h"
#include "support/terminfo_screen.h"

namespace e2e {
namespace {

using testsupport::EntryKey;
using testsupport::TerminfoScreen;

std::vector<std::string> WithTerm(const char* term) {
  std::vector<std::string> env = testsupport::DefaultEnvironment();
  std::erase_if(env, [](const std::string& v) { return v.starts_with("TERM="); });
  env.push_back(std::string("TERM=") + term);
  return env;
}

// The highlighted line of the list as `screen` shows it: the one line whose text is drawn with
// an attribute, or, where no cell has one, the line the shown cursor stands on; its text
// without trailing blanks. Empty where that is not so (a second marked line, a marked cell
// outside the list's text, no highlight at all).
std::string Highlighted(const TerminfoScreen& screen) {
  using testsupport::kFirstRow;
  using testsupport::kLines;
  using testsupport::kTextLeft;
  int row = -1;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      if (!screen.Marked(r, c)) continue;
      const bool in_text = r >= kFirstRow && r < kFirstRow + kLines && c >= kTextLeft &&
                           c < kTextLeft + testsupport::kTextWidth;
      if (!in_text || (row >= 0 && row != r)) return {};
      row = r;
    }
  }
  if (row < 0) {
    if (!screen.CursorShown() || screen.CursorCol() != kTextLeft) return {};
    row = screen.CursorRow();
  }
  if (row < kFirstRow || row >= kFirstRow + kLines) return {};
  const std::string line = screen.Row(row);
  const std::size_t at = line.find("Drucker ");
  if (at == std::string::npos) return {};
  return line.substr(at, line.find(' ', at + 8) - at);
}

struct Family {
  const char* name;
  const char* term;
};

class Families : public testing::TestWithParam<Family> {};

TEST_P(Families, TheListWithTheEntrysStringsAndKeys) {
  const Family f = GetParam();
  const TempDir dir;
  const auto records = Numbered(40);
  WriteFile(dir.path() / "drucker.dat", Collection(records));
  auto options = Options(dir.path());
  options.env = WithTerm(f.term);
  ProgramRun run(options);
  // Line 16 of the list shows `last`, `line` is highlighted.
  const auto shows = [&](const std::string& line, const std::string& last = "Drucker 16") {
    TerminfoScreen screen(f.term, 25, 80);
    screen.Feed(run.Pty().Output());
    return Highlighted(screen) == line && screen.Row(19).find(last + " ") != std::string::npos;
  };
  const auto picture = [&] {
    TerminfoScreen screen(f.term, 25, 80);
    screen.Feed(run.Pty().Output());
    std::string rows;
    for (int r = 0; r < 25; ++r) rows += screen.Row(r) + "\n";
    for (const std::string& u : screen.Unread()) rows += "unread " + u + "\n";
    return rows + "cursor " + std::to_string(screen.CursorRow()) + "," +
           std::to_string(screen.CursorCol()) + (screen.CursorShown() ? " shown" : " hidden");
  };
  ASSERT_TRUE(run.WaitFor([&] { return shows("Drucker 1"); })) << picture();
  std::string down = EntryKey(f.term, "kcud1");
  std::string page = EntryKey(f.term, "knp");
  if (down.empty()) down = key::kDown;
  if (page.empty()) page = key::kPgDn;
  run.Keys(down + down + down);
  ASSERT_TRUE(run.WaitFor([&] { return shows("Drucker 4"); })) << "Down x 3\n" << picture();
  run.Keys(page);
  ASSERT_TRUE(run.WaitFor([&] { return shows("Drucker 32", "Drucker 32"); })) << "PgDn\n"
                                                                              << picture();
  run.ExpectKeysWrite(key::kEnter, records[31]);
  TerminfoScreen screen(f.term, 25, 80);
  screen.Feed(run.Pty().Output());
  EXPECT_EQ(screen.Unread(), std::vector<std::string>{}) << "bytes the entry does not send";
  // The keypad as the shell expects it: rmkx after the last smkx.
  const std::string smkx = EntryKey(f.term, "smkx");
  if (!smkx.empty()) {
    const std::string& out = run.Pty().Output();
    EXPECT_GT(out.rfind(EntryKey(f.term, "rmkx")) + 1, out.rfind(smkx) + 1) << "no rmkx";
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, Families,
                         testing::Values(Family{"vt52", "vt52"}, Family{"adm3a", "adm3a"},
                                         Family{"wy60", "wy60"}, Family{"tvi925", "tvi925"},
                                         Family{"d210", "d210"}, Family{"hp2621", "hp2621"},
                                         Family{"amiga_8bit", "amiga-8bit"},
                                         Family{"cit101e", "cit101e"}, Family{"att505", "att505"},
                                         Family{"dku7102", "dku7102"}, Family{"att4424", "att4424"},
                                         Family{"ansi_mini", "ansi-mini"},
                                         Family{"excel62_lf_down", "excel62"}),
                         testsupport::CaseName());

}  // namespace
}  // namespace e2e
