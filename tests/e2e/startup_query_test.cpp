// The real program asks the terminal at start whether it has synchronized output; it uses it
// only where the answer says so, and the answers, early or late, are never keys.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_run.h"
#include "support/case_name.h"
#include "support/terminfo_checker.h"

namespace e2e {
namespace {

using testsupport::PrintTo;

constexpr std::string_view kQuery = "\x1b[?2026$p\x1b[c";
constexpr std::string_view kSyncBegin = "\x1b[?2026h";

struct Answers {
  const char* name;
  const char* answer;  // what the terminal says, DA1 last
  bool synchronized;
};

class StartupAnswers : public testing::TestWithParam<Answers> {};

TEST_P(StartupAnswers, AreUsedAndNeverKeys) {
  const Answers a = GetParam();
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", Collection(Numbered(40)));
  ProgramRun run(dir.path());
  const std::string& out = run.Pty().Output();
  ASSERT_TRUE(run.WaitFor([&] { return out.find(kQuery) != std::string::npos; })) << out;
  EXPECT_EQ(out.find(kQuery), 0u) << "asked before anything else is written";
  run.Keys(a.answer);  // early: the list may not be up yet
  ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 1); })) << run.Joined();
  // Late: the same again once the list is up. Had an answer become a key, the list would
  // have moved or the program ended ("other keys" end it).
  run.Keys(a.answer);
  ASSERT_TRUE(run.Pty().WaitInputRead(kDeadline));
  run.Keys(key::kDown);
  ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 2); })) << run.Joined();
  const std::size_t before_repaint = out.size();
  run.Resize(24, 80);
  ASSERT_TRUE(run.WaitFor([&] {
    // The whole picture again: the frame ends with the cursor home, or the end of the sync.
    const bool ended = out.ends_with("\x1b[H") || out.ends_with("\x1b[?2026l");
    return out.size() > before_repaint + 500 && ended && run.ShowsNumbered(1, 2);
  })) << run.Joined();
  // The repaint after a resize is synchronized exactly where the terminal has the mode.
  EXPECT_EQ(out.find(kSyncBegin, before_repaint) != std::string::npos, a.synchronized)
      << testsupport::Readable(out.substr(before_repaint));
  if (!a.synchronized) {
    EXPECT_EQ(out.find(kSyncBegin), std::string::npos);
  }
  run.Keys(key::kEscape);
  EXPECT_EQ(run.End(), ExitStatus::Exited(0));
  run.ExpectTerminalBack();
}

INSTANTIATE_TEST_SUITE_P(Terminals, StartupAnswers,
                         testing::Values(Answers{"has_the_mode", "\x1b[?2026;2$y\x1b[?62;22c",
                                                 true},
                                         Answers{"mode_set", "\x1b[?2026;1$y\x1b[?1;2c", true},
                                         Answers{"mode_unknown", "\x1b[?2026;0$y\x1b[?62c", false},
                                         Answers{"no_such_query", "\x1b[?6c", false}),
                         testsupport::CaseName());

}  // namespace
}  // namespace e2e
